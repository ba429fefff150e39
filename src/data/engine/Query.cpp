/*
 * Runs reads through Database's Statement. exec clears the last query's state, prepares and binds,
 * and keeps the statement only when the database allows it; next steps it until its end or an
 * error and then resets it. Name lookups use a lower-case map built at the first lookup.
 */
#include "Query.h"

#include "Database.h"

namespace qam {

Query::Query(Database &db) : m_db(db) {}

bool Query::exec(const QString &sql, const QVariantList &values)
{
    // Column numbers from the previous statement would not fit the new one.
    m_columnByName.clear();
    m_active = false;
    if (!m_db.isOpen()) {
        m_db.setError(EngineErrorNumber::NotOpen, QStringLiteral("데이타베이스가 열려 있지 않습니다."));
        return false;
    }
    if (!m_statement.prepare(m_db, sql) || !m_statement.bind(values)) {
        // The SQLite error is recorded only for a statement the database allows.
        if (m_db.allows(m_statement))
            m_db.setSqliteError();
        m_statement.finalize();
        return false;
    }
    if (!m_db.allows(m_statement)) {
        m_statement.finalize();
        return false;
    }
    m_active = true;
    return true;
}

bool Query::next()
{
    if (!m_active)
        return false;
    switch (m_statement.step()) {
    case Statement::Step::Row: return true;
    // The error is recorded, then the query ends as at its last row.
    case Statement::Step::Error: m_db.setSqliteError(); [[fallthrough]];
    case Statement::Step::Done: m_active = false; m_statement.reset(); return false;
    }
    return false;
}

QVariant Query::value(const QString &column) const
{
    const int index = this->column(column);
    return index < 0 ? QVariant() : m_statement.value(index);
}

int Query::column(const QString &name) const
{
    // When two columns share a name, insert keeps the later number, so the last of them wins.
    if (m_columnByName.isEmpty()) {
        for (int i = 0; i < m_statement.columnCount(); ++i)
            m_columnByName.insert(m_statement.columnName(i).toLower(), i);
    }
    return m_columnByName.value(name.toLower(), -1);
}

QStringList Query::columnNames() const
{
    QStringList names;
    for (int i = 0; i < m_statement.columnCount(); ++i)
        names.append(m_statement.columnName(i));
    return names;
}

QString Query::text(int column) const
{
    // An unknown name's -1 and a Null value both read as "".
    if (column < 0 || column >= m_statement.columnCount())
        return {};
    bool isNull = false;
    return m_statement.text(column, &isNull).trimmed();
}

} // namespace qam
