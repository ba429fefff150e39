/*
 * Runs one throwaway PostgreSQL cluster for the whole test process, built by the singleton's
 * constructor. The constructor runs initdb with trust authentication and user qam, then pg_ctl
 * start. The server listens only on a Unix socket in the temporary folder. Every server program
 * goes through run(), which leaves the failing program's output in m_error. Tests take fresh
 * databases from createDatabase and run statements with execute. They can stop and start the
 * server. The destructor stops it in immediate mode.
 */
#include "PgTestServer.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

namespace {
// The newest installed server's programs.
QString serverBinaries()
{
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Version folders sort numerically from highest, so "16" comes before "9"; non-numeric names
    // count as 0 and go last.
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &version : found)
        if (QFileInfo::exists(versions.filePath(version + QStringLiteral("/bin/initdb"))))
            return versions.filePath(version + QStringLiteral("/bin"));
    return {};
}
} // namespace

PgTestServer &PgTestServer::instance()
{
    static PgTestServer server;
    return server;
}

PgTestServer::PgTestServer()
{
    m_bin = serverBinaries();
    if (m_bin.isEmpty() || !m_dir.isValid()) {
        m_error = QStringLiteral("no PostgreSQL server programs under /usr/lib/postgresql");
        return;
    }
    // PostgreSQL refuses to run as root. The folder is therefore handed to the postgres user, and
    // run() switches to that user.
    if (geteuid() == 0) {
        const passwd *postgres = getpwnam("postgres");
        if (!postgres || chown(QFile::encodeName(m_dir.path()).constData(), postgres->pw_uid, postgres->pw_gid) != 0) {
            m_error = QStringLiteral("running as root without a postgres user to run the server");
            return;
        }
        m_asPostgres = true;
    }
    const QString data = m_dir.filePath(QStringLiteral("data"));
    // m_running is true only if both initdb and the first start succeed; otherwise m_error holds
    // the failing program's output.
    m_running = run(QStringLiteral("initdb"), {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"),
                                               QStringLiteral("-U"), QStringLiteral("qam"), QStringLiteral("-E"),
                                               QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
                                               QStringLiteral("--no-sync")})
                && run(QStringLiteral("pg_ctl"), startArguments());
}

QStringList PgTestServer::startArguments() const
{
    // -w waits until the server accepts connections. -k puts the socket in the folder, an empty
    // listen_addresses turns TCP off, and -F turns fsync off.
    return {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-w"), QStringLiteral("-l"),
            m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-o"),
            QStringLiteral("-k %1 -c listen_addresses= -F").arg(m_dir.path()), QStringLiteral("start")};
}

QString PgTestServer::socketPath() const
{
    // The socket sits in the -k folder under the default port number, since no port is passed.
    return m_dir.filePath(QStringLiteral(".s.PGSQL.5432"));
}

bool PgTestServer::stop()
{
    if (!m_running)
        return false;
    // If pg_ctl fails, m_running stays true and the server counts as still running.
    m_running = !run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                                                QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                                                QStringLiteral("stop")});
    return !m_running;
}

bool PgTestServer::start()
{
    if (!m_running)
        m_running = run(QStringLiteral("pg_ctl"), startArguments());
    return m_running;
}

PgTestServer::~PgTestServer()
{
    // Immediate mode without -w; the result is ignored because nothing can be done with it here.
    if (m_running)
        run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                                       QStringLiteral("immediate"), QStringLiteral("stop")});
}

bool PgTestServer::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString path = QDir(m_bin).filePath(program);
    if (m_asPostgres)
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                             QStringLiteral("--"), path} + arguments);
    else
        process.start(path, arguments);
    // The wait allows two minutes. Output channels are merged, so m_error carries whatever the
    // program printed.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

QString PgTestServer::adminConnection() const
{
    return QStringLiteral("host=%1 user=qam dbname=postgres").arg(m_dir.path());
}

bool PgTestServer::exec(const QString &sql)
{
    // PQconnectdb always returns a handle that must be finished, so PQfinish runs on both paths.
    PGconn *connection = PQconnectdb(adminConnection().toUtf8().constData());
    bool ok = PQstatus(connection) == CONNECTION_OK;
    if (ok) {
        PGresult *result = PQexec(connection, sql.toUtf8().constData());
        // Only PGRES_COMMAND_OK counts as success here, so a statement returning rows is treated
        // as a failure.
        ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        if (!ok)
            m_error = QString::fromUtf8(PQerrorMessage(connection));
        PQclear(result);
    } else {
        m_error = QString::fromUtf8(PQerrorMessage(connection));
    }
    PQfinish(connection);
    return ok;
}

QString PgTestServer::createDatabase()
{
    if (!m_running)
        return {};
    // The counter advances even when creation fails, so a name is never tried twice. template0
    // with C collation lets encoding and locale be set freely.
    const QString name = QStringLiteral("qam_test_%1").arg(++m_databases);
    if (!exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'").arg(name)))
        return {};
    return QStringLiteral("host=%1 user=qam dbname=%2").arg(m_dir.path(), name);
}

void PgTestServer::dropDatabase(const QString &connection)
{
    // The name is taken from the connection string, e.g. "qam_test_3" from "host=/tmp/x user=qam
    // dbname=qam_test_3". Without a match, nothing is dropped.
    const QRegularExpression database(QStringLiteral("dbname=(\\w+)"));
    const QRegularExpressionMatch match = database.match(connection);
    if (m_running && match.hasMatch())
        exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(match.captured(1)));
}

bool PgTestServer::execute(const QString &connection, const QString &sql, QString *value)
{
    PGconn *handle = PQconnectdb(connection.toUtf8().constData());
    // When the connection fails, result is null, and PQresultStatus reports a fatal error for a
    // null result, so ok is false.
    PGresult *result = PQstatus(handle) == CONNECTION_OK ? PQexec(handle, sql.toUtf8().constData()) : nullptr;
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    if (!ok)
        m_error = QString::fromUtf8(PQerrorMessage(handle));
    if (ok && value)
        *value = PQntuples(result) > 0 ? QString::fromUtf8(PQgetvalue(result, 0, 0)) : QString();
    PQclear(result);
    PQfinish(handle);
    return ok;
}
