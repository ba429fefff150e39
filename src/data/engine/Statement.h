#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace qam {

// One prepared SQLite statement with bound values. Internal to the engine: everything above it uses Database,
// Query and TableRecordSet.
class Statement {
public:
    enum class Step { Row, Done, Error };

    Statement() = default;
    ~Statement() { finalize(); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;

    bool prepare(sqlite3 *db, const QString &sql);
    bool bind(const QVariantList &values);
    Step step();
    void reset();
    void finalize();
    bool isPrepared() const { return m_stmt != nullptr; }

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

private:
    sqlite3_stmt *m_stmt = nullptr;
    sqlite3 *m_db = nullptr;
    QByteArray m_sql; // the statement goes back to its connection's kept statements under its text
};

} // namespace qam
