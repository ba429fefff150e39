/*
 * Drives FrmDiagnose10, whose findings sheet is saved as one Diagnose.mdb row per block of 20
 * lines, keyed by the year-number plus "10^" and the block index. initTestCase builds the demo
 * database and picks one chart that every test hands off. fill writes numbered findings lines, and
 * storedRows counts the saved blocks for a year-number. The tests check how saving splits the
 * lines and how reopening, multi-page printing, a rolled-back save, two windows claiming one
 * number, and adding lines by Enter or phrase behave.
 */
#include "certificates/FrmDiagnose10.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/certificate/PhrasePanel.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "CertificateTestSupport.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QLineEdit>
#include <QTest>

using namespace qam;
using namespace certificatetest;

class TestSurgeryRecord : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QString m_chart;

    // Splits the year-number into its 4-character year and the rest, so "20260012" counts rows
    // with yy "2026", [no] "0012" and sw '10'.
    int storedRows(const QString &yearNumber) const
    {
        return row(file("db/Diagnose.mdb"), "select count(*) as n from diagnose where yy = ? and [no] = ? and sw = '10'",
                   {yearNumber.left(4), yearNumber.mid(4)})
            .value("n")
            .toInt();
    }
    // A new record of `lines` findings lines, each "소견 n".
    static void fill(FrmDiagnose10 &window, int lines)
    {
        Sheet &findings = window.findings();
        findings.setMaxRows(std::max(lines, FrmDiagnose10::linesPerRow));
        for (int line = 1; line <= lines; ++line)
            findings.setText(1, line, QStringLiteral("소견 %1").arg(line));
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        // Offset 7 picks one fixed person whose chart every test in this class hands off.
        m_chart = row(file("db/Person.mdb"), "select code from person limit 1 offset 7").value("code").toString();
    }

    void init() { IssuedListPanel::resetSortOrder(); }

    // One row per block of 20 lines, keys "^p" and tn1 p; pages of 40 lines after the first.
    void blocksAndPages_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        // Each 20 lines make one stored row, and pages hold the first 40 lines, then 40 more each:
        // 41 lines give 3 rows and 2 pages, 81 give 5 rows and 3 pages.
        QTest::newRow("20") << 20 << 1 << 1;
        QTest::newRow("21") << 21 << 2 << 1;
        QTest::newRow("40") << 40 << 2 << 1;
        QTest::newRow("41") << 41 << 3 << 2;
        QTest::newRow("81") << 81 << 5 << 3;
    }
    void blocksAndPages()
    {
        QFETCH(int, lines);
        QFETCH(int, rows);
        QFETCH(int, pages);
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose10 window;
        showActive(window);
        window.applyHandOff(m_chart);
        const QString yearNumber = window.yearNumberField()->value();
        fill(window, lines);
        messages.expect("수술기록부를 출력 합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        QCOMPARE(storedRows(yearNumber), rows);
        for (int p = 0; p < rows; ++p) {
            const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?",
                                           {yearNumber + "10^" + QString::number(p)});
            QCOMPARE(stored.value("tn1").toInt(), p);
            QCOMPARE(stored.value("tt10").toString(), m_chart);
            QCOMPARE(stored.value("tt11").toString(), QStringLiteral("소견 %1").arg(20 * p + 1));
        }
        QCOMPARE(printer.printed.size(), pages);
        // However many pages print, they all go into a single output file.
        QCOMPARE(printer.files.size(), 1); // one job
        QCOMPARE(printer.cell(8, 3, 0), QStringLiteral("소견 1"));
    }

    void aLongRecordSavesReopensPrintsAndShrinks()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose10 window;
        showActive(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("수 술 기 록 부"));
        window.applyHandOff(m_chart);
        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {m_chart});
        QCOMPARE(window.DiagText[0]->text(), person.value("nm").toString().trimmed());
        const QString yearNumber = window.yearNumberField()->value();
        window.DiagText[1]->setText(QStringLiteral("급성 충수염"));
        window.DiagText[2]->setText(QStringLiteral("복강경 충수절제술"));
        window.DiagText[3]->setText(QStringLiteral("전신마취"));
        // 95 lines fill five blocks, the last holding 15 lines.
        fill(window, 95);
        // No: the record is saved but not printed.
        messages.expect("수술기록부를 출력 합니다.", MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_Insert);
        QCOMPARE(storedRows(yearNumber), 5);
        // After a save the sheet shrinks back to one block.
        QCOMPARE(window.findings().maxRows(), FrmDiagnose10::linesPerRow); // reset

        // Reopened: every block comes back (the last one to its full 20 lines).
        window.reopen(m_chart, yearNumber);
        QCOMPARE(window.findings().maxRows(), 100);
        QCOMPARE(window.findings().text(1, 95), QStringLiteral("소견 95"));
        QVERIFY(window.findings().text(1, 96).isEmpty());
        QCOMPARE(window.DiagText[2]->text(), QStringLiteral("복강경 충수절제술"));
        QCOMPARE(window.residentField()->value(), person.value("id").toString().trimmed());

        // Printed: the first page and two continuation pages in one job, each with its head and page number.
        messages.expect("수술기록부를 출력 합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F7);
        QCOMPARE(printer.printed.size(), 3);
        QCOMPARE(printer.files.size(), 1);
        QCOMPARE(printer.cell(6, 3, 0), QStringLiteral("복강경 충수절제술"));
        QCOMPARE(printer.cell(47, 3, 0), QStringLiteral("소견 40"));
        QCOMPARE(printer.cell(3, 3, 1), QStringLiteral("소견 41"));
        QCOMPARE(printer.cell(42, 3, 1), QStringLiteral("소견 80"));
        QCOMPARE(printer.cell(17, 3, 2), QStringLiteral("소견 95"));
        QVERIFY(printer.cell(18, 3, 2).isEmpty());
        // Continuation pages repeat the year-number in its dashed form, e.g. "20260012" as
        // "2026-0012".
        QCOMPARE(printer.cell(2, 5, 2), yearNumber.left(4) + "-" + yearNumber.mid(4));
        // The extracted text separates pages with form feeds, so three parts mean three pages.
        const QStringList pages = pdfText(printer.files.first()).split(QChar(u'\f'), Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 3);
        QVERIFY(keepPrint(printer.files.first(), "surgery95.pdf"));
        QVERIFY(pages[2].contains(QStringLiteral("소견 95")));
        QVERIFY(pages[1].contains(QStringLiteral("\n3\n")) || pages[2].trimmed().endsWith(u'3'));

        // Saved again shorter, no row of the longer version remains.
        Sheet &findings = window.findings();
        // Saving only 20 lines must delete blocks 1-4 of the earlier save, not just overwrite
        // block 0.
        findings.setMaxRows(20);
        findings.setText(1, 1, QStringLiteral("짧은 소견"));
        messages.expect("수술기록부를 출력 합니다.", MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        QCOMPARE(storedRows(yearNumber), 1);
        window.reopen(m_chart, yearNumber);
        QCOMPARE(window.findings().maxRows(), 20);
        QCOMPARE(window.findings().text(1, 1), QStringLiteral("짧은 소견"));

        // The list shows the record once; deleting removes every row.
        window.SSTab1->setCurrentIndex(1);
        IssuedListPanel &list = *window.issued();
        int listed = 0;
        for (int r = 1; r <= list.rowCount(); ++r)
            listed += list.text(4, r) == yearNumber.left(4) + "-" + yearNumber.mid(4);
        QCOMPARE(listed, 1);
        messages.expect("를 지웁니다.", MessageAnswer::Yes);
        // F12 deletes the record; every block row must go, not just the first.
        QTest::keyClick(&window, Qt::Key_F12);
        QCOMPARE(storedRows(yearNumber), 0);
    }

    // A refused line in the middle rolls the whole save back: the stored version stays, nothing prints.
    void aFailedSaveKeepsTheStoredVersion()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose10 window;
        showActive(window);
        window.applyHandOff(m_chart);
        const QString yearNumber = window.yearNumberField()->value();
        // 60 lines save as three blocks.
        fill(window, 60);
        messages.expect("수술기록부를 출력 합니다.", MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_Insert);
        QCOMPARE(storedRows(yearNumber), 3);

        window.reopen(m_chart, yearNumber);
        window.findings().setMaxRows(80);
        window.findings().setText(1, 30, QStringLiteral("바뀐 소견"));
        window.findings().setText(1, 75, QString(40, QChar(u'가'))); // 80 bytes: wider than its column
        messages.expect("수술 FINDING 75행");
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        QVERIFY(printer.printed.isEmpty());
        QCOMPARE(storedRows(yearNumber), 3);
        QCOMPARE(row(file("db/Diagnose.mdb"), "select tt20 from diagnose where [key] = ?", {yearNumber + "10^1"}).value("tt20").toString(),
                 QStringLiteral("소견 30"));
    }

    // Two workstations with the same proposed number: the second save takes the next number and says so.
    void twoWindowsSavingAtOnceGetTwoNumbers()
    {
        ScriptedMessages messages;
        RecordingPrinter printer(file("prints"));
        FrmDiagnose10 first, second;
        for (FrmDiagnose10 *window : {&first, &second}) {
            showActive(*window);
            window->applyHandOff(m_chart);
            fill(*window, 20);
        }
        const QString proposed = first.yearNumberField()->value();
        // Neither window has saved yet, so both propose the same number.
        QCOMPARE(second.yearNumberField()->value(), proposed);
        messages.expect("수술기록부를 출력 합니다.", MessageAnswer::No);
        first.DiagCom_Click(0);
        // The second save finds the number taken, reports it, and then asks to print as usual.
        messages.expect("다른 곳에서 저장되어");
        messages.expect("수술기록부를 출력 합니다.", MessageAnswer::No);
        second.DiagCom_Click(0);
        QVERIFY(messages.allAnswered());
        QCOMPARE(storedRows(proposed), 1);
        // The next number keeps four zero-padded digits: "20260012" moves on to "20260013".
        QCOMPARE(storedRows(proposed.left(4) + QStringLiteral("%1").arg(proposed.mid(4).toInt() + 1, 4, 10, QChar(u'0'))), 1);
    }

    // Enter on the last line adds one; a picked phrase fills the first blank line, adding one below the last.
    void linesGrowByEnterAndPhrases()
    {
        ScriptedMessages messages;
        FrmDiagnose10 window;
        showActive(window);
        window.applyHandOff(m_chart);
        Sheet &findings = window.findings();
        SheetView *grid = window.DiagSpread[1];
        grid->setFocus();
        findings.setActiveCell(1, 5);
        // Enter on a line that is not the last does not grow the sheet.
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(findings.maxRows(), 20);
        findings.setActiveCell(1, 20);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(findings.maxRows(), 21);

        for (int line = 1; line <= 21; ++line)
            findings.setText(1, line, line == 3 ? QString() : QStringLiteral("줄 %1").arg(line));
        PhrasePanel *phrases = window.phrases();
        const QString phrase = phrases->sheet().text(3, 2).trimmed();
        phrases->DiagSelSpread_Click(3, 2);
        QCOMPARE(findings.text(1, 3), phrase);
        QCOMPARE(findings.maxRows(), 21);
        phrases->DiagSelSpread_Click(3, 2); // no blank line left: one is added for it, and one more below
        QCOMPARE(findings.text(1, 22), phrase);
        QCOMPARE(findings.maxRows(), 23);
        QCOMPARE(findings.activeRow(), 23);
    }
};

QTEST_MAIN(TestSurgeryRecord)
#include "tst_surgeryrecord.moc"
