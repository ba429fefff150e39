// qamdb: a clinic's databases from the command line.
//   qamdb check --root DIR             what is wrong with the clinic's setup, paths, databases and server
//   qamdb copy --root DIR --server C   copies the databases the clinic's configuration names onto a PostgreSQL
//                                      server and counts every table on both sides; with --switch the clinic
//                                      then uses the server, only when every one was copied and counted alike;
//                                      with --resume a copy cut off is finished (see ServerCopy.h)
//   qamdb archive verify --root DIR    checks every archived certificate copy against its recorded hash, names
//                                      the files of the archive folder that no row records, and walks the
//                                      chains of the issuing history to their first broken link
//   qamdb backup ... / restore ...     backs a clinic up into one file, checks a backup, restores one (QamdbBackup.h)
//   qamdb setup list|get|set           reads and writes the clinic's settings (QamdbSetup.h)
//   qamdb history protect --root DIR --admin C   the issuing history on the server: insert-only for the program
//   qamdb key init|export / verify     the clinic's signing key and the check of a certificate's code (QamdbVerify.h)
//   qamdb ledger --from D --to D       the certificates printed over the period, or a CSV of them (QamdbLedger.h)
//   qamdb seal set|remove              the doctor's seal printed over the certificates' "(인)" (QamdbSeal.h)
#include "QamdbSetup.h"
#include "core/DatabaseCheck.h"
#include "core/FileModes.h"
#include "core/QtKorean.h"
#include "core/archive/CertificateArchive.h"
#include "core/archive/HistoryProtection.h"
#include "core/Setup.h"
#include "core/SetupLoader.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"
#include "data/engine/DatabaseServer.h"
#include "data/migration/InsertOnlyTables.h"
#include "data/migration/ServerCopy.h"
#include "QamdbBackup.h"
#include "QamdbLedger.h"
#include "QamdbSeal.h"
#include "QamdbVerify.h"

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
    QList<DatabaseProblem> found = CheckDatabases();
    // Every page of every file is read as well; a file the first look found wrong is not named twice.
    for (const DatabaseProblem &damaged : CheckDatabaseFiles())
        if (std::none_of(found.begin(), found.end(), [&](const DatabaseProblem &p) { return p.local == damaged.local; }))
            found.append(damaged);
    for (const DatabaseProblem &problem : found)
        out() << "  " << problem.setting << " [" << problem.code << "] " << problem.path << ": " << problem.problem
              << Qt::endl;
    problems += int(found.size());
    // Reported, not counted: the clinic decides who may read its folder.
    if (const QStringList open = WorldReadable(ClinicPaths::root()); !open.isEmpty())
        out() << "  다른 계정도 읽을 수 있는 파일이 있습니다 (" << open.first() << (open.size() > 1 ? " 외" : "")
              << "). chmod -R o-rwx " << ClinicPaths::root() << " 로 막으십시오." << Qt::endl;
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
        return problem.table == QStringLiteral("certarchive") ? QStringLiteral("보관 기록 표(certarchive)가 없습니다.")
                                                               : QStringLiteral("발급 이력 표(%1)가 없습니다.").arg(problem.table);
    case Archive::Problem::BrokenLink:
        return QStringLiteral("  연결 끊김(%1): %2").arg(problem.table, problem.detail) + certificate;
    case Archive::Problem::CutShort:
        return QStringLiteral("  기록 잘림(%1): %2").arg(problem.table, problem.detail);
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
        noTable = noTable || (problem.kind == Archive::Problem::NoTable && problem.table == QStringLiteral("certarchive"));
        const bool ofACopy = problem.kind != Archive::Problem::Unrecorded && problem.kind != Archive::Problem::NoTable
                             && problem.kind != Archive::Problem::BrokenLink && problem.kind != Archive::Problem::CutShort;
        rowProblems += ofACopy ? 1 : 0;
    }
    if (failed)
        out() << "보관 기록을 읽을 수 없습니다." << Qt::endl;
    else if (!noTable)
        out() << QStringLiteral("사본 %1건 중 %2건이 기록과 같습니다.").arg(checked).arg(checked - rowProblems) << Qt::endl;
    return problems.isEmpty() && !failed ? 0 : 1;
}

// The issuing history on the clinic's server made insert-only for the program's role.
int protectHistory(const QString &adminConnection)
{
    if (!LoadSetup())
        return 1;
    QString role;
    if (const QString why = Archive::ProtectHistoryOnServer(adminConnection, &role); !why.isEmpty()) {
        out() << why << Qt::endl;
        return 1;
    }
    out() << "발급 이력(certarchive, certevents)은 이제 " << role << " 이(가) 읽고 더하기만 할 수 있습니다 (소유자 "
          << historyOwnerRole << ")." << Qt::endl;
    return 0;
}

// Names the server in the clinic's configuration (setup code of the database server).
bool switchToServer(const QString &connection)
{
    QString error;
    if (!WriteSetupValue(Setup::DatabaseServerCode, connection, &error))
        out() << "설정을 바꾸지 못했습니다: " << error << Qt::endl;
    return error.isEmpty();
}

// What a copy says of a database once it is done with it, after the file it named when it began.
QString copiedLine(const CopiedDatabase &database)
{
    if (database.way == CopiedDatabase::Way::NotCopied)
        return QStringLiteral("-> %1: %2").arg(database.schema, database.problem);
    qint64 rows = 0;
    for (const CopiedTable &table : database.tables)
        rows += table.serverRows;
    const QString what = database.databaseName.isEmpty() ? QStringLiteral("다른 프로그램의 것") : database.databaseName;
    QString line = QStringLiteral("-> %1 (%2): %3행 ").arg(database.schema, what).arg(rows)
                   + (database.ok() ? QStringLiteral("확인") : database.problem);
    if (database.way == CopiedDatabase::Way::Recounted)
        line += QStringLiteral(" (앞서 옮긴 것을 다시 셈)");
    else if (database.way == CopiedDatabase::Way::Redone)
        line += QStringLiteral(" (끝나지 않은 것을 다시 옮김)");
    return line;
}

int copy(const QString &connection, bool switchOver, bool resume)
{
    // The configuration keeps the connection in the clear: a password belongs in ~/.pgpass (or a service file).
    if (switchOver && DatabaseServer::namesPassword(connection)) {
        out() << "암호가 든 연결 문자열은 설정에 적지 않습니다. 암호는 ~/.pgpass 에 두십시오." << Qt::endl;
        return 2;
    }
    // The databases copied are those the configuration names, not whatever files lie in the clinic's folder.
    if (!LoadSetup())
        return 1;
    QStringList files;
    for (const ConfiguredFile &file : ConfiguredDatabaseFiles())
        files.append(file.local);
    out() << DatabaseServer::shownConnection(connection) << " 로 옮깁니다." << Qt::endl;
    CopyProgress progress;
    progress.started = [](const QString &file) { out() << file << " ... " << Qt::flush; };
    progress.done = [](const CopiedDatabase &database) { out() << copiedLine(database) << Qt::endl; };
    const ClinicCopy copied = CopyClinicToServer(connection, files, resume ? CopyMode::Resume : CopyMode::Fresh, progress);
    if (!copied.refused.isEmpty()) {
        out() << copied.refused << Qt::endl;
        return 1;
    }
    const QStringList notCopied = copied.notCopied();
    const qsizetype count = copied.databases.size();
    out() << count << "개 중 " << count - notCopied.size() << "개를 옮겨 행 수를 확인했습니다." << Qt::endl;
    if (!notCopied.isEmpty()) {
        if (switchOver)
            out() << "옮기지 못했거나 행 수가 다른 데이타베이스가 있어 서버로 바꾸지 않았습니다: " << notCopied.join(QStringLiteral(", "))
                  << Qt::endl;
        return 1;
    }
    if (switchOver && !switchToServer(connection))
        return 1;
    if (switchOver)
        out() << "이제 이 진료실은 서버를 씁니다 (설정 " << Setup::DatabaseServerCode << ")." << Qt::endl;
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    KeepNewFilesFromOthers();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(QAM_VERSION));
    installQtKorean(app);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("진료실의 데이타베이스나 발급한 증명서의 보관 사본을 점검하거나, "
                                                    "데이타베이스를 PostgreSQL 서버로 옮깁니다."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("명령"),
                                 QStringLiteral("check (점검) | copy (서버로 옮김) | archive verify (보관 사본 확인) | "
                                                "setup list | setup get CODE | setup set CODE VALUE (설정) | "
                                                "backup (백업) | restore (복원) | key init | key export (서명 키) | "
                                                "verify TEXT-or-FILE (증명서 진위 확인) | history protect (서버의 발급 이력 보호) | "
                                                "ledger (제증명 발급대장) | seal set FILE | seal remove (의사 도장)"));
    parser.addOption({QStringLiteral("root"), QStringLiteral("진료실 폴더."), QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("server"), QStringLiteral("copy: 서버의 libpq 연결 문자열."),
                      QStringLiteral("CONNECTION")});
    parser.addOption({QStringLiteral("switch"), QStringLiteral("copy: 옮긴 뒤 진료실이 서버를 쓰게 합니다.")});
    parser.addOption({QStringLiteral("resume"),
                      QStringLiteral("copy: 중단된 옮기기를 이어서 합니다 (끝난 것은 다시 세고, 끝나지 않은 것은 "
                                     "지우고 다시 옮기며, 기록에 없는 스키마에는 손대지 않습니다).")});
    parser.addOption({QStringLiteral("admin"),
                      QStringLiteral("history protect: 역할을 만들고 표를 넘겨줄 수 있는 서버 관리자의 연결 문자열."),
                      QStringLiteral("CONNECTION")});
    parser.addOption({QStringLiteral("key"), QStringLiteral("verify: 진료실의 공개 키 파일 (key export 로 내보낸 것)."),
                      QStringLiteral("PUBLIC")});
    AddBackupOptions(parser);
    AddLedgerOptions(parser);
    AddSealOptions(parser);
    parser.process(app);
    const QStringList commands = parser.positionalArguments();
    if (const int done = RunBackupCommand(parser, check); done >= 0)
        return done;
    // A certificate is checked anywhere with the clinic's public key; at the clinic, against its records too.
    if (commands.size() == 2 && commands.first() == QStringLiteral("verify")) {
        if (parser.isSet(QStringLiteral("root")))
            ClinicPaths::setRoot(parser.value(QStringLiteral("root")));
        return runVerifyCommand(commands.at(1), parser.value(QStringLiteral("key")), parser.isSet(QStringLiteral("root")),
                                out());
    }
    if (const int done = RunLedgerCommand(parser, out()); done >= 0)
        return done;
    if (commands.isEmpty() || !parser.isSet(QStringLiteral("root")))
        parser.showHelp(2);
    ClinicPaths::setRoot(parser.value(QStringLiteral("root")));
    if (commands == QStringList{QStringLiteral("archive"), QStringLiteral("verify")})
        return verifyArchive();
    if (commands == QStringList{QStringLiteral("history"), QStringLiteral("protect")} && parser.isSet(QStringLiteral("admin")))
        return protectHistory(parser.value(QStringLiteral("admin")));
    if (commands.first() == QStringLiteral("setup"))
        return runSetupCommand(commands.mid(1), out());
    if (commands.first() == QStringLiteral("seal"))
        return runSealCommand(commands.mid(1), parser, out());
    if (commands.first() == QStringLiteral("key")) {
        const int done = runKeyCommand(commands.mid(1), out());
        if (done == 2)
            parser.showHelp(2);
        return done;
    }
    if (commands.size() != 1)
        parser.showHelp(2);
    if (commands.first() == QStringLiteral("check"))
        return check();
    if (commands.first() == QStringLiteral("copy") && parser.isSet(QStringLiteral("server")))
        return copy(parser.value(QStringLiteral("server")), parser.isSet(QStringLiteral("switch")),
                    parser.isSet(QStringLiteral("resume")));
    parser.showHelp(2);
}
