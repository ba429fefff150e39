#pragma once

#include <QString>
#include <QVector>

#include <functional>

namespace qam {

// Moving a clinic from its database files onto a PostgreSQL server, for several workstations: every database
// file under the clinic's root (its configuration, setup.mdb, excepted) becomes the schema of its path on the
// server, made from the table catalogue, and its rows are copied in the order they were added. Each table is
// then counted on both sides.
struct CopiedTable {
    QString table;
    qint64 fileRows = 0;
    qint64 serverRows = -1;
};

struct CopiedDatabase {
    QString file;          // under the root ("db/Person.mdb")
    QString schema;        // on the server ("db_person")
    QString databaseName;  // the catalogue's name for what it holds ("Person")
    QVector<CopiedTable> tables;
    QString problem;       // empty when every table was copied and counted alike

    bool ok() const { return problem.isEmpty(); }
};

// Copies the clinic under the current root onto the server of `connection`. A database already on the server is
// left alone and reported. `progress` hears of each database as it starts.
QVector<CopiedDatabase> CopyClinicToServer(const QString &connection,
                                           const std::function<void(const QString &)> &progress = {});

} // namespace qam
