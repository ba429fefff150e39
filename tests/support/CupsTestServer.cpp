/*
 * Runs a private CUPS scheduler on a free loopback port for printing tests, with every
 * configuration, spool, state and log file kept in a temporary folder. start goes through several
 * steps in a fixed order, and stops at the first failure with a message in error. It writes the
 * configuration, links the system's helper programs and adds the capture shell backend, launches
 * cupsd and polls until it answers. Then it points libcups clients in this process at it and
 * creates the clinic, rejecting, failing and stopped queues. The capture backend saves each job as
 * <id>.pdf and its arguments as <id>.args, which the captured accessors read. The destructor
 * restores the saved client environment and stops the scheduler.
 */
#include "CupsTestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <cups/cups.h>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace {

// Starting is given 15 seconds, both for the process to launch and for it to answer. Each
// administration command is given 30 seconds.
constexpr int StartTimeoutMs = 15000;
constexpr int AdminTimeoutMs = 30000;
const QString SystemCupsBin = QStringLiteral("/usr/lib/cups");
const QString Backend = QStringLiteral("qamcapture");

// The capture backend. With a folder in its device URI it keeps the job's bytes (the file CUPS names in argv[6],
// else standard input) and its arguments there; with "jam" it fails the way a jammed printer does.
const char *const BackendScript = R"(#!/bin/sh
# Without arguments CUPS asks which devices the backend finds: none.
[ $# -eq 0 ] && exit 0
folder="${DEVICE_URI#qamcapture:}"
if [ "$folder" = jam ]; then
    echo "ERROR: 용지가 걸렸습니다" >&2
    exit 1
fi
printf '%s\n' "$@" > "$folder/$1.args" || exit 1
if [ -n "$6" ]; then cat -- "$6"; else cat; fi > "$folder/$1.part" || exit 1
mv "$folder/$1.part" "$folder/$1.pdf"
)";

// cupsd and lpadmin are often installed in the sbin folders, which a normal user's PATH may lack,
// so those are searched when PATH finds nothing.
QString findProgram(const QString &name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

// A port on 127.0.0.1 nobody listens on now; the scheduler binds it a moment later.
int freePort()
{
    // Binding to port 0 lets the kernel pick a free port, which getsockname reads back; the socket
    // is closed so that cupsd can bind it. A return of 0 means failure, and start reports it.
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && getsockname(sock, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(sock);
    return port;
}

bool writeFile(const QString &path, const QByteArray &content, QFile::Permissions permissions, QString *error)
{
    QFile file(path);
    // The file is truncated first, so a rewrite leaves no old bytes. A short write or failed chmod
    // fails the whole call with the file's error string.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size()
        && file.setPermissions(permissions))
        return true;
    *error = path + QStringLiteral(": ") + file.errorString();
    return false;
}

// The user and group the scheduler runs its helpers as. As root, lp (a backend owned by root with mode 0700 still
// runs as root, which lets ours write into the test's private folder); otherwise the scheduler cannot change user
// and runs everything as ourselves.
QByteArray runAs()
{
    if (geteuid() == 0)
        return "User lp\nGroup lp\nSystemGroup root\n";
    const passwd *user = getpwuid(geteuid());
    const group *primary = getgrgid(getegid());
    // An empty result tells writeConfiguration that the scheduler's User and Group lines cannot be
    // written.
    if (!user || !primary)
        return {};
    return "User " + QByteArray(user->pw_name) + "\nGroup " + QByteArray(primary->gr_name) + "\nSystemGroup "
           + QByteArray(primary->gr_name) + '\n';
}

QString logTail(const QString &path)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = log.readAll();
    // Only the last 2000 bytes of the log are kept, enough for the startup error in the failure
    // message.
    return QString::fromUtf8(text.right(2000));
}

} // namespace

CupsTestServer::~CupsTestServer()
{
    // The environment is restored even when the server never started; restoreClients does nothing
    // unless pointClientsHere ran.
    restoreClients();
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    // cupsd gets 5 seconds to stop after terminate before it is killed.
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(5000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
}

QString CupsTestServer::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QString CupsTestServer::capturedFolder() const
{
    return path(QStringLiteral("captured"));
}

QString CupsTestServer::capturedFile(int jobId) const
{
    return QDir(capturedFolder()).filePath(QStringLiteral("%1.pdf").arg(jobId));
}

QStringList CupsTestServer::captured() const
{
    // Only finished jobs appear: the backend writes .part and renames it to .pdf after the full
    // copy.
    QFileInfoList files = QDir(capturedFolder()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files);
    // Sorting by the numeric job id puts 9.pdf before 10.pdf, which a plain name sort would
    // reverse.
    std::sort(files.begin(), files.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return a.baseName().toInt() < b.baseName().toInt(); });
    QStringList paths;
    for (const QFileInfo &file : files)
        paths << file.filePath();
    return paths;
}

QStringList CupsTestServer::backendArguments(int jobId) const
{
    QFile arguments(QDir(capturedFolder()).filePath(QStringLiteral("%1.args").arg(jobId)));
    if (!arguments.open(QIODevice::ReadOnly))
        return {};
    // The backend writes one argument per line; an empty argument is dropped, and a missing file
    // gives an empty list.
    return QString::fromUtf8(arguments.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool CupsTestServer::setDefaultQueue(const QString &queue, QString *error)
{
    QString ignored;
    // Callers may pass no error string; the message then goes into a local string and is
    // discarded.
    return admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue}, error ? error : &ignored);
}

bool CupsTestServer::start(QString *error)
{
    if (findProgram(QStringLiteral("cupsd")).isEmpty() || findProgram(QStringLiteral("lpadmin")).isEmpty()) {
        *error = QStringLiteral("cupsd or lpadmin is not installed (packages cups-daemon, cups-client)");
        return false;
    }
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder: ") + m_dir.errorString();
        return false;
    }
    m_port = freePort();
    if (m_port == 0) {
        *error = QStringLiteral("no free port on 127.0.0.1");
        return false;
    }
    // Each step needs the previous one: cupsd reads the configuration and helper folder written
    // first, and queues can only be created once it answers.
    if (!writeConfiguration(error) || !mirrorServerBin(error) || !launch(error) || !waitUntilAnswering(error))
        return false;
    pointClientsHere();
    return createQueues(error);
}

bool CupsTestServer::writeConfiguration(QString *error)
{
    // These folders must exist before cupsd starts; captured is where the backend drops jobs.
    for (const char *folder : {"root", "spool", "cache", "state", "log", "bin/backend", "captured"})
        if (!QDir().mkpath(path(QString::fromLatin1(folder)))) {
            *error = QStringLiteral("cannot create ") + path(QString::fromLatin1(folder));
            return false;
        }
    const QByteArray identity = runAs();
    if (identity.isEmpty()) {
        *error = QStringLiteral("this process's user or group has no name");
        return false;
    }
    // Only this machine talks to it, without authentication or encryption; every operation is open to every
    // local user, so the tests administer it without being in a system group.
    const QByteArray scheduler = "Listen 127.0.0.1:" + QByteArray::number(m_port) + R"(
Browsing No
DefaultAuthType None
DefaultEncryption Never
WebInterface No
LogLevel info
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Location /admin>
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)";
    // Every file the scheduler writes stays in the temporary folder, the printcap included.
    const QByteArray files = "ServerRoot " + QFile::encodeName(path("root")) + "\nRequestRoot "
                             + QFile::encodeName(path("spool")) + "\nCacheDir " + QFile::encodeName(path("cache"))
                             + "\nStateDir " + QFile::encodeName(path("state")) + "\nServerBin "
                             + QFile::encodeName(path("bin")) + "\nErrorLog " + QFile::encodeName(path("log/error_log"))
                             + "\nAccessLog " + QFile::encodeName(path("log/access_log")) + "\nPageLog "
                             + QFile::encodeName(path("log/page_log")) + "\nPrintcap "
                             + QFile::encodeName(path("printcap")) + "\nFileDevice Yes\n" + identity;
    // Mode 0644: the scheduler may run as lp when started as root and must still read its files.
    const QFile::Permissions readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    return writeFile(path("root/cupsd.conf"), scheduler, readable, error)
           && writeFile(path("root/cups-files.conf"), files, readable, error);
}

// The scheduler finds its helpers under ServerBin: the system's, through links, and in backend/ our capture
// backend beside the system's backends.
bool CupsTestServer::mirrorServerBin(QString *error)
{
    // On failure the lambda stores which entry could not be linked and returns false to stop the
    // loops.
    const auto linkInto = [&](const QDir &from, const QString &entry, const QString &folder) {
        if (QFile::link(from.filePath(entry), path(folder + entry)))
            return true;
        *error = QStringLiteral("cannot link ") + from.filePath(entry);
        return false;
    };
    const QDir system(SystemCupsBin);
    // Every system helper folder except backend is linked whole. backend is a real folder so that
    // the capture script can sit beside links to the system's backends.
    for (const QString &folder : system.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (folder != QStringLiteral("backend") && !linkInto(system, folder, QStringLiteral("bin/")))
            return false;
    const QDir backends(system.filePath(QStringLiteral("backend")));
    // QDir::System is included so special entries in the backend folder are linked too, not only
    // regular files.
    for (const QString &backend : backends.entryList(QDir::Files | QDir::System))
        if (!linkInto(backends, backend, QStringLiteral("bin/backend/")))
            return false;
    // Mode 0700: a backend owned by root and closed to others is run as root, any other as the scheduler's user.
    return writeFile(path(QStringLiteral("bin/backend/") + Backend), BackendScript,
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner, error);
}

bool CupsTestServer::launch(QString *error)
{
    // Merged channels let waitUntilAnswering include cupsd's standard error in its message through
    // a single readAll.
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground, so QProcess owns it and the destructor can stop it. -c and
    // -s name the two generated files.
    m_cupsd.start(findProgram(QStringLiteral("cupsd")),
                  {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("root/cupsd.conf")),
                   QStringLiteral("-s"), path(QStringLiteral("root/cups-files.conf"))});
    if (m_cupsd.waitForStarted(StartTimeoutMs))
        return true;
    *error = QStringLiteral("cupsd does not start: ") + m_cupsd.errorString();
    return false;
}

// Polls until the scheduler lists its printers, or gives up with its output and log.
bool CupsTestServer::waitUntilAnswering(QString *error)
{
    const QDeadlineTimer deadline(StartTimeoutMs);
    const QByteArray host = "127.0.0.1";
    // Polling stops early if cupsd has exited, since it will never answer then.
    while (!deadline.hasExpired() && m_cupsd.state() == QProcess::Running) {
        // Each attempt allows 250 ms to connect, and attempts are 50 ms apart until the 15 second
        // deadline.
        if (http_t *http = httpConnect2(host.constData(), m_port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 250,
                                        nullptr)) {
            // cupsDoRequest frees the request; only the response is deleted here, and ippDelete
            // accepts null.
            ipp_t *response = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_PRINTERS), "/");
            const bool answered = response != nullptr;
            ippDelete(response);
            httpClose(http);
            if (answered)
                return true;
        }
        QThread::msleep(50);
    }
    *error = QStringLiteral("cupsd on %1 does not answer: %2 %3")
                 .arg(address(), QString::fromLocal8Bit(m_cupsd.readAll()), logTail(path("log/error_log")));
    return false;
}

bool CupsTestServer::createQueues(QString *error)
{
    // The device URI carries the capture folder after the backend's name, and the script strips
    // the prefix to find it; "jam" makes the script fail instead.
    const QString keep = Backend + QLatin1Char(':') + capturedFolder();
    const QString jam = Backend + QStringLiteral(":jam");
    // -E enables the queue and makes it accept jobs; the raw model passes a job's bytes to the
    // backend unfiltered.
    const auto queue = [&](const QString &name, const QString &uri, const QStringList &options = {}) {
        return admin(QStringLiteral("lpadmin"),
                     QStringList{QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), uri,
                                 QStringLiteral("-m"), QStringLiteral("raw")}
                         + options,
                     error);
    };
    // The rejecting queue is created normally and then set to refuse jobs, and stopped is created
    // and then disabled. Each is given a reason message that tests can read back.
    return queue(QStringLiteral("clinic"), keep) && queue(QStringLiteral("rejecting"), keep)
           && queue(QStringLiteral("failing"), jam, {QStringLiteral("-o"), QStringLiteral("printer-error-policy=abort-job")})
           && queue(QStringLiteral("stopped"), keep)
           && admin(QStringLiteral("cupsreject"), {QStringLiteral("-r"), QStringLiteral("기기 점검 중"), QStringLiteral("rejecting")}, error)
           && admin(QStringLiteral("cupsdisable"), {QStringLiteral("-r"), QStringLiteral("토너 없음"), QStringLiteral("stopped")}, error);
}

// Runs one of CUPS's administration programs against this server.
bool CupsTestServer::admin(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // -h sends the command to this server instead of the system's default one.
    process.start(findProgram(program), QStringList{QStringLiteral("-h"), address()} + arguments);
    if (process.waitForFinished(AdminTimeoutMs) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0)
        return true;
    *error = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ")
             + QString::fromLocal8Bit(process.readAll()) + process.errorString();
    return false;
}

// libcups reads $CUPS_SERVER when its server is reset; $LPDEST and $PRINTER would name a default of their own.
void CupsTestServer::pointClientsHere()
{
    // An unset variable is saved as nullopt, so restoreClients unsets it again instead of setting
    // it to an empty value.
    for (const char *name : {"CUPS_SERVER", "LPDEST", "PRINTER"})
        m_savedEnvironment.insert(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    qputenv("CUPS_SERVER", address().toUtf8());
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    // Resetting the server makes libcups read $CUPS_SERVER again, so later calls in this process
    // go to the test server.
    cupsSetServer(nullptr);
    m_clientsPointed = true;
}

void CupsTestServer::restoreClients()
{
    // Only one restore follows each pointClientsHere; the flag makes repeated calls harmless.
    if (!m_clientsPointed)
        return;
    for (auto saved = m_savedEnvironment.cbegin(); saved != m_savedEnvironment.cend(); ++saved) {
        if (saved.value())
            qputenv(saved.key().constData(), *saved.value());
        else
            qunsetenv(saved.key().constData());
    }
    cupsSetServer(nullptr);
    m_clientsPointed = false;
}
