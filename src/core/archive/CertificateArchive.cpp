#include "CertificateArchive.h"

#include "core/Setup.h"
#include "core/seams/Clock.h"
#include "data/catalogue/Schema.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace qam::Archive {

namespace {
const QString tableName = QStringLiteral("certarchive");

// The archive's table, kept beside the certificates so that every workstation of a clinic sees the same rows.
const TableLayout &archiveLayout()
{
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
        table.indexes.append({QStringLiteral("kindnumber"), {QStringLiteral("kind"), QStringLiteral("yearnumber")}});
        return table;
    }();
    return layout;
}

QString safePart(const QString &text)
{
    QString part;
    for (const QChar c : text)
        part += (c.isLetterOrNumber() || c == u'-') ? c : u'_';
    return part;
}

ArchivedCopy readCopy(const Query &query)
{
    ArchivedCopy copy;
    copy.kind = query.text(0);
    copy.yearNumber = query.text(1);
    copy.chart = query.text(2);
    copy.patientName = query.text(3);
    copy.issueDate = query.text(4);
    copy.printedAt = query.text(5);
    copy.user = query.text(6);
    copy.pages = query.value(7).toInt();
    copy.copies = query.value(8).toInt();
    copy.sha256 = query.text(9);
    copy.file = query.text(10);
    return copy;
}

const QString selectColumns = QStringLiteral(
    "select kind, yearnumber, chart, patientname, issuedate, printedat, username, pages, copies, sha256, filename "
    "from certarchive");
} // namespace

QString folder()
{
    const QString configured = Setup::text(Setup::ArchiveFolderCode);
    return configured.isEmpty() ? QDir(ClinicPaths::root()).filePath(QStringLiteral("archive"))
                                : ClinicPaths::resolve(configured);
}

QString newFileName(const QString &kind, const QString &yearNumber, const QString &chart)
{
    const QDateTime now = Clock::now();
    const bool numbered = !yearNumber.trimmed().isEmpty();
    const QString year = numbered ? yearNumber.left(4) : now.toString(QStringLiteral("yyyy"));
    const QString base = year + u'/' + safePart(kind) + u'_'
                         + (numbered ? safePart(yearNumber) : QStringLiteral("chart-") + safePart(chart)) + u'_'
                         + now.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QDir root(folder());
    QString name = base + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(root.filePath(name)); ++n)
        name = base + QStringLiteral("_%1.pdf").arg(n);
    return name;
}

QString fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

QString currentUser()
{
    // The account's name, not $USER: a program started from another account's shell still names its own.
    if (const passwd *account = getpwuid(geteuid()); account && account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
    return qEnvironmentVariable("USER");
}

int Record(const ArchivedCopy &copy, QString *error)
{
    Database db;
    const auto failed = [&db, error] {
        if (error)
            *error = QStringLiteral("%1 (%2)").arg(db.error().description).arg(db.error().number);
        return db.error().number > 0 ? db.error().number : 1;
    };
    if (!db.open(DiagnoseDb(), Database::Mode::ReadWrite))
        return failed();
    if (!db.beginTransaction(true))
        return failed();
    if (db.columnsOf(tableName).isEmpty() && !Schema::createTable(db, archiveLayout())) {
        const int number = failed();
        db.rollback();
        return number;
    }
    const int added = db.execute(
        QStringLiteral("insert into certarchive (kind, yearnumber, chart, patientname, issuedate, printedat, username, "
                       "pages, copies, sha256, filename) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {copy.kind, copy.yearNumber, copy.chart, copy.patientName, copy.issueDate, copy.printedAt, copy.user,
         copy.pages, copy.copies, copy.sha256, copy.file});
    if (added != 1 || !db.commit()) {
        const int number = failed();
        db.rollback();
        return number;
    }
    return 0;
}

QHash<QString, QStringList> CopiesOf(const QString &kind)
{
    QHash<QString, QStringList> copies;
    Database db;
    if (!db.open(DiagnoseDb(), Database::Mode::ReadOnly) || db.columnsOf(tableName).isEmpty())
        return copies;
    Query query(db);
    if (!query.exec(selectColumns + QStringLiteral(" where kind = ? order by printedat, rowid"), {kind}))
        return copies;
    while (query.next())
        copies[copyKey(query.text(1), query.text(2))].append(query.text(10));
    return copies;
}

QString copyKey(const QString &yearNumber, const QString &chart)
{
    return yearNumber.trimmed() + u'\t' + chart.trimmed();
}

QVector<Problem> Verify(int *checked, bool *failed)
{
    QVector<Problem> problems;
    int rows = 0;
    Database db;
    bool readFailed = !db.open(DiagnoseDb(), Database::Mode::ReadOnly);
    if (!readFailed && !db.columnsOf(tableName).isEmpty()) {
        Query query(db);
        readFailed = !query.exec(selectColumns + QStringLiteral(" order by rowid"));
        const QDir root(folder());
        while (!readFailed && query.next()) {
            ++rows;
            const ArchivedCopy copy = readCopy(query);
            const QString path = root.filePath(copy.file);
            if (!QFileInfo::exists(path))
                problems.append({Problem::Missing, copy});
            else if (fileHash(path) != copy.sha256)
                problems.append({Problem::Changed, copy});
        }
        readFailed = readFailed || db.error().number > 0;
    }
    if (checked)
        *checked = rows;
    if (failed)
        *failed = readFailed;
    return problems;
}

} // namespace qam::Archive
