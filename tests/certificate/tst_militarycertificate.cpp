/*
 * Exercises the military service certificate window FrmDiagnose8 on a demo clinic database. A
 * data-driven test checks how the three use check boxes and the onset choice print. A second test
 * runs a full round trip: hand-off, Enter navigation, save, print, reopen and reset. A third
 * reopens a stored row that has no onset choice. initTestCase picks one chart with diagnoses, and
 * every test uses it. Expected message boxes are queued before the key that raises them, and
 * RecordingPrinter exposes the printed cells for the checks.
 */
#include "certificates/FrmDiagnose8.h"
#include "framework/certificate/IssuedListPanel.h"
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

class TestMilitaryCertificate : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    // Delegates to the fixture, so all paths point into the clinic created in initTestCase.
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QString m_chart; // a patient with diagnoses in this month's chart

    // Sends each character as text on Key_unknown, which carries Hangul syllables that have no key
    // code of their own.
    static void type(QWidget *field, const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), {});
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        // Takes the first chart row whose code1 is not null.
        m_chart = row(file("chart/Cht2612.mdb"), "select code from dis where code1 is not null limit 1").value("code").toString();
        QVERIFY(!m_chart.isEmpty());
    }

    void init() { IssuedListPanel::resetSortOrder(); }

    // The uses print as "[V]" / "[ ]"; the onset as the Part's three forms.
    void usesAndOnsetPrint_data()
    {
        // ticked lists DiagCheck indices from 0 to 2. onset 0 clicks nothing, 1 clicks OptYmd1 and
        // 2 clicks OptYmd2.
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<int>("onset");
        QTest::addColumn<QString>("onsetCell");
        QTest::addColumn<QString>("statedCell");
        // With no choice, the date prints after two spaces. Choice 1 prints only the unknown-date
        // word after one space. Choice 2 prints the bare date and adds the patient-statement note
        // on the next row.
        QTest::newRow("none, known date") << QList<int>{} << 0 << "  2026-11-30" << "";
        QTest::newRow("service, 불명") << QList<int>{0} << 1 << " 불명" << "";
        QTest::newRow("care and insurance, stated") << QList<int>{1, 2} << 2 << "2026-11-30" << "(환자진술에의함)";
    }
    void usesAndOnsetPrint()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(int, onset);
        QFETCH(QString, onsetCell);
        QFETCH(QString, statedCell);
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose8 window;
        showActive(window);
        window.applyHandOff(m_chart);
        for (int box : ticked)
            QTest::mouseClick(window.DiagCheck[box], Qt::LeftButton, {}, QPoint(5, 5));
        window.DiagCombo[1]->setText("2026-11-30");
        if (onset > 0)
            QTest::mouseClick(onset == 1 ? window.OptYmd1 : window.OptYmd2, Qt::LeftButton, {}, QPoint(5, 5));
        // F7 prints, asking first whether to save.
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F7);
        QVERIFY(messages.allAnswered());
        for (int box = 0; box < 3; ++box)
            QCOMPARE(printer.cell(2 + box, 6), ticked.contains(box) ? QStringLiteral("[V]") : QStringLiteral("[ ]"));
        QCOMPARE(printer.cell(14, 10), onsetCell);
        QCOMPARE(printer.cell(15, 10), statedCell);
    }

    void handOffSavePrintReopen()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose8 window;
        showActive(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("병 사 용 진 단 서"));
        window.applyHandOff(m_chart);
        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {m_chart});
        QCOMPARE(window.DiagText[0]->text(), person.value("nm").toString().trimmed());
        QCOMPARE(window.DiagText[4]->text(), person.value("addr1").toString().trimmed()); // the address, not the domicile
        QVERIFY(window.DiagText[2]->text().isEmpty());
        QVERIFY(!window.DiagSheet[0]->text(1, 1).isEmpty()); // the chart's diagnoses
        // The diagnosis sheet holds at most three rows on this form.
        QVERIFY(window.DiagSheet[0]->maxRows() == 3);
        const QString yearNumber = window.yearNumberField()->value();

        // Enter walks from the resident number through the person to the military data, then to the diagnoses.
        window.residentField()->setFocus();
        // Enter on the resident number jumps straight to the name field.
        QTest::keyClick(window.residentField(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.DiagText[0]);
        window.DiagText[2]->setFocus();
        type(window.DiagText[2], "서울특별시 종로구");
        // Seven Enters, each sent to whatever has focus, walk the chain from field 2 to field 9.
        for (int i = 2; i <= 8; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.DiagText[9]);
        type(window.DiagText[9], "현역");
        QTest::keyClick(window.DiagText[9], Qt::Key_Return);
        type(window.DiagText[10], "병장");
        QTest::keyClick(window.DiagText[10], Qt::Key_Return);
        // ASCII input, so QTest::keyClicks can type it directly.
        QTest::keyClicks(window.DiagText[11], "12-34567890");
        QTest::keyClick(window.DiagText[11], Qt::Key_Return);
        // Enter on the last military field leaves the text fields for the diagnosis spread.
        QCOMPARE(QApplication::focusWidget(), window.DiagSpread[0]);

        QTest::mouseClick(window.DiagCheck[0], Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(window.OptYmd2, Qt::LeftButton, {}, QPoint(5, 5));
        Sheet &findings = *window.DiagSheet[1];
        // Row 1 holds locked labels; entries go in row 2.
        QVERIFY(findings.format(1, 1).locked); // the labels are not for typing
        findings.setText(2, 1, QStringLiteral("훈련 중"));
        findings.setText(2, 2, QStringLiteral("낙상"));
        findings.setText(2, 17, QStringLiteral("장애 없음"));

        messages.expect("진단서를 출력 합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {yearNumber + "08"});
        QCOMPARE(stored.value("tt2").toString(), person.value("nm").toString().trimmed());
        QCOMPARE(stored.value("tt11").toString(), QStringLiteral("서울특별시 종로구"));
        QCOMPARE(stored.value("tt16").toString(), person.value("addr1").toString().trimmed());
        QCOMPARE(stored.value("tt6").toString(), QStringLiteral("현역"));
        QCOMPARE(stored.value("tt40").toString(), QStringLiteral("병장"));
        QCOMPARE(stored.value("tt35").toString(), QStringLiteral("12-34567890"));
        QCOMPARE(stored.value("tt39").toString(), person.value("id").toString().trimmed());
        QCOMPARE(stored.value("tt18").toString(), QStringLiteral("훈련 중"));
        QCOMPARE(stored.value("tt34").toString(), QStringLiteral("장애 없음"));
        // tn1 1 comes from DiagCheck[0] and tn4 2 from OptYmd2.
        QCOMPARE(stored.value("tn1").toInt(), 1);
        QCOMPARE(stored.value("tn2").toInt(), 0);
        QCOMPARE(stored.value("tn4").toInt(), 2);

        QCOMPARE(printer.cell(8, 4), person.value("nm").toString().trimmed());
        // The typed address prints followed by one space.
        QCOMPARE(printer.cell(9, 4), QStringLiteral("서울특별시 종로구 "));
        QCOMPARE(printer.cell(12, 8), QStringLiteral("현역"));
        QCOMPARE(printer.cell(12, 9), QStringLiteral("병장"));
        QCOMPARE(printer.cell(13, 4), stored.value("tt13").toString());
        // The first two findings cells print joined by a single space.
        QCOMPARE(printer.cell(16, 4), QStringLiteral("훈련 중 낙상"));
        QCOMPARE(printer.cell(31, 4), QStringLiteral("장애 없음"));
        QCOMPARE(printer.cell(2, 6), QStringLiteral("[V]"));
        const QString pdf = pdfText(printer.files.first());
        QVERIFY(pdf.contains(QStringLiteral("훈련 중 낙상")));
        QVERIFY(pdf.contains(QStringLiteral("병장")));

        // Reopened, every box, choice and line comes back; a new patient starts empty but for the labels.
        window.reopen(m_chart, yearNumber);
        QVERIFY(window.DiagCheck[0]->isChecked() && !window.DiagCheck[1]->isChecked());
        QCOMPARE(window.onsetKind->value(), 2);
        QCOMPARE(window.DiagText[9]->text(), QStringLiteral("현역"));
        QCOMPARE(window.DiagText[2]->text(), QStringLiteral("서울특별시 종로구"));
        QCOMPARE(findings.text(2, 17), QStringLiteral("장애 없음"));
        // The reset clears boxes, choices and entries but keeps the label row of the findings
        // sheet.
        window.ResetCertificateWindow();
        QVERIFY(!window.DiagCheck[0]->isChecked());
        QCOMPARE(window.onsetKind->value(), 0);
        QVERIFY(window.DiagText[9]->text().isEmpty() && findings.text(2, 17).isEmpty());
        QCOMPARE(findings.text(1, 16), QStringLiteral("16.치료후의심"));
    }

    // A stored onset of 0 clears both choices, whatever the window showed before.
    void aStoredCertificateWithoutOnsetChoiceClearsBoth()
    {
        // The row is stored with tn4 0, meaning neither onset choice.
        QVERIFY(insertCertificate(file("db/Diagnose.mdb"), "08", "20260901", m_chart, {{"tn4", 0}}));
        ScriptedMessages messages;
        FrmDiagnose8 window;
        showActive(window);
        // Selecting OptYmd2 leaves unsaved input, so the reopen first asks to discard it.
        QTest::mouseClick(window.OptYmd2, Qt::LeftButton, {}, QPoint(5, 5));
        messages.expect("저장하지 않은 입력이 있습니다. 닫을까요?", MessageAnswer::Yes); // what this window showed before goes
        window.reopen(m_chart, "20260901");
        QCOMPARE(window.onsetKind->value(), 0);
    }
};

QTEST_MAIN(TestMilitaryCertificate)
#include "tst_militarycertificate.moc"
