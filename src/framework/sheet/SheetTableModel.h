#pragma once

#include "framework/sheet/Sheet.h"

#include <QAbstractTableModel>
#include <QHash>
#include <functional>
#include <QPointer>

namespace qam {

// How a cell's text is aligned on screen.
Qt::Alignment cellAlignment(const CellFormat &format);

// A sheet as an item model for views: model row r, column c is the sheet's cell (c + 1, r + 1); the heading row
// and column become the header data. Edits through the model (a user typing, ticking a check box) respect the
// cell's lock, type and edit length, and are reported with cellEdited.
class SheetTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        CellTypeRole = Qt::UserRole + 1, // int of CellType
        ItemsRole,                       // QStringList: the drop-down list's entries
        EditLengthRole,                  // int, 0: no limit
        WordWrapRole,                    // bool
        BordersRole,                     // QVariantList of four ints (BorderWeight): left, top, right, bottom
    };

    explicit SheetTableModel(Sheet *sheet, QObject *parent = nullptr);

    Sheet *sheet() const { return m_sheet; }
    // How a column's texts show on screen when they are kept in another form (sort keys shown as dates); the
    // sheet's texts, which sorting and printing use, stay as they are.
    void setDisplayText(int col, std::function<QString(const QString &)> shown) { m_shown.insert(col, std::move(shown)); }
    QModelIndex cellIndex(int col, int row) const { return index(row - 1, col - 1); }
    static int colOf(const QModelIndex &index) { return index.column() + 1; }
    static int rowOf(const QModelIndex &index) { return index.row() + 1; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A cell was edited through the model, i.e. by the user (also when the edit left its text as it was).
    void cellEdited(int col, int row);
    // The same edit, only when it gave the cell another text.
    void cellTextChanged(int col, int row);

private:
    void onCellChanged(int col, int row);
    void onBlockChanged(int col, int row, int col2, int row2);
    void onStructureChanged();

    QPointer<Sheet> m_sheet;
    QHash<int, std::function<QString(const QString &)>> m_shown;
    int m_rows = 0; // the size views were last told about
    int m_cols = 0;
};

} // namespace qam
