#pragma once

#include "EngineError.h"
#include "TableColumns.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

struct sqlite3;
typedef struct pg_conn PGconn;

namespace qam {

// One open database: a SQLite file of the clinic, or its schema on the clinic's PostgreSQL server when the clinic
// names one (DatabaseServer). With Statement, Query and TableRecordSet the only code that talks to either.
// Opening never creates a database (a missing one is an error); new ones come from the schema routine alone.
// Every operation sets the handle's current error instead of throwing.
class Database {
public:
    enum class Mode { ReadOnly, ReadWrite };

    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // `path` is a configured path (see ClinicPaths::resolveDatabase).
    bool open(const QString &path, Mode mode);
    // Whether the database of a configured path is there (its file, or its schema on the server), without
    // opening it: a month without visits has no chart database.
    // On a server that cannot be reached, false with `failure` set.
    static bool exists(const QString &path, EngineError *failure = nullptr);
    // Whether the clinic's server answers (always, for the local files); libpq's reason when it does not.
    static bool reachServer(QString *reason = nullptr);
    // Creates a new, empty database (a file in WAL mode, or a schema on the server); fails when it exists.
    bool create(const QString &localPath);
    // Removes the database of a path from the clinic's server (its schema and everything in it), for a copy onto
    // the server that was cut off; every connection forgets what it knew of it. A file is never removed this way:
    // false, as for a failure, with `error` set.
    static bool removeFromServer(const QString &path, EngineError *error);
    void close();
    bool isOpen() const { return m_handle != nullptr || m_server != nullptr; }
    bool isReadOnly() const { return m_mode == Mode::ReadOnly; }
    QString localPath() const { return m_localPath; }

    const EngineError &error() const { return m_error; }
    void clearError() { m_error = {}; }
    void setError(int number, const QString &description);
    // Takes the engine's error of the last failed call on this handle (SQLite's result code as number; the same
    // numbers for the same failures on the server).
    void setSqliteError();
    // False, with the error set, for a statement that would write through a read-only open.
    bool allows(const class Statement &statement);

    // BEGIN IMMEDIATE takes the write lock at once, for reads that decide what is written (numbering).
    bool beginTransaction(bool immediate = false);
    // On a server, a COMMIT whose answer was lost is asked after: committed is success; otherwise the error is
    // ServerUnreachable (not kept) or CommitUnconfirmed (the server did not answer again in time).
    bool commit();
    bool rollback();
    // Ends a write: commits when no step set an error, else rolls everything back.
    void finishTransaction();
    bool inTransaction() const { return m_inTransaction; }

    // Runs one statement with bound values; the number of changed rows, or -1 on error.
    int execute(const QString &sql, const QVariantList &values = {});

    sqlite3 *handle() const { return m_handle; }
    // The server connection of a database on the clinic's server; null for a SQLite file.
    PGconn *serverConnection() const { return m_server; }
    // A table's columns in order (what "select *" returns), read once per connection; empty without the table.
    QStringList columnsOf(const QString &table);
    TableColumns tableColumns(const QString &table, bool *failed);
    // The columns of the table's index "<table>_<index>" in order; empty when there is none.
    QStringList indexColumns(const QString &table, const QString &index);
    // SQLite's quick check of every page of a file's tables and indexes: what it finds, in its words, empty when
    // the file is whole. Opening and reading the tables look at the first pages only, so a file damaged further
    // in shows nothing until a read reaches the damage. A database on the server has no file: empty.
    QStringList quickCheck();
    // Rows written through this connection so far, by anyone holding it: unchanged means nothing was written.
    qint64 changeCount() const;

private:
    bool openConnection(const QString &localPath, Mode mode, bool create);
    bool openOnServer(const QString &path, Mode mode, bool create);
    bool beginOnServer(bool immediate);
    bool commitOnServer();
    bool confirmCommit(qint64 transaction, const QString &reason);

    sqlite3 *m_handle = nullptr;
    PGconn *m_server = nullptr;
    QString m_localPath;
    Mode m_mode = Mode::ReadOnly;
    EngineError m_error;
    bool m_inTransaction = false;
    qint64 m_serverTransaction = 0; // the id of the server's write transaction, for asking after a lost COMMIT
};

} // namespace qam
