#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace qam {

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
};

namespace Archive {
// The archive folder: setup code 391 when set, else "archive" in the clinic's root.
QString folder();
// Where the next copy of a certificate goes, relative to the folder: by year, kind, number and time of printing
// (to the millisecond), with a number added when that name is taken. A kind kept by chart number (no year-number)
// is named by the chart and the year of printing.
QString newFileName(const QString &kind, const QString &yearNumber, const QString &chart = {});
// The SHA-256 of a file in lower-case hex; empty when it cannot be read.
QString fileHash(const QString &path);
// The login of the user at this workstation.
QString currentUser();

// Records a copy whose file is written. The record layer's error number, 0 when stored;
// `error` then says why in words.
int Record(const ArchivedCopy &copy, QString *error = nullptr);
// The copies of every certificate of a kind, by copyKey, oldest first.
QHash<QString, QStringList> CopiesOf(const QString &kind);
// Copies belong to the certificate of their year-number and chart: a number given again to another patient's
// certificate never counts the copies of the one deleted. A kind kept per chart has no year-number ("").
QString copyKey(const QString &yearNumber, const QString &chart);

// What is wrong with the archive: each recorded file missing, changed (its hash differs) or unreadable. `checked`
// receives the number of rows looked at.
struct Problem {
    enum Kind { Missing, Changed };
    Kind kind;
    ArchivedCopy copy;
};
QVector<Problem> Verify(int *checked = nullptr, bool *failed = nullptr);
} // namespace Archive

} // namespace qam
