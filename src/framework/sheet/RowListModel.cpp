/*
 * Presents plain lists of texts as a read-only table whose columns, headings and column looks come
 * from a layout sheet. readLooks copies one look per column from the layout's first row.
 * followLayout, connected to the layout's change signals, reads them again and either resets the
 * model when the column count changed or signals new headings and data. A line may carry its own
 * colour, which overrides the column's and travels with the line through sortRows.
 */
#include "framework/sheet/RowListModel.h"

#include "framework/sheet/CellTextOrder.h"
#include "framework/sheet/SheetFonts.h"
#include "framework/sheet/SheetTableModel.h"

namespace qam {

RowListModel::RowListModel(const Sheet *layout, QObject *parent) : QAbstractTableModel(parent), m_layout(layout)
{
    // This runs before the null check so that a model without a layout still has zero columns and
    // no looks.
    readLooks();
    if (!layout)
        return;
    // A layout file loaded, a column widened, a heading written: the list shows the layout as it is now.
    connect(layout, &Sheet::structureChanged, this, &RowListModel::followLayout);
    connect(layout, &Sheet::cellChanged, this, &RowListModel::followLayout);
    connect(layout, &Sheet::blockChanged, this, &RowListModel::followLayout);
}

void RowListModel::setRows(QVector<QStringList> rows, int blankRows)
{
    beginResetModel();
    m_lines.clear();
    m_lines.reserve(rows.size());
    for (QStringList &texts : rows)
        m_lines.append(Line{std::move(texts)});
    // A negative count of blank lines is taken as none.
    m_blankRows = std::max(0, blankRows);
    endResetModel();
}

void RowListModel::setRowColour(int row, int windowsColour)
{
    // Rows count from 1, and only real lines have a colour; the blank rows below cannot take one.
    if (row < 1 || row > lineCount())
        return;
    m_lines[row - 1].colour = windowsColour;
    if (m_cols > 0)
        emit dataChanged(index(row - 1, 0), index(row - 1, m_cols - 1), {Qt::ForegroundRole});
}

void RowListModel::sortRows(int col, bool ascending)
{
    if (lineCount() < 2)
        return;
    QStringList keys;
    keys.reserve(m_lines.size());
    // A line shorter than col, or a col below 1, gives an empty key, which sorts last when
    // ascending.
    for (const Line &line : std::as_const(m_lines))
        keys.append(line.texts.value(col - 1));
    const QList<int> order = stableOrder(keys, ascending);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QVector<Line> sorted;
    sorted.reserve(m_lines.size());
    for (int from : order)
        sorted.append(std::move(m_lines[from]));
    m_lines.swap(sorted);
    // The current cell stays on its place in the grid (the first line after a heading click), not on its line.
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

const RowListModel::Line *RowListModel::lineAt(int row) const
{
    return row >= 1 && row <= lineCount() ? &m_lines.at(row - 1) : nullptr;
}

QString RowListModel::text(int col, int row) const
{
    const Line *line = lineAt(row);
    return line && col >= 1 ? line->texts.value(col - 1) : QString();
}

int RowListModel::foreColour(int col, int row) const
{
    if (const Line *line = lineAt(row); line && line->colour >= 0)
        return line->colour;
    // Blank rows, and lines without a colour of their own, use the column's colour from the
    // layout; a column past the looks shows black.
    return col >= 1 && col <= m_looks.size() ? m_looks.at(col - 1).foreColour : WindowsBlack;
}

int RowListModel::rowCount(const QModelIndex &parent) const
{
    // The blank rows count as rows so that the view draws them, and text() reads them as empty
    // because lineAt finds no line.
    return parent.isValid() ? 0 : lineCount() + m_blankRows;
}

int RowListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant RowListModel::data(const QModelIndex &index, int role) const
{
    // Columns past the looks read from the layout have no data in any role.
    if (!index.isValid() || index.column() >= m_looks.size())
        return {};
    const int col = index.column() + 1, row = index.row() + 1;
    const ColumnLook &look = m_looks.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(col, row);
    case Qt::ForegroundRole:
        return QBrush(fromWindowsColour(foreColour(col, row)));
    case Qt::BackgroundRole:
        return look.background;
    case Qt::FontRole:
        return look.font;
    case Qt::TextAlignmentRole:
        return look.alignment;
    default:
        return {};
    }
}

Qt::ItemFlags RowListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant RowListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return QString::number(section + 1);
    // The heading text comes from the layout's row 0, or from column letters when that cell is
    // empty.
    return m_layout && section < m_cols ? m_layout->columnHeading(section + 1) : QVariant();
}

void RowListModel::followLayout()
{
    const int cols = m_layout ? m_layout->maxCols() : 0;
    // A changed column count needs a reset so that views ask for columnCount again; otherwise only
    // the headings and every shown cell are signalled as changed.
    if (cols != m_cols) {
        beginResetModel();
        readLooks();
        endResetModel();
        return;
    }
    readLooks();
    if (m_cols == 0)
        return;
    emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_cols - 1));
}

void RowListModel::readLooks()
{
    m_cols = m_layout ? m_layout->maxCols() : 0;
    m_looks.resize(m_cols);
    for (int col = 1; col <= m_cols; ++col) {
        // m_layout is dereferenced only when m_cols is positive, which needs a layout. A destroyed
        // layout turns the QPointer null, and the model reads as zero columns the next time its
        // looks are read.
        const CellFormat format = m_layout->format(col, 1);
        m_looks[col - 1] = {cellFont(*m_layout, format), format.foreColour,
                            QBrush(fromWindowsColour(format.backColour)), int(cellAlignment(format))};
    }
}

} // namespace qam
