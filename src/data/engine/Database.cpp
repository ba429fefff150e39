#include "Database.h"

#include "ClinicPaths.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace qam {

namespace {
constexpr int busyTimeoutMs = 5000;

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("qam-db-%1").arg(counter.fetchAndAddRelaxed(1));
}
} // namespace

Database::~Database()
{
    close();
}

bool Database::open(const QString &path, Mode mode)
{
    close();
    clearError();
    const QString local = ClinicPaths::resolveDatabase(path);
    if (local.isEmpty() || !QFileInfo(local).isFile()) {
        setError(EngineErrorNumber::FileNotFound, QStringLiteral("'%1' 파일을 찾을 수 없습니다.").arg(path.trimmed()));
        return false;
    }
    return openConnection(local, mode);
}

bool Database::create(const QString &localPath)
{
    close();
    clearError();
    if (QFileInfo::exists(localPath)) {
        setError(EngineErrorNumber::Unknown, QStringLiteral("'%1' 파일이 이미 있습니다.").arg(localPath));
        return false;
    }
    if (!openConnection(localPath, Mode::ReadWrite))
        return false;
    return execute(QStringLiteral("PRAGMA journal_mode=WAL")) >= 0;
}

bool Database::openConnection(const QString &localPath, Mode mode)
{
    m_connectionName = nextConnectionName();
    m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_connection.setDatabaseName(localPath);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs);
    if (mode == Mode::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    m_connection.setConnectOptions(options);
    m_localPath = localPath;
    m_mode = mode;
    // QSQLITE would create a missing file: open() has checked that it exists, create() that it does not.
    if (!m_connection.open()) {
        setError(EngineErrorNumber::Unknown,
                 QStringLiteral("'%1' 데이타베이스를 열 수 없습니다: %2").arg(localPath, m_connection.lastError().text()));
        close();
        return false;
    }
    return true;
}

void Database::close()
{
    if (m_connectionName.isEmpty())
        return;
    if (m_inTransaction && m_connection.isOpen())
        rollback();
    m_connection.close();
    m_connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
    m_inTransaction = false;
}

void Database::setError(int number, const QString &description)
{
    m_error.number = number > 0 ? number : EngineErrorNumber::Unknown;
    m_error.description = description;
}

void Database::setError(const QSqlQuery &failed)
{
    const QSqlError err = failed.lastError();
    bool ok = false;
    const int code = err.nativeErrorCode().toInt(&ok);
    setError(ok && code > 0 ? code : EngineErrorNumber::Unknown, err.text());
}

bool Database::beginTransaction(bool immediate)
{
    if (execute(immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")) < 0)
        return false;
    m_inTransaction = true;
    return true;
}

bool Database::commit()
{
    if (!m_inTransaction)
        return true;
    const bool ok = execute(QStringLiteral("COMMIT")) >= 0;
    if (ok)
        m_inTransaction = false;
    else
        rollback();
    return ok;
}

bool Database::rollback()
{
    if (!m_inTransaction)
        return true;
    m_inTransaction = false;
    QSqlQuery query(m_connection);
    return query.exec(QStringLiteral("ROLLBACK"));
}

int Database::execute(const QString &sql, const QVariantList &values)
{
    if (!isOpen()) {
        setError(EngineErrorNumber::NotOpen, QStringLiteral("데이타베이스가 열려 있지 않습니다."));
        return -1;
    }
    QSqlQuery query(m_connection);
    if (!query.prepare(sql)) {
        setError(query);
        return -1;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        setError(query);
        return -1;
    }
    return query.numRowsAffected();
}

bool Database::tableExists(const QString &table)
{
    QSqlQuery query(m_connection);
    query.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    query.addBindValue(table);
    return query.exec() && query.next();
}

} // namespace qam
