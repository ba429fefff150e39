#pragma once

#include "core/store/GroupedRows.h"

#include <QVector>

namespace qam {

// The clinic's favourite collections: diseases (table dis) and fee items (table medi) of the favourites database,
// each arranged in groups. A row whose group is "*" is the heading of a group. Other programs of the clinic read
// them; here they are maintained.
enum class FavouriteKind { Diseases, FeeItems };

// The longest code a collection keeps (its Code column), in bytes of the Korean code page.
constexpr int favouriteCodeBytes = 8;

GroupedTable favouriteTable(FavouriteKind kind);
bool isFavouriteHeading(const GroupedRow &row);

// Every row of a collection by group, then code; a disease row carries its department (-1: none).
QVector<GroupedRow> LoadFavourites(FavouriteKind kind);

// The name a collection shows for a code: the disease's or fee item's name in the clinic's chosen language, the
// other one when that is blank, cut to what the collection's name column holds; empty for a code not on file.
QString favouriteName(FavouriteKind kind, const QString &code);

} // namespace qam
