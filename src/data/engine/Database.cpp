#include "Database.h"

#include "ClinicPaths.h"
#include "Statement.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace qam {

namespace {
constexpr int busyTimeoutMs = 5000;
const QString notOpen = QStringLiteral("데이타베이스가 열려 있지 않습니다.");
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
    return openConnection(local, mode, false);
}

bool Database::create(const QString &localPath)
{
    close();
    clearError();
    if (QFileInfo::exists(localPath)) {
        setError(EngineErrorNumber::Unknown, QStringLiteral("'%1' 파일이 이미 있습니다.").arg(localPath));
        return false;
    }
    if (!openConnection(localPath, Mode::ReadWrite, true))
        return false;
    return execute(QStringLiteral("PRAGMA journal_mode=WAL")) >= 0;
}

bool Database::openConnection(const QString &localPath, Mode mode, bool create)
{
    int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    const QByteArray name = QFile::encodeName(localPath);
    const int rc = sqlite3_open_v2(name.constData(), &m_handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        setError(rc, QStringLiteral("'%1' 데이타베이스를 열 수 없습니다: %2")
                         .arg(localPath, QString::fromUtf8(m_handle ? sqlite3_errmsg(m_handle) : sqlite3_errstr(rc))));
        sqlite3_close(m_handle);
        m_handle = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(m_handle, 0);
    sqlite3_busy_timeout(m_handle, busyTimeoutMs);
    m_localPath = localPath;
    m_mode = mode;
    return true;
}

void Database::close()
{
    if (!m_handle)
        return;
    if (m_inTransaction)
        rollback();
    sqlite3_close_v2(m_handle);
    m_handle = nullptr;
    m_inTransaction = false;
}

void Database::setError(int number, const QString &description)
{
    m_error.number = number > 0 ? number : EngineErrorNumber::Unknown;
    m_error.description = description;
}

void Database::setSqliteError()
{
    if (!m_handle) {
        setError(EngineErrorNumber::NotOpen, notOpen);
        return;
    }
    setError(sqlite3_errcode(m_handle), QString::fromUtf8(sqlite3_errmsg(m_handle)) + u' ');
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
    return sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void Database::finishTransaction()
{
    if (m_error.isSet())
        rollback();
    else
        commit();
}

int Database::execute(const QString &sql, const QVariantList &values)
{
    if (!isOpen()) {
        setError(EngineErrorNumber::NotOpen, notOpen);
        return -1;
    }
    Statement statement;
    if (!statement.prepare(m_handle, sql) || !statement.bind(values) || statement.step() == Statement::Step::Error) {
        setSqliteError();
        return -1;
    }
    return sqlite3_changes(m_handle);
}

} // namespace qam
