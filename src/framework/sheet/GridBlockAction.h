#pragma once

namespace qam {

class Sheet;

// The classic block action codes the windows pass to GridBlockAction.
enum GridAction { ActionActivateCell = 0, ActionClear = 3, ActionClearText = 12, ActionSort = 25 };

// Selects the block (col, row)-(col2, row2), performs the action on it (sorting uses the sheet's sortKey and
// sortKeyOrder), then sets maxRows to rowCount and makes (activeCol, activeRow) the active cell. Unknown action
// codes do nothing to the block.
void GridBlockAction(Sheet &sheet, int col, int row, int col2, int row2, int action, int rowCount, int activeCol,
                     int activeRow);

} // namespace qam
