/*
 * Builds and drives the chart-history tab: a two-row month grid, the period, item-class and
 * content lists, a reload button, the history grid and a progress bar. load() keeps the chart and
 * visits, marks the visit months, sets the month shared by every panel to the latest visit's month
 * and shows it. ShowChartHistory() reads rows through ChartHistoryRows, whose per-month callback
 * moves the bar, lets the window handle events and stops on Esc, then writes the rows into the
 * grid. Month clicks and reload both lead back into ShowChartHistory, which refuses to start while
 * a reading is running.
 */
#include "ChartHistoryPanel.h"

#include "ChartHistory.h"
#include "core/Setup.h"
#include "framework/sheet/SheetTableModel.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/EscapeWatch.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

namespace qam {

namespace {
// One month for the whole process, held in a function-local static: load() sets it, reload reads
// it, month clicks leave it alone.
QString &sharedHistoryMonth()
{
    static QString month;
    return month;
}

constexpr qint64 progressIntervalMs = 100;

// The list position in the first character of a setting; 0 when there is none.
int settingIndex(int code, int count)
{
    // toInt gives 0 for a non-digit, and an index outside the list also gives 0; e.g. "3…" with 7
    // items gives 3, "9…" with 7 items gives 0.
    const int index = Setup::text(code).left(1).toInt();
    return index >= 0 && index < count ? index : 0;
}
} // namespace

ChartHistoryPanel::ChartHistoryPanel(QWidget *parent) : QWidget(parent)
{
    chtmonthSheet.setMaxCols(13);
    chtmonthSheet.setMaxRows(2);
    chtmonthSheet.setDefaultColumnWidth(7);
    chtmonthSheet.setColumnWidth(13, 12);
    // Locked cells keep the user from typing into the month grid; it only takes clicks.
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 13; ++col)
            chtmonthSheet.setLocked(col, row, true);
    // Draws the grid with no visits, so the tab looks complete before any patient is loaded.
    MarkVisitMonths(chtmonthSheet, QString(), {});
    chtmonth = new SheetView(this);
    chtmonth->setSheet(&chtmonthSheet);
    chtmonth->setFixedHeight(62);
    chtmonth->horizontalHeader()->hide();
    chtmonth->verticalHeader()->hide();
    connect(chtmonth, &SheetView::Click, this, &ChartHistoryPanel::chtmonth_Click);

    // The order fixes SlipComBo's indices 0, 1 and 2, which ShowChartHistory reads as period, item
    // class and content in that order.
    const QList<QStringList> choices{periodChoices(), itemClassChoices(), contentChoices()};
    for (const QStringList &items : choices) {
        auto *list = new QComboBox(this);
        list->addItems(items);
        SlipComBo.append(list);
    }
    SSCommand6 = new QPushButton(this);
    SSCommand6->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    SSCommand6->setToolTip(QStringLiteral("다시 읽기"));
    connect(SSCommand6, &QPushButton::clicked, this, &ChartHistoryPanel::SSCommand6_Click);

    ChtSp10Sheet.setMaxCols(9); // the window loads the grid's layout file
    ChtSp10 = new SheetView(this);
    ChtSp10->setSheet(&ChtSp10Sheet);
    // Column 3 keeps the day as its sort key ("20261205", a month's diseases "20261299"); the user reads dates.
    ChtSp10->sheetModel()->setDisplayText(3, [](const QString &key) {
        // Anything but an eight-character key is shown as it is; e.g. "20250399" shows as
        // "2025-03" and "20250314" as "2025-03-14".
        if (key.size() != 8)
            return key;
        const QString month = key.left(4) + u'-' + key.mid(4, 2);
        return key.endsWith(QStringLiteral("99")) ? month : month + u'-' + key.right(2);
    });
    progress = new QProgressBar(this);
    progress->hide();

    auto *layout = new QGridLayout(this);
    layout->addWidget(chtmonth, 0, 0, 1, 4);
    layout->addWidget(SlipComBo[0], 1, 0);
    layout->addWidget(SlipComBo[1], 1, 1);
    layout->addWidget(SlipComBo[2], 1, 2);
    layout->addWidget(SSCommand6, 1, 3);
    layout->addWidget(ChtSp10, 2, 0, 1, 4);
    layout->addWidget(progress, 3, 0, 1, 4);
    layout->setRowStretch(2, 1);
    // Runs only after all three lists are filled, since it sets their current indices.
    resetFilters();
}

QString ChartHistoryPanel::historyMonth()
{
    return sharedHistoryMonth();
}

void ChartHistoryPanel::resetFilters()
{
    // Period and content start from the clinic's settings, item class from its first entry; an
    // unusable setting falls back to the first entry.
    SlipComBo[0]->setCurrentIndex(settingIndex(136, SlipComBo[0]->count()));
    SlipComBo[1]->setCurrentIndex(0);
    SlipComBo[2]->setCurrentIndex(settingIndex(137, SlipComBo[2]->count()));
}

void ChartHistoryPanel::load(const QString &chart, const QString &issueDate, const QVector<Visit> &visits)
{
    // A blank chart leaves m_chart empty, which makes month clicks and reload do nothing.
    m_chart = chart.trimmed();
    m_visits = visits;
    MarkVisitMonths(chtmonthSheet, issueDate, visits);
    // With no usable visit date this is the first six characters of the issue date.
    sharedHistoryMonth() = LatestVisitMonth(issueDate, visits);
    ShowChartHistory(sharedHistoryMonth());
}

void ChartHistoryPanel::ShowChartHistory(const QString &month)
{
    // processEvents inside the reading can deliver a month click or a reload click; without this
    // guard a second reading would start inside the first.
    if (m_filling)
        return;
    m_filling = true;
    progress->setValue(0);
    progress->show();
    // The filters are taken once, so changing a list during the reading only matters for the next
    // one.
    const ChartFilters filters{SlipComBo[0]->currentIndex(), SlipComBo[1]->currentIndex(),
                               SlipComBo[2]->currentIndex()};
    // Months are read one after another; between them the window answers, and Esc stops the reading with the
    // months read so far shown. A repaint costs about what a month's reading does: the bar moves at most every
    // 100 ms.
    const EscapeWatch escape;
    QElapsedTimer sinceShown;
    sinceShown.start();
    const QVector<HistoryRow> rows = ChartHistoryRows(month, m_chart, m_visits, filters, [&](int done, int planned) {
        // The bar is updated at most once per 100 ms, while events are still handled after every
        // month.
        if (sinceShown.elapsed() >= progressIntervalMs) {
            progress->setMaximum(planned);
            progress->setValue(done);
            sinceShown.restart();
        }
        QCoreApplication::processEvents();
        // Esc turns the answer to false, and ChartHistoryRows then returns the months it has read
        // so far.
        return !escape.pressed();
    });
    // Also runs after Esc, so the rows read so far replace the grid.
    fillHistoryGrid(ChtSp10Sheet, rows);
    progress->hide();
    m_filling = false;
}

void ChartHistoryPanel::chtmonth_Click(int col, int row)
{
    // Ignored while month clicks are switched off or before a patient is loaded.
    if (!m_monthClicks || m_chart.isEmpty())
        return;
    const QString month = clickedMonth(chtmonthSheet, col, row);
    // An empty month means the cell had no visit, and nothing is read.
    if (!month.isEmpty())
        ShowChartHistory(month);
}

void ChartHistoryPanel::SSCommand6_Click()
{
    // Reads the shared opening month again, not the last month that was clicked.
    if (!m_chart.isEmpty())
        ShowChartHistory(sharedHistoryMonth());
}

} // namespace qam
