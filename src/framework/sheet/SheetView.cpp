#include "framework/sheet/SheetView.h"

#include "framework/sheet/RowListModel.h"
#include "framework/sheet/Sheet.h"
#include "framework/sheet/SheetCellDelegate.h"
#include "framework/sheet/SheetTableModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSet>

namespace qam {

SheetView::SheetView(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new SheetCellDelegate(this));
    setWordWrap(false); // the delegate wraps the cells that ask for it
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        emit Click(SheetTableModel::colOf(index), SheetTableModel::rowOf(index));
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        emit DblClick(SheetTableModel::colOf(index), SheetTableModel::rowOf(index));
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { emit Click(section + 1, 0); });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int section) { emit DblClick(section + 1, 0); });
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, [this](int section) { emit Click(0, section + 1); });
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int section) { emit DblClick(0, section + 1); });
}

void SheetView::setSheet(Sheet *sheet)
{
    if (m_sheet)
        disconnect(m_sheet, nullptr, this, nullptr);
    if (m_rowModel)
        disconnect(m_rowModel, nullptr, this, nullptr);
    m_rowModel = nullptr;
    SheetTableModel *old = m_model;
    m_sheet = sheet;
    m_model = new SheetTableModel(sheet, this);
    setModel(m_model);
    delete old;
    connect(m_model, &SheetTableModel::cellEdited, this, &SheetView::Change);
    connect(m_model, &SheetTableModel::cellTextChanged, this, &SheetView::TextChanged);
    if (!sheet)
        return;
    // Connected after the model's own handler, so the model already has the new size.
    connect(sheet, &Sheet::structureChanged, this, &SheetView::applyGeometry);
    connect(sheet, &Sheet::activeCellChanged, this, &SheetView::followActiveCell);
    applyGeometry();
}

void SheetView::setRowModel(RowListModel *rows)
{
    if (m_rowModel)
        disconnect(m_rowModel, nullptr, this, nullptr);
    m_rowModel = rows;
    setModel(rows ? static_cast<QAbstractItemModel *>(rows) : m_model);
    // A new model, and each new list in it, gives the headers new sections of the default size.
    if (rows)
        connect(rows, &QAbstractItemModel::modelReset, this, &SheetView::applyGeometry);
    applyGeometry();
}

QModelIndex SheetView::cellIndex(int col, int row) const
{
    return model() ? model()->index(row - 1, col - 1) : QModelIndex();
}

int SheetView::activeCol() const
{
    return currentIndex().isValid() ? SheetTableModel::colOf(currentIndex()) : 0;
}

int SheetView::activeRow() const
{
    return currentIndex().isValid() ? SheetTableModel::rowOf(currentIndex()) : 0;
}

double SheetView::pixelsPerMm() const
{
    return logicalDpiX() / 25.4;
}

void SheetView::applyGeometry()
{
    if (!m_sheet)
        return;
    const double scale = pixelsPerMm();
    // A column of no width is one the window keeps to itself: hidden, so the cursor never lands there either.
    for (int col = 1; col <= m_sheet->maxCols(); ++col) {
        setColumnHidden(col - 1, m_sheet->columnWidth(col) <= 0);
        setColumnWidth(col - 1, qRound(m_sheet->columnWidth(col) * scale));
    }
    // Rows take the default height in one call, however many there are; only the rows the sheet sizes itself
    // are resized one by one (a resize per row costs time in proportion to the rows, so thousands of them would
    // take seconds).
    const int defaultHeight = qRound(m_sheet->defaultRowHeight() * scale);
    verticalHeader()->setDefaultSectionSize(defaultHeight);
    QSet<int> sized;
    for (int row = 1; row <= m_sheet->maxRows(); ++row)
        if (m_sheet->hasRowHeight(row))
            sized.insert(row);
    for (int row : std::as_const(m_sizedRows))
        if (!sized.contains(row) && row <= m_sheet->maxRows())
            setRowHeight(row - 1, defaultHeight);
    for (int row : std::as_const(sized))
        setRowHeight(row - 1, qRound(m_sheet->rowHeight(row) * scale));
    m_sizedRows = sized;
    verticalHeader()->setFixedWidth(qRound(m_sheet->columnWidth(0) * scale));
    horizontalHeader()->setFixedHeight(qRound(m_sheet->rowHeight(0) * scale));
    clearSpans();
    for (const auto &span : m_sheet->spans())
        setSpan(span.row - 1, span.col - 1, span.rowCount, span.colCount);
    followActiveCell(m_sheet->activeCol(), m_sheet->activeRow());
}

void SheetView::followActiveCell(int col, int row)
{
    const QModelIndex index = cellIndex(col, row);
    if (index.isValid() && index != currentIndex())
        setCurrentIndex(index);
}

void SheetView::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && state() == EditingState) {
        // Enter the cell editor did not take: the editor commits and closes first, then reports it (closeEditor).
        event->accept();
        return;
    }
    m_keySuppressed = false;
    emit KeyDown(event->key(), event->modifiers());
    if (m_keySuppressed) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void SheetView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // The delegate ends an edit with "submit" only for Enter. The key is reported after this commit has returned,
    // never from inside it: a handler that opens a modal window would otherwise run its event loop while the
    // view is still committing and deleting the editor.
    // Unless a handler took the key or moved the cell itself, Enter goes on to the next line, so that the next
    // line typed never replaces this one.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        QMetaObject::invokeMethod(this, [this] {
            const QModelIndex edited = currentIndex();
            m_keySuppressed = false;
            emit KeyDown(Qt::Key_Return, Qt::NoModifier);
            if (!m_keySuppressed && currentIndex() == edited)
                moveToNextLine();
        }, Qt::QueuedConnection);
}

void SheetView::moveToNextLine()
{
    if (!m_sheet || !currentIndex().isValid())
        return;
    const int col = activeCol(), edited = activeRow();
    // The next line that takes input: a form's label lines in between are passed over.
    int row = edited + 1;
    while (row <= m_sheet->maxRows() && firstInputCol(row) == 0)
        ++row;
    if (row > m_sheet->maxRows())
        return;
    // After the line's last input cell the next line starts at its first, as a typewriter's return does; from
    // any other cell Enter goes straight down.
    const bool lastOfLine = firstInputCol(edited, col + 1) == 0;
    setCurrentIndex(cellIndex(!lastOfLine && takesInput(col, row) ? col : firstInputCol(row), row));
}

int SheetView::firstInputCol(int row, int from) const
{
    for (int col = from; m_sheet && col <= m_sheet->maxCols(); ++col)
        if (takesInput(col, row))
            return col;
    return 0;
}

bool SheetView::takesInput(int col, int row) const
{
    if (!m_sheet || isColumnHidden(col - 1) || isRowHidden(row - 1))
        return false;
    const std::optional<CellSpan> span = m_sheet->spanAt(col, row);
    if (span && (span->col != col || span->row != row))
        return false;
    const Qt::ItemFlags flags = model()->flags(cellIndex(col, row));
    return flags & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
}

void SheetView::enterAtFirstInputCell()
{
    for (int row = 1; m_sheet && row <= m_sheet->maxRows(); ++row)
        if (const int col = firstInputCol(row)) {
            setCurrentIndex(cellIndex(col, row));
            return;
        }
}

void SheetView::focusInEvent(QFocusEvent *event)
{
    // Tab from another control enters at the first input cell; focus coming back from the grid's own cell
    // editor, a dialog or a click keeps the cell the user is on.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        enterAtFirstInputCell();
    QTableView::focusInEvent(event);
}

void SheetView::commitOpenEditor()
{
    if (state() != EditingState)
        return;
    // The open editor is the viewport's child that holds the focus, or else its only editor.
    const QList<QWidget *> editors = viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *editor : editors) {
        if (!editor->isVisible())
            continue;
        commitData(editor);
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void SheetView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    const int col = SheetTableModel::colOf(current);
    const int row = SheetTableModel::rowOf(current);
    if (previous.isValid())
        emit LeaveCell(SheetTableModel::colOf(previous), SheetTableModel::rowOf(previous), col, row);
    // A row model's lines are not the sheet's cells: the sheet's active cell stays within its own.
    if (m_sheet && !m_rowModel)
        m_sheet->setActiveCell(col, row);
}

} // namespace qam
