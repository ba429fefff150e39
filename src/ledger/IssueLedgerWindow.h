#pragma once

#include "core/archive/IssueLedger.h"
#include "framework/sheet/Sheet.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace qam {

class DateField;
class SheetView;

// The daily certificate ledger ("발급대장") of the front desk: the prints of a period as the archive recorded them,
// with their fees and how each ended, the totals under them, and the ledger printed on A4 landscape. Nothing is
// stored here; a failed print is shown in red and left out of the totals.
class IssueLedgerWindow : public QWidget {
    Q_OBJECT
public:
    explicit IssueLedgerWindow(QWidget *parent = nullptr);
    ~IssueLedgerWindow() override;

    DateField *fromDate = nullptr;   // today when the window opens
    DateField *toDate = nullptr;
    QPushButton *searchButton = nullptr; // "조회" (Enter in a date field)
    QPushButton *printButton = nullptr;  // "출력" (F7)
    QPushButton *closeButton = nullptr;  // "닫기" (Esc)
    QLabel *summary = nullptr;           // the period's count and fees
    Sheet &lines() { return m_lines; }
    Sheet &totals() { return m_totals; }
    SheetView *linesView() const { return m_linesView; }
    const IssueLedger &ledger() const { return m_ledger; }

    static constexpr int firstLineRow = 2; // under the columns' headings

    // Reads the ledger of the dates in the fields; false (with a message) for dates that make no period.
    bool search();
    // Prints the ledger last read; false when there was nothing to print or the print failed (with a message).
    bool printLedger();

protected:
    // Each time it comes up, the period's prints as they are now: the day's list grows while it is open.
    void showEvent(QShowEvent *event) override;

private:
    void layOutLines();
    void layOutTotals();
    void showLedger();

    Sheet m_lines;
    Sheet m_totals;
    SheetView *m_linesView = nullptr;
    SheetView *m_totalsView = nullptr;
    IssueLedger m_ledger;
};

} // namespace qam
