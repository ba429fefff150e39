#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>

namespace qam {

class Sheet;

// The payments of one patient that a receipt covers (rows of the payments list).
struct ReceiptLine {
    QString date;   // "YYYY-MM-DD"
    qint64 amount = 0;
    qint64 unpaid = 0;
    qint64 refund = 0;
    qint64 collected = 0;
    int visitType = 0;
};

struct ReceiptData {
    QString chart;
    QString name;
    QVector<ReceiptLine> lines; // already without general visits when "일반일자 제외" is ticked
};

constexpr int receiptLinesPerPage = 13;

// Formats: "####,####,###" for the sheets, "###,###,###" for the receipt printer; both group by thousands.
QString sheetAmount(qint64 amount);
QString posAmount(qint64 amount);

// Fills the receipt sheets. Layout 1: one line per visit, in pages of 13 lines; layout 2: the total only; layout 3:
// the list. The sheets are built here with their fixed texts. `page` 0 is the window's preview (the first page);
// from 1 it is that page as printed, with its print settings.
void fillReceiptSheet(Sheet &sheet, int layout, const ReceiptData &data, const QDate &today, int page = 0);
int receiptPages(const ReceiptData &data);

// The text a receipt (POS) printer prints for a layout, in the Korean code page, with its control characters.
QByteArray receiptPrinterText(int layout, const ReceiptData &data, const QDate &today);

// Where a port's raw text goes: the device of "LPT1" (1) or "LPT2" (2): $QAM_LPT1 / $QAM_LPT2, else the
// system's parallel ports /dev/lp0 and /dev/lp1.
QString receiptPortDevice(int port);
// Writes the text to the port's device in one piece; false (nothing half-written) when the device is missing or
// cannot be opened.
bool writeToReceiptPort(int port, const QByteArray &text);

} // namespace qam
