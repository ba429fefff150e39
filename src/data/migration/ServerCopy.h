#pragma once

#include <QString>
#include <QVector>

#include <functional>

namespace qam {

// Moving a clinic from its database files onto a PostgreSQL server, for several workstations: every database
// file the clinic's configuration names becomes the schema of its path on the server, made from the table
// catalogue, and its rows are copied in the order they were added. Each table is then counted on both sides.
// A journal on the server (ServerCopyJournal) records each schema the copy makes, so a copy cut off can be
// resumed without touching what is not its own.
struct CopiedTable {
    QString table;
    qint64 fileRows = 0;
    qint64 serverRows = -1;
};

struct CopiedDatabase {
    // What the copy did with the database.
    enum class Way {
        Copied,    // copied now
        Recounted, // a resumed copy found it finished before and counted its tables again
        Redone,    // a resumed copy removed what an earlier run had begun and copied it anew
        NotCopied, // its file is missing, or the server holds a schema of its name that is not the copy's
    };

    QString file;          // under the root ("db/Person.mdb")
    QString schema;        // on the server ("db_person")
    QString databaseName;  // the catalogue's name for what it holds ("Person")
    QVector<CopiedTable> tables;
    QString problem;       // empty when every table was copied and counted alike
    Way way = Way::Copied;

    bool ok() const { return problem.isEmpty(); }
};

struct ClinicCopy {
    QVector<CopiedDatabase> databases;
    // Why nothing was copied (an earlier copy is unfinished and this one does not resume it, or the journal
    // cannot be kept); empty when the copy ran.
    QString refused;

    // The files of the databases not copied and counted alike.
    QStringList notCopied() const;
};

enum class CopyMode {
    Fresh,  // a database already on the server is left alone and reported
    Resume, // finishes a copy cut off: keeps and recounts what the journal says was finished, removes and redoes
            // what it says was begun, copies the rest; a schema the journal does not name is left alone
};

struct CopyProgress {
    std::function<void(const QString &file)> started;
    std::function<void(const CopiedDatabase &database)> done;
};

// Copies the database files `files` (local paths, the configuration's databases: a missing one is reported as
// not copied) onto the server of `connection`.
ClinicCopy CopyClinicToServer(const QString &connection, const QStringList &files, CopyMode mode = CopyMode::Fresh,
                              const CopyProgress &progress = {});

} // namespace qam
