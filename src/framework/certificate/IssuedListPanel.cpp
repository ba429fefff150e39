#include "IssuedListPanel.h"

#include "core/store/CertificateStore.h"
#include "framework/sheet/SheetView.h"

namespace qam {

namespace {
constexpr int dateCol = 1, chartCol = 2, nameCol = 3, numberCol = 4;
bool nextSortAscending = false; // one order for every window: the first heading click sorts descending
} // namespace

IssuedListPanel::IssuedListPanel(SheetView *view, QObject *parent) : QObject(parent), m_view(view)
{
    view->setSheet(&m_sheet);
    connect(view, &SheetView::Click, this, &IssuedListPanel::SortListByColumn);
    connect(view, &SheetView::DblClick, this, &IssuedListPanel::DiagListSpread_DblClick);
}

void IssuedListPanel::resetSortOrder()
{
    nextSortAscending = false;
}

Sheet &IssuedListPanel::sheet()
{
    showList();
    return m_sheet;
}

void IssuedListPanel::LoadIssuedList(const QString &kind)
{
    m_kind = kind;
    m_due = true;
    if (m_view->isVisible())
        readList();
}

void IssuedListPanel::showList()
{
    if (m_due)
        readList();
}

void IssuedListPanel::readList()
{
    m_due = false;
    const QString kind = m_kind;
    m_sheet.clearBlockText(-1, -1, -1, -1);
    if (m_sheet.maxCols() < numberCol)
        m_sheet.setMaxCols(numberCol); // without its layout file the list still works
    const QVector<IssuedCertificate> issued = LoadIssuedCertificates(kind, m_columns);
    m_sheet.setMaxRows(int(issued.size()) + m_columns.spareRows);
    QVector<QStringList> rows;
    rows.reserve(issued.size());
    for (const IssuedCertificate &certificate : issued)
        rows.append({certificate.issueDate, certificate.chart, certificate.name, certificate.yearNumber});
    m_sheet.setRowTexts(dateCol, 1, rows);
    m_sheet.setActiveCell(1, 1);
}

void IssuedListPanel::SortListByColumn(int col, int row)
{
    if (row != 0 || col < 1 || !m_columns.headingSorts)
        return;
    showList();
    int filled = 0;
    while (filled < m_sheet.maxRows() && !m_sheet.text(dateCol, filled + 1).trimmed().isEmpty())
        ++filled;
    if (filled < 2)
        return;
    const bool ascending = nextSortAscending;
    nextSortAscending = !nextSortAscending;
    m_sheet.sortBlock(1, 1, m_sheet.maxCols(), filled, col, ascending);
}

void IssuedListPanel::DiagListSpread_DblClick(int, int row)
{
    if (row < 1)
        return;
    const QString chart = m_sheet.text(chartCol, row).trimmed();
    const QString number = m_sheet.text(numberCol, row).trimmed();
    if (!chart.isEmpty() && !number.isEmpty())
        emit reopen(chart, number);
}

} // namespace qam
