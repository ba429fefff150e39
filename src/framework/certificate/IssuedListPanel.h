#pragma once

#include "core/archive/CertificateArchive.h"
#include "core/store/CertificateStore.h"
#include "framework/sheet/RowListModel.h"
#include "framework/sheet/Sheet.h"

#include <QHash>
#include <QObject>

namespace qam {

class SheetView;

// The certificates of a kind already issued, on a window's "List" tab: issue date, chart number, name and
// year-number, and how many copies of it the archive keeps. A click on the heading sorts by that column, descending
// and ascending in turn (one order for all windows); a double click on a row asks to reopen that certificate, on
// its copies opens the newest copy. A kind may have tens of thousands of
// certificates, so the list is read when it is first looked at (the tab shown, a line asked for), not each
// time the window resets, and its lines are kept as rows of texts shown through a row model, not as sheet cells.
class IssuedListPanel : public QObject {
    Q_OBJECT
public:
    IssuedListPanel(SheetView *view, QObject *parent = nullptr);
    // Which stored columns the list shows (the kind's choice; the standard ones unless set).
    void setColumns(const IssuedListColumns &columns) { m_columns = columns; }
    // A kind kept one record per chart: its copies are the chart's, whatever number its row holds.
    void setKeyedByChart(bool keyed) { m_keyedByChart = keyed; }

    // The list's layout: headings, column widths, fonts (the layout file loads into it). The lines are not in it.
    Sheet &sheet() { return m_sheet; }
    // The list as the grid shows it, read first if it is due: (col, row) from 1; the blank lines below read empty.
    QString text(int col, int row);
    int foreColour(int col, int row); // a Windows colour value
    int rowCount();                   // the grid's lines, the blank ones below the list included
    // Makes the list due for the kind; it is read at once when it shows.
    void LoadIssuedList(const QString &kind);
    void showList(); // reads the list when it is due
    void SortListByColumn(int col, int row);
    void DiagListSpread_DblClick(int col, int row);

    // Resets the shared sort order (for tests).
    static void resetSortOrder();

signals:
    void reopen(const QString &chart, const QString &yearNumber);

private:
    void readList();
    void openCopy(const QString &copyKey);
    // The copies column: the copies handed out, and the prints that failed.
    static QString copiesText(const QVector<ArchivedCopy> &copies);
    // The archive's key of the copies of the certificate on line `row` (its year-number and chart).
    QString copyKeyOfLine(int row) const;

    SheetView *m_view = nullptr;
    Sheet m_sheet;
    RowListModel m_lines{&m_sheet};
    QString m_kind;
    IssuedListColumns m_columns;
    bool m_due = false;
    bool m_keyedByChart = false;
    QHash<QString, QVector<ArchivedCopy>> m_copies; // the archive's copies by Archive::copyKey, oldest first
};

} // namespace qam
