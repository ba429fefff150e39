#pragma once

#include "framework/sheet/Sheet.h"

#include <QPointer>
#include <QSet>
#include <QTableView>

namespace qam {

class RowListModel;
class SheetTableModel;

// The grid the windows show: a sheet's cells with their texts, colours, fonts, alignment, spans and sizes
// (millimetres turned into pixels), the heading row as the horizontal header. Unlocked cells can be edited.
// The current cell follows the sheet's active cell and the other way round. The signals carry sheet addresses,
// (col, row) from 1; a heading click gives row 0 (or col 0 for the row headings).
class SheetView : public QTableView {
    Q_OBJECT

public:
    explicit SheetView(QWidget *parent = nullptr);

    // The view does not own the sheet.
    void setSheet(Sheet *sheet);
    Sheet *sheet() const { return m_sheet; }
    // Shows a long read-only list's lines instead of the sheet's cells; the sheet set before still gives the grid
    // its headings, column widths, fonts and row height. Until the next setSheet. The view does not own the model.
    void setRowModel(RowListModel *rows);
    SheetTableModel *sheetModel() const { return m_model; }
    // The current cell; (0, 0) when there is none.
    int activeCol() const;
    int activeRow() const;
    // Called from a KeyDown slot: the grid then does not act on that key itself.
    void suppressKey() { m_keySuppressed = true; }
    // Ends a cell edit still open, keeping what was typed: a save or a print reads the sheet, not the editor.
    void commitOpenEditor();
    // Makes the first cell that takes input current (a grid entered by Enter or Tab): never a locked label.
    void enterAtFirstInputCell();
    // Whether the user can type in or tick the cell (col, row): unlocked, shown, not covered by a span.
    bool takesInput(int col, int row) const;

    double pixelsPerMm() const;

signals:
    void Click(int col, int row);
    void DblClick(int col, int row);
    void Change(int col, int row); // after the user edited the cell
    void TextChanged(int col, int row); // after the user gave the cell another text
    // Before the grid acts on the key. Enter typed in a cell editor arrives once the editor has committed its text
    // and closed, from the event loop, so a handler may open a modal window.
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Whenever the current cell moves, by the user or by the program setting the sheet's active cell.
    void LeaveCell(int col, int row, int newCol, int newRow);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void applyGeometry();
    void followActiveCell(int col, int row);
    void moveToNextLine();
    // The index of the cell (col, row) in the model shown.
    QModelIndex cellIndex(int col, int row) const;
    // The first column from `from` on where line `row` takes input; 0 when none does.
    int firstInputCol(int row, int from = 1) const;

    QPointer<Sheet> m_sheet;
    SheetTableModel *m_model = nullptr;
    QPointer<RowListModel> m_rowModel; // shown instead of m_model when set
    bool m_keySuppressed = false;
    QSet<int> m_sizedRows; // rows given a height of their own at the last layout
};

} // namespace qam
