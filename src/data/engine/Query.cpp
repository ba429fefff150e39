#include "Query.h"

#include "Database.h"

#include <QSqlRecord>

namespace qam {

Query::Query(Database &db) : m_db(db) {}

bool Query::exec(const QString &sql, const QVariantList &values)
{
    m_columnByName.clear();
    m_columnCount = 0;
    if (!m_db.isOpen()) {
        m_db.setError(EngineErrorNumber::NotOpen, QStringLiteral("데이타베이스가 열려 있지 않습니다."));
        return false;
    }
    m_query = QSqlQuery(m_db.connection());
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql)) {
        m_db.setError(m_query);
        return false;
    }
    for (const QVariant &value : values)
        m_query.addBindValue(value);
    if (!m_query.exec()) {
        m_db.setError(m_query);
        return false;
    }
    const QSqlRecord record = m_query.record();
    m_columnCount = record.count();
    for (int i = 0; i < m_columnCount; ++i)
        m_columnByName.insert(record.fieldName(i).toLower(), i);
    return true;
}

bool Query::next()
{
    return m_query.isActive() && m_query.next();
}

QVariant Query::value(const QString &column) const
{
    const int index = m_columnByName.value(column.toLower(), -1);
    return index < 0 ? QVariant() : m_query.value(index);
}

} // namespace qam
