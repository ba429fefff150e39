/*
 * Checks loading and saving a sheet layout file with loadTabFile and saveTabFile: a sample layout
 * must read into the expected settings and write back byte for byte, a sheet using every setting
 * must survive a save and reload, and each malformed file must be refused with an exact message.
 * The file is JSON-style text whose "format" must be "qam-sheet", with maxCols, maxRows and lists
 * such as cells, columns, rows and spans. A failed load, whether the file is missing, bad or
 * unreadable, leaves the sheet empty, which fillSomething and verifyEmpty check by giving it
 * content first. Load messages name only the file, save messages the whole path.
 */
#include "framework/sheet/Sheet.h"
#include "framework/sheet/SheetFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qam;

namespace {

// Returns empty bytes when the file cannot be opened, so a missing copy compares as empty instead
// of stopping the test here.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opens and every byte is written; a short write counts as failure.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A sheet that is not empty, to see that a failed load empties it.
void fillSomething(Sheet &sheet)
{
    // A size, a cell text and a title, so verifyEmpty can see that each one is cleared.
    sheet.setMaxCols(3);
    sheet.setMaxRows(3);
    sheet.setText(1, 1, QStringLiteral("old"));
    sheet.setTitle(QStringLiteral("old"));
}

void verifyEmpty(const Sheet &sheet)
{
    QCOMPARE(sheet.maxCols(), 0);
    QCOMPARE(sheet.maxRows(), 0);
    // Size, the old cell and the old title are each checked because fillSomething set all three.
    QVERIFY(sheet.text(1, 1).isEmpty());
    QVERIFY(sheet.title().isEmpty());
}

} // namespace

class TestSheetFile : public QObject {
    Q_OBJECT

    QString samplePath() const { return QFINDTESTDATA("layouts/certificate.ss2"); }

private slots:
    void sampleReadsAsWritten()
    {
        Sheet sheet;
        QString error;
        QVERIFY2(loadTabFile(sheet, samplePath(), &error), qPrintable(error));
        QCOMPARE(sheet.title(), QStringLiteral("진단서"));
        QCOMPARE(sheet.maxCols(), 4);
        QCOMPARE(sheet.maxRows(), 6);
        QCOMPARE(sheet.columnWidth(1), 30.0);
        QCOMPARE(sheet.columnWidth(2), 40.0);
        // Widths and heights may be fractional, as 52.5 shows.
        QCOMPARE(sheet.columnWidth(4), 52.5);
        QCOMPARE(sheet.rowHeight(5), 30.0);
        // Heading texts live in row 0 and column 0, read back at (1, 0) and (0, 5).
        QCOMPARE(sheet.text(1, 0), QStringLiteral("항목"));
        QCOMPARE(sheet.text(0, 5), QStringLiteral("소견"));
        // The span is found from any cell inside it, here (4, 1) of a span four columns wide from
        // (1, 1).
        QCOMPARE(sheet.spanAt(4, 1), (std::optional<CellSpan>{{1, 1, 4, 1}}));
        QCOMPARE(sheet.printOptions(), PrintOptions::allOff());
        QCOMPARE(sheet.printFooter(), QStringLiteral("/c/p"));
        // QMarginsF takes left, top, right, bottom.
        QCOMPARE(sheet.marginsMm(), QMarginsF(15, 20, 15, 15));
        QCOMPARE(sheet.text(2, 2), QStringLiteral("홍길동"));
        // The stored text holds double quotes, a tab and a backslash, so the file's escaping must
        // read all three back exactly.
        QCOMPARE(sheet.text(4, 4), QStringLiteral("\"인용\"\t줄\\끝"));
        const CellFormat title = sheet.format(1, 1);
        QCOMPARE(title.fontFamily, QStringLiteral("바탕"));
        QCOMPARE(title.fontSize, 20.0);
        QVERIFY(title.bold);
        QCOMPARE(title.hAlign, HAlign::Centre);
        // 8438015 is the light orange of the colour test.
        QCOMPARE(sheet.format(1, 2).backColour, 8438015);
        QCOMPARE(sheet.format(1, 2).borders, CellBorders::box(BorderWeight::Thin));
        QCOMPARE(sheet.format(4, 2).type, CellType::ComboBox);
        QCOMPARE(sheet.format(4, 2).items, (QStringList{"남", "여"}));
        QCOMPARE(sheet.format(2, 2).editLength, 10);
        QCOMPARE(sheet.format(2, 5).borders.bottom, BorderWeight::Thick);
        // Heading cells carry formats as well as text: (3, 0) is bold.
        QVERIFY(sheet.format(3, 0).bold);
    }

    void sampleWritesBackByteForByte()
    {
        Sheet sheet;
        QString error;
        QVERIFY2(loadTabFile(sheet, samplePath(), &error), qPrintable(error));
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("diagprint2.ss2"));
        QVERIFY2(saveTabFile(sheet, copy, &error), qPrintable(error));
        // Compared line by line, so a difference shows where it is.
        QCOMPARE(QString::fromUtf8(readAll(copy)).split(QLatin1Char('\n')),
                 QString::fromUtf8(readAll(samplePath())).split(QLatin1Char('\n')));
        // The byte comparison catches what decoding and splitting could hide, such as bytes that
        // do not decode as UTF-8.
        QCOMPARE(readAll(copy), readAll(samplePath()));
    }

    void everySettingSurvivesSaveAndLoad()
    {
        Sheet sheet;
        sheet.setMaxCols(3);
        // 40 rows put the two-row span from row 39 against the last row and the formatted cell at
        // row 40 on the edge.
        sheet.setMaxRows(40);
        sheet.setTitle(QStringLiteral("목록"));
        sheet.setDefaultFont(QStringLiteral("돋움"), 9.5);
        sheet.setDefaultColumnWidth(17.25);
        sheet.setDefaultRowHeight(4.5);
        sheet.setSortKey(3);
        sheet.setSortKeyOrder(Sheet::SortDescending);
        // Alternating true and false, so two options read back in each other's place would show.
        sheet.setPrintOptions({true, false, true, false, true, false, true});
        sheet.setPrintFooter(QStringLiteral("/c쪽 /p"));
        sheet.setOrientation(PageOrientation::Landscape);
        sheet.setMarginsMm(QMarginsF(1, 2, 3, 4.5));
        sheet.setText(2, 0, QStringLiteral("이름"));
        sheet.setText(0, 7, QStringLiteral("합계"));
        // A zero column width and the heading row's height must be kept as set.
        sheet.setColumnWidth(3, 0);
        sheet.setRowHeight(0, 9);
        sheet.addSpan(1, 39, 3, 2);
        CellFormat f;
        f.foreColour = 16711680;
        f.backColour = 33023;
        f.bold = true;
        f.fontFamily = QStringLiteral("궁서");
        f.fontSize = 11;
        f.hAlign = HAlign::Right;
        f.vAlign = VAlign::Top;
        f.locked = true;
        f.type = CellType::ComboBox;
        // The empty middle item must survive, and the text set below holds CR LF and a control
        // character.
        f.items = QStringList{"가", "", "다"};
        f.editLength = 3;
        f.wordWrap = true;
        f.borders = {BorderWeight::Thick, BorderWeight::None, BorderWeight::Thin, BorderWeight::Thick};
        sheet.setFormat(3, 40, f);
        sheet.setText(3, 40, QStringLiteral("끝\r\n\u0001"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("diaglist.ss2"));
        QString error;
        QVERIFY2(saveTabFile(sheet, path, &error), qPrintable(error));
        Sheet loaded;
        QVERIFY2(loadTabFile(loaded, path, &error), qPrintable(error));
        QCOMPARE(loaded.maxCols(), 3);
        QCOMPARE(loaded.maxRows(), 40);
        QCOMPARE(loaded.title(), sheet.title());
        QCOMPARE(loaded.defaultFontFamily(), QStringLiteral("돋움"));
        QCOMPARE(loaded.defaultFontSize(), 9.5);
        QCOMPARE(loaded.defaultColumnWidth(), 17.25);
        QCOMPARE(loaded.defaultRowHeight(), 4.5);
        QCOMPARE(loaded.sortKey(), 3);
        QCOMPARE(loaded.sortKeyOrder(), Sheet::SortDescending);
        QCOMPARE(loaded.printOptions(), sheet.printOptions());
        QCOMPARE(loaded.printFooter(), sheet.printFooter());
        QCOMPARE(loaded.orientation(), PageOrientation::Landscape);
        QCOMPARE(loaded.marginsMm(), sheet.marginsMm());
        QCOMPARE(loaded.text(2, 0), QStringLiteral("이름"));
        QCOMPARE(loaded.text(0, 7), QStringLiteral("합계"));
        QCOMPARE(loaded.columnWidth(3), 0.0);
        QCOMPARE(loaded.rowHeight(0), 9.0);
        QCOMPARE(loaded.spans(), sheet.spans());
        // The whole format, items and borders included, must compare equal.
        QCOMPARE(loaded.format(3, 40), f);
        QCOMPARE(loaded.text(3, 40), sheet.text(3, 40));
        // Writing the reloaded sheet must give the very bytes saved, so the saved text depends
        // only on the sheet's settings.
        QCOMPARE(sheetLayoutText(loaded), readAll(path));
    }

    void missingFileEmptiesTheSheetWithoutError()
    {
        Sheet sheet;
        fillSomething(sheet);
        QTemporaryDir dir;
        QString error = QStringLiteral("stale");
        // A missing file is not reported: the load returns false, clears the stale message and
        // empties the sheet, unlike the bad and unreadable files below.
        QVERIFY(!loadTabFile(sheet, dir.filePath(QStringLiteral("diagprint9.ss2")), &error));
        QVERIFY(error.isEmpty());
        verifyEmpty(sheet);
    }

    void badFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("expected"); // what is wrong, after "diagprint2.ss2 파일을 읽을 수 없습니다: "
        const QByteArray head = "{\n    \"format\": \"qam-sheet\",\n    \"maxCols\": 2,\n    \"maxRows\": 2,\n";
        QTest::newRow("missing comma") << QByteArray("{\n    \"format\": \"qam-sheet\"\n    \"maxCols\": 2\n}\n")
                                       << QStringLiteral("3번째 줄: 객체의 항목 뒤에 ',' 또는 '}'가 없습니다.");
        QTest::newRow("bare word") << head + "    \"title\": 진단서\n}\n"
                                   << QStringLiteral("5번째 줄: 값이 잘못되었습니다 (숫자나 true, false가 아닌 글자는 \"...\"로 감쌉니다).");
        QTest::newRow("cut short") << head + "    \"cells\": [\n        {\"col\": 1, \"row\": 1}\n"
                                   << QStringLiteral("7번째 줄: 목록의 값 뒤에 ',' 또는 ']'가 없습니다.");
        QTest::newRow("not an object") << QByteArray("[1, 2]\n")
                                       << QStringLiteral("1번째 줄: 양식 전체가 하나의 객체 {...}여야 합니다.");
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("1번째 줄: 값이 없거나 잘못되었습니다.");
        // Well-formed text without the "format" tag is refused with no line number.
        QTest::newRow("not a layout") << QByteArray("{\"maxCols\": 2}")
                                      << QStringLiteral("시트 양식이 아닙니다 (\"format\" 값이 \"qam-sheet\"이어야 합니다).");
        QTest::newRow("unknown key") << head + "    \"cells\": [{\"col\": 1, \"row\": 1, \"bolt\": true}]\n}\n"
                                     << QStringLiteral("\"cells\" 목록 1번째 항목: \"bolt\"은(는) 알 수 없는 항목입니다.");
        // Columns run from 0, the heading column, to maxCols, so col 3 on a 2-column sheet is off;
        // entries are counted from 1, naming the second.
        QTest::newRow("cell off the sheet")
            << head + "    \"cells\": [{\"col\": 1, \"row\": 1}, {\"col\": 3, \"row\": 1}]\n}\n"
            << QStringLiteral("\"cells\" 목록 2번째 항목: \"col\" 값은 0부터 2까지의 정수여야 합니다.");
        QTest::newRow("cell without address") << head + "    \"cells\": [{\"text\": \"x\"}]\n}\n"
                                              << QStringLiteral("\"cells\" 목록 1번째 항목: \"col\" 값이 없습니다.");
        QTest::newRow("entry not an object") << head + "    \"rows\": [3]\n}\n"
                                             << QStringLiteral("\"rows\" 목록 1번째 항목: 객체 {...}여야 합니다.");
        QTest::newRow("wrong kind") << head + "    \"print\": {\"colour\": 1}\n}\n"
                                    << QStringLiteral("\"print\": \"colour\" 값은 true 또는 false여야 합니다.");
        QTest::newRow("negative size") << head + "    \"defaultFont\": {\"size\": -1}\n}\n"
                                       << QStringLiteral("\"defaultFont\": \"size\" 값은 0 이상의 수여야 합니다.");
        QTest::newRow("number for a text") << head + "    \"page\": {\"footer\": 1}\n}\n"
                                           << QStringLiteral("\"page\": \"footer\" 값은 문자열 \"...\"이어야 합니다.");
        QTest::newRow("list for an object") << head + "    \"page\": {\"margins\": []}\n}\n"
                                            << QStringLiteral("\"page\": \"margins\" 값은 객체 {...}여야 합니다.");
        // A number written as a string is refused where a number is expected.
        QTest::newRow("margin of the wrong kind") << head + "    \"page\": {\"margins\": {\"left\": \"5\"}}\n}\n"
                                                  << QStringLiteral("\"page\"의 \"margins\": \"left\" 값은 0 이상의 수여야 합니다.");
        QTest::newRow("object for a list") << head + "    \"cells\": {}\n}\n"
                                           << QStringLiteral("\"cells\" 값은 목록 [...]이어야 합니다.");
        QTest::newRow("items not texts") << head + "    \"cells\": [{\"col\": 1, \"row\": 1, \"items\": [1]}]\n}\n"
                                         << QStringLiteral("\"cells\" 목록 1번째 항목: \"items\" 값은 문자열의 목록이어야 합니다.");
        QTest::newRow("unknown word") << head + "    \"cells\": [{\"col\": 1, \"row\": 1, \"align\": \"middle\"}]\n}\n"
                                      << QStringLiteral(
                                             "\"cells\" 목록 1번째 항목: \"align\" 값은 left, centre, right 중 하나여야 합니다.");
        QTest::newRow("unknown border")
            << head + "    \"cells\": [{\"col\": 1, \"row\": 1, \"borders\": {\"left\": \"dotted\"}}]\n}\n"
            << QStringLiteral("\"cells\" 목록 1번째 항목의 \"borders\": \"left\" 값은 none, thin, thick 중 하나여야 합니다.");
        // Heading text belongs in "columns" and "rows", not in a cell of row 0.
        QTest::newRow("heading text in a cell")
            << head + "    \"cells\": [{\"col\": 1, \"row\": 0, \"text\": \"x\"}]\n}\n"
            << QStringLiteral("\"cells\" 목록 1번째 항목: 머리글의 글자는 \"columns\"와 \"rows\"에 적습니다.");
        // The row-heading column and the heading row take no heading of their own.
        QTest::newRow("heading of the row-heading column")
            << head + "    \"columns\": [{\"col\": 0, \"heading\": \"x\"}]\n}\n"
            << QStringLiteral("\"columns\" 목록 1번째 항목: 행 머리글 열(0열)에는 제목을 둘 수 없습니다.");
        QTest::newRow("heading of the heading row")
            << head + "    \"rows\": [{\"row\": 0, \"heading\": \"x\"}]\n}\n"
            << QStringLiteral("\"rows\" 목록 1번째 항목: 머리글 행(0행)에는 제목을 둘 수 없습니다. 열 제목은 \"columns\"에 적습니다.");
        // The allowed count is what fits from the span's column to maxCols: from col 2 on a
        // 2-column sheet that is 2 - 2 + 1 = 1, so cols 2 is refused.
        QTest::newRow("span off the sheet")
            << head + "    \"spans\": [{\"col\": 2, \"row\": 1, \"cols\": 2}]\n}\n"
            << QStringLiteral("\"spans\" 목록 1번째 항목: \"cols\" 값은 1부터 1까지의 정수여야 합니다.");
        // A sheet bigger than any window or print needs would make an edited file run printing away.
        const auto sized = [](int cols, int rows) {
            return QStringLiteral("{\n    \"format\": \"qam-sheet\",\n    \"maxCols\": %1,\n    \"maxRows\": %2\n}\n")
                .arg(cols)
                .arg(rows)
                .toUtf8();
        };
        // With both sizes too large, the message names maxCols.
        QTest::newRow("a million by a million") << sized(1000000, 1000000)
                                                << QStringLiteral("\"maxCols\" 값은 0부터 300까지의 정수여야 합니다.");
        // The limits are 300 columns and 10000 rows; one past either is refused, while
        // largestSheetLoads shows the limits themselves load.
        QTest::newRow("one row too many") << sized(2, 10001)
                                          << QStringLiteral("\"maxRows\" 값은 0부터 10000까지의 정수여야 합니다.");
        QTest::newRow("one column too many") << sized(301, 2)
                                             << QStringLiteral("\"maxCols\" 값은 0부터 300까지의 정수여야 합니다.");
    }
    // Every refusal is one Korean sentence for the user, naming the file (not its folder) and what is wrong.
    void badFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("diagprint2.ss2"));
        QVERIFY(writeAll(path, contents));
        Sheet sheet;
        // Filled before loading so that a refusal must also empty it.
        fillSomething(sheet);
        QString error;
        QVERIFY(!loadTabFile(sheet, path, &error));
        // Compared whole, prefix included, so any change of wording fails.
        QCOMPARE(error, QStringLiteral("diagprint2.ss2 파일을 읽을 수 없습니다: ") + expected);
        verifyEmpty(sheet);
    }

    void unreadableFileNamesIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("diaglist.ss2"));
        // A folder at the path exists but cannot be read as a file, and unlike a missing file this
        // is reported.
        QVERIFY(QDir().mkdir(path)); // there, but nothing a layout can be read from
        Sheet sheet;
        fillSomething(sheet);
        QString error;
        QVERIFY(!loadTabFile(sheet, path, &error));
        QCOMPARE(error, QStringLiteral("diaglist.ss2 파일을 읽을 수 없습니다: 파일을 열 수 없습니다."));
        verifyEmpty(sheet);
    }

    void largestSheetLoads()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("diaglist.ss2"));
        // Both limits at once, with a cell in the very last place, (300, 10000).
        QVERIFY(writeAll(path, "{\"format\": \"qam-sheet\", \"maxCols\": 300, \"maxRows\": 10000,"
                               " \"cells\": [{\"col\": 300, \"row\": 10000, \"text\": \"끝\"}]}"));
        Sheet sheet;
        QString error;
        QVERIFY2(loadTabFile(sheet, path, &error), qPrintable(error));
        QCOMPARE(sheet.maxCols(), 300);
        QCOMPARE(sheet.maxRows(), 10000);
        QCOMPARE(sheet.text(300, 10000), QStringLiteral("끝"));
    }

    void unwritableFileNamesIt()
    {
        Sheet sheet;
        QTemporaryDir dir;
        // Saving into a folder that does not exist must fail.
        const QString path = dir.filePath(QStringLiteral("no-such-folder/diaglist.ss2"));
        QString error;
        QVERIFY(!saveTabFile(sheet, path, &error));
        // Unlike a load, the save message starts with the full path and ": ".
        QVERIFY2(error.startsWith(path + QStringLiteral(": ")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestSheetFile)
#include "tst_sheetfile.moc"
