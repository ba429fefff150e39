#pragma once

#include "Statement.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace qam {

class Database;

// A forward-only, read-only query: every value from outside is bound, never spliced into the text.
// Usage: Query q(db); if (q.exec(sql, {chart})) while (q.next()) use(q.text("nm"));
// A query stepped but not run to its end keeps its read snapshot (and so misses later writes on the same
// handle) until it ends or goes out of scope.
class Query {
public:
    explicit Query(Database &db);

    bool exec(const QString &sql, const QVariantList &values = {});
    // Steps to the next row; false at the end (or on an error, which the database then holds).
    bool next();

    QVariant value(const QString &column) const;
    QVariant value(int column) const { return m_statement.value(column); }
    // The column as trimmed text ("" for Null), as every reader of the clinic tables wants it.
    QString text(const QString &column) const { return text(this->column(column)); }
    QString text(int column) const;
    bool isNull(int column) const { return m_statement.isNull(column); }
    // The column's number by its name (any case), -1 when the query has no such column: a reader of many rows
    // looks its columns up once.
    int column(const QString &name) const;
    int columnCount() const { return m_statement.columnCount(); }
    QString columnName(int column) const { return m_statement.columnName(column); }
    QStringList columnNames() const;

private:
    Database &m_db;
    Statement m_statement;
    mutable QHash<QString, int> m_columnByName; // lower-case name -> column, made at the first look-up
    bool m_active = false;
};

} // namespace qam
