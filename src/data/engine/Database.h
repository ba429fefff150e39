#pragma once

#include "EngineError.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

struct sqlite3;

namespace qam {

// One open database file: with Statement, Query and TableRecordSet the only code that talks to SQLite, through
// its C interface. Opening never creates a file (a missing file is an error); new files come from the schema
// routine alone. Every operation sets the handle's current error instead of throwing.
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
    bool isOpen() const { return m_handle != nullptr; }
    bool isReadOnly() const { return m_mode == Mode::ReadOnly; }
    QString localPath() const { return m_localPath; }

    const EngineError &error() const { return m_error; }
    void clearError() { m_error = {}; }
    void setError(int number, const QString &description);
    // Takes SQLite's error of the last failed call on this handle (its result code as number).
    void setSqliteError();
    // False, with the error set, for a statement that would write through a read-only open.
    bool allows(const class Statement &statement);

    // BEGIN IMMEDIATE takes the write lock at once, for reads that decide what is written (numbering).
    bool beginTransaction(bool immediate = false);
    bool commit();
    bool rollback();
    // Ends a write: commits when no step set an error, else rolls everything back.
    void finishTransaction();
    bool inTransaction() const { return m_inTransaction; }

    // Runs one statement with bound values; the number of changed rows, or -1 on error.
    int execute(const QString &sql, const QVariantList &values = {});

    sqlite3 *handle() const { return m_handle; }
    // A table's columns in order (what "select *" returns), read once per connection; empty without the table.
    QStringList columnsOf(const QString &table);

private:
    bool openConnection(const QString &localPath, Mode mode, bool create);

    sqlite3 *m_handle = nullptr;
    QString m_localPath;
    Mode m_mode = Mode::ReadOnly;
    EngineError m_error;
    bool m_inTransaction = false;
};

} // namespace qam
