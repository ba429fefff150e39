/*
 * Runs one block action code on a sheet in a fixed order: select the block, act on it, then set
 * the row count and the active cell.
 */
#include "framework/sheet/GridBlockAction.h"

#include "framework/sheet/Sheet.h"

#include <QDebug>

namespace qam {

void GridBlockAction(Sheet &sheet, int col, int row, int col2, int row2, int action, int rowCount, int activeCol,
                     int activeRow)
{
    sheet.setSelection(col, row, col2, row2);
    switch (action) {
    case ActionActivateCell: // only the active cell changes, below
        break;
    case ActionClear:
        sheet.clearBlock(col, row, col2, row2);
        break;
    case ActionClearText:
        sheet.clearBlockText(col, row, col2, row2);
        break;
    case ActionSort:
        // There is no sort without a sort order, and any order but descending sorts ascending.
        if (sheet.sortKeyOrder() != Sheet::SortNone)
            sheet.sortBlock(col, row, col2, row2, sheet.sortKey(), sheet.sortKeyOrder() != Sheet::SortDescending);
        break;
    default:
        qWarning("GridBlockAction: unknown action %d", action);
        break;
    }
    // Because this comes after the action, a smaller rowCount also drops rows the action just
    // filled or sorted into place.
    sheet.setMaxRows(rowCount);
    sheet.setActiveCell(activeCol, activeRow);
}

} // namespace qam
