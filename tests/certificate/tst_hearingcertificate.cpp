/*
 * Exercises the hearing disability certificate window (FrmDiagnose9). The tests cover the age
 * computed at a date from the resident number, the static hearingScore average, the cause marks in
 * the print, a full pass through hand-off, table entry, a picked phrase, save with print and
 * reopen, and how the stored cause index tn11 reads back. initTestCase creates the demo clinic and
 * picks one patient with diagnoses in chart/Cht2612.mdb, shared by every test as m_chart. Each
 * test builds its own window with a RecordingPrinter and ScriptedMessages, so prints and expected
 * dialogs are checked per test.
 */
#include "certificates/FrmDiagnose9.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/certificate/PhrasePanel.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/OptionGroup.h"
#include "CertificateTestSupport.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace qam;
using namespace certificatetest;

class TestHearingCertificate : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QString m_chart; // a patient with diagnoses in this month's chart

    // Types into a cell as a user does: the first key opens the cell's editor, Enter commits it.
    static void typeCell(SheetView *view, int col, int row, const QString &text)
    {
        // Focus has to be on the view before the active cell is set, so the keys sent next reach
        // the sheet through the focus widget.
        view->setFocus();
        view->sheet()->setActiveCell(col, row);
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), {});
        // Enter commits the editor, and processEvents lets the sheet's change handling, such as
        // the ear average, run before the caller reads any cells.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        // Any dis row with a code1 gives a patient who has chart diagnoses; the run stops if the
        // chart has none.
        m_chart = row(file("chart/Cht2612.mdb"), "select code from dis where code1 is not null limit 1").value("code").toString();
        QVERIFY(!m_chart.isEmpty());
    }

    void init() { IssuedListPanel::resetSortOrder(); }

    // Worked by hand: (A + 2B + C) / 4.
    // Enter on a date gives the age then from the resident number, and no age when the number has no digit in
    // its 7th place (never 0 or a guessed century).
    void ageAtADateFromTheResidentNumber_data()
    {
        // number is the resident number set on the window. age is the text expected in ageAt[0]
        // after Enter on the date 2020-05-01, and it is empty when no age can be computed.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("age");
        // A 7th digit of 1 puts the birth in the 1900s. Born 1988-10-28, the patient is 31 on
        // 2020-05-01, because that year's birthday has not yet come.
        QTest::newRow("1: 1900s") << "8810281234567" << "31";
        // A 7th digit of 3 gives a birth date of 2005-03-15, so the patient is 15 on 2020-05-01,
        // after that year's birthday.
        QTest::newRow("3: 2000s") << "0503153234567" << "15";
        // A letter, a blank or nothing at the 7th place clears the age rather than keeping the old
        // one.
        QTest::newRow("letter in the 7th place") << "881028X234567" << "";
        QTest::newRow("blank in the 7th place") << "881028 234567" << "";
        QTest::newRow("nothing after the date") << "881028" << "";
    }
    void ageAtADateFromTheResidentNumber()
    {
        QFETCH(QString, number);
        QFETCH(QString, age);
        ScriptedMessages messages;
        FrmDiagnose9 window;
        showActive(window);
        window.applyHandOff(m_chart);
        // ageAt[0] is primed with 77, so an empty result proves the old age was cleared and not
        // just left unset.
        window.ageAt[0]->setValue("77");
        window.residentField()->setValue(number);
        window.DiagCombo[1]->setText("2020-05-01");
        window.DiagCombo[1]->editor()->setFocus();
        QTest::keyClick(window.DiagCombo[1]->editor(), Qt::Key_Return);
        QCOMPARE(window.ageAt[0]->value().trimmed(), age);
    }

    void hearingScore_data()
    {
        // a, b and c are the three typed thresholds, and score is the text hearingScore returns.
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("score");
        // Results show only the decimals they need: 50 with no fraction, 42.5 and 37.75.
        QTest::newRow("whole") << "40" << "50" << "60" << "50";         // 200 / 4
        QTest::newRow("half") << "35" << "42" << "51" << "42.5";        // 170 / 4
        QTest::newRow("quarter") << "25" << "40" << "46" << "37.75";    // 151 / 4
        QTest::newRow("deaf") << "110" << "110" << "105" << "108.75";   // 435 / 4
        // Spaces around a number are ignored.
        QTest::newRow("spaces") << " 30 " << "30" << "30" << "30";
        // An empty value, or text such as NR, gives an empty score instead of a number.
        QTest::newRow("one missing") << "" << "40" << "50" << "";
        QTest::newRow("no response") << "NR" << "90" << "90" << "";
    }
    void hearingScore()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, c);
        QFETCH(QString, score);
        // hearingScore is static, so it is checked without a window.
        QCOMPARE(FrmDiagnose9::hearingScore(a, b, c), score);
    }

    // The causes print as the form's marks, trimmed line by line.
    void causeLines_data()
    {
        // cause is the DiagOption index to click, with -1 for none; line15 and line18 are the
        // expected printed texts.
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("line15");
        QTest::addColumn<QString>("line18");
        // With no option clicked every mark stays ○, and 기타's parentheses stay empty.
        QTest::newRow("none") << -1 << "○교통사고,  ○산재," << "○기타()";
        QTest::newRow("산재") << 1 << "○교통사고,  ●산재," << "○기타()";
        QTest::newRow("기타 without text") << 5 << "○교통사고,  ○산재," << "●기타()";
    }
    void causeLines()
    {
        QFETCH(int, cause);
        QFETCH(QString, line15);
        QFETCH(QString, line18);
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose9 window;
        showActive(window);
        window.applyHandOff(m_chart);
        if (cause >= 0)
            QTest::mouseClick(window.DiagOption[cause], Qt::LeftButton, {}, QPoint(5, 5));
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F7);
        QVERIFY(messages.allAnswered());
        QCOMPARE(printer.cell(15, 6), line15);
        QCOMPARE(printer.cell(18, 6), line18);
        // With no disability box ticked and no grade typed, the closing line prints every box as □
        // with empty parentheses.
        QCOMPARE(printer.cell(31, 3), QStringLiteral("심신장애자복지법시행규칙에의해(□청각□음성□언어□평형 ) 장애()급 ()호해당"));
    }

    void handOffTableSavePrintReopen()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose9 window;
        showActive(window);
        window.applyHandOff(m_chart);
        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {m_chart});
        QCOMPARE(window.DiagText[0]->text(), person.value("nm").toString().trimmed());
        QVERIFY(window.DiagSheet[0]->text(1, 1).isEmpty()); // no chart diagnoses on the chart number alone
        const QString yearNumber = window.yearNumberField()->value();

        // Enter on the (new) year-number brings the chart's diagnoses, with the chart's own names.
        window.yearNumberField()->setFocus();
        // Enter on the year number loads the chart's diagnoses into DiagSheet[0] and moves focus
        // to the name.
        QTest::keyClick(window.yearNumberField(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.DiagText[0]);
        QVERIFY(!window.DiagSheet[0]->text(1, 1).isEmpty());

        // The hearing table: the left ear's average is computed, the right ear's typed average stays.
        SheetView *table = window.DiagSpread[1];
        Sheet &cells = *window.DiagSheet[1];
        typeCell(table, 4, 3, "40");
        typeCell(table, 5, 3, "50");
        QVERIFY(cells.text(7, 3).isEmpty()); // not yet all three
        typeCell(table, 6, 3, "60");
        // Once all three thresholds in row 3 are filled, column 7 gets (40 + 2·50 + 60) / 4 = 50.
        QCOMPARE(cells.text(7, 3), QStringLiteral("50"));
        // Row 4's average is typed directly and stays as typed, because its thresholds are empty.
        typeCell(table, 7, 4, "71");
        typeCell(table, 4, 3, "44");
        QCOMPARE(cells.text(7, 3), QStringLiteral("51")); // (44 + 100 + 60) / 4
        typeCell(table, 1, 2, "양측 감각신경성 난청");
        QVERIFY(cells.format(3, 3).locked && cells.format(1, 1).locked); // the form's texts are not for typing

        // A picked phrase lands on the site lines, not on the form's fixed texts.
        PhrasePanel *phrases = window.phrases();
        // Acts as a click on column 3, row 2 of the phrase list. The trimmed phrase lands in cell
        // (1, 3), and cell (2, 2) then reads 청.
        phrases->DiagSelSpread_Click(3, 2);
        QCOMPARE(cells.text(1, 3), phrases->sheet().text(3, 2).trimmed());
        QCOMPARE(cells.text(2, 2), QStringLiteral("청"));

        // Enter on a date computes the age then and moves to it.
        QTest::mouseClick(window.DiagOption[5], Qt::LeftButton, {}, QPoint(5, 5));
        window.DiagText[5]->setText("소음");
        window.residentField()->setValue("8810281234567"); // born 1988-10-28
        window.DiagCombo[1]->setText("2020-05-01");
        window.DiagCombo[1]->editor()->setFocus();
        QTest::keyClick(window.DiagCombo[1]->editor(), Qt::Key_Return);
        // Enter on the date fills ageAt[0] with 31 and moves focus to it.
        QCOMPARE(QApplication::focusWidget(), window.ageAt[0]);
        const int age = window.ageAt[0]->value().trimmed().toInt();
        QCOMPARE(age, 31);
        QVERIFY(window.ageAt[1]->value().trimmed().isEmpty()); // only the first age
        // Ticks boxes 0 and 4, which are stored as tn1 and tn5 equal to 1. This certificate stores
        // a tick as 1, unlike the health certificate's -1.
        QTest::mouseClick(window.DiagCheck[0], Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(window.DiagCheck[4], Qt::LeftButton, {}, QPoint(5, 5));
        // DiagText[20] and DiagText[21] fill the grade and number parentheses of the closing line.
        window.DiagText[20]->setText("4");
        window.DiagText[21]->setText("2");
        window.DiagText[19]->setText("종합의견 끝");

        messages.expect("심신장애자진단서를 출력 합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {yearNumber + "09"});
        QCOMPARE(stored.value("tt2").toString(), person.value("nm").toString().trimmed());
        // The left ear's thresholds and average are stored in tt6 to tt9 and the right ear's in
        // tt44 to tt47. The right ear's untyped thresholds are stored as a single space.
        const QStringList left{"44", "50", "60", "51"}, right{" ", " ", " ", "71"};
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(stored.value(QStringLiteral("tt%1").arg(6 + k)).toString(), left[k]);
            QCOMPARE(stored.value(QStringLiteral("tt%1").arg(44 + k)).toString(), right[k]);
        }
        QCOMPARE(stored.value("tt32").toString(), QStringLiteral("양측 감각신경성 난청"));
        QCOMPARE(stored.value("tt17").toString(), QStringLiteral("소음"));
        QCOMPARE(stored.value("tt31").toString(), QStringLiteral("종합의견 끝"));
        QCOMPARE(stored.value("tt36").toString(), QStringLiteral("4"));
        // tn11 holds the cause index 5, and tn9 holds the computed age.
        QCOMPARE(stored.value("tn11").toInt(), 5);
        QCOMPARE(stored.value("tn9").toInt(), age);
        QCOMPARE(stored.value("tn1").toInt(), 1);
        QCOMPARE(stored.value("tn5").toInt(), 1);
        QCOMPARE(stored.value("tn2").toInt(), 0);

        // The ticked DiagCheck[0] prints ■ beside 청각, and the unticked 음성 prints □.
        QCOMPARE(printer.cell(2, 5), QStringLiteral("■청    각"));
        QCOMPARE(printer.cell(3, 5), QStringLiteral("□음    성"));
        QCOMPARE(printer.cell(10, 2), QStringLiteral("양측 감각신경성 난청"));
        QCOMPARE(printer.cell(11, 7), QStringLiteral("44"));
        QCOMPARE(printer.cell(11, 10), QStringLiteral("51"));
        QCOMPARE(printer.cell(12, 10), QStringLiteral("71"));
        // Row 16 joins tt3 and tt13 with two spaces.
        QCOMPARE(printer.cell(16, 2), stored.value("tt3").toString() + "  " + stored.value("tt13").toString());
        QCOMPARE(printer.cell(18, 6), QStringLiteral("●기타(소음)"));
        // The date prints with the age in parentheses, for example 2020-05-01(31세).
        QCOMPARE(printer.cell(20, 2), QStringLiteral("2020-05-01(%1세)").arg(age));
        QCOMPARE(printer.cell(30, 3), QStringLiteral("종합의견 끝"));
        // Of the four disability marks only 청각 is ■, and the grade 4 and number 2 fill the
        // parentheses.
        QCOMPARE(printer.cell(31, 3), QStringLiteral("심신장애자복지법시행규칙에의해(■청각□음성□언어□평형 ) 장애(4)급 (2)호해당"));
        QVERIFY(pdfText(printer.files.first()).contains(QStringLiteral("양측 감각신경성 난청")));

        // After the save the table keeps its fixed texts only; reopened, everything comes back.
        QVERIFY(cells.text(4, 3).isEmpty() && cells.text(1, 2).isEmpty());
        // Fixed header texts such as 500HZ in row 1 survive the reset.
        QCOMPARE(cells.text(4, 1), QStringLiteral("500HZ"));
        // reopen refills both averages, the cause, the ticks and the age from the stored row.
        window.reopen(m_chart, yearNumber);
        QCOMPARE(cells.text(7, 3), QStringLiteral("51"));
        QCOMPARE(cells.text(7, 4), QStringLiteral("71"));
        QCOMPARE(window.cause->index(), 5);
        QVERIFY(window.DiagCheck[0]->isChecked() && window.DiagCheck[4]->isChecked() && !window.DiagCheck[1]->isChecked());
        QCOMPARE(window.ageAt[0]->value().trimmed().toInt(), age);
    }

    // No cause chosen is stored as -1 and reopens as none; an old row's 0 is the first cause.
    void causeNoneAndOldRows_data()
    {
        // storedCause is written straight into tn11, and shown is the index that cause reports
        // after reopening.
        QTest::addColumn<int>("storedCause");
        QTest::addColumn<int>("shown");
        QTest::newRow("none") << -1 << -1;
        QTest::newRow("old first cause") << 0 << 0;
        // A stored index beyond the options reopens as none.
        QTest::newRow("out of range") << 9 << -1;
    }
    void causeNoneAndOldRows()
    {
        QFETCH(int, storedCause);
        QFETCH(int, shown);
        // Each row gets its own year number: 2026 followed by 900 + storedCause + 2 in four
        // digits. So -1, 0 and 9 give 20260901, 20260902 and 20260911.
        const QString yearNumber = QStringLiteral("2026%1").arg(900 + storedCause + 2, 4, 10, QChar(u'0'));
        // Writes a kind 09 row for m_chart, with tn11 set to the value under test.
        QVERIFY(insertCertificate(file("db/Diagnose.mdb"), "09", yearNumber, m_chart, {{"tn11", storedCause}}));
        ScriptedMessages messages;
        FrmDiagnose9 window;
        showActive(window);
        // Clicking an option leaves unsaved input in the window, so reopen must ask before
        // discarding it, and option 3 must not carry into the shown index.
        QTest::mouseClick(window.DiagOption[3], Qt::LeftButton, {}, QPoint(5, 5));
        messages.expect("저장하지 않은 입력이 있습니다. 닫을까요?", MessageAnswer::Yes); // what this window showed before goes
        window.reopen(m_chart, yearNumber);
        QCOMPARE(window.cause->index(), shown);
    }

    // Saving with no option clicked stores tn11 as -1. Answering No to the print prompt still
    // leaves the saved row in place.
    void noCauseIsStoredAsMinusOne()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose9 window;
        showActive(window);
        window.applyHandOff(m_chart);
        const QString yearNumber = window.yearNumberField()->value();
        messages.expect("심신장애자진단서를 출력 합니다.", MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_Insert);
        QCOMPARE(row(file("db/Diagnose.mdb"), "select tn11 from diagnose where [key] = ?", {yearNumber + "09"}).value("tn11").toInt(), -1);
    }
};

QTEST_MAIN(TestHearingCertificate)
#include "tst_hearingcertificate.moc"
