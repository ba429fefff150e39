/*
 * Keeps printed certificates as PDF files under the archive folder, with one row per copy in the
 * certarchive table of the certificate database, chained through HistoryChain. Keep writes a
 * hidden .part file through the replaceable ArchiveFiles calls, syncs it and rereads it. Then,
 * inside the row's insert transaction, it renames the file into place and syncs the directory, so
 * a file is in place exactly when its committed row is. Record adds a row alone, and RecordOutcome
 * logs outcomes as certificate events rather than changing rows. The readers lay those event
 * outcomes over the stored ones, and Verify checks every row against its file and reports files no
 * row names.
 */
#include "CertificateArchive.h"

#include "CertificateEvents.h"
#include "HistoryCheck.h"

#include "core/Setup.h"
#include "core/StaffSession.h"
#include "core/seams/Clock.h"
#include "data/catalogue/Schema.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"
#include "data/engine/EngineError.h"
#include "data/engine/Query.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace qam {

// ArchiveFiles routes the archive's POSIX calls through one object, so a substitute installed with
// setArchiveFiles can take their place. Each default method returns what the system call returns,
// with errno as the call set it.
int ArchiveFiles::open(const QByteArray &path, int flags, mode_t mode)
{
    return ::open(path.constData(), flags, mode);
}

ssize_t ArchiveFiles::write(int fd, const void *data, size_t size)
{
    return ::write(fd, data, size);
}

int ArchiveFiles::fsync(int fd)
{
    return ::fsync(fd);
}

int ArchiveFiles::close(int fd)
{
    return ::close(fd);
}

int ArchiveFiles::renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    // RENAME_NOREPLACE makes the rename fail with EEXIST rather than overwrite a copy already
    // under the target name.
    const int renamed = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    // A success, or any failure other than an unsupported flag, is returned as it is, with
    // renameat2's errno.
    if (renamed == 0 || (errno != EINVAL && errno != ENOSYS))
        return renamed;
    // A file system without the flag (some network shares): the name was free when chosen, a moment ago.
    if (::access(to.constData(), F_OK) == 0) {
        // A taken name is reported as renameat2 would report it, so callers see one errno on both
        // paths.
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.constData(), to.constData());
}

namespace {
// While this is null, archiveFiles gives the real system calls. setArchiveFiles only stores the
// pointer and never deletes it, so the installed object must outlive its use.
ArchiveFiles *installedFiles = nullptr;
} // namespace

// Returns the installed substitute when one is set, else one static instance that makes the real
// calls.
ArchiveFiles &archiveFiles()
{
    static ArchiveFiles system;
    return installedFiles ? *installedFiles : system;
}

void setArchiveFiles(ArchiveFiles *files)
{
    installedFiles = files;
}

namespace Archive {

namespace {
const QString tableName = QStringLiteral("certarchive");
// The only outcomes RecordOutcome accepts; any other text is refused before the database is
// opened.
const QStringList outcomes = {QStringLiteral("printed"), QStringLiteral("failed"), QStringLiteral("held"),
                              QStringLiteral("pdf")};

// The archive's table, kept beside the certificates so that every workstation of a clinic sees the same rows.
const TableLayout &archiveLayout()
{
    // Built once, on first use. It has seven 40-character text columns, then the counts, hashes,
    // file facts, outcome and fee columns, an index on kind and yearnumber, and last the
    // HistoryChain link columns.
    static const TableLayout layout = [] {
        TableLayout table;
        table.databaseName = QStringLiteral("Diagnose");
        table.tableName = tableName;
        for (const char *text : {"kind", "yearnumber", "chart", "patientname", "issuedate", "printedat", "username"})
            table.fields.append({FieldType::Str, 40, QString::fromLatin1(text)});
        table.fields.append({FieldType::Int, 2, QStringLiteral("pages")});
        table.fields.append({FieldType::Int, 2, QStringLiteral("copies")});
        table.fields.append({FieldType::Str, 64, QStringLiteral("sha256")});
        table.fields.append({FieldType::Str, 255, QStringLiteral("filename")});
        table.fields.append({FieldType::Lng, 4, QStringLiteral("filesize")});
        table.fields.append({FieldType::Lng, 4, QStringLiteral("filetime")});
        table.fields.append({FieldType::Str, 10, QStringLiteral("outcome")});
        table.fields.append({FieldType::Str, 40, QStringLiteral("workstation")});
        table.fields.append({FieldType::Str, 64, QStringLiteral("contentdigest")});
        table.fields.append({FieldType::Str, 255, QStringLiteral("verification")});
        table.fields.append({FieldType::Lng, 4, QStringLiteral("fee")});
        table.fields.append({FieldType::Str, 60, QStringLiteral("feenote")});
        table.fields.append({FieldType::Str, 10, QStringLiteral("issuemark")});
        table.indexes.append({QStringLiteral("kindnumber"), {QStringLiteral("kind"), QStringLiteral("yearnumber")}});
        HistoryChain::addLinkColumns(table);
        return table;
    }();
    return layout;
}

// The table as this version writes it: made on the first copy, given the columns it lacks when an older
// version made it.
bool ensureTable(Database &db)
{
    return HistoryChain::ensureTable(db, archiveLayout());
}

// Keeps letters, digits and '-', and turns every other character into '_', so no part can add a
// folder level or a dot step. For example, "12/3" gives "12_3".
QString safePart(const QString &text)
{
    QString part;
    for (const QChar c : text)
        part += (c.isLetterOrNumber() || c == u'-') ? c : u'_';
    return part;
}

// A null column or entry, as in rows written before the column existed, gives the fallback.
qint64 numberOr(const QVariant &value, qint64 fallback)
{
    return value.isNull() ? fallback : value.toLongLong();
}

// The reverse of numberOr: a negative number, meaning unknown, is stored as NULL.
QVariant nullWhenUnknown(qint64 number)
{
    return number < 0 ? QVariant() : QVariant(number);
}

// A row by column name: rows of older versions lack the newer columns.
ArchivedCopy readCopy(const Query &query)
{
    ArchivedCopy copy;
    copy.kind = query.text(QStringLiteral("kind"));
    copy.yearNumber = query.text(QStringLiteral("yearnumber"));
    copy.chart = query.text(QStringLiteral("chart"));
    copy.patientName = query.text(QStringLiteral("patientname"));
    copy.issueDate = query.text(QStringLiteral("issuedate"));
    copy.printedAt = query.text(QStringLiteral("printedat"));
    copy.user = query.text(QStringLiteral("username"));
    copy.pages = query.value(QStringLiteral("pages")).toInt();
    copy.copies = query.value(QStringLiteral("copies")).toInt();
    copy.sha256 = query.text(QStringLiteral("sha256"));
    copy.file = query.text(QStringLiteral("filename"));
    // Unknown sizes, times and fees become -1, which problemOf and nullWhenUnknown both read as
    // unknown.
    copy.size = numberOr(query.value(QStringLiteral("filesize")), -1);
    copy.modified = numberOr(query.value(QStringLiteral("filetime")), -1);
    copy.outcome = query.text(QStringLiteral("outcome"));
    copy.workstation = query.text(QStringLiteral("workstation"));
    copy.contentDigest = query.text(QStringLiteral("contentdigest"));
    copy.verification = query.text(QStringLiteral("verification"));
    copy.fee = numberOr(query.value(QStringLiteral("fee")), -1);
    copy.feeNote = query.text(QStringLiteral("feenote"));
    copy.issueMark = query.text(QStringLiteral("issuemark"));
    return copy;
}

// The values follow exactly the order of chainedColumns, so workstation comes eighth here, unlike
// in the table layout. fromChainedValues reads them back by these positions, so all three must
// change together.
QVariantList chainedValues(const ArchivedCopy &copy)
{
    return {copy.kind, copy.yearNumber, copy.chart, copy.patientName, copy.issueDate, copy.printedAt, copy.user,
            copy.workstation, copy.pages, copy.copies, copy.sha256, copy.file, nullWhenUnknown(copy.size),
            nullWhenUnknown(copy.modified), copy.outcome, copy.contentDigest, copy.verification,
            nullWhenUnknown(copy.fee), copy.feeNote, copy.issueMark};
}

} // namespace

ArchivedCopy fromChainedValues(const QVariantList &values)
{
    // Text entries are trimmed on the way back. values.value(i) past the end gives an invalid
    // QVariant, so a short list leaves the later fields empty, 0 or -1.
    const auto text = [&values](int i) { return values.value(i).toString().trimmed(); };
    ArchivedCopy copy;
    copy.kind = text(0);
    copy.yearNumber = text(1);
    copy.chart = text(2);
    copy.patientName = text(3);
    copy.issueDate = text(4);
    copy.printedAt = text(5);
    copy.user = text(6);
    copy.workstation = text(7);
    copy.pages = values.value(8).toInt();
    copy.copies = values.value(9).toInt();
    copy.sha256 = text(10);
    copy.file = text(11);
    copy.size = numberOr(values.value(12), -1);
    copy.modified = numberOr(values.value(13), -1);
    copy.outcome = text(14);
    copy.contentDigest = text(15);
    copy.verification = text(16);
    copy.fee = numberOr(values.value(17), -1);
    copy.feeNote = text(18);
    copy.issueMark = text(19);
    return copy;
}

namespace {

QString describedError(const Database &db)
{
    // The engine's description followed by its error number in parentheses.
    return QStringLiteral("%1 (%2)").arg(db.error().description).arg(db.error().number);
}

int refuse(int number, const QString &why, QString *error)
{
    // Sets `error` only when a place was given, and returns `number` unchanged so a caller can
    // refuse in one statement.
    if (error)
        *error = why;
    return number;
}

QString outsideFolderMessage(const QString &file)
{
    return QStringLiteral("보관 사본의 파일 이름 %1 이(가) 보관 폴더 밖을 가리킵니다.").arg(file);
}

// Opens the certificate database for one write to the archive's table, in a transaction.
bool beginWrite(Database &db)
{
    // Each step runs only when the one before succeeded, and the caller reads the reason from
    // db.error().
    return db.open(DiagnoseDb(), Database::Mode::ReadWrite) && db.beginTransaction(true) && ensureTable(db);
}

// The database's error as the result of a write, which is rolled back.
int failedWrite(Database &db, QString *error)
{
    // A write that failed without an engine number still returns non-zero, as Unknown, since 0
    // means done.
    const int number = db.error().number > 0 ? db.error().number : EngineErrorNumber::Unknown;
    refuse(number, describedError(db), error);
    if (db.inTransaction())
        db.rollback();
    return number;
}

// Adds the row in one transaction; `placeFile`, when given, runs inside it before the commit (empty when done,
// else why not), so that a file is in place exactly when its row is.
int insertRow(const ArchivedCopy &copy, const std::function<QString()> &placeFile, QString *error)
{
    Database db;
    if (!beginWrite(db))
        return failedWrite(db, error);
    HistoryChain::Link link;
    // The row is appended to the history chain inside the transaction. `link` is used only after
    // the commit.
    if (!HistoryChain::append(db, tableName, chainedColumns(), chainedValues(copy), &link))
        return failedWrite(db, error);
    if (placeFile) {
        // A failed placement rolls the row back, so no committed row names a file that is not
        // there.
        if (const QString why = placeFile(); !why.isEmpty()) {
            db.rollback();
            return refuse(EngineErrorNumber::Unknown, why, error);
        }
    }
    if (!db.commit())
        return failedWrite(db, error);
    // Only a committed row's link is remembered, passed with the archive folder. A rolled-back
    // row's link never is.
    HistoryChain::remember(folder(), tableName, link);
    return 0;
}

// The cause of a failed write, for the user.
QString writeFailure(int errorNumber, const QString &directory)
{
    // Turns the errno of a failed write into a Korean message naming the folder. Any other number
    // falls back to the system's strerror text.
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("보관 폴더에 빈 공간이 없습니다.\n보관 폴더: %1").arg(directory);
    case EDQUOT:
        return QStringLiteral("보관 폴더 %1 에 쓸 수 있는 디스크 할당량을 다 썼습니다.").arg(directory);
    case EIO:
        return QStringLiteral("보관 폴더 %1 의 디스크에 쓰다가 입출력 오류가 났습니다.").arg(directory);
    case EACCES:
    case EPERM:
        return QStringLiteral("보관 폴더 %1 에 쓸 권한이 없습니다.").arg(directory);
    case EROFS:
        return QStringLiteral("보관 폴더 %1 이(가) 읽기 전용입니다.").arg(directory);
    default:
        return QStringLiteral("보관 폴더 %1 에 쓸 수 없습니다. (%2)")
            .arg(directory, QString::fromLocal8Bit(strerror(errorNumber)));
    }
}

// Writes the bytes to a new file and onto the disk. errno of the first failure, 0 when all is written.
int writeDurably(const QString &path, const QByteArray &bytes)
{
    ArchiveFiles &files = archiveFiles();
    // O_EXCL fails when the name exists, so a leftover .part is never written over. Mode 0600
    // keeps the file to its owner until Keep sets its permissions.
    const int fd = files.open(QFile::encodeName(path), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int failure = 0;
    // write may take only part of the bytes, so the loop carries on from where it stopped and
    // retries on EINTR. A zero-byte write counts as EIO so the loop cannot spin, and empty bytes
    // skip the loop and go straight to fsync.
    for (qsizetype done = 0; done < bytes.size() && failure == 0;) {
        const ssize_t written = files.write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written > 0)
            done += written;
        else if (written == 0)
            failure = EIO;
        else if (errno != EINTR)
            failure = errno;
    }
    // The fsync is what puts the bytes on the disk before the file is renamed into place.
    if (failure == 0 && files.fsync(fd) != 0)
        failure = errno;
    // A network file system reports a spent quota only when the file is closed.
    if (files.close(fd) != 0 && failure == 0)
        failure = errno;
    return failure;
}

int syncDirectory(const QString &directory)
{
    ArchiveFiles &files = archiveFiles();
    // The directory is opened read-only so that its entries, the newly renamed name among them,
    // can be synced.
    const int fd = files.open(QFile::encodeName(directory), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    const int failure = files.fsync(fd) == 0 ? 0 : errno;
    files.close(fd);
    return failure;
}

// What the disk holds is what was written: its size, a PDF from its header to its trailer, and its hash.
// `copy` receives the hash, size and time of the file on disk. Empty when all is as written.
QString checkWritten(const QString &path, const QByteArray &written, ArchivedCopy &copy)
{
    // One message for every mismatch; it names the folder, not the file.
    const QString differs = QStringLiteral("보관 폴더 %1 에 쓴 사본을 다시 읽어 보니 쓴 것과 다릅니다.")
                                .arg(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return differs;
    const QByteArray onDisk = file.readAll();
    // The %%EOF trailer marker must fall within the last 1024 bytes.
    const QByteArray tail = onDisk.right(1024);
    // The hash, size and time come from the disk's bytes and are set in `copy` even when the check
    // then fails.
    copy.sha256 = QString::fromLatin1(QCryptographicHash::hash(onDisk, QCryptographicHash::Sha256).toHex());
    copy.size = onDisk.size();
    copy.modified = QFileInfo(path).lastModified().toMSecsSinceEpoch();
    // The hashes are compared even after the sizes match, so one changed byte is still caught.
    const bool whole = file.error() == QFileDevice::NoError && onDisk.size() == written.size()
                       && onDisk.startsWith("%PDF-") && tail.contains("%%EOF")
                       && QCryptographicHash::hash(written, QCryptographicHash::Sha256)
                              == QCryptographicHash::hash(onDisk, QCryptographicHash::Sha256);
    return whole ? QString() : differs;
}

// Moves the checked file into its place and onto the disk's directory. Empty when done, else why not.
QString placeFile(const QString &from, const QString &to)
{
    const QString directory = QFileInfo(to).path();
    // errno is read right after the failed rename, before any other call can change it.
    if (archiveFiles().renameNoReplace(QFile::encodeName(from), QFile::encodeName(to)) != 0)
        return writeFailure(errno, directory);
    if (const int failure = syncDirectory(directory); failure != 0) {
        // A name that could not be synced into its directory is taken back out, so the caller's
        // rollback leaves no file without a row.
        QFile::remove(to);
        return writeFailure(failure, directory);
    }
    return {};
}

const QString selectRows = QStringLiteral("select * from certarchive");
} // namespace

QString folder()
{
    const QString configured = Setup::text(Setup::ArchiveFolderCode);
    // An empty setting 391 gives "archive" under the clinic root; any other value is resolved by
    // ClinicPaths::resolve.
    return configured.isEmpty() ? QDir(ClinicPaths::root()).filePath(QStringLiteral("archive"))
                                : ClinicPaths::resolve(configured);
}

QString newFileName(const QString &kind, const QString &yearNumber, const QString &chart)
{
    const QDateTime now = Clock::now();
    const bool numbered = !yearNumber.trimmed().isEmpty();
    // The year folder is the number's first four characters. Without a number it is the current
    // year, and the chart stands in as "chart-<chart>": kind "diag" and chart "A1" give
    // "<year>/diag_chart-A1_<yyyyMMdd-HHmmss-zzz>.pdf".
    const QString year = numbered ? yearNumber.left(4) : now.toString(QStringLiteral("yyyy"));
    const QString base = year + u'/' + safePart(kind) + u'_'
                         + (numbered ? safePart(yearNumber) : QStringLiteral("chart-") + safePart(chart)) + u'_'
                         + now.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QDir root(folder());
    QString name = base + QStringLiteral(".pdf");
    // A name already in the folder gets _2, _3 and so on. The check reserves nothing; the
    // no-replace rename in placeFile refuses a name taken in the meantime.
    for (int n = 2; QFileInfo::exists(root.filePath(name)); ++n)
        name = base + QStringLiteral("_%1.pdf").arg(n);
    return name;
}

bool isInsideFolder(const QString &file)
{
    // "c:..." and "\\server\..." are absolute the Windows way.
    const bool drive = file.size() > 1 && file.at(1) == u':';
    // Refused: an empty name, an absolute path, a leading backslash, or a drive colon in second
    // place, as in "c:x".
    if (file.trimmed().isEmpty() || QDir::isAbsolutePath(file) || file.startsWith(u'\\') || drive)
        return false;
    // Backslashes count as separators, so "a\..\b" is caught. Any ".." step is refused, even one
    // that would stay inside the folder.
    const QStringList steps = QString(file).replace(u'\\', u'/').split(u'/');
    return !steps.contains(QStringLiteral(".."));
}

QString fileHash(const QString &path)
{
    // Empty when the file cannot be opened or read. The bytes are fed to the hash from the device
    // rather than passed whole.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

QString workstation()
{
    // The host name, stored in each row's workstation column.
    return QSysInfo::machineHostName();
}

QString currentUser()
{
    // A person signed in at the menu is who did it; else the workstation's login.
    if (StaffSession::SignedIn())
        return StaffSession::Person();
    // The account's name, not $USER: a program started from another account's shell still names its own.
    if (const passwd *account = getpwuid(geteuid()); account && account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
    // Reached only when the account lookup gives no name; $USER may be empty too.
    return qEnvironmentVariable("USER");
}

bool Keep(const QByteArray &pdf, ArchivedCopy &copy, QString *error)
{
    // The order matters: check the name, make the folder, then write, sync and reread the .part.
    // Only then is the row inserted, with the rename inside its transaction, and each failure
    // removes what it left.
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!isInsideFolder(copy.file))
        return fail(outsideFolderMessage(copy.file));
    const QString path = QDir(folder()).filePath(copy.file);
    const QString directory = QFileInfo(path).path();
    if (!QDir().mkpath(directory))
        return fail(QStringLiteral("보관 폴더 %1 을(를) 만들 수 없습니다.").arg(directory));
    // Hidden beside its place, so that a copy is whole under its own name or not there at all.
    const QString part = directory + QStringLiteral("/.") + QFileInfo(path).fileName() + QStringLiteral(".part");
    // With copy.file "y/a.pdf", the bytes go first to "<folder>/y/.a.pdf.part", beside their
    // place, so the rename stays in one directory.
    if (const int failure = writeDurably(part, pdf); failure != 0) {
        QFile::remove(part);
        return fail(writeFailure(failure, directory));
    }
    if (const QString differs = checkWritten(part, pdf, copy); !differs.isEmpty()) {
        QFile::remove(part);
        return fail(differs);
    }
    QFile::setPermissions(part, QFile::ReadOwner | QFile::ReadGroup); // the clinic's accounts only
    QString recordError;
    bool placed = false;
    // `placed` records whether the rename ran, so after a failed commit the placed file is removed
    // as well as the .part.
    const int recorded = insertRow(copy, [&] {
        const QString why = placeFile(part, path);
        placed = why.isEmpty();
        return why;
    }, &recordError);
    if (recorded == 0)
        return true;
    QFile::remove(part);
    if (placed)
        QFile::remove(path);
    return fail(QStringLiteral("보관 기록을 저장할 수 없습니다. %1").arg(recordError));
}

int Record(const ArchivedCopy &copy, QString *error)
{
    // A row without a file keeps a printed number spent when its copy was kept elsewhere.
    if (!copy.file.isEmpty() && !isInsideFolder(copy.file))
        return refuse(EngineErrorNumber::Unknown, outsideFolderMessage(copy.file), error);
    ArchivedCopy recorded = copy;
    // When the named path exists, its size and time replace those in `copy`; the hash stays as
    // given.
    const QFileInfo file(QDir(folder()).filePath(copy.file));
    if (file.exists()) {
        recorded.size = file.size();
        recorded.modified = file.lastModified().toMSecsSinceEpoch();
    }
    return insertRow(recorded, {}, error);
}

int RecordOutcome(const QString &file, const QString &outcome, QString *error)
{
    if (!outcomes.contains(outcome))
        return refuse(EngineErrorNumber::Unknown, QStringLiteral("알 수 없는 출력 결과입니다: %1").arg(outcome), error);
    // The row stays as recorded; the outcome follows it in the history of events.
    Database db;
    Query query(db);
    // The row is looked up by file name alone, and the first match gives the kind, number and
    // chart for the event.
    if (!db.open(DiagnoseDb(), Database::Mode::ReadOnly)
        || !query.exec(QStringLiteral("select kind, yearnumber, chart from certarchive where filename = ?"), {file}))
        return failedWrite(db, error);
    // No row with that name gives NoCurrentRecord and records nothing.
    if (!query.next())
        return refuse(EngineErrorNumber::NoCurrentRecord, QStringLiteral("보관 기록에 %1 이(가) 없습니다.").arg(file),
                      error);
    return CertificateEvents::Record(CertificateEvents::now(CertificateEvents::Action::Outcome, query.text(0),
                                                            query.text(1), query.text(2), file, outcome),
                                     error);
}

bool EnsureTable(Database &db)
{
    return ensureTable(db);
}

const QStringList &chainedColumns()
{
    // Holds the one order shared by chainedValues and fromChainedValues and passed to every
    // HistoryChain call. Reordering it without those two breaks the pairing of columns and values.
    static const QStringList columns{
        QStringLiteral("kind"),     QStringLiteral("yearnumber"), QStringLiteral("chart"),
        QStringLiteral("patientname"), QStringLiteral("issuedate"), QStringLiteral("printedat"),
        QStringLiteral("username"), QStringLiteral("workstation"), QStringLiteral("pages"),
        QStringLiteral("copies"),   QStringLiteral("sha256"),     QStringLiteral("filename"),
        QStringLiteral("filesize"), QStringLiteral("filetime"),   QStringLiteral("outcome"),
        QStringLiteral("contentdigest"), QStringLiteral("verification"), QStringLiteral("fee"),
        QStringLiteral("feenote"),  QStringLiteral("issuemark")};
    return columns;
}

HistoryChain::Link LastLink()
{
    Database db;
    // A database that cannot be opened, or one without the table yet, gives an empty Link, as does
    // a table with no last link.
    if (!db.open(DiagnoseDb(), Database::Mode::ReadOnly) || db.columnsOf(tableName).isEmpty())
        return {};
    return HistoryChain::last(db, tableName, chainedColumns()).value_or(HistoryChain::Link{});
}

QVector<ArchivedCopy> CopiesOfCertificate(const QString &kind, const QString &yearNumber)
{
    QVector<ArchivedCopy> copies;
    Database db;
    if (!db.open(DiagnoseDb(), Database::Mode::ReadOnly) || db.columnsOf(tableName).isEmpty())
        return copies;
    // A number starting with 'C' stands for a chart: "C123" finds the copies of chart 123 that
    // have no year number.
    const bool perPatient = yearNumber.startsWith(u'C');
    Query query(db);
    if (!query.exec(selectRows + (perPatient ? QStringLiteral(" where kind = ? and chart = ? and (yearnumber is null or yearnumber = '')")
                                             : QStringLiteral(" where kind = ? and yearnumber = ?"))
                        + QStringLiteral(" order by printedat, rowid"),
                    {kind, perPatient ? yearNumber.mid(1) : yearNumber}))
        return copies;
    while (query.next())
        copies.append(readCopy(query));
    // Outcomes recorded as events override each row's own outcome, matched by file name; rows
    // without an event keep theirs.
    const QHash<QString, QString> outcomes = CertificateEvents::Outcomes(kind, perPatient ? QString() : yearNumber);
    for (ArchivedCopy &copy : copies)
        copy.outcome = outcomes.value(copy.file, copy.outcome);
    return copies;
}

QHash<QString, QVector<ArchivedCopy>> ArchivedCopiesOf(const QString &kind)
{
    // Groups every copy of a kind under copyKey(number, chart), each group in print order.
    QHash<QString, QVector<ArchivedCopy>> copies;
    Database db;
    if (!db.open(DiagnoseDb(), Database::Mode::ReadOnly) || db.columnsOf(tableName).isEmpty())
        return copies;
    Query query(db);
    if (!query.exec(selectRows + QStringLiteral(" where kind = ? order by printedat, rowid"), {kind}))
        return copies;
    const QHash<QString, QString> outcomes = CertificateEvents::Outcomes(kind);
    while (query.next()) {
        ArchivedCopy copy = readCopy(query);
        copy.outcome = outcomes.value(copy.file, copy.outcome);
        copies[copyKey(copy.yearNumber, copy.chart)].append(copy);
    }
    return copies;
}

QHash<QString, QStringList> CopiesOf(const QString &kind)
{
    // Only the file names of ArchivedCopiesOf, under the same keys and in the same order.
    QHash<QString, QStringList> files;
    const QHash<QString, QVector<ArchivedCopy>> copies = ArchivedCopiesOf(kind);
    for (auto it = copies.cbegin(); it != copies.cend(); ++it) {
        for (const ArchivedCopy &copy : it.value())
            files[it.key()].append(copy.file);
    }
    return files;
}

QString copyKey(const QString &yearNumber, const QString &chart)
{
    // A tab joins the trimmed parts: number "7" with chart "12" gives "7\t12".
    return yearNumber.trimmed() + u'\t' + chart.trimmed();
}

namespace {
// What is wrong with one row's file; nothing when it is the recorded one.
std::optional<Problem::Kind> problemOf(const ArchivedCopy &copy, const QDir &root)
{
    // A row without a file name counts as missing.
    if (copy.file.isEmpty())
        return Problem::Missing;
    if (!isInsideFolder(copy.file))
        return Problem::Outside;
    const QFileInfo file(root.filePath(copy.file));
    if (!file.exists())
        return Problem::Missing;
    // A link inside the folder that leads out of it is no copy the folder keeps.
    if (!file.canonicalFilePath().startsWith(root.canonicalPath() + u'/'))
        return Problem::Outside;
    // A matching hash is all that counts; size and time are looked at only to tell how the file
    // differs.
    if (fileHash(file.filePath()) == copy.sha256)
        return std::nullopt;
    // Without a recorded size or time, the change cannot be narrowed further, so it is Differs.
    if (copy.size < 0 || copy.modified < 0)
        return Problem::Differs;
    // The same size and time with another hash is HashChanged. If the size or time moved too, it
    // is Changed.
    const bool asRecorded = file.size() == copy.size && file.lastModified().toMSecsSinceEpoch() == copy.modified;
    return asRecorded ? Problem::HashChanged : Problem::Changed;
}

// The files under the folder, relative to it, in name order; hidden ones too (a copy left half-written).
QStringList filesUnder(const QDir &root)
{
    QStringList files;
    // Subfolders are walked too, and hidden and system files are included, so a leftover .part
    // shows up as unrecorded.
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = root.relativeFilePath(it.next());
        // The chain's remembered-link file lives in the folder but is not a copy.
        if (file != HistoryChain::rememberedFileName())
            files.append(file);
    }
    files.sort();
    return files;
}
} // namespace

// Three passes, each run only while reading has not failed: every row against its file, then the
// history checks, then every file under the folder against the names the rows give.
QVector<Problem> Verify(int *checked, bool *failed)
{
    QVector<Problem> problems;
    int rows = 0;
    const QDir root(folder());
    QSet<QString> recorded;
    Database db;
    bool readFailed = !db.open(DiagnoseDb(), Database::Mode::ReadOnly);
    // A database without the table gives one NoTable problem, and the row pass is skipped.
    if (!readFailed && db.columnsOf(tableName).isEmpty()) {
        problems.append({Problem::NoTable, ArchivedCopy(), tableName, {}});
    } else if (!readFailed) {
        Query query(db);
        readFailed = !query.exec(selectRows + QStringLiteral(" order by rowid"));
        while (!readFailed && query.next()) {
            ++rows;
            const ArchivedCopy copy = readCopy(query);
            // Names are compared after cleanPath, so "y//a.pdf" in a row still matches the file
            // y/a.pdf.
            recorded.insert(QDir::cleanPath(copy.file));
            if (const auto kind = problemOf(copy, root))
                problems.append({*kind, copy, tableName, {}});
        }
        // An error met while stepping through the rows also counts as a failed read, so a partial
        // list never passes for the whole.
        readFailed = readFailed || db.error().number > 0;
    }
    if (!readFailed)
        problems += HistoryProblems(&readFailed);
    // Files no row names, .part leftovers among them, are reported as Unrecorded. With no table,
    // `recorded` is empty and every file is reported.
    if (!readFailed) {
        for (const QString &file : filesUnder(root)) {
            if (!recorded.contains(file)) {
                ArchivedCopy unrecorded;
                unrecorded.file = file;
                problems.append({Problem::Unrecorded, unrecorded, tableName, {}});
            }
        }
    }
    // `checked` counts the rows read, even when a later step failed.
    if (checked)
        *checked = rows;
    if (failed)
        *failed = readFailed;
    return problems;
}

} // namespace Archive

} // namespace qam
