#include "Database.h"

#include "ClinicPaths.h"
#include "ConnectionPool.h"
#include "DatabaseServer.h"
#include "PgConnections.h"
#include "Statement.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QThread>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace qam {

namespace {
constexpr int busyTimeoutMs = 5000;
const QString notOpen = QStringLiteral("데이타베이스가 열려 있지 않습니다.");

QString unreachable(const QString &reason)
{
    return QStringLiteral("서버에 연결할 수 없습니다: %1 ").arg(reason);
}

// The name after SQLite's "no such table: " (or column), or empty when the detail says something else.
QString namedIn(const QString &detail, const QString &lead)
{
    return detail.startsWith(lead) ? detail.mid(lead.size()).trimmed() : QString();
}

// SQLite words its errors in English; the clinic reads them in Korean. The number stays SQLite's result code,
// so only the text is ours. `detail` is SQLite's own message, used where it names the table or column.
QString koreanDescription(int resultCode, const QString &detail)
{
    switch (resultCode & 0xff) {
    case SQLITE_ERROR:
        if (const QString table = namedIn(detail, QStringLiteral("no such table:")); !table.isEmpty())
            return QStringLiteral("'%1' 테이블을 찾을 수 없습니다.").arg(table);
        if (const QString column = namedIn(detail, QStringLiteral("no such column:")); !column.isEmpty())
            return QStringLiteral("'%1' 필드를 찾을 수 없습니다.").arg(column);
        // A statement the program got wrong: SQLite's words help whoever mends it.
        return QStringLiteral("SQL 문을 실행할 수 없습니다. (%1)").arg(detail);
    case SQLITE_INTERNAL: return QStringLiteral("데이타베이스 엔진의 내부 오류입니다.");
    case SQLITE_PERM: return QStringLiteral("데이타베이스 파일에 접근할 권한이 없습니다.");
    case SQLITE_ABORT: return QStringLiteral("작업이 취소되었습니다.");
    case SQLITE_BUSY: return QStringLiteral("데이타베이스가 잠겨 있습니다. 잠시 후 다시 하십시오.");
    case SQLITE_LOCKED: return QStringLiteral("테이블이 잠겨 있습니다.");
    case SQLITE_NOMEM: return QStringLiteral("메모리가 부족합니다.");
    case SQLITE_READONLY: return QStringLiteral("읽기 전용 데이타베이스에는 쓸 수 없습니다.");
    case SQLITE_INTERRUPT: return QStringLiteral("작업이 중단되었습니다.");
    case SQLITE_IOERR: return QStringLiteral("디스크를 읽거나 쓰는 중에 오류가 났습니다.");
    case SQLITE_CORRUPT: return QStringLiteral("데이타베이스 파일이 손상되었습니다.");
    case SQLITE_NOTFOUND: return QStringLiteral("찾는 항목이 없습니다.");
    case SQLITE_FULL: return QStringLiteral("디스크가 가득 차서 쓸 수 없습니다.");
    case SQLITE_CANTOPEN: return QStringLiteral("데이타베이스 파일을 열 수 없습니다.");
    case SQLITE_PROTOCOL: return QStringLiteral("데이타베이스 잠금 규약 오류입니다.");
    case SQLITE_SCHEMA: return QStringLiteral("데이타베이스 구조가 바뀌었습니다. 다시 하십시오.");
    case SQLITE_TOOBIG: return QStringLiteral("값이 너무 큽니다.");
    case SQLITE_CONSTRAINT:
        if (detail.startsWith(QStringLiteral("UNIQUE")))
            return QStringLiteral("같은 키의 레코드가 이미 있습니다.");
        return QStringLiteral("필드 값이 제약 조건에 맞지 않습니다.");
    case SQLITE_MISMATCH: return QStringLiteral("데이타 형식이 맞지 않습니다.");
    case SQLITE_MISUSE: return QStringLiteral("데이타베이스를 잘못된 순서로 사용했습니다.");
    case SQLITE_NOLFS: return QStringLiteral("큰 파일을 쓸 수 없는 시스템입니다.");
    case SQLITE_AUTH: return QStringLiteral("허가되지 않은 작업입니다.");
    case SQLITE_RANGE: return QStringLiteral("값의 번호가 범위를 벗어났습니다.");
    case SQLITE_NOTADB: return QStringLiteral("데이타베이스 파일이 아닙니다.");
    default: return QStringLiteral("데이타베이스 오류입니다.");
    }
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
    if (DatabaseServer::serves(path))
        return openOnServer(path, mode, false);
    // Where a configured path was found is kept for the run: finding it looks through folders ignoring case.
    // The file itself is looked at on every open, so one removed since is noticed (and looked for again).
    static QHash<QString, QString> found;
    const QString key = ClinicPaths::root() + u'\n' + path;
    QString local = found.value(key);
    if (local.isEmpty()) {
        local = ClinicPaths::resolveDatabase(path);
        if (local.isEmpty() || !QFileInfo(local).isFile()) {
            setError(EngineErrorNumber::FileNotFound, QStringLiteral("'%1' 파일을 찾을 수 없습니다.").arg(path.trimmed()));
            return false;
        }
        found.insert(key, local);
    }
    if (openConnection(local, mode, false))
        return true;
    if (m_error.number == EngineErrorNumber::FileNotFound) {
        found.remove(key);
        setError(EngineErrorNumber::FileNotFound, QStringLiteral("'%1' 파일을 찾을 수 없습니다.").arg(path.trimmed()));
    }
    return false;
}

bool Database::exists(const QString &path, EngineError *failure)
{
    if (path.trimmed().isEmpty())
        return false;
    if (!DatabaseServer::serves(path))
        return QFileInfo(ClinicPaths::resolveDatabase(path)).isFile();
    QString message;
    PGconn *connection = PgConnections::lease(DatabaseServer::connection(), &message);
    if (!connection && failure)
        *failure = {EngineErrorNumber::ServerUnreachable, unreachable(message)};
    const bool found = connection && PgConnections::schemaExists(connection, DatabaseServer::schemaFor(path));
    PgConnections::release(connection);
    return found;
}

bool Database::reachServer(QString *reason)
{
    if (!DatabaseServer::isServer())
        return true;
    QString message;
    PGconn *connection = PgConnections::lease(DatabaseServer::connection(), &message);
    PgConnections::release(connection);
    if (!connection && reason)
        *reason = message;
    return connection != nullptr;
}

bool Database::create(const QString &localPath)
{
    close();
    clearError();
    if (DatabaseServer::serves(localPath))
        return openOnServer(localPath, Mode::ReadWrite, true);
    if (QFileInfo::exists(localPath)) {
        setError(EngineErrorNumber::Unknown, QStringLiteral("'%1' 파일이 이미 있습니다.").arg(localPath));
        return false;
    }
    if (!openConnection(localPath, Mode::ReadWrite, true))
        return false;
    return execute(QStringLiteral("PRAGMA journal_mode=WAL")) >= 0;
}

bool Database::removeFromServer(const QString &path, EngineError *error)
{
    if (!DatabaseServer::serves(path)) {
        *error = {EngineErrorNumber::Unknown, QStringLiteral("'%1' 은(는) 서버의 데이타베이스가 아닙니다.").arg(path)};
        return false;
    }
    QString message;
    PGconn *connection = PgConnections::lease(DatabaseServer::connection(), &message);
    if (!connection) {
        *error = {SQLITE_CANTOPEN, QStringLiteral("서버에 연결할 수 없습니다. (%1)").arg(message)};
        return false;
    }
    PGresult *result = PgConnections::run(
        connection, QStringLiteral("DROP SCHEMA IF EXISTS \"%1\" CASCADE").arg(DatabaseServer::schemaFor(path)));
    if (!result) {
        const PgConnections::ServerError failed = PgConnections::lastError(connection);
        *error = {failed.code, failed.detail};
    }
    PQclear(result);
    // The other connections may have seen the schema: it is asked for again before it is used or created.
    PgConnections::forgetLayoutsEverywhere();
    PgConnections::release(connection);
    return result != nullptr;
}

bool Database::openConnection(const QString &localPath, Mode mode, bool create)
{
    int rc = SQLITE_OK;
    QString detail;
    if (create) {
        // A new file is written once by the schema routine; its connection is not kept.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        rc = sqlite3_open_v2(QFile::encodeName(localPath).constData(), &m_handle, flags, nullptr);
        if (rc != SQLITE_OK) {
            detail = QString::fromUtf8(m_handle ? sqlite3_errmsg(m_handle) : sqlite3_errstr(rc));
            sqlite3_close(m_handle);
            m_handle = nullptr;
        } else {
            sqlite3_extended_result_codes(m_handle, 0);
            sqlite3_busy_timeout(m_handle, busyTimeoutMs);
        }
    } else {
        bool missing = false;
        m_handle = ConnectionPool::lease(localPath, mode == Mode::ReadOnly, &rc, &detail, &missing);
        if (missing) {
            setError(EngineErrorNumber::FileNotFound, QStringLiteral("'%1' 파일을 찾을 수 없습니다.").arg(localPath));
            return false;
        }
    }
    if (!m_handle) {
        setError(rc, QStringLiteral("'%1' 데이타베이스를 열 수 없습니다: %2").arg(localPath, koreanDescription(rc, detail)));
        return false;
    }
    m_localPath = localPath;
    m_mode = mode;
    return true;
}

bool Database::openOnServer(const QString &path, Mode mode, bool create)
{
    QString message;
    m_server = PgConnections::lease(DatabaseServer::connection(), &message);
    if (!m_server) {
        setError(EngineErrorNumber::ServerUnreachable, unreachable(message));
        return false;
    }
    m_localPath = path;
    m_mode = mode;
    const QString schema = DatabaseServer::schemaFor(path);
    if (create) {
        if (PgConnections::schemaExists(m_server, schema)) {
            setError(EngineErrorNumber::Unknown, QStringLiteral("'%1' 데이타베이스가 이미 있습니다.").arg(path));
            close();
            return false;
        }
        // The texts of every table compare without regard to case (citext, one extension per server database).
        if (execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext WITH SCHEMA public")) < 0
            || execute(QStringLiteral("CREATE SCHEMA \"%1\"").arg(schema)) < 0) {
            close();
            return false;
        }
    }
    if (!PgConnections::useSchema(m_server, schema)) {
        setError(EngineErrorNumber::FileNotFound, QStringLiteral("'%1' 파일을 찾을 수 없습니다.").arg(path.trimmed()));
        close();
        return false;
    }
    return true;
}

void Database::close()
{
    if (!isOpen())
        return;
    if (m_inTransaction)
        rollback();
    if (m_server)
        PgConnections::release(m_server);
    else
        ConnectionPool::release(m_handle);
    m_handle = nullptr;
    m_server = nullptr;
    m_inTransaction = false;
}

void Database::setError(int number, const QString &description)
{
    m_error.number = number > 0 ? number : EngineErrorNumber::Unknown;
    m_error.description = description;
}

QStringList Database::columnsOf(const QString &table)
{
    if (!isOpen())
        return {};
    bool failed = false;
    return tableColumns(table, &failed).names;
}

TableColumns Database::tableColumns(const QString &table, bool *failed)
{
    return m_server ? PgConnections::tableColumns(m_server, table, failed)
                    : ConnectionPool::tableColumns(m_handle, table, failed);
}

QStringList Database::quickCheck()
{
    if (!isOpen()) {
        setError(EngineErrorNumber::NotOpen, notOpen);
        return {notOpen};
    }
    if (m_server)
        return {};
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(m_handle, "PRAGMA quick_check", -1, &statement, nullptr);
    QStringList problems;
    while (statement && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const QString found = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        if (found != QStringLiteral("ok"))
            problems.append(found);
    }
    // A file too damaged for the check to go on ends it with an error instead of a finding.
    const int code = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(m_handle);
    const QString detail = QString::fromUtf8(sqlite3_errmsg(m_handle));
    sqlite3_finalize(statement);
    if (code != SQLITE_OK) {
        setError(code, koreanDescription(code, detail) + u' ');
        problems.append(m_error.description.trimmed());
    }
    return problems;
}

QStringList Database::indexColumns(const QString &table, const QString &index)
{
    if (m_server)
        return PgConnections::indexColumns(m_server, table, index);
    return ConnectionPool::pragmaColumn(m_handle, QStringLiteral("PRAGMA index_info([%1_%2])").arg(table, index), 2);
}

qint64 Database::changeCount() const
{
    return m_server ? PgConnections::writeCount(m_server) : sqlite3_total_changes64(m_handle);
}

bool Database::allows(const Statement &statement)
{
    // A read-only open may share the connection the program writes the file through (one page cache per file),
    // so the mode is kept here rather than by the connection.
    if (m_mode == Mode::ReadWrite || !statement.writes())
        return true;
    setError(EngineErrorNumber::ReadOnly, QStringLiteral("읽기 전용 데이타베이스에는 쓸 수 없습니다. "));
    return false;
}

void Database::setSqliteError()
{
    if (m_server) {
        const PgConnections::ServerError error = PgConnections::lastError(m_server);
        if (error.connectionLost)
            setError(EngineErrorNumber::ServerUnreachable, unreachable(error.detail));
        else if (error.code == SQLITE_PERM) // the role's rights on the server, not a file's
            setError(error.code, QStringLiteral("서버에서 이 작업을 할 권한이 없습니다: %1 ").arg(error.detail));
        else
            setError(error.code, koreanDescription(error.code, error.detail) + u' ');
        return;
    }
    if (!m_handle) {
        setError(EngineErrorNumber::NotOpen, notOpen);
        return;
    }
    const int code = sqlite3_errcode(m_handle);
    // The trailing blank keeps the number apart where a message appends it ("... 잠겨 있습니다. 5").
    setError(code, koreanDescription(code, QString::fromUtf8(sqlite3_errmsg(m_handle))) + u' ');
}

bool Database::beginTransaction(bool immediate)
{
    if (m_server)
        return beginOnServer(immediate);
    if (execute(immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")) < 0)
        return false;
    m_inTransaction = true;
    return true;
}

bool Database::beginOnServer(bool immediate)
{
    if (immediate && m_mode == Mode::ReadOnly) {
        setError(EngineErrorNumber::ReadOnly, QStringLiteral("읽기 전용 데이타베이스에는 쓸 수 없습니다. "));
        return false;
    }
    if (execute(QStringLiteral("BEGIN")) < 0)
        return false;
    m_inTransaction = true;
    m_serverTransaction = 0;
    if (m_mode == Mode::ReadOnly)
        return true;
    // The transaction's id is asked before anything is written: should the answer to COMMIT be lost, the server
    // still tells whether it committed. An immediate write also takes the server's counterpart of SQLite's write
    // lock: one writer at a time per database (schema), waiting no longer than the busy timeout.
    PGresult *result = immediate ? PgConnections::run(m_server,
                                                      QStringLiteral("SELECT txid_current(), pg_advisory_xact_lock(hashtext($1))"),
                                                      {DatabaseServer::schemaFor(m_localPath)})
                                 : PgConnections::run(m_server, QStringLiteral("SELECT txid_current()"));
    if (!result) {
        setSqliteError();
        const EngineError error = m_error;
        rollback();
        m_error = error;
        return false;
    }
    m_serverTransaction = QByteArray(PQgetvalue(result, 0, 0)).toLongLong();
    PQclear(result);
    return true;
}

bool Database::commit()
{
    if (!m_inTransaction)
        return true;
    if (m_server)
        return commitOnServer();
    const bool ok = execute(QStringLiteral("COMMIT")) >= 0;
    if (ok)
        m_inTransaction = false;
    else
        rollback();
    return ok;
}

bool Database::commitOnServer()
{
    // A session the server ended while this transaction waited (an administrator's shutdown) never commits.
    const bool sent = PQstatus(m_server) == CONNECTION_OK && !PgConnections::closedByServer(m_server);
    if (PGresult *result = PgConnections::run(m_server, QStringLiteral("COMMIT"))) {
        PQclear(result);
        m_inTransaction = false;
        return true;
    }
    setSqliteError();
    // Only a COMMIT that went out and got no answer at all may have committed: an answer (the server ending the
    // session, say) or a connection already gone means it did not.
    const PgConnections::ServerError lost = PgConnections::lastError(m_server);
    if (!sent || !lost.connectionLost || !lost.state.isEmpty() || m_serverTransaction == 0) {
        const EngineError error = m_error;
        rollback();
        m_error = error;
        return false;
    }
    m_inTransaction = false;
    return confirmCommit(m_serverTransaction, lost.detail);
}

bool Database::confirmCommit(qint64 transaction, const QString &reason)
{
    // The server may have committed before the connection broke. It is asked on a new connection, for as long as
    // a lock is waited for, while it comes back: a write it kept is never reported as failed.
    QElapsedTimer waited;
    waited.start();
    do {
        QString unused;
        if (PGconn *fresh = PgConnections::lease(DatabaseServer::connection(), &unused)) {
            PGresult *result = PgConnections::run(fresh, QStringLiteral("SELECT txid_status($1)"),
                                                  {QString::number(transaction)});
            const QByteArray status = result ? QByteArray(PQgetvalue(result, 0, 0)) : QByteArray();
            PQclear(result);
            PgConnections::release(fresh);
            if (status == "committed") {
                clearError();
                return true;
            }
            if (status == "aborted") {
                setError(EngineErrorNumber::ServerUnreachable,
                         QStringLiteral("서버와의 연결이 끊겨 저장하지 못했습니다: %1 ").arg(reason));
                return false;
            }
        }
        QThread::msleep(100);
    } while (waited.elapsed() < busyTimeoutMs);
    setError(EngineErrorNumber::CommitUnconfirmed,
             QStringLiteral("서버가 응답하지 않아 저장되었는지 알 수 없습니다. 서버가 돌아오면 다시 저장하십시오: %1 ")
                 .arg(reason));
    return false;
}

bool Database::rollback()
{
    if (!m_inTransaction)
        return true;
    m_inTransaction = false;
    if (m_server) {
        PGresult *result = PgConnections::run(m_server, QStringLiteral("ROLLBACK"));
        const bool ok = result != nullptr;
        PQclear(result);
        return ok;
    }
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
    if (!statement.prepare(*this, sql) || !statement.bind(values)) {
        // A write through a read-only open is refused as such, also where the server would not prepare it.
        if (allows(statement))
            setSqliteError();
        return -1;
    }
    if (!allows(statement))
        return -1;
    if (statement.step() == Statement::Step::Error) {
        setSqliteError();
        return -1;
    }
    return int(statement.changes());
}

} // namespace qam
