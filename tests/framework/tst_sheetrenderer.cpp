/*
 * Checks how sheets become printed output: Korean font families and their mapping from layout font
 * names, header and footer codes, page breaks, and the PDF and image renderers. PDF tests run the
 * external pdftotext tool and look for texts, page numbers and word positions in its output, so
 * they depend on both poppler-utils and the Nanum fonts being installed. Each test builds its own
 * Sheet and keeps no state between tests. Pagination is tested through both SheetPages and
 * pageCount, and the two must agree on the number of pages.
 */
#include "framework/sheet/PageText.h"
#include "framework/sheet/Sheet.h"
#include "framework/sheet/SheetFonts.h"
#include "framework/sheet/SheetPages.h"
#include "framework/sheet/SheetRenderer.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

using namespace qam;

namespace {

// The text layer of a PDF as pdftotext reads it; pages end with a form feed.
QString pdfText(const QString &pdf)
{
    // Problems come back as text in angle brackets instead of failing the test, so callers show
    // them in their failure messages; addressesOnlyWhenAsked rejects any output that starts with
    // '<'.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return QStringLiteral("<pdftotext missing: install the Debian package poppler-utils>");
    QProcess process;
    // The final "-" sends the text to standard output, which is read below in place of a file.
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // A run that times out after 30 s or exits with a non-zero code returns pdftotext's error
    // output, so the reason appears in the assertion message.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Rows of the given height on the default A4 portrait page (10 mm margins).
void rowsOf(Sheet &sheet, int rows, double height)
{
    // Three columns are enough for the pagination cases, because only the number and height of
    // rows decide the page breaks.
    sheet.setMaxCols(3);
    sheet.setMaxRows(rows);
    sheet.setDefaultRowHeight(height);
}

} // namespace

class TestSheetRenderer : public QObject {
    Q_OBJECT

private slots:
    void koreanFontsAreInstalled()
    {
        const QStringList installed = QFontDatabase::families();
        for (const QString &family : requiredFontFamilies()) {
            if (!installed.contains(family))
                QFAIL(qPrintable(QStringLiteral("The font family %1 is not installed: sheets print their Korean texts "
                                                "with it. Install the Debian package fonts-nanum.")
                                     .arg(family)));
            // QFontInfo reports the family actually matched, so this fails when Qt quietly
            // substitutes another font under the requested name.
            QCOMPARE(QFontInfo(QFont(family)).family(), family);
        }
    }

    void layoutFontsMapToInstalledOnes_data()
    {
        QTest::addColumn<QString>("layoutFamily");
        QTest::addColumn<QString>("installed");
        // Gulim- and Dotum-style names map to the Gothic face, and Batang and Gungseo to the
        // Myeongjo face; surrounding spaces are trimmed, and unknown or empty names fall back to
        // Gothic.
        const QString gothic = QStringLiteral("NanumBarunGothic");
        const QString myeongjo = QStringLiteral("NanumMyeongjo");
        QTest::newRow("굴림체") << "굴림체" << gothic;
        QTest::newRow("굴림") << "굴림" << gothic;
        QTest::newRow("돋움") << "돋움" << gothic;
        QTest::newRow("돋움체") << "돋움체" << gothic;
        QTest::newRow("바탕") << "바탕" << myeongjo;
        QTest::newRow("바탕체") << "바탕체" << myeongjo;
        QTest::newRow("궁서") << "궁서" << myeongjo;
        QTest::newRow("Batang, spaced") << " Batang " << myeongjo;
        QTest::newRow("unknown") << "Arial" << gothic;
        QTest::newRow("none") << "" << gothic;
    }
    void layoutFontsMapToInstalledOnes()
    {
        QFETCH(QString, layoutFamily);
        QFETCH(QString, installed);
        QCOMPARE(installedFontFamily(layoutFamily), installed);
    }

    void pageText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("parts"); // left, centre, right
        // /l, /c and /r choose the left, centre or right part for the text after them, and /p
        // becomes the page number; text before any code goes to the left part.
        QTest::newRow("empty centred") << "/c" << 1 << QStringList{"", "", ""};
        QTest::newRow("page number centred") << "/c/p" << 2 << QStringList{"", "2", ""};
        QTest::newRow("text centred") << "/c- /p -" << 12 << QStringList{"", "- 12 -", ""};
        QTest::newRow("left before any code") << "의원/r/p쪽" << 3 << QStringList{"의원", "", "3쪽"};
        QTest::newRow("all three") << "/l왼/c가운데/r오른" << 1 << QStringList{"왼", "가운데", "오른"};
        // A slash that does not start a known code, including a trailing one, is kept as a literal
        // character.
        QTest::newRow("other slashes stay") << "1/2 /x" << 1 << QStringList{"1/2 /x", "", ""};
        QTest::newRow("slash at the end") << "끝/" << 1 << QStringList{"끝/", "", ""};
        QTest::newRow("nothing") << "" << 1 << QStringList{"", "", ""};
    }
    void pageText()
    {
        QFETCH(QString, text);
        QFETCH(int, page);
        QFETCH(QStringList, parts);
        QCOMPARE(expandPageText(text, page), (PageTextParts{parts[0], parts[1], parts[2]}));
    }

    void pagination_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("headers");
        QTest::addColumn<int>("lastFilled"); // > 0: use-data-max on, text in that row
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QList<int>>("firstRows");
        // 297 mm less 2 x 10 mm margins: 277 mm; a 5 mm heading row leaves 272 mm, 54 rows of 5 mm.
        QTest::newRow("one full page") << 54 << 5.0 << true << 0 << false << QList<int>{1};
        // One row more than fits on a page moves row 55 onto the second page.
        QTest::newRow("one row more") << 55 << 5.0 << true << 0 << false << QList<int>{1, 55};
        QTest::newRow("three pages") << 109 << 5.0 << true << 0 << false << QList<int>{1, 55, 109};
        // With no heading row the whole 277 mm is free: 277 / 5 = 55.4, so 55 rows fit and row 56
        // starts page two.
        QTest::newRow("no heading row: 55 rows fit") << 56 << 5.0 << false << 0 << false << QList<int>{1, 56};
        // In landscape the page height is 210 mm: 210 - 20 = 190 mm, less the 5 mm heading row
        // leaves 185 mm, which holds 37 rows of 5 mm.
        QTest::newRow("landscape: 37 rows fit") << 38 << 5.0 << true << 0 << true << QList<int>{1, 38};
        // Only rows up to the last filled row, 60, are paged, so the 200 rows make two pages and
        // the last one ends at row 60.
        QTest::newRow("data max cuts empty rows") << 200 << 5.0 << true << 60 << false << QList<int>{1, 55};
        // A 300 mm row is taller than the 277 mm printable height, but it still gets a page to
        // itself rather than causing an endless loop or being dropped.
        QTest::newRow("rows taller than a page") << 2 << 300.0 << false << 0 << false << QList<int>{1, 2};
        // An empty sheet still prints one page, and its last row is 0.
        QTest::newRow("no rows") << 0 << 5.0 << true << 0 << false << QList<int>{1};
    }
    void pagination()
    {
        QFETCH(int, rows);
        QFETCH(double, height);
        QFETCH(bool, headers);
        QFETCH(int, lastFilled);
        QFETCH(bool, landscape);
        QFETCH(QList<int>, firstRows);
        Sheet sheet;
        rowsOf(sheet, rows, height);
        // Row 0 is the heading row; its 5 mm height is the one subtracted in the page arithmetic
        // above.
        sheet.setRowHeight(0, 5);
        PrintOptions options = sheet.printOptions();
        options.columnHeaders = headers;
        options.useDataMax = lastFilled > 0;
        sheet.setPrintOptions(options);
        if (lastFilled > 0)
            sheet.setText(2, lastFilled, QStringLiteral("끝"));
        sheet.setOrientation(landscape ? PageOrientation::Landscape : PageOrientation::Portrait);
        const SheetPages pages(sheet);
        QCOMPARE(pageCount(sheet), int(firstRows.size()));
        QList<int> actual;
        for (int page = 1; page <= pages.count(); ++page)
            actual << pages.firstRow(page);
        QCOMPARE(actual, firstRows);
        // The last page must end at the last filled row when useDataMax is on, and at the last row
        // otherwise.
        QCOMPARE(pages.lastRowOn(pages.count()), lastFilled > 0 ? lastFilled : rows);
    }

    void pdfHoldsKoreanTextsAndPageNumbers()
    {
        Sheet sheet;
        rowsOf(sheet, 80, 5);
        // With the print options off, only cell texts and the footer reach the PDF, so the line
        // checks below see no headings.
        sheet.switchPrintOptionsOff();
        sheet.setPrintFooter(QStringLiteral("/c/p"));
        sheet.setText(1, 1, QStringLiteral("진단서"));
        sheet.setFont(1, 1, QStringLiteral("바탕"), 14);
        sheet.setText(2, 2, QStringLiteral("위 사람은 상기 질병으로"));
        // Row 80 cannot fit on the first page, so this text checks that the second page is
        // rendered as well.
        sheet.setText(3, 80, QStringLiteral("둘째 쪽 마지막 줄"));
        QCOMPARE(pageCount(sheet), 2);

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("diagprint2.pdf"));
        QString error;
        QVERIFY2(renderToPdf(sheet, pdf, &error), qPrintable(error));
        const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
        // Splitting on the form feed that ends each page leaves an empty last element, so two
        // pages produce three parts.
        QCOMPARE(pages.size(), 3); // two pages, each ended by a form feed
        // pdftotext pads lines with spaces, so each line is trimmed before the whole-line
        // comparisons below.
        const auto lines = [](const QString &page) {
            QStringList trimmed;
            for (const QString &line : page.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                trimmed << line.trimmed();
            return trimmed;
        };
        QVERIFY2(lines(pages[0]).contains(QStringLiteral("진단서")), qPrintable(pages[0]));
        QVERIFY2(lines(pages[0]).contains(QStringLiteral("위 사람은 상기 질병으로")), qPrintable(pages[0]));
        QVERIFY2(lines(pages[0]).contains(QStringLiteral("1")), qPrintable(pages[0]));
        // A "2" on page one would show that the /p footer code was not replaced with each page's
        // own number.
        QVERIFY2(!lines(pages[0]).contains(QStringLiteral("2")), qPrintable(pages[0]));
        QVERIFY2(lines(pages[1]).contains(QStringLiteral("둘째 쪽 마지막 줄")), qPrintable(pages[1]));
        QVERIFY2(lines(pages[1]).contains(QStringLiteral("2")), qPrintable(pages[1]));
        QVERIFY2(!pages[0].contains(QChar(1)), "a control character where a space belongs");
    }

    // A text wider than its cell is drawn whole inside the cell (smaller, then on further lines), never cut at
    // the cell's edge: every word the PDF holds ends before the cell does.
    void aWideTextStaysWholeInsideItsCell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("rowHeightMm");
        QTest::newRow("a little too wide") << QStringLiteral("서울특별시 강남구 역삼동") << 8.0;
        QTest::newRow("far too wide, a tall cell") << QStringLiteral("가나다라마바사아자차카타파하가나다라마바사아자차") << 20.0;
    }
    void aWideTextStaysWholeInsideItsCell()
    {
        QFETCH(QString, text);
        QFETCH(double, rowHeightMm);
        Sheet sheet;
        sheet.setMaxCols(2);
        sheet.setMaxRows(1);
        // With zero margins, and with column 1 printed at the page's left edge, the cell's right
        // edge lies 30 mm from the edge of the page.
        sheet.setMarginsMm(QMarginsF(0, 0, 0, 0));
        sheet.setColumnWidth(1, 30);
        sheet.setRowHeight(1, rowHeightMm);
        sheet.switchPrintOptionsOff();
        sheet.setText(1, 1, text);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
        QString error;
        QVERIFY2(renderToPdf(sheet, pdf, &error), qPrintable(error));
        QProcess words;
        // -bbox writes one word element per word, with its box in PDF points.
        words.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        QVERIFY(words.waitForFinished(10000));
        const QString html = QString::fromUtf8(words.readAllStandardOutput());
        static const QRegularExpression word(QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)"[^>]*>([^<]*)</word>)re"));
        QString drawn;
        // 30 mm in points: 30 / 25.4 x 72 ≈ 85.04; the check allows 0.5 pt for rounding.
        const double cellRight = 30 / 25.4 * 72;
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            QVERIFY2(match.captured(2).toDouble() <= cellRight + 0.5, qPrintable(match.captured(0)));
            drawn += match.captured(3);
        }
        // pdftotext splits words at spaces, so the concatenated words must equal the text with its
        // spaces removed, which proves nothing was cut off.
        QCOMPARE(drawn, QString(text).remove(u' '));
    }

    void addressesOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("showAddresses");
        QTest::newRow("asked") << true;
        QTest::newRow("not asked") << false;
    }
    void addressesOnlyWhenAsked()
    {
        QFETCH(bool, showAddresses);
        Sheet sheet;
        rowsOf(sheet, 3, 8);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("design.pdf"));
        QString error;
        // The RenderOptions are built inside a lambda that is called on the spot, so only
        // showAddresses differs from the defaults.
        QVERIFY2(renderToPdf(sheet, pdf, &error, [showAddresses] { RenderOptions options; options.showAddresses = showAddresses; return options; }()), qPrintable(error));
        const QString text = pdfText(pdf);
        QVERIFY2(!text.startsWith(QLatin1Char('<')), qPrintable(text));
        // "(2, 3)" is the address label of column 2, row 3, a cell inside the 3 x 3 grid that
        // holds no text.
        QCOMPARE(text.contains(QStringLiteral("(2, 3)")), showAddresses);
    }

    void printOptionsShowInTheImage_data()
    {
        QTest::addColumn<bool>("colour");
        QTest::addColumn<bool>("gridLines");
        QTest::newRow("colour, grid") << true << true;
        QTest::newRow("colour only") << true << false;
        QTest::newRow("grid only") << false << true;
        QTest::newRow("neither") << false << false;
    }
    void printOptionsShowInTheImage()
    {
        QFETCH(bool, colour);
        QFETCH(bool, gridLines);
        Sheet sheet;
        sheet.setMaxCols(3);
        sheet.setMaxRows(3);
        sheet.setMarginsMm(QMarginsF(0, 0, 0, 0));
        // The default row height is also one inch, so at 100 dpi each cell is 100 x 100 pixels
        // and, with zero margins, cell (1, 1) covers pixels 0 to 99.
        sheet.setDefaultColumnWidth(25.4); // an inch: 100 dots at 100 dpi
        sheet.setDefaultRowHeight(25.4);
        PrintOptions options = PrintOptions::allOff();
        options.colour = colour;
        options.gridLines = gridLines;
        sheet.setPrintOptions(options);
        sheet.setBackColour(1, 1, 8438015);
        const QImage image = renderPageImage(sheet, 1, 100);
        // A4 at 100 dpi: 210 / 25.4 x 100 ≈ 826.8 rounds to 827, and 297 / 25.4 x 100 ≈ 1169.3
        // rounds to 1169.
        QCOMPARE(image.size(), QSize(827, 1169)); // A4 at 100 dpi
        // Pixel (50, 50) is the middle of cell (1, 1); without the colour option the background
        // stays white.
        QCOMPARE(image.pixelColor(50, 50), colour ? fromWindowsColour(8438015) : QColor(Qt::white));
        // Between cells (2, 2) and (3, 2) the grid line runs down at x = 200.
        bool lineSeen = false;
        // Columns 198 to 202 are scanned instead of only x = 200, so that anti-aliasing or
        // rounding cannot move the line out of view.
        for (int x = 198; x <= 202; ++x)
            lineSeen = lineSeen || image.pixelColor(x, 150) != QColor(Qt::white);
        QCOMPARE(lineSeen, gridLines);
    }

    void unwritablePdfNamesTheFile()
    {
        Sheet sheet;
        QTemporaryDir dir;
        // The folder does not exist inside the temporary directory, so the PDF file cannot be
        // created.
        const QString pdf = dir.filePath(QStringLiteral("no-such-folder/out.pdf"));
        QString error;
        // The test declares the Qt warning that the failing painter prints, and it fails if that
        // warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        QVERIFY(!renderToPdf(sheet, pdf, &error));
        // The error text must start with the path, so that the user can see which file could not
        // be written.
        QVERIFY2(error.startsWith(pdf), qPrintable(error));
    }
};

// Q_OBJECT in a .cpp file needs its moc output included at the end of that file for the slots to
// be registered.
QTEST_MAIN(TestSheetRenderer)
#include "tst_sheetrenderer.moc"
