#include "framework/sheet/RowListModel.h"
#include "framework/sheet/Sheet.h"
#include "framework/sheet/SheetView.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

using namespace qam;

namespace {

// A list's layout: two columns with headings and widths, three formatted lines, the second column right-aligned.
void listLayout(Sheet &layout)
{
    layout.setMaxCols(2);
    layout.setMaxRows(3);
    layout.setText(1, 0, QStringLiteral("병록번호"));
    layout.setText(2, 0, QStringLiteral("성명"));
    layout.setColumnWidth(1, 16);
    layout.setColumnWidth(2, 23);
    for (int row = 1; row <= 3; ++row) {
        layout.setLocked(1, row, true);
        layout.setAlignment(2, row, HAlign::Right);
    }
}

// "a|b" lines as rows of texts.
QVector<QStringList> linesOf(const QStringList &lines)
{
    QVector<QStringList> rows;
    for (const QString &line : lines)
        rows.append(line.split(u'|'));
    return rows;
}

QStringList linesIn(const RowListModel &model)
{
    QStringList lines;
    for (int row = 1; row <= model.lineCount(); ++row)
        lines << model.text(1, row) + u'|' + model.text(2, row);
    return lines;
}

} // namespace

class TestRowListModel : public QObject {
    Q_OBJECT

private slots:
    // The order of a sheet's block sort, case by case: sorted in the model and, the same lines, in a sheet.
    void sortsAsASheetBlockSorts_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("numbers as numbers") << QStringList{"10|a", "9|b", "100|c"} << 1 << true
                                            << QStringList{"9|b", "10|a", "100|c"};
        QTest::newRow("thousands commas") << QStringList{"1,200|a", "950|b"} << 1 << true
                                          << QStringList{"950|b", "1,200|a"};
        QTest::newRow("texts as texts") << QStringList{"김|1", "가|2", "B|3", "A|4"} << 1 << true
                                        << QStringList{"A|4", "B|3", "가|2", "김|1"};
        QTest::newRow("empty last ascending") << QStringList{"|1", "b|2", "a|3"} << 1 << true
                                              << QStringList{"a|3", "b|2", "|1"};
        QTest::newRow("empty first descending") << QStringList{"a|1", "|2", "b|3"} << 1 << false
                                                << QStringList{"|2", "b|3", "a|1"};
        QTest::newRow("stable on equal keys") << QStringList{"x|1", "y|1", "z|0", "w|1"} << 2 << true
                                              << QStringList{"z|0", "x|1", "y|1", "w|1"};
        QTest::newRow("stable descending") << QStringList{"x|1", "y|2", "z|1"} << 2 << false
                                           << QStringList{"y|2", "x|1", "z|1"};
        QTest::newRow("dates descending") << QStringList{"2025-03-04|a", "2026-01-02|b", "2024-12-31|c"} << 1 << false
                                          << QStringList{"2026-01-02|b", "2025-03-04|a", "2024-12-31|c"};
        QTest::newRow("a missing column reads empty") << QStringList{"a", "b|2", "c|1"} << 2 << true
                                                      << QStringList{"c|1", "b|2", "a|"};
    }

    void sortsAsASheetBlockSorts()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, col);
        QFETCH(bool, ascending);
        QFETCH(QStringList, expected);
        Sheet layout;
        listLayout(layout);
        RowListModel model(&layout);
        model.setRows(linesOf(lines));
        model.sortRows(col, ascending);
        QCOMPARE(linesIn(model), expected);

        Sheet sheet;
        sheet.setMaxCols(2);
        sheet.setMaxRows(int(lines.size()));
        sheet.setRowTexts(1, 1, linesOf(lines));
        sheet.sortBlock(1, 1, 2, int(lines.size()), col, ascending);
        QStringList sheetLines;
        for (int row = 1; row <= sheet.maxRows(); ++row)
            sheetLines << sheet.text(1, row) + u'|' + sheet.text(2, row);
        QCOMPARE(linesIn(model), sheetLines);
    }

    void lineColoursGoWithTheirLines()
    {
        Sheet layout;
        listLayout(layout);
        RowListModel model(&layout);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(linesOf({"b|1", "a|2", "c|3"}), 2);
        model.setRowColour(1, 255);
        QCOMPARE(model.foreColour(2, 1), 255);
        QCOMPARE(model.foreColour(2, 2), WindowsBlack);
        model.sortRows(1, true);
        QCOMPARE(model.text(1, 2), QStringLiteral("b"));
        QCOMPARE(model.foreColour(1, 2), 255);
        QCOMPARE(model.foreColour(1, 1), WindowsBlack);
        QCOMPARE(model.data(model.cellIndex(2, 2), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
        // A new list starts without the old list's colours.
        model.setRows(linesOf({"b|1", "a|2"}));
        QCOMPARE(model.foreColour(1, 2), WindowsBlack);
    }

    // The grid shows every line and the blank lines below, with the layout's headings, widths and look, while the
    // layout sheet keeps only what its file gave it.
    void theGridShowsTheLinesOutsideTheSheet_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("fewer than the layout's lines") << 2;
        QTest::newRow("thousands") << 5000;
    }

    void theGridShowsTheLinesOutsideTheSheet()
    {
        QFETCH(int, lines);
        Sheet layout;
        listLayout(layout);
        SheetView view;
        view.setSheet(&layout);
        RowListModel model(&layout);
        view.setRowModel(&model);
        QVector<QStringList> rows;
        for (int i = 1; i <= lines; ++i)
            rows.append({QString::number(100000 + i), QStringLiteral("환자%1").arg(i)});
        model.setRows(rows, 10);

        QCOMPARE(view.model(), static_cast<QAbstractItemModel *>(&model));
        QCOMPARE(view.model()->rowCount(), lines + 10);
        QCOMPARE(view.model()->index(lines - 1, 1).data().toString(), QStringLiteral("환자%1").arg(lines));
        QCOMPARE(view.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("성명"));
        QCOMPARE(view.columnWidth(1), qRound(23 * view.pixelsPerMm()));
        QCOMPARE(view.rowHeight(lines - 1), qRound(Sheet::DefaultRowHeightMm * view.pixelsPerMm()));
        QCOMPARE(view.model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
                 int(Qt::AlignRight));
        QVERIFY(!(view.model()->flags(view.model()->index(0, 0)) & Qt::ItemIsEditable));
        QCOMPARE(layout.maxRows(), 3);
        QCOMPARE(layout.lastFilledRow(), 0);
        QCOMPARE(layout.text(2, 0), QStringLiteral("성명"));

        // The layout still shapes the grid: a wider column, a new heading.
        layout.setColumnWidth(1, 30);
        layout.setText(1, 0, QStringLiteral("차트"));
        QCOMPARE(view.columnWidth(0), qRound(30 * view.pixelsPerMm()));
        QCOMPARE(view.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("차트"));
    }

    void clicksReportListAddresses()
    {
        Sheet layout;
        listLayout(layout);
        SheetView view;
        view.setSheet(&layout);
        RowListModel model(&layout);
        view.setRowModel(&model);
        model.setRows(linesOf({"1|가", "2|나", "3|다", "4|라", "5|마"}));
        view.resize(600, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy clicks(&view, &SheetView::Click);
        QSignalSpy doubleClicks(&view, &SheetView::DblClick);

        QHeaderView *header = view.horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, 5));
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.last(), (QVariantList{2, 0}));

        const QPoint cell = view.visualRect(model.cellIndex(2, 4)).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(doubleClicks.size(), 1);
        QCOMPARE(doubleClicks.last(), (QVariantList{2, 4}));
        QCOMPARE(view.activeRow(), 4);
    }
};

QTEST_MAIN(TestRowListModel)
#include "tst_rowlistmodel.moc"
