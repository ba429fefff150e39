#pragma once

#include <QString>

namespace qam::InstalledSettings {

// Which clinic an installed program opens. The command line and $QAM_ROOT win; else the user's settings file
// (~/.config/qamchart/qamchart.conf), else the system's (/etc/qamchart/qamchart.conf), both INI files:
//   [clinic]
//   root=/srv/qamchart/clinic      the clinic's folder (its configuration, setup.mdb, and local files)
//   server=service=qam             optional: the clinic's database server for this workstation
enum class Source { CommandLine, Environment, UserFile, SystemFile, Nothing };

struct Clinic {
    QString root;
    QString server; // from a settings file only; empty: the configuration's own setting, if any
    Source source = Source::Nothing;
};

// The files, each overridable by an environment variable (QAMCHART_SYSTEM_CONF, QAMCHART_USER_CONF) so that a
// test or a second installation can use its own.
QString systemFile();
QString userFile();

Clinic findClinic(const QString &commandLineRoot, const QString &environmentRoot);

// Writes the user's choice into the user's file. A server named with a password is refused: a password
// belongs in ~/.pgpass, never in a settings file.
bool rememberClinic(const QString &root, const QString &server, QString *error);

} // namespace qam::InstalledSettings
