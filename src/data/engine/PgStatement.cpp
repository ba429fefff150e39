/*
 * Runs a statement prepared on the PostgreSQL server through libpq behind the same step-and-read
 * calls as a SQLite statement. prepare takes the connection's prepared name and parameter count
 * and sorts the SQL by its first words. bind turns each value into UTF-8 text with its own null
 * flag. The first step executes with those texts and keeps the result, and later steps move a row
 * index over it. Column reads map the reader's column number to the result's field, skipping the
 * row number column that "*" brings, and convert the server's text by the field's type; reset
 * frees the result so the next step runs the statement again.
 */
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
    // Only the start of the text is looked at: the first 24 characters, upper-cased, with runs of
    // blanks made one, so "begin   immediate" still matches "BEGIN IMMEDIATE".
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
    // A result left from an earlier statement would otherwise be read as this one's rows.
    reset();
    m_connection = connection;
    const PgConnections::Prepared statement = PgConnections::prepared(connection, sql);
    m_name = statement.name;
    m_parameters = statement.parameters;
    m_columns.clear();
    m_columnsKnown = false;
    // Feeds writes() and the connection's write count in step; a BEGIN that takes the write lock
    // counts as a write, as in Statement::writes.
    m_writes = startsWithWord(sql, {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                    QStringLiteral("CREATE"), QStringLiteral("DROP"), QStringLiteral("ALTER"),
                                    QStringLiteral("REPLACE"), QStringLiteral("TRUNCATE"),
                                    QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("BEGIN EXCLUSIVE")});
    m_changesLayout = startsWithWord(sql, {QStringLiteral("CREATE"), QStringLiteral("DROP"), QStringLiteral("ALTER")});
    // "select *" brings the row number column every table has last: the reader never sees it.
    m_hidesRowid = sql.contains(u'*');
    // Every parameter starts as null, so one that bind is never given goes to the server as NULL.
    m_values.fill(QByteArray(), m_parameters);
    m_nulls.fill(true, m_parameters);
    return !m_name.isEmpty();
}

bool PgStatement::bind(const QVariantList &values)
{
    // Values past the parameter count are ignored, and a parameter not given keeps what it held
    // before.
    for (int i = 0; i < values.size() && i < m_parameters; ++i) {
        const QVariant &value = values.at(i);
        m_nulls[i] = value.isNull();
        switch (value.typeId()) {
        case QMetaType::Bool: m_values[i] = value.toBool() ? "1" : "0"; break;
        case QMetaType::Double:
        // 17 significant digits let a double come back unchanged, e.g. 0.1 is sent as
        // "0.10000000000000001".
        case QMetaType::Float: m_values[i] = QByteArray::number(value.toDouble(), 'g', 17); break;
        default: m_values[i] = value.toString().toUtf8();
        }
    }
    return true;
}

Statement::Step PgStatement::step()
{
    // Executes only when no result is held: the first step after prepare or reset.
    if (!m_result) {
        std::vector<const char *> values(size_t(m_parameters), nullptr);
        for (int i = 0; i < m_parameters; ++i)
            values[size_t(i)] = m_nulls.at(i) ? nullptr : m_values.at(i).constData();
        // No lengths or formats are given, so every value goes as text, and the final 0 asks for
        // text results.
        m_result = PQexecPrepared(m_connection, m_name.constData(), m_parameters, values.data(), nullptr, nullptr, 0);
        // Starts before the first row, so the increment below lands on row 0.
        m_row = -1;
        m_changes = 0;
        switch (PQresultStatus(m_result)) {
        case PGRES_TUPLES_OK: break;
        case PGRES_COMMAND_OK:
            // PQcmdTuples gives the count as text, or an empty text for commands without one,
            // which reads as 0.
            m_changes = QByteArray(PQcmdTuples(m_result)).toLongLong();
            if (m_writes)
                PgConnections::countWrite(m_connection);
            if (m_changesLayout)
                PgConnections::forgetLayoutsEverywhere();
            // The result stays held, so a further step reaches the status check below and returns
            // Done again.
            return Statement::Step::Done;
        default:
            // The error is kept before the result is freed; with no result held, the next step
            // runs the statement again.
            PgConnections::keepError(m_connection, m_result);
            PQclear(m_result);
            m_result = nullptr;
            return Statement::Step::Error;
        }
    }
    if (PQresultStatus(m_result) != PGRES_TUPLES_OK)
        return Statement::Step::Done;
    // With 2 rows the steps give Row (row 0), Row (row 1), then Done.
    return ++m_row < PQntuples(m_result) ? Statement::Step::Row : Statement::Step::Done;
}

void PgStatement::reset()
{
    if (m_result)
        PQclear(m_result);
    m_result = nullptr;
    m_row = -1;
}

const QStringList &PgStatement::columns() const
{
    // Names stay cached until prepare clears the flag.
    if (m_columnsKnown)
        return m_columns;
    if (!m_name.isEmpty())
        m_columns = PgConnections::describedColumns(m_connection, m_name,
                                                    m_result && PQresultStatus(m_result) == PGRES_TUPLES_OK ? m_result : nullptr);
    // The one "*" brings is the last of its name: after a column was added to the table it is no longer last.
    m_hidden = m_hidesRowid && m_columns.size() > 1 ? int(m_columns.lastIndexOf(PgConnections::rowidColumn())) : -1;
    m_columnsKnown = true;
    return m_columns;
}

int PgStatement::resultColumn(int column) const
{
    if (!m_hidesRowid)
        return column;
    columns();
    // With field 2 hidden, the reader's columns 0, 1, 2 map to fields 0, 1, 3.
    return m_hidden >= 0 && column >= m_hidden ? column + 1 : column;
}

int PgStatement::columnCount() const
{
    const int count = int(columns().size());
    return m_hidden >= 0 ? count - 1 : count;
}

QString PgStatement::columnName(int column) const
{
    // Out of range gives an empty name.
    return columns().value(resultColumn(column));
}

bool PgStatement::isNull(int column) const
{
    return isNullAt(resultColumn(column));
}

bool PgStatement::isNullAt(int field) const
{
    // No result, no current row or a field out of range all read as null, so libpq is never asked
    // outside its result.
    return !m_result || m_row < 0 || m_row >= PQntuples(m_result) || field < 0 || field >= PQnfields(m_result)
           || PQgetisnull(m_result, m_row, field);
}

QVariant PgStatement::value(int column) const
{
    return valueAt(resultColumn(column));
}

QVariant PgStatement::valueAt(int field) const
{
    if (isNullAt(field))
        return {};
    const char *text = PQgetvalue(m_result, m_row, field);
    switch (PQftype(m_result, field)) {
    // Booleans come back as the integers 0 and 1.
    case boolType: return QVariant(qlonglong(text[0] == 't' ? 1 : 0));
    case int2Type:
    case int4Type:
    case int8Type: return QVariant(QByteArray(text).toLongLong());
    case float4Type:
    case float8Type:
    // Numeric goes through a double, so digits beyond its precision are lost.
    case numericType: return QVariant(QByteArray(text).toDouble());
    default: return QVariant(QString::fromUtf8(text, PQgetlength(m_result, m_row, field)));
    }
}

QString PgStatement::text(int column, bool *isNull) const
{
    const int field = resultColumn(column);
    *isNull = isNullAt(field);
    if (*isNull)
        return {};
    switch (PQftype(m_result, field)) {
    case boolType: return PQgetvalue(m_result, m_row, field)[0] == 't' ? QStringLiteral("1") : QStringLiteral("0");
    case float4Type:
    case float8Type:
    // E.g. a numeric "2.50" reads as "2.5", the shortest text of the double.
    case numericType: return QString::number(valueAt(field).toDouble(), 'g', QLocale::FloatingPointShortest);
    default: return QString::fromUtf8(PQgetvalue(m_result, m_row, field), PQgetlength(m_result, m_row, field));
    }
}

} // namespace qam
