#include "core/DatabaseCheck.h"
#include "core/Setup.h"
#include "core/SetupLoader.h"
#include "core/store/CertificateStore.h"
#include "data/engine/Database.h"
#include "data/engine/DatabaseServer.h"
#include "data/engine/Query.h"
#include "support/PgTestServer.h"
#include "support/ServerDemoClinic.h"
#include "support/ScriptedMessages.h"

#include <QTest>

using namespace qam;

// The demo clinic on the tests' server, reached through a door the cases break: a server that does not answer
// is named as such, never taken for missing data, and a write whose COMMIT got no answer is asked after.
class TestServerOutage : public QObject {
    Q_OBJECT

    ServerDemoClinic m_clinic;

    static qint64 phrasesNamed(const QString &code)
    {
        Database db;
        Query query(db);
        if (!db.open(DiagnoseDb(), Database::Mode::ReadOnly)
            || !query.exec(QStringLiteral("select count(*) from sel where code = ?"), {code}) || !query.next())
            return -1;
        return query.value(0).toLongLong();
    }

    // Adds a phrase row in a write transaction left open for the case to end.
    static bool beginPhraseWrite(Database &db, const QString &code)
    {
        return db.open(DiagnoseDb(), Database::Mode::ReadWrite) && db.beginTransaction(true)
               && db.execute(QStringLiteral("insert into sel ([key], code, nm) values (?, ?, ?)"), {code, code, QStringLiteral("문구")}) == 1;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
    }

    void cleanup() { QVERIFY(m_clinic.restore()); }

    void aServerThatDoesNotAnswerIsNamedAsSuch()
    {
        QVERIFY(Database::reachServer());
        m_clinic.door().shut();
        QString reason;
        QVERIFY(!Database::reachServer(&reason));
        QVERIFY(!reason.isEmpty());

        Database db;
        QVERIFY(!db.open(DiagnoseDb(), Database::Mode::ReadOnly));
        QCOMPARE(db.error().number, EngineErrorNumber::ServerUnreachable);
        QVERIFY2(db.error().description.startsWith(QStringLiteral("서버에 연결할 수 없습니다: ")),
                 qPrintable(db.error().description));
        EngineError failure;
        QVERIFY(!Database::exists(DiagnoseDb(), &failure));
        QCOMPARE(failure.number, EngineErrorNumber::ServerUnreachable);

        // No first number of the year by mistake.
        bool exhausted = true;
        QCOMPARE(NextCertificateNumber(QStringLiteral("2026-12-12"), QStringLiteral("02"), &exhausted, &failure), QString());
        QVERIFY(!exhausted);
        QCOMPARE(failure.number, EngineErrorNumber::ServerUnreachable);

        // One problem, the server's, for the check of every database.
        const QList<DatabaseProblem> problems = CheckDatabases();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().code, int(Setup::DatabaseServerCode));
        QVERIFY2(problems.first().problem.startsWith(QStringLiteral("서버에 연결할 수 없습니다: ")),
                 qPrintable(problems.first().problem));
        QVERIFY(problems.first().path.contains(QStringLiteral("host=127.0.0.1")));

        m_clinic.door().open();
        QVERIFY(CheckDatabases().isEmpty());
        QVERIFY(!NextCertificateNumber(QStringLiteral("2026-12-12"), QStringLiteral("02")).isEmpty());
    }

    void startingWhileTheServerIsDownReadsTheFeesOnceItAnswers()
    {
        const QString connection = DatabaseServer::connection();
        QVERIFY(LoadSetup());
        const double price = FeePrice(55, 1), start = FeeGenerationStart(55, 2);
        QVERIFY(price > 0 && start > 0);
        m_clinic.door().shut();
        {
            ScriptedMessages messages; // the fee database is not called missing: the database check names the server
            QVERIFY(LoadSetup());
            QVERIFY(messages.shown().isEmpty());
        }
        DatabaseServer::setConnection(connection);
        m_clinic.door().open();
        QCOMPARE(FeePrice(55, 1), price);
        QCOMPARE(FeeGenerationStart(55, 2), start);
    }

    void theServerStoppedUnderAWriteIsNamedAndNothingIsKept()
    {
        Database db;
        QVERIFY(beginPhraseWrite(db, QStringLiteral("OUT1")));
        QVERIFY(PgTestServer::instance().stop());
        QVERIFY(!db.commit());
        QCOMPARE(db.error().number, EngineErrorNumber::ServerUnreachable);
        QVERIFY2(db.error().description.startsWith(QStringLiteral("서버에 연결할 수 없습니다: ")),
                 qPrintable(db.error().description));
        db.close();
        QVERIFY(PgTestServer::instance().start());
        // The connections kept from before the restart are not the next statement's failure.
        QCOMPARE(phrasesNamed(QStringLiteral("OUT1")), 0);
    }

    void aCommitWhoseAnswerWasLostIsAskedAfter()
    {
        Database db;
        QVERIFY(beginPhraseWrite(db, QStringLiteral("OUT2")));
        m_clinic.door().dropAnswerToNextCommit();
        QVERIFY2(db.commit(), qPrintable(db.error().description));
        QVERIFY(m_clinic.door().commitAnswerDropped());
        QVERIFY(!db.error().isSet());
        db.close();
        QCOMPARE(phrasesNamed(QStringLiteral("OUT2")), 1);
    }

    void aCommitUnansweredWhileTheServerStaysAwayIsNotCalledFailed()
    {
        Database db;
        QVERIFY(beginPhraseWrite(db, QStringLiteral("OUT3")));
        m_clinic.door().dropAnswerToNextCommit(true);
        QVERIFY(!db.commit());
        QVERIFY(m_clinic.door().commitAnswerDropped());
        QCOMPARE(db.error().number, EngineErrorNumber::CommitUnconfirmed);
        QVERIFY2(db.error().description.contains(QStringLiteral("저장되었는지 알 수 없습니다")),
                 qPrintable(db.error().description));
        db.close();
        m_clinic.door().open();
        QCOMPARE(phrasesNamed(QStringLiteral("OUT3")), 1); // it was kept: "unknown" was the honest answer
    }

    void connectionStringsAreShownWithoutTheirPassword_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("password");
        QTest::newRow("keywords") << "host=db1 dbname=qam user=front password=s3cret" << "user=front password=**** dbname=qam host=db1" << true;
        QTest::newRow("quoted password with blanks") << "host=db1 password='a b = c' dbname=qam" << "password=**** dbname=qam host=db1" << true;
        QTest::newRow("uri") << "postgresql://front:s3cret@db1:5433/qam" << "user=front password=**** dbname=qam host=db1 port=5433" << true;
        QTest::newRow("no password") << "service=qam" << "service=qam" << false;
        QTest::newRow("unreadable") << "host=db1 password='s3cret" << "(읽을 수 없는 연결 문자열)" << false;
    }

    void connectionStringsAreShownWithoutTheirPassword()
    {
        QFETCH(QString, connection);
        QFETCH(QString, shown);
        QFETCH(bool, password);
        QCOMPARE(DatabaseServer::shownConnection(connection), shown);
        QCOMPARE(DatabaseServer::namesPassword(connection), password);
    }
};

QTEST_GUILESS_MAIN(TestServerOutage)
#include "tst_serveroutage.moc"
