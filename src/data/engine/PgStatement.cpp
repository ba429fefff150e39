#include "PgStatement.h"

#include "PgConnections.h"

#include <QLocale>
#include <libpq-fe.h>

namespace qam {

namespace {
// Type numbers of the server's catalogue (pg_type), for the values a row gives back.
constexpr Oid boolType = 16, int8Type = 20, int2Type = 21, int4Type = 23, float4Type = 700, float8Type = 701,
              numericType = 1700;

bool startsWithWord(const QString &sql, const QStringList &words)
{
    const QString head = sql.trimmed().left(24).toUpper().simplified();
    for (const QString &word : words)
        if (head.startsWith(word))
            return true;
    return false;
}
} // namespace

PgStatement::~PgStatement()
{
    reset();
}

bool PgStatement::prepare(PGconn *connection, const QString &sql)
{
    reset();
    m_connection = connection;
    const PgConnections::Prepared statement = PgConnections::prepared(connection, sql);
    m_name = statement.name;
    m_parameters = statement.parameters;
    m_columns = statement.columns;
    m_writes = startsWithWord(sql, {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                    QStringLiteral("CREATE"), QStringLiteral("DROP"), QStringLiteral("ALTER"),
                                    QStringLiteral("REPLACE"), QStringLiteral("TRUNCATE"),
                                    QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("BEGIN EXCLUSIVE")});
    m_changesLayout = startsWithWord(sql, {QStringLiteral("CREATE"), QStringLiteral("DROP"), QStringLiteral("ALTER")});
    // "select *" brings the row number column every table has last: the reader never sees it.
    m_hidesRowid = sql.contains(u'*');
    m_values.fill(QByteArray(), m_parameters);
    m_nulls.fill(true, m_parameters);
    return !m_name.isEmpty();
}

bool PgStatement::bind(const QVariantList &values)
{
    for (int i = 0; i < values.size() && i < m_parameters; ++i) {
        const QVariant &value = values.at(i);
        m_nulls[i] = value.isNull();
        switch (value.typeId()) {
        case QMetaType::Bool: m_values[i] = value.toBool() ? "1" : "0"; break;
        case QMetaType::Double:
        case QMetaType::Float: m_values[i] = QByteArray::number(value.toDouble(), 'g', 17); break;
        default: m_values[i] = value.toString().toUtf8();
        }
    }
    return true;
}

Statement::Step PgStatement::step()
{
    if (!m_result) {
        std::vector<const char *> values(size_t(m_parameters), nullptr);
        for (int i = 0; i < m_parameters; ++i)
            values[size_t(i)] = m_nulls.at(i) ? nullptr : m_values.at(i).constData();
        m_result = PQexecPrepared(m_connection, m_name.constData(), m_parameters, values.data(), nullptr, nullptr, 0);
        m_row = -1;
        m_changes = 0;
        switch (PQresultStatus(m_result)) {
        case PGRES_TUPLES_OK: break;
        case PGRES_COMMAND_OK:
            m_changes = QByteArray(PQcmdTuples(m_result)).toLongLong();
            if (m_writes)
                PgConnections::countWrite(m_connection);
            if (m_changesLayout)
                PgConnections::forgetLayouts(m_connection);
            return Statement::Step::Done;
        default:
            PgConnections::keepError(m_connection, m_result);
            PQclear(m_result);
            m_result = nullptr;
            return Statement::Step::Error;
        }
    }
    if (PQresultStatus(m_result) != PGRES_TUPLES_OK)
        return Statement::Step::Done;
    return ++m_row < PQntuples(m_result) ? Statement::Step::Row : Statement::Step::Done;
}

void PgStatement::reset()
{
    if (m_result)
        PQclear(m_result);
    m_result = nullptr;
    m_row = -1;
}

int PgStatement::columnCount() const
{
    const int count = int(m_columns.size());
    return m_hidesRowid && count > 1 && m_columns.last() == PgConnections::rowidColumn() ? count - 1 : count;
}

QString PgStatement::columnName(int column) const
{
    return m_columns.value(column);
}

bool PgStatement::isNull(int column) const
{
    return !m_result || m_row < 0 || m_row >= PQntuples(m_result) || column < 0 || column >= PQnfields(m_result)
           || PQgetisnull(m_result, m_row, column);
}

QVariant PgStatement::value(int column) const
{
    if (isNull(column))
        return {};
    const char *text = PQgetvalue(m_result, m_row, column);
    switch (PQftype(m_result, column)) {
    case boolType: return QVariant(qlonglong(text[0] == 't' ? 1 : 0));
    case int2Type:
    case int4Type:
    case int8Type: return QVariant(QByteArray(text).toLongLong());
    case float4Type:
    case float8Type:
    case numericType: return QVariant(QByteArray(text).toDouble());
    default: return QVariant(QString::fromUtf8(text, PQgetlength(m_result, m_row, column)));
    }
}

QString PgStatement::text(int column, bool *isNull) const
{
    *isNull = this->isNull(column);
    if (*isNull)
        return {};
    switch (PQftype(m_result, column)) {
    case boolType: return PQgetvalue(m_result, m_row, column)[0] == 't' ? QStringLiteral("1") : QStringLiteral("0");
    case float4Type:
    case float8Type:
    case numericType: return QString::number(value(column).toDouble(), 'g', QLocale::FloatingPointShortest);
    default: return QString::fromUtf8(PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column));
    }
}

} // namespace qam
