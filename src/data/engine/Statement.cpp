/*
 * Wraps either a SQLite statement or a PgStatement behind one interface, chosen at prepare by
 * whether the database has a server connection. Every call forwards to m_pg when it is set and
 * otherwise goes to SQLite. SQLite statements are taken from ConnectionPool's cache under their
 * handle and SQL text, and finalize gives them back rather than freeing them. A layout-changing
 * statement that completes makes the pool forget its cached layouts.
 */
#include "Statement.h"

#include "ConnectionPool.h"
#include "Database.h"
#include "PgStatement.h"

#include <QLocale>
#include <sqlite3.h>
#include <utility>

namespace qam {

Statement::Statement() = default;

Statement::~Statement()
{
    finalize();
}

// The moved-from object is left empty, so its destructor gives nothing back to the pool.
Statement::Statement(Statement &&other) noexcept
    : m_pg(std::move(other.m_pg)), m_stmt(std::exchange(other.m_stmt, nullptr)),
      m_db(std::exchange(other.m_db, nullptr)), m_sql(std::move(other.m_sql))
{
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        // The current statement goes back to the pool before its fields are overwritten.
        finalize();
        m_pg = std::move(other.m_pg);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_db = std::exchange(other.m_db, nullptr);
        m_sql = std::move(other.m_sql);
    }
    return *this;
}

namespace {
bool changesLayout(const QByteArray &sql)
{
    // Six characters are enough for the longest of the three words, "CREATE".
    const QByteArray start = sql.trimmed().left(6).toUpper();
    return start.startsWith("CREATE") || start.startsWith("DROP") || start.startsWith("ALTER");
}
} // namespace

bool Statement::prepare(Database &db, const QString &sql)
{
    // Gives the previous statement back to the pool first.
    finalize();
    if (db.serverConnection()) {
        m_pg = std::make_unique<PgStatement>();
        return m_pg->prepare(db.serverConnection(), sql);
    }
    return prepareSqlite(db.handle(), sql);
}

bool Statement::isPrepared() const
{
    return m_pg || m_stmt;
}

bool Statement::prepareSqlite(sqlite3 *db, const QString &sql)
{
    // The UTF-8 text is kept as the cache key for finalize and for the layout and write checks.
    m_sql = sql.toUtf8();
    m_db = db;
    // A cached statement is reused; the text is compiled only when the cache has none.
    m_stmt = ConnectionPool::takeStatement(db, m_sql);
    if (m_stmt)
        return true;
    // False also when the text holds no statement, for which SQLite reports success but gives no
    // statement.
    return sqlite3_prepare_v2(db, m_sql.constData(), int(m_sql.size()), &m_stmt, nullptr) == SQLITE_OK && m_stmt;
}

bool Statement::bind(const QVariantList &values)
{
    if (m_pg)
        return m_pg->bind(values);
    // SQLite numbers its parameters from 1, so value i binds to parameter i + 1.
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        int rc = SQLITE_OK;
        if (value.isNull()) {
            rc = sqlite3_bind_null(m_stmt, i + 1);
        } else {
            switch (value.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::Short:
                rc = sqlite3_bind_int64(m_stmt, i + 1, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, i + 1, value.toDouble());
                break;
            default: {
                const QByteArray text = value.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the text, since `text` ends with this block.
                rc = sqlite3_bind_text(m_stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
            }
        }
        // Binding stops at the first failure, e.g. more values than parameters.
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

Statement::Step Statement::step()
{
    if (m_pg)
        return m_pg->step();
    switch (sqlite3_step(m_stmt)) {
    case SQLITE_ROW: return Step::Row;
    case SQLITE_DONE:
        // Only a statement that completes makes the pool forget layouts.
        if (changesLayout(m_sql))
            ConnectionPool::forgetLayouts(m_db);
        return Step::Done;
    default: return Step::Error;
    }
}

void Statement::reset()
{
    if (m_pg)
        m_pg->reset();
    if (m_stmt)
        sqlite3_reset(m_stmt);
}

void Statement::finalize()
{
    m_pg.reset();
    if (m_stmt)
        ConnectionPool::keepStatement(m_db, m_sql, std::exchange(m_stmt, nullptr));
}

bool Statement::writes() const
{
    if (m_pg)
        return m_pg->writes();
    if (!m_stmt)
        return false;
    // Any statement SQLite says may change the database counts as a write.
    if (!sqlite3_stmt_readonly(m_stmt))
        return true;
    // SQLite counts every transaction statement as reading; one that starts with the write lock is not.
    const QByteArray head = m_sql.trimmed().left(24).toUpper().simplified();
    return head.startsWith("BEGIN IMMEDIATE") || head.startsWith("BEGIN EXCLUSIVE");
}

int Statement::columnCount() const
{
    if (m_pg)
        return m_pg->columnCount();
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int column) const
{
    if (m_pg)
        return m_pg->columnName(column);
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QVariant Statement::value(int column) const
{
    if (m_pg)
        return m_pg->value(column);
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_NULL: return QVariant();
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                                          sqlite3_column_bytes(m_stmt, column)));
    }
}

QString Statement::text(int column, bool *isNull) const
{
    if (m_pg)
        return m_pg->text(column, isNull);
    const int type = sqlite3_column_type(m_stmt, column);
    *isNull = type == SQLITE_NULL;
    switch (type) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(m_stmt, column));
    case SQLITE_FLOAT: return QString::number(sqlite3_column_double(m_stmt, column), 'g', QLocale::FloatingPointShortest);
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                                 sqlite3_column_bytes(m_stmt, column));
    }
}

bool Statement::isNull(int column) const
{
    if (m_pg)
        return m_pg->isNull(column);
    return !m_stmt || column < 0 || column >= sqlite3_column_count(m_stmt)
           || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 Statement::int64(int column) const
{
    if (m_pg)
        return m_pg->value(column).toLongLong();
    return sqlite3_column_int64(m_stmt, column);
}

qint64 Statement::changes() const
{
    if (m_pg)
        return m_pg->changes();
    // sqlite3_changes reports the handle's most recent insert, update or delete, which need not be
    // this statement's.
    return m_db ? sqlite3_changes(m_db) : 0;
}

} // namespace qam
