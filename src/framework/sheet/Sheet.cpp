/*
 * Keeps a sparse grid of cells in a hash keyed by column and row. Each cell holds its text and a
 * number into a table of distinct formats, whose entry 0 is the default format. A cell with empty
 * text and format 0 is not kept, so the setters erase such cells and readers treat a missing cell
 * as empty and default. Row 0 and column 0 hold the headings and are valid cells; the body runs
 * from 1 up to maxCols and maxRows. Changes to size, widths, spans and fonts emit
 * structureChanged, single edits emit cellChanged, and bulk edits emit one blockChanged over the
 * touched block.
 */
#include "framework/sheet/Sheet.h"

#include "core/KoreanText.h"

#include "framework/sheet/CellTextOrder.h"

#include <QSignalBlocker>

namespace qam {

QColor fromWindowsColour(int value)
{
    // A Windows colour keeps red in the low byte, then green, then blue: 0x123456 gives red 0x56,
    // green 0x34 and blue 0x12.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int toWindowsColour(const QColor &colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

Sheet::Sheet(QObject *parent) : QObject(parent)
{
    reset();
}

void Sheet::reset()
{
    m_maxRows = 0;
    m_maxCols = 0;
    m_cells.clear();
    // Entry 0 must exist and be the default format, and 0 must stay a valid cache index for
    // intern.
    m_formats = {CellFormat()};
    m_lastInterned = 0;
    m_columnWidths.clear();
    m_rowHeights.clear();
    m_defaultColumnWidth = DefaultColumnWidthMm;
    m_defaultRowHeight = DefaultRowHeightMm;
    m_spans.clear();
    m_defaultFontFamily = QStringLiteral("굴림체");
    m_defaultFontSize = 10;
    m_printOptions = PrintOptions();
    m_printFooter.clear();
    m_orientation = PageOrientation::Portrait;
    m_margins = QMarginsF(10, 10, 10, 10);
    m_title.clear();
    m_activeCol = 1;
    m_activeRow = 1;
    m_selection = CellBlock();
    m_sortKey = 1;
    m_sortKeyOrder = SortAscending;
    emit structureChanged();
}

void Sheet::setMaxRows(int rows)
{
    rows = std::max(rows, 0);
    if (rows == m_maxRows)
        return;
    m_maxRows = rows;
    // Shrinking drops the cells, widths, heights and spans beyond the new size; they do not come
    // back when the sheet grows again.
    dropOutside();
    emit structureChanged();
}

void Sheet::setMaxCols(int cols)
{
    cols = std::max(cols, 0);
    if (cols == m_maxCols)
        return;
    m_maxCols = cols;
    dropOutside();
    emit structureChanged();
}

void Sheet::dropOutside()
{
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (isValidCell(colOf(it.key()), rowOf(it.key())))
            ++it;
        else
            it = m_cells.erase(it);
    }
    // Column 0 and row 0 are never beyond the limits, so the heading width and height survive.
    for (auto it = m_columnWidths.begin(); it != m_columnWidths.end();)
        it = it.key() > m_maxCols ? m_columnWidths.erase(it) : std::next(it);
    for (auto it = m_rowHeights.begin(); it != m_rowHeights.end();)
        it = it.key() > m_maxRows ? m_rowHeights.erase(it) : std::next(it);
    // A span that no longer fits whole is cut to what remains, or dropped when only its corner would be left.
    QList<CellSpan> kept;
    for (CellSpan span : std::as_const(m_spans)) {
        // Example: a span at column 3 over 4 columns with maxCols 4 keeps 2 columns; a span
        // starting past maxCols gets a count of 0 or less and is dropped.
        span.colCount = std::min(span.colCount, m_maxCols - span.col + 1);
        span.rowCount = std::min(span.rowCount, m_maxRows - span.row + 1);
        if (span.colCount >= 1 && span.rowCount >= 1 && span.colCount * span.rowCount > 1)
            kept << span;
    }
    m_spans = kept;
}

bool Sheet::isValidCell(int col, int row) const
{
    // Row 0 and column 0 pass as headings: (0, 5) is the heading cell of row 5.
    return col >= 0 && row >= 0 && col <= m_maxCols && row <= m_maxRows;
}

QString Sheet::text(int col, int row) const
{
    const auto it = m_cells.constFind(key(col, row));
    // There is no range check here: any position without a cell, inside the sheet or not, reads as
    // empty.
    return it == m_cells.cend() ? QString() : it->text;
}

void Sheet::setText(int col, int row, const QString &value)
{
    if (!isValidCell(col, row))
        return;
    const quint64 cellKey = key(col, row);
    auto cell = m_cells.find(cellKey);
    if (cell == m_cells.end()) {
        // A cell not yet stored has format 0, so its text goes in uncut; empty text into such a
        // cell changes nothing and emits nothing.
        if (value.isEmpty())
            return;
        m_cells.insert(cellKey, Cell{value, 0});
    } else {
        // A cell with an edit length never holds more: what the program places there is cut like what is typed.
        const int limit = formatOf(*cell).editLength;
        const QString text = limit > 0 ? LeftBytes(value, limit) : value;
        if (cell->text == text)
            return;
        cell->text = text;
        // An emptied cell with the default format is erased, so the table holds only cells that
        // differ from the default.
        if (text.isEmpty() && cell->format == 0)
            m_cells.erase(cell);
    }
    emit cellChanged(col, row);
}

void Sheet::setRowTexts(int col, int row, const QVector<QStringList> &rows)
{
    int lastCol = col;
    // Cells given a format before their text are there already; only a grid without them grows here.
    const qsizetype count = rows.size() * (rows.isEmpty() ? 0 : rows.first().size());
    if (m_cells.size() < count)
        m_cells.reserve(m_cells.size() + count);
    {
        // Each setText would emit cellChanged, so all signals of the sheet are blocked for the
        // loop and one blockChanged is sent at the end.
        const QSignalBlocker quiet(this);
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList &texts = rows.at(r);
            for (int c = 0; c < texts.size(); ++c)
                setText(col + c, row + r, texts.at(c));
            lastCol = std::max(lastCol, col + int(texts.size()) - 1);
        }
    }
    // The reported block spans the widest row given and is clipped to maxCols and maxRows.
    if (!rows.isEmpty())
        emit blockChanged(col, row, std::min(lastCol, m_maxCols), std::min(row + int(rows.size()) - 1, m_maxRows));
}

void Sheet::setRowFormats(int firstRow, int lastRow, const QVector<CellFormat> &columns)
{
    if (columns.isEmpty() || lastRow < firstRow)
        return;
    m_cells.reserve(m_cells.size() + (lastRow - firstRow + 1) * columns.size());
    QVector<quint32> numbers;
    // Each column's format is interned once, not once per row.
    for (const CellFormat &format : columns)
        numbers.append(intern(format));
    // Rows are clipped to 0..maxRows, so row 0 takes formats when firstRow is 0 or less, while
    // columns run from 1 and column 0 is never touched; columns beyond maxCols are ignored.
    for (int row = std::max(firstRow, 0); row <= std::min(lastRow, m_maxRows); ++row) {
        for (int col = 1; col <= std::min(int(columns.size()), m_maxCols); ++col) {
            const quint32 number = numbers.at(col - 1);
            const auto cell = m_cells.find(key(col, row));
            if (cell == m_cells.end()) {
                if (number != 0)
                    m_cells.insert(key(col, row), Cell{QString(), number});
            } else if (number == 0 && cell->text.isEmpty()) {
                // Giving the default format to an empty cell removes it.
                m_cells.erase(cell);
            } else {
                cell->format = number;
            }
        }
    }
    emit blockChanged(1, firstRow, std::min(int(columns.size()), m_maxCols), std::min(lastRow, m_maxRows));
}

CellFormat Sheet::format(int col, int row) const
{
    const auto it = m_cells.constFind(key(col, row));
    return it == m_cells.cend() ? m_formats.first() : formatOf(*it);
}

quint32 Sheet::intern(const CellFormat &format)
{
    // The last number handed out is checked first, so runs of the same format, as in a row of
    // equal cells, skip the linear search.
    if (m_formats.at(m_lastInterned) == format)
        return m_lastInterned;
    // Formats are only appended here, and the table is replaced only by reset, which empties the
    // cells too, so the numbers held by cells stay valid.
    const auto found = std::find(m_formats.cbegin(), m_formats.cend(), format);
    if (found != m_formats.cend()) {
        m_lastInterned = quint32(found - m_formats.cbegin());
    } else {
        m_lastInterned = quint32(m_formats.size());
        m_formats.append(format);
    }
    return m_lastInterned;
}

void Sheet::setFormat(int col, int row, const CellFormat &format)
{
    if (!isValidCell(col, row))
        return;
    const quint32 number = intern(format);
    const auto it = m_cells.find(key(col, row));
    if (it == m_cells.end()) {
        if (number == 0)
            return;
        m_cells.insert(key(col, row), Cell{QString(), number});
    } else {
        if (it->format == number)
            return;
        it->format = number;
        if (it->text.isEmpty() && number == 0)
            m_cells.erase(it);
    }
    emit cellChanged(col, row);
}

bool Sheet::isDefaultCell(int col, int row) const
{
    return !m_cells.contains(key(col, row));
}

QString Sheet::columnHeading(int col) const
{
    // Text written in row 0 replaces the letters.
    if (!text(col, 0).isEmpty())
        return text(col, 0);
    QString letters;
    // The letters count from A with no zero digit: column 28 gives 27 % 26 = 1, 'B', and then
    // column 1 gives 'A', so "AB"; column 26 gives "Z".
    for (; col > 0; col = (col - 1) / 26)
        letters.prepend(QChar(u'A' + (col - 1) % 26));
    return letters;
}

QString Sheet::rowHeading(int row) const
{
    return text(0, row).isEmpty() ? QString::number(row) : text(0, row);
}

void Sheet::updateFormat(int col, int row, const std::function<void(CellFormat &)> &change)
{
    // The change starts from the cell's current format, or from the default for a missing cell,
    // and setFormat erases the cell when the result is the default and the text is empty.
    CellFormat changed = format(col, row);
    change(changed);
    setFormat(col, row, changed);
}

void Sheet::setForeColour(int col, int row, int windowsColour)
{
    updateFormat(col, row, [&](CellFormat &f) { f.foreColour = windowsColour; });
}

void Sheet::setBackColour(int col, int row, int windowsColour)
{
    updateFormat(col, row, [&](CellFormat &f) { f.backColour = windowsColour; });
}

void Sheet::setBold(int col, int row, bool bold)
{
    updateFormat(col, row, [&](CellFormat &f) { f.bold = bold; });
}

void Sheet::setFont(int col, int row, const QString &family, double pointSize)
{
    updateFormat(col, row, [&](CellFormat &f) {
        f.fontFamily = family;
        f.fontSize = pointSize;
    });
}

void Sheet::setAlignment(int col, int row, HAlign horizontal, VAlign vertical)
{
    updateFormat(col, row, [&](CellFormat &f) {
        f.hAlign = horizontal;
        f.vAlign = vertical;
    });
}

void Sheet::setLocked(int col, int row, bool locked)
{
    updateFormat(col, row, [&](CellFormat &f) { f.locked = locked; });
}

void Sheet::setCellType(int col, int row, CellType type, const QStringList &items)
{
    updateFormat(col, row, [&](CellFormat &f) {
        f.type = type;
        f.items = items;
    });
}

void Sheet::setEditLength(int col, int row, int length)
{
    // A length of 0 means no limit, since setText cuts only when the limit is above 0; negative
    // lengths become 0.
    updateFormat(col, row, [&](CellFormat &f) { f.editLength = std::max(length, 0); });
}

void Sheet::setWordWrap(int col, int row, bool wrap)
{
    updateFormat(col, row, [&](CellFormat &f) { f.wordWrap = wrap; });
}

void Sheet::setBorders(int col, int row, const CellBorders &borders)
{
    updateFormat(col, row, [&](CellFormat &f) { f.borders = borders; });
}

int Sheet::lastFilledRow() const
{
    int last = 0;
    // Column 0, the row headings, does not count, and neither do empty cells kept only for their
    // format.
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        if (!it->text.isEmpty() && colOf(it.key()) > 0)
            last = std::max(last, rowOf(it.key()));
    return last;
}

int Sheet::lastFilledCol() const
{
    int last = 0;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        if (!it->text.isEmpty() && rowOf(it.key()) > 0)
            last = std::max(last, colOf(it.key()));
    return last;
}

double Sheet::columnWidth(int col) const
{
    // Column 0 falls back to the row heading width, every other column to the default width.
    return m_columnWidths.value(col, col == 0 ? RowHeadingWidthMm : m_defaultColumnWidth);
}

void Sheet::setColumnWidth(int col, double mm)
{
    if (col < 0 || col > m_maxCols)
        return;
    m_columnWidths[col] = std::max(mm, 0.0);
    emit structureChanged();
}

double Sheet::rowHeight(int row) const
{
    return m_rowHeights.value(row, m_defaultRowHeight);
}

void Sheet::setRowHeight(int row, double mm)
{
    if (row < 0 || row > m_maxRows)
        return;
    m_rowHeights[row] = std::max(mm, 0.0);
    emit structureChanged();
}

void Sheet::setDefaultColumnWidth(double mm)
{
    m_defaultColumnWidth = std::max(mm, 0.0);
    emit structureChanged();
}

void Sheet::setDefaultRowHeight(double mm)
{
    m_defaultRowHeight = std::max(mm, 0.0);
    emit structureChanged();
}

void Sheet::addSpan(int col, int row, int colCount, int rowCount)
{
    // Spans start at 1, so headings are never spanned, and the far corner must lie inside the
    // sheet.
    if (col < 1 || row < 1 || colCount < 1 || rowCount < 1 || !isValidCell(col + colCount - 1, row + rowCount - 1))
        return;
    const CellSpan added{col, row, colCount, rowCount};
    const auto overlaps = [&](const CellSpan &s) {
        return s.col < added.col + added.colCount && added.col < s.col + s.colCount &&
               s.row < added.row + added.rowCount && added.row < s.row + s.rowCount;
    };
    // Every span overlapping the new one goes first, so spans never overlap; a 1 by 1 span only
    // removes them, undoing any merge there.
    m_spans.removeIf(overlaps);
    if (colCount * rowCount > 1)
        m_spans << added;
    emit structureChanged();
}

void Sheet::removeSpan(int col, int row)
{
    // Only a span whose top-left cell is (col, row) is removed; a call on any other covered cell
    // does nothing.
    if (m_spans.removeIf([&](const CellSpan &s) { return s.col == col && s.row == row; }) > 0)
        emit structureChanged();
}

std::optional<CellSpan> Sheet::spanAt(int col, int row) const
{
    // Because spans do not overlap, the first covering span is the only one.
    for (const CellSpan &span : m_spans)
        if (span.covers(col, row))
            return span;
    return std::nullopt;
}

void Sheet::setDefaultFont(const QString &family, double pointSize)
{
    m_defaultFontFamily = family;
    m_defaultFontSize = pointSize;
    emit structureChanged();
}

void Sheet::setActiveCell(int col, int row)
{
    if (col == m_activeCol && row == m_activeRow)
        return;
    m_activeCol = col;
    m_activeRow = row;
    emit activeCellChanged(col, row);
}

void Sheet::setSelection(int col, int row, int col2, int row2)
{
    m_selection = normalisedBlock(col, row, col2, row2);
    // selectionChanged is emitted even when the block is the same as before.
    emit selectionChanged();
}

CellBlock Sheet::normalisedBlock(int col, int row, int col2, int row2) const
{
    // A -1 at either end stands for the whole range: (-1, 3, 5, 7) covers columns 1 to maxCols and
    // rows 3 to 7.
    if (col == -1 || col2 == -1) {
        col = 1;
        col2 = m_maxCols;
    }
    if (row == -1 || row2 == -1) {
        row = 1;
        row2 = m_maxRows;
    }
    // Ends given in reverse are swapped, so (5, 7, 2, 3) becomes columns 2 to 5 and rows 3 to 7.
    return {std::min(col, col2), std::min(row, row2), std::max(col, col2), std::max(row, row2)};
}

void Sheet::clearBlock(int col, int row, int col2, int row2)
{
    const CellBlock block = normalisedBlock(col, row, col2, row2);
    const qint64 area = qint64(block.col2 - block.col + 1) * (block.row2 - block.row + 1);
    // Example: with 1000 stored cells, a 10 by 50 block has an area of 500 and 1000 >= 1000, so
    // the table is rebuilt.
    if (2 * area >= m_cells.size()) {
        // Most cells go (a list emptied before it is filled again): keeping the few others into a new table is
        // cheaper than erasing the many one by one.
        QHash<quint64, Cell> kept;
        for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
            if (!block.contains(colOf(it.key()), rowOf(it.key())))
                kept.insert(it.key(), it.value());
        m_cells.swap(kept);
    } else {
        m_cells.removeIf([&](const auto &it) { return block.contains(colOf(it.key()), rowOf(it.key())); });
    }
    emit blockChanged(block.col, block.row, block.col2, block.row2);
}

void Sheet::clearUnlockedText()
{
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        const bool heading = colOf(it.key()) < 1 || rowOf(it.key()) < 1;
        // Headings and locked cells keep their text; an unlocked cell with a format keeps the
        // format and loses only its text.
        if (!heading && !formatOf(*it).locked) {
            it->text.clear();
            if (it->format == 0) {
                it = m_cells.erase(it);
                continue;
            }
        }
        ++it;
    }
    emit blockChanged(1, 1, m_maxCols, m_maxRows);
}

void Sheet::clearBlockText(int col, int row, int col2, int row2)
{
    const CellBlock block = normalisedBlock(col, row, col2, row2);
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        // Formatted cells in the block stay with empty text, and a block reaching row or column 0
        // clears headings too.
        if (block.contains(colOf(it.key()), rowOf(it.key()))) {
            it->text.clear();
            if (it->format == 0) {
                it = m_cells.erase(it);
                continue;
            }
        }
        ++it;
    }
    emit blockChanged(block.col, block.row, block.col2, block.row2);
}

void Sheet::sortBlock(int col, int row, int col2, int row2, int keyColumn, bool ascending)
{
    const CellBlock block = normalisedBlock(col, row, col2, row2);
    // A block of one row, or of none, has nothing to reorder and emits nothing.
    if (block.row2 <= block.row)
        return;
    QStringList keys;
    QList<QHash<int, Cell>> rows; // per block row: the block's cells by column
    for (int r = block.row; r <= block.row2; ++r) {
        // The key column is read for each row even when it lies outside the block's columns.
        keys << text(keyColumn, r);
        QHash<int, Cell> cells;
        for (int c = block.col; c <= block.col2; ++c) {
            const auto it = m_cells.constFind(key(c, r));
            // Whole cells are copied, formats with their texts, so formatting moves with its row.
            if (it != m_cells.cend())
                cells.insert(c, *it);
        }
        rows << cells;
    }
    const QList<int> order = stableOrder(keys, ascending);
    // Clearing the block first means a place that gets no cell from its new row ends up empty
    // instead of keeping the old cell.
    m_cells.removeIf([&](const auto &it) { return block.contains(colOf(it.key()), rowOf(it.key())); });
    for (int i = 0; i < order.size(); ++i) {
        // New row i takes old row order[i]: keys "3", "" and "1" sorted ascending give the order
        // 2, 0, 1, so "1" comes first and the empty key last.
        const QHash<int, Cell> &cells = rows[order[i]];
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            m_cells.insert(key(it.key(), block.row + i), *it);
    }
    emit blockChanged(block.col, block.row, block.col2, block.row2);
}

} // namespace qam
