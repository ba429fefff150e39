/*
 * Lays out and fills the read-only vaccination grid. The constructor fixes one row per vaccine
 * from the list read at construction. show reloads one patient's dates into those same rows, lines
 * reads back what is shown, and print hands those lines to vaccinationPrintLines for a print
 * sheet. Vaccine i sits in row 3 + i, and dose d (from 0) sits in column 2 + d.
 */
#include "VaccinationGrid.h"

#include "framework/sheet/Sheet.h"

namespace qam {

namespace {
constexpr int headingRows = 2;
}

VaccinationGrid::VaccinationGrid(Sheet &grid, const Headings &headings)
    : m_grid(grid), m_vaccines(ReadVaccinationHistory(QString()).vaccines)
{
    // Column 0 and row 0 are hidden below, so the eight usable columns are 1 (names) and 2 to 8
    // (doses 1 to 7).
    m_grid.setMaxCols(1 + shownDoses);
    m_grid.setMaxRows(headingRows + int(m_vaccines.size()));
    // The grid's own two heading rows stand in for the sheet's headings; the dates heading spans the dose columns.
    m_grid.setColumnWidth(0, 0);
    m_grid.setRowHeight(0, 0);
    m_grid.setDefaultFont(QStringLiteral("돋움체"), 8);
    m_grid.setColumnWidth(1, 22);
    for (int dose = 1; dose <= shownDoses; ++dose)
        m_grid.setColumnWidth(1 + dose, 19.5);
    m_grid.setText(1, 1, headings.vaccines);
    m_grid.setText(headings.datesCol, 1, headings.dates);
    // With datesCol 4 and 8 columns, the span covers 8 - 4 + 1 = 5 columns: 4 to 8.
    m_grid.addSpan(headings.datesCol, 1, m_grid.maxCols() - headings.datesCol + 1, 1);
    for (int dose = 0; dose < shownDoses; ++dose)
        m_grid.setText(2 + dose, 2, headings.doses.value(dose));
    for (int i = 0; i < m_vaccines.size(); ++i)
        m_grid.setText(1, headingRows + 1 + i, m_vaccines.at(i).name);
    // Every cell, headings included, is locked, so users cannot type dates into the grid.
    for (int row = 1; row <= m_grid.maxRows(); ++row)
        for (int col = 1; col <= m_grid.maxCols(); ++col)
            m_grid.setLocked(col, row, true);
}

void VaccinationGrid::clearDates()
{
    // Starts at row 3 and column 2, so the headings and vaccine names survive.
    for (int row = headingRows + 1; row <= m_grid.maxRows(); ++row)
        for (int col = 2; col <= m_grid.maxCols(); ++col)
            m_grid.setText(col, row, QString());
}

void VaccinationGrid::show(const QString &chart)
{
    clearDates();
    const VaccinationHistory history = ReadVaccinationHistory(chart);
    // The names were laid out from the same setup; a vaccine added since shows from the next opening on.
    for (int i = 0; i < history.vaccines.size() && i < m_vaccines.size(); ++i)
        for (int dose = 0; dose < shownDoses; ++dose)
            m_grid.setText(2 + dose, headingRows + 1 + i, history.vaccines.at(i).dates.value(dose));
}

QVector<QStringList> VaccinationGrid::lines() const
{
    QVector<QStringList> lines;
    for (int row = headingRows + 1; row <= m_grid.maxRows(); ++row) {
        QStringList line;
        for (int col = 1; col <= m_grid.maxCols(); ++col)
            line << m_grid.text(col, row).trimmed();
        lines.append(line);
    }
    return lines;
}

void VaccinationGrid::print(Sheet &sheet, int firstRow, int capacity, int nameCol, int firstDateCol) const
{
    // value(i) yields an empty list past the block's end, so unused rows of the print block are
    // written empty.
    const QVector<QStringList> block = vaccinationPrintLines(lines(), capacity);
    for (int i = 0; i < capacity; ++i) {
        const QStringList line = block.value(i);
        sheet.setText(nameCol, firstRow + i, line.value(0));
        for (int dose = 0; dose < shownDoses; ++dose)
            sheet.setText(firstDateCol + dose, firstRow + i, line.value(1 + dose));
    }
}

} // namespace qam
