/*
 * Drives the treatment-confirmation certificate window (FrmDiagnose14) against a demo clinic
 * database, the way the reception uses it. Each test opens a fresh window, fills it from a chart
 * number and checks the results. The first test enters a patient, fills the grids, saves with Ins
 * and checks the stored diagnose row and the printed cells. It then reopens the saved certificate
 * by chart and year-number and checks what comes back. The other two tests check that an
 * incomplete number is refused and which month's chart is read for diagnoses.
 */
#include "certificates/FrmDiagnose14.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/certificate/PhrasePanel.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "CertificateTestSupport.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace qam;
using namespace certificatetest;

class TestTreatmentConfirmation : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QString m_chart; // a patient with diagnoses in this month's chart

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        // The patient is taken from the December chart, where trim(code1) is not blank, so the
        // hand-off in each test can fill the diagnosis grid.
        m_chart = row(file("chart/Cht2612.mdb"), "select code from dis where trim(code1) <> '' limit 1").value("code").toString();
    }

    // Resets the issued list's sort order before every test, so one test's sort cannot leak into
    // the next.
    void init() { IssuedListPanel::resetSortOrder(); }

    void handOffSavePrintReopen()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose14 window;
        showActive(window);
        window.applyHandOff(m_chart);
        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {m_chart});
        QCOMPARE(window.DiagText[1]->text(), person.value("nm").toString().trimmed());
        QVERIFY(!window.DiagSheet[0]->text(1, 1).isEmpty());
        // Read before saving: the stored row's key is this value with "14" appended, and the
        // reopen below uses it as well.
        const QString yearNumber = window.yearNumberField()->value();
        for (int i = 1; i <= 6; ++i) {
            window.DiagSheet[0]->setText(1, i, QStringLiteral("C%1").arg(i));
            window.DiagSheet[0]->setText(2, i, QStringLiteral("상병 %1").arg(i));
        }
        window.DiagDate[0]->setText("2026-11-02");
        window.DiagDate[1]->setText("2026-12-10");
        window.remarks().setText(1, 1, QStringLiteral("통원 치료"));
        window.phrases()->DiagSelSpread_Click(3, 2); // the first blank line
        QCOMPARE(window.remarks().text(1, 2), window.phrases()->sheet().text(3, 2).trimmed());
        QCOMPARE(window.remarks().maxRows(), 10);

        // Up goes back, Enter goes on.
        window.DiagText[1]->setFocus();
        // Up walks the focus backwards: from DiagText[1] to DiagText[0], then on to the
        // year-number field.
        QTest::keyClick(window.DiagText[1], Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), window.DiagText[0]);
        QTest::keyClick(window.DiagText[0], Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), window.yearNumberField());

        // Answering Yes to the print question is what lets Ins store and print; allAnswered
        // confirms the question was actually asked.
        messages.expect("진료확인서를 출력 합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {yearNumber + "14"});
        QCOMPARE(stored.value("tt1").toString(), person.value("nm").toString().trimmed());
        QCOMPARE(stored.value("tt4").toString(), QStringLiteral("2026-11-02"));
        // Names 4 to 6 are not stored in column order: 4 goes to tt30, 5 to tt33 and 6 to tt32.
        QCOMPARE(stored.value("tt26").toString(), QStringLiteral("C6"));
        QCOMPARE(stored.value("tt30").toString(), QStringLiteral("상병 4"));
        QCOMPARE(stored.value("tt33").toString(), QStringLiteral("상병 5")); // name 5 kept beside the address
        QCOMPARE(stored.value("tt32").toString(), QStringLiteral("상병 6"));
        // The address is both lines joined by a space, then trimmed, so an empty second line
        // leaves no trailing space.
        QCOMPARE(stored.value("tt31").toString(),
                 (person.value("addr1").toString().trimmed() + " " + person.value("addr2").toString().trimmed()).trimmed());
        QCOMPARE(stored.value("tt39").toString(), person.value("id").toString().trimmed());
        QCOMPARE(stored.value("tt11").toString(), QStringLiteral("통원 치료"));

        QCOMPARE(printer.cell(5, 2), QStringLiteral("성  명 : ") + person.value("nm").toString().trimmed());
        QCOMPARE(printer.cell(15, 2), QStringLiteral("상병 6"));
        // Both treatment dates are printed the Korean way, from DiagDate[0] and DiagDate[1].
        QCOMPARE(printer.cell(17, 2), QStringLiteral("  위 사람은 2026년 11월 02일 부터 2026년 12월 10일 까지"));
        QCOMPARE(printer.cell(20, 2), QStringLiteral("  통원 치료"));
        QCOMPARE(printer.cell(32, 2), QStringLiteral("2026년 12월 12일"));
        QCOMPARE(printer.cell(39, 2), window.PanelDiag[5]->text());
        QVERIFY(pdfText(printer.files.first()).contains(QStringLiteral("본원에서 진료받은 사실이 있음")));
        // Keeps a copy of the printed PDF under the name treatment.pdf.
        QVERIFY(keepPrint(printer.files.first(), "treatment.pdf"));

        // A new patient starts without the last one's grids; reopened, all six names come back.
        QVERIFY(window.DiagSheet[0]->text(1, 1).isEmpty() && window.remarks().text(1, 1).isEmpty());
        // Reopens by chart and the year-number captured before saving, which reloads all six
        // names, the resident number and the dates.
        window.reopen(m_chart, yearNumber);
        QCOMPARE(window.DiagSheet[0]->text(2, 5), QStringLiteral("상병 5"));
        QCOMPARE(window.DiagSheet[0]->text(2, 6), QStringLiteral("상병 6"));
        QCOMPARE(window.residentField()->value(), person.value("id").toString().trimmed());
        QCOMPARE(window.DiagDate[1]->text(), QStringLiteral("2026-12-10"));
    }

    void anIncompleteNumberIsRefusedInTheFormsWords()
    {
        ScriptedMessages messages;
        FrmDiagnose14 window;
        showActive(window);
        window.applyHandOff(m_chart);
        // Only four digits are typed, so the serial part is missing and Ins must give this refusal
        // message instead of saving.
        window.yearNumberField()->setValue("2026");
        messages.expect("일련번호를 정확히 입력하세요");
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
    }

    // The chart diagnoses come from the month of the last day of treatment, its year included: treated from
    // December into January, the January chart (of the new year) is read.
    void theChartMonthIsTheLastDaysAcrossAYearsEnd()
    {
        // The chart code is picked from the January table, so a filled grid shows that table was
        // the one read.
        const QString january = row(file("chart/Cht2601.mdb"), "select code, code1 from dis where trim(code1) <> '' limit 1").value("code").toString();
        QVERIFY(!january.isEmpty());
        ScriptedMessages messages;
        FrmDiagnose14 window;
        showActive(window);
        window.DiagDate[0]->setText("2025-12-20");
        window.DiagDate[1]->setText("2026-01-05");
        window.chartField()->setText(january);
        // Runs the chart-entry handling directly, using the dates already set above.
        window.chartEntered();
        QVERIFY(!window.DiagSheet[0]->text(1, 1).isEmpty());
    }
};

QTEST_MAIN(TestTreatmentConfirmation)
#include "tst_treatmentconfirmation.moc"
