#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace qam {

// The daily certificate ledger (제증명 발급대장): every print the archive recorded over a period, in the order
// printed, with what it cost and how it ended, and the totals the front desk hands to the clinic's accountant.
// It is read from the archive's rows and the print outcomes among the certificates' events: nothing is stored.

struct LedgerLine {
    QString printedAt;   // "yyyy-MM-dd HH:mm:ss"
    QString kind;        // "02"
    QString kindName;    // "일반진단서"
    QString number;      // the year-number; "C" and the chart for a record kept per patient
    QString patientName;
    QString chart;
    int copies = 1;
    QString issueMark;   // "" for a first print, "재발급", "정정 발급"
    qint64 fee = -1;     // won; -1 when none was recorded
    QString feeNote;
    QString user;
    QString workstation;
    QString outcome;     // "printed", "failed", "held", "pdf", or "" when none was recorded

    // A failed print gave no paper: it is listed, but counts in no total but its own.
    bool failed() const { return outcome == QStringLiteral("failed"); }
};

struct LedgerTotal {
    QString key;      // the kind's code, or the user
    QString name;     // the kind's name, or the user
    int prints = 0;   // prints that gave paper (or a PDF): every one but the failed
    int copies = 0;   // their copies
    qint64 fees = 0;  // their fees in won; an unknown fee adds nothing
    int failed = 0;   // failed prints, not counted above
};

struct IssueLedger {
    QDate from;
    QDate to;
    QVector<LedgerLine> lines;     // by time of printing
    QVector<LedgerTotal> byKind;   // by kind code
    QVector<LedgerTotal> byUser;   // by user
    LedgerTotal all;
    QString error;                 // why the archive could not be read; empty when it was
};

// Every print whose day of printing lies in [from, to], with its totals. An archive never written to gives an
// empty ledger, not an error.
IssueLedger LoadIssueLedger(const QDate &from, const QDate &to);
// The totals of the lines, as LoadIssueLedger makes them.
void TotalIssueLedger(IssueLedger &ledger);

namespace LedgerColumns {
enum : int { Time = 1, Kind, Number, Patient, Chart, Copies, Mark, Fee, FeeNote, User, Workstation, Outcome, Count = Outcome };
// The columns' headings, in Korean, columns 1..Count.
const QStringList &headings();
// A line's cells, columns 1..Count, as shown, printed and written for the accountant.
QStringList cells(const LedgerLine &line);
// The headings of a totals' table and a total's cells: the kind's name or the user, prints, copies, fees, failed.
const QStringList &totalHeadings();
QStringList totalCells(const LedgerTotal &total);
} // namespace LedgerColumns

// How a print ended, in the words of the ledger: "출력", "실패", "대기", "PDF"; "" when none was recorded.
QString outcomeText(const QString &outcome);
// A first print, a reprint or a corrected one: "발급", "재발급", "정정 발급".
QString issueMarkText(const QString &issueMark);
// A sum of won with thousands separated: "12,000".
QString wonDigits(qint64 won);

enum class LedgerEncoding { Utf8WithBom, Cp949 };
// The ledger as a CSV file (RFC 4180, CRLF line ends): a header row, one row per print, an empty row, then the
// totals per kind, per user and of everything, each under its own header row.
QByteArray IssueLedgerCsv(const IssueLedger &ledger, LedgerEncoding encoding = LedgerEncoding::Utf8WithBom);
// The ledger as a table for a terminal, the totals under it; columns aligned for Hangul taking two cells.
QString IssueLedgerText(const IssueLedger &ledger);

} // namespace qam
