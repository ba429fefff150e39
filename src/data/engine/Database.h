#pragma once

#include "EngineError.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

class QSqlQuery;

namespace qam {

// One open database file: the only door to SQLite. Opening never creates a file (a missing file is an error);
// new files come from the schema routine alone. Each handle has its own uniquely named connection, which is
// removed when the handle closes. Every operation sets the handle's current error instead of throwing.
class Database {
public:
    enum class Mode { ReadOnly, ReadWrite };

    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // `path` is a configured path (see ClinicPaths::resolveDatabase).
    bool open(const QString &path, Mode mode);
    // Creates a new, empty file in WAL mode; fails when the file exists.
    bool create(const QString &localPath);
    void close();
    bool isOpen() const { return m_connection.isValid() && m_connection.isOpen(); }
    bool isReadOnly() const { return m_mode == Mode::ReadOnly; }
    QString localPath() const { return m_localPath; }

    const EngineError &error() const { return m_error; }
    void clearError() { m_error = {}; }
    void setError(int number, const QString &description);
    // Takes the error of a failed query (SQLite's result code as number).
    void setError(const QSqlQuery &failed);

    // BEGIN IMMEDIATE takes the write lock at once, for reads that decide what is written (numbering).
    bool beginTransaction(bool immediate = false);
    bool commit();
    bool rollback();
    bool inTransaction() const { return m_inTransaction; }

    // Runs one statement with bound values; the number of changed rows, or -1 on error.
    int execute(const QString &sql, const QVariantList &values = {});

    bool tableExists(const QString &table);

    QSqlDatabase &connection() { return m_connection; }

private:
    bool openConnection(const QString &localPath, Mode mode);

    QSqlDatabase m_connection;
    QString m_connectionName;
    QString m_localPath;
    Mode m_mode = Mode::ReadOnly;
    EngineError m_error;
    bool m_inTransaction = false;
};

} // namespace qam
