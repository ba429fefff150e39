/*
 * Drives the psychiatry chart window FrmDiagnose13 against a demo clinic built once in
 * initTestCase and shared by both slots. Each chart number keeps one diagnose record with sw '13'
 * under the key chart + "13". The record is filled from Person on hand-off, saved with Insert
 * (which then asks about printing), listed on the issued tab, deleted with F12, and printed with
 * F7 after saving. records counts the chart's rows, so a save that adds a second row instead of
 * updating shows up as 2. init resets the issued list's sort order so listing checks do not depend
 * on an earlier slot.
 */
#include "certificates/FrmDiagnose13.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/widgets/MaskedField.h"
#include "CertificateTestSupport.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using namespace qam;
using namespace certificatetest;

class TestPsychiatryChart : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QString m_chart;

    int records(const QString &chart) const
    {
        // Counts only sw '13' rows, so certificates of other kinds for the same chart do not
        // count.
        return row(file("db/Diagnose.mdb"), "select count(*) as n from diagnose where tt10 = ? and sw = '13'", {chart}).value("n").toInt();
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        // Takes the twelfth person (offset 11) as the chart used throughout.
        m_chart = row(file("db/Person.mdb"), "select code from person limit 1 offset 11").value("code").toString();
    }

    void init() { IssuedListPanel::resetSortOrder(); }

    void oneChartPerPatientSavedPrintedAndBroughtBack()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose13 window;
        showActive(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("신경정신과 챠트화면"));
        QVERIFY(!window.yearNumberField()->isVisible()); // no year-number: the chart number is the key
        window.applyHandOff(m_chart);
        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {m_chart});
        QCOMPARE(window.DiagText[0]->text(), person.value("nm").toString().trimmed());
        QCOMPARE(window.DiagText[6]->text(), person.value("jh5").toString().trimmed());
        QCOMPARE(QApplication::focusWidget(), window.DiagText[0]);
        QCOMPARE(window.DiagText[37]->text(), QStringLiteral("김 한 빛"));

        // Enter goes on, Up goes back.
        window.DiagText[9]->setFocus();
        QTest::keyClick(window.DiagText[9], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.DiagText[10]);
        QTest::keyClick(window.DiagText[10], Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), window.DiagText[9]);
        // Up from the first text field leaves the form and returns to the chart number field.
        QTest::keyClick(window.DiagText[0], Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), window.chartField());

        window.DiagText[9]->setText("불면과 불안");
        window.DiagText[24]->setText("없음");
        window.DiagText[29]->setText("불안장애");
        window.DiagText[30]->setText("우울 삽화 의심");
        for (int i = 31; i <= 36; ++i)
            window.DiagText[i]->setText(QStringLiteral("치료 %1").arg(i - 30));
        // Insert stores first and then asks this question; Yes sends the chart to the recording
        // printer.
        messages.expect("정신과 챠트를 출력 합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        QCOMPARE(records(m_chart), 1);
        // The record's key is the chart number followed by the kind "13".
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {m_chart + "13"});
        QCOMPARE(stored.value("tt11").toString(), QStringLiteral("불면과 불안"));
        QCOMPARE(stored.value("tt39").toString(), QStringLiteral("없음"));
        QCOMPARE(stored.value("tt35").toString(), QStringLiteral("치료 6"));
        QCOMPARE(stored.value("yy").toString(), QStringLiteral("2026"));
        QCOMPARE(stored.value("no").toString(), QStringLiteral("0001"));
        QCOMPARE(stored.value("tt43").toString(), QStringLiteral("2026-12-12"));
        QCOMPARE(stored.value("tt42").toString().size(), 8); // the birth date's digits

        // Printed cells start with a blank. Multi-line cells join their lines with "\r\n": fields
        // 29 and 30 share cell (26, 4), and the six treatment fields 31 to 36 fill cell (27, 4).
        QCOMPARE(printer.cell(4, 4), u' ' + person.value("nm").toString().trimmed());
        QCOMPARE(printer.cell(9, 4), QStringLiteral(" 불면과 불안"));
        QCOMPARE(printer.cell(26, 4), QStringLiteral(" 불안장애\r\n 우울 삽화 의심"));
        QCOMPARE(printer.cell(27, 4).split("\r\n").size(), 6);
        const QString pdf = pdfText(printer.files.first());
        QVERIFY(pdf.contains(QStringLiteral("우울 삽화 의심")));
        QVERIFY(pdf.contains(QStringLiteral("치료 6")));
        QVERIFY(keepPrint(printer.files.first(), "psychiatry.pdf"));
        // Its archived copy is named by the chart, as the kind has no year-number.
        const QVariantMap copy = row(file("db/Diagnose.mdb"), "select * from certarchive where kind = '13'");
        QCOMPARE(copy.value("chart").toString(), m_chart);
        QVERIFY2(copy.value("filename").toString().startsWith("2026/13_chart-" + m_chart + "_2026"),
                 qPrintable(copy.value("filename").toString()));

        // The chart number brings the record back; saved again it stays one record.
        QVERIFY(window.DiagText[9]->text().isEmpty());
        window.applyHandOff(m_chart);
        QCOMPARE(window.DiagText[9]->text(), QStringLiteral("불면과 불안"));
        QCOMPARE(window.DiagText[30]->text(), QStringLiteral("우울 삽화 의심"));
        window.DiagText[9]->setText("불면");
        messages.expect("정신과 챠트를 출력 합니다.", MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_Insert);
        // Saving the reloaded chart updates its record; answering No skips printing and still
        // leaves exactly one row.
        QCOMPARE(records(m_chart), 1);
        window.SSTab1->setCurrentIndex(1);
        IssuedListPanel &list = *window.issued();
        int listed = 0;
        // Column 2 of the issued list holds the chart number; counting matches shows the chart is
        // listed once.
        for (int r = 1; r <= list.rowCount(); ++r)
            listed += list.text(2, r) == m_chart;
        QCOMPARE(listed, 1);

        // Nothing is stored without a name; delete removes the patient's record.
        window.applyHandOff(m_chart);
        // F12 asks first; the expected message is matched on its ending "를 지웁니다.".
        messages.expect("를 지웁니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F12);
        QCOMPARE(records(m_chart), 0);
        window.applyHandOff(m_chart);
        // With the name cleared, Insert stores nothing and asks nothing, so no message is scripted
        // here.
        window.DiagText[0]->clear();
        QTest::keyClick(&window, Qt::Key_Insert);
        QCOMPARE(records(m_chart), 0);
    }

    // A clinic folder without the layout file still prints, from the program's own copy.
    void printsWithoutTheClinicsLayoutFile()
    {
        // The clinic's layout copy is removed for the rest of the run, since m_clinic is shared.
        QVERIFY(QFile::remove(file("ss_tab/diagprint13.ss2")));
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose13 window;
        showActive(window);
        window.applyHandOff(m_chart);
        // F7 on an unsaved form asks to save before printing; Yes saves, and exactly one print
        // follows.
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F7);
        QVERIFY(messages.allAnswered());
        QCOMPARE(printer.printed.size(), 1);
        QVERIFY(pdfText(printer.files.first()).contains(QStringLiteral("신경정신과")));
    }
};

QTEST_MAIN(TestPsychiatryChart)
#include "tst_psychiatrychart.moc"
