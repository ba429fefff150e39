/*
 * Drives the health certificate window (FrmDiagnose6) against a demo clinic folder that
 * initTestCase creates once. The tests cover how check boxes are stored, a full pass through
 * hand-off, keyboard entry, save with print, reset, reopen and a second patient, printing with
 * nothing ticked, and printing after the clinic's layout file is deleted. Each slot builds its own
 * window, RecordingPrinter and ScriptedMessages, so expected dialogs and captured prints belong to
 * one test. Stored rows are read back from db/Diagnose.mdb and printed cells from the recorder, so
 * the database, the print and the widgets are checked against one another.
 */
#include "certificates/FrmDiagnose6.h"
#include "framework/certificate/CertificateFields.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "CertificateTestSupport.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using namespace qam;
using namespace certificatetest;

class TestHealthCertificate : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    // Paths go through the fixture, so every database, layout and print path lies inside the demo
    // clinic folder made in initTestCase.
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    // Picks the patient at position skip among those with a 13-character id, ordered by code. The
    // tests use skips 0 to 3, so no two of them issue a certificate for the same patient.
    QString patient(int skip) const
    {
        return row(file("db/Person.mdb"), "select code from person where length(id) = 13 order by code limit 1 offset ?",
                   {skip})
            .value("code")
            .toString();
    }

private slots:
    void initTestCase()
    {
        QString error;
        // Every later slot reads the fixture's databases, so a failed creation stops the whole run
        // here and shows the error text.
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
    }

    // Runs before every test function, so a sort order changed by one test's issued list does not
    // carry over into the next.
    void init() { IssuedListPanel::resetSortOrder(); }

    // The three ways the clinic's certificates store a check box, each read back by its own rule.
    void checkBoxEncodings_data()
    {
        // store is a CheckStore passed as int, stored is the text written into the field, ticked
        // is the box state expected after writing, and writtenBack is what read returns from that
        // state.
        QTest::addColumn<int>("store");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("writtenBack");
        // The CheckStore values are cast to int so they can sit in a test data column.
        const int one = int(CheckStore::OneZero), minusOne = int(CheckStore::MinusOneZero),
                  text = int(CheckStore::TextOneZero);
        QTest::newRow("1/0: 1") << one << "1" << true << "1";
        QTest::newRow("1/0: 0") << one << "0" << false << "0";
        // In the 1/0 store a -1 ticks as well, but read gives back 1, the store's own tick value.
        QTest::newRow("1/0: an old -1 still ticks") << one << "-1" << true << "1";
        QTest::newRow("-1/0: -1") << minusOne << "-1" << true << "-1";
        QTest::newRow("-1/0: 0") << minusOne << "0" << false << "0";
        // In the -1/0 store a 1 also ticks, and it reads back as -1.
        QTest::newRow("-1/0: 1 is not 0") << minusOne << "1" << true << "-1";
        QTest::newRow("-1/0: empty") << minusOne << "" << false << "0";
        QTest::newRow("text: \"1\"") << text << "1" << true << "1";
        QTest::newRow("text: \"0\"") << text << "0" << false << "0";
        // The text store ticks only on exactly "1", so "-1" and empty both read back "0".
        QTest::newRow("text: \"-1\" is not \"1\"") << text << "-1" << false << "0";
        QTest::newRow("text: empty") << text << "" << false << "0";
    }
    void checkBoxEncodings()
    {
        QFETCH(int, store);
        QFETCH(QString, stored);
        QFETCH(bool, ticked);
        QFETCH(QString, writtenBack);
        QCheckBox box;
        box.setChecked(!ticked); // the stored value decides, whatever the box showed before
        const Field field = checkField(QStringLiteral("tn1"), &box, CheckStore(store));
        // write sets the box from the stored text, and read turns the box state back into the
        // store's text, so each row checks both directions.
        field.write(stored);
        QCOMPARE(box.isChecked(), ticked);
        QCOMPARE(field.read(), writtenBack);
    }

    // Follows one certificate from the hand-off through keyboard entry, save with print, the
    // reset, reopening from the issued list and a second hand-off.
    void handOffSavePrintAndReopen()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose6 window;
        showActive(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("건 강 진 단 서"));
        const QString chart = patient(0);
        // The hand-off fills the name, resident number, DiagText[1], the age and a new 8-character
        // year number from the person row.
        window.applyHandOff(chart);
        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {chart});
        QCOMPARE(window.DiagText[0]->text(), person.value("nm").toString().trimmed());
        QCOMPARE(window.residentField()->value(), person.value("id").toString());
        QVERIFY(!window.DiagText[1]->text().isEmpty());
        QVERIFY(!window.age->value().trimmed().isEmpty());
        const QString yearNumber = window.yearNumberField()->value();
        // The year number followed by the kind code "06" becomes the row key read back after the
        // save.
        QCOMPARE(yearNumber.size(), 8);

        // The user's way through the form: Enter from the resident number on, ticking with the space bar.
        window.residentField()->setFocus();
        // Eight Enters from the resident number must land on DiagText[5]. A change in the form's
        // Enter order breaks this count.
        for (int i = 0; i < 8; ++i) // name, sex, birth date, age, address 1 and 2, telephone
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.DiagText[5]);
        typeText(window.DiagText[5], QStringLiteral("특이사항 없음"));
        QTest::keyClick(window.DiagText[5], Qt::Key_Return);
        typeText(window.DiagText[6], QStringLiteral("취업용"));
        QTest::keyClick(window.DiagText[6], Qt::Key_Return);
        // Enter on DiagText[6] moves into the date combo's editor rather than the combo itself,
        // and one more Enter moves on to the first check box.
        QCOMPARE(QApplication::focusWidget(), window.DiagCombo[1]->editor());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.DiagCheck[0]);
        QTest::keyClick(window.DiagCheck[0], Qt::Key_Space);
        // Focus jumps straight to DiagCheck[2], so only boxes 0 and 2 are ticked; the stored tn1
        // to tn3 and the printed ■/□ marks reflect this.
        window.DiagCheck[2]->setFocus();
        QTest::keyClick(window.DiagCheck[2], Qt::Key_Space);
        typeText(window.DiagText[7], QStringLiteral("혈액검사"));
        QVERIFY(window.DiagCheck[0]->isChecked() && !window.DiagCheck[1]->isChecked() && window.DiagCheck[2]->isChecked());

        // Insert saves and then asks before printing. Answering Yes is what lets the
        // RecordingPrinter receive exactly one print.
        messages.expect("건강진단서를 출력 합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        QCOMPARE(messages.shown().first().title, QStringLiteral("건강진단서 출력"));

        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {yearNumber + "06"});
        QCOMPARE(stored.value("sw").toString(), QStringLiteral("06"));
        QCOMPARE(stored.value("tt10").toString(), chart);
        QCOMPARE(stored.value("tt2").toString(), person.value("nm").toString().trimmed());
        QCOMPARE(stored.value("tt31").toString(), QStringLiteral("특이사항 없음"));
        QCOMPARE(stored.value("tt32").toString(), QStringLiteral("취업용"));
        QCOMPARE(stored.value("tt33").toString(), QStringLiteral("혈액검사"));
        // The dates were never edited, so they store the window's default date, which the combo
        // also keeps after the save.
        QCOMPARE(stored.value("tt41").toString(), QStringLiteral("2026-12-12"));
        QCOMPARE(stored.value("tt43").toString(), QStringLiteral("2026-12-12"));
        // This certificate stores a tick as -1: boxes 0 and 2 give -1 and the unticked box 1 gives
        // 0.
        QCOMPARE(stored.value("tn1").toInt(), -1);
        QCOMPARE(stored.value("tn2").toInt(), 0);
        QCOMPARE(stored.value("tn3").toInt(), -1);

        QCOMPARE(printer.printed.size(), 1);
        QCOMPARE(printer.cell(3, 3), chart);
        QCOMPARE(printer.cell(6, 3), person.value("nm").toString().trimmed());
        QVERIFY(stored.value("tt1").toInt() > 0);
        // The age prints as 만 and 세 around the stored tt1; for example, 34 prints as 만 34세.
        QCOMPARE(printer.cell(6, 9), QStringLiteral("만 %1세").arg(stored.value("tt1").toInt()));
        QCOMPARE(printer.cell(16, 3), QStringLiteral("특이사항 없음"));
        QCOMPARE(printer.cell(17, 8), QStringLiteral("2026-12-12"));
        // Both test marks share one cell, ■ for a tick and □ otherwise, with spaces between the
        // two items.
        QCOMPARE(printer.cell(18, 3), QStringLiteral("■ 흉부 X-선 검사          □ 일반뇨검사"));
        // The 기타 line carries DiagText[7]'s text inside the parentheses.
        QCOMPARE(printer.cell(19, 3), QStringLiteral("■ 기 타(명시: 혈액검사)"));
        QCOMPARE(printer.cell(23, 4), QStringLiteral("2026-12-12"));
        QVERIFY(printer.cell(25, 3).contains(QStringLiteral("의 료  기 관")));
        // The PDF's text is checked as well, so the layout must really draw the values and not
        // only fill the recorded cells.
        const QString text = pdfText(printer.files.first());
        QVERIFY2(text.contains(person.value("nm").toString().trimmed()), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("혈액검사")));

        // Saved: the window is ready for the next patient, with nothing of this one's certificate.
        QVERIFY(window.DiagText[0]->text().isEmpty() && window.DiagText[7]->text().isEmpty());
        QVERIFY(!window.DiagCheck[0]->isChecked() && !window.DiagCheck[2]->isChecked());
        // The date combo keeps its value across the reset, while the texts and boxes are cleared.
        QCOMPARE(window.DiagCombo[1]->text(), QStringLiteral("2026-12-12"));

        // Reopened from the issued list, every field comes back as stored, and the focus is on the resident number.
        window.reopen(chart, yearNumber);
        QCOMPARE(window.windowTitle(), QStringLiteral("건 강 진 단 서     수정"));
        QVERIFY(window.DiagCheck[0]->isChecked() && !window.DiagCheck[1]->isChecked() && window.DiagCheck[2]->isChecked());
        QCOMPARE(window.DiagText[5]->text(), QStringLiteral("특이사항 없음"));
        QCOMPARE(window.DiagText[7]->text(), QStringLiteral("혈액검사"));
        QCOMPARE(QApplication::focusWidget(), window.residentField());

        // A second patient starts clean.
        window.applyHandOff(patient(1));
        QVERIFY(!window.DiagCheck[0]->isChecked() && !window.DiagCheck[2]->isChecked());
        QVERIFY(window.DiagText[5]->text().isEmpty() && window.DiagText[7]->text().isEmpty());
        QCOMPARE(window.windowTitle(), QStringLiteral("건 강 진 단 서"));
    }

    // With nothing ticked the test lines print their empty boxes.
    void emptyBoxesPrint()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose6 window;
        showActive(window);
        window.applyHandOff(patient(2));
        // F7 prints the current entry, but the window first asks to save it; Yes lets both go
        // through.
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F7);
        QCOMPARE(printer.cell(18, 3), QStringLiteral("□ 흉부 X-선 검사          □ 일반뇨검사"));
        // With DiagText[7] empty, the parentheses after 명시 print empty.
        QCOMPARE(printer.cell(19, 3), QStringLiteral("□ 기 타(명시: )"));
    }

    // A clinic folder set up before this kind shipped has no layout file for it: the program's own copy prints.
    void aClinicWithoutTheLayoutFilePrintsWithTheShippedOne()
    {
        // The removal must succeed, so the test fails instead of passing without effect when the
        // fixture has no such file.
        QVERIFY(QFile::remove(file("ss_tab/diagprint6.ss2")));
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose6 window;
        showActive(window);
        window.applyHandOff(patient(3));
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F7);
        QVERIFY(messages.allAnswered());
        // The chart number still lands in cell (3, 3), the same place as with the clinic's own
        // layout.
        QCOMPARE(printer.cell(3, 3), patient(3));
        QVERIFY(pdfText(printer.files.first()).contains(window.DiagText[0]->text()));
    }
};

QTEST_MAIN(TestHealthCertificate)
#include "tst_healthcertificate.moc"
