/*
 * Drives the general certificate window against a demo clinic on a test database server while the
 * connection is shut, the server is stopped, or the answer to a commit is dropped, and checks what
 * the user is told and what the database then holds. Each test builds its own window, a
 * RecordingPrinter writing to a file of its own, and a ScriptedMessages that is given the expected
 * messages and their answers, with allAnswered confirming each one came. storedFor and
 * certificatesOf count rows of kind '02' afterwards through a separate read-only connection. init
 * resets the issued list's sort order before each test and cleanup asks the clinic to restore
 * itself after each one.
 */
#include "CertificateTestSupport.h"

#include "certificates/FrmDiagnose2.h"
#include "core/Setup.h"
#include "core/store/CertificateStore.h"
#include "data/engine/DatabaseServer.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/widgets/MaskedField.h"
#include "support/PgTestServer.h"
#include "support/ServerDemoClinic.h"
#include "support/ScriptedMessages.h"

#include <QLineEdit>

using namespace certificatetest;

// A certificate window of a clinic on its server while the server goes away: the user is told that the server
// does not answer, the certificate on the screen is kept, and a certificate the server stored is never reported
// as failed nor stored twice.
class TestCertificateServerOutage : public QObject {
    Q_OBJECT

    ServerDemoClinic m_clinic;
    // The one chart every test issues for; the tests rely on it being a patient of the demo
    // clinic.
    QString m_chart = QStringLiteral("100001");

    // Counts general certificates (sw '02') of a chart stored under one year-number, whose first
    // four characters go to yy and the rest to [no]: "20260007" is looked up as yy "2026" and no
    // "0007". A failed open, query or fetch gives -1, so a comparison with 1 fails instead of
    // reading as zero rows.
    static int storedFor(const QString &chart, const QString &yearNumber)
    {
        Database db;
        Query query(db);
        if (!db.open(DiagnoseDb(), Database::Mode::ReadOnly)
            || !query.exec(QStringLiteral("select count(*) from diagnose where sw = '02' and tt10 = ? and yy = ? and [no] = ?"),
                           {chart, yearNumber.left(4), yearNumber.mid(4)})
            || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    // Counts every general certificate of the chart whatever its number, so a retried save can be
    // shown to add exactly one row; -1 when the database cannot be read.
    static int certificatesOf(const QString &chart)
    {
        Database db;
        Query query(db);
        if (!db.open(DiagnoseDb(), Database::Mode::ReadOnly)
            || !query.exec(QStringLiteral("select count(*) from diagnose where sw = '02' and tt10 = ?"), {chart})
            || !query.next())
            return -1;
        return query.value(0).toInt();
    }

private slots:
    void initTestCase()
    {
        QString error;
        // The clinic is created once for all tests; the error text is shown if that fails.
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
    }

    void init() { IssuedListPanel::resetSortOrder(); }

    void cleanup() { QVERIFY(m_clinic.restore()); }

    void aWindowOpenedWhileTheServerIsDownNumbersOnceItIsBack()
    {
        RecordingPrinter printer(m_clinic.files().file(QStringLiteral("prints1")));
        ScriptedMessages messages;
        FrmDiagnose2 window;
        showActive(window);
        // The door is shut after the window is shown and before the hand-off, so only the
        // numbering of the new certificate meets the closed connection.
        m_clinic.door().shut();
        messages.expect(QStringLiteral("서버에 연결할 수 없어 증명서 번호를 매길 수 없습니다."));
        window.applyHandOff(m_chart);
        QVERIFY(messages.allAnswered());
        QCOMPARE(window.yearNumberField()->value(), QString()); // not 0001
        window.DiagText[0]->setText(QStringLiteral("홍길동"));

        m_clinic.door().open();
        // Asked after the door opens, this gives the number the server hands out next for kind
        // "02" on that date, which the save is then expected to use.
        const QString next = NextCertificateNumber(QStringLiteral("2026-12-12"), QStringLiteral("02"));
        QVERIFY(next.mid(4).toInt() > 1); // the demo clinic has issued general certificates this year
        // The print prompt is answered No; storedFor afterwards shows the certificate is stored
        // under the server's number all the same.
        messages.expect(QStringLiteral("출력 합니다."), MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        QCOMPARE(storedFor(m_chart, next), 1);
    }

    void aSaveWhileTheServerIsStoppedSaysSoOnceAndKeepsTheCertificate()
    {
        RecordingPrinter printer(m_clinic.files().file(QStringLiteral("prints2")));
        ScriptedMessages messages;
        FrmDiagnose2 window;
        showActive(window);
        window.applyHandOff(m_chart);
        const QString proposed = window.yearNumberField()->value();
        // Eight characters: the four of yy and the four of [no] that storedFor splits.
        QCOMPARE(proposed.size(), 8);
        window.DiagText[7]->setText(QStringLiteral("회사 제출용"));

        // The whole server is stopped, not just the door shut, so the save meets a connection that
        // fails outright.
        QVERIFY(PgTestServer::instance().stop());
        messages.expect(QStringLiteral("서버에 연결할 수 없습니다: "));
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered()); // one message: no database "to check" after it
        QCOMPARE(printer.printed.size(), 0);
        // The text typed before the failed save is still in its field, so the user loses nothing.
        QCOMPARE(window.DiagText[7]->text(), QStringLiteral("회사 제출용"));

        // After the restart the same window, not reopened, saves under the number it proposed
        // before the outage.
        QVERIFY(PgTestServer::instance().start());
        messages.expect(QStringLiteral("출력 합니다."), MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        QCOMPARE(storedFor(m_chart, proposed), 1);
    }

    void aSaveWhoseAnswerWasLostIsNotReportedAsFailed()
    {
        RecordingPrinter printer(m_clinic.files().file(QStringLiteral("prints3")));
        ScriptedMessages messages;
        FrmDiagnose2 window;
        showActive(window);
        window.applyHandOff(m_chart);
        const QString proposed = window.yearNumberField()->value();
        // The commit reaches the server but its answer does not come back to the window.
        m_clinic.door().dropAnswerToNextCommit();
        messages.expect(QStringLiteral("출력 합니다."), MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        // Confirms the answer really was dropped, so the test cannot pass on a commit that went
        // through normally.
        QVERIFY(m_clinic.door().commitAnswerDropped());
        // The certificate is stored once even though the window never heard the commit's answer.
        QCOMPARE(storedFor(m_chart, proposed), 1);
    }

    void aSaveLeftUnconfirmedIsSavedAgainUnderTheSameNumber()
    {
        RecordingPrinter printer(m_clinic.files().file(QStringLiteral("prints4")));
        ScriptedMessages messages;
        FrmDiagnose2 window;
        showActive(window);
        window.applyHandOff(m_chart);
        const QString proposed = window.yearNumberField()->value();
        // Taken before any save so the final count can show that only one row was added in total.
        const int before = certificatesOf(m_chart);
        // With true, the window is expected to say it cannot tell whether the certificate was
        // saved, and not to print.
        m_clinic.door().dropAnswerToNextCommit(true);
        messages.expect(QStringLiteral("저장되었는지 알 수 없습니다"));
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        QCOMPARE(printer.printed.size(), 0);

        // The second save goes through an open door and must be treated as the same certificate.
        m_clinic.door().open();
        messages.expect(QStringLiteral("출력 합니다."), MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered()); // neither "already issued" nor "renumbered"
        QCOMPARE(storedFor(m_chart, proposed), 1);
        // No second row appears under any other number, so the retry neither duplicated nor
        // renumbered the certificate.
        QCOMPARE(certificatesOf(m_chart), before + 1);
    }
};

// QTEST_MAIN gives the test program its main, which runs initTestCase once and then each test
// between init and cleanup.
QTEST_MAIN(TestCertificateServerOutage)
#include "tst_certificateserveroutage.moc"
