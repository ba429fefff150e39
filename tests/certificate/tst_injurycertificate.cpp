/*
 * Checks the injury certificate window (FrmDiagnose3) against a demo clinic. One test checks how
 * each injury-date choice prints. Another makes a full pass through hand-off, companion entry,
 * findings set in the sheet, save with print, the reset and reopen. The patient comes from
 * chart/Cht2612.mdb in initTestCase and is shared as m_chart, and the saved row is keyed by the
 * year number followed by 03.
 */
#include "certificates/FrmDiagnose3.h"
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

class TestInjuryCertificate : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QString m_chart; // a patient with diagnoses in this month's chart

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        m_chart = row(file("chart/Cht2612.mdb"), "select code from dis where code1 is not null limit 1").value("code").toString();
        QVERIFY(!m_chart.isEmpty());
    }

    void init() { IssuedListPanel::resetSortOrder(); }

    // How the injury date prints by its choice.
    void injuryDateChoices_data()
    {
        // A choice of 0 leaves the default option, while 1 and 2 click OptYmd1 and OptYmd2.
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("printed");
        // A known date prints after two spaces, 불명 replaces the date, and 환자진술에의함 follows the date
        // in parentheses.
        QTest::newRow("known") << 0 << "  2026-12-01";
        QTest::newRow("불명") << 1 << " 불명";
        QTest::newRow("환자진술에의함") << 2 << "2026-12-01(환자진술에의함)";
    }
    void injuryDateChoices()
    {
        QFETCH(int, choice);
        QFETCH(QString, printed);
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose3 window;
        showActive(window);
        window.applyHandOff(m_chart);
        // The date is set even for 불명, so the print shows that the choice, and not an empty date,
        // removes it.
        window.DiagCombo[1]->setText("2026-12-01");
        if (choice > 0)
            QTest::mouseClick(choice == 1 ? window.OptYmd1 : window.OptYmd2, Qt::LeftButton);
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F7);
        QCOMPARE(printer.cell(16, 4), printed);
    }

    void handOffSavePrintReopenAndReset()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose3 window;
        showActive(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("상해진단서"));
        window.applyHandOff(m_chart);
        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {m_chart});
        QCOMPARE(window.DiagText[0]->text(), person.value("nm").toString().trimmed());
        QVERIFY(!window.DiagSheet[0]->text(1, 1).isEmpty()); // the chart's diagnoses
        const QString yearNumber = window.yearNumberField()->value();

        // Enter from the resident number goes to the companion first.
        window.residentField()->setFocus();
        QTest::keyClick(window.residentField(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.DiagText[5]);
        QTest::keyClicks(window.DiagText[5], "Kim");
        Sheet &findings = *window.DiagSheet[1];
        // The findings are set on the sheet directly, at (3, 1) and (3, 13), and they are stored
        // as tt21 and tt33.
        findings.setText(3, 1, QStringLiteral("계단에서 넘어짐"));
        findings.setText(3, 13, QStringLiteral("비고 끝"));
        QVERIFY(findings.format(1, 2).locked && findings.format(2, 13).locked); // the labels are not for typing
        // Clicking DiagOption[1] stores tn1 as 2, and the row reopens with diagnosisKind 2, one
        // more than the option's index.
        QTest::mouseClick(window.DiagOption[1], Qt::LeftButton);

        messages.expect("상해진단서를 출력 합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {yearNumber + "03"});
        QCOMPARE(stored.value("tt2").toString(), person.value("nm").toString().trimmed());
        QCOMPARE(stored.value("tt19").toString(), QStringLiteral("Kim"));
        QCOMPARE(stored.value("tt21").toString(), QStringLiteral("계단에서 넘어짐"));
        QCOMPARE(stored.value("tt33").toString(), QStringLiteral("비고 끝"));
        QCOMPARE(stored.value("tn1").toInt(), 2);
        QCOMPARE(stored.value("tn2").toInt(), 0);
        QVERIFY(!stored.value("tt3").toString().trimmed().isEmpty());

        // The companion prints after one leading space.
        QCOMPARE(printer.cell(5, 10), QStringLiteral(" Kim"));
        QCOMPARE(printer.cell(7, 4), person.value("nm").toString().trimmed());
        QCOMPARE(printer.cell(10, 10), stored.value("tt3").toString());
        QCOMPARE(printer.cell(10, 4), stored.value("tt13").toString());
        // Option 1 marks 최종 진단 as ■ and leaves 임상적추정 as □.
        QCOMPARE(printer.cell(13, 2), QStringLiteral("■최종  진단"));
        QCOMPARE(printer.cell(11, 2), QStringLiteral("□임상적추정"));
        QCOMPARE(printer.cell(17, 4), QStringLiteral("계단에서 넘어짐"));
        QCOMPARE(printer.cell(29, 4), QStringLiteral("비고 끝"));
        QVERIFY(pdfText(printer.files.first()).contains(QStringLiteral("계단에서 넘어짐")));

        // After the save the findings are empty and the form's labels are still there.
        QVERIFY(findings.text(3, 1).isEmpty());
        QCOMPARE(findings.text(2, 2), QStringLiteral("상  해  부  위  와"));
        QVERIFY(!findings.text(1, 1).isEmpty());

        // reopen restores the findings, the diagnosis kind and the companion from the stored row.
        window.reopen(m_chart, yearNumber);
        QCOMPARE(findings.text(3, 1), QStringLiteral("계단에서 넘어짐"));
        QCOMPARE(window.diagnosisKind->value(), 2);
        QCOMPARE(window.DiagText[5]->text(), QStringLiteral("Kim"));
    }
};

QTEST_MAIN(TestInjuryCertificate)
#include "tst_injurycertificate.moc"
