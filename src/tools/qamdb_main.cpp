// qamdb: a clinic's databases from the command line.
//   qamdb check --root DIR             what is wrong with the clinic's setup, paths, databases and server
//   qamdb copy --root DIR --server C   copies the clinic's database files onto a PostgreSQL server and counts
//                                      every table on both sides; with --switch the clinic then uses the server
//   qamdb archive verify --root DIR    checks every archived certificate copy against its recorded hash and
//                                      names the files of the archive folder that no row records
#include "core/DatabaseCheck.h"
#include "core/QtKorean.h"
#include "core/archive/CertificateArchive.h"
#include "core/Setup.h"
#include "core/SetupLoader.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"
#include "data/engine/DatabaseServer.h"
#include "data/engine/TableRecordSet.h"
#include "data/migration/ServerCopy.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

using namespace qam;

namespace {
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

int check()
{
    if (!LoadSetup())
        return 1;
    int problems = 0;
    if (DatabaseServer::isServer()) {
        out() << "데이타베이스 서버: " << DatabaseServer::shownConnection(DatabaseServer::connection()) << Qt::endl;
    } else {
        out() << "데이타베이스: " << ClinicPaths::root() << " 의 파일" << Qt::endl;
    }
    const QList<DatabaseProblem> found = CheckDatabases();
    for (const DatabaseProblem &problem : found)
        out() << "  " << problem.setting << " [" << problem.code << "] " << problem.path << ": " << problem.problem
              << Qt::endl;
    problems += int(found.size());
    out() << (problems == 0 ? QStringLiteral("이상 없습니다.") : QStringLiteral("문제 %1건").arg(problems)) << Qt::endl;
    return problems == 0 ? 0 : 1;
}

// One line of the verify report: what is wrong, the file, and the certificate its row names.
QString problemLine(const Archive::Problem &problem)
{
    const ArchivedCopy &copy = problem.copy;
    const QString certificate = QStringLiteral(" (%1 %2, %3 %4, %5)")
                                    .arg(copy.kind, copy.yearNumber, copy.chart, copy.patientName, copy.printedAt);
    switch (problem.kind) {
    case Archive::Problem::Missing:
        return QStringLiteral("  없음: ") + copy.file + certificate;
    case Archive::Problem::Changed:
        return QStringLiteral("  바뀜: ") + copy.file + certificate + QStringLiteral(" 기록한 뒤 파일이 바뀌었습니다.");
    case Archive::Problem::HashChanged:
        return QStringLiteral("  기록 바뀜: ") + copy.file + certificate
               + QStringLiteral(" 파일은 기록한 때 그대로인데 기록된 해시가 다릅니다.");
    case Archive::Problem::Differs:
        return QStringLiteral("  해시 다름: ") + copy.file + certificate
               + QStringLiteral(" 파일과 기록 중 어느 쪽이 바뀌었는지 알 수 없습니다.");
    case Archive::Problem::Outside:
        return QStringLiteral("  폴더 밖: ") + copy.file + certificate;
    case Archive::Problem::Unrecorded:
        return QStringLiteral("  기록 없는 파일: ") + copy.file;
    case Archive::Problem::NoTable:
        return QStringLiteral("보관 기록 표(certarchive)가 없습니다.");
    }
    return {};
}

// Every recorded copy and every file of the folder looked at; what is wrong is listed. Exit code 1 when anything
// is, and when there is no archive table to check against.
int verifyArchive()
{
    if (!LoadSetup())
        return 1;
    int checked = 0;
    bool failed = false;
    const QVector<Archive::Problem> problems = Archive::Verify(&checked, &failed);
    out() << "보관 폴더: " << Archive::folder() << Qt::endl;
    int rowProblems = 0;
    bool noTable = false;
    for (const Archive::Problem &problem : problems) {
        out() << problemLine(problem) << Qt::endl;
        noTable = noTable || problem.kind == Archive::Problem::NoTable;
        rowProblems += problem.kind == Archive::Problem::Unrecorded || problem.kind == Archive::Problem::NoTable ? 0 : 1;
    }
    if (failed)
        out() << "보관 기록을 읽을 수 없습니다." << Qt::endl;
    else if (!noTable)
        out() << QStringLiteral("사본 %1건 중 %2건이 기록과 같습니다.").arg(checked).arg(checked - rowProblems) << Qt::endl;
    return problems.isEmpty() && !failed ? 0 : 1;
}

// Names the server in the clinic's configuration (setup code of the database server).
bool switchToServer(const QString &connection)
{
    Database setup;
    TableRecordSet rows(setup);
    const QString code = QString::number(Setup::DatabaseServerCode);
    if (!setup.open(QStringLiteral("c:\\qam\\setup.mdb"), Database::Mode::ReadWrite) || !rows.open(QStringLiteral("setup"))
        || !setup.beginTransaction(true))
        return false;
    setup.execute(QStringLiteral("delete from setup where code = ?"), {code.toInt()});
    rows.addNew();
    rows.setValue(QStringLiteral("Code"), code.toInt());
    rows.setValue(QStringLiteral("Nm"), connection);
    rows.update();
    setup.finishTransaction();
    if (setup.error().isSet())
        out() << "설정을 바꾸지 못했습니다: " << setup.error().description << Qt::endl;
    return !setup.error().isSet();
}

int copy(const QString &connection, bool switchOver)
{
    // The configuration keeps the connection in the clear: a password belongs in ~/.pgpass (or a service file).
    if (switchOver && DatabaseServer::namesPassword(connection)) {
        out() << "암호가 든 연결 문자열은 설정에 적지 않습니다. 암호는 ~/.pgpass 에 두십시오." << Qt::endl;
        return 2;
    }
    out() << DatabaseServer::shownConnection(connection) << " 로 옮깁니다." << Qt::endl;
    int failed = 0;
    const QVector<CopiedDatabase> copied = CopyClinicToServer(connection, [](const QString &file) {
        out() << file << " ... " << Qt::flush;
    });
    for (const CopiedDatabase &database : copied) {
        qint64 rows = 0;
        for (const CopiedTable &table : database.tables)
            rows += table.serverRows;
        const QString what = database.databaseName.isEmpty() ? QStringLiteral("다른 프로그램의 것") : database.databaseName;
        out() << database.file << " -> " << database.schema << " (" << what << "): " << rows << "행 "
              << (database.ok() ? QStringLiteral("확인") : database.problem) << Qt::endl;
        failed += database.ok() ? 0 : 1;
    }
    out() << copied.size() << "개 중 " << copied.size() - failed << "개를 옮겨 행 수를 확인했습니다." << Qt::endl;
    if (failed > 0)
        return 1;
    if (switchOver && !switchToServer(connection))
        return 1;
    if (switchOver)
        out() << "이제 이 진료실은 서버를 씁니다 (설정 " << Setup::DatabaseServerCode << ")." << Qt::endl;
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(QAM_VERSION));
    installQtKorean(app);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("진료실의 데이타베이스나 발급한 증명서의 보관 사본을 점검하거나, "
                                                    "데이타베이스를 PostgreSQL 서버로 옮깁니다."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("명령"),
                                 QStringLiteral("check (점검) | copy (서버로 옮김) | archive verify (보관 사본 확인)"));
    parser.addOption({QStringLiteral("root"), QStringLiteral("진료실 폴더."), QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("server"), QStringLiteral("copy: 서버의 libpq 연결 문자열."),
                      QStringLiteral("CONNECTION")});
    parser.addOption({QStringLiteral("switch"), QStringLiteral("copy: 옮긴 뒤 진료실이 서버를 쓰게 합니다.")});
    parser.process(app);
    const QStringList commands = parser.positionalArguments();
    if (commands.isEmpty() || !parser.isSet(QStringLiteral("root")))
        parser.showHelp(2);
    ClinicPaths::setRoot(parser.value(QStringLiteral("root")));
    if (commands == QStringList{QStringLiteral("archive"), QStringLiteral("verify")})
        return verifyArchive();
    if (commands.size() != 1)
        parser.showHelp(2);
    if (commands.first() == QStringLiteral("check"))
        return check();
    if (commands.first() == QStringLiteral("copy") && parser.isSet(QStringLiteral("server")))
        return copy(parser.value(QStringLiteral("server")), parser.isSet(QStringLiteral("switch")));
    parser.showHelp(2);
}
