/*
 * Drives the medical-aid referral window FrmDIagnose17 against a demo clinic database. The pure
 * mappings are checked first: cover codes to an aid class, and stored care flags to a care choice.
 * A full round trip follows: hand-off, insurer lookup on Enter, save, print and reopen.
 * initTestCase picks two patients once, a medical-aid patient with diagnoses in a chart file and a
 * health-insurance patient, and the window tests reuse them. Each window test queues its expected
 * message boxes in ScriptedMessages before the key that raises them, and captures prints with
 * RecordingPrinter, so both the stored diagnose row and the printed cells can be checked.
 */
#include "certificates/FrmDIagnose17.h"
#include "core/Setup.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/OptionGroup.h"
#include "CertificateTestSupport.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace qam;
using namespace certificatetest;

class TestMedicalAidReferral : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    // Delegates to the fixture, so every database and print path points into the clinic created in
    // initTestCase.
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QString m_aidPatient;    // a medical-aid patient (class 2) with diagnoses in this month's chart
    QString m_healthPatient; // a patient under health insurance

private slots:
    // The fixture must be created before any lookup; a failure is reported with the fixture's own
    // error text.
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        // Takes the first person whose gb1 is 1 as the health-insurance patient.
        m_healthPatient = row(file("db/Person.mdb"), "select code from person where gb1 = 1 limit 1").value("code").toString();
        Database db;
        QVERIFY(db.open(file("chart/Cht2612.mdb"), Database::Mode::ReadOnly));
        Query charts(db);
        // Only chart rows with a non-blank code1 are candidates; each one is then looked up in the
        // person table.
        QVERIFY(charts.exec("select code from dis where code1 is not null and trim(code1) <> ''"));
        // Stops at the first chart whose person has gb1 2. If no row qualifies, m_aidPatient stays
        // empty and the check below fails the whole case.
        while (m_aidPatient.isEmpty() && charts.next()) {
            const QString chart = charts.text(0);
            if (row(file("db/Person.mdb"), "select gb1 from person where code = ?", {chart}).value("gb1").toInt() == 2)
                m_aidPatient = chart;
        }
        // Both codes must be found, or every later test would hand empty codes to the window.
        QVERIFY(!m_aidPatient.isEmpty() && !m_healthPatient.isEmpty());
    }

    // Runs before each test function, so a sort order set in one test does not change the list
    // order seen in the next.
    void init() { IssuedListPanel::resetSortOrder(); }

    // Every cover code: the class shown and the care it asks.
    void aidClasses_data()
    {
        // A cover code goes in; the expected label, care default, keepsCare flag and medicalAid
        // flag come out.
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("care");
        QTest::addColumn<bool>("keepsCare");
        QTest::addColumn<bool>("medicalAid");
        // Codes 2 to 5 set care to 1 without keeping it. Codes 8 to 11 leave care at 0 and keep
        // it. Code "1" is echoed as its own text and is not medical aid, and an empty code gives
        // empty text.
        QTest::newRow("2") << "2" << "보호1종" << 1 << false << true;
        QTest::newRow("3") << "3" << "보호2종" << 1 << false << true;
        QTest::newRow("4") << "4" << "보호2종 장애" << 1 << false << true;
        QTest::newRow("5") << "5" << "보호2종 장애2차" << 1 << false << true;
        QTest::newRow("8") << "8" << "보호1종(입원)" << 0 << true << true;
        QTest::newRow("9") << "9" << "보호2종(입원)" << 0 << true << true;
        QTest::newRow("10") << "10" << "보호2종 장애(입원)" << 0 << true << true;
        QTest::newRow("11") << "11" << "보호2종 장애2차(입원)" << 0 << true << true;
        QTest::newRow("health insurance") << "1" << "1" << 0 << false << false;
        QTest::newRow("nothing") << "" << "" << 0 << false << false;
    }
    void aidClasses()
    {
        QFETCH(QString, cover);
        QFETCH(QString, text);
        QFETCH(int, care);
        QFETCH(bool, keepsCare);
        QFETCH(bool, medicalAid);
        // aidClass is static, so the mapping is checked without building a window.
        const FrmDIagnose17::AidClass aid = FrmDIagnose17::aidClass(cover);
        QCOMPARE(aid.text, text);
        QCOMPARE(aid.care, care);
        QCOMPARE(aid.keepsCare, keepsCare);
        QCOMPARE(aid.medicalAid, medicalAid);
    }

    // Old letters kept outpatient care as tn1 = 2, new ones as tn2 = 1: both read back as outpatient.
    void storedCare_data()
    {
        QTest::addColumn<QString>("tn1");
        QTest::addColumn<QString>("tn2");
        QTest::addColumn<int>("care");
        // tn1 1 reads as care 1. Either tn1 2 or tn2 1 reads as 2. Zeros or blanks read as 0.
        QTest::newRow("admission") << "1" << "0" << 1;
        QTest::newRow("old outpatient") << "2" << "0" << 2;
        QTest::newRow("new outpatient") << "0" << "1" << 2;
        QTest::newRow("none") << "0" << "0" << 0;
        QTest::newRow("blank") << "" << "" << 0;
    }
    void storedCare()
    {
        QFETCH(QString, tn1);
        QFETCH(QString, tn2);
        QFETCH(int, care);
        // storedCare is static, so both encodings can be checked without a window or a stored row.
        QCOMPARE(FrmDIagnose17::storedCare(tn1, tn2), care);
    }

    void handOffSavePrintReopen()
    {
        // Declared before the window, so by C++ destruction order it outlives the window.
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDIagnose17 window;
        showActive(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("진료의뢰서(의료보호)"));
        // The hand-off fills the form from the person row and the chart's diagnoses. In DiagText,
        // 4 holds the name, 0 the institution code from jh5, 3 pnm5 and 7 the aid class label.
        window.applyHandOff(m_aidPatient);
        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {m_aidPatient});
        QCOMPARE(window.DiagText[4]->text(), person.value("nm").toString().trimmed());
        QCOMPARE(window.DiagText[0]->text(), person.value("jh5").toString().trimmed());
        QCOMPARE(window.DiagText[3]->text(), person.value("pnm5").toString().trimmed());
        QCOMPARE(window.DiagText[7]->text(), QStringLiteral("보호1종"));
        // Care 1 matches the aidClass table for a class-1 label.
        QCOMPARE(window.care->value(), 1);
        // insuredResident takes pid and residentField takes id. The printed letter puts them on
        // different rows, checked further down.
        QCOMPARE(window.insuredResident->value(), person.value("pid").toString().trimmed());
        QCOMPARE(window.residentField()->value(), person.value("id").toString().trimmed());
        QVERIFY(!window.DiagSheet[0]->text(1, 1).isEmpty()); // the chart's diagnoses
        // Read before saving, because the stored row's key is this number followed by "17".
        const QString yearNumber = window.yearNumberField()->value();

        // Enter on the institution code brings its name from the insurers' table.
        const QVariantMap insurer = row(file("db/Johap.mdb"), "select code, nm from johap limit 1 offset 3");
        window.DiagText[0]->setText(insurer.value("code").toString());
        // Cleared so that the name checked afterwards can only have come from the lookup.
        window.DiagText[1]->clear();
        window.DiagText[0]->setFocus();
        QTest::keyClick(window.DiagText[0], Qt::Key_Return);
        // A name longer than its column is cut where the user sees it, not on saving.
        const QString institution = window.DiagText[1]->text();
        // The shown name may be a prefix of the table's name, cut on entry. The same cut value is
        // what gets saved as tt37.
        QVERIFY(!institution.isEmpty() && insurer.value("nm").toString().startsWith(institution));
        // Enter on the code also moves focus to the name field.
        QCOMPARE(QApplication::focusWidget(), window.DiagText[1]);

        // Choosing DiagOption[1] selects outpatient, which is stored as tn1 0 and tn2 1 and reads
        // back as care 2.
        QTest::mouseClick(window.DiagOption[1], Qt::LeftButton, {}, QPoint(5, 5));
        window.DiagSheet[1]->setText(1, 1, QStringLiteral("3일 전부터 복통"));
        // Row 7 of the history sheet is filled to show that its last line is saved and printed.
        window.DiagSheet[1]->setText(1, 7, QStringLiteral("병력 끝"));
        window.DiagSheet[2]->setText(1, 4, QStringLiteral("혈액검사 정상"));
        window.DiagCombo[0]->setText("2026-12-01");

        // Insert saves and then asks whether to print; answering Yes sends the letter to the
        // recording printer.
        messages.expect("진료의뢰서를 출력 합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {yearNumber + "17"});
        QCOMPARE(stored.value("tt2").toString(), person.value("nm").toString().trimmed());
        QCOMPARE(stored.value("tt1").toString(), person.value("pnm5").toString().trimmed());
        QCOMPARE(stored.value("tt36").toString(), insurer.value("code").toString().trimmed());
        QCOMPARE(stored.value("tt37").toString(), institution);
        QCOMPARE(stored.value("tt16").toString(), QStringLiteral("보호1종"));
        QCOMPARE(stored.value("tt19").toString(), QStringLiteral("3일 전부터 복통"));
        QCOMPARE(stored.value("tt25").toString(), QStringLiteral("병력 끝"));
        QCOMPARE(stored.value("tt29").toString(), QStringLiteral("혈액검사 정상"));
        // tt30 was left unfilled and is stored as a single space.
        QCOMPARE(stored.value("tt30").toString(), QStringLiteral(" "));
        QCOMPARE(stored.value("tt41").toString(), QStringLiteral("2026-12-01"));
        // A new save uses the new outpatient encoding: tn1 0 and tn2 1.
        QCOMPARE(stored.value("tn1").toInt(), 0);
        QCOMPARE(stored.value("tn2").toInt(), 1);

        QCOMPARE(printer.cell(4, 3), insurer.value("code").toString().trimmed());
        QCOMPARE(printer.cell(5, 6), QStringLiteral("보호1종"));
        QCOMPARE(printer.cell(9, 3), person.value("nm").toString().trimmed());
        // The patient's row carries the patient's resident number, the head of household's row his.
        const QString pid = person.value("pid").toString().trimmed();
        const QString id = person.value("id").toString().trimmed();
        // The first six digits, a dash, then the rest. For example, "1234567890123" prints as
        // "123456-7890123".
        QCOMPARE(printer.cell(8, 3), pid.left(6) + "-" + pid.mid(6));
        QCOMPARE(printer.cell(9, 6), id.left(6) + "-" + id.mid(6));
        QCOMPARE(printer.cell(9, 5), QStringLiteral("주민등록번호"));
        QCOMPARE(printer.cell(8, 1), QStringLiteral("세대주\n주민등록번호"));
        // The letter cites the medical-aid form, not the health-insurance one.
        QCOMPARE(printer.cell(1, 1), QStringLiteral("■ 의료급여법 시행규칙 [별지 제3호서식]"));
        // pdfText reads the text layer of the recorded file; the file is then kept under a fixed
        // name.
        const QString pdf = pdfText(printer.files.first());
        QVERIFY2(pdf.contains(QStringLiteral("의료급여법 시행규칙 [별지 제3호서식]")), qPrintable(pdf));
        QVERIFY(!pdf.contains(QStringLiteral("요양급여의 기준")));
        QVERIFY(keepPrint(printer.files.first(), "medicalaid.pdf"));
        // Whatever the window stored in tt13 and tt3 is printed unchanged.
        QCOMPARE(printer.cell(10, 3), stored.value("tt13").toString());
        QCOMPARE(printer.cell(10, 7), stored.value("tt3").toString());
        QCOMPARE(printer.cell(13, 7), QStringLiteral("○ 1.입원"));
        QCOMPARE(printer.cell(13, 8), QStringLiteral("● 2.외래"));
        QCOMPARE(printer.cell(14, 3), QStringLiteral("3일 전부터 복통"));
        QCOMPARE(printer.cell(24, 3), QStringLiteral("혈액검사 정상"));
        // The issue date's year and month print in separate cells, each with its own unit word.
        QCOMPARE(printer.cell(28, 4), QStringLiteral("2026 년"));
        QCOMPARE(printer.cell(28, 5), QStringLiteral("12 월"));
        // The doctor's name comes from Setup::text(11).
        QCOMPARE(printer.cell(29, 4), QStringLiteral("담당의사 : ") + Setup::text(11) + QStringLiteral("   인"));
        QVERIFY(pdfText(printer.files.first()).contains(QStringLiteral("3일 전부터 복통")));

        // Reopened from the list: the letter comes back whole, the focus on the institution code.
        window.reopen(m_aidPatient, yearNumber);
        QCOMPARE(window.DiagSheet[1]->text(1, 7), QStringLiteral("병력 끝"));
        QCOMPARE(window.DiagSheet[2]->text(1, 4), QStringLiteral("혈액검사 정상"));
        QCOMPARE(window.care->value(), 2);
        QCOMPARE(window.DiagText[1]->text(), institution);
        QCOMPARE(window.DiagText[7]->text(), QStringLiteral("보호1종"));
        // After a reopen, focus starts on the institution code, not on the name field that Enter
        // reached earlier.
        QCOMPARE(QApplication::focusWidget(), window.DiagText[0]);
    }

    // Other programs write into a letter's row too: an edit here keeps the columns this letter does not show.
    void anEditKeepsTheColumnsTheLetterDoesNotShow()
    {
        // The row is written directly with tt44, a column the window never shows, and with tn1 2,
        // the old outpatient code.
        QVERIFY(insertCertificate(file("db/Diagnose.mdb"), "17", "20260801", m_aidPatient,
                                  {{"tt2", "예전 이름"}, {"tt44", "다른 프로그램"}, {"tn1", 2}}));
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDIagnose17 window;
        showActive(window);
        window.reopen(m_aidPatient, "20260801");
        QCOMPARE(window.care->value(), 2); // the old outpatient code
        window.DiagText[4]->setText("새 이름");
        // Answering No skips printing, yet the checks below find the row saved.
        messages.expect("진료의뢰서를 출력 합니다.", MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = '2026080117'");
        QCOMPARE(stored.value("tt2").toString(), QStringLiteral("새 이름"));
        QCOMPARE(stored.value("tt44").toString(), QStringLiteral("다른 프로그램"));
        // The save rewrites care in the new encoding and clears tn1, while tt44 survives
        // untouched.
        QCOMPARE(stored.value("tn2").toInt(), 1);
        QCOMPARE(stored.value("tn1").toInt(), 0);
    }

    // The list shows every letter, admission ones included, by year and number, with the issue date and the
    // head of household.
    void theListShowsEveryLetter()
    {
        // Numbers 9 and 10 are added with different care encodings, one admission and one
        // outpatient, to show the list filters on neither.
        QVERIFY(insertCertificate(file("db/Diagnose.mdb"), "17", "20250010", "X1",
                                  {{"tn1", 1}, {"tt43", "2025-03-04"}, {"tt1", "세대주 갑"}, {"tt41", "2025-03-01"}}));
        QVERIFY(insertCertificate(file("db/Diagnose.mdb"), "17", "20250009", "X2",
                                  {{"tn1", 0}, {"tn2", 1}, {"tt43", "2025-03-02"}, {"tt1", "세대주 을"}}));
        ScriptedMessages messages;
        FrmDIagnose17 window;
        showActive(window);
        // Tab index 1 holds the issued list.
        window.SSTab1->setCurrentIndex(1);
        IssuedListPanel &list = *window.issued();
        int nine = 0, ten = 0;
        // List rows are 1-based. Column 4 shows the number as year, dash, four digits.
        for (int r = 1; r <= list.rowCount(); ++r) {
            if (list.text(4, r) == "2025-0009")
                nine = r;
            if (list.text(4, r) == "2025-0010")
                ten = r;
        }
        // Number 9 must sit directly above number 10, so ordering is numeric within the year.
        QVERIFY(nine > 0 && ten == nine + 1); // 9 before 10
        // Column 1 shows tt43, not tt41; column 3 shows tt1; column 2 shows the chart code.
        QCOMPARE(list.text(1, ten), QStringLiteral("2025-03-04"));
        QCOMPARE(list.text(3, ten), QStringLiteral("세대주 갑"));
        QCOMPARE(list.text(2, nine), QStringLiteral("X2"));
    }

    // A patient who is no medical-aid beneficiary is warned about, and the letter can still be written.
    void aPatientWithoutMedicalAidIsWarned()
    {
        ScriptedMessages messages;
        FrmDIagnose17 window;
        showActive(window);
        // Clicking an option leaves unsaved input, so the hand-off first asks to discard it and
        // then shows the warning.
        QTest::mouseClick(window.DiagOption[0], Qt::LeftButton, {}, QPoint(5, 5));
        messages.expect("저장하지 않은 입력이 있습니다. 닫을까요?", MessageAnswer::Yes);
        messages.expect("의료보호 환자가 아닙니다!!");
        window.applyHandOff(m_healthPatient);
        QVERIFY(messages.allAnswered());
        QCOMPARE(messages.shown().last().title, QStringLiteral("보험구분 확인"));
        QCOMPARE(messages.shown().last().icon, MessageIcon::Warning);
        // The label "1" and care 0 come from the aidClass row for code "1". The name still loads,
        // so the letter can go on.
        QCOMPARE(window.DiagText[7]->text(), QStringLiteral("1"));
        QCOMPARE(window.care->value(), 0);
        QCOMPARE(window.DiagText[4]->text(),
                 row(file("db/Person.mdb"), "select nm from person where code = ?", {m_healthPatient}).value("nm").toString().trimmed());
    }
};

QTEST_MAIN(TestMedicalAidReferral)
#include "tst_medicalaidreferral.moc"
