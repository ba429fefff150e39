// Staff who sign in: with the setup's sign-in on, the main menu asks for the user number and password of the users
// table, refuses a wrong one, records every save, print and delete under the person signed in, and asks the next
// person after a sign-out or an idle spell, closing nothing.
#include "app/StaffSignIn.h"
#include "app/frmDiagnose.h"
#include "certificates/FrmDiagnose2.h"
#include "core/Setup.h"
#include "core/SetupLoader.h"
#include "core/StaffSession.h"
#include "core/archive/CertificateArchive.h"
#include "core/archive/CertificateEvents.h"
#include "certificate/CertificateTestSupport.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace qam;
using namespace certificatetest;

namespace {
// Answers the sign-in the menu is about to ask for, once it is on the screen.
void answerSignIn(const QString &number, const QString &password)
{
    QTimer::singleShot(0, [number, password] {
        auto *dialog = qobject_cast<StaffSignIn *>(QApplication::activeModalWidget());
        if (!dialog) {
            answerSignIn(number, password); // not shown yet
            return;
        }
        QTest::keyClicks(dialog->userNumber, number);
        QTest::keyClick(dialog->userNumber, Qt::Key_Return);
        QTest::keyClicks(dialog->password, password);
        QTest::keyClick(dialog->password, Qt::Key_Return);
    });
}
} // namespace

class TestStaffSignIn : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
    }

    void cleanup() { StaffSession::SignOut(); }

    void aWrongNumberOrPasswordIsRefused_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refusal"); // empty: signed in
        QTest::newRow("not on file") << "77" << "demo1" << "등록되지 않은 사용자 번호입니다.";
        QTest::newRow("wrong password") << "1" << "demo2" << "암호가 맞지 않습니다.";
        QTest::newRow("password a prefix") << "1" << "demo" << "암호가 맞지 않습니다.";
        QTest::newRow("nothing typed") << "" << "" << "등록되지 않은 사용자 번호입니다.";
        QTest::newRow("right") << "1" << "demo1" << "";
    }

    void aWrongNumberOrPasswordIsRefused()
    {
        QFETCH(QString, number);
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        StaffSignIn dialog;
        dialog.show();
        QTest::keyClicks(dialog.userNumber, number);
        QTest::keyClicks(dialog.password, password);
        QTest::keyClick(dialog.password, Qt::Key_Return);
        QCOMPARE(dialog.refusal->text(), refusal);
        QCOMPARE(dialog.result(), refusal.isEmpty() ? int(QDialog::Accepted) : 0);
        QCOMPARE(StaffSession::SignedIn(), refusal.isEmpty());
        QVERIFY(dialog.password->text().isEmpty()); // never left in the field
        if (!refusal.isEmpty()) {
            QTest::keyClick(&dialog, Qt::Key_Escape); // nobody works here unsigned
            QVERIFY(dialog.isVisible());
        }
    }

    // Off (the default), the workstation's login is who did it.
    void withoutSignInTheLoginIsRecorded()
    {
        QVERIFY(!StaffSession::Required());
        QVERIFY(!Archive::currentUser().isEmpty());
        QVERIFY(!Archive::currentUser().contains(QStringLiteral("김한빛")));
    }

    void thePersonSignedInIsRecorded()
    {
        QString error;
        QVERIFY2(WriteSetupValue(Setup::StaffSignInCode, "1", &error), qPrintable(error));
        ScriptedMessages messages;
        messages.allowUnexpected();
        frmDiagnose menu;
        menu.setProgramEnd([] {});
        QVERIFY(menu.signOutButton->isVisibleTo(&menu));
        answerSignIn("2", "demo2");
        QVERIFY(menu.askSignIn());
        QCOMPARE(StaffSession::Person(), QStringLiteral("2 박간호"));
        QVERIFY(menu.windowTitle().endsWith(QStringLiteral("2 박간호")));

        // A certificate stored and printed, then deleted: each under the person.
        RecordingPrinter printer(m_clinic.file("prints"));
        const QString chart = row(m_clinic.file("db/Person.mdb"), "select code from person order by code limit 1").value("code").toString().trimmed();
        {
            FrmDiagnose2 window;
            showActive(window);
            window.applyHandOff(chart);
            QTest::keyClick(&window, Qt::Key_Insert);
        }
        const QVariantMap printed = row(m_clinic.file("db/Diagnose.mdb"), "select yearnumber, username from certarchive order by rowid desc limit 1");
        QCOMPARE(printed.value("username").toString(), QStringLiteral("2 박간호"));
        for (const CertificateEvents::Event &event : CertificateEvents::EventsOf("02", printed.value("yearnumber").toString(), {}))
            QCOMPARE(event.user, QStringLiteral("2 박간호"));

        // Signing out closes nothing and asks the next person.
        FrmDiagnose2 open;
        open.show();
        answerSignIn("1", "demo1");
        QTest::mouseClick(menu.signOutButton, Qt::LeftButton);
        QCOMPARE(StaffSession::Person(), QStringLiteral("1 김한빛"));
        QVERIFY(open.isVisible());

        // Left idle, the person is signed out and the next asked for.
        menu.setIdleLimit(200);
        QTest::keyClick(&open, Qt::Key_Shift); // a key restarts the idle time
        answerSignIn("2", "demo2");
        QTRY_COMPARE_WITH_TIMEOUT(StaffSession::Person(), QStringLiteral("2 박간호"), 5000);
        QVERIFY(open.isVisible());
        QVERIFY2(WriteSetupValue(Setup::StaffSignInCode, QString(), &error), qPrintable(error));
    }
};

QTEST_MAIN(TestStaffSignIn)
#include "tst_staffsignin.moc"
