/*
 * Lays out one favourite collection as three editable grids on a parent widget and keeps them in
 * step with the collection's table. load reads every row and deals it out: rows whose group is "*"
 * go to the headings grid, the first 20 other rows to the first grid, and the rest to the third.
 * Every cell edit, whether typed or made by add, goes through cellEdited, which looks up the name
 * and stores the row with storeGridRow. placeRow writes each row's stored code and group into two
 * columns to the right of the visible ones, and cellEdited passes those columns on with the row's
 * current cells.
 */
#include "FavouriteCollection.h"

#include "DiseaseCodes.h"
#include "TabControls.h"
#include "core/KoreanText.h"
#include "core/Setup.h"
#include "core/seams/Messages.h"
#include "framework/sheet/GroupedRowGrid.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/Twips.h"

#include <QLabel>
#include <QPushButton>

namespace qam {

namespace {
constexpr int headingColour = 192; // dark red

void refuseLongCode(const QString &code)
{
    showMessage(QStringLiteral("코드 %1 은(는) %2바이트가 넘어 모음에 넣을 수 없습니다.").arg(code).arg(favouriteCodeBytes));
}

// A raised, centred panel 300 twips high, placed in twips like the grids; the parent widget owns
// it.
QLabel *caption(QWidget *parent, const QString &text, int left, int top, int width)
{
    auto *label = new QLabel(text, parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Raised);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(twipsRect(left, top, width, 300));
    return label;
}
} // namespace

FavouriteCollection::FavouriteCollection(QWidget *parent, FavouriteKind kind, int top, int height)
    : QObject(parent), m_kind(kind)
{
    const bool diseases = kind == FavouriteKind::Diseases;
    // The headings take the left third; the two item grids share the rest under one caption.
    const int left = 120, width = 14780, third = width / 3, gridTop = top + 320;
    caption(parent, diseases ? QStringLiteral("병명자료 모음장 Head부분") : QStringLiteral("수가자료 Head 모음"), left,
            top, third - 1400);
    tidy = new QPushButton(QStringLiteral("정리"), parent);
    tidy->setGeometry(twipsRect(left + third - 1300, top, 1200, 300));
    // Clicking it reruns load, which rereads the whole collection from the database and deals the
    // rows out again.
    connect(tidy, &QPushButton::clicked, this, &FavouriteCollection::load);
    caption(parent, diseases ? QStringLiteral("병명자료 모음 제1장") : QStringLiteral("수가자료 모음 제1장"),
            left + third, top, (width - third) / 2);
    caption(parent, diseases ? QStringLiteral("병명자료 모음 제2~장") : QStringLiteral("수가자료 모음 제2~장"),
            left + third + (width - third) / 2, top, (width - third) / 2);
    const QString layout = diseases ? QStringLiteral("datachtsp0.ss2") : QStringLiteral("datachtsp3.ss2");
    const int columns = storedCodeCol() + 1;
    const QList<QPair<SheetView **, Sheet *>> grids{{&headingsView, &headings}, {&firstView, &first}, {&restView, &rest}};
    for (int i = 0; i < grids.size(); ++i) {
        auto [view, sheet] = grids.at(i);
        loadGridLayout(*sheet, layout, columns);
        *view = new SheetView(parent);
        (*view)->setSheet(sheet);
        // With third = 14780 / 3 = 4926 and half the remainder 4927, the grids start at 120, 5046
        // and 9973 twips and are 4826, 4877 and 4877 wide.
        const int x = i == 0 ? left : left + third + (i - 1) * ((width - third) / 2);
        (*view)->setGeometry(twipsRect(x, gridTop, i == 0 ? third - 100 : (width - third) / 2 - 50, height - 320));
        afterCellEdit(*view, this, [this, sheet](int col, int row) { cellEdited(*sheet, col, row); });
    }
    sizeGrid(headings, headingRows);
    sizeGrid(first, firstItems);
    sizeGrid(rest, restRows);
}

// The sheets are members of this object while the views belong to the parent widget, so each view
// is detached before its sheet goes away.
FavouriteCollection::~FavouriteCollection()
{
    for (SheetView *view : {headingsView, firstView, restView})
        view->setSheet(nullptr);
}

int FavouriteCollection::storedCodeCol() const
{
    // Disease rows show their department before the hidden copies of code and group.
    return m_kind == FavouriteKind::Diseases ? 5 : 4;
}

SheetView *FavouriteCollection::viewOf(const Sheet &grid) const
{
    return &grid == &headings ? headingsView : &grid == &first ? firstView : restView;
}

// Only the rows this call adds get formats. Growing a grid from 20 to 21 rows formats row 21
// alone, and a call that keeps or lowers the count only sets it. The vector is indexed by column
// minus one and reaches the stored group column.
void FavouriteCollection::sizeGrid(Sheet &grid, int rows)
{
    const int from = grid.maxRows() + 1;
    grid.setMaxRows(rows);
    if (rows < from)
        return;
    // Group 5 bytes and name 50, as stored; the code is checked when it is entered, so that a longer one is
    // refused rather than cut.
    QVector<CellFormat> formats(storedCodeCol() + 1);
    formats[groupCol - 1].editLength = 5;
    formats[nameCol - 1].editLength = 50;
    if (m_kind == FavouriteKind::Diseases) {
        formats[departmentCol - 1].type = CellType::ComboBox;
        formats[departmentCol - 1].items = departmentChoices();
    }
    grid.setRowFormats(from, rows, formats);
}

// Writing the stored code and group beside the visible cells gives a later edit the key the row
// was stored under. A missing department becomes index -1, and QStringList::value gives an empty
// cell for it, as for any index out of range.
void FavouriteCollection::placeRow(Sheet &grid, int row, const GroupedRow &favourite)
{
    grid.setText(codeCol, row, favourite.code);
    grid.setText(groupCol, row, favourite.group);
    grid.setText(nameCol, row, favourite.name);
    if (isFavouriteHeading(favourite))
        grid.setForeColour(nameCol, row, headingColour);
    if (m_kind == FavouriteKind::Diseases)
        grid.setText(departmentCol, row, departmentChoices().value(favourite.department.value_or(-1)));
    grid.setText(storedCodeCol(), row, favourite.code);
    grid.setText(storedCodeCol() + 1, row, favourite.group);
}

// Dropping every grid to zero rows makes the sizeGrid calls below format each row afresh.
void FavouriteCollection::load()
{
    for (Sheet *grid : {&headings, &first, &rest}) {
        grid->clearBlock(-1, -1, -1, -1);
        grid->setMaxRows(0);
    }
    sizeGrid(headings, headingRows);
    sizeGrid(first, firstItems);
    sizeGrid(rest, restRows);
    int headingCount = 0, itemCount = 0;
    // Rows arrive ordered by group, then code. Item 21 becomes row 1 of rest, item 22 row 2, and
    // so on.
    for (const GroupedRow &favourite : LoadFavourites(m_kind)) {
        Sheet *grid = &first;
        int row = 0;
        if (isFavouriteHeading(favourite)) {
            grid = &headings;
            row = ++headingCount;
        } else if (++itemCount <= firstItems) {
            row = itemCount;
        } else {
            grid = &rest;
            row = itemCount - firstItems;
        }
        // The headings and rest grids gain one row for each row placed, so they keep their spare
        // rows: three headings leave the headings grid 53 rows long. The first grid stays at 20.
        if (grid != &first)
            sizeGrid(*grid, grid->maxRows() + 1);
        placeRow(*grid, row, favourite);
    }
    for (Sheet *grid : {&headings, &first, &rest})
        grid->setActiveCell(codeCol, 1);
}

void FavouriteCollection::add(const QString &foundCode)
{
    const QString code = foundCode.trimmed().toUpper();
    if (code.isEmpty())
        return;
    if (AnsiLength(code) > favouriteCodeBytes) {
        refuseLongCode(code);
        return;
    }
    for (Sheet *grid : {&headings, &first, &rest})
        for (int row = 1; row <= grid->maxRows(); ++row)
            if (grid->text(codeCol, row).trimmed().toUpper() == code) {
                // In the collection already: shown there, not added twice. The focus stays with the search, so
                // that what the user types next does not overwrite the row.
                grid->setActiveCell(codeCol, row);
                showMessage(QStringLiteral("%1 은(는) 이미 모음에 있습니다.").arg(code));
                return;
            }
    Sheet *target = nullptr;
    int targetRow = 0;
    // Takes the first empty code cell in first, then in rest; the loop condition stops at the
    // first one found.
    for (Sheet *grid : {&first, &rest}) {
        for (int row = 1; row <= grid->maxRows() && !target; ++row)
            if (grid->text(codeCol, row).trimmed().isEmpty()) {
                target = grid;
                targetRow = row;
            }
        if (target)
            break;
    }
    // Every item row is taken, so rest grows by one: 50 filled rows give target row 51.
    if (!target) {
        target = &rest;
        targetRow = rest.maxRows() + 1;
        sizeGrid(rest, targetRow);
    }
    target->setText(codeCol, targetRow, code);
    // Handled as a code typed into the code column, so the name is looked up and the row stored,
    // as for a user edit.
    cellEdited(*target, codeCol, targetRow);
    // The row is stored once it has a group: the cursor waits there.
    target->setActiveCell(groupCol, targetRow);
    viewOf(*target)->setFocus();
}

// Edits on rows below 1 are ignored. A code over the byte limit is put back from the stored copy,
// and nothing is stored. After a Saved edit in headings or rest, a grid whose last filled row
// reaches its row count gains one row: saving row 50 of a 50-row rest grid adds row 51. First
// never grows here.
void FavouriteCollection::cellEdited(Sheet &grid, int col, int row)
{
    if (row < 1)
        return;
    const bool diseases = m_kind == FavouriteKind::Diseases;
    const QString code = grid.text(codeCol, row).trimmed();
    if (AnsiLength(code) > favouriteCodeBytes) {
        refuseLongCode(code);
        grid.setText(codeCol, row, grid.text(storedCodeCol(), row));
        return;
    }
    if (code.isEmpty() && diseases)
        grid.setText(departmentCol, row, QString());
    if (col == codeCol)
        grid.setText(nameCol, row, favouriteName(m_kind, code));
    std::optional<int> department;
    if (diseases)
        department = int(departmentChoices().indexOf(grid.text(departmentCol, row)));
    const GroupedRowColumns columns{codeCol, groupCol, nameCol, storedCodeCol(), storedCodeCol() + 1};
    const GroupedRowEdit edit = storeGridRow(grid, row, columns, favouriteTable(m_kind), department);
    if (edit == GroupedRowEdit::Failed) {
        showMessage(SelectDb() + QStringLiteral(" 데이타베이스 확인"));
        return;
    }
    // The row is recoloured on every stored edit, so typing "*" as the group gives the name the
    // heading colour, and any other group turns it back to black.
    grid.setForeColour(nameCol, row, grid.text(groupCol, row).trimmed() == QStringLiteral("*") ? headingColour : WindowsBlack);
    // The headings and the last grid keep a row to spare for the next entry.
    if (edit == GroupedRowEdit::Saved && &grid != &first && grid.lastFilledRow() >= grid.maxRows())
        sizeGrid(grid, grid.maxRows() + 1);
}

} // namespace qam
