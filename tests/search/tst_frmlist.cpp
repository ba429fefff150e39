#include "app/CodePick.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "search/frmList.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using namespace qam;

class TestPatientSearchWindow : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;

    QString firstPatientName()
    {
        Database db;
        db.open(m_clinic.file("db/Person.mdb"), Database::Mode::ReadOnly);
        Query query(db);
        return query.exec("select nm from person where code = '100002'") && query.next() ? query.text("nm") : QString();
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
    }

    void opensOnTheNameIndexAndHandsTheChosenChartBack()
    {
        ClearCodePick();
        handOff().ListStartTab = 3;
        handOff().PickedCode = "stale";
        frmList window;
        window.show();
        QCOMPARE(window.SSTab1->currentIndex(), 3);
        QVERIFY(handOff().PickedCode.isEmpty());
        window.NmText[1]->setText(firstPatientName());
        window.SearchNameIndex(1);
        QCOMPARE(window.ListSheet[3]->text(2, 1), firstPatientName());
        window.ListSpread_DblClick(3, 25); // a row without a chart number: nothing happens
        QVERIFY(window.isVisible());
        QVERIFY(handOff().PickedCode.isEmpty());
        window.ListSpread_DblClick(3, 1);
        QCOMPARE(handOff().PickedCode, window.ListSheet[3]->text(1, 1));
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    void theWaitingListAndRemovingAPatient()
    {
        ScriptedMessages messages;
        ClearCodePick();
        handOff().ListStartTab = 0;
        frmList window;
        window.show();
        Sheet &list = *window.ListSheet[0];
        QVERIFY(!list.text(1, 1).isEmpty()); // today's demo visits still waiting
        QCOMPARE(list.text(11, 1), QStringLiteral("20261212"));
        QCOMPARE(list.text(5, 1), QStringLiteral("1대기")); // the list opens on "01.대기"
        int waiting = 0;
        while (!list.text(1, waiting + 1).isEmpty())
            ++waiting;
        list.setActiveCell(1, 1);
        window.SSCommand1_Click();
        int after = 0;
        while (!list.text(1, after + 1).isEmpty())
            ++after;
        QCOMPARE(after, waiting - 1);
    }

    void paymentsShowTheirTotalRows()
    {
        ClearCodePick();
        handOff().ListStartTab = 1;
        frmList window;
        window.show();
        Sheet &payments = *window.ListSheet[1];
        QCOMPARE(payments.text(5, 1), QStringLiteral("합계 :"));
        QCOMPARE(payments.text(5, 2), QStringLiteral("수입금 :"));
        QVERIFY(!payments.text(1, 3).isEmpty()); // today's payments from row 3
        window.ListSpread_DblClick(1, 3);        // the chart number is in column 2 here
        QCOMPARE(handOff().PickedCode, payments.text(2, 3));
    }
};

QTEST_MAIN(TestPatientSearchWindow)
#include "tst_frmlist.moc"
