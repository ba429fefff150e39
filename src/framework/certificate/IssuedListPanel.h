#pragma once

#include "core/archive/CertificateArchive.h"
#include "core/store/CertificateStore.h"
#include "framework/sheet/Sheet.h"

#include <QHash>
#include <QObject>

namespace qam {

class SheetView;

// The certificates of a kind already issued, on a window's "List" tab: issue date, chart number, name and
// year-number, and how many copies of it the archive keeps. A click on the heading sorts by that column, descending
// and ascending in turn (one order for all windows); a double click on a row asks to reopen that certificate, on
// its copies opens the newest copy. A kind may have tens of thousands of
// certificates, so the list is read when it is first looked at (the tab shown, the sheet asked for), not each
// time the window resets.
class IssuedListPanel : public QObject {
    Q_OBJECT
public:
    IssuedListPanel(SheetView *view, QObject *parent = nullptr);
    // Which stored columns the list shows (the kind's choice; the standard ones unless set).
    void setColumns(const IssuedListColumns &columns) { m_columns = columns; }
    // A kind kept one record per chart: its copies are the chart's, whatever number its row holds.
    void setKeyedByChart(bool keyed) { m_keyedByChart = keyed; }

    // The list, read first if it is due.
    Sheet &sheet();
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
    QString m_kind;
    IssuedListColumns m_columns;
    bool m_due = false;
    bool m_keyedByChart = false;
    QHash<QString, QVector<ArchivedCopy>> m_copies; // the archive's copies by Archive::copyKey, oldest first
    QList<int> m_failedLines;                       // lines whose newest print failed, shown in red
};

} // namespace qam
