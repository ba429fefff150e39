/*
 * Exercises the Sheet model and the GridBlockAction call directly, with no rendering or file:
 * colour conversion, resizing, address checks, formats, spans, block clearing, sorting, signals
 * and headings. Most cases build a sheet through fill, change it, then compare texts against rows
 * written in the same "a|b|c" form, so an expected table reads like the grid it describes. Columns
 * and rows count from 1, and index 0 is the heading row or column, which takes text and formats
 * but is left out of texts. QSignalSpy counts check that each change emits its view signal once
 * and that a change that alters nothing emits none.
 */
#include "framework/sheet/GridBlockAction.h"
#include "framework/sheet/Sheet.h"

#include <QSignalSpy>
#include <QTest>

using namespace qam;

namespace {

// Fills the sheet from rows written as "text|text|..." starting at (1, 1); the sheet gets exactly that size.
void fill(Sheet &sheet, const QStringList &rows)
{
    // The row count is the list's length and the column count the widest row's number of
    // '|'-separated parts, so "a|b" beside "c" gives a 2 x 2 sheet with (2, 2) left empty.
    sheet.setMaxRows(int(rows.size()));
    int cols = 0;
    for (const QString &row : rows)
        cols = std::max(cols, int(row.split(QLatin1Char('|')).size()));
    sheet.setMaxCols(cols);
    // Rows and parts of the list count from 0 and the sheet's from 1, hence the + 1; the heading
    // row 0 and heading column 0 are never filled here.
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList texts = rows[r].split(QLatin1Char('|'));
        for (int c = 0; c < texts.size(); ++c)
            sheet.setText(c + 1, r + 1, texts[c]);
    }
}

// The sheet's texts in the same "text|text" form, one entry per row.
QStringList texts(const Sheet &sheet)
{
    QStringList rows;
    // Starting at 1 leaves the heading row and column out; empty cells still give their '|', so a
    // 3-column row of blanks reads "||".
    for (int r = 1; r <= sheet.maxRows(); ++r) {
        QStringList row;
        for (int c = 1; c <= sheet.maxCols(); ++c)
            row << sheet.text(c, r);
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

class TestSheet : public QObject {
    Q_OBJECT

private slots:
    void windowsColours_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("colour");
        // Each row pairs an integer with its colour, and the pairs show the byte order: the lowest
        // byte is red, the middle green, the third blue, so 33023 = 0x0080FF is red 255, green
        // 128, blue 0, and 16711680 = 0xFF0000 is pure blue.
        QTest::newRow("dark red 192") << 192 << QColor(192, 0, 0);
        QTest::newRow("dark red 128") << 128 << QColor(128, 0, 0);
        QTest::newRow("light orange") << 8438015 << QColor(255, 192, 128);
        QTest::newRow("orange") << 33023 << QColor(255, 128, 0);
        QTest::newRow("blue") << 16711680 << QColor(0, 0, 255);
        QTest::newRow("white") << 0xFFFFFF << QColor(255, 255, 255);
    }
    void windowsColours()
    {
        QFETCH(int, value);
        QFETCH(QColor, colour);
        // Both directions are checked, so every value listed must come back unchanged from
        // toWindowsColour(fromWindowsColour(value)).
        QCOMPARE(fromWindowsColour(value), colour);
        QCOMPARE(toWindowsColour(colour), value);
    }

    void sizeChanges_data()
    {
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("expected");
        // The sheet starts 3 x 3 from fill; each row gives the new size and the texts that should
        // remain. At 0 x 0 texts returns an empty list because it walks no rows at all.
        QTest::newRow("unchanged") << 3 << 3 << QStringList{"a|b|c", "d|e|f", "g|h|i"};
        QTest::newRow("grow keeps cells") << 4 << 4 << QStringList{"a|b|c|", "d|e|f|", "g|h|i|", "|||"};
        QTest::newRow("fewer rows drop cells") << 3 << 1 << QStringList{"a|b|c"};
        QTest::newRow("fewer cols drop cells") << 1 << 3 << QStringList{"a", "d", "g"};
        QTest::newRow("shrink then grow: cells are gone") << 0 << 0 << QStringList{};
        // Negative sizes are taken as zero, which the std::max checks below expect.
        QTest::newRow("negative counts as zero") << -5 << -1 << QStringList{};
    }
    void sizeChanges()
    {
        QFETCH(int, cols);
        QFETCH(int, rows);
        QFETCH(QStringList, expected);
        Sheet sheet;
        fill(sheet, {"a|b|c", "d|e|f", "g|h|i"});
        sheet.setMaxCols(cols);
        sheet.setMaxRows(rows);
        QCOMPARE(sheet.maxCols(), std::max(cols, 0));
        QCOMPARE(sheet.maxRows(), std::max(rows, 0));
        QCOMPARE(texts(sheet), expected);
        // Growing back must not bring dropped cells back.
        sheet.setMaxCols(3);
        sheet.setMaxRows(3);
        // Only the cells past the shrunken size are checked: with cols 1, cells (2, 1) and (3, 1)
        // must be empty after growing back to 3.
        for (int c = std::max(cols, 0) + 1; c <= 3; ++c)
            QVERIFY(sheet.text(c, 1).isEmpty());
        for (int r = std::max(rows, 0) + 1; r <= 3; ++r)
            QVERIFY(sheet.text(1, r).isEmpty());
    }

    void shrinkingCutsSpansAndSizes()
    {
        Sheet sheet;
        sheet.setMaxCols(5);
        sheet.setMaxRows(5);
        // addSpan takes the top-left column and row, then a column count and a row count:
        // {2,2,3,3} covers columns and rows 2 to 4 and fits the 4 x 4 sheet, while {4,5,2,1} lies
        // in row 5 and is dropped by the shrink.
        sheet.addSpan(2, 2, 3, 3);
        sheet.addSpan(4, 5, 2, 1);
        sheet.setColumnWidth(5, 40);
        sheet.setRowHeight(5, 12);
        sheet.setMaxCols(4);
        sheet.setMaxRows(4);
        QCOMPARE(sheet.spans(), (QList<CellSpan>{{2, 2, 3, 3}}));
        // Narrowing to 3 columns cuts the span instead of dropping it: columns 2 to 4 become 2 to
        // 3, so its column count goes from 3 to 2 while its rows stay.
        sheet.setMaxCols(3);
        QCOMPARE(sheet.spans(), (QList<CellSpan>{{2, 2, 2, 3}}));
        // Column 5's width of 40 and row 5's height of 12 went with the shrink, so growing back
        // gives the defaults.
        sheet.setMaxCols(5);
        sheet.setMaxRows(5);
        QCOMPARE(sheet.columnWidth(5), Sheet::DefaultColumnWidthMm);
        QCOMPARE(sheet.rowHeight(5), Sheet::DefaultRowHeightMm);
    }

    void addressesOutsideTheSheetAreIgnored_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("kept");
        // Heading addresses (row 0 or column 0) take text and formats; anything past maxCols or
        // maxRows, or negative, is ignored and emits nothing.
        QTest::newRow("inside") << 2 << 3 << true;
        QTest::newRow("column heading") << 2 << 0 << true;
        QTest::newRow("row heading") << 0 << 3 << true;
        QTest::newRow("beyond maxCols") << 3 << 1 << false;
        QTest::newRow("beyond maxRows") << 1 << 4 << false;
        QTest::newRow("negative") << -1 << 1 << false;
    }
    void addressesOutsideTheSheetAreIgnored()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(bool, kept);
        Sheet sheet;
        sheet.setMaxCols(2);
        sheet.setMaxRows(3);
        QSignalSpy changed(&sheet, &Sheet::cellChanged);
        sheet.setText(col, row, QStringLiteral("x"));
        sheet.setBold(col, row, true);
        QCOMPARE(sheet.text(col, row), kept ? QStringLiteral("x") : QString());
        QCOMPARE(sheet.format(col, row).bold, kept);
        // The two accepted changes, setText and setBold, give one cellChanged each.
        QCOMPARE(changed.size(), kept ? 2 : 0);
    }

    void formatBackToDefaultLeavesADefaultCell()
    {
        Sheet sheet;
        sheet.setMaxCols(2);
        sheet.setMaxRows(2);
        // isDefaultCell judges by the cell's current format, not by whether it was ever set:
        // putting back white and no borders below makes the cell default again.
        sheet.setBackColour(1, 1, 8438015);
        sheet.setBorders(1, 1, CellBorders::box(BorderWeight::Thin));
        QVERIFY(!sheet.isDefaultCell(1, 1));
        QCOMPARE(sheet.format(1, 1).backColour, 8438015);
        sheet.setBackColour(1, 1, WindowsWhite);
        sheet.setBorders(1, 1, {});
        QVERIFY(sheet.isDefaultCell(1, 1));
    }

    // Cells that look alike share their format; changing one cell's format changes that cell only, by any route.
    void alikeCellsStayIndependent()
    {
        Sheet sheet;
        sheet.setMaxCols(3);
        sheet.setMaxRows(4);
        // setRowFormats takes the first and last row and one format per column: here column 1
        // grey, column 2 default and column 3 locked on rows 1 to 4.
        CellFormat grey;
        grey.backColour = 8421504;
        CellFormat locked;
        locked.locked = true;
        sheet.setRowFormats(1, 4, {grey, CellFormat(), locked});
        sheet.setText(2, 2, QStringLiteral("b"));
        sheet.setForeColour(1, 2, 255);
        sheet.setFormat(3, 3, CellFormat());
        // Column 1 stays grey on every row but turns red only on row 2, so setForeColour changed
        // one cell of a shared format; column 2 is default except row 2, which holds text; column
        // 3 is locked except row 3, which setFormat put back to default.
        for (int row = 1; row <= 4; ++row) {
            QCOMPARE(sheet.format(1, row).backColour, 8421504);
            QCOMPARE(sheet.format(1, row).foreColour, row == 2 ? 255 : int(WindowsBlack));
            QVERIFY(sheet.isDefaultCell(2, row) == (row != 2));
            QCOMPARE(sheet.format(3, row).locked, row != 3);
        }
        QVERIFY(sheet.isDefaultCell(3, 3));
        sheet.setRowFormats(2, 2, {CellFormat(), CellFormat(), CellFormat()}); // back to default: text stays
        // (2, 2) is not checked as default because its text "b" still makes it non-default, as in
        // the loop above.
        QCOMPARE(sheet.format(1, 2), CellFormat());
        QCOMPARE(sheet.text(2, 2), QStringLiteral("b"));
        QVERIFY(sheet.isDefaultCell(1, 2) && sheet.isDefaultCell(3, 2));
        // After reset and regrowing no earlier format remains, even at (1, 1), which was grey.
        sheet.reset();
        sheet.setMaxCols(1);
        sheet.setMaxRows(1);
        QCOMPARE(sheet.format(1, 1), CellFormat());
    }

    void spans()
    {
        Sheet sheet;
        sheet.setMaxCols(6);
        sheet.setMaxRows(6);
        // {1,1,3,1} covers columns 1 to 3 of row 1 and {2,2,2,2} columns and rows 2 to 3, so (3,
        // 3) lies in the second and (4, 1) in neither.
        sheet.addSpan(1, 1, 3, 1);
        sheet.addSpan(2, 2, 2, 2);
        QCOMPARE(sheet.spanAt(3, 3), (std::optional<CellSpan>{{2, 2, 2, 2}}));
        QVERIFY(!sheet.spanAt(4, 1));
        sheet.addSpan(3, 1, 2, 2); // overlaps both: replaces them
        QCOMPARE(sheet.spans(), (QList<CellSpan>{{3, 1, 2, 2}}));
        sheet.addSpan(5, 5, 3, 1); // would leave the sheet: ignored
        QCOMPARE(sheet.spans().size(), 1);
        // removeSpan is called with the span's top-left cell, here (3, 1).
        sheet.removeSpan(3, 1);
        QVERIFY(sheet.spans().isEmpty());
    }

    void blockClearing_data()
    {
        QTest::addColumn<bool>("textOnly");
        QTest::addColumn<QList<int>>("block");
        QTest::addColumn<QStringList>("expected");
        // -1 stands for the whole extent in that direction, so four -1 mean the whole sheet;
        // normalisedBlock turns -1 and reversed corners into the block that is actually cleared.
        const QList<int> all{-1, -1, -1, -1};
        QTest::newRow("clear middle") << false << QList<int>{2, 2, 3, 3} << QStringList{"a|b|c", "d||", "g||"};
        QTest::newRow("clear corners reversed")
            << false << QList<int>{3, 3, 2, 2} << QStringList{"a|b|c", "d||", "g||"};
        QTest::newRow("clear one cell") << false << QList<int>{1, 1, 1, 1} << QStringList{"|b|c", "d|e|f", "g|h|i"};
        // {-1, 2, -1, 2} is every column of row 2.
        QTest::newRow("clear whole rows") << false << QList<int>{-1, 2, -1, 2} << QStringList{"a|b|c", "||", "g|h|i"};
        QTest::newRow("clear everything") << false << all << QStringList{"||", "||", "||"};
        // clearBlockText removes texts only while clearBlock removes formats too, which the bold
        // check in blockClearing tells apart.
        QTest::newRow("text of a column") << true << QList<int>{2, -1, 2, -1} << QStringList{"a||c", "d||f", "g||i"};
        QTest::newRow("text of middle") << true << QList<int>{2, 2, 3, 3} << QStringList{"a|b|c", "d||", "g||"};
    }
    void blockClearing()
    {
        QFETCH(bool, textOnly);
        QFETCH(QList<int>, block);
        QFETCH(QStringList, expected);
        Sheet sheet;
        fill(sheet, {"a|b|c", "d|e|f", "g|h|i"});
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                sheet.setBold(c, r, true);
        // Taken before clearing to know which cells should lose their format; every cell starts
        // bold, so a lost format shows.
        const CellBlock cleared = sheet.normalisedBlock(block[0], block[1], block[2], block[3]);
        QSignalSpy changed(&sheet, &Sheet::blockChanged);
        if (textOnly)
            sheet.clearBlockText(block[0], block[1], block[2], block[3]);
        else
            sheet.clearBlock(block[0], block[1], block[2], block[3]);
        QCOMPARE(texts(sheet), expected);
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                QCOMPARE(sheet.format(c, r).bold, textOnly || !cleared.contains(c, r));
        // One blockChanged for the whole block, whichever clear is used.
        QCOMPARE(changed.size(), 1);
    }

    void sorting_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("block"); // col, row, col2, row2, key column
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("expected");
        // A row2 of -1 sorts down to the last row; the fifth value picks column 1 as the key.
        const QList<int> whole{1, 1, 2, -1, 1};
        QTest::newRow("text") << QStringList{"다|1", "가|2", "나|3"} << whole << true
                              << QStringList{"가|2", "나|3", "다|1"};
        // Keys order by value, so "100" comes last although as text it would sort before "9".
        QTest::newRow("numbers numerically") << QStringList{"10|a", "9|b", "100|c", "-2|d"} << whole << true
                                             << QStringList{"-2|d", "9|b", "10|a", "100|c"};
        // Commas are read as thousands separators: "1,200" counts as 1200 and follows 950.
        QTest::newRow("thousands commas")
            << QStringList{"1,200|a", "950|b"} << whole << true << QStringList{"950|b", "1,200|a"};
        // Numbers come before texts: "2" precedes "a" and "b".
        QTest::newRow("text beside numbers")
            << QStringList{"b|1", "2|2", "a|3"} << whole << true << QStringList{"2|2", "a|3", "b|1"};
        // Empty keys go last when ascending, keeping their first order among themselves.
        QTest::newRow("empty last") << QStringList{"|1", "b|2", "|3", "a|4"} << whole << true
                                    << QStringList{"a|4", "b|2", "|1", "|3"};
        // Descending puts empty keys first, then 3 before 1.
        QTest::newRow("descending reverses, empty first")
            << QStringList{"|1", "1|2", "3|3"} << whole << false << QStringList{"|1", "3|3", "1|2"};
        QTest::newRow("stable") << QStringList{"b|1", "a|2", "b|3", "a|4"} << whole << true
                                << QStringList{"a|2", "a|4", "b|1", "b|3"};
        // Stability holds descending too: equal keys keep their first order, so "b|1" stays ahead
        // of "b|3" instead of being reversed.
        QTest::newRow("stable descending")
            << QStringList{"b|1", "a|2", "b|3", "a|4"} << whole << false << QStringList{"b|1", "b|3", "a|2", "a|4"};
        QTest::newRow("key in second column")
            << QStringList{"x|2", "y|1"} << QList<int>{1, 1, 2, 2, 2} << true << QStringList{"y|1", "x|2"};
        // Rows outside the block, here row 4, stay where they were.
        QTest::newRow("only the block's rows") << QStringList{"c|1", "b|2", "a|3", "0|4"} << QList<int>{1, 1, 2, 3, 1}
                                               << true << QStringList{"a|3", "b|2", "c|1", "0|4"};
        // With only column 1 in the block, column 2 is not moved: the letters swap rows while the
        // numbers stay.
        QTest::newRow("only the block's columns")
            << QStringList{"b|1", "a|2"} << QList<int>{1, 1, 1, 2, 1} << true << QStringList{"a|1", "b|2"};
        // A block of one row leaves everything as it was.
        QTest::newRow("one row") << QStringList{"b|1", "a|2"} << QList<int>{1, 2, 2, 2, 1} << true
                                 << QStringList{"b|1", "a|2"};
    }
    void sorting()
    {
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, block);
        QFETCH(bool, ascending);
        QFETCH(QStringList, expected);
        Sheet sheet;
        fill(sheet, rows);
        sheet.sortBlock(block[0], block[1], block[2], block[3], block[4], ascending);
        QCOMPARE(texts(sheet), expected);
    }

    void sortingMovesFormatsWithTheirRows()
    {
        Sheet sheet;
        fill(sheet, {"b|1", "a|2"});
        sheet.setForeColour(2, 1, 192);
        // Sorting by column 1 moves "b|1" to row 2, and the red foreground of (2, 1) goes with it.
        sheet.sortBlock(1, 1, 2, 2, 1, true);
        QCOMPARE(sheet.format(2, 2).foreColour, 192);
        QCOMPARE(sheet.format(2, 1).foreColour, WindowsBlack);
    }

    void gridBlockAction_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QStringList>("expected");
        const QStringList untouched{"c|x", "a|y", "b|z"};
        // Only the action numbers shown do anything: 0 just selects and activates, 3 clears texts
        // and formats, 12 clears texts, and 25 sorts by the sheet's sort key, with order 1
        // ascending, 2 descending, and 0 leaving the rows as they are.
        QTest::newRow("0 activates only") << 0 << 1 << 3 << untouched;
        // The block (1, 2) to (2, 3) covers rows 2 and 3 only, so row 1 "c|x" is never touched.
        QTest::newRow("3 clears") << 3 << 1 << 3 << QStringList{"c|x", "|", "|"};
        QTest::newRow("12 clears text") << 12 << 1 << 3 << QStringList{"c|x", "|", "|"};
        // "a|y" and "b|z" are already ascending, so ascending leaves them and descending swaps
        // them.
        QTest::newRow("25 sorts ascending") << 25 << 1 << 3 << QStringList{"c|x", "a|y", "b|z"};
        QTest::newRow("25 sorts descending") << 25 << 2 << 3 << QStringList{"c|x", "b|z", "a|y"};
        QTest::newRow("25 without sort order") << 25 << 0 << 3 << untouched;
        QTest::newRow("unknown action") << 99 << 1 << 3 << untouched;
        // The new row count is applied after the action: 2 drops row 3, and 4 adds an empty row
        // after the two cleared ones.
        QTest::newRow("then fewer rows") << 0 << 1 << 2 << QStringList{"c|x", "a|y"};
        QTest::newRow("then more rows") << 3 << 1 << 4 << QStringList{"c|x", "|", "|", "|"};
    }
    void gridBlockAction()
    {
        QFETCH(int, action);
        QFETCH(int, sortOrder);
        QFETCH(int, rowCount);
        QFETCH(QStringList, expected);
        Sheet sheet;
        fill(sheet, {"c|x", "a|y", "b|z"});
        sheet.setBold(1, 2, true);
        sheet.setSortKey(1);
        sheet.setSortKeyOrder(sortOrder);
        QSignalSpy active(&sheet, &Sheet::activeCellChanged);
        // ignoreMessage makes the test fail unless exactly this warning is logged for the unknown
        // action.
        if (action == 99)
            QTest::ignoreMessage(QtWarningMsg, "GridBlockAction: unknown action 99");
        // As the checks read them, the arguments are the block's corners, the action, the new row
        // count, then the active column and row.
        GridBlockAction(sheet, 1, 2, 2, 3, action, rowCount, 2, 3);
        QCOMPARE(sheet.selection(), (CellBlock{1, 2, 2, 3}));
        QCOMPARE(texts(sheet), expected);
        QCOMPARE(sheet.maxRows(), rowCount);
        QCOMPARE(sheet.activeCol(), 2);
        QCOMPARE(sheet.activeRow(), 3);
        QCOMPARE(active.size(), 1);
        // Only clearing resets formats; the bold cell moves with its text "a" when sorting.
        const int rowOfA = int(texts(sheet).indexOf(QStringLiteral("a|y"))) + 1;
        // Where "a|y" is gone, cleared or dropped, indexOf gives -1 and rowOfA 0, so the check
        // falls back to row 2, where the bold cell was; only action 3 must remove its bold, since
        // 12 clears text alone.
        QCOMPARE(sheet.format(1, rowOfA > 0 ? rowOfA : 2).bold, action != 3);
    }

    void signalsForViews()
    {
        Sheet sheet;
        QSignalSpy structure(&sheet, &Sheet::structureChanged);
        QSignalSpy cell(&sheet, &Sheet::cellChanged);
        QSignalSpy active(&sheet, &Sheet::activeCellChanged);
        sheet.setMaxCols(2);
        sheet.setMaxRows(2);
        sheet.setMaxRows(2); // no change, no signal
        // Two real size changes give two structureChanged.
        QCOMPARE(structure.size(), 2);
        sheet.setText(2, 1, QStringLiteral("환자"));
        // Setting the same text again changes nothing and emits nothing.
        sheet.setText(2, 1, QStringLiteral("환자"));
        QCOMPARE(cell.size(), 1);
        // cellChanged carries the column first, then the row.
        QCOMPARE(cell.first(), (QVariantList{2, 1}));
        sheet.setActiveCell(2, 2);
        QCOMPARE(active.first(), (QVariantList{2, 2}));
    }

    void headings_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("row");
        // Column headings are letters counted without a zero digit: 26 is Z, 27 AA, 52 AZ, 53 BA,
        // and 703 = 26 * 26 + 26 + 1 is AAA; row headings are the plain number.
        QTest::newRow("first") << 1 << ""
                               << "A"
                               << "1";
        QTest::newRow("last single letter") << 26 << ""
                                            << "Z"
                                            << "26";
        QTest::newRow("two letters") << 27 << ""
                                     << "AA"
                                     << "27";
        QTest::newRow("AZ") << 52 << ""
                            << "AZ"
                            << "52";
        QTest::newRow("BA") << 53 << ""
                            << "BA"
                            << "53";
        QTest::newRow("three letters") << 703 << ""
                                       << "AAA"
                                       << "703";
        // Text put in heading row 0 or heading column 0 replaces both the letters and the number.
        QTest::newRow("own text") << 2 << "이름"
                                  << "이름"
                                  << "이름";
    }
    void headings()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QString, column);
        QFETCH(QString, row);
        Sheet sheet;
        // 800 columns and rows leave room for index 703.
        sheet.setMaxCols(800);
        sheet.setMaxRows(800);
        sheet.setText(index, 0, text);
        sheet.setText(0, index, text);
        QCOMPARE(sheet.columnHeading(index), column);
        QCOMPARE(sheet.rowHeading(index), row);
    }

    void printOptionsSwitchOff()
    {
        Sheet sheet;
        // A new sheet prints grid lines.
        QVERIFY(sheet.printOptions().gridLines);
        sheet.switchPrintOptionsOff();
        // Switching off clears all seven options at once.
        QCOMPARE(sheet.printOptions(), (PrintOptions{false, false, false, false, false, false, false}));
    }
};

QTEST_GUILESS_MAIN(TestSheet)
#include "tst_sheet.moc"
