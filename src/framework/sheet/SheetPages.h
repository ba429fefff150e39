#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

namespace qam {

class Sheet;

// Where a sheet's cells fall on A4 pages, in millimetres from the paper's top-left corner. Columns all go on
// every page (what does not fit runs past the right margin); rows fill a page down to the bottom margin and
// continue on the next.
class SheetPages {
public:
    explicit SheetPages(const Sheet &sheet);

    QSizeF paperSize() const { return m_paper; }
    int count() const { return int(m_firstRows.size()); }
    int lastCol() const { return m_lastCol; }
    int lastRow() const { return m_lastRow; }
    // The rows printed on a page (from 1); an empty range (first > last) when the sheet has no rows to print.
    int firstRow(int page) const;
    int lastRowOn(int page) const;

    // Left edge of a column (0: the row-heading column, when printed) and top edge of a row on its page (0: the
    // heading row, when printed).
    double columnLeft(int col) const;
    double rowTop(int page, int row) const;
    // The cells (col..col2, row..row2) as one rectangle on the given page.
    QRectF cellRect(int page, int col, int row, int col2, int row2) const;
    // Everything printed on the page: headings and cells.
    QRectF printedRect(int page) const;

private:
    const Sheet &m_sheet;
    QSizeF m_paper;
    QRectF m_content;
    bool m_columnHeaders = false;
    bool m_rowHeaders = false;
    int m_lastCol = 0;
    int m_lastRow = 0;
    QList<double> m_colLefts; // by column, from 0
    QList<int> m_firstRows;   // by page, from 0
};

} // namespace qam
