/*
 * Lays out receipts on a Sheet for preview and print, and builds the text sent to a receipt
 * printer port. Layouts 1 and 2 fill a fixed form built by receiptTemplate: layout 1 lists up to
 * receiptLinesPerPage visit lines per page with that page's total, and layout 2 shows one total
 * for all lines. Layout 3 is a payment list with its sums and net receipt, plain on page 0 and
 * with a title, header and line numbers on printed pages. The printer text covers the same three
 * layouts, is encoded by toCp949 with CR LF line ends, and goes to a device named by QAM_LPT1 or
 * QAM_LPT2, else /dev/lp0 or /dev/lp1.
 */
#include "Receipts.h"

#include "core/KoreanText.h"
#include "core/Setup.h"
#include "framework/sheet/Sheet.h"

#include <QFile>

namespace qam {

namespace {
// The ASCII control characters DC3 and ESC that the printer text embeds.
const char dc3 = 19;
const char esc = 27;
const QString dashes(40, u'-');
const QString doubleLine(40, u'=');

// Digits grouped by thousands with commas; the comma in "####,####,###" switches grouping on.
QString grouped(qint64 amount)
{
    // Groups the absolute value and puts the sign back afterwards, so no comma follows the minus:
    // -1234567 gives digits 1234567, commas inserted at 4 then 1 give 1,234,567, and the result is
    // -1,234,567.
    QString digits = QString::number(amount < 0 ? -amount : amount);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return (amount < 0 ? QStringLiteral("-") : QString()) + digits;
}

// The cells are given as (row, column, text), but Sheet::setText takes the column first; the swap
// happens here.
void setTexts(Sheet &sheet, const QList<std::tuple<int, int, QString>> &cells)
{
    for (const auto &[row, col, text] : cells)
        sheet.setText(col, row, text);
}

// Thin lines round every cell of the block; with `inner` false only round the block.
void drawBox(Sheet &sheet, int col, int row, int col2, int row2, bool inner = true)
{
    // A side on the block's edge always gets a thin line; sides between cells get one only when
    // `inner` is set.
    for (int r = row; r <= row2; ++r) {
        for (int c = col; c <= col2; ++c) {
            const auto edge = [inner](bool outer) { return outer || inner ? BorderWeight::Thin : BorderWeight::None; };
            sheet.setBorders(c, r, {edge(c == col), edge(r == row), edge(c == col2), edge(r == row2)});
        }
    }
}

// The receipt form of layouts 1 and 2: its column widths, the cells that run over several columns (the form
// draws no text past a cell's edge), its frame and fixed texts, and the head (rows 2 to 27, columns 2 to 7).
void receiptTemplate(Sheet &sheet, int layout, const ReceiptData &data, const QDate &today)
{
    // reset clears everything first, so the form can be built again for each page.
    sheet.reset();
    sheet.setMaxCols(7);
    sheet.setMaxRows(27);
    // Column 1 is a narrow margin; the form's texts start at column 2.
    const double widths[] = {4, 12, 34, 34, 26, 28, 36}; // 174 mm of the 190 mm between the A4 page's margins
    for (int col = 1; col <= 7; ++col)
        sheet.setColumnWidth(col, widths[col - 1]);
    sheet.setRowHeight(2, 10);
    // Texts wider than their column run over the empty columns beside them; the item lines over columns 2 to 4.
    const QList<std::tuple<int, int, int>> spans{{2, 3, 3},  {2, 6, 2},  {3, 2, 2},  {4, 4, 4}, {5, 4, 2}, {6, 4, 4},
                                                 {7, 4, 2},  {8, 2, 2},  {8, 4, 2},  {8, 6, 2}, {9, 2, 2}, {9, 6, 2},
                                                 {11, 2, 3}, {25, 3, 4}, {26, 3, 5}, {27, 3, 5}};
    for (const auto &[row, col, count] : spans)
        sheet.addSpan(col, row, count, 1);
    // Item rows 12 to 24 each span columns 2 to 4, so a line's text written in column 2 has room
    // up to the quantity column.
    for (int row = 12; row <= 24; ++row)
        sheet.addSpan(2, row, 3, 1);
    // Three frames: the supplier block, rows 4 to 9, with inner lines; row 10 outlined only; and
    // the item table, rows 11 to 25, with inner lines.
    drawBox(sheet, 2, 4, 7, 9);
    drawBox(sheet, 2, 10, 7, 10, false);
    drawBox(sheet, 2, 11, 7, 25);
    sheet.setBold(3, 2, true);
    sheet.setFont(3, 2, {}, 16);
    sheet.setAlignment(3, 2, HAlign::Centre);
    for (int row = 4; row <= 6; ++row)
        sheet.setAlignment(2, row, HAlign::Centre);
    for (int row = 9; row <= 25; ++row)
        sheet.setAlignment(7, row, HAlign::Right);
    sheet.setAlignment(5, 9, HAlign::Right);
    sheet.setAlignment(6, 9, HAlign::Centre);
    // The fixed texts come first, then the head from the receipt data and setup texts; for setup
    // text 12 the first three characters are dropped.
    setTexts(sheet, {{2, 3, QStringLiteral(" 영   수   증  ")}, {2, 6, QStringLiteral("       (공급받는자용)")},
                     {3, 7, QStringLiteral("      귀하")}, {4, 2, QStringLiteral("공")}, {5, 2, QStringLiteral("급")},
                     {6, 2, QStringLiteral("자")}, {4, 3, QStringLiteral("사 업 자 등록번호")},
                     {5, 3, QStringLiteral("상    호")}, {5, 6, QStringLiteral("성명")},
                     {6, 3, QStringLiteral("사 업 장 소 재 지")}, {7, 3, QStringLiteral("업    태")},
                     {7, 4, QStringLiteral("의료")}, {7, 6, QStringLiteral("종목")},
                     {8, 2, QStringLiteral(" 작성년월일")}, {8, 4, QStringLiteral("    금       액")},
                     {8, 6, layout == 1 ? QStringLiteral("      비    고") : QStringLiteral("      비   고")},
                     {10, 4, QStringLiteral("내")}, {10, 6, QStringLiteral("    역")},
                     {11, 2, QStringLiteral("       품        목")}, {11, 5, QStringLiteral("수량")},
                     {11, 6, QStringLiteral("단가")}, {11, 7, QStringLiteral("금    액")},
                     {25, 3, QStringLiteral("      합        계")},
                     {26, 3, QStringLiteral("부가가치세법 시행규칙 제25조의 규정에 의하여")},
                     {27, 3, QStringLiteral("위 금액을 정히 영수함.")},
                     // the head
                     {3, 2, QStringLiteral("ChtNo:") + data.chart}, {3, 6, data.name}, {4, 4, Setup::text(4)},
                     {5, 4, Setup::text(6)}, {5, 7, Setup::text(11)},
                     {6, 4, Setup::text(8) + u' ' + Setup::text(9)}, {7, 7, Setup::text(12).mid(3)},
                     {9, 2, today.toString(Qt::ISODate)}});
}

// The five headings of the layout 3 list, for columns 1 to 5.
const QStringList listHeadings{QStringLiteral("일  자"), QStringLiteral("수납금액"), QStringLiteral("미 수 금"),
                               QStringLiteral("환 불 액"), QStringLiteral("미수입금")};

// The list of layout 3 from sheet row `first` on: a row per payment, the sums and the net receipt.
void fillList(Sheet &sheet, const ReceiptData &data, int first)
{
    // Payment lines from `first`, then the sums row and the net row: 3 lines from row 4 fill rows
    // 4 to 6, with the sums on 7 and the net on 8, which is first + 3 + 1.
    sheet.setMaxRows(first + int(data.lines.size()) + 1);
    sheet.setColumnWidth(1, 28);
    for (int col = 2; col <= 5; ++col) {
        sheet.setColumnWidth(col, 24);
        for (int row = first; row <= sheet.maxRows(); ++row)
            sheet.setAlignment(col, row, HAlign::Right);
    }
    qint64 sums[4] = {0, 0, 0, 0};
    // Starts one row above `first` because each write pre-increments it.
    int row = first - 1;
    for (const ReceiptLine &line : data.lines) {
        const qint64 values[4] = {line.amount, line.unpaid, line.refund, line.collected};
        sheet.setText(1, ++row, line.date);
        for (int c = 0; c < 4; ++c) {
            sheet.setText(c + 2, row, QString::number(values[c]));
            sums[c] += values[c];
        }
    }
    sheet.setText(1, ++row, QStringLiteral(" 합    계 "));
    for (int c = 0; c < 4; ++c)
        sheet.setText(c + 2, row, QString::number(sums[c]));
    sheet.setText(1, ++row, QStringLiteral(" 실수납금 "));
    // Net receipt = received + collected − unpaid − refunded; e.g. 50000, 10000, 5000 and 2000
    // give 53000.
    sheet.setText(2, row, QString::number(sums[0] + sums[3] - sums[1] - sums[2]));
}

// The printed list: the sheet's title, the header with chart number, patient and date, the column headings,
// then the list with its line numbers. Title and header are rows of the sheet, so the headings print as a row
// below them rather than in the page's heading row above.
void fillPrintedList(Sheet &sheet, const ReceiptData &data, const QDate &today)
{
    // The title, header and headings take rows 1 to 3, so the payments start at row 4.
    constexpr int title = 1, header = 2, headings = 3, first = 4;
    sheet.reset();
    sheet.setMaxCols(5);
    // fillList sets maxRows, which the sums row and the line numbering below depend on, so it must
    // run before them.
    fillList(sheet, data, first);
    sheet.setTitle(QStringLiteral("수납현황"));
    sheet.setText(1, title, sheet.title());
    sheet.addSpan(1, title, 5, 1);
    sheet.setRowHeight(title, 10);
    sheet.setFont(1, title, {}, 14);
    sheet.setBold(1, title, true);
    sheet.setAlignment(1, title, HAlign::Centre);
    sheet.setText(1, header,
                  QStringLiteral("챠트번호: %1   수 진 자: %2 작성일자 :%3")
                      .arg(data.chart, data.name, today.toString(Qt::ISODate)));
    sheet.addSpan(1, header, 5, 1);
    sheet.setRowHeight(header, 7);
    const CellBorders above{BorderWeight::None, BorderWeight::Thin, BorderWeight::None, BorderWeight::None};
    const CellBorders aboveAndBelow{BorderWeight::None, BorderWeight::Thin, BorderWeight::None, BorderWeight::Thin};
    // The sums row is second to last; the net receipt takes the last row.
    const int sums = sheet.maxRows() - 1;
    for (int c = 0; c < listHeadings.size(); ++c) {
        sheet.setText(c + 1, headings, listHeadings[c]);
        sheet.setBold(c + 1, headings, true);
        sheet.setAlignment(c + 1, headings, HAlign::Centre);
        sheet.setBorders(c + 1, headings, aboveAndBelow);
        sheet.setBorders(c + 1, sums, above);
    }
    // Line numbers for the payments only: a blank heading (not the row number) for the rows above and the sums.
    for (int row = 1; row <= sheet.maxRows(); ++row)
        sheet.setText(0, row, row >= first && row < sums ? QString::number(row - first + 1) : QStringLiteral(" "));
    // Only row headers print, so column 0's line numbers appear.
    PrintOptions options = PrintOptions::allOff();
    options.rowHeaders = true;
    sheet.setPrintOptions(options);
    sheet.setPrintFooter(QStringLiteral("/c/p"));
}

QString titleLine(const QString &title)
{
    return QString(QChar(dc3)) + QChar(esc) + QStringLiteral("W1") + title + QChar(esc) + QStringLiteral("W0");
}

// The head shared by the text of layouts 1 and 2: title, issue date, the clinic's setup texts,
// then chart number and patient.
QStringList receiptHead(const ReceiptData &data, const QDate &today)
{
    return {titleLine(QStringLiteral("   영 수 증 ")),
            doubleLine,
            QStringLiteral("발  행  일  자: ") + today.toString(Qt::ISODate),
            QStringLiteral("상          호: ") + Setup::text(6),
            QStringLiteral("사업자등록번호: ") + Setup::text(4),
            QStringLiteral("대  표  자  명: ") + Setup::text(11),
            QStringLiteral("주소: ") + Setup::text(8),
            QStringLiteral("      ") + Setup::text(9),
            dashes,
            QStringLiteral("챠트번호: ") + data.chart,
            QStringLiteral("수 진 자: ") + data.name,
            dashes};
}

// Empty when there are no lines. One date in brackets when the first and last lines share it, else
// first~last, in the order the lines are given.
QString periodText(const ReceiptData &data)
{
    if (data.lines.isEmpty())
        return {};
    const QString first = data.lines.first().date;
    const QString last = data.lines.last().date;
    return first == last ? u'(' + first + u')' : u'(' + first + u'~' + last + u')';
}

// Sums only the amounts; the unpaid, refund and collected values are left out.
qint64 total(const ReceiptData &data)
{
    qint64 sum = 0;
    for (const ReceiptLine &line : data.lines)
        sum += line.amount;
    return sum;
}

// A list amount right-aligned; nothing above 0 prints as blanks.
QString listAmount(qint64 value, int width)
{
    // Zero and negative values become blanks of the same width; values wider than `width` are not
    // cut.
    return (value > 0 ? QString::number(value) : QString()).rightJustified(width);
}
} // namespace

// Uses the same thousands grouping as posAmount.
QString sheetAmount(qint64 amount)
{
    return grouped(amount);
}

QString posAmount(qint64 amount)
{
    return grouped(amount);
}

// At least one page even with no lines. With n lines per page, n lines give 1 page and n+1 give 2;
// 0 lines give (0−1)/n + 1, which truncates to 1.
int receiptPages(const ReceiptData &data)
{
    return std::max(1, int((data.lines.size() - 1) / receiptLinesPerPage) + 1);
}

void fillReceiptSheet(Sheet &sheet, int layout, const ReceiptData &data, const QDate &today, int page)
{
    if (layout == 3) {
        // A printed list ignores the page number and lays out all the lines on one sheet.
        if (page > 0) {
            fillPrintedList(sheet, data, today);
            return;
        }
        sheet.reset();
        sheet.setMaxCols(5);
        // On page 0 the headings go in row 0 and the list starts at row 1.
        for (int c = 0; c < listHeadings.size(); ++c)
            sheet.setText(c + 1, 0, listHeadings[c]);
        fillList(sheet, data, 1);
        return;
    }
    receiptTemplate(sheet, layout, data, today);
    if (page > 0)
        sheet.switchPrintOptionsOff();
    if (layout == 2) {
        // Layout 2 ignores the page: one item line with the total of all lines and the period
        // below it.
        const qint64 sum = total(data);
        setTexts(sheet, {{9, 5, sheetAmount(sum)}, {25, 7, sheetAmount(sum)}, {12, 7, QString::number(sum)},
                         {12, 2, QStringLiteral("진 료 비")}, {13, 2, periodText(data)}});
        return;
    }
    // Page 0 shows the same lines as page 1.
    const int first = (std::max(page, 1) - 1) * receiptLinesPerPage;
    qint64 pageTotal = 0;
    // Item rows start at sheet row 12; the last page stops at the final line.
    for (int i = 0; i < receiptLinesPerPage && first + i < data.lines.size(); ++i) {
        const ReceiptLine &line = data.lines.at(first + i);
        sheet.setText(2, 12 + i, line.date + QStringLiteral(" 진료비"));
        sheet.setText(7, 12 + i, QString::number(line.amount));
        pageTotal += line.amount;
    }
    // The amount box and the total row show this page's sum, not the total of all pages.
    setTexts(sheet, {{9, 5, sheetAmount(pageTotal)}, {25, 7, sheetAmount(pageTotal)}});
    // A printed page always says which of how many it is; the preview only when there is more than one.
    if (page > 0 || receiptPages(data) > 1)
        sheet.setText(6, 9, QStringLiteral("%1-%2").arg(receiptPages(data)).arg(std::max(page, 1)));
}

QByteArray receiptPrinterText(int layout, const ReceiptData &data, const QDate &today)
{
    QStringList lines;
    // The head repeats on every page. The total line carries the running sum up to that page, so
    // the last page's total covers every line.
    if (layout == 1) {
        const int pages = receiptPages(data);
        qint64 running = 0;
        for (int page = 1; page <= pages; ++page) {
            lines += receiptHead(data, today);
            lines << QStringLiteral("  진  료  일           금    액") << dashes;
            for (int i = (page - 1) * receiptLinesPerPage; i < std::min<qsizetype>(page * receiptLinesPerPage, data.lines.size()); ++i) {
                const ReceiptLine &line = data.lines.at(i);
                running += line.amount;
                lines << line.date + QStringLiteral(" 진료비    ") + posAmount(line.amount).rightJustified(12);
            }
            lines << dashes
                  << QString(QChar(dc3)) + QStringLiteral("  합      계      ") + posAmount(running).rightJustified(12)
                         + QStringLiteral("원")
                  << doubleLine << QStringLiteral(" 부가가치세법 시행규칙 제25조의 규정에")
                  << QStringLiteral(" 위 금액을 영수함.(%1/%2)").arg(page).arg(pages) << QString()
                  << QString(QChar(esc)) + QStringLiteral("P0");
        }
        // Setup text 143 gives the blank lines fed after the last page; text that is not a number
        // counts as 0.
        for (int i = 0; i < Setup::text(143).toInt(); ++i)
            lines << QString();
    } else if (layout == 2) {
        lines += receiptHead(data, today);
        lines << QString(QChar(dc3)) + QStringLiteral("영 수 액 : \\") + sheetAmount(total(data)) + QStringLiteral("원")
              << periodText(data) << doubleLine << QStringLiteral(" 부가가치세법 시행규칙 제25조의 규정에")
              << QStringLiteral(" 위 금액을 영수함.");
        // A nonzero setting adds five blank lines and ESC P0 before its own feed; 0 feeds ten
        // blank lines instead.
        const int feed = Setup::text(143).toInt();
        if (feed != 0) {
            lines << QString() << QString() << QString() << QString() << QString()
                  << QString(QChar(esc)) + QStringLiteral("P0");
            for (int i = 0; i < feed; ++i)
                lines << QString();
        } else {
            for (int i = 0; i < 10; ++i)
                lines << QString();
        }
    } else if (data.lines.size() > 0) {
        // Only when there are lines; with none, the text is just the final CR LF.
        lines << titleLine(QStringLiteral("챠트번호: ") + data.chart) << titleLine(QStringLiteral("수 진 자: ") + data.name)
              << dashes << QStringLiteral(" 진료일자  수납금액 미수금 환불액 미수입") << dashes;
        qint64 sums[4] = {0, 0, 0, 0};
        for (const ReceiptLine &line : data.lines) {
            // Date, then amount, unpaid, refund and collected, right-aligned to 9, 7, 7 and 7
            // characters.
            lines << line.date + listAmount(line.amount, 9) + listAmount(line.unpaid, 7) + listAmount(line.refund, 7)
                         + listAmount(line.collected, 7);
            sums[0] += line.amount;
            sums[1] += line.unpaid;
            sums[2] += line.refund;
            sums[3] += line.collected;
        }
        lines << dashes
              << QStringLiteral(" 합    계 ") + listAmount(sums[0], 9) + listAmount(sums[1], 7) + listAmount(sums[2], 7)
                     + listAmount(sums[3], 7)
              << QString(QChar(dc3)) + QStringLiteral(" 실수납금 ")
                     + listAmount(sums[0] + sums[3] - sums[1] - sums[2], 9);
    }
    // Joined with CR LF, one after the last line too, then encoded by toCp949 for the printer.
    return toCp949(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QString receiptPortDevice(int port)
{
    // An environment variable overrides the device: port 2 reads QAM_LPT2 and any other port
    // QAM_LPT1.
    const QString configured = qEnvironmentVariable(port == 2 ? "QAM_LPT2" : "QAM_LPT1");
    if (!configured.isEmpty())
        return configured;
    return port == 2 ? QStringLiteral("/dev/lp1") : QStringLiteral("/dev/lp0");
}

bool writeToReceiptPort(int port, const QByteArray &text)
{
    // The device is opened directly (no shell), written in one call, and checked for a complete write.
    // ExistingOnly: a missing device is an error, never a new plain file that swallows the receipt.
    QFile device(receiptPortDevice(port));
    // Append keeps WriteOnly from implying Truncate on the device, and Unbuffered passes the write
    // straight through.
    if (!device.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered | QIODevice::ExistingOnly))
        return false;
    // A short write returns false; the device is closed either way.
    const bool complete = device.write(text) == text.size();
    device.close();
    return complete;
}

} // namespace qam
