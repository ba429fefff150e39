#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace qam::Backup {

// A clinic's backup is one tar.gz file holding one folder, "qamchart-backup":
//   root/...            the clinic's folder as far as it is kept: every database file (each copied while the
//                       program may write it, through SQLite's online backup), the layout files of ss_tab, the
//                       archive folder when it lies inside the root, and the root's folders
//   archive/...         the archive folder when it lies outside the root
//   server/clinic.dump  a server clinic's databases, dumped by pg_dump in one snapshot (custom format)
//   MANIFEST.sha256     the SHA-256 of every other file, as sha256sum writes them (`sha256sum -c` checks them)
// The file appears under its name only when it is complete.

// Hears each step as a line for the user.
using Progress = std::function<void(const QString &line)>;

struct Outcome {
    QString error;   // empty on success, else why, for the user
    int files = 0;   // files written (backed up, or restored)
    qint64 bytes = 0; // the backup file's size
    bool ok() const { return error.isEmpty(); }
};

// Backs up the clinic of the current root, its configuration loaded, into `file`, which must not exist yet. The
// file is readable by its owner and group only (0640).
Outcome Create(const QString &file, const Progress &progress = {});

// A backup unpacked into a temporary folder, removed with it.
class Unpacked {
public:
    // The folder is made inside `parent` (empty: the system's temporary folder).
    explicit Unpacked(const QString &parent = {});
    bool isValid() const { return m_dir.isValid(); }
    // The backup's top folder inside the temporary one.
    QString top() const;
    // Whether the backup is of a clinic on a server (it holds the server's dump).
    bool ofServer() const;

private:
    QTemporaryDir m_dir;
};

struct Check {
    QString error;        // the file could not be unpacked, or holds no manifest
    QStringList problems; // one line per file: what is wrong, and its path in the backup
    int files = 0;        // the files the manifest names
    bool ok() const { return error.isEmpty() && problems.isEmpty(); }
};
// Unpacks `file` into `into` and checks it: every file of the manifest there and unchanged, no file besides, and
// every database copy whole (SQLite's integrity check; the server's dump read by pg_restore).
Check Verify(const QString &file, Unpacked &into);

// Whether a folder may receive a restored clinic: it is missing or empty.
bool isEmptyOrMissing(const QString &folder);

// Restores a verified backup into `newRoot` (missing or empty), which becomes the current root. A server
// clinic's backup needs `server`, an empty database on a server: its dump is restored there and the restored
// configuration names it (setup code 390). An archive folder that lay outside the root comes back as
// "archive" in it, and the configuration then names that one. On failure nothing is left in `newRoot`.
Outcome Restore(const Unpacked &from, const QString &newRoot, const QString &server, const Progress &progress = {});

// Scheduled backups, configured for the machine (QSettings' INI format):
//   [clinic] root=DIR    [backup] folder=DIR  keep=30
struct Schedule {
    QString root;
    QString folder; // empty: no scheduled backups
    int keep = 30;  // the newest backups kept in the folder
};
// The machine's configuration file: $QAMCHART_SYSTEM_CONF, else /etc/qamchart/qamchart.conf.
QString systemConfigPath();
Schedule ReadSchedule();
// The file a scheduled backup made now goes to: "qamchart-YYYYMMDD-HHMMSS.tar.gz" in the folder, at a second no
// other backup there is named after.
QString ScheduledFile(const QString &folder);
// Removes the oldest scheduled backups of the folder beyond the newest `keep` (at least one is kept); their names.
QStringList RemoveOldBackups(const QString &folder, int keep);

} // namespace qam::Backup
