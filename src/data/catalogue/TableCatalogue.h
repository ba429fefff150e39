#pragma once

#include "TableLayout.h"

#include <QList>

namespace qam {

// The built-in catalogue of the 40 clinic table layouts, addressed by their odd table numbers 1, 3, ..., 79.
class TableCatalogue {
public:
    static const TableCatalogue &instance();

    static constexpr int firstTable = 1;
    static constexpr int lastTable = 79;
    static bool isTableNumber(int number) { return number >= firstTable && number <= lastTable && number % 2 == 1; }

    // The layout of a table number; an empty layout for a number outside the catalogue.
    const TableLayout &layout(int number) const;
    const QVector<TableLayout> &layouts() const { return m_layouts; }
    // The table numbers whose tables live in a logical database ("Person", "Chart", ...), with fields only.
    QList<int> tablesOf(const QString &databaseName) const;

private:
    TableCatalogue();
    QVector<TableLayout> m_layouts; // position (number - 1) / 2
};

// Table numbers the program uses by name.
namespace Table {
constexpr int FavouriteDis = 1, FavouriteMedi = 3, FavouritePre = 5, FavouritePast = 7;
constexpr int Setup = 9, Johap = 11, Dis = 13, Medi = 15, Person = 17, List = 19, Post = 23;
constexpr int ChartDis = 33, ChartSlip = 35, ChartPresent = 37;
constexpr int Reserve = 59, Holiday = 63, Schedule = 65, Ps = 67;
constexpr int VacSetup = 71, VacList = 73, Diagnose = 77, Sel = 79;
} // namespace Table

} // namespace qam
