#include "framework/seams/PrintTarget.h"
#include "framework/sheet/Sheet.h"
#include "support/TempClinic.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace qam;

namespace {
QString pdfText(const QString &file)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    pdftotext.waitForFinished(20000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}
} // namespace

class TestPrintTarget : public QObject {
    Q_OBJECT

private slots:
    void pdfFilesAreNamedAfterDocumentReferenceAndCopy()
    {
        TempClinic clinic;
        Sheet sheet;
        sheet.setMaxCols(3);
        sheet.setMaxRows(3);
        sheet.setText(2, 2, QStringLiteral("홍길동 일반진단서"));
        PdfFolderPrintTarget target(clinic.path("out"));
        QString error;
        const PrintJob first{QStringLiteral("diagprint2"), QStringLiteral("2026-0001"), 1};
        QVERIFY2(target.print(sheet, first, &error), qPrintable(error));
        QCOMPARE(target.lastFile(), clinic.path("out/diagprint2 2026-0001 (1).pdf"));
        QVERIFY(pdfText(target.lastFile()).contains(QStringLiteral("홍길동 일반진단서")));
        QVERIFY(target.print(sheet, first, &error));
        QCOMPARE(target.lastFile(), clinic.path("out/diagprint2 2026-0001 (1) 2.pdf")); // an earlier print is kept
        QVERIFY(target.print(sheet, {QStringLiteral("../../evil"), QStringLiteral("a/b"), 2}, &error));
        QVERIFY(target.lastFile().startsWith(clinic.path("out/")));
        QCOMPARE(QDir(clinic.path("out")).entryList(QDir::Files).size(), 3);
    }

    void theDefaultFolderFollowsTheSetting()
    {
        TempClinic clinic;
        setPdfFolder(clinic.path("chosen"));
        QCOMPARE(pdfFolder(), clinic.path("chosen"));
        Sheet sheet;
        sheet.setMaxCols(1);
        sheet.setMaxRows(1);
        QString error;
        QVERIFY(printTarget().print(sheet, {QStringLiteral("list"), {}, 1}, &error));
        QVERIFY(QFile::exists(clinic.path("chosen/list (1).pdf")));
        setPdfFolder({});
        QCOMPARE(pdfFolder(), qEnvironmentVariable("QAM_PRINT_TO").isEmpty() ? clinic.path("prints")
                                                                               : qEnvironmentVariable("QAM_PRINT_TO"));
    }
};

QTEST_MAIN(TestPrintTarget)
#include "tst_printtarget.moc"
