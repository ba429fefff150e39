/*
 * Tests the admission and discharge confirmation window FrmDiagnose12 against a demo clinic that
 * initTestCase builds once and that every test shares. Static helpers are checked on their own:
 * the mapping from stored department numbers to list entries, and the shaping of stored diagnosis
 * and content lines. Two flows then drive the window by keys. In one, a chart hand-off is saved,
 * printed into a RecordingPrinter, stored and reopened. In the other, a row inserted beforehand is
 * edited without losing the columns the window does not write. init resets the issued list's sort
 * order, so each test starts from the same list.
 */
#include "core/KoreanText.h"
#include "certificates/FrmDiagnose12.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/certificate/PhrasePanel.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "CertificateTestSupport.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace qam;
using namespace certificatetest;

class TestAdmissionConfirmation : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QString m_chart; // a patient with diagnoses in this month's chart

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        // The first patient in the December chart whose diagnosis code is not blank; trim keeps
        // rows of spaces out.
        m_chart = row(file("chart/Cht2612.mdb"), "select code from dis where trim(code1) <> '' limit 1").value("code").toString();
    }

    void init() { IssuedListPanel::resetSortOrder(); }

    void departments_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << 0 << "00.";
        QTest::newRow("orthopaedics") << 5 << "05.정형외과";
        QTest::newRow("dentistry") << 26 << "55.치과";
        // Stored numbers from 27 to 51 belong to the older list and map to the entry numbered 26
        // less: 27 gives 01, 35 gives 09 and 51 gives 25.
        QTest::newRow("older list, internal medicine") << 27 << "01.내과";
        QTest::newRow("older list, anaesthesia") << 35 << "09.마취통증의학과";
        QTest::newRow("older list, last") << 51 << "25.산업의학과";
    }
    void departments()
    {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        QCOMPARE(FrmDiagnose12::departments().value(FrmDiagnose12::departmentIndex(stored)), shown);
        QCOMPARE(FrmDiagnose12::departments().size(), 27); // each department once
        // 52 lies past the older list, so departmentIndex reports -1.
        QCOMPARE(FrmDiagnose12::departmentIndex(52), -1);
    }

    // Lines as stored: code in 6, the whole cut to 24 characters; content to 34 characters and 60 bytes.
    void storedLines()
    {
        // A line holds 42 bytes: the code in 6 characters, then as much of the name as fits whole.
        const QString line = FrmDiagnose12::diagnosisLine("S8200", "우측 슬관절의 염좌 및 긴장, 기타 명시된 부위");
        QCOMPARE(line, QStringLiteral("S8200 우측 슬관절의 염좌 및 긴장, 기타 명"));
        // AnsiLength measures the line in bytes, the unit its 42 limit is given in.
        QVERIFY(AnsiLength(line) <= 42);
        // splitDiagnosisLine undoes diagnosisLine: the first six characters, without their
        // padding, are the code, and the rest is the name.
        QCOMPARE(FrmDiagnose12::splitDiagnosisLine(line), qMakePair(QStringLiteral("S8200"), QStringLiteral("우측 슬관절의 염좌 및 긴장, 기타 명")));
        // Even with no code and no name, the code's six-character field is kept as six spaces.
        QCOMPARE(FrmDiagnose12::diagnosisLine("", ""), QStringLiteral("      "));
        QCOMPARE(FrmDiagnose12::contentLine(QString(70, u'x')), QString(60, u'x')); // 60 bytes
        // Thirty Hangul syllables fill the same 60 bytes that sixty ASCII letters do, so each
        // syllable counts as two bytes.
        QCOMPARE(FrmDiagnose12::contentLine(QString(40, u'가')), QString(30, u'가'));
    }

    void handOffSavePrintReopen()
    {
        // Installs itself as the print target for this test's lifetime, so F7 prints land in its
        // pages, jobs and PDF files instead of on a printer.
        RecordingPrinter printer(file("prints"));
        // Answers each expected message box in order; allAnswered later checks that every
        // expectation was met.
        ScriptedMessages messages;
        FrmDiagnose12 window;
        showActive(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("입.퇴원 확인서"));
        QCOMPARE(window.CmbDiag->currentText(), QStringLiteral("23.가정의학과")); // the clinic's department
        window.applyHandOff(m_chart);
        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {m_chart});
        QCOMPARE(window.DiagText[0]->text(), person.value("nm").toString().trimmed());
        const int sexDigit = person.value("id").toString().mid(6, 1).toInt(); // odd digits are men
        const QString sex = sexDigit % 2 == 1 ? "남" : "여";
        QCOMPARE(window.DiagText[4]->text(), sex);
        // Row 1 of the first diagnosis sheet holds the chart's first diagnosis, with the code in
        // column 1 and the name in column 2; both are compared with the print and the stored line
        // later.
        const QString code = window.DiagSheet[0]->text(1, 1);
        const QString diagnosisName = window.DiagSheet[0]->text(2, 1);
        QVERIFY(!code.isEmpty()); // the chart's diagnoses
        // Read before saving, because the stored row's key is this year-number followed by the
        // kind "12".
        const QString yearNumber = window.yearNumberField()->value();

        // Enter walks the dates, their boxes and the department.
        window.DiagText[2]->setFocus();
        // Each Return moves focus one step: from this text field to the first date's editor, then
        // to its check box, then to the department list, and from there to the second date.
        QTest::keyClick(window.DiagText[2], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.DateDiag[0]->editor());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.ChkDiag[0]);
        QTest::keyClick(window.ChkDiag[0], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.CmbDiag);
        QTest::keyClick(window.CmbDiag, Qt::Key_Down); // the list's own Down
        QCOMPARE(window.CmbDiag->currentText(), QStringLiteral("24.응급의학과"));
        QTest::keyClick(window.CmbDiag, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.DateDiag[1]->editor());

        window.DateDiag[0]->setText("2026-12-01");
        // Clicking at (5, 5) lands on the check box's indicator. Checking the second box disables
        // the second date, and the print later shows that date as an empty template.
        QTest::mouseClick(window.ChkDiag[1], Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!window.DateDiag[1]->isEnabled());
        window.content().setText(1, 1, QStringLiteral("상기 환자 입원 치료 중임"));
        window.content().setText(1, 6, QStringLiteral("내용 끝"));
        // Clicking row 3, column 2 of the phrase sheet copies that phrase, trimmed, into the
        // fourth text field.
        window.phrases()->DiagSelSpread_Click(3, 2);
        const QString purpose = window.phrases()->sheet().text(3, 2).trimmed();
        QCOMPARE(window.DiagText[3]->text(), purpose);

        // F7 before a save stores the certificate, then prints it.
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F7);
        // The printed sheet puts the first date at row 10, column 3, spelled out as year, month
        // and day. The department name goes in column 7 without its number prefix.
        QCOMPARE(printer.cell(10, 3), QStringLiteral("2026년 12월 01일"));
        QCOMPARE(printer.cell(11, 3), QStringLiteral("        년    월    일"));
        QCOMPARE(printer.cell(10, 7), QStringLiteral("응급의학과"));
        QCOMPARE(printer.cell(8, 5), sex);
        // The diagnosis prints as its code padded to eight characters, followed by the name.
        QCOMPARE(printer.cell(12, 3), code.leftJustified(8) + diagnosisName);
        QCOMPARE(printer.cell(29, 3), QStringLiteral("내용 끝"));
        QCOMPARE(printer.cell(30, 3), purpose);
        QCOMPARE(printer.cell(35, 5), QStringLiteral("김 한 빛   (인)"));
        QCOMPARE(printer.cell(36, 3), QStringLiteral("한빛가정의학과의원").rightJustified(13));
        QVERIFY(pdfText(printer.files.first()).contains(QStringLiteral("상기 환자 입원 치료 중임")));

        QVERIFY(messages.allAnswered());
        // The key joins the year-number and the kind: a year-number of 20260701 gives 2026070112.
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {yearNumber + "12"});
        QCOMPARE(stored.value("tt1").toString(), person.value("nm").toString().trimmed());
        QCOMPARE(stored.value("tt2").toString(), QStringLiteral("2026-12-01"));
        QCOMPARE(stored.value("tt11").toString(), FrmDiagnose12::diagnosisLine(code, diagnosisName));
        QCOMPARE(stored.value("tt23").toString(), QStringLiteral("상기 환자 입원 치료 중임"));
        QCOMPARE(stored.value("tt35").toString(), purpose);
        // tn1 and tn2 hold the two check boxes, 0 for unchecked and 1 for checked; tn3 holds the
        // department's list index, 24 for 응급의학과.
        QCOMPARE(stored.value("tn1").toInt(), 0);
        QCOMPARE(stored.value("tn2").toInt(), 1);
        QCOMPARE(stored.value("tn3").toInt(), 24);

        // After the save the next patient starts clean: no box, no content, no sex.
        QVERIFY(!window.ChkDiag[1]->isChecked() && window.DateDiag[1]->isEnabled());
        QVERIFY(window.content().text(1, 1).isEmpty() && window.DiagText[4]->text().isEmpty());

        // Reopening reads the row back: the checked box again disables its date, the department
        // returns to index 24, and the code returns to its six stored characters.
        window.reopen(m_chart, yearNumber);
        QVERIFY(window.ChkDiag[1]->isChecked() && !window.DateDiag[1]->isEnabled());
        QCOMPARE(window.CmbDiag->currentIndex(), 24);
        QCOMPARE(window.DiagSheet[0]->text(1, 1), code.left(6));
        QCOMPARE(window.content().text(1, 6), QStringLiteral("내용 끝"));
        QCOMPARE(window.DateDiag[0]->text(), QStringLiteral("2026-12-01"));
        QCOMPARE(window.DiagText[3]->text(), purpose);
    }

    // The confirmation is written by named columns: what it does not show stays; the list shows it once.
    void anEditKeepsOtherColumnsAndTheListShowsItOnce()
    {
        // Stores key 2026070112 directly, with a name, a column the window never writes, a
        // department number from the older list and a date.
        QVERIFY(insertCertificate(file("db/Diagnose.mdb"), "12", "20260701", m_chart,
                                  {{"tt1", "예전 이름"}, {"tt44", "다른 프로그램"}, {"tn3", 33}, {"tt41", "2026-07-01"}}));
        ScriptedMessages messages;
        FrmDiagnose12 window;
        showActive(window);
        window.reopen(m_chart, "20260701");
        QCOMPARE(window.CmbDiag->currentText(), QStringLiteral("07.흉부외과")); // 33 in the older list
        window.DiagText[0]->setText("새 이름");
        // Insert saves, then asks whether to print; answering No keeps this an edit without a
        // print.
        messages.expect("입.퇴원확인서를 출력 합니다.", MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_Insert);
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = '2026070112'");
        QCOMPARE(stored.value("tt1").toString(), QStringLiteral("새 이름"));
        QCOMPARE(stored.value("tt44").toString(), QStringLiteral("다른 프로그램"));
        // The older number 33 is written back as 7, the index it has in the current list.
        QCOMPARE(stored.value("tn3").toInt(), 7);
        window.SSTab1->setCurrentIndex(1);
        IssuedListPanel &list = *window.issued();
        int listed = 0;
        for (int r = 1; r <= list.rowCount(); ++r)
            listed += list.text(4, r) == "2026-0701";
        QCOMPARE(listed, 1);
    }
};

QTEST_MAIN(TestAdmissionConfirmation)
#include "tst_admissionconfirmation.moc"
