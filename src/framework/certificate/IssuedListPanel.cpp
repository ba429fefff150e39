#include "IssuedListPanel.h"

#include "core/archive/CertificateArchive.h"
#include "core/seams/Messages.h"
#include "core/store/CertificateStore.h"
#include "PrintArchive.h"
#include "framework/sheet/SheetView.h"


namespace qam {

namespace {
constexpr int dateCol = 1, chartCol = 2, nameCol = 3, numberCol = 4, copiesCol = 5;
constexpr int failedColour = 255; // red (Windows colour value), as the forms mark a warning
constexpr double failedColumnWidth = 13; // mm
bool nextSortAscending = false; // one order for every window: the first heading click sorts descending
} // namespace

IssuedListPanel::IssuedListPanel(SheetView *view, QObject *parent) : QObject(parent), m_view(view)
{
    view->setSheet(&m_sheet);
    view->setRowModel(&m_lines);
    connect(view, &SheetView::Click, this, &IssuedListPanel::SortListByColumn);
    connect(view, &SheetView::DblClick, this, &IssuedListPanel::DiagListSpread_DblClick);
}

void IssuedListPanel::resetSortOrder()
{
    nextSortAscending = false;
}

QString IssuedListPanel::text(int col, int row)
{
    showList();
    return m_lines.text(col, row);
}

int IssuedListPanel::foreColour(int col, int row)
{
    showList();
    return m_lines.foreColour(col, row);
}

int IssuedListPanel::rowCount()
{
    showList();
    return m_lines.rowCount();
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
    if (m_sheet.maxCols() < copiesCol) {
        // Without its layout file, or with a clinic's copy older than the archive, the list still works.
        m_sheet.setMaxCols(copiesCol);
        m_sheet.setText(copiesCol, 0, QStringLiteral("사본"));
    }
    m_copies = Archive::ArchivedCopiesOf(m_kind);
    QVector<QStringList> rows;
    rows.reserve(m_lines.lineCount()); // as many as last time, most likely
    QList<int> failedLines; // lines whose newest print failed, shown in red
    ReadIssuedCertificates(m_kind, m_columns, [&](IssuedCertificate &&certificate) {
        // A clinic without archived copies (or before its first print) looks up none.
        const QVector<ArchivedCopy> copies =
            m_copies.isEmpty() ? QVector<ArchivedCopy>()
                               : m_copies.value(Archive::copyKey(m_keyedByChart ? QString() : certificate.yearNumber,
                                                                 certificate.chart));
        rows.append({std::move(certificate.issueDate), std::move(certificate.chart), std::move(certificate.name),
                     std::move(certificate.yearNumber), copiesText(copies)});
        if (!copies.isEmpty() && copies.constLast().outcome == QStringLiteral("failed"))
            failedLines.append(int(rows.size()));
    });
    m_lines.setRows(std::move(rows), m_columns.spareRows);
    for (int line : std::as_const(failedLines))
        m_lines.setRowColour(line, failedColour);
    if (!failedLines.isEmpty() && m_sheet.columnWidth(copiesCol) < failedColumnWidth)
        m_sheet.setColumnWidth(copiesCol, failedColumnWidth); // "1부 실패 1" shows whole
    m_view->setCurrentIndex(m_lines.cellIndex(1, 1));
}

QString IssuedListPanel::copiesText(const QVector<ArchivedCopy> &copies)
{
    // A print the printer refused is kept (the copy shows what was tried) but was not handed out.
    const qsizetype failed = std::count_if(copies.cbegin(), copies.cend(),
                                           [](const ArchivedCopy &copy) { return copy.outcome == QStringLiteral("failed"); });
    const qsizetype handedOut = copies.size() - failed;
    QStringList parts;
    if (handedOut > 0)
        parts.append(QStringLiteral("%1부").arg(handedOut));
    if (failed > 0)
        parts.append(QStringLiteral("실패 %1").arg(failed));
    return parts.join(u' ');
}

void IssuedListPanel::SortListByColumn(int col, int row)
{
    if (row != 0 || col < 1 || !m_columns.headingSorts)
        return;
    showList();
    if (m_lines.lineCount() < 2)
        return;
    const bool ascending = nextSortAscending;
    nextSortAscending = !nextSortAscending;
    m_lines.sortRows(col, ascending);
}

void IssuedListPanel::DiagListSpread_DblClick(int col, int row)
{
    if (row < 1)
        return;
    const QString chart = m_lines.text(chartCol, row).trimmed();
    const QString number = m_lines.text(numberCol, row).trimmed();
    if (col == copiesCol) {
        if (const QString key = copyKeyOfLine(row); m_copies.contains(key))
            openCopy(key);
        return;
    }
    if (!chart.isEmpty() && !number.isEmpty())
        emit reopen(chart, number);
}

QString IssuedListPanel::copyKeyOfLine(int row) const
{
    const QString number = m_keyedByChart ? QString() : m_lines.text(numberCol, row).trimmed();
    return Archive::copyKey(number, m_lines.text(chartCol, row).trimmed());
}

void IssuedListPanel::openCopy(const QString &copyKey)
{
    // The newest copy: the one printed last is what the patient took home last.
    OpenArchivedCopy(m_copies.value(copyKey).constLast());
}

} // namespace qam
