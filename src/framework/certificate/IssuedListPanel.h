#pragma once

#include "framework/sheet/Sheet.h"

#include <QObject>

namespace qam {

class SheetView;

// The certificates of a kind already issued, on a window's "List" tab: issue date, chart number, name and
// year-number. A click on the heading sorts by that column, descending and ascending in turn (one order for
// all windows); a double click on a row asks to reopen that certificate.
class IssuedListPanel : public QObject {
    Q_OBJECT
public:
    IssuedListPanel(SheetView *view, QObject *parent = nullptr);

    Sheet &sheet() { return m_sheet; }
    void LoadIssuedList(const QString &kind);
    void SortListByColumn(int col, int row);
    void DiagListSpread_DblClick(int col, int row);

    // Resets the shared sort order (for tests).
    static void resetSortOrder();

signals:
    void reopen(const QString &chart, const QString &yearNumber);

private:
    Sheet m_sheet;
};

} // namespace qam
