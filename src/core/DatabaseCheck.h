#pragma once

#include <QList>
#include <QString>

namespace qam {

// A configured database the program cannot use as it is configured.
struct DatabaseProblem {
    int code = 0;     // the setup code of the setting
    QString setting;  // the setting as the clinic knows it: "환자 자료 (PersonDb)"
    QString path;     // as configured; empty when the setup table has no row for it
    QString local;    // where the program looked for it
    QString problem;  // what is wrong, in Korean
};

// Checks once every database the configuration names: that its setup row is there, that the path names a file
// (not a folder) holding a database with the catalogue's tables. The yearly reception lists and the monthly
// charts are built from a prefix and need not all exist, so for them only the prefix's folder must exist.
// Without this a wrong path is silent: look-ups come back empty and a window proposes number 0001.
QList<DatabaseProblem> CheckDatabases();

// The one message that lists the problems, each setting with its path and what is wrong.
QString DatabaseProblemsText(const QList<DatabaseProblem> &problems);

// Checks and, when something is wrong, shows that message; the program goes on with what works.
QList<DatabaseProblem> ReportDatabaseProblems();

} // namespace qam
