/*
 * Reads favourite collections, and the names they show, from the databases chosen in setup, and
 * tells which table each kind is stored in. Each reader opens its database read-only and turns a
 * failure into an empty result, so a database that cannot be read looks like an empty collection
 * or an unknown code.
 */
#include "Favourites.h"

#include "core/KoreanText.h"
#include "core/RecordLayer.h"
#include "core/Setup.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"

namespace qam {

namespace {
// Matches the 50-byte edit length FavouriteCollection gives its name column.
constexpr int nameBytes = 50; // the collections' Nm column

// A preferred name of only spaces counts as blank, and the other name is returned as it is, blank
// or not.
QString eitherName(const QString &preferred, const QString &other)
{
    return preferred.trimmed().isEmpty() ? other : preferred;
}
} // namespace

GroupedTable favouriteTable(FavouriteKind kind)
{
    return kind == FavouriteKind::Diseases ? GroupedTable{SelectDb(), Table::FavouriteDis, QStringLiteral("dis")}
                                           : GroupedTable{SelectDb(), Table::FavouriteMedi, QStringLiteral("medi")};
}

bool isFavouriteHeading(const GroupedRow &row)
{
    return row.group.trimmed() == QStringLiteral("*");
}

QVector<GroupedRow> LoadFavourites(FavouriteKind kind)
{
    QVector<GroupedRow> rows;
    Database db;
    Query query(db);
    const QString sql = kind == FavouriteKind::Diseases ? QStringLiteral("select * from dis  order by gp asc,code asc")
                                                        : QStringLiteral("select * from medi order by gp asc,code asc");
    if (!db.open(SelectDb(), Database::Mode::ReadOnly) || !query.exec(sql))
        return rows;
    while (query.next()) {
        GroupedRow row{query.text(QStringLiteral("Code")), query.text(QStringLiteral("Gp")),
                       query.text(QStringLiteral("Nm")), {}};
        // Fee rows leave department unset.
        if (kind == FavouriteKind::Diseases)
            row.department = query.value(QStringLiteral("Kwa")).toInt();
        rows.append(row);
    }
    return rows;
}

QString favouriteName(FavouriteKind kind, const QString &code)
{
    const bool diseases = kind == FavouriteKind::Diseases;
    const int table = diseases ? Table::Dis : Table::Medi;
    if (code.trimmed().isEmpty() || !FindRecord(table, code.trimmed(), diseases ? DisDb() : MediDb(), 1))
        return {};
    const RecordBuffer &row = Buffer(table);
    const QString korean = row.text(diseases ? QStringLiteral("Nmk") : QStringLiteral("Nmk5"));
    const QString english = row.text(diseases ? QStringLiteral("Nme") : QStringLiteral("Nme5"));
    // Only the setup text YES puts the Korean name first; any other value prefers the English one.
    const bool koreanFirst = Setup::text(diseases ? 110 : 111) == QStringLiteral("YES");
    // Disease names hold up to 60 bytes, the collection's 50: a long name is kept as far as it fits.
    return LeftBytes(koreanFirst ? eitherName(korean, english) : eitherName(english, korean), nameBytes);
}

} // namespace qam
