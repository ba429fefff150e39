#pragma once

#include "framework/sheet/Sheet.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QVector>

namespace qam {

// A long read-only list for a grid (SheetView::setRowModel): its lines kept as rows of texts rather than as sheet
// cells, so that tens of thousands of them cost a string per text and no cell table. The columns, their headings
// and each column's look (the font, colours and alignment of the layout's first line) come from the list's
// layout sheet, which the list never writes into. Lines are addressed (col, row) from 1, as on a sheet; the blank
// lines shown below the list read as empty.
class RowListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The layout sheet outlives the model or is destroyed with it.
    explicit RowListModel(const Sheet *layout, QObject *parent = nullptr);

    // The lines, and how many blank lines to show below them. Earlier line colours go with the earlier lines.
    void setRows(QVector<QStringList> rows, int blankRows = 0);
    // Shows every column of line `row` in another text colour (a Windows colour value); sorting keeps it with its line.
    void setRowColour(int row, int windowsColour);
    // Reorders the lines by column col's texts as a sheet's block sort does: numbers as numbers, other texts as
    // texts, empty texts last when ascending (first when descending), equal texts keeping their order.
    void sortRows(int col, bool ascending);

    int lineCount() const { return int(m_lines.size()); } // the blank lines below excluded
    QString text(int col, int row) const;
    int foreColour(int col, int row) const; // the Windows colour value the text shows in
    QModelIndex cellIndex(int col, int row) const { return index(row - 1, col - 1); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Line {
        QStringList texts;
        int colour = -1; // -1: the column's own colour
    };
    struct ColumnLook {
        QFont font;
        int foreColour = WindowsBlack;
        QBrush background;
        int alignment = 0;
    };
    const Line *lineAt(int row) const;
    // Takes the columns and their look from the layout sheet again, after it changed.
    void followLayout();
    void readLooks();

    QPointer<const Sheet> m_layout;
    QVector<Line> m_lines;
    int m_blankRows = 0;
    int m_cols = 0;
    QVector<ColumnLook> m_looks; // by column, column 1 first
};

} // namespace qam
