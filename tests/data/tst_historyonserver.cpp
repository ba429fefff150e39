// On a server the issuing history is insert-only for the program's role: after `qamdb history protect`, the
// program still keeps copies and records events, and the server refuses its UPDATE, DELETE and DROP of them.
#include "core/Setup.h"
#include "core/archive/CertificateArchive.h"
#include "core/archive/CertificateEvents.h"
#include "core/archive/HistoryProtection.h"
#include "data/engine/Database.h"
#include "data/engine/DatabaseServer.h"
#include "data/engine/PgConnections.h"
#include "support/DemoFixture.h"
#include "support/PgTestServer.h"

#include <QProcess>
#include <QTest>

using namespace qam;

// Sets up a demo clinic and a fresh server database as the superuser, creates the workstation
// role, and then points every program call at the server as that role, so the slots below act as a
// workstation would.
class TestHistoryOnServer : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString m_admin;   // the server's superuser on the clinic's database
    QString m_program; // the role the workstations connect as

    static int execute(const QString &sql)
    {
        Database db;
        return db.open(DiagnoseDb(), Database::Mode::ReadWrite) ? db.execute(sql) : -1;
    }

private slots:
    void initTestCase()
    {
        PgTestServer &server = PgTestServer::instance();
        // Without a reachable server every slot is skipped rather than failed.
        if (!server.isRunning())
            QSKIP(qPrintable("no PostgreSQL server for the tests: " + server.error()));
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        m_admin = server.createDatabase();
        QVERIFY2(m_clinic.copyToServer(m_admin, &error), qPrintable(error));
        // The workstations' role: no superuser, free to use the certificate database's schema.
        const QString schema = DatabaseServer::schemaFor(DiagnoseDb());
        QVERIFY2(server.execute(m_admin, "CREATE ROLE clinicdesk LOGIN"), qPrintable(server.error()));
        QVERIFY2(server.execute(m_admin, QStringLiteral("GRANT USAGE, CREATE ON SCHEMA \"%1\" TO clinicdesk").arg(schema)),
                 qPrintable(server.error()));
        // The workstation connection is the admin connection with only the user swapped, for
        // example "... user=qam ..." becomes "... user=clinicdesk ..."; it needs the admin string
        // to contain "user=qam".
        m_program = QString(m_admin).replace("user=qam", "user=clinicdesk");
        DatabaseServer::setConnection(m_program);
    }

    void cleanupTestCase()
    {
        // The connection goes back to the clinic's files, and idle pooled connections are closed
        // so none stays open on the test database.
        DatabaseServer::setConnection(QString());
        PgConnections::closeIdle();
    }

    void theProgramAddsAndReadsButNeverRewrites()
    {
        QString role;
        // An empty return means protection succeeded; the role it reports must be the one the
        // program connects as.
        QCOMPARE(Archive::ProtectHistoryOnServer(m_admin, &role), QString());
        QCOMPARE(role, QStringLiteral("clinicdesk"));

        ArchivedCopy copy;
        copy.kind = "02";
        copy.yearNumber = "2026-0001";
        copy.chart = "1001";
        copy.printedAt = "2026-12-13 10:00:00";
        copy.file = Archive::newFileName(copy.kind, copy.yearNumber);
        QString error;
        // These writes run as the protected role and must still succeed, because inserting copies
        // and events stays allowed.
        QVERIFY2(Archive::Keep("%PDF-1.4\nserver\n%%EOF\n", copy, &error), qPrintable(error));
        QCOMPARE(Archive::RecordOutcome(copy.file, "printed", &error), 0);
        QCOMPARE(CertificateEvents::Record(CertificateEvents::now(CertificateEvents::Action::Open, "02", "2026-0001", "1001")), 0);
        QCOMPARE(Archive::ArchivedCopiesOf("02").value(Archive::copyKey("2026-0001", "1001")).first().outcome,
                 QStringLiteral("printed"));

        // Each statement gets its own Database, so one refusal cannot affect the next statement.
        for (const char *sql : {"update certarchive set copies = 9", "delete from certarchive", "update certevents set detail = 'failed'",
                                "delete from certevents", "drop table certevents"}) {
            Database db;
            QVERIFY(db.open(DiagnoseDb(), Database::Mode::ReadWrite));
            QVERIFY2(db.execute(sql) < 0, sql);
            // The server's message may be in English or Korean, and DROP is refused as "must be
            // owner" rather than "permission denied".
            QVERIFY2(db.error().description.contains("permission denied") || db.error().description.contains("권한")
                         || db.error().description.contains("must be owner"),
                     qPrintable(QStringLiteral("%1: %2").arg(sql, db.error().description)));
        }
        int checked = 0;
        bool failed = false;
        // Verify still finds the one kept copy and no problems, which shows the refused statements
        // changed nothing.
        const QVector<Archive::Problem> problems = Archive::Verify(&checked, &failed);
        QVERIFY(!failed);
        QCOMPARE(checked, 1);
        QVERIFY(problems.isEmpty());
    }

    // Files have no roles to restrict: the command says so rather than pretending.
    void aClinicOfFilesIsToldWhy()
    {
        // With no server connection the clinic runs on files, so the command returns its
        // explanation instead of an empty string. The role connection is then restored for the
        // slots that follow.
        DatabaseServer::setConnection(QString());
        QVERIFY(Archive::ProtectHistoryOnServer(m_admin).contains("서버를 쓰지 않습니다"));
        DatabaseServer::setConnection(m_program);
    }
};

QTEST_GUILESS_MAIN(TestHistoryOnServer)
#include "tst_historyonserver.moc"
