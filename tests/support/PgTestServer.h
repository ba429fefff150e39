#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A PostgreSQL server of the tests' own: started in a temporary folder on first use (as the "postgres" user when
// the tests run as root, since the server refuses root), reached over a socket in that folder only, and stopped
// when the test process ends. Each caller gets a database of its own.
class PgTestServer {
public:
    static PgTestServer &instance();
    ~PgTestServer();

    bool isRunning() const { return m_running; }
    QString error() const { return m_error; }
    // A new, empty database (UTF-8, byte order as SQLite's); its connection string, empty on failure.
    QString createDatabase();
    void dropDatabase(const QString &connection);
    // The connection string of the server's own maintenance database.
    QString adminConnection() const;
    // The server's socket, for a test that reaches it another way.
    QString socketPath() const;
    // Stops the server as an administrator would (connections are told and closed) and starts it again: the
    // databases stay.
    bool stop();
    bool start();

    // Runs SQL as the server's superuser on the database of `connection` (roles and rights a test sets up); the
    // first value of its result in `value`. False with error() set when the server refuses it.
    bool execute(const QString &connection, const QString &sql, QString *value = nullptr);

private:
    PgTestServer();
    bool run(const QString &program, const QStringList &arguments);
    bool exec(const QString &sql);
    QStringList startArguments() const;

    QTemporaryDir m_dir;
    QString m_bin;
    bool m_asPostgres = false;
    bool m_running = false;
    QString m_error;
    int m_databases = 0;
};
