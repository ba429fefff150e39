// The doctor's seal stamped over the "(인)" of a printed sheet: where the renderer finds a signing mark, that the
// seal sits on its "인" however the cell aligns or shrinks the text, at the seal's size, over the text without
// hiding it, on every page that has a mark and nowhere else.
#include "framework/sheet/Sheet.h"
#include "framework/sheet/SheetRenderer.h"
#include "support/SealPixels.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qam;
using namespace sealpixels;

namespace {
constexpr int Dpi = 100;
constexpr double PixelsPerMm = Dpi / 25.4;
constexpr double SealWidthMm = 12, SealHeightMm = 15; // a 240 x 300 picture at the usual 15 mm
const QString Doctor = QStringLiteral("의사성명 : 김 한 빛 (인)");

QRect pixelsOf(const QRectF &mm)
{
    return QRectF(mm.topLeft() * PixelsPerMm, mm.size() * PixelsPerMm).toAlignedRect();
}

// One wide column of 10 mm rows on A4 with 10 mm margins, no grid: only the texts put in print.
void plainSheet(Sheet &sheet, int rows, double columnMm)
{
    sheet.setMaxCols(1);
    sheet.setMaxRows(rows);
    sheet.setColumnWidth(1, columnMm);
    sheet.setDefaultRowHeight(10);
    sheet.setDefaultFont(QStringLiteral("바탕"), 12);
    sheet.setPrintOptions(PrintOptions::allOff());
}

// With QAM_KEEP_PRINTS set to a folder, a printed PDF is copied there to be looked at.
void keep(const QString &pdf, const QString &name)
{
    const QString folder = qEnvironmentVariable("QAM_KEEP_PRINTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QFile::remove(QDir(folder).filePath(name));
    QFile::copy(pdf, QDir(folder).filePath(name));
}

RenderOptions withSeal()
{
    RenderOptions options;
    options.seal = sealPicture(240, 300);
    return options;
}
} // namespace

class TestSealStamp : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void signingMarksAreFound_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("places");
        QTest::newRow("(인)") << "의사성명 : 김한빛 (인)" << QList<int>{12};
        QTest::newRow("( 인 )") << "김한빛 ( 인 )" << QList<int>{6};
        QTest::newRow("(서명 또는 인)") << "성명 : 김한빛  (서명 또는 인)" << QList<int>{17};
        QTest::newRow("(서명또는인)") << "성명:김한빛 (서명또는인)" << QList<int>{12};
        QTest::newRow("(서명 또는 날인)") << "담당의사 : 김한빛  (서명 또는 날인)" << QList<int>{20};
        QTest::newRow("two doctors") << "(인) 과 (인)" << QList<int>{1, 7};
        QTest::newRow("no parentheses") << "의사성명 : 김한빛 인" << QList<int>{};
        QTest::newRow("people counted") << "출생 2인(남 1인, 여 1인)" << QList<int>{};
        QTest::newRow("a name in parentheses") << "(인영)" << QList<int>{};
        QTest::newRow("nothing") << "" << QList<int>{};
    }
    void signingMarksAreFound()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, places);
        QCOMPARE(sealPlaces(text), places);
        for (const int place : places)
            QCOMPARE(text.at(place), QChar(u'인'));
    }

    void sealSitsOnTheMark_data()
    {
        QTest::addColumn<int>("align");        // HAlign
        QTest::addColumn<double>("columnMm");  // narrower than the text at 14 pt: it shrinks
        QTest::addColumn<double>("pointSize");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<QString>("text");
        QTest::newRow("left") << int(HAlign::Left) << 180.0 << 12.0 << false << Doctor;
        QTest::newRow("centre") << int(HAlign::Centre) << 180.0 << 12.0 << false << Doctor;
        QTest::newRow("right") << int(HAlign::Right) << 180.0 << 12.0 << false << Doctor;
        QTest::newRow("shrunk to fit") << int(HAlign::Right) << 40.0 << 14.0 << false << Doctor;
        QTest::newRow("second of two lines, centred")
            << int(HAlign::Centre) << 180.0 << 11.0 << true << QStringLiteral("의료기관 : 한빛의원\r\n") + Doctor;
    }
    void sealSitsOnTheMark()
    {
        QFETCH(int, align);
        QFETCH(double, columnMm);
        QFETCH(double, pointSize);
        QFETCH(bool, wrap);
        QFETCH(QString, text);
        Sheet sheet;
        plainSheet(sheet, 12, columnMm);
        sheet.setRowHeight(5, 14);
        sheet.setText(1, 5, text);
        sheet.setFont(1, 5, QStringLiteral("바탕"), pointSize);
        sheet.setAlignment(1, 5, HAlign(align));
        sheet.setWordWrap(1, 5, wrap);
        sheet.setText(1, 9, QStringLiteral("위와 같이 진단함."));

        const QString plain = m_dir.filePath(QStringLiteral("plain.pdf")), sealed = m_dir.filePath(QStringLiteral("sealed.pdf"));
        QString error;
        QVERIFY2(renderToPdf(sheet, plain, &error), qPrintable(error));
        QVERIFY2(renderToPdf(sheet, sealed, &error, withSeal()), qPrintable(error));
        keep(sealed, QStringLiteral("seal-%1.pdf").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
        const QList<QImage> without = pageImages(plain, m_dir.path(), Dpi);
        const QList<QImage> with = pageImages(sealed, m_dir.path(), Dpi);
        QCOMPARE(without.size(), 1);
        QCOMPARE(with.size(), 1);

        // Without a seal the page has no red at all.
        QCOMPARE(redOn(without.first()).count, 0);

        // The seal's red is centred on the "인" (the middle of "(인)") within 1 mm, at the seal's size.
        const QList<std::pair<int, QRectF>> marks = wordPlaces(sealed, QStringLiteral("(인)"));
        QCOMPARE(marks.size(), 1);
        const QPointF mark = marks.first().second.center() * PixelsPerMm;
        const Ink red = redOn(with.first());
        QVERIFY2(red.count > 500, qPrintable(QString::number(red.count)));
        const QPointF centre = QRectF(red.bounds).center();
        QVERIFY2(QLineF(centre, mark).length() <= 1 * PixelsPerMm,
                 qPrintable(QStringLiteral("seal at (%1, %2) px, (인) at (%3, %4) px")
                                .arg(centre.x()).arg(centre.y()).arg(mark.x()).arg(mark.y())));
        QVERIFY2(qAbs(red.bounds.height() / PixelsPerMm - SealHeightMm) <= 1, qPrintable(QString::number(red.bounds.height())));
        QVERIFY2(qAbs(red.bounds.width() / PixelsPerMm - SealWidthMm) <= 1, qPrintable(QString::number(red.bounds.width())));

        // No red anywhere but there.
        const QRect seal = pixelsOf(QRectF(mark / PixelsPerMm - QPointF(SealWidthMm / 2 + 2, SealHeightMm / 2 + 2),
                                           QSizeF(SealWidthMm + 4, SealHeightMm + 4)));
        QCOMPARE(redOn(with.first(), seal).count, red.count);

        // The text is still there: in the seal's place, what the ring does not cover shows through; beside it, all
        // of it; the other rows are untouched.
        const int underSeal = darkIn(without.first(), seal);
        QVERIFY(underSeal > 20);
        QVERIFY2(darkIn(with.first(), seal) * 2 >= underSeal,
                 qPrintable(QStringLiteral("%1 of %2").arg(darkIn(with.first(), seal)).arg(underSeal)));
        const QRect row5 = pixelsOf(QRectF(10, 50, columnMm, 14));
        const QRect leftOfSeal(row5.left(), row5.top(), std::max(0, seal.left() - row5.left()), row5.height());
        QCOMPARE(darkIn(with.first(), leftOfSeal), darkIn(without.first(), leftOfSeal));
        const QRect otherRow = pixelsOf(QRectF(10, 95, columnMm, 10));
        QVERIFY(darkIn(without.first(), otherRow) > 20);
        QCOMPARE(darkIn(with.first(), otherRow), darkIn(without.first(), otherRow));
    }

    // A sheet of three pages with the mark on the first and the last: the seal on those two only; and a text
    // without a mark gets none.
    void everyPageWithAMarkIsStamped()
    {
        Sheet sheet;
        plainSheet(sheet, 60, 180); // 27 rows a page
        sheet.setText(1, 20, Doctor);
        sheet.setText(1, 40, QStringLiteral("의사성명 : 김 한 빛"));
        sheet.setAlignment(1, 58, HAlign::Centre);
        sheet.setText(1, 58, Doctor);
        QCOMPARE(pageCount(sheet), 3);
        const QString pdf = m_dir.filePath(QStringLiteral("pages.pdf"));
        QString error;
        QVERIFY2(renderToPdf(sheet, pdf, &error, withSeal()), qPrintable(error));
        const QList<QImage> pages = pageImages(pdf, m_dir.path(), Dpi);
        QCOMPARE(pages.size(), 3);
        const QList<std::pair<int, QRectF>> marks = wordPlaces(pdf, QStringLiteral("(인)"));
        QCOMPARE(marks.size(), 2);
        QList<int> stamped;
        for (int page = 1; page <= 3; ++page) {
            const Ink red = redOn(pages.at(page - 1));
            if (red.count == 0)
                continue;
            stamped << page;
            const auto mark = std::find_if(marks.cbegin(), marks.cend(), [page](const auto &m) { return m.first == page; });
            QVERIFY(mark != marks.cend());
            QVERIFY(QLineF(QRectF(red.bounds).center(), mark->second.center() * PixelsPerMm).length() <= 1 * PixelsPerMm);
        }
        QCOMPARE(stamped, (QList<int>{1, 3}));
    }

    // The doctor's seal goes only where the row names the doctor: another person's "(인)" is left to be signed.
    void onlyTheOwnersMarkIsStamped()
    {
        Sheet sheet;
        plainSheet(sheet, 12, 180);
        sheet.setText(1, 3, Doctor);
        sheet.setText(1, 8, QStringLiteral("조산사 : 박 조 산 (인)"));
        RenderOptions options = withSeal();
        options.sealOwner = QStringLiteral("김한빛");
        const QString pdf = m_dir.filePath(QStringLiteral("owner.pdf"));
        QString error;
        QVERIFY2(renderToPdf(sheet, pdf, &error, options), qPrintable(error));
        const QList<QImage> pages = pageImages(pdf, m_dir.path(), Dpi);
        QCOMPARE(pages.size(), 1);
        const QList<std::pair<int, QRectF>> marks = wordPlaces(pdf, QStringLiteral("(인)"));
        QCOMPARE(marks.size(), 2);
        const Ink red = redOn(pages.first());
        QVERIFY(red.count > 500);
        const QPointF doctors = marks.at(0).second.center() * PixelsPerMm;
        QVERIFY(QLineF(QRectF(red.bounds).center(), doctors).length() <= 1 * PixelsPerMm);
        QVERIFY(qAbs(red.bounds.height() / PixelsPerMm - SealHeightMm) <= 1); // one seal, not two
    }

    // Rendered as an image too (the print preview), the seal is there.
    void previewImageShowsTheSeal()
    {
        Sheet sheet;
        plainSheet(sheet, 10, 180);
        sheet.setText(1, 3, Doctor);
        QCOMPARE(redOn(renderPageImage(sheet, 1, Dpi)).count, 0);
        const Ink red = redOn(renderPageImage(sheet, 1, Dpi, withSeal()));
        QVERIFY(red.count > 500);
        QVERIFY(qAbs(red.bounds.height() / PixelsPerMm - SealHeightMm) <= 1);
    }
};

QTEST_MAIN(TestSealStamp)
#include "tst_sealstamp.moc"
