/*
 * Tests receipt building for three layouts: filling the receipt sheet, formatting amounts, marking
 * pages, fitting every text in its cell, and producing the receipt printer's bytes. Each test
 * fills a fresh or reused Sheet through fillReceiptSheet from receipts built by receiptOf. It then
 * reads cells back, or prints to a PDF folder and reads the text layer with the external pdftotext
 * program. init resets the clinic setup before every test, so the clinic texts the sheets read
 * back are always present. The raw port tests point the ports at files through the QAM_LPT1 and
 * QAM_LPT2 environment variables and unset them afterwards.
 */
#include "core/KoreanText.h"
#include "core/Setup.h"
#include "framework/seams/PrintTarget.h"
#include "framework/sheet/Sheet.h"
#include "framework/sheet/SheetFonts.h"
#include "search/Receipts.h"
#include "support/TempClinic.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QTest>

using namespace qam;

namespace {
// Line i (counting from 0) falls on consecutive days and charges 1000 × (i + 1). So 3 lines total
// 6,000 and 13 lines total 91,000. 27 lines fill three sheet pages of 13, 13 and 1.
ReceiptData receiptOf(int lines)
{
    ReceiptData data{"100001", "홍길동", {}};
    for (int i = 0; i < lines; ++i)
        data.lines.append({QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate), 1000 * (i + 1), 0, 0, 0, 1});
    return data;
}

// The text of a PDF's text layer.
QString pdfText(const QString &pdf)
{
    // If pdftotext is missing or fails, the output is empty, and every contains check that uses it
    // fails while printing that empty text.
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    pdftotext.waitForFinished(20000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// How much of a cell's text would be cut off at its edges, in millimetres (0: the text shows whole). The text is
// measured in the cell's font on a fine raster; the renderer keeps 0.6 mm free on either side of a text.
QSizeF overflowMm(const Sheet &sheet, int col, int row)
{
    // The image only supplies a resolution for the font metrics; 2400 dots per inch makes rounding
    // in the measurement negligible.
    QImage raster(8, 8, QImage::Format_RGB32);
    // 2400 / 25.4 ≈ 94.49 dots per mm, stored as 94488 dots per metre.
    const double dotsPerMm = 2400 / 25.4;
    raster.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    raster.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    // Metrics built on the raster measure in its dots, which the return divides back into
    // millimetres.
    const QFontMetricsF metrics(cellFont(sheet, sheet.format(col, row)), &raster);
    // A spanned cell is measured over all its columns and rows, so a heading may use the width of
    // the cells it spans.
    const auto span = sheet.spanAt(col, row);
    double width = 0, height = 0;
    for (int c = col; c < col + (span ? span->colCount : 1); ++c)
        width += sheet.columnWidth(c);
    for (int r = row; r < row + (span ? span->rowCount : 1); ++r)
        height += sheet.rowHeight(r);
    const QString text = sheet.text(col, row);
    // The 0.6 mm margins come off the width only. Example: an advance of 1890 dots is 20 mm; in a
    // 20 mm cell only 18.8 mm is usable, so 1.2 mm is reported. A negative difference is clamped
    // to 0, which makes isNull() true.
    return {std::max(0.0, metrics.horizontalAdvance(text) / dotsPerMm - (width - 1.2)),
            std::max(0.0, metrics.height() / dotsPerMm - height)};
}
} // namespace

class TestReceipts : public QObject {
    Q_OBJECT

private slots:
    // The department is stored with a leading number, which the sheet drops:
    // sheetPagesOfThirteenLines expects only the name at column 7, row 7. The clinic name is
    // expected at column 4, row 5.
    void init()
    {
        Setup::clear();
        Setup::setText(6, "한빛의원");
        Setup::setText(4, "123-45-67890");
        Setup::setText(12, "23 가정의학과");
        Setup::setText(11, "김한빛");
        Setup::setText(8, "서울특별시 종로구 세종대로 175");
        Setup::setText(9, "한빛빌딩 3층");
    }

    // "####,####,###" on the sheets and "###,###,###" on the receipt printer both group by thousands.
    void amounts_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("three digits") << qint64(999) << "999";
        QTest::newRow("four digits") << qint64(5000) << "5,000";
        QTest::newRow("six digits") << qint64(521600) << "521,600";
        QTest::newRow("seven digits") << qint64(1234567) << "1,234,567";
        QTest::newRow("nine digits") << qint64(123456789) << "123,456,789";
        QTest::newRow("ten digits") << qint64(1234567890) << "1,234,567,890";
    }

    // The sheet formatter and the receipt printer formatter must agree on every row, from 0 with
    // no separator up to ten digits with three.
    void amounts()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, shown);
        QCOMPARE(sheetAmount(amount), shown);
        QCOMPARE(posAmount(amount), shown);
    }

    // The page cell (9, 6) of layout 1: every printed page carries pages-page, one page too; the preview shows
    // pages-1 only when there is more than one page.
    void pageMark_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("mark");
        QTest::newRow("one line, printed") << 1 << 1 << "1-1";
        QTest::newRow("thirteen lines, printed") << 13 << 1 << "1-1";
        QTest::newRow("fourteen lines, second page printed") << 14 << 2 << "2-2";
        QTest::newRow("one line, preview") << 1 << 0 << "";
        QTest::newRow("thirteen lines, preview") << 13 << 0 << "";
        QTest::newRow("fourteen lines, preview") << 14 << 0 << "2-1";
        QTest::newRow("27 lines, preview") << 27 << 0 << "3-1";
    }

    // Page 0 fills the preview. A positive page fills that printed page, and its mark is read from
    // column 6, row 9.
    void pageMark()
    {
        QFETCH(int, lines);
        QFETCH(int, page);
        QFETCH(QString, mark);
        Sheet sheet;
        fillReceiptSheet(sheet, 1, receiptOf(lines), QDate(2026, 12, 12), page);
        QCOMPARE(sheet.text(6, 9), mark);
    }

    // No text of a receipt sheet runs past its cell (or the cells it spans): the renderer would cut it off.
    void everyTextFitsItsCell_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("page");
        QTest::addColumn<qint64>("amount");
        for (int layout = 1; layout <= 3; ++layout) {
            QTest::addRow("layout %d, preview", layout) << layout << 0 << qint64(52000);
            QTest::addRow("layout %d, printed", layout) << layout << 1 << qint64(52000);
            QTest::addRow("layout %d, printed, large amounts", layout) << layout << 1 << qint64(99999999);
        }
    }

    void everyTextFitsItsCell()
    {
        QFETCH(int, layout);
        QFETCH(int, page);
        QFETCH(qint64, amount);
        // Thirteen lines fill the first page completely, so every line row holds text.
        ReceiptData data = receiptOf(13);
        for (ReceiptLine &line : data.lines)
            line = {line.date, amount, amount / 10, amount / 20, amount / 5, 1};
        Sheet sheet;
        fillReceiptSheet(sheet, layout, data, QDate(2026, 12, 12), page);
        int checked = 0;
        for (int row = 1; row <= sheet.maxRows(); ++row) {
            for (int col = 1; col <= sheet.maxCols(); ++col) {
                // An empty cell has nothing to cut off and is not counted.
                if (sheet.text(col, row).isEmpty())
                    continue;
                ++checked;
                const QSizeF overflow = overflowMm(sheet, col, row);
                QVERIFY2(overflow.isNull(),
                         qPrintable(QStringLiteral("(%1, %2) \"%3\" is %4 mm too wide, %5 mm too high")
                                        .arg(row)
                                        .arg(col)
                                        .arg(sheet.text(col, row))
                                        .arg(overflow.width(), 0, 'f', 1)
                                        .arg(overflow.height(), 0, 'f', 1)));
            }
        }
        // Requiring more than ten checked cells keeps the test from passing on a sheet that came
        // out nearly empty.
        QVERIFY(checked > 10);
    }

    // What each layout prints, read back from the PDF's text layer.
    void printedReceiptShows_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("texts");
        // 91,000 is the total of the 13 lines from receiptOf(13): 1000 × (1 + … + 13).
        QTest::newRow("layout 1") << 1 << QStringList{"ChtNo:100001",      "홍길동", "한빛의원",
                                                      "2026-01-13 진료비", "1-1",    "91,000"};
        QTest::newRow("layout 2") << 2 << QStringList{"ChtNo:100001", "(2026-01-01~2026-01-13)", "91,000"};
        QTest::newRow("layout 3: title, header, headings")
            << 3 << QStringList{"수납현황", "챠트번호: 100001", "수 진 자: 홍길동", "작성일자 :2026-12-12",
                                "수납금액", "미수입금",         "실수납금"};
    }

    void printedReceiptShows()
    {
        QFETCH(int, layout);
        QFETCH(QStringList, texts);
        TempClinic clinic;
        Sheet sheet;
        fillReceiptSheet(sheet, layout, receiptOf(13), QDate(2026, 12, 12), 1);
        // The target writes PDFs into the temporary clinic's receipts folder, and lastFile names
        // the one just written.
        PdfFolderPrintTarget target(clinic.path("receipts"));
        QString error;
        QVERIFY2(target.print(sheet, {QStringLiteral("receipt%1").arg(layout), QStringLiteral("100001"), 1}, &error),
                 qPrintable(error));
        // Each expected text must appear verbatim in the extracted layer, so spacing inside the
        // expected strings matters.
        const QString text = pdfText(target.lastFile());
        for (const QString &expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    }

    // The printed list: headings and line numbers on, the frame, grid lines and shadows off.
    void theListPrintsWithHeadingsAndLineNumbers()
    {
        Sheet sheet;
        fillReceiptSheet(sheet, 3, receiptOf(2), QDate(2026, 12, 12), 1);
        const PrintOptions options = sheet.printOptions();
        QVERIFY(options.rowHeaders);
        QVERIFY(!options.border);
        QVERIFY(!options.gridLines);
        QVERIFY(!options.shadows);
        int headings = 0;
        // The loop counts the rows above the first one whose column 1 holds the date heading; the
        // increment turns that count into the heading's row number. If no row matches, the count
        // reaches maxRows, and the check below fails.
        while (headings < sheet.maxRows() && sheet.text(1, headings + 1) != QStringLiteral("일  자"))
            ++headings;
        ++headings;
        QVERIFY2(headings < sheet.maxRows(), "no heading row");
        QCOMPARE(sheet.text(5, headings), QStringLiteral("미수입금"));
        QCOMPARE(sheet.text(1, headings + 1), QStringLiteral("2026-01-01"));
        // Row numbers start at 1 on the first line under the heading, while the heading and total
        // rows carry blank row headings.
        QCOMPARE(sheet.rowHeading(headings + 1).trimmed(), QStringLiteral("1"));
        QCOMPARE(sheet.rowHeading(headings + 2).trimmed(), QStringLiteral("2"));
        QVERIFY(sheet.rowHeading(headings).trimmed().isEmpty());
        QCOMPARE(sheet.text(1, headings + 3), QStringLiteral(" 합    계 "));
        QVERIFY(sheet.rowHeading(headings + 3).trimmed().isEmpty());
    }

    void sheetPagesOfThirteenLines()
    {
        // 27 lines need three pages of 13: 13 + 13 + 1.
        const ReceiptData data = receiptOf(27);
        QCOMPARE(receiptPages(data), 3);
        Sheet sheet;
        QStringList marks;
        for (int page = 1; page <= 3; ++page) {
            // One Sheet is refilled for each page, and the marks count pages-page from 3-1 to 3-3.
            fillReceiptSheet(sheet, 1, data, QDate(2026, 12, 12), page);
            marks << sheet.text(6, 9);
        }
        QCOMPARE(marks, (QStringList{"3-1", "3-2", "3-3"}));
        QCOMPARE(sheet.text(2, 12), QStringLiteral("2026-01-27 진료비")); // the last page holds line 27 alone
        // Filling page 3 clears the line rows that page 2 had filled, so the row under the single
        // line is empty.
        QVERIFY(sheet.text(2, 13).isEmpty());
        // The cell holds 27,000, the amount of the one line on that page, not the 378,000 of all
        // 27 lines.
        QCOMPARE(sheet.text(7, 25), sheetAmount(27000));
        QCOMPARE(sheet.text(4, 5), QStringLiteral("한빛의원"));
        QCOMPARE(sheet.text(7, 7), QStringLiteral("가정의학과"));
        // Without a page argument the sheet is filled as a preview.
        fillReceiptSheet(sheet, 1, receiptOf(1), QDate(2026, 12, 12));
        QVERIFY(sheet.text(6, 9).isEmpty()); // the preview of one page needs no page mark
    }

    void totalAndList()
    {
        Sheet sheet;
        fillReceiptSheet(sheet, 2, receiptOf(3), QDate(2026, 12, 12));
        // 1,000 + 2,000 + 3,000 = 6,000.
        QCOMPARE(sheet.text(7, 25), sheetAmount(6000));
        QCOMPARE(sheet.text(2, 13), QStringLiteral("(2026-01-01~2026-01-03)"));
        fillReceiptSheet(sheet, 2, receiptOf(1), QDate(2026, 12, 12));
        // With a single line the period shows one date instead of a range.
        QCOMPARE(sheet.text(2, 13), QStringLiteral("(2026-01-01)"));

        ReceiptData data = receiptOf(2);
        data.lines[1].unpaid = 500;
        data.lines[1].collected = 200;
        // Layout 3 uses unformatted numbers: the total 3,000 is written as "3000".
        fillReceiptSheet(sheet, 3, data, QDate(2026, 12, 12));
        QCOMPARE(sheet.text(1, 3), QStringLiteral(" 합    계 "));
        QCOMPARE(sheet.text(2, 3), QStringLiteral("3000"));
        QCOMPARE(sheet.text(1, 4), QStringLiteral(" 실수납금 "));
        // The expected net 2700 equals the total 3000 minus the 500 unpaid plus the 200 collected.
        QCOMPARE(sheet.text(2, 4), QStringLiteral("2700"));
    }

    void receiptPrinterPages()
    {
        // The printer output is CP949 bytes and is decoded before searching for Korean text.
        const QString text = fromCp949(receiptPrinterText(1, receiptOf(27), QDate(2026, 12, 12)));
        QVERIFY(text.contains(QStringLiteral("위 금액을 영수함.(1/3)")));
        QVERIFY(text.contains(QStringLiteral("위 금액을 영수함.(2/3)")));
        QVERIFY(text.contains(QStringLiteral("위 금액을 영수함.(3/3)")));
        // The title must sit between the ESC W1 and ESC W0 sequences, with its spacing kept.
        QVERIFY(text.contains(QString(QChar(27)) + "W1   영 수 증 " + QChar(27) + "W0"));
        // The amount is right-justified to 12 characters after the line's label.
        QVERIFY(text.contains(QStringLiteral("2026-01-27 진료비    ") + QStringLiteral("27,000").rightJustified(12)));
        QVERIFY(fromCp949(receiptPrinterText(1, receiptOf(2), QDate(2026, 12, 12))).contains("(1/1)"));
        const QByteArray bytes = receiptPrinterText(2, receiptOf(2), QDate(2026, 12, 12));
        // Here the check is made on the encoded bytes, so the backslash before the amount must
        // survive the CP949 encoding.
        QVERIFY(bytes.contains(toCp949(QStringLiteral("영 수 액 : \\3,000원"))));
        // Layout 3 with no data produces nothing but whitespace.
        QVERIFY(receiptPrinterText(3, ReceiptData{}, QDate(2026, 12, 12)).trimmed().isEmpty());
    }

    void rawTextGoesToTheConfiguredDevice()
    {
        TempClinic clinic;
        const QString device = clinic.path("lpt1");
        // An empty file stands for the device node, since the port is only expected to write to a
        // device that already exists.
        QFile standIn(device); // the device node
        QVERIFY(standIn.open(QIODevice::WriteOnly));
        standIn.close();
        qputenv("QAM_LPT1", device.toLocal8Bit());
        const QByteArray text = receiptPrinterText(2, receiptOf(1), QDate(2026, 12, 12));
        QVERIFY(writeToReceiptPort(1, text));
        QFile written(device);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The file must hold exactly the printer bytes afterwards, nothing more.
        QCOMPARE(written.readAll(), text);
        qputenv("QAM_LPT1", clinic.path("missing/folder/lpt1").toLocal8Bit());
        QVERIFY(!writeToReceiptPort(1, text)); // reported as "Printer Power Check!" by the window
        qunsetenv("QAM_LPT1");
        // The default is read with the same fallback, so the check holds whether or not QAM_LPT2
        // is set in the test's environment.
        QCOMPARE(receiptPortDevice(2), qEnvironmentVariable("QAM_LPT2", "/dev/lp1"));
    }

    // A port whose device does not exist fails, and leaves no file behind in its place.
    void aMissingDeviceIsNeverCreated_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("device");
        QTest::newRow("LPT1, no such file in an existing folder") << 1 << "lp0";
        QTest::newRow("LPT2, no such file in an existing folder") << 2 << "lp1";
        QTest::newRow("LPT1, no such folder") << 1 << "missing/lp0";
    }

    void aMissingDeviceIsNeverCreated()
    {
        QFETCH(int, port);
        QFETCH(QString, device);
        TempClinic clinic;
        const char *variable = port == 2 ? "QAM_LPT2" : "QAM_LPT1";
        qputenv(variable, clinic.path(device).toLocal8Bit());
        const bool written = writeToReceiptPort(port, receiptPrinterText(1, receiptOf(1), QDate(2026, 12, 12)));
        // The variable is unset before the checks, so a failing QVERIFY does not leave it pointing
        // at the temporary folder for later tests.
        qunsetenv(variable);
        QVERIFY(!written);
        // A device path in an existing folder and one in a missing folder must both stay absent
        // after the failed write.
        QVERIFY(!QFile::exists(clinic.path(device)));
    }

    void aReceiptPrintsToPdfWithKoreanText()
    {
        TempClinic clinic;
        Sheet sheet;
        fillReceiptSheet(sheet, 2, receiptOf(3), QDate(2026, 12, 12));
        // Print options are switched off before printing; the check is that the Korean name texts
        // still reach the PDF's text layer.
        sheet.switchPrintOptionsOff();
        PdfFolderPrintTarget target(clinic.path("receipts"));
        QString error;
        QVERIFY2(target.print(sheet, {QStringLiteral("receipt2"), QStringLiteral("100001"), 1}, &error), qPrintable(error));
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-enc", "UTF-8", target.lastFile(), "-"});
        pdftotext.waitForFinished(20000);
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("홍길동")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("한빛의원")));
    }
};

QTEST_MAIN(TestReceipts)
#include "tst_receipts.moc"
