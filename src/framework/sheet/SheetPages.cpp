/*
 * Works out a sheet's A4 page geometry once, in the constructor: the paper by orientation, the
 * content rectangle inside the margins, every column's left edge and the first row of each page.
 * Later queries combine these lists with row heights read from the sheet on each call, so the
 * sheet must outlive the object and keep its row heights. Row 0 and column 0 are the headings;
 * each takes space only when the print options ask for it.
 */
#include "framework/sheet/SheetPages.h"

#include "framework/sheet/Sheet.h"

namespace qam {

namespace {

constexpr QSizeF A4Portrait(210, 297);

} // namespace

SheetPages::SheetPages(const Sheet &sheet) : m_sheet(sheet)
{
    // Landscape swaps the sides to 297 by 210.
    m_paper = sheet.orientation() == PageOrientation::Portrait ? A4Portrait : A4Portrait.transposed();
    m_content = QRectF(QPointF(0, 0), m_paper).marginsRemoved(sheet.marginsMm());
    const PrintOptions options = sheet.printOptions();
    m_columnHeaders = options.columnHeaders;
    m_rowHeaders = options.rowHeaders;
    // Printing to the data never goes past maxCols or maxRows.
    m_lastCol = options.useDataMax ? std::min(sheet.lastFilledCol(), sheet.maxCols()) : sheet.maxCols();
    m_lastRow = options.useDataMax ? std::min(sheet.lastFilledRow(), sheet.maxRows()) : sheet.maxRows();

    double x = m_content.left();
    // Entry 0 is the row-heading column's left edge. Without row headings column 1 starts at the
    // same x, and the list ends with the right edge of the last column.
    m_colLefts << x;
    if (m_rowHeaders)
        x += sheet.columnWidth(0);
    for (int col = 1; col <= m_lastCol + 1; ++col) {
        m_colLefts << x;
        x += sheet.columnWidth(col);
    }

    // Each page takes the rows that fit below its heading row, and at least one so that a row taller than the
    // page cannot stop the printing.
    const double available = m_content.height() - (m_columnHeaders ? sheet.rowHeight(0) : 0);
    m_firstRows << 1;
    double used = 0;
    for (int row = 1; row <= m_lastRow; ++row) {
        const double height = sheet.rowHeight(row);
        // The used > 0 test keeps at least one row on each page. With 250 mm available and rows of
        // 100 mm, rows 1 and 2 fill 200 mm, and row 3 would make 300, so page 2 starts at row 3.
        if (used > 0 && used + height > available + 1e-9) {
            m_firstRows << row;
            used = 0;
        }
        used += height;
    }
}

int SheetPages::firstRow(int page) const
{
    // A page past the last gives lastRow + 1, an empty range.
    return m_firstRows.value(page - 1, m_lastRow + 1);
}

int SheetPages::lastRowOn(int page) const
{
    return page < count() ? firstRow(page + 1) - 1 : m_lastRow;
}

double SheetPages::columnLeft(int col) const
{
    // Column numbers outside the list are held to its first or last edge.
    return m_colLefts[std::clamp(col, 0, int(m_colLefts.size()) - 1)];
}

double SheetPages::rowTop(int page, int row) const
{
    double y = m_content.top();
    if (row == 0)
        return y;
    if (m_columnHeaders)
        y += m_sheet.rowHeight(0);
    // Adds the heights of the page's rows above the given row.
    for (int r = firstRow(page); r < row; ++r)
        y += m_sheet.rowHeight(r);
    return y;
}

QRectF SheetPages::cellRect(int page, int col, int row, int col2, int row2) const
{
    const double left = columnLeft(col);
    const double top = rowTop(page, row);
    double bottom = top;
    for (int r = row; r <= row2; ++r)
        bottom += m_sheet.rowHeight(r);
    return QRectF(left, top, columnLeft(col2 + 1) - left, bottom - top);
}

QRectF SheetPages::printedRect(int page) const
{
    const int firstCol = m_rowHeaders ? 0 : 1;
    return QRectF(QPointF(columnLeft(firstCol), m_content.top()),
                  QPointF(columnLeft(m_lastCol + 1), rowTop(page, lastRowOn(page) + 1)));
}

} // namespace qam
