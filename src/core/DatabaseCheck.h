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

// Reads every database file the configuration names (the fixed ones and each file of the yearly lists and the
// monthly charts) through SQLite's quick check, which looks at every page: a file damaged past its first pages
// opens and shows its tables, so CheckDatabases does not see it. Slow on a large clinic, so `qamdb check` runs
// it, not the program's start. Nothing on a server; a missing file is CheckDatabases' to report.
QList<DatabaseProblem> CheckDatabaseFiles();

// A database file the configuration names.
struct ConfiguredFile {
    int code = 0;
    QString setting; // as in DatabaseProblem
    QString path;    // as configured: the database's path, or the prefix its file was built from
    QString local;   // the file (which may be missing, for a fixed database)
};

// The files of every database the configuration names, in the order of the setup codes: a fixed database's
// file whether or not it is there, and every file there is of the yearly lists and the monthly charts (the
// prefix followed by "2026" or "2612", any case). A setting without a row names nothing.
QList<ConfiguredFile> ConfiguredDatabaseFiles();

// What the clinic calls the database of a setup code ("환자 자료 (PersonDb)"); empty for a code of no database.
QString DatabaseSettingLabel(int code);

// The one message that lists the problems, each setting with its path and what is wrong.
QString DatabaseProblemsText(const QList<DatabaseProblem> &problems);

// Checks and, when something is wrong, shows that message; the program goes on with what works.
QList<DatabaseProblem> ReportDatabaseProblems();

} // namespace qam
