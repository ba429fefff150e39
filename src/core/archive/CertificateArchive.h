#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include "HistoryChain.h"

#include <sys/types.h>

namespace qam {

class Database;

// The archive of issued certificates: every print leaves a PDF of the printed pages in the clinic's archive folder
// and a row in table "certarchive" of the certificate database. The law asks a clinic to keep a copy of what it
// issued for three years, and a row of the certificate table shows what the certificate says now, not what was
// handed out; so nothing here replaces or deletes a copy: a second print adds a second one.
struct ArchivedCopy {
    QString kind;        // "02"
    QString yearNumber;  // "2026-0012"
    QString chart;
    QString patientName;
    QString issueDate;   // "YYYY-MM-DD"
    QString printedAt;   // "YYYY-MM-DD HH:MM:SS"
    QString user;        // the workstation's login that printed
    int pages = 0;
    int copies = 1;      // sheets of paper per page the user asked for
    QString sha256;      // of the file, in lower-case hex
    QString file;        // relative to the archive folder, "2026/02_2026-0012_20261213-101500-123.pdf"
    qint64 size = -1;    // bytes of the file when it was recorded; -1 on rows of older versions
    qint64 modified = -1; // the file's modification time when recorded, ms since the epoch; -1 when unknown
    QString outcome;     // what became of the print: "" (recorded before printing), "printed", "failed", "held", "pdf"
    QString workstation; // the computer it was printed on
    QString contentDigest; // SHA-256 of the stored certificate as printed (lower-case hex); empty on older rows
    QString verification;  // the signed verification code printed on it; empty when the clinic had no key
    qint64 fee = -1;       // the fee charged in won; -1 when none was recorded (rows of older versions)
    QString feeNote;       // what the fee was: the fee table's item, "무료: <reason>", or "직접 입력"
    QString issueMark;     // "" for a first print, "재발급" for the same certificate again, "정정 발급" after a change
};

// The few file calls the archive makes to keep a copy, behind one interface so that a test can play a full disk, a
// spent quota or a failing device. Each behaves as its POSIX namesake: -1 with errno set on failure.
class ArchiveFiles {
public:
    virtual ~ArchiveFiles() = default;
    virtual int open(const QByteArray &path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void *data, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    // Moves `from` to `to` unless `to` exists: a copy never replaces another.
    virtual int renameNoReplace(const QByteArray &from, const QByteArray &to);
};
// The calls in use; `files` replaces them (nullptr: the system's again).
ArchiveFiles &archiveFiles();
void setArchiveFiles(ArchiveFiles *files);

namespace Archive {
// The archive folder: setup code 391 when set, else "archive" in the clinic's root.
QString folder();
// Where the next copy of a certificate goes, relative to the folder: by year, kind, number and time of printing
// (to the millisecond), with a number added when that name is taken. A kind kept by chart number (no year-number)
// is named by the chart and the year of printing.
QString newFileName(const QString &kind, const QString &yearNumber, const QString &chart = {});
// A row's file name stays inside the folder: relative, without a ".." step.
bool isInsideFolder(const QString &file);
// The SHA-256 of a file in lower-case hex; empty when it cannot be read.
QString fileHash(const QString &path);
// Who works at this workstation: the person signed in at the menu, else the login of the workstation's user.
QString currentUser();
// This workstation's name.
QString workstation();

// Keeps `pdf` as the copy named `copy.file` (see newFileName) and records it: the bytes go to a temporary file
// beside it, are flushed to the disk and read back (size, PDF trailer, hash), and only then is the file renamed
// into place, in the same transaction that records its row. On any failure neither file nor row is left and
// `error` says why, for the user. `copy` receives the hash, size and time as recorded.
bool Keep(const QByteArray &pdf, ArchivedCopy &copy, QString *error = nullptr);
// Records a copy whose file is written (its size and time taken from the disk). The record layer's error number,
// 0 when stored; `error` then says why in words. A file name leading out of the folder is refused.
int Record(const ArchivedCopy &copy, QString *error = nullptr);
// What became of the print of the copy recorded as `file` (relative, as stored): "printed", "failed", "held" or
// "pdf". 0 when stored.
int RecordOutcome(const QString &file, const QString &outcome, QString *error = nullptr);
// The last link of the archive's history as it stands; seq 0 when no copy is chained yet.
HistoryChain::Link LastLink();
// Every copy of one certificate (a record kept per patient: yearNumber "C" and its chart), oldest first, each with
// its print's outcome.
QVector<ArchivedCopy> CopiesOfCertificate(const QString &kind, const QString &yearNumber);
// Makes the archive's table in `db` (in its write transaction) when it is not there, as the first copy would.
bool EnsureTable(Database &db);
// The columns the history's chain covers, in order, and a row of them as a copy.
const QStringList &chainedColumns();
ArchivedCopy fromChainedValues(const QVariantList &values);

// The copies of every certificate of a kind, by copyKey, oldest first.
QHash<QString, QStringList> CopiesOf(const QString &kind);
// The same copies as whole rows.
QHash<QString, QVector<ArchivedCopy>> ArchivedCopiesOf(const QString &kind);
// Copies belong to the certificate of their year-number and chart: a number given again to another patient's
// certificate never counts the copies of the one deleted. A kind kept per chart has no year-number ("").
QString copyKey(const QString &yearNumber, const QString &chart);

// What is wrong with the archive, row by row in the order recorded, then the files no row names.
struct Problem {
    enum Kind {
        Missing,     // the row's file is not there
        Changed,     // the file changed after it was recorded (its size or time is not the recorded one)
        HashChanged, // the file is as recorded (size and time) but its hash is not the row's: the row was edited
        Differs,     // the hash differs and the row keeps no size or time to tell which side changed
        Outside,     // the row's file name leads out of the folder
        Unrecorded,  // a file in the folder that no row names (`copy.file` only)
        NoTable,     // the certificate database has no archive table at all (`table` names it)
        BrokenLink,  // the history's chain breaks at this row (`detail` says how)
        CutShort,    // the history ends before the last link remembered: its last rows were removed
    };
    Kind kind;
    ArchivedCopy copy;
    QString table = QStringLiteral("certarchive"); // the history the problem is in: "certarchive" or "certevents"
    QString detail;
};
// `checked` receives the number of rows looked at; `failed` whether the rows could not be read.
QVector<Problem> Verify(int *checked = nullptr, bool *failed = nullptr);
} // namespace Archive

} // namespace qam
