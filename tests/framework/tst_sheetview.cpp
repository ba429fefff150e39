/*
 * Checks SheetTableModel, which presents a Sheet as a Qt item model, and SheetView, the widget
 * that shows that model. Sheet column c and row r appear at model column c - 1 and row r - 1.
 * Sheet row 0 holds the column headings, and a column without a heading is labelled with a letter.
 * The model follows sheet changes with dataChanged, headerDataChanged or modelReset, and it
 * accepts or refuses edits according to the cell type, the locked flag and the edit length. The
 * view reports clicks, edits, key presses and moves of the active cell with sheet addresses, and
 * only user actions raise Change.
 */
#include "framework/sheet/GridBlockAction.h"
#include "framework/sheet/Sheet.h"
#include "framework/sheet/SheetFile.h"
#include "framework/sheet/SheetTableModel.h"
#include "framework/sheet/SheetView.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace qam;

namespace {

// A 4 x 5 list grid: an edit cell, a locked one, a static one, a drop-down and a check box in row 2.
void listGrid(Sheet &sheet)
{
    sheet.setMaxCols(4);
    sheet.setMaxRows(5);
    // Row 0 holds the column headings; columns 3 and 4 get none, so they show letters.
    sheet.setText(1, 0, QStringLiteral("번호"));
    sheet.setText(2, 0, QStringLiteral("이름"));
    sheet.setColumnWidth(2, 30);
    for (int row = 1; row <= 5; ++row) {
        sheet.setText(1, row, QString::number(row));
        sheet.setText(2, row, QStringLiteral("환자%1").arg(row));
    }
    // Column 2 of row 1 accepts at most three characters.
    sheet.setEditLength(2, 1, 3);
    sheet.setLocked(1, 2, true);
    sheet.setCellType(2, 2, CellType::Static);
    sheet.setCellType(3, 2, CellType::ComboBox, {QStringLiteral("남"), QStringLiteral("여")});
    sheet.setCellType(4, 2, CellType::CheckBox);
}

} // namespace

class TestSheetView : public QObject {
    Q_OBJECT

private slots:
    void modelStaysConsistentThroughChanges()
    {
        Sheet sheet;
        listGrid(sheet);
        SheetTableModel model(&sheet);
        // The tester checks the model's invariants on each signal the model emits and reports
        // breaches as QtTest failures.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy headers(&model, &QAbstractItemModel::headerDataChanged);

        sheet.setText(3, 4, QStringLiteral("새 글"));
        QCOMPARE(changes.size(), 1);
        // Sheet cell (3, 4) is model row 3, column 2, because both sheet numbers are one-based
        // above the heading row and column.
        QCOMPARE(changes.last().at(0).toModelIndex(), model.index(3, 2));
        // A text in row 0 changes a heading, so the model reports a header change in place of a
        // cell change.
        sheet.setText(3, 0, QStringLiteral("성별"));
        QCOMPARE(headers.size(), 1);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("성별"));
        sheet.setMaxRows(9);
        QCOMPARE(model.rowCount(), 9);
        sheet.setMaxCols(2);
        QCOMPARE(model.columnCount(), 2);
        // Each size change (the rows, then the columns) resets the model once.
        QCOMPARE(resets.size(), 2);
        sheet.setColumnWidth(1, 12); // no new size: no reset
        QCOMPARE(resets.size(), 2);
        sheet.setSortKeyOrder(Sheet::SortDescending);
        // The block covers columns 1 to 2 and rows 1 to 5; in descending order the row numbered 5
        // comes first.
        GridBlockAction(sheet, 1, 1, 2, 5, ActionSort, 5, 1, 1);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("5"));
        // With all bounds set to -1 the clear reaches at least cell (1, 1), which becomes empty.
        sheet.clearBlock(-1, -1, -1, -1);
        QVERIFY(model.data(model.index(0, 0)).toString().isEmpty());
        QString error;
        // Loading a layout file replaces the grid, and the model must show the loaded size and
        // texts.
        QVERIFY2(loadTabFile(sheet, QFINDTESTDATA("layouts/certificate.ss2"), &error), qPrintable(error));
        QCOMPARE(model.rowCount(), 6);
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("홍길동"));
        sheet.reset();
        QCOMPARE(model.rowCount(), 0);
    }

    void cellLook_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("text") << 2 << 3 << int(Qt::DisplayRole) << QVariant(QStringLiteral("환자3"));
        // A check box cell shows its state through CheckStateRole instead of a text.
        QTest::newRow("check box shows no text") << 4 << 2 << int(Qt::DisplayRole) << QVariant();
        QTest::newRow("check box state") << 4 << 2 << int(Qt::CheckStateRole) << QVariant(Qt::Unchecked);
        QTest::newRow("plain cell has no check state") << 1 << 1 << int(Qt::CheckStateRole) << QVariant();
        // The colour numbers set in the test body reach the view as these brushes.
        QTest::newRow("fore colour") << 1 << 1 << int(Qt::ForegroundRole) << QVariant(QBrush(QColor(192, 0, 0)));
        QTest::newRow("back colour") << 1 << 1 << int(Qt::BackgroundRole) << QVariant(QBrush(QColor(255, 192, 128)));
        // Alignments are returned as a single int of combined Qt flags.
        QTest::newRow("alignment") << 1 << 1 << int(Qt::TextAlignmentRole)
                                   << QVariant(int(Qt::AlignRight | Qt::AlignBottom));
        QTest::newRow("drop-down items") << 3 << 2 << int(SheetTableModel::ItemsRole)
                                         << QVariant(QStringList{"남", "여"});
    }
    void cellLook()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(int, role);
        QFETCH(QVariant, expected);
        Sheet sheet;
        listGrid(sheet);
        sheet.setForeColour(1, 1, 192);
        sheet.setBackColour(1, 1, 8438015);
        sheet.setAlignment(1, 1, HAlign::Right, VAlign::Bottom);
        SheetTableModel model(&sheet);
        QCOMPARE(model.cellIndex(col, row).data(role), expected);
    }

    void fontsAreMappedAndBold()
    {
        Sheet sheet;
        listGrid(sheet);
        sheet.setFont(1, 1, QStringLiteral("궁서"), 14);
        sheet.setBold(1, 1, true);
        SheetTableModel model(&sheet);
        const QFont font = model.cellIndex(1, 1).data(Qt::FontRole).value<QFont>();
        // Layout font names reach the view through the same mapping the renderer uses, and a cell
        // with no font set gets the Gothic face.
        QCOMPARE(font.family(), QStringLiteral("NanumMyeongjo"));
        QCOMPARE(font.pointSizeF(), 14.0);
        QVERIFY(font.bold());
        QCOMPARE(model.cellIndex(2, 1).data(Qt::FontRole).value<QFont>().family(), QStringLiteral("NanumBarunGothic"));
    }

    void editingThroughTheModel_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("text");
        // Editable cells add ItemIsEditable, check boxes add ItemIsUserCheckable, and locked or
        // static cells add nothing.
        QTest::addColumn<int>("flags"); // besides enabled and selectable
        const int editable = Qt::ItemIsEditable;
        const int checkable = Qt::ItemIsUserCheckable;
        QTest::newRow("edit cell") << 2 << 3 << int(Qt::EditRole) << QVariant("김영희") << true << "김영희" << editable;
        QTest::newRow("edit length cuts")
            << 2 << 1 << int(Qt::EditRole) << QVariant("12345") << true << "123" << editable;
        QTest::newRow("locked") << 1 << 2 << int(Qt::EditRole) << QVariant("x") << false << "2" << 0;
        QTest::newRow("static") << 2 << 2 << int(Qt::EditRole) << QVariant("x") << false << "환자2" << 0;
        QTest::newRow("drop-down") << 3 << 2 << int(Qt::EditRole) << QVariant("여") << true << "여" << editable;
        // A check box stores its state as the text "1" or "0".
        QTest::newRow("tick") << 4 << 2 << int(Qt::CheckStateRole) << QVariant(Qt::Checked) << true << "1" << checkable;
        QTest::newRow("untick") << 4 << 2 << int(Qt::CheckStateRole) << QVariant(Qt::Unchecked) << true << "0"
                                << checkable;
        // A write with the wrong role for the cell type is refused and leaves the text unchanged.
        QTest::newRow("check state on a text cell")
            << 2 << 3 << int(Qt::CheckStateRole) << QVariant(Qt::Checked) << false << "환자3" << editable;
        QTest::newRow("text on a check box")
            << 4 << 2 << int(Qt::EditRole) << QVariant("x") << false << "" << checkable;
    }
    void editingThroughTheModel()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(int, role);
        QFETCH(QVariant, value);
        QFETCH(bool, accepted);
        QFETCH(QString, text);
        QFETCH(int, flags);
        Sheet sheet;
        listGrid(sheet);
        SheetTableModel model(&sheet);
        QCOMPARE(int(model.flags(model.cellIndex(col, row))), int(Qt::ItemIsEnabled | Qt::ItemIsSelectable) | flags);
        QSignalSpy edited(&model, &SheetTableModel::cellEdited);
        QCOMPARE(model.setData(model.cellIndex(col, row), value, role), accepted);
        QCOMPARE(sheet.text(col, row), text);
        // cellEdited is emitted only for accepted writes, once each.
        QCOMPARE(edited.size(), accepted ? 1 : 0);
    }

    void viewShowsSizesHeadingsAndSpans()
    {
        Sheet sheet;
        listGrid(sheet);
        sheet.addSpan(1, 4, 2, 1);
        SheetView view;
        view.setSheet(&sheet);
        // Widths and heights are set in millimetres and shown in pixels via pixelsPerMm, rounded
        // to whole pixels.
        QCOMPARE(view.columnWidth(1), qRound(30 * view.pixelsPerMm()));
        QCOMPARE(view.columnWidth(0), qRound(Sheet::DefaultColumnWidthMm * view.pixelsPerMm()));
        QCOMPARE(view.rowHeight(0), qRound(Sheet::DefaultRowHeightMm * view.pixelsPerMm()));
        // The span starts at sheet cell (1, 4) and covers two columns, so view row 3, column 0
        // spans 2.
        QCOMPARE(view.columnSpan(3, 0), 2);
        QCOMPARE(view.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("이름"));
        QCOMPARE(view.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("C"));
        QCOMPARE(view.model()->headerData(4, Qt::Vertical).toString(), QStringLiteral("5"));
        // A width of 0 hides the column; sheet column 2 is view column 1.
        sheet.setColumnWidth(2, 0); // a hidden column
        QCOMPARE(view.columnWidth(1), 0);
    }

    void clicksReportSheetAddresses()
    {
        Sheet sheet;
        listGrid(sheet);
        SheetView view;
        view.setSheet(&sheet);
        view.resize(800, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy clicks(&view, &SheetView::Click);
        QSignalSpy doubleClicks(&view, &SheetView::DblClick);

        // Model cell (2, 1) is sheet column 2, row 3, and a click also makes it the sheet's active
        // cell.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(2, 1)).center());
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.last(), (QVariantList{2, 3}));
        QCOMPARE(sheet.activeCol(), 2);
        QCOMPARE(sheet.activeRow(), 3);

        QHeaderView *header = view.horizontalHeader();
        // y = 5 lies inside the heading, in the middle of section 3, so the click reports column 4
        // with row 0.
        const QPoint headingCentre(header->sectionViewportPosition(3) + header->sectionSize(3) / 2, 5);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, headingCentre);
        QCOMPARE(clicks.size(), 2);
        QCOMPARE(clicks.last(), (QVariantList{4, 0}));

        // A double click is a click followed by the double-click event at the same place.
        const QPoint cellCentre = view.visualRect(view.model()->index(1, 1)).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCentre);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cellCentre);
        QCOMPARE(doubleClicks.size(), 1);
        QCOMPARE(doubleClicks.last(), (QVariantList{2, 2}));
    }

    void typingReportsChange()
    {
        Sheet sheet;
        listGrid(sheet);
        SheetView view;
        view.setSheet(&sheet);
        view.resize(800, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy changes(&view, &SheetView::Change);

        // The edit length of 3 on this cell limits how many characters the editor accepts.
        view.edit(view.sheetModel()->cellIndex(2, 1));
        auto *editor = view.viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("abcdef"));
        QCOMPARE(editor->text(), QStringLiteral("abc")); // the cell's edit length
        QTest::keyClick(editor, Qt::Key_Return);         // commits through a queued call
        QTRY_COMPARE(sheet.text(2, 1), QStringLiteral("abc"));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.last(), (QVariantList{2, 1}));

        // Changes made by the program raise no Change, so only user edits are reported.
        sheet.setText(2, 4, QStringLiteral("프로그램이 씀")); // not the user: no Change
        QCOMPARE(changes.size(), 1);
    }

    void dropDownCellsEditWithAComboBox()
    {
        Sheet sheet;
        listGrid(sheet);
        SheetView view;
        view.setSheet(&sheet);
        view.resize(800, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy changes(&view, &SheetView::Change);
        view.edit(view.sheetModel()->cellIndex(3, 2));
        auto *combo = view.viewport()->findChild<QComboBox *>();
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        // Index 1 is the second item, "여".
        combo->setCurrentIndex(1);
        QTest::keyClick(combo, Qt::Key_Return);
        QTRY_COMPARE(sheet.text(3, 2), QStringLiteral("여"));
        QCOMPARE(changes.last(), (QVariantList{3, 2}));
    }

    void lockedAndStaticCellsGetNoEditor_data()
    {
        QTest::addColumn<int>("col");
        QTest::newRow("locked") << 1;
        QTest::newRow("static") << 2;
    }
    void lockedAndStaticCellsGetNoEditor()
    {
        QFETCH(int, col);
        Sheet sheet;
        listGrid(sheet);
        SheetView view;
        view.setSheet(&sheet);
        view.resize(800, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        sheet.setActiveCell(col, 2);
        const QString before = sheet.text(col, 2);
        // Typing on the active cell normally opens an editor; locked and static cells must not get
        // one, and their text must stay unchanged.
        QTest::keyClicks(&view, QStringLiteral("x"));
        QVERIFY(!view.viewport()->findChild<QLineEdit *>());
        QCOMPARE(sheet.text(col, 2), before);
    }

    void spaceTicksACheckBox()
    {
        Sheet sheet;
        listGrid(sheet);
        SheetView view;
        view.setSheet(&sheet);
        view.resize(800, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy changes(&view, &SheetView::Change);
        sheet.setActiveCell(4, 2);
        // Space on an active check box cell ticks it and reports the change.
        QTest::keyClick(&view, Qt::Key_Space);
        QCOMPARE(sheet.text(4, 2), QStringLiteral("1"));
        QCOMPARE(changes.last(), (QVariantList{4, 2}));
    }

    void keysMoveTheActiveCell()
    {
        Sheet sheet;
        listGrid(sheet);
        SheetView view;
        view.setSheet(&sheet);
        view.resize(800, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy leaves(&view, &SheetView::LeaveCell);
        QList<QList<int>> keysAt; // key, modifiers, active col, active row when KeyDown came
        // The slot records the active cell at the time KeyDown arrives, which is before the key
        // moves it.
        connect(&view, &SheetView::KeyDown, this, [&](int key, Qt::KeyboardModifiers modifiers) {
            keysAt << QList<int>{key, int(modifiers), view.activeCol(), view.activeRow()};
            // suppressKey called from inside the KeyDown slot cancels the key's default move.
            if (key == Qt::Key_Up)
                view.suppressKey();
        });

        sheet.setActiveCell(2, 3);
        QCOMPARE(view.currentIndex(), view.model()->index(2, 1));
        // LeaveCell carries the old column and row and then the new ones, here a move from (1, 1)
        // to (2, 3).
        QCOMPARE(leaves.last(), (QVariantList{1, 1, 2, 3}));
        QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier); // Shift goes down first, then Down
        QCOMPARE(keysAt.last(), (QList<int>{Qt::Key_Down, int(Qt::ShiftModifier), 2, 3}));
        QCOMPARE(sheet.activeRow(), 4);
        QCOMPARE(leaves.last(), (QVariantList{2, 3, 2, 4}));
        QTest::keyClick(&view, Qt::Key_Up);
        QCOMPARE(keysAt.last(), (QList<int>{Qt::Key_Up, int(Qt::NoModifier), 2, 4}));
        QCOMPARE(sheet.activeRow(), 4); // suppressed by the KeyDown slot
    }
};

// Q_OBJECT in a .cpp file needs its moc output included at the end of that file for the slots to
// be registered.
QTEST_MAIN(TestSheetView)
#include "tst_sheetview.moc"
