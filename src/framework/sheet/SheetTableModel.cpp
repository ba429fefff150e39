/*
 * Presents a sheet's cells to Qt views: model row r, column c is sheet cell (c + 1, r + 1), and
 * the sheet's row 0 and column 0 serve as header data. data() reads the cell's format on every
 * call and turns it into display, edit, check, colour, font, alignment and the custom roles.
 * setData() writes a typed or ticked value back as text, refusing locked cells and roles the
 * cell's type does not take. The sheet's change signals become dataChanged, headerDataChanged or a
 * full reset. m_rows and m_cols keep the size views last heard of, so a structure change can tell
 * a resize from a restyle.
 */
#include "framework/sheet/SheetTableModel.h"

#include "framework/sheet/Sheet.h"
#include "framework/sheet/SheetFonts.h"

#include <QBrush>

namespace qam {

namespace {

// Only "1" or "true" in any case counts as ticked; "0", empty or any other text is unticked.
bool isTicked(const QString &text)
{
    return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

Qt::Alignment cellAlignment(const CellFormat &format)
{
    // Any value other than Left or Centre aligns right, and any other than Top or Centre aligns
    // bottom.
    const Qt::Alignment horizontal = format.hAlign == HAlign::Left     ? Qt::AlignLeft
                                     : format.hAlign == HAlign::Centre ? Qt::AlignHCenter
                                                                       : Qt::AlignRight;
    const Qt::Alignment vertical = format.vAlign == VAlign::Top      ? Qt::AlignTop
                                   : format.vAlign == VAlign::Centre ? Qt::AlignVCenter
                                                                     : Qt::AlignBottom;
    return horizontal | vertical;
}

SheetTableModel::SheetTableModel(Sheet *sheet, QObject *parent) : QAbstractTableModel(parent), m_sheet(sheet)
{
    // With no sheet the model stays 0×0 with no connections, and every query returns empty.
    if (!sheet)
        return;
    m_rows = sheet->maxRows();
    m_cols = sheet->maxCols();
    connect(sheet, &Sheet::cellChanged, this, &SheetTableModel::onCellChanged);
    connect(sheet, &Sheet::blockChanged, this, &SheetTableModel::onBlockChanged);
    connect(sheet, &Sheet::structureChanged, this, &SheetTableModel::onStructureChanged);
    // Resetting to 0×0 makes views drop every index, so they stop asking for cells of a sheet that
    // is gone.
    connect(sheet, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_rows = m_cols = 0;
        endResetModel();
    });
}

int SheetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int SheetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant SheetTableModel::data(const QModelIndex &index, int role) const
{
    if (!m_sheet || !index.isValid() || !checkIndex(index))
        return {};
    // Model indexes count from 0 and sheet cells from 1: index (0, 0) is cell (1, 1).
    const int col = colOf(index);
    const int row = rowOf(index);
    const CellFormat format = m_sheet->format(col, row);
    switch (role) {
    case Qt::DisplayRole: {
        // A check box shows only its check state, so its stored "1" or "0" is never drawn as text.
        if (format.type == CellType::CheckBox)
            return {};
        // A column given a display function shows the converted text, while EditRole below still
        // gives the stored text to editors.
        const auto shown = m_shown.constFind(col);
        return shown == m_shown.cend() ? m_sheet->text(col, row) : (*shown)(m_sheet->text(col, row));
    }
    case Qt::EditRole:
        return m_sheet->text(col, row);
    case Qt::CheckStateRole:
        if (format.type != CellType::CheckBox)
            return {};
        return isTicked(m_sheet->text(col, row)) ? Qt::Checked : Qt::Unchecked;
    case Qt::ForegroundRole:
        return QBrush(fromWindowsColour(format.foreColour));
    case Qt::BackgroundRole:
        return QBrush(fromWindowsColour(format.backColour));
    case Qt::FontRole:
        return cellFont(*m_sheet, format);
    case Qt::TextAlignmentRole:
        return int(cellAlignment(format));
    case CellTypeRole:
        return int(format.type);
    case ItemsRole:
        return format.items;
    case EditLengthRole:
        return format.editLength;
    case WordWrapRole:
        return format.wordWrap;
    case BordersRole:
        return QVariantList{int(format.borders.left), int(format.borders.top), int(format.borders.right),
                            int(format.borders.bottom)};
    default:
        return {};
    }
}

bool SheetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_sheet || !index.isValid() || !checkIndex(index))
        return false;
    const int col = colOf(index);
    const int row = rowOf(index);
    const CellFormat format = m_sheet->format(col, row);
    if (format.locked)
        return false;
    QString text;
    // Each type takes only its own role: text for Edit and ComboBox, a check state for CheckBox.
    // Any other pairing returns false and leaves the sheet untouched.
    if (role == Qt::EditRole && (format.type == CellType::Edit || format.type == CellType::ComboBox)) {
        text = value.toString();
    } else if (role == Qt::CheckStateRole && format.type == CellType::CheckBox) {
        text = value.value<Qt::CheckState>() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    } else {
        return false;
    }
    // Comparing before writing lets cellEdited fire for every accepted edit and cellTextChanged
    // only for a real change: typing "abc" over "abc" emits just cellEdited.
    const bool changed = text != m_sheet->text(col, row);
    m_sheet->setText(col, row, text);
    emit cellEdited(col, row);
    if (changed)
        emit cellTextChanged(col, row);
    return true;
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex &index) const
{
    if (!m_sheet || !index.isValid() || !checkIndex(index))
        return Qt::NoItemFlags;
    const CellFormat format = m_sheet->format(colOf(index), rowOf(index));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A locked cell can still be selected but is neither editable nor checkable.
    if (format.locked)
        return flags;
    if (format.type == CellType::Edit || format.type == CellType::ComboBox)
        flags |= Qt::ItemIsEditable;
    else if (format.type == CellType::CheckBox)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_sheet || role != Qt::DisplayRole || section < 0)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return section < m_cols ? m_sheet->columnHeading(section + 1) : QVariant();
    return section < m_rows ? m_sheet->rowHeading(section + 1) : QVariant();
}

void SheetTableModel::onCellChanged(int col, int row)
{
    // Cells past the size views know have no index, so changes there are dropped.
    if (col > m_cols || row > m_rows)
        return;
    // Cell (3, 0) updates horizontal header section 2; cell (0, 0) updates nothing.
    if (row == 0 && col > 0)
        emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
    else if (col == 0 && row > 0)
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    else if (col > 0 && row > 0)
        emit dataChanged(cellIndex(col, row), cellIndex(col, row));
}

void SheetTableModel::onBlockChanged(int col, int row, int col2, int row2)
{
    // Block (0, 0)–(5, 10) with 3 columns refreshes horizontal headers 0 to 2, vertical headers
    // from 0, then cells from (1, 1) to column 3.
    if (row <= 0 && col2 >= 1 && m_cols > 0)
        emit headerDataChanged(Qt::Horizontal, std::max(col, 1) - 1, std::min(col2, m_cols) - 1);
    if (col <= 0 && row2 >= 1 && m_rows > 0)
        emit headerDataChanged(Qt::Vertical, std::max(row, 1) - 1, std::min(row2, m_rows) - 1);
    col = std::max(col, 1);
    row = std::max(row, 1);
    col2 = std::min(col2, m_cols);
    row2 = std::min(row2, m_rows);
    if (col <= col2 && row <= row2)
        emit dataChanged(cellIndex(col, row), cellIndex(col2, row2));
}

void SheetTableModel::onStructureChanged()
{
    // A new size resets the model; other changes (sizes, spans, default font) may touch every cell's look.
    if (m_sheet->maxRows() != m_rows || m_sheet->maxCols() != m_cols) {
        // The counts change between begin and end so that views read the new size only after the
        // reset.
        beginResetModel();
        m_rows = m_sheet->maxRows();
        m_cols = m_sheet->maxCols();
        endResetModel();
        return;
    }
    // The guards keep an empty sheet from giving ranges that end at −1.
    if (m_rows > 0 && m_cols > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
    if (m_cols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
    if (m_rows > 0)
        emit headerDataChanged(Qt::Vertical, 0, m_rows - 1);
}

} // namespace qam
