/*
 * Exercises the sequela certificate window FrmDiagnose11 on a demo clinic shared by all slots.
 * Each certificate is stored as several diagnose rows under the key year-number + "11" + "^" +
 * block number. The counts checked here show a head row ^0, 20-line blocks of diagnoses from ^100,
 * treatment from ^200 and motion from ^300, and McBride blocks from ^400. The slots fill the
 * grids, save with Insert through save, print with F7 or through the print question, and reload
 * with reopen or a year-number. They check the stored keys, printed cells, page counts, reloaded
 * grid sizes and the width limits each line enforces. storedKeys, fillLines and save are shared
 * helpers; init resets the issued list's sort order before each slot.
 */
#include "certificates/FrmDiagnose11.h"
#include "core/KoreanText.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/certificate/PhrasePanel.h"
#include "framework/sheet/SheetTableModel.h"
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

class TestSequelaCertificate : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QString m_chart, m_otherChart;

    // Splits the 8-digit year-number into yy and no. Each key is cut after its first 10 characters
    // and paired with tn1, e.g. "2026000111^200" with tn1 200 becomes "^200:200".
    QStringList storedKeys(const QString &yearNumber) const
    {
        Database db;
        Query query(db);
        QStringList keys;
        if (db.open(file("db/Diagnose.mdb"), Database::Mode::ReadOnly)
            && query.exec("select [key], tn1 from diagnose where yy = ? and [no] = ? and sw = '11' order by tn1",
                          {yearNumber.left(4), yearNumber.mid(4)}))
            while (query.next())
                keys << query.text(0).mid(10) + ":" + query.text(1);
        return keys;
    }
    // Sets maxRows to exactly lines, so it shortens a grid as well as growing it; %1 in text
    // becomes the line number.
    static void fillLines(Sheet &grid, int lines, const QString &text, int firstCol = 1)
    {
        grid.setMaxRows(lines);
        for (int line = 1; line <= lines; ++line)
            grid.setText(firstCol, line, text.arg(line));
    }
    // The print question comes after the save; the default answer No stores without printing.
    void save(FrmDiagnose11 &window, ScriptedMessages &messages, MessageAnswer print = MessageAnswer::No)
    {
        messages.expect("후유장애진단서를 출력 합니다.", print);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        // One patient has '1' and one has '2' in the resident number's 7th place.
        m_chart = row(file("db/Person.mdb"), "select code from person where substr(id, 7, 1) = '1' limit 1").value("code").toString();
        m_otherChart = row(file("db/Person.mdb"), "select code from person where substr(id, 7, 1) = '2' limit 1").value("code").toString();
        QVERIFY(!m_chart.isEmpty() && !m_otherChart.isEmpty());
    }

    void init() { IssuedListPanel::resetSortOrder(); }

    // Right after a reset: the head row and one block of each section; 21 treatment lines make two blocks.
    void blocksOfEachSection_data()
    {
        QTest::addColumn<int>("treatmentLines");
        QTest::addColumn<QStringList>("keys");
        // A reset window stores one block per section; 21 treatment lines need a second treatment
        // block, ^201.
        QTest::newRow("reset") << 20 << QStringList{"^0:0", "^100:100", "^200:200", "^300:300", "^400:400"};
        QTest::newRow("21 treatment lines") << 21 << QStringList{"^0:0", "^100:100", "^200:200", "^201:201", "^300:300", "^400:400"};
    }
    void blocksOfEachSection()
    {
        QFETCH(int, treatmentLines);
        QFETCH(QStringList, keys);
        ScriptedMessages messages;
        FrmDiagnose11 window;
        showActive(window);
        window.applyHandOff(m_chart);
        const QString yearNumber = window.yearNumberField()->value();
        if (treatmentLines > 20)
            fillLines(window.treatment(), treatmentLines, "경과 %1");
        save(window, messages);
        QCOMPARE(storedKeys(yearNumber), keys);
    }

    void everyGridFullThenShorter()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose11 window;
        showActive(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("후 유 장 애 진 단 서"));
        window.applyHandOff(m_chart);
        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {m_chart});
        QCOMPARE(window.DiagText[1]->text(), person.value("addr1").toString().trimmed());
        const QString yearNumber = window.yearNumberField()->value();
        // Forty diagnoses fill two 20-line blocks; code and name go in columns 1 and 2.
        fillLines(window.diagnoses(), 40, "S%1");
        for (int line = 1; line <= 40; ++line)
            window.diagnoses().setText(2, line, QStringLiteral("상병 %1").arg(line));
        fillLines(window.treatment(), 60, "경과%1"); // short enough for the 10-byte columns
        fillLines(window.motion(), 40, "운동%1");
        window.mcBride().setMaxRows(2 + 20);
        for (int r = 3; r <= 22; ++r)
            for (int c = 2; c <= 6; ++c)
                window.mcBride().setText(c, r, QStringLiteral("%1-%2").arg(r - 2).arg(c));
        window.dates[0]->setValue("20260301");
        window.DiagText[3]->setText("10+5");
        window.DiagText[4]->setText("15");
        window.vision().setText(2, 2, "0.8");
        window.vision().setText(6, 3, "20");
        window.vision().setText(5, 4, "1");
        window.hearing().setText(3, 2, "40");
        save(window, messages, MessageAnswer::Yes);
        // Head row, 2 diagnosis blocks (40 lines), 3 treatment blocks (60), 2 motion blocks (40)
        // and 2 McBride blocks (its 20 rows below the head rows).
        QCOMPARE(storedKeys(yearNumber).size(), 1 + 2 + 3 + 2 + 2);

        // Printed: the first page and two continuation pages for 60 treatment lines.
        QCOMPARE(printer.printed.size(), 3);
        QCOMPARE(printer.cell(4, 5, 0), QStringLiteral("남"));
        const QString id = person.value("id").toString().trimmed();
        // The birth date prints as yy.mm.dd from the resident number's first six digits.
        QCOMPARE(printer.cell(4, 8, 0), id.left(2) + "." + id.mid(2, 2) + "." + id.mid(4, 2));
        QCOMPARE(printer.cell(6, 4, 0), QStringLiteral("2026년 03월 01일"));
        // The code is padded to 8 characters before the name: "S1" plus six blanks, "S12" plus
        // five.
        QCOMPARE(printer.cell(8, 3, 0), QStringLiteral("S1      상병 1"));
        QCOMPARE(printer.cell(13, 6, 0), QStringLiteral("S12     상병 12"));
        QCOMPARE(printer.cell(22, 3, 0), QStringLiteral("경과8"));
        QCOMPARE(printer.cell(29, 6, 0), QStringLiteral("운동12"));
        QCOMPARE(printer.cell(31, 4, 0), QStringLiteral("0.8      "));
        QCOMPARE(printer.cell(32, 7, 0), QStringLiteral("(우)  20 %"));
        QCOMPARE(printer.cell(33, 6, 0), QStringLiteral("有"));
        QCOMPARE(printer.cell(34, 6, 0), QStringLiteral("無"));
        QCOMPARE(printer.cell(31, 11, 0), QStringLiteral("(좌)   40 db"));
        QCOMPARE(printer.cell(40, 11, 0), QStringLiteral("3-6"));
        QCOMPARE(printer.cell(43, 11, 0), QStringLiteral("*최종노동력상실율: 15 %"));
        QCOMPARE(printer.cell(3, 3, 1), QStringLiteral("경과9"));
        QCOMPARE(printer.cell(52, 3, 1), QStringLiteral("경과58"));
        QCOMPARE(printer.cell(3, 3, 2), QStringLiteral("경과59"));
        QCOMPARE(printer.cell(5, 3, 2), QString());
        QVERIFY(keepPrint(printer.files.first(), "sequela.pdf"));
        QVERIFY(pdfText(printer.files.first()).contains(QStringLiteral("경과58")));

        // Reloaded, every grid comes back whole.
        window.reopen(m_chart, yearNumber);
        QCOMPARE(window.diagnoses().maxRows(), 40);
        QCOMPARE(window.diagnoses().text(2, 40), QStringLiteral("상병 40"));
        QCOMPARE(window.treatment().maxRows(), 60);
        QCOMPARE(window.mcBride().maxRows(), 22);
        QCOMPARE(window.mcBride().text(6, 22), QStringLiteral("20-6"));
        QCOMPARE(window.vision().text(5, 4), QStringLiteral("1"));
        QCOMPARE(window.dates[0]->value(), QStringLiteral("20260301"));

        // Shorter: no line of the longer version survives the next reload.
        fillLines(window.diagnoses(), 2, "T%1");
        fillLines(window.treatment(), 3, "새 경과 %1");
        window.motion().setMaxRows(1);
        window.motion().setText(1, 1, QString());
        window.mcBride().setMaxRows(3);
        save(window, messages);
        QCOMPARE(storedKeys(yearNumber).size(), 5);
        window.reopen(m_chart, yearNumber);
        // The stored lines, then the blank lines of a new certificate to write more in.
        QCOMPARE(window.diagnoses().maxRows(), FrmDiagnose11::printedLines);
        QCOMPARE(window.diagnoses().text(1, 2), QStringLiteral("T2"));
        QCOMPARE(window.diagnoses().text(1, 3), QString());
        QCOMPARE(window.treatment().maxRows(), FrmDiagnose11::linesPerBlock);
        QCOMPARE(window.treatment().text(1, 4), QString());
        QCOMPARE(window.motion().maxRows(), FrmDiagnose11::printedLines);
        QCOMPARE(window.mcBride().maxRows(), 12);
        QCOMPARE(window.mcBride().text(1, 3), QStringLiteral("장해부위 및"));
    }

    // Lines come back packed; the patient shown is the certificate's, whoever was shown before.
    void loadingPacksLinesAndReadsThePatientAgain()
    {
        QVERIFY(insertCertificate(file("db/Diagnose.mdb"), "11", "20260501", m_otherChart, {{"tn1", 0}, {"tt1", "저장된 이름"}}));
        Database db;
        QVERIFY(db.open(file("db/Diagnose.mdb"), Database::Mode::ReadWrite));
        // The inserted certificate gets the head key ^0, and a diagnoses block ^100 is added by
        // hand with codes in tt31 to tt35 and names in tt11 and tt14.
        QCOMPARE(db.execute("update diagnose set [key] = '2026050111^0' where [key] = '2026050111'"), 1);
        QCOMPARE(db.execute("insert into diagnose ([key], yy, [no], sw, tn1, tt31, tt11, tt32, tt33, tt34, tt35, tt14) "
                            "values ('2026050111^100', '2026', '0501', '11', 100, 'A01', '첫째', ' ', 'A03', 'A04', ' ', '넷째')"),
                 1);
        db.close();
        ScriptedMessages messages;
        FrmDiagnose11 window;
        showActive(window);
        window.applyHandOff(m_chart);
        window.yearNumberField()->setValue("20260501");
        // Entering the year-number loads the other chart's certificate and replaces the patient
        // shown with that certificate's own.
        window.yearNumberEntered();
        QCOMPARE(window.DiagText[0]->text(), QStringLiteral("저장된 이름"));
        QCOMPARE(window.diagnoses().maxRows(), FrmDiagnose11::printedLines);
        QCOMPARE(window.diagnoses().text(1, 2), QStringLiteral("A03"));
        QCOMPARE(window.diagnoses().text(2, 3), QStringLiteral("넷째"));
        QCOMPARE(window.diagnoses().text(1, 4), QString());
        QCOMPARE(window.treatment().maxRows(), FrmDiagnose11::linesPerBlock);
        QCOMPARE(window.residentField()->value(),
                 row(file("db/Person.mdb"), "select id from person where code = ?", {m_otherChart}).value("id").toString().trimmed());
    }

    // Every line stops at its stored column's width, whatever puts text there (typing, a pick, a paste): the
    // save stores what the grid shows and refuses nothing. A code keeps 8 bytes, a name 60, a McBride value its
    // column's.
    void everyLineStopsAtItsColumnsWidth()
    {
        ScriptedMessages messages;
        FrmDiagnose11 window;
        showActive(window);
        window.applyHandOff(m_chart);
        const QString yearNumber = window.yearNumberField()->value();
        window.diagnoses().setMaxRows(12);
        window.diagnoses().setText(1, 2, "S8200ABCDE");
        window.diagnoses().setText(2, 12, QString(61, u'x'));
        window.mcBride().setText(2, FrmDiagnose11::mcBrideHeadRows + 1, QString(30, u'9'));
        // The 10-character code is cut to 8 and the 61-character name to 60 as soon as it is set,
        // before any save.
        QCOMPARE(window.diagnoses().text(1, 2), QStringLiteral("S8200ABC"));
        QCOMPARE(window.diagnoses().text(2, 12), QString(60, u'x'));
        const QString mcBride = window.mcBride().text(2, FrmDiagnose11::mcBrideHeadRows + 1);
        QVERIFY2(mcBride.size() < 30 && !mcBride.isEmpty(), qPrintable(mcBride));
        save(window, messages); // the print question only: no refusal, no cut reported
        const auto stored = [&](const char *column, const char *suffix) {
            return row(file("db/Diagnose.mdb"), QStringLiteral("select %1 from diagnose where [key] = ?").arg(column),
                       {yearNumber + "11" + suffix})
                .value(column)
                .toString();
        };
        QCOMPARE(stored("tt32", "^100"), QStringLiteral("S8200ABC"));
        QCOMPARE(stored("tt22", "^100"), QString(60, u'x'));
        QCOMPARE(stored("tt1", "^400"), mcBride);
    }

    // Each treatment and range-of-motion line takes typing up to the width of the column it is stored in (lines
    // 1-5 of a block 80 bytes, 6-10 20, 11-20 10), on the lines the grid starts with and on lines added later; what
    // is typed is stored and shown again whole.
    void linesStopAtTheirColumnsWidths_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("caption");
        for (const int grid : {1, 2}) {
            const QString caption = grid == 1 ? QStringLiteral("treatment") : QStringLiteral("motion");
            const QList<QPair<int, int>> lines{{1, 80}, {5, 80}, {6, 20}, {10, 20}, {11, 10}, {20, 10},
                                               {21, 80}, {26, 20}, {40, 10}};
            for (const auto &[line, bytes] : lines)
                QTest::addRow("%s line %d", qPrintable(caption), line) << grid << line << bytes << caption;
        }
    }
    void linesStopAtTheirColumnsWidths()
    {
        QFETCH(int, grid);
        QFETCH(int, line);
        QFETCH(int, bytes);
        ScriptedMessages messages;
        FrmDiagnose11 window;
        showActive(window);
        window.applyHandOff(m_chart);
        const QString yearNumber = window.yearNumberField()->value();
        Sheet &lines = *window.DiagSheet[grid];
        // A line past the grid's starting size is reached by growing the grid. Motion is grown
        // directly; treatment is grown by a phrase picked into its last line, which adds one row
        // below it.
        const bool grows = line > lines.maxRows();
        if (grows)
            lines.setMaxRows(grid == 1 ? line - 1 : line);
        for (int before = 1; before < line; ++before)
            lines.setText(1, before, QStringLiteral("x%1").arg(before));
        if (grows && grid == 1) { // the window grows it: a phrase picked into its last line adds one below
            lines.setText(1, line - 1, QString());
            window.phrases()->DiagSelSpread_Click(3, 2);
        }
        // The grid ends at the tested line or at its starting size, whichever is larger.
        QCOMPARE(lines.maxRows(), std::max(line, grid == 1 ? FrmDiagnose11::linesPerBlock : FrmDiagnose11::printedLines));

        SheetView *view = window.DiagSpread[grid];
        view->setFocus();
        lines.setActiveCell(1, line);
        view->edit(view->sheetModel()->cellIndex(1, line));
        auto *editor = view->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        // One hundred characters are typed, and the editor must stop at exactly the line's width.
        QTest::keyClicks(editor, QString(100, u'a'));
        QCOMPARE(editor->text().size(), bytes);
        QTest::keyClick(editor, Qt::Key_Return);
        // The committed text is polled, since the editor may hand it to the sheet after the key
        // event returns.
        QTRY_COMPARE(lines.text(1, line), QString(bytes, u'a'));

        save(window, messages);
        window.reopen(m_chart, yearNumber);
        QCOMPARE(lines.text(1, line), QString(bytes, u'a'));
    }

    void pagesByTreatmentLines_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("firstWritten");
        QTest::addColumn<int>("lastWritten");
        QTest::addColumn<int>("pages");
        // One page holds 8 treatment lines, so 9 lines need a second page; 58 = 8 + 50 fill two
        // pages, and 59 needs a third.
        QTest::newRow("8") << 8 << 1 << 8 << 1;
        QTest::newRow("9") << 9 << 1 << 9 << 2;
        QTest::newRow("58") << 58 << 1 << 58 << 2;
        QTest::newRow("59") << 59 << 1 << 59 << 3;
        // Blank lines after the last written one bring no page; a written line past the first page's does.
        QTest::newRow("none of 20 written") << 20 << 1 << 0 << 1;
        QTest::newRow("8 of 20 written") << 20 << 1 << 8 << 1;
        QTest::newRow("only the 9th of 20 written") << 20 << 9 << 9 << 2;
        QTest::newRow("58 of 70 written") << 70 << 1 << 58 << 2;
    }
    void pagesByTreatmentLines()
    {
        QFETCH(int, lines);
        QFETCH(int, firstWritten);
        QFETCH(int, lastWritten);
        QFETCH(int, pages);
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose11 window;
        showActive(window);
        window.applyHandOff(m_chart);
        window.treatment().setMaxRows(lines);
        for (int line = firstWritten; line <= lastWritten; ++line)
            window.treatment().setText(1, line, QStringLiteral("경과%1").arg(line));
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F7);
        QCOMPARE(printer.printed.size(), pages);
    }

    // A disease code wider than the form's 8 bytes is cut where the user sees it, and said so.
    // The sex and the birth date on paper come from the resident number only when a digit holds its 7th place.
    void sexAndBirthFromTheResidentNumber_data()
    {
        QTest::addColumn<QString>("number");
        // A 7th digit of 1 prints 남, while 4 and 0 print 여. The birth date is the first six digits
        // as yy.mm.dd. A letter or a missing 7th place prints the blank choice "남.여" and no date.
        QTest::addColumn<QString>("sex"); // "남.여": the form's blank choice
        QTest::addColumn<QString>("birth");
        QTest::newRow("1: man of the 1900s") << "6003061234567" << "남" << "60.03.06";
        QTest::newRow("4: woman of the 2000s") << "0503154234567" << "여" << "05.03.15";
        QTest::newRow("0: woman of the 1800s") << "9901010234567" << "여" << "99.01.01";
        QTest::newRow("letter in the 7th place") << "600306X234567" << "남.여" << "";
        QTest::newRow("nothing after the date") << "600306" << "남.여" << "";
    }
    void sexAndBirthFromTheResidentNumber()
    {
        QFETCH(QString, number);
        QFETCH(QString, sex);
        QFETCH(QString, birth);
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose11 window;
        showActive(window);
        window.applyHandOff(m_chart);
        window.residentField()->setValue(number);
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F7);
        QVERIFY(messages.allAnswered());
        QCOMPARE(printer.cell(4, 5, 0), sex);
        QCOMPARE(printer.cell(4, 8, 0), birth);
    }

    // Entering an evaluation grid puts the user on its first cell to type in.
    void aGridEnteredStartsOnItsFirstInput()
    {
        ScriptedMessages messages;
        FrmDiagnose11 window;
        showActive(window);
        // Focus by Tab puts the hearing grid at column 3, row 2, and the McBride grid at row 3,
        // column 2.
        window.DiagSpread[4]->setFocus(Qt::TabFocusReason);
        QCOMPARE(window.hearing().activeCol(), 3);
        QCOMPARE(window.hearing().activeRow(), 2);
        window.DiagSpread[5]->setFocus(Qt::TabFocusReason);
        QCOMPARE(window.mcBride().activeRow(), 3);
        QCOMPARE(window.mcBride().activeCol(), 2);
    }

    // A picked phrase fills the first blank treatment line, as far as the line's column holds it; the last line
    // gets one more below it.
    void phrasesFillTheFirstBlankTreatmentLine()
    {
        ScriptedMessages messages;
        FrmDiagnose11 window;
        showActive(window);
        window.applyHandOff(m_chart);
        fillLines(window.treatment(), 20, "경과%1");
        window.treatment().setText(1, 20, QString());
        PhrasePanel *phrases = window.phrases();
        phrases->DiagSelSpread_Click(3, 2);
        QCOMPARE(window.treatment().text(1, 20), LeftBytes(phrases->sheet().text(3, 2).trimmed(), 10));
        QCOMPARE(window.treatment().maxRows(), 21);
    }
};

QTEST_MAIN(TestSequelaCertificate)
#include "tst_sequelacertificate.moc"
