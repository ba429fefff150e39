#pragma once

#include "Favourites.h"
#include "framework/sheet/Sheet.h"

#include <QObject>

class QPushButton;
class QWidget;

namespace qam {

class SheetView;

// The three grids of a favourite collection: the group headings, items 1 to 20, items 21 on. Every edit of a
// row is stored at once under its code and group (a renamed row leaves no row behind under its old key).
class FavouriteCollection : public QObject {
    Q_OBJECT
public:
    static constexpr int codeCol = 1, groupCol = 2, nameCol = 3, departmentCol = 4;
    static constexpr int headingRows = 50, firstItems = 20, restRows = 50;

    // Laid out on the parent from `top` down, `height` high, under the captions of the kind.
    FavouriteCollection(QWidget *parent, FavouriteKind kind, int top, int height);
    ~FavouriteCollection() override;

    Sheet headings, first, rest;              // ChtSp(0) / ChtSp(3), ChtSp(1) / ChtSp(4), ChtSp(2) / ChtSp(5)
    SheetView *headingsView, *firstView, *restView;
    QPushButton *tidy = nullptr;              // "정리" (SSCommand17 / SSCommand18): reads the collection again

    FavouriteKind kind() const { return m_kind; }
    void load();
    // Puts a found code into the first empty item row, looks its name up and leaves the group to the user.
    // Nothing is added when a grid holds the code already (that row is shown, with a message) or the code is too
    // long.
    void add(const QString &code);
    // The editing rules of a changed cell; the grids call it for every edit of the user.
    void cellEdited(Sheet &grid, int col, int row);

private:
    int storedCodeCol() const;
    void sizeGrid(Sheet &grid, int rows);
    void placeRow(Sheet &grid, int row, const GroupedRow &favourite);
    SheetView *viewOf(const Sheet &grid) const;

    FavouriteKind m_kind;
};

} // namespace qam
