#include "codedata/DiseaseCodes.h"
#include "codedata/FeeItems.h"
#include "core/DatabaseCheck.h"
#include "core/Setup.h"
#include "core/SetupLoader.h"
#include "core/store/CertificateStore.h"
#include "core/store/PhraseStore.h"
#include "data/engine/Database.h"
#include "data/engine/DatabaseServer.h"
#include "data/engine/PgConnections.h"
#include "data/migration/ServerCopy.h"
#include "framework/chart/ChartHistory.h"
#include "framework/patient/PatientIdentification.h"
#include "search/PatientSearches.h"
#include "support/DemoFixture.h"
#include "support/PgTestServer.h"
#include "support/ScriptedMessages.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <libpq-fe.h>
#include <signal.h>

using namespace qam;

namespace {
// What the windows read from a clinic, as texts: patients found, a patient's visits and chart history, the
// takings of a month, the disease and fee searches, the phrases and the next certificate number.
QStringList readings()
{
    QStringList read;
    for (const PatientListRow &row : NameIndex(PatientField::Name, QStringLiteral("김"), true))
        read << row.code + u' ' + row.name + u' ' + row.address;
    for (const PatientListRow &row : NameIndex(PatientField::Chart, QStringLiteral("10001"), false))
        read << row.code + u' ' + row.id;
    const QVector<Visit> visits = LoadVisitHistory(QStringLiteral("100001"));
    for (const Visit &visit : visits)
        read << visit.date + u' ' + QString::number(visit.tprice);
    for (const HistoryRow &row : ChartHistoryRows(QStringLiteral("202612"), QStringLiteral("100001"), visits, {1, 0, 0}))
        read << QStringList(row.text.begin(), row.text.end()).join(u'|');
    const Payments payments = PaymentsOf(QDate(2026, 11, 1), QDate(2026, 11, 30), {});
    read << QString::number(payments.rows.size()) + u' ' + QString::number(payments.received);
    DiseaseSearch diseases;
    diseases.nameKo = QStringLiteral("염");
    for (const DiseaseRow &row : SearchDiseases(DiseaseField::NameKo, diseases))
        read << row.code + u' ' + row.nameKo;
    FeeSearch fees;
    fees.code = QStringLiteral("aa1");
    for (const FeeRow &row : SearchFeeItems(FeeTrigger::Code, fees, FeeGrid::Items).rows)
        read << row.code + u' ' + row.nameKo + u' ' + row.prices.join(u',');
    for (const Phrase &phrase : LoadPhrases())
        read << phrase.code + u' ' + phrase.text;
    read << NextCertificateNumber(QStringLiteral("2026-12-13"), QStringLiteral("02"));
    return read;
}

QStringList configuredFiles()
{
    QStringList files;
    for (const ConfiguredFile &file : ConfiguredDatabaseFiles())
        files.append(file.local);
    return files;
}

// `qamdb copy` on the clinic, run to its end: its exit code, with what it wrote in `output`.
int runCopy(const QString &root, const QString &server, const QStringList &options, QString *output)
{
    QProcess qamdb;
    qamdb.setProcessChannelMode(QProcess::MergedChannels);
    qamdb.start(QStringLiteral(QAMDB),
                QStringList{QStringLiteral("copy"), QStringLiteral("--root"), root, QStringLiteral("--server"), server}
                    + options);
    if (!qamdb.waitForFinished(300000))
        return -1;
    *output = QString::fromUtf8(qamdb.readAll());
    return qamdb.exitStatus() == QProcess::NormalExit ? qamdb.exitCode() : -1;
}

// The first value a query on the server gives ("" for none; "error" when the server refused it).
QString serverValue(const QString &server, const QString &sql)
{
    QString value;
    return PgTestServer::instance().execute(server, sql, &value) ? value : QStringLiteral("error");
}

// The server the clinic's configuration names ("" for its files), as the program reads it at its start.
QString configuredServer()
{
    LoadSetup();
    const QString server = Setup::text(Setup::DatabaseServerCode);
    DatabaseServer::setConnection(QString());
    return server;
}
} // namespace

// The demo clinic moved onto a PostgreSQL server: every database and row there, and the windows' reads the same
// as from the files.
class TestServerCopy : public QObject {
    Q_OBJECT

private slots:
    void demoClinicCopiedAndReadAlike()
    {
        DemoFixture clinic;
        QString error;
        QVERIFY2(clinic.create(&error), qPrintable(error));
        const QString server = PgTestServer::instance().createDatabase();
        QVERIFY2(!server.isEmpty(), qPrintable(PgTestServer::instance().error()));
        const QStringList fromFiles = readings();
        QVERIFY(fromFiles.size() > 100);

        int files = 0;
        for (QDirIterator it(clinic.root(), {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext(); it.next())
            ++files;
        const QVector<CopiedDatabase> copied = CopyClinicToServer(server, configuredFiles()).databases;
        QCOMPARE(copied.size(), files - 1); // all but the configuration
        qint64 rows = 0;
        for (const CopiedDatabase &database : copied) {
            QVERIFY2(database.ok(), qPrintable(database.file + u' ' + database.problem));
            for (const CopiedTable &table : database.tables) {
                QCOMPARE(table.serverRows, table.fileRows);
                rows += table.serverRows;
            }
        }
        QVERIFY(rows > 10000);

        DatabaseServer::setConnection(server);
        QCOMPARE(readings(), fromFiles);
        QVERIFY(CheckDatabases().isEmpty());
        // A database missing on the server is named by the check.
        PGconn *admin = PgConnections::lease(server, &error);
        PQclear(PgConnections::run(admin, QStringLiteral("DROP SCHEMA db_holiday CASCADE")));
        PgConnections::release(admin);
        const QList<DatabaseProblem> problems = CheckDatabases();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().code, int(Setup::HolidayDbCode));
        QVERIFY2(problems.first().problem.contains(QStringLiteral("db_holiday")), qPrintable(problems.first().problem));

        // Copying again leaves what is on the server alone.
        ScriptedMessages messages;
        messages.allowUnexpected();
        const QVector<CopiedDatabase> again = CopyClinicToServer(server, configuredFiles()).databases;
        QVERIFY(std::all_of(again.begin(), again.end(), [](const CopiedDatabase &database) {
            return database.file.endsWith(QStringLiteral("Holiday.mdb"), Qt::CaseInsensitive) ? database.ok() : !database.ok();
        }));
        DatabaseServer::setConnection(QString());
        PgConnections::closeIdle();
        PgTestServer::instance().dropDatabase(server);
    }

    // What is copied is what the configuration names: a stray file in the clinic's folder stays behind, and a
    // named database without its file keeps the clinic off the server.
    void onlyTheConfiguredDatabasesAndAMissingOneBlocksTheSwitch()
    {
        DemoFixture clinic;
        QString error;
        QVERIFY2(clinic.create(&error), qPrintable(error));
        const QString server = PgTestServer::instance().createDatabase();
        QVERIFY2(!server.isEmpty(), qPrintable(PgTestServer::instance().error()));
        QVERIFY(QFile::copy(clinic.file(QStringLiteral("db/Person.mdb")), clinic.file(QStringLiteral("backup_old.mdb"))));
        QVERIFY(QFile::remove(clinic.file(QStringLiteral("db/Picture.mdb"))));

        QString output;
        QCOMPARE(runCopy(clinic.root(), server, {QStringLiteral("--switch")}, &output), 1);
        QVERIFY2(output.contains(QStringLiteral("서버로 바꾸지 않았습니다: db/Picture.mdb")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("db/Picture.mdb ... -> db_picture: 파일이 없습니다.\n")),
                 qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("backup_old")), qPrintable(output));
        QCOMPARE(serverValue(server, QStringLiteral("select count(*) from pg_namespace where nspname = 'backup_old'")),
                 QStringLiteral("0"));
        // Everything else is there, counted alike.
        QCOMPARE(serverValue(server, QStringLiteral("select count(*) from pg_namespace where nspname = 'db_person'")),
                 QStringLiteral("1"));
        QVERIFY2(output.contains(QStringLiteral("개를 옮겨 행 수를 확인했습니다.")), qPrintable(output));
        QCOMPARE(configuredServer(), QString());
        PgTestServer::instance().dropDatabase(server);
    }

    // A copy killed half way is finished by --resume: what was finished is counted again, what was begun is
    // removed and copied anew, and a schema no copy made is left as it is and keeps the clinic off the server.
    void anInterruptedCopyIsResumed()
    {
        DemoFixture clinic;
        QString error;
        QVERIFY2(clinic.create(&error), qPrintable(error));
        const QString server = PgTestServer::instance().createDatabase();
        QVERIFY2(!server.isEmpty(), qPrintable(PgTestServer::instance().error()));
        {
            // The insurers' file, copied second, is made large enough to be caught in the middle.
            Database johap;
            QVERIFY(johap.open(clinic.file(QStringLiteral("db/Johap.mdb")), Database::Mode::ReadWrite));
            QVERIFY(johap.execute(QStringLiteral("CREATE TABLE bulk (n INTEGER, t TEXT)")) >= 0);
            QVERIFY(johap.execute(QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k "
                                                 "WHERE n < 600000) INSERT INTO bulk SELECT n, 'row ' || n FROM k"))
                    > 0);
        }

        QProcess qamdb;
        qamdb.setProcessChannelMode(QProcess::MergedChannels);
        qamdb.start(QStringLiteral(QAMDB), {QStringLiteral("copy"), QStringLiteral("--root"), clinic.root(),
                                            QStringLiteral("--server"), server});
        QString output;
        while (!output.contains(QStringLiteral("db/Johap.mdb ... ")) && qamdb.waitForReadyRead(60000))
            output += QString::fromUtf8(qamdb.readAll());
        QVERIFY2(output.contains(QStringLiteral("db/Post.mdb ... -> db_post (Post): ")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("db/Johap.mdb ... ")), qPrintable(output));
        // Killed once its rows are going in.
        QTRY_COMPARE_WITH_TIMEOUT(serverValue(server, QStringLiteral("select count(*) from pg_tables where schemaname = "
                                                                     "'db_johap' and tablename = 'bulk'")),
                                  QStringLiteral("1"), 60000);
        ::kill(pid_t(qamdb.processId()), SIGKILL);
        QVERIFY(qamdb.waitForFinished(30000));
        QCOMPARE(serverValue(server, QStringLiteral("select finished <> '' from qam_copy.journal where schemaname = 'db_post'")),
                 QStringLiteral("t"));
        QCOMPARE(serverValue(server, QStringLiteral("select coalesce(finished, 'none') from qam_copy.journal "
                                                    "where schemaname = 'db_johap'")),
                 QStringLiteral("none"));

        // A plain copy does not go over it.
        QCOMPARE(runCopy(clinic.root(), server, {}, &output), 1);
        QVERIFY2(output.contains(QStringLiteral("--resume")) && output.contains(QStringLiteral("db_johap")), qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("db/Dis.mdb")), qPrintable(output));

        // A schema of the name of a database not yet copied, made by someone else.
        QVERIFY(PgTestServer::instance().execute(server, QStringLiteral("CREATE SCHEMA db_reserve; CREATE TABLE db_reserve.mine (n int); "
                                                                        "INSERT INTO db_reserve.mine VALUES (1), (2), (3)")));
        QCOMPARE(runCopy(clinic.root(), server, {QStringLiteral("--resume"), QStringLiteral("--switch")}, &output), 1);
        QVERIFY2(output.contains(QStringLiteral("db/Post.mdb ... -> db_post (Post): ")) && output.contains(QStringLiteral("앞서 옮긴 것을 다시 셈")),
                 qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("끝나지 않은 것을 다시 옮김")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("서버로 바꾸지 않았습니다: db/Reserve.mdb\n")), qPrintable(output));
        QCOMPARE(serverValue(server, QStringLiteral("select count(*) from db_reserve.mine")), QStringLiteral("3"));
        QCOMPARE(serverValue(server, QStringLiteral("select count(*) from pg_tables where schemaname = 'db_reserve'")),
                 QStringLiteral("1"));
        QCOMPARE(configuredServer(), QString());

        // Without it, the copy is finished and the clinic moves.
        QVERIFY(PgTestServer::instance().execute(server, QStringLiteral("DROP SCHEMA db_reserve CASCADE")));
        QCOMPARE(runCopy(clinic.root(), server, {QStringLiteral("--resume"), QStringLiteral("--switch")}, &output), 0);
        const qsizetype databases = configuredFiles().size();
        QVERIFY2(output.contains(QStringLiteral("%1개 중 %1개를 옮겨 행 수를 확인했습니다.").arg(databases)), qPrintable(output));
        QCOMPARE(output.count(QStringLiteral("행 확인")), databases);
        QVERIFY2(output.contains(QStringLiteral("이제 이 진료실은 서버를 씁니다")), qPrintable(output));
        QCOMPARE(serverValue(server, QStringLiteral("select count(*) from db_johap.bulk")), QStringLiteral("600000"));
        QCOMPARE(serverValue(server, QStringLiteral("select count(*) from qam_copy.journal where coalesce(finished, '') = ''")),
                 QStringLiteral("0"));
        QCOMPARE(configuredServer(), server);
        PgConnections::closeIdle();
        PgTestServer::instance().dropDatabase(server);
    }
};

QTEST_GUILESS_MAIN(TestServerCopy)
#include "tst_servercopy.moc"
