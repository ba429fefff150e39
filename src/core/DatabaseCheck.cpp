#include "DatabaseCheck.h"

#include "Setup.h"
#include "core/seams/Messages.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"
#include "data/engine/DatabaseServer.h"
#include "data/engine/TableRecordSet.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace qam {

namespace {
struct CheckedSetting {
    int code;
    const char *label;      // what the clinic calls the database
    const char *name;       // the setting's name in the program, if it has one
    const char *database;   // the catalogue's logical database ("" for one it does not describe); null for a prefix
    // For a prefix: what follows it in the names of the files the program builds from it (before ".mdb").
    const char *suffix = nullptr;
    // A database of another program of the suite: a clinic without it leaves the setting out.
    bool optional = false;
};

// Every database the configuration names, in one list for the check and for the copy onto a server.
constexpr CheckedSetting checkedSettings[] = {
    {Setup::PostDbCode, "우편번호", "PostDb", "Post"},
    {Setup::JohapDbCode, "보험자", "JohapDb", "Johap"},
    {Setup::DisDbCode, "상병코드", "DisDb", "Dis"},
    {Setup::MediDbCode, "수가자료", "MediDb", "Medi"},
    {Setup::HolidayDbCode, "공휴일과 일정", "HolidayDb", "Holiday"},
    {Setup::SelectDbCode, "상용코드 묶음", "SelectDb", "Select"},
    {Setup::PersonDbCode, "환자 자료", "PersonDb", "Person"},
    {Setup::ReserveDbCode, "예약", "ReserveDb", "reserve"},
    // The year in four digits ("List2026.mdb").
    {Setup::ListDbPrefixCode, "연도별 접수대장", "ListDbPrefix", nullptr, R"(\d{4})"},
    // The year's last two digits and the month ("Cht2612.mdb").
    {Setup::ChartDbPrefixCode, "월별 챠트", "ChartDbPrefix", nullptr, R"(\d\d(0[1-9]|1[0-2]))"},
    {Setup::PictureDbCode, "사진 자료", "PictureDb", "", nullptr, true},
    {Setup::VaccineListDbCode, "예방접종 대장", "", "Vaccine"},
    {Setup::DiagnoseDbCode, "진단서", "DiagnoseDb", "Diagnose"},
};

QString settingLabel(const CheckedSetting &checked)
{
    QString label = QString::fromUtf8(checked.label);
    if (*checked.name)
        label += QStringLiteral(" (%1)").arg(QString::fromLatin1(checked.name));
    return label;
}

QString engineProblem(const EngineError &error)
{
    return QStringLiteral("%1 (오류 %2)").arg(error.description.trimmed()).arg(error.number);
}

// The folder a prefix ("c:\qam\db\List") builds its files in.
QString prefixFolder(const QString &prefix)
{
    QString path = prefix.trimmed();
    path.replace(u'\\', u'/');
    const int slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return ClinicPaths::root();
    return ClinicPaths::resolve(slash == 0 ? QStringLiteral("/") : path.left(slash));
}

// The files there are of a prefix's databases, in name order: the prefix's last part (any case, as the
// configuration was written where case does not matter) followed by what the program puts after it.
QStringList prefixFiles(const QString &prefix, const char *suffix)
{
    QString path = prefix.trimmed();
    path.replace(u'\\', u'/');
    const QString start = path.mid(path.lastIndexOf(u'/') + 1);
    const QRegularExpression name(u'^' + QRegularExpression::escape(start) + QString::fromLatin1(suffix)
                                      + QStringLiteral(R"(\.mdb$)"),
                                  QRegularExpression::CaseInsensitiveOption);
    const QDir folder(prefixFolder(prefix));
    QStringList files;
    for (const QString &file : folder.entryList(QDir::Files, QDir::Name))
        if (name.match(file).hasMatch())
            files.append(folder.filePath(file));
    return files;
}

// What is wrong with the database file of a setting; empty when it can be used.
QString databaseProblem(const QString &configured, const QString &local, const QString &databaseName)
{
    if (DatabaseServer::serves(configured)) {
        if (!Database::exists(configured))
            return QStringLiteral("서버에 데이타베이스(%1)가 없습니다.").arg(DatabaseServer::schemaFor(configured));
    } else {
        const QFileInfo file(local);
        if (!file.exists())
            return QStringLiteral("파일이 없습니다.");
        if (file.isDir())
            return QStringLiteral("파일이 아니라 폴더입니다.");
    }
    Database db;
    if (!db.open(configured, Database::Mode::ReadOnly))
        return engineProblem(db.error());
    // Opening reads nothing yet; the first table read tells a file that is not a database.
    // On a server a table the role may not read is told from a missing one.
    QStringList missing, refused;
    const TableCatalogue &catalogue = TableCatalogue::instance();
    for (int table : catalogue.tablesOf(databaseName)) {
        const QString name = catalogue.layout(table).tableName;
        TableRecordSet rows(db);
        if (rows.open(name))
            continue;
        if (db.error().number == EngineErrorNumber::TableNotFound)
            missing.append(name);
        else if (db.error().number == EngineErrorNumber::PermissionDenied)
            refused.append(name);
        else
            return engineProblem(db.error());
    }
    QStringList problems;
    if (!missing.isEmpty())
        problems.append(QStringLiteral("테이블이 없습니다: %1").arg(missing.join(QStringLiteral(", "))));
    if (!refused.isEmpty())
        problems.append(QStringLiteral("권한이 없습니다: %1").arg(refused.join(QStringLiteral(", "))));
    return problems.join(QStringLiteral("; "));
}

// What SQLite's quick check finds in a database file, named by the file under the root; empty when it is whole.
QString damage(const QString &local)
{
    Database db;
    if (!db.open(local, Database::Mode::ReadOnly))
        return engineProblem(db.error());
    const QStringList found = db.quickCheck();
    if (found.isEmpty())
        return {};
    // SQLite heads its first finding with the database it checked ("*** in database main ***").
    QString first = found.first();
    if (first.startsWith(QStringLiteral("***")) && first.contains(u'\n'))
        first = first.section(u'\n', 1);
    return QStringLiteral("'%1' 파일이 손상되었습니다: %2")
        .arg(QDir(ClinicPaths::root()).relativeFilePath(local), first.trimmed());
}
} // namespace

QString DatabaseSettingLabel(int code)
{
    for (const CheckedSetting &checked : checkedSettings)
        if (checked.code == code)
            return settingLabel(checked);
    return {};
}

QList<DatabaseProblem> CheckDatabases()
{
    QList<DatabaseProblem> problems;
    // A server that does not answer is one problem, not every database it holds missing.
    if (QString reason; !Database::reachServer(&reason)) {
        DatabaseProblem server;
        server.code = Setup::DatabaseServerCode;
        server.setting = QStringLiteral("데이타베이스 서버");
        server.path = DatabaseServer::shownConnection(DatabaseServer::connection());
        server.problem = QStringLiteral("서버에 연결할 수 없습니다: %1").arg(reason);
        problems.append(server);
        return problems;
    }
    for (const CheckedSetting &checked : checkedSettings) {
        DatabaseProblem found;
        found.code = checked.code;
        found.setting = settingLabel(checked);
        found.path = Setup::text(checked.code);
        if (found.path.isEmpty() && checked.optional)
            continue;
        if (found.path.isEmpty()) {
            found.problem = QStringLiteral("설정이 없습니다.");
        } else if (!checked.database) {
            // The yearly and monthly databases go by a name prefix: a folder on disk, nothing on a server.
            found.local = prefixFolder(found.path);
            if (!DatabaseServer::isServer() && !QFileInfo(found.local).isDir())
                found.problem = QStringLiteral("폴더가 없습니다.");
        } else {
            found.local = ClinicPaths::resolveDatabase(found.path);
            found.problem = databaseProblem(found.path, found.local, QString::fromLatin1(checked.database));
        }
        if (!found.problem.isEmpty())
            problems.append(found);
    }
    return problems;
}

QList<ConfiguredFile> ConfiguredDatabaseFiles()
{
    QList<ConfiguredFile> files;
    for (const CheckedSetting &checked : checkedSettings) {
        ConfiguredFile file;
        file.code = checked.code;
        file.setting = settingLabel(checked);
        file.path = Setup::text(checked.code);
        if (file.path.isEmpty())
            continue;
        const QStringList locals = checked.database ? QStringList{ClinicPaths::resolveDatabase(file.path)}
                                                    : prefixFiles(file.path, checked.suffix);
        for (const QString &local : locals) {
            file.local = local;
            files.append(file);
        }
    }
    return files;
}

QList<DatabaseProblem> CheckDatabaseFiles()
{
    QList<DatabaseProblem> problems;
    if (DatabaseServer::isServer())
        return problems; // the server keeps its own pages
    for (const ConfiguredFile &file : ConfiguredDatabaseFiles()) {
        if (!QFileInfo(file.local).isFile())
            continue;
        DatabaseProblem found{file.code, file.setting, file.path, file.local, damage(file.local)};
        if (!found.problem.isEmpty())
            problems.append(found);
    }
    return problems;
}

QString DatabaseProblemsText(const QList<DatabaseProblem> &problems)
{
    if (problems.isEmpty())
        return {};
    QString text = QStringLiteral("다음 데이타베이스를 쓸 수 없습니다. 설정을 확인 하세요.\n");
    for (const DatabaseProblem &p : problems) {
        QString where = p.path.isEmpty() ? QStringLiteral("(없음)") : p.path;
        if (!p.local.isEmpty() && p.local != p.path)
            where += QStringLiteral(" → ") + p.local;
        text += QStringLiteral("\n[%1] %2\n    %3\n    %4\n").arg(p.code).arg(p.setting, where, p.problem);
    }
    text += QStringLiteral("\n나머지 기능은 그대로 쓸 수 있습니다.");
    return text;
}

QList<DatabaseProblem> ReportDatabaseProblems()
{
    const QList<DatabaseProblem> problems = CheckDatabases();
    if (!problems.isEmpty()) {
        Message message;
        message.text = DatabaseProblemsText(problems);
        message.icon = MessageIcon::Warning;
        messages().show(message);
    }
    return problems;
}

} // namespace qam
