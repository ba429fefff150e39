#pragma once

#include "core/store/GroupedRows.h"

#include <optional>

namespace qam {

class Sheet;

// Where a grid keeps a grouped row (a phrase, a favourite): the code, group and name shown, and hidden copies of
// the code and group under which the row is stored.
struct GroupedRowColumns {
    int code = 1, group = 2, name = 3;
    int storedCode = 0, storedGroup = 0;
};

enum class GroupedRowEdit { Unchanged, Saved, Failed };

// After the user edited a row of the grid: the code is trimmed (a blank code empties the group and the name),
// then the row is stored under its new key in one transaction, the old key removed, and the hidden copies follow
// what is stored now, so the next rename removes the right row. Failed leaves the row as typed and the copies as
// they were; the caller names the database to check.
GroupedRowEdit storeGridRow(Sheet &grid, int row, const GroupedRowColumns &columns, const GroupedTable &table,
                            std::optional<int> department = {});

} // namespace qam
