/*
 * Lays out the ledger as landscape sheets for printing: one line page reused for every page of
 * lines, followed by one totals page. The constructor shapes both sheets once. sheet(index) then
 * writes the header and, for a line page, the slice of lines that index stands for, returning the
 * same Sheet object on every call. sheetCount and the page numbers count the line pages plus the
 * totals page.
 */
#include "LedgerDocument.h"

namespace qam {

namespace {
// Millimetres of the line columns; they fill the 277 mm between the margins of a landscape page.
const double lineWidths[] = {33, 30, 22, 24, 17, 10, 17, 18, 42, 22, 26, 16};
// Keeps the line widths and the ledger's column count in step at compile time.
static_assert(std::size(lineWidths) == LedgerColumns::Count);
const double totalWidths[] = {40, 75, 35, 35, 55, 35};
constexpr int totalColumns = 6;
// 0xBBGGRR packing, so 0x0000FF is red.
constexpr int red = 0x0000FF; // the sheet's colours are Windows' BGR

void boxed(Sheet &page, int col, int row)
{
    page.setBorders(col, row, CellBorders::box(BorderWeight::Thin));
}

void headingCell(Sheet &page, int col, int row, const QString &text)
{
    page.setText(col, row, text);
    page.setAlignment(col, row, HAlign::Centre);
    page.setBold(col, row, true);
    page.setBackColour(col, row, 0xE0E0E0);
    boxed(page, col, row);
}

void preparePage(Sheet &page, int columns, int rows)
{
    page.setMaxCols(columns);
    page.setMaxRows(rows);
    page.setOrientation(PageOrientation::Landscape);
    page.setMarginsMm(QMarginsF(10, 10, 10, 12));
    page.switchPrintOptionsOff();
    page.setDefaultFont(QStringLiteral("돋움체"), 8);
    page.setRowHeight(LedgerDocument::titleRow, 12);
    page.setRowHeight(LedgerDocument::periodRow, 7);
    page.setRowHeight(LedgerDocument::headingRow, 6.5);
    // The title across the page, the period on the left of the row under it and the page number on its right.
    page.setTitle(QStringLiteral("제증명 발급대장"));
    // The title spans every column, and the period row is split into two spans. For example, 12
    // columns give spans 1–6 and 7–12, and 6 columns give 1–3 and 4–6.
    page.addSpan(1, LedgerDocument::titleRow, columns, 1);
    page.setFont(1, LedgerDocument::titleRow, QStringLiteral("돋움"), 16);
    page.setBold(1, LedgerDocument::titleRow, true);
    page.setAlignment(1, LedgerDocument::titleRow, HAlign::Centre);
    page.addSpan(1, LedgerDocument::periodRow, columns / 2, 1);
    page.addSpan(columns / 2 + 1, LedgerDocument::periodRow, columns - columns / 2, 1);
    page.setAlignment(columns / 2 + 1, LedgerDocument::periodRow, HAlign::Right);
}
} // namespace

LedgerDocument::LedgerDocument(const IssueLedger &ledger, const QString &clinic) : m_ledger(ledger), m_clinic(clinic)
{
    layOutLines();
    layOutTotals();
}

int LedgerDocument::linePages() const
{
    // This is ceiling division with a floor of one page. For example, at 25 lines per page, 0 or
    // 25 lines give 1 page, and 26 give 2.
    return std::max<int>(1, int((m_ledger.lines.size() + linesPerPage - 1) / linesPerPage));
}

int LedgerDocument::sheetCount() const
{
    // The totals always take exactly one sheet after the line pages.
    return linePages() + 1;
}

void LedgerDocument::head(Sheet &page, int columns, int index)
{
    page.setText(1, titleRow, QStringLiteral("제증명 발급대장"));
    const QString period = m_ledger.from == m_ledger.to
                               ? m_ledger.from.toString(Qt::ISODate)
                               : m_ledger.from.toString(Qt::ISODate) + QStringLiteral(" ~ ") + m_ledger.to.toString(Qt::ISODate);
    page.setText(1, periodRow, QStringLiteral("기간 : %1    병 원 명 : %2").arg(period, m_clinic));
    // Numbers count from 1 across the whole document. For example, index 2 of 4 sheets prints "3 /
    // 4 쪽".
    page.setText(columns / 2 + 1, periodRow, QStringLiteral("%1 / %2 쪽").arg(index + 1).arg(sheetCount()));
}

void LedgerDocument::layOutLines()
{
    using namespace LedgerColumns;
    // The last row is firstLineRow + linesPerPage - 1, so the page holds exactly linesPerPage line
    // rows under the heading.
    preparePage(m_page, Count, firstLineRow + linesPerPage - 1);
    for (int col = 1; col <= Count; ++col) {
        m_page.setColumnWidth(col, lineWidths[col - 1]);
        headingCell(m_page, col, headingRow, headings().at(col - 1));
        // Borders and alignment are set once for every line row; sheet() later changes only texts
        // and colours.
        for (int row = firstLineRow; row < firstLineRow + linesPerPage; ++row) {
            boxed(m_page, col, row);
            const bool right = col == Copies || col == Fee;
            const bool left = col == FeeNote || col == Patient;
            m_page.setAlignment(col, row, right ? HAlign::Right : left ? HAlign::Left : HAlign::Centre);
        }
    }
    for (int row = firstLineRow; row < firstLineRow + linesPerPage; ++row)
        m_page.setRowHeight(row, 6.2);
}

void LedgerDocument::layOutTotals()
{
    const int rows = int(firstLineRow + m_ledger.byKind.size() + m_ledger.byUser.size() + 1);
    preparePage(m_totals, totalColumns, rows);
    const QStringList headings = QStringList{QStringLiteral("합계")} + LedgerColumns::totalHeadings();
    for (int col = 1; col <= totalColumns; ++col) {
        m_totals.setColumnWidth(col, totalWidths[col - 1]);
        headingCell(m_totals, col, headingRow, headings.at(col - 1));
    }
    int row = firstLineRow;
    // row is captured by reference and advanced after each total, so the three loops below fill
    // consecutive rows.
    const auto addTotal = [&](const QString &group, const LedgerTotal &total) {
        const QStringList cells = QStringList{group} + LedgerColumns::totalCells(total);
        for (int col = 1; col <= totalColumns; ++col) {
            m_totals.setText(col, row, cells.at(col - 1));
            m_totals.setAlignment(col, row, col <= 2 ? HAlign::Centre : HAlign::Right);
            boxed(m_totals, col, row);
        }
        m_totals.setRowHeight(row, 6.5);
        ++row;
    };
    for (const LedgerTotal &total : std::as_const(m_ledger.byKind))
        addTotal(QStringLiteral("증명서별"), total);
    for (const LedgerTotal &total : std::as_const(m_ledger.byUser))
        addTotal(QStringLiteral("발급자별"), total);
    addTotal(QStringLiteral("전체"), m_ledger.all);
    // After the loops, row is one past the overall total, so row - 1 bolds that last row.
    for (int col = 1; col <= totalColumns; ++col)
        m_totals.setBold(col, row - 1, true);
}

const Sheet &LedgerDocument::sheet(int index)
{
    // Every index from linePages() on returns the totals page, with only its header refreshed.
    if (index >= linePages()) {
        head(m_totals, totalColumns, index);
        return m_totals;
    }
    head(m_page, LedgerColumns::Count, index);
    for (int i = 0; i < linesPerPage; ++i) {
        const qsizetype at = qsizetype(index) * linesPerPage + i;
        const bool present = at < m_ledger.lines.size();
        const QStringList cells = present ? LedgerColumns::cells(m_ledger.lines.at(at)) : QStringList();
        const bool failed = present && m_ledger.lines.at(at).failed();
        for (int col = 1; col <= LedgerColumns::Count; ++col) {
            m_page.setText(col, firstLineRow + i, cells.value(col - 1));
            // Failed prints are red; every other cell is reset to black, undoing red from an
            // earlier page.
            m_page.setForeColour(col, firstLineRow + i, failed ? red : WindowsBlack);
        }
    }
    return m_page;
}

} // namespace qam
