#pragma once

#include "core/vaccination/VaccinationHistory.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace qam {

class Sheet;

// The vaccination history grid of the vaccination certificate and the English certificate II: two heading rows,
// then one line per vaccine the clinic gives, its name in column 1 and the dates of its first seven doses after
// it. The grid is read-only: the dates are the vaccination program's, read again for every patient.
class VaccinationGrid {
public:
    static constexpr int shownDoses = 7;

    struct Headings {
        QString vaccines;   // over the names, row 1
        int datesCol = 4;   // where the dates heading stands in row 1
        QString dates;
        QStringList doses;  // row 2, over each dose column
    };

    // Lays the grid out for the clinic's vaccines.
    VaccinationGrid(Sheet &grid, const Headings &headings);

    // Shows the doses of a chart's patient; every date shown before is cleared first, so another patient's doses
    // never remain.
    void show(const QString &chart);
    void clearDates();

    // The vaccine lines as shown: name, then the dates.
    QVector<QStringList> lines() const;
    // Writes the lines into a print sheet's block of `capacity` rows from `firstRow` (name in `nameCol`, dates
    // from `firstDateCol`), emptying the block's other rows; vaccines beyond the block end in a "외 N건" line.
    void print(Sheet &sheet, int firstRow, int capacity, int nameCol, int firstDateCol) const;

private:
    Sheet &m_grid;
    QVector<VaccineDoses> m_vaccines;
};

} // namespace qam
