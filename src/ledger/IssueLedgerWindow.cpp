/*
 * Builds the ledger window: a date range with search, print and close buttons, a grid of the
 * period's prints, and a smaller grid of totals. The constructor lays out both Sheets once with
 * headings and locking, attaches SheetViews to them and sets both dates to today. Each
 * non-spontaneous show runs search, which checks the dates and loads the ledger. On success it
 * replaces m_ledger and refills both sheets through showLedger. printLedger builds a
 * LedgerDocument from that same m_ledger and sends it to the print target.
 */
#include "IssueLedgerWindow.h"

#include "LedgerDocument.h"
#include "core/Setup.h"
#include "core/seams/Clock.h"
#include "core/seams/Messages.h"
#include "framework/seams/PrintTarget.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace qam {

namespace {
// Colours are packed as 0xBBGGRR, so 0x0000FF is red.
constexpr int red = 0x0000FF; // Windows' BGR
constexpr int headingGrey = 0xE0E0E0;
constexpr int totalColumns = 6;
// Millimetres on the screen's scale; the lines fill the width of a 1366-pixel screen.
const double lineWidths[] = {40, 32, 24, 24, 18, 11, 18, 20, 46, 22, 24, 14};

void heading(Sheet &sheet, int col, const QString &text)
{
    sheet.setText(col, 1, text);
    sheet.setAlignment(col, 1, HAlign::Centre);
    sheet.setBold(col, 1, true);
    sheet.setBackColour(col, 1, headingGrey);
}

void lockAll(Sheet &sheet)
{
    // Rows and columns run from 1; row and column 0 are the grid's hidden headings.
    for (int row = 1; row <= sheet.maxRows(); ++row)
        for (int col = 1; col <= sheet.maxCols(); ++col)
            sheet.setLocked(col, row, true);
}
} // namespace

IssueLedgerWindow::IssueLedgerWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("발급대장"));
    // Within a 1366x768 screen with its panel and the window's frame.
    resize(1340, 680);
    // Placed at the top left so that the 1340x680 size fits on the screen.
    move(0, 0);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("발급일"), this));
    fromDate = new DateField(this);
    fromDate->setObjectName(QStringLiteral("fromDate"));
    top->addWidget(fromDate);
    top->addWidget(new QLabel(QStringLiteral("~"), this));
    toDate = new DateField(this);
    toDate->setObjectName(QStringLiteral("toDate"));
    top->addWidget(toDate);
    searchButton = new QPushButton(QStringLiteral("조회"), this);
    printButton = new QPushButton(QStringLiteral("출력"), this);
    closeButton = new QPushButton(QStringLiteral("닫기"), this);
    for (QPushButton *button : {searchButton, printButton, closeButton}) {
        button->setMinimumWidth(90);
        top->addWidget(button);
    }
    summary = new QLabel(this);
    top->addSpacing(16);
    top->addWidget(summary, 1);
    connect(searchButton, &QPushButton::clicked, this, &IssueLedgerWindow::search);
    connect(printButton, &QPushButton::clicked, this, &IssueLedgerWindow::printLedger);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    for (DateField *field : {fromDate, toDate})
        connect(field->editor(), &QLineEdit::returnPressed, this, &IssueLedgerWindow::search);
    connect(new QShortcut(Qt::Key_F7, this), &QShortcut::activated, this, &IssueLedgerWindow::printLedger);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);

    m_linesView = new SheetView(this);
    m_linesView->setObjectName(QStringLiteral("ledgerLines"));
    m_totalsView = new SheetView(this);
    m_totalsView->setObjectName(QStringLiteral("ledgerTotals"));
    m_totalsView->setFixedSize(500, 200); // the six columns whole; a long list of kinds scrolls
    layOutLines();
    layOutTotals();
    m_linesView->setSheet(&m_lines);
    m_totalsView->setSheet(&m_totals);

    auto *totalsRow = new QHBoxLayout;
    totalsRow->addWidget(m_totalsView);
    totalsRow->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_linesView, 1);
    layout->addWidget(new QLabel(QStringLiteral("합계 (실패한 출력은 빼고 셉니다)"), this));
    layout->addLayout(totalsRow);

    // Both dates start at today; the first search waits until the window is shown.
    const QDate today = Clock::today();
    fromDate->setDate(today);
    toDate->setDate(today);
}

IssueLedgerWindow::~IssueLedgerWindow()
{
    // Members are destroyed before QWidget's destructor deletes the child views, so the views are
    // detached here and never point at destroyed sheets.
    m_linesView->setSheet(nullptr);
    m_totalsView->setSheet(nullptr);
}

void IssueLedgerWindow::layOutLines()
{
    using namespace LedgerColumns;
    m_lines.setMaxCols(Count);
    // A fresh window shows 20 empty line rows under the heading. For example, with firstLineRow 2
    // this gives 21 rows.
    m_lines.setMaxRows(firstLineRow - 1 + 20);
    m_lines.setDefaultFont(QStringLiteral("돋움체"), 9);
    m_lines.setRowHeight(0, 0); // the grid's own lettered and numbered headings hidden
    m_lines.setColumnWidth(0, 0);
    for (int col = 1; col <= Count; ++col) {
        m_lines.setColumnWidth(col, lineWidths[col - 1]);
        heading(m_lines, col, headings().at(col - 1));
    }
    lockAll(m_lines);
}

void IssueLedgerWindow::layOutTotals()
{
    m_totals.setMaxCols(totalColumns);
    m_totals.setMaxRows(1);
    m_totals.setDefaultFont(QStringLiteral("돋움체"), 9);
    m_totals.setRowHeight(0, 0);
    m_totals.setColumnWidth(0, 0);
    const QStringList headings = QStringList{QStringLiteral("합계")} + LedgerColumns::totalHeadings();
    const double widths[] = {22, 32, 16, 16, 26, 16};
    for (int col = 1; col <= totalColumns; ++col) {
        m_totals.setColumnWidth(col, widths[col - 1]);
        heading(m_totals, col, headings.at(col - 1));
    }
    lockAll(m_totals);
}

void IssueLedgerWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only shows requested by the program reload the list; a spontaneous show from the window
    // system keeps the rows as they were.
    if (!event->spontaneous())
        search();
}

bool IssueLedgerWindow::search()
{
    // Invalid dates and a reversed range stop here with a message, leaving the previous ledger and
    // both sheets untouched.
    const QDate from = fromDate->date(), to = toDate->date();
    if (!from.isValid() || !to.isValid()) {
        showMessage(QStringLiteral("발급일을 연-월-일로 넣으세요."));
        return false;
    }
    if (from > to) {
        showMessage(QStringLiteral("시작일이 끝날보다 늦습니다."));
        return false;
    }
    IssueLedger read = LoadIssueLedger(from, to);
    // On a load error m_ledger is kept, so printLedger still prints the previous result.
    if (!read.error.isEmpty()) {
        showMessage(read.error);
        return false;
    }
    m_ledger = std::move(read);
    showLedger();
    return true;
}

void IssueLedgerWindow::showLedger()
{
    using namespace LedgerColumns;
    QVector<QStringList> rows;
    rows.reserve(m_ledger.lines.size());
    for (const LedgerLine &line : std::as_const(m_ledger.lines))
        rows.append(cells(line));
    // At least 20 rows show even for a short period. For example, 35 lines give maxRows 36.
    m_lines.setMaxRows(firstLineRow - 1 + std::max<int>(20, int(rows.size())));
    for (int row = firstLineRow; row <= m_lines.maxRows(); ++row) {
        // Every row is cleared and recoloured, so text and red left over from a longer earlier
        // search do not remain. Rows past the last line are black.
        const bool failed = row - firstLineRow < m_ledger.lines.size() && m_ledger.lines.at(row - firstLineRow).failed();
        for (int col = 1; col <= Count; ++col) {
            m_lines.setText(col, row, QString());
            m_lines.setForeColour(col, row, failed ? red : WindowsBlack);
            // Copies and fee sit right, the fee note and patient left, and everything else
            // centred, matching the printed page.
            m_lines.setAlignment(col, row, col == Copies || col == Fee ? HAlign::Right
                                           : col == FeeNote || col == Patient ? HAlign::Left : HAlign::Centre);
            m_lines.setLocked(col, row, true);
        }
    }
    // The texts are written last, from column 1 of firstLineRow, over the cells just cleared.
    m_lines.setRowTexts(1, firstLineRow, rows);

    QVector<QStringList> totals;
    for (const LedgerTotal &total : std::as_const(m_ledger.byKind))
        totals.append(QStringList{QStringLiteral("증명서별")} + totalCells(total));
    for (const LedgerTotal &total : std::as_const(m_ledger.byUser))
        totals.append(QStringList{QStringLiteral("발급자별")} + totalCells(total));
    totals.append(QStringList{QStringLiteral("전체")} + totalCells(m_ledger.all));
    // One heading row, plus a row per kind, a row per user and the overall total. The overall
    // total is the last row, and the loop makes it the only bold one.
    m_totals.setMaxRows(1 + int(totals.size()));
    for (int row = 2; row <= m_totals.maxRows(); ++row)
        for (int col = 1; col <= totalColumns; ++col) {
            m_totals.setAlignment(col, row, col <= 2 ? HAlign::Centre : HAlign::Right);
            m_totals.setBold(col, row, row == m_totals.maxRows());
            m_totals.setLocked(col, row, true);
        }
    m_totals.setRowTexts(1, 2, totals);
    // The line count includes failed prints, while the failed count and the fees come from the
    // overall total.
    summary->setText(QStringLiteral("%1건 (실패 %2건), 수수료 %3원")
                         .arg(m_ledger.lines.size())
                         .arg(m_ledger.all.failed)
                         .arg(wonDigits(m_ledger.all.fees)));
    // The cursor goes back to the first line and the first total row.
    m_lines.setActiveCell(1, firstLineRow);
    m_totals.setActiveCell(1, 2);
}

bool IssueLedgerWindow::printLedger()
{
    // An empty list means either no search yet or no prints in the period; printing is refused in
    // both cases.
    if (m_ledger.lines.isEmpty()) {
        showMessage(QStringLiteral("출력할 발급 내역이 없습니다. 먼저 발급일을 정하고 조회를 누르세요."));
        return false;
    }
    LedgerDocument document(m_ledger, Setup::text(Setup::InstitutionName));
    // A single day gives just its ISO date; a range gives both dates joined by ~ with no spaces.
    const QString period = m_ledger.from.toString(Qt::ISODate)
                           + (m_ledger.to == m_ledger.from ? QString() : u'~' + m_ledger.to.toString(Qt::ISODate));
    QString error;
    // The job names the ledger, with the period as its reference and one copy; any error text
    // comes back through error.
    if (!printTarget().printDocument(document, {QStringLiteral("발급대장"), period, 1}, &error)) {
        showMessage(error);
        return false;
    }
    return true;
}

} // namespace qam
