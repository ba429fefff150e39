#include "ClinicBackup.h"

#include "core/Setup.h"
#include "core/SetupLoader.h"
#include "core/archive/CertificateArchive.h"
#include "core/seams/Clock.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"
#include "data/engine/DatabaseServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

namespace qam::Backup {

namespace {
const QString topFolder = QStringLiteral("qamchart-backup");
const QString manifestName = QStringLiteral("MANIFEST.sha256");
const QString rootFolder = QStringLiteral("root");
const QString outsideArchiveFolder = QStringLiteral("archive");
const QString serverDump = QStringLiteral("server/clinic.dump");

// Runs a program with its arguments (no shell) to its end; false with `error` saying why, in the program's own
// words where it gave any.
bool runProgram(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(-1)) {
        *error = QStringLiteral("'%1' 을(를) 실행할 수 없습니다: %2").arg(program, process.errorString());
        return false;
    }
    process.waitForFinished(-1);
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    *error = QStringLiteral("%1 (종료 코드 %2): %3").arg(program).arg(process.exitCode()).arg(said);
    return false;
}

// The files under a folder, hidden ones and links included, by path relative to it, sorted.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    const QDir base(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(base.relativeFilePath(it.next()));
    files.sort();
    return files;
}

bool isInside(const QString &folder, const QString &path)
{
    const QString relative = QDir(folder).relativeFilePath(path);
    return relative != QStringLiteral("..") && !relative.startsWith(QStringLiteral("../")) && !QDir::isAbsolutePath(relative);
}

bool makeParent(const QString &file)
{
    return QDir().mkpath(QFileInfo(file).path());
}

// Copies the visible files of a folder (and its folders) into another; `copied` counts them.
bool copyFolder(const QString &from, const QString &to, int *copied, QString *error)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        if (!makeParent(target) || !QFile::copy(file, target)) {
            *error = QStringLiteral("'%1' 을(를) 복사하지 못했습니다.").arg(file);
            return false;
        }
        ++*copied;
    }
    return true;
}

// The clinic's database files under the root: every one of a clinic on files, only its configuration (the one
// database a server clinic keeps as a file) of a clinic on a server.
QStringList databaseFiles(const QString &root)
{
    QStringList files;
    QDirIterator it(root, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const bool configuration =
            QDir(root).relativeFilePath(file).compare(QStringLiteral("setup.mdb"), Qt::CaseInsensitive) == 0;
        if (configuration || !DatabaseServer::isServer())
            files.append(file);
    }
    files.sort();
    return files;
}

bool copyDatabases(const QString &root, const QString &top, const Progress &say, QString *error)
{
    for (const QString &file : databaseFiles(root)) {
        const QString relative = QDir(root).relativeFilePath(file);
        say(QStringLiteral("  데이타베이스: %1").arg(relative));
        const QString copy = QDir(top).filePath(rootFolder + u'/' + relative);
        Database db;
        if (!makeParent(copy) || !db.open(file, Database::Mode::ReadOnly) || !db.backupTo(copy)) {
            *error = db.error().isSet() ? db.error().description.trimmed()
                                        : QStringLiteral("'%1' 폴더를 만들 수 없습니다.").arg(QFileInfo(copy).path());
            return false;
        }
    }
    return true;
}

// The server's databases of the clinic, every schema in the one snapshot pg_dump reads. citext, which their
// tables use, comes with them so that an empty database can take them back.
bool dumpServer(const QString &top, const Progress &say, QString *error)
{
    const QString connection = DatabaseServer::connection();
    QStringList schemas;
    QString reason;
    if (!Database::serverSchemas(connection, &schemas, &reason)) {
        *error = QStringLiteral("서버에 연결할 수 없습니다: %1").arg(reason);
        return false;
    }
    if (schemas.isEmpty()) {
        *error = QStringLiteral("서버에 진료실의 데이타베이스가 없습니다.");
        return false;
    }
    say(QStringLiteral("  서버의 데이타베이스 %1개 (pg_dump): %2")
            .arg(schemas.size())
            .arg(DatabaseServer::shownConnection(connection)));
    const QString dump = QDir(top).filePath(serverDump);
    QStringList arguments{QStringLiteral("--dbname=") + connection, QStringLiteral("--format=custom"),
                          QStringLiteral("--file=") + dump, QStringLiteral("--extension=citext")};
    for (const QString &schema : std::as_const(schemas))
        arguments.append(QStringLiteral("--schema=") + schema);
    return makeParent(dump) && runProgram(QStringLiteral("pg_dump"), arguments, error);
}

// The archive folder's copies: in the root's place when the folder lies in the root, else on their own.
bool copyArchive(const QString &root, const QString &top, const Progress &say, QString *error)
{
    const QString folder = Archive::folder();
    if (!QFileInfo(folder).isDir())
        return true;
    const QString target = isInside(root, folder)
                               ? QDir(top).filePath(rootFolder + u'/' + QDir(root).relativeFilePath(folder))
                               : QDir(top).filePath(outsideArchiveFolder);
    int copied = 0;
    if (!copyFolder(folder, target, &copied, error))
        return false;
    say(QStringLiteral("  보관 사본: %1개 (%2)").arg(copied).arg(folder));
    return true;
}

bool copyLayouts(const QString &root, const QString &top, const Progress &say, QString *error)
{
    const QString folder = ClinicPaths::resolve(QStringLiteral("c:\\qam\\ss_tab"));
    if (!QFileInfo(folder).isDir())
        return true;
    int copied = 0;
    if (!copyFolder(folder, QDir(top).filePath(rootFolder + u'/' + QDir(root).relativeFilePath(folder)), &copied, error))
        return false;
    say(QStringLiteral("  서식 파일: %1개").arg(copied));
    return true;
}

// The root's folders, empty ones too: a prefix's folder must be there for the clinic to pass its check.
void copyFolders(const QString &root, const QString &top)
{
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        QDir().mkpath(QDir(top).filePath(rootFolder + u'/' + QDir(root).relativeFilePath(it.next())));
}

bool writeManifest(const QString &top, int *files, QString *error)
{
    QByteArray lines;
    const QStringList all = filesUnder(top);
    for (const QString &file : all) {
        const QString hash = Archive::fileHash(QDir(top).filePath(file));
        if (hash.isEmpty()) {
            *error = QStringLiteral("'%1' 을(를) 읽을 수 없습니다.").arg(file);
            return false;
        }
        lines += hash.toLatin1() + "  " + file.toUtf8() + '\n';
    }
    QFile manifest(QDir(top).filePath(manifestName));
    if (!manifest.open(QIODevice::WriteOnly) || manifest.write(lines) != lines.size() || !manifest.flush()) {
        *error = QStringLiteral("'%1' 을(를) 쓸 수 없습니다.").arg(manifest.fileName());
        return false;
    }
    *files = int(all.size());
    return true;
}

bool syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return synced;
}

// Packs the staged folder into `file`: written under a temporary name beside it, on the disk, then renamed, so
// the name only ever holds a complete backup.
bool pack(const QString &staging, const QString &file, QString *error)
{
    const QFileInfo target(file);
    const QString part = target.dir().filePath(
        QStringLiteral(".%1.%2.part").arg(target.fileName()).arg(QCoreApplication::applicationPid()));
    QFile created(part);
    // Patients' records: the owner and the group the clinic's staff share, no one else. tar keeps the mode.
    if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !created.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup)) {
        *error = QStringLiteral("'%1' 을(를) 만들 수 없습니다: %2").arg(part, created.errorString());
        QFile::remove(part);
        return false;
    }
    created.close();
    const bool packed = runProgram(QStringLiteral("tar"),
                                   {QStringLiteral("--create"), QStringLiteral("--gzip"), QStringLiteral("--file=") + part,
                                    QStringLiteral("--directory=") + staging, topFolder},
                                   error);
    if (packed && syncPath(part, O_RDONLY) && QFile::rename(part, file)) {
        syncPath(target.absolutePath(), O_RDONLY | O_DIRECTORY);
        return true;
    }
    if (packed)
        *error = QStringLiteral("'%1' 을(를) 쓸 수 없습니다.").arg(file);
    QFile::remove(part);
    return false;
}

Progress orSilent(const Progress &progress)
{
    return progress ? progress : Progress([](const QString &) {});
}
} // namespace

Outcome Create(const QString &file, const Progress &progress)
{
    const Progress say = orSilent(progress);
    Outcome outcome;
    const QFileInfo target(file);
    if (target.exists()) {
        outcome.error = QStringLiteral("'%1' 파일이 이미 있습니다.").arg(file);
        return outcome;
    }
    if (!target.dir().exists()) {
        outcome.error = QStringLiteral("'%1' 폴더가 없습니다.").arg(target.absolutePath());
        return outcome;
    }
    // Staged beside the backup (hidden, so a backup into the root does not back itself up).
    QTemporaryDir staging(target.dir().filePath(QStringLiteral(".qamchart-backup-XXXXXX")));
    if (!staging.isValid()) {
        outcome.error = QStringLiteral("'%1' 에 임시 폴더를 만들 수 없습니다: %2").arg(target.absolutePath(), staging.errorString());
        return outcome;
    }
    const QString root = ClinicPaths::root();
    const QString top = staging.filePath(topFolder);
    // The databases before the archive: a certificate printed meanwhile then leaves at worst a copy without its
    // row, never a row without its copy.
    const bool staged = copyDatabases(root, top, say, &outcome.error)
                        && (!DatabaseServer::isServer() || dumpServer(top, say, &outcome.error))
                        && copyArchive(root, top, say, &outcome.error) && copyLayouts(root, top, say, &outcome.error);
    if (!staged)
        return outcome;
    copyFolders(root, top);
    if (!writeManifest(top, &outcome.files, &outcome.error) || !pack(staging.path(), file, &outcome.error))
        return outcome;
    outcome.bytes = QFileInfo(file).size();
    return outcome;
}

Unpacked::Unpacked(const QString &parent)
    : m_dir(parent.isEmpty() ? QDir::temp().filePath(QStringLiteral("qamchart-backup-XXXXXX"))
                             : QDir(parent).filePath(QStringLiteral(".qamchart-restore-XXXXXX")))
{
}

QString Unpacked::top() const
{
    return m_dir.filePath(topFolder);
}

bool Unpacked::ofServer() const
{
    return QFileInfo::exists(QDir(top()).filePath(serverDump));
}

namespace {
struct ManifestLine {
    QString hash;
    QString file;
};

// The manifest's lines; a line that is not "<sha256>  <file>", or a file outside the backup, is a problem.
QList<ManifestLine> readManifest(const QString &top, QStringList *problems)
{
    QList<ManifestLine> lines;
    QFile manifest(QDir(top).filePath(manifestName));
    if (!manifest.open(QIODevice::ReadOnly))
        return lines;
    static const QRegularExpression format(QStringLiteral("^([0-9a-f]{64}) [ *](.+)$"));
    for (const QByteArray &raw : manifest.readAll().split('\n')) {
        if (raw.isEmpty())
            continue;
        const QString line = QString::fromUtf8(raw);
        const QRegularExpressionMatch match = format.match(line);
        if (!match.hasMatch() || !isInside(top, QDir(top).filePath(match.captured(2))))
            problems->append(QStringLiteral("목록의 줄을 읽을 수 없습니다: %1").arg(line));
        else
            lines.append({match.captured(1), match.captured(2)});
    }
    return lines;
}

// What is wrong with one listed file; empty when it is there as listed.
QString fileProblem(const QString &top, const ManifestLine &line)
{
    const QFileInfo info(QDir(top).filePath(line.file));
    if (!info.exists() && !info.isSymLink())
        return QStringLiteral("없음: ") + line.file;
    if (info.isSymLink() || !info.isFile())
        return QStringLiteral("파일이 아님: ") + line.file;
    if (Archive::fileHash(info.filePath()) != line.hash)
        return QStringLiteral("바뀜: ") + line.file;
    return {};
}

// Whether a database copy reads whole: SQLite's integrity check, or pg_restore reading the dump through.
QString databaseProblem(const QString &top, const QString &file)
{
    const QString path = QDir(top).filePath(file);
    QString problem;
    if (file.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
        problem = Database::integrityProblem(path);
    else if (file == serverDump)
        runProgram(QStringLiteral("pg_restore"), {QStringLiteral("--list"), QStringLiteral("--file=/dev/null"), path},
                   &problem);
    return problem.isEmpty() ? QString() : QStringLiteral("손상됨: %1: %2").arg(file, problem);
}
} // namespace

Check Verify(const QString &file, Unpacked &into)
{
    Check check;
    if (!QFileInfo(file).isFile()) {
        check.error = QStringLiteral("'%1' 파일이 없습니다.").arg(file);
        return check;
    }
    QString why;
    if (!into.isValid()
        || !runProgram(QStringLiteral("tar"),
                       {QStringLiteral("--extract"), QStringLiteral("--gzip"), QStringLiteral("--no-same-owner"),
                        QStringLiteral("--file=") + QFileInfo(file).absoluteFilePath(),
                        QStringLiteral("--directory=") + QFileInfo(into.top()).path()},
                       &why)) {
        check.error = QStringLiteral("백업 파일을 풀 수 없습니다: %1").arg(why);
        return check;
    }
    const QString top = into.top();
    if (!QFileInfo(QDir(top).filePath(manifestName)).isFile()) {
        check.error = QStringLiteral("백업 파일에 %1 이(가) 없습니다.").arg(manifestName);
        return check;
    }
    const QList<ManifestLine> lines = readManifest(top, &check.problems);
    check.files = int(lines.size());
    QSet<QString> listed{manifestName};
    for (const ManifestLine &line : lines) {
        listed.insert(line.file);
        if (const QString problem = fileProblem(top, line); !problem.isEmpty())
            check.problems.append(problem);
        else if (const QString damage = databaseProblem(top, line.file); !damage.isEmpty())
            check.problems.append(damage);
    }
    for (const QString &found : filesUnder(top))
        if (!listed.contains(found))
            check.problems.append(QStringLiteral("목록에 없는 파일: ") + found);
    return check;
}

bool isEmptyOrMissing(const QString &folder)
{
    const QFileInfo info(folder);
    return !info.exists()
           || (info.isDir() && QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

namespace {
// Writes one setting into the current root's configuration; an empty value removes it (its default applies).
bool storeSetupText(int code, const QString &value, QString *error)
{
    QString why;
    if (WriteSetupValue(code, value, &why))
        return true;
    *error = QStringLiteral("설정을 바꾸지 못했습니다: %1").arg(why);
    return false;
}

// Moves the files and folders of `from` into `to` (on the same disk: renamed, not copied).
bool moveTree(const QString &from, const QString &to, int *moved, QString *error)
{
    QList<QFileInfo> entries;
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(QFileInfo(it.next()));
    for (const QFileInfo &entry : std::as_const(entries)) {
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(entry.filePath()));
        const bool directory = entry.isDir() && !entry.isSymLink();
        if (!(directory ? QDir().mkpath(target) : makeParent(target) && QFile::rename(entry.filePath(), target))) {
            *error = QStringLiteral("'%1' 을(를) 복원하지 못했습니다.").arg(target);
            return false;
        }
        *moved += directory ? 0 : 1;
    }
    return true;
}

bool restoreServer(const QString &dump, const QString &server, const Progress &say, QString *error)
{
    QStringList schemas;
    QString reason;
    if (!Database::serverSchemas(server, &schemas, &reason)) {
        *error = QStringLiteral("서버에 연결할 수 없습니다: %1").arg(reason);
        return false;
    }
    if (!schemas.isEmpty()) {
        *error = QStringLiteral("복원할 서버의 데이타베이스가 비어 있지 않습니다: %1").arg(schemas.join(QStringLiteral(", ")));
        return false;
    }
    say(QStringLiteral("  서버로 복원합니다 (pg_restore): %1").arg(DatabaseServer::shownConnection(server)));
    // Owners and grants are the old server's roles; the restoring user owns what it restores. One transaction:
    // a failed restore leaves the database empty.
    return runProgram(QStringLiteral("pg_restore"),
                      {QStringLiteral("--dbname=") + server, QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                       QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"), dump},
                      error);
}

// Empties a folder that was empty before a restore began, but for the unpacked backup in it.
void clearRestored(const QString &newRoot, const QString &keep)
{
    const QDir folder(newRoot);
    for (const QFileInfo &entry : folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.absoluteFilePath() == QFileInfo(keep).absoluteFilePath())
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

bool placeFiles(const Unpacked &from, const QString &newRoot, const QString &server, const Progress &say, Outcome &outcome)
{
    const QString top = from.top();
    if (from.ofServer() && !restoreServer(QDir(top).filePath(serverDump), server, say, &outcome.error))
        return false;
    if (!moveTree(QDir(top).filePath(rootFolder), newRoot, &outcome.files, &outcome.error))
        return false;
    ClinicPaths::setRoot(newRoot);
    const QString outside = QDir(top).filePath(outsideArchiveFolder);
    if (QFileInfo(outside).isDir()) {
        if (!moveTree(outside, QDir(newRoot).filePath(QStringLiteral("archive")), &outcome.files, &outcome.error)
            || !storeSetupText(Setup::ArchiveFolderCode, {}, &outcome.error))
            return false;
        say(QStringLiteral("  보관 사본은 %1 에 두었습니다 (설정 %2).")
                .arg(QDir(newRoot).filePath(QStringLiteral("archive")))
                .arg(Setup::ArchiveFolderCode));
    }
    return !from.ofServer() || storeSetupText(Setup::DatabaseServerCode, server, &outcome.error);
}
} // namespace

Outcome Restore(const Unpacked &from, const QString &newRoot, const QString &server, const Progress &progress)
{
    const Progress say = orSilent(progress);
    Outcome outcome;
    if (from.ofServer() && server.isEmpty())
        outcome.error = QStringLiteral("서버 진료실의 백업입니다. 복원할 서버를 --server 로 주십시오.");
    else if (!from.ofServer() && !server.isEmpty())
        outcome.error = QStringLiteral("파일 진료실의 백업입니다. --server 없이 복원하십시오.");
    if (!outcome.ok())
        return outcome;
    if (!placeFiles(from, newRoot, server, say, outcome)) {
        clearRestored(newRoot, QFileInfo(from.top()).path());
        outcome.files = 0;
    }
    return outcome;
}

QString systemConfigPath()
{
    const QString overridden = qEnvironmentVariable("QAMCHART_SYSTEM_CONF");
    return overridden.isEmpty() ? QStringLiteral("/etc/qamchart/qamchart.conf") : overridden;
}

Schedule ReadSchedule()
{
    const QSettings settings(systemConfigPath(), QSettings::IniFormat);
    Schedule schedule;
    schedule.root = settings.value(QStringLiteral("clinic/root")).toString().trimmed();
    schedule.folder = settings.value(QStringLiteral("backup/folder")).toString().trimmed();
    bool number = false;
    const int keep = settings.value(QStringLiteral("backup/keep")).toInt(&number);
    if (number)
        schedule.keep = keep;
    return schedule;
}

namespace {
QString scheduledName(const QDateTime &moment)
{
    return QStringLiteral("qamchart-%1.tar.gz").arg(moment.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}
} // namespace

QString ScheduledFile(const QString &folder)
{
    // A name holds the second; a second run within it waits for the next one (a clock that stands still, as in
    // a test, gets the taken name, which the backup then refuses).
    QElapsedTimer waited;
    waited.start();
    QString file = QDir(folder).filePath(scheduledName(Clock::now()));
    while (QFileInfo::exists(file) && waited.elapsed() < 3000) {
        QThread::msleep(100);
        file = QDir(folder).filePath(scheduledName(Clock::now()));
    }
    return file;
}

QStringList RemoveOldBackups(const QString &folder, int keep)
{
    static const QRegularExpression scheduled(QStringLiteral("^qamchart-\\d{8}-\\d{6}\\.tar\\.gz$"));
    QStringList backups = QDir(folder).entryList({QStringLiteral("qamchart-*.tar.gz")}, QDir::Files, QDir::Name);
    backups.removeIf([](const QString &name) { return !scheduled.match(name).hasMatch(); });
    QStringList removed;
    // The names sort by their time: the oldest come first.
    while (backups.size() > std::max(1, keep)) {
        const QString oldest = backups.takeFirst();
        if (QFile::remove(QDir(folder).filePath(oldest)))
            removed.append(oldest);
    }
    return removed;
}

} // namespace qam::Backup
