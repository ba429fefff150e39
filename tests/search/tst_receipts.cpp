#include "core/KoreanText.h"
#include "core/Setup.h"
#include "framework/seams/PrintTarget.h"
#include "framework/sheet/Sheet.h"
#include "search/Receipts.h"
#include "support/TempClinic.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace qam;

namespace {
ReceiptData receiptOf(int lines)
{
    ReceiptData data{"100001", "홍길동", {}};
    for (int i = 0; i < lines; ++i)
        data.lines.append({QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate), 1000 * (i + 1), 0, 0, 0, 1});
    return data;
}
} // namespace

class TestReceipts : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Setup::clear();
        Setup::setText(6, "한빛의원");
        Setup::setText(4, "123-45-67890");
        Setup::setText(12, "23 가정의학과");
    }

    void amounts()
    {
        QCOMPARE(sheetAmount(123456789), QStringLiteral("1,2345,6789"));
        QCOMPARE(sheetAmount(5000), QStringLiteral("5000"));
        QCOMPARE(posAmount(1234567), QStringLiteral("1,234,567"));
        QCOMPARE(posAmount(0), QStringLiteral("0"));
    }

    void sheetPagesOfThirteenLines()
    {
        const ReceiptData data = receiptOf(27);
        QCOMPARE(receiptPages(data), 3);
        Sheet sheet;
        QStringList marks;
        for (int page = 1; page <= 3; ++page) {
            fillReceiptSheet(sheet, 1, data, QDate(2026, 12, 12), page);
            marks << sheet.text(6, 9);
        }
        QCOMPARE(marks, (QStringList{"3-1", "3-2", "3-3"}));
        QCOMPARE(sheet.text(2, 12), QStringLiteral("2026-01-27 진료비")); // the last page holds line 27 alone
        QVERIFY(sheet.text(2, 13).isEmpty());
        QCOMPARE(sheet.text(7, 25), sheetAmount(27000));
        QCOMPARE(sheet.text(4, 5), QStringLiteral("한빛의원"));
        QCOMPARE(sheet.text(7, 7), QStringLiteral("가정의학과"));
        fillReceiptSheet(sheet, 1, receiptOf(1), QDate(2026, 12, 12), 1);
        QVERIFY(sheet.text(6, 9).isEmpty()); // one page needs no page mark
    }

    void totalAndList()
    {
        Sheet sheet;
        fillReceiptSheet(sheet, 2, receiptOf(3), QDate(2026, 12, 12));
        QCOMPARE(sheet.text(7, 25), sheetAmount(6000));
        QCOMPARE(sheet.text(2, 13), QStringLiteral("(2026-01-01~2026-01-03)"));
        fillReceiptSheet(sheet, 2, receiptOf(1), QDate(2026, 12, 12));
        QCOMPARE(sheet.text(2, 13), QStringLiteral("(2026-01-01)"));

        ReceiptData data = receiptOf(2);
        data.lines[1].unpaid = 500;
        data.lines[1].collected = 200;
        fillReceiptSheet(sheet, 3, data, QDate(2026, 12, 12));
        QCOMPARE(sheet.text(1, 3), QStringLiteral(" 합    계 "));
        QCOMPARE(sheet.text(2, 3), QStringLiteral("3000"));
        QCOMPARE(sheet.text(1, 4), QStringLiteral(" 실수납금 "));
        QCOMPARE(sheet.text(2, 4), QStringLiteral("2700"));
    }

    void receiptPrinterPages()
    {
        const QString text = fromCp949(receiptPrinterText(1, receiptOf(27), QDate(2026, 12, 12)));
        QVERIFY(text.contains(QStringLiteral("위 금액을 영수함.(1/3)")));
        QVERIFY(text.contains(QStringLiteral("위 금액을 영수함.(2/3)")));
        QVERIFY(text.contains(QStringLiteral("위 금액을 영수함.(3/3)")));
        QVERIFY(text.contains(QString(QChar(27)) + "W1   영 수 증 " + QChar(27) + "W0"));
        QVERIFY(text.contains(QStringLiteral("2026-01-27 진료비    ") + QStringLiteral("27,000").rightJustified(12)));
        QVERIFY(fromCp949(receiptPrinterText(1, receiptOf(2), QDate(2026, 12, 12))).contains("(1/1)"));
        const QByteArray bytes = receiptPrinterText(2, receiptOf(2), QDate(2026, 12, 12));
        QVERIFY(bytes.contains(toCp949(QStringLiteral("영 수 액 : \\3000원"))));
        QVERIFY(receiptPrinterText(3, ReceiptData{}, QDate(2026, 12, 12)).trimmed().isEmpty());
    }

    void rawTextGoesToTheConfiguredDevice()
    {
        TempClinic clinic;
        const QString device = clinic.path("lpt1");
        qputenv("QAM_LPT1", device.toLocal8Bit());
        const QByteArray text = receiptPrinterText(2, receiptOf(1), QDate(2026, 12, 12));
        QVERIFY(writeToReceiptPort(1, text));
        QFile written(device);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), text);
        qputenv("QAM_LPT1", clinic.path("missing/folder/lpt1").toLocal8Bit());
        QVERIFY(!writeToReceiptPort(1, text)); // reported as "Printer Power Check!" by the window
        qunsetenv("QAM_LPT1");
        QCOMPARE(receiptPortDevice(2), qEnvironmentVariable("QAM_LPT2", "/dev/lp1"));
    }

    void aReceiptPrintsToPdfWithKoreanText()
    {
        TempClinic clinic;
        Sheet sheet;
        fillReceiptSheet(sheet, 2, receiptOf(3), QDate(2026, 12, 12));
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
