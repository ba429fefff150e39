#pragma once

#include "core/archive/IssueLedger.h"
#include "framework/sheet/PrintDocument.h"
#include "framework/sheet/Sheet.h"

namespace qam {

// The printed certificate ledger: A4 landscape pages of `linesPerPage` prints each, every page headed by the title,
// the period, the clinic and its page number, with the columns' headings; then a page of the totals per kind, per
// user and of everything. A failed print is listed in red and left out of the totals.
class LedgerDocument final : public PrintDocument {
public:
    static constexpr int linesPerPage = 25;
    static constexpr int titleRow = 1, periodRow = 2, headingRow = 3, firstLineRow = 4;

    LedgerDocument(const IssueLedger &ledger, const QString &clinic);
    int sheetCount() const override;
    const Sheet &sheet(int index) override;
    // The pages of lines; the totals' page follows them.
    int linePages() const;

private:
    void layOutLines();
    void layOutTotals();
    void head(Sheet &page, int columns, int index);

    IssueLedger m_ledger;
    QString m_clinic;
    Sheet m_page;
    Sheet m_totals;
};

} // namespace qam
