#pragma once

// A generated day of prints at the front desk, recorded as the program records them (a kept copy and its row, then
// how the print ended), and what the ledger of a period should hold of it, worked out here from the same table.
#include "core/Setup.h"
#include "core/archive/CertificateArchive.h"
#include "core/archive/CertificateEvents.h"
#include "core/seams/Clock.h"
#include "data/engine/Database.h"

#include <QDate>
#include <QDir>
#include <QMap>
#include <QVector>

#include <algorithm>

namespace ledgerday {

using namespace qam;

struct Print {
    QString printedAt;
    QString kind;
    QString yearNumber; // "" for a record kept per patient
    QString chart;
    QString name;
    int copies;
    qint64 fee;         // -1 unknown
    QString feeNote;
    QString mark;
    QString user;
    QString workstation;
    QString column;     // the outcome an older version wrote on the row
    QString event;      // the outcome recorded as an event; "" for none
    bool kept;          // kept with its PDF (Archive::Keep) rather than recorded beside a file (Archive::Record)
};

// Out of order on purpose: the ledger orders by the time of printing, not by the order recorded.
inline QVector<Print> prints(const QDate &day)
{
    const QString d = day.toString(Qt::ISODate) + u' ';
    const QString before = day.addDays(-1).toString(Qt::ISODate) + QStringLiteral(" 23:59:59");
    const QString after = day.addDays(1).toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
    return {
        {d + "09:01:10", "02", "2026-0101", "1001", "홍길동", 1, 10000, "일반진단서", "", "kim", "desk1", "", "printed", true},
        {d + "09:15:00", "03", "2026-0102", "1002", "이몽룡", 2, 20000, "상해진단서", "", "lee", "desk2", "failed", "printed", false},
        {d + "10:05:00", "14", "2026-0103", "1004", "김똠이", 1, 0, "무료: 국가유공자", "", "lee", "desk2", "", "printed", true},
        {d + "09:30:00", "02", "2026-0101", "1001", "홍길동", 1, 1000, "재발급 수수료", "재발급", "kim", "desk1", "", "printed", false},
        {d + "10:20:00", "02", "2026-0104", "1005", "박, \"큰\" 별", 3, 10000, "일반진단서", "", "kim", "desk1", "", "failed", true},
        {d + "10:40:00", "13", "", "1003", "성춘향", 1, 3000, "직접 입력", "", "lee", "desk2", "pdf", "", false},
        {d + "11:00:00", "03", "2026-0105", "1006", "변학도", 1, -1, "", "정정 발급", "kim", "desk1", "", "held", false},
        {d + "17:59:59", "08", "2026-0106", "1007", "강감찬", 2, 15000, "병사용진단서", "", "lee", "desk2", "", "printed", true},
        {after, "02", "2026-0107", "1008", "을지문덕", 1, 10000, "일반진단서", "", "kim", "desk1", "", "printed", false},
        {before, "02", "2026-0100", "1009", "연개소문", 1, 10000, "일반진단서", "", "lee", "desk2", "", "printed", false},
    };
}

inline QString outcomeOf(const Print &print)
{
    return print.event.isEmpty() ? print.column : print.event;
}

// An archive of nothing: no tables, no folder (and so no last link remembered).
inline void emptyArchive()
{
    Database db;
    if (db.open(DiagnoseDb(), Database::Mode::ReadWrite)) {
        db.execute(QStringLiteral("drop table if exists certarchive"));
        db.execute(QStringLiteral("drop table if exists certevents"));
    }
    QDir(Archive::folder()).removeRecursively();
}

// Records every print of the day; the first problem in `error`.
inline bool record(const QVector<Print> &day, QString *error)
{
    int serial = 0;
    for (const Print &print : day) {
        ArchivedCopy copy;
        copy.kind = print.kind;
        copy.yearNumber = print.yearNumber;
        copy.chart = print.chart;
        copy.patientName = print.name;
        copy.issueDate = print.printedAt.left(10);
        copy.printedAt = print.printedAt;
        copy.user = print.user;
        copy.workstation = print.workstation;
        copy.pages = 1;
        copy.copies = print.copies;
        copy.fee = print.fee;
        copy.feeNote = print.feeNote;
        copy.issueMark = print.mark;
        copy.outcome = print.column;
        if (print.kept) {
            copy.file = Archive::newFileName(copy.kind, copy.yearNumber, copy.chart);
            Clock::setFixed(Clock::now().addMSecs(1)); // the next copy gets a name of its own
            if (!Archive::Keep("%PDF-1.4\n" + QByteArray::number(++serial) + "\n%%EOF\n", copy, error))
                return false;
        } else {
            copy.file = QStringLiteral("2026/recorded-%1.pdf").arg(++serial);
            if (Archive::Record(copy, error) != 0)
                return false;
        }
        if (!print.event.isEmpty() && Archive::RecordOutcome(copy.file, print.event, error) != 0)
            return false;
    }
    return true;
}

// The prints of [from, to] in the order printed.
inline QVector<Print> within(const QVector<Print> &day, const QDate &from, const QDate &to)
{
    QVector<Print> inside;
    for (const Print &print : day) {
        const QDate printed = QDate::fromString(print.printedAt.left(10), Qt::ISODate);
        if (printed >= from && printed <= to)
            inside.append(print);
    }
    std::stable_sort(inside.begin(), inside.end(), [](const Print &a, const Print &b) { return a.printedAt < b.printedAt; });
    return inside;
}

struct Sum {
    int prints = 0;
    int copies = 0;
    qint64 fees = 0;
    int failed = 0;
    bool operator==(const Sum &) const = default;
};

// Totals by a key of the print (its kind, its user); "" sums everything.
inline QMap<QString, Sum> sums(const QVector<Print> &prints, QString (*key)(const Print &))
{
    QMap<QString, Sum> totals;
    for (const Print &print : prints) {
        Sum &sum = totals[key ? key(print) : QString()];
        if (outcomeOf(print) == QStringLiteral("failed")) {
            ++sum.failed;
            continue;
        }
        ++sum.prints;
        sum.copies += print.copies;
        sum.fees += print.fee > 0 ? print.fee : 0;
    }
    return totals;
}

inline QString kindOf(const Print &print) { return print.kind; }
inline QString userOf(const Print &print) { return print.user; }

} // namespace ledgerday
