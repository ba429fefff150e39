#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace qam {

class Database;
class PgStatement;

// One prepared statement with bound values, on SQLite or, for a database on the clinic's server, on
// PostgreSQL. Internal to the engine (and the demo's bulk writer): everything above it uses Database, Query and
// TableRecordSet.
class Statement {
public:
    enum class Step { Row, Done, Error };

    Statement();
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;

    bool prepare(Database &db, const QString &sql);
    bool bind(const QVariantList &values);
    Step step();
    void reset();
    void finalize();
    bool isPrepared() const;

    int columnCount() const;
    // Whether running the statement would change the database (or take its write lock).
    bool writes() const;
    QString columnName(int column) const;
    // Null, a whole number (qlonglong), a real (double) or a text (QString).
    QVariant value(int column) const;
    // The column as text the way value() would convert it, without the variant; `isNull` tells a NULL.
    QString text(int column, bool *isNull) const;
    bool isNull(int column) const;
    qint64 int64(int column) const;
    // Rows the last write changed.
    qint64 changes() const;

private:
    bool prepareSqlite(sqlite3 *db, const QString &sql);

    std::unique_ptr<PgStatement> m_pg;
    sqlite3_stmt *m_stmt = nullptr;
    sqlite3 *m_db = nullptr;
    QByteArray m_sql; // the statement goes back to its connection's kept statements under its text
};

} // namespace qam
