/*
 * Stores one edited grid row through SaveGroupedRow, keyed by the old code and group read from the
 * hidden columns, then sets those columns to what is stored now.
 */
#include "GroupedRowGrid.h"

#include "Sheet.h"

namespace qam {

GroupedRowEdit storeGridRow(Sheet &grid, int row, const GroupedRowColumns &columns, const GroupedTable &table,
                            std::optional<int> department)
{
    const QString code = grid.text(columns.code, row).trimmed();
    if (code.isEmpty()) {
        grid.setText(columns.group, row, QString());
        grid.setText(columns.name, row, QString());
    }
    grid.setText(columns.code, row, code);
    const GroupedRow old{grid.text(columns.storedCode, row).trimmed(), grid.text(columns.storedGroup, row).trimmed(), {}, {}};
    const GroupedRow edited{code, grid.text(columns.group, row).trimmed(), grid.text(columns.name, row).trimmed(),
                            department};
    // A row that was never stored and still has no code needs no database call.
    if (old.code.isEmpty() && edited.code.isEmpty())
        return GroupedRowEdit::Unchanged;
    if (SaveGroupedRow(table, old, edited) != 0)
        return GroupedRowEdit::Failed;
    // A row counts as stored only with both a code and a group; otherwise the hidden copies are
    // emptied, so the next edit starts with no old key.
    const bool stored = !edited.code.isEmpty() && !edited.group.isEmpty();
    grid.setText(columns.storedCode, row, stored ? edited.code : QString());
    grid.setText(columns.storedGroup, row, stored ? edited.group : QString());
    return GroupedRowEdit::Saved;
}

} // namespace qam
