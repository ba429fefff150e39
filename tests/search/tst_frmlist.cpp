#include "core/CodePick.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "framework/widgets/DateField.h"
#include "core/KoreanText.h"
#include "framework/seams/PrintTarget.h"
#include "search/frmList.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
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

    void appointmentsAreEditedInTheGrid()
    {
        ScriptedMessages messages;
        ClearCodePick();
        handOff().ListStartTab = 2;
        frmList window;
        window.show();
        window.StartComBoDay[2]->setDate(QDate(2026, 12, 12));
        window.EndComBoDay[2]->setDate(QDate(2027, 1, 31));
        window.ListCom_Click(2);
        Sheet &book = *window.ListSheet[2];
        QVERIFY(!book.text(9, 1).isEmpty()); // the demo's appointments, with their keys
        int rows = 0;
        while (!book.text(1, rows + 1).isEmpty())
            ++rows;
        // A new appointment typed into the first free row: the chart number brings the name.
        const int row = rows + 1;
        book.setText(1, row, "2026-12-30");
        book.setText(4, row, "10:30");
        book.setText(6, row, "23.가정의학과");
        book.setText(2, row, "100002");
        window.ListSpread2_Change(2, row);
        QVERIFY(!book.text(3, row).isEmpty());
        QCOMPARE(book.text(9, row), QStringLiteral("20261230100002^01"));
        Database db;
        db.open(m_clinic.file("db/Reserve.mdb"), Database::Mode::ReadOnly);
        {
            Query query(db);
            QVERIFY(query.exec("select gb1, tme from reserve where [key] = '20261230100002^01'") && query.next());
            QCOMPARE(query.value("gb1").toInt(), 23);
        }
        // Emptying the chart number deletes the appointment.
        book.setText(2, row, "");
        window.ListSpread2_Change(2, row);
        Query gone(db);
        QVERIFY(gone.exec("select count(*) from reserve where [key] = '20261230100002^01'") && gone.next());
        QCOMPARE(gone.value(0).toInt(), 0);

        window.NmText1[1]->setText(firstPatientName().left(2));
        window.FindAppointmentPatient(1);
        QVERIFY(!window.NmSheet.text(1, 1).isEmpty());
        window.ListSpread2_HeaderClick(); // to selection mode: the cells lock
        QVERIFY(!window.appointmentEditMode());
        QVERIFY(book.format(3, 1).locked);
    }

    void receiptsFromThePaymentsTab()
    {
        ScriptedMessages messages;
        ClearCodePick();
        handOff().ListStartTab = 1;
        frmList window;
        window.show();
        const QString chart = "100001"; // the demo clinic's monthly patient
        window.PriceText[0]->setText(chart);
        window.StartComBoDay[1]->setDate(QDate(2026, 1, 1));
        window.Check2->setChecked(false);
        window.ListCom_Click(1);
        QCOMPARE(window.ListSheet[1]->text(2, 3), chart);
        window.SSCommand2_Click();
        QVERIFY(window.SSPanel1->isVisible());
        QCOMPARE(window.YoungSuSheet[0]->text(3, 2), QStringLiteral(" 영   수   증  ")); // (row 2, column 3)
        QVERIFY(window.YoungSuSheet[0]->text(2, 12).endsWith(QStringLiteral("진료비")));

        const QString device = m_clinic.file("lpt1");
        qputenv("QAM_LPT1", device.toLocal8Bit());
        window.PrintComBo->setCurrentIndex(0); // text to the receipt printer on LPT1
        QVERIFY(window.SSCommand3_Click());
        QFile written(device);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains(toCp949(QStringLiteral("챠트번호: ") + chart)));

        qputenv("QAM_LPT1", m_clinic.file("no/such/port").toLocal8Bit());
        messages.expect("Printer Power Check!");
        QVERIFY(!window.SSCommand3_Click());
        qunsetenv("QAM_LPT1");

        setPdfFolder(m_clinic.file("receipts"));
        window.PrintComBo->setCurrentIndex(1); // the layout's sheet on the printer
        QVERIFY(window.SSCommand3_Click());
        QVERIFY(QFile::exists(m_clinic.file("receipts/receipt1 100001 (1).pdf")));
        window.PrintComBo->setCurrentIndex(8); // prints nothing
        QVERIFY(window.SSCommand3_Click());
        setPdfFolder({});
        window.SSCommand2_Click();
        QVERIFY(!window.SSPanel1->isVisible());
    }

    void aCallerAsksForOnePatientsPayments()
    {
        ClearCodePick();
        handOff().ListStartTab = 1;
        handOff().ListDate = "20261212";
        handOff().PickedCode = "100001";
        frmList window;
        window.show();
        QCOMPARE(window.PriceText[0]->text(), QStringLiteral("100001"));
        QCOMPARE(window.EndComBoDay[1]->date(), QDate(2026, 12, 12));
        QCOMPARE(window.StartComBoDay[1]->date(), QDate(2025, 1, 1)); // setting 19 of the demo clinic
        QVERIFY(handOff().PickedCode.isEmpty());
        QCOMPARE(window.ListSheet[1]->text(2, 3), QStringLiteral("100001"));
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
