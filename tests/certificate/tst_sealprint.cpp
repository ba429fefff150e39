// A certificate printed from its window on a clinic whose doctor has a seal (set with the real qamdb seal set)
// carries the seal over its footer's "(인)" in the archived copy, the very file a printer is sent; without a
// seal it prints as ever, with no red on it.
#include "certificates/FrmDiagnose2.h"
#include "core/SealImages.h"
#include "core/Setup.h"
#include "core/archive/CertificateArchive.h"
#include "CertificateTestSupport.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"
#include "support/SealPixels.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

using namespace qam;
using namespace certificatetest;
using namespace sealpixels;

namespace {
// Pages are rendered at 100 dpi, so one millimetre is 100 / 25.4 ≈ 3.94 pixels and the 15 mm seal
// spans about 59 pixels.
constexpr int Dpi = 100;
constexpr double PixelsPerMm = Dpi / 25.4;
constexpr double SealMm = 15; // a square picture: 15 x 15 mm

// Runs the QAMDB program with stdout and stderr merged. It returns -1 if the program does not
// finish within 30 seconds or crashes, and in that case output is left untouched. Otherwise it
// stores the output and returns the exit code.
int runQamdb(const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(QAMDB), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    *output = QString::fromUtf8(process.readAll());
    return process.exitCode();
}
} // namespace

class TestSealPrint : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString m_chart;
    QString file(const QString &relative) const { return m_clinic.file(relative); }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        // The first chart by code, trimmed; the slot needs only one patient who exists.
        m_chart = row(file("db/Person.mdb"), "select code from person order by code limit 1").value("code").toString().trimmed();
        QVERIFY(!m_chart.isEmpty());
        QFile picture(file("seal.png"));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        // A 300 x 300 pixel seal picture is written into the clinic folder for the qamdb call to
        // set.
        QVERIFY(sealPicture(300, 300).save(&picture, "PNG"));
    }

    void sealOverTheFooter_data()
    {
        QTest::addColumn<bool>("sealed");
        // Row order matters: nothing here removes the seal once set, so the unsealed row must run
        // first.
        QTest::newRow("no seal") << false;
        QTest::newRow("seal set with qamdb") << true;
    }
    void sealOverTheFooter()
    {
        QFETCH(bool, sealed);
        if (sealed) {
            QString said;
            // The output must name the seal path SealImages::PathFor gives for the clinic's
            // licence number.
            QCOMPARE(runQamdb({"seal", "set", "--root", m_clinic.root(), file("seal.png")}, &said), 0);
            QVERIFY2(said.contains(SealImages::PathFor(Setup::text(Setup::LicenceNumber))), qPrintable(said));
        }
        // The clinic doctor's seal is empty exactly when the row sets none.
        QCOMPARE(SealImages::ClinicDoctorSeal().isEmpty(), !sealed);

        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose2 window;
        showActive(window);
        window.applyHandOff(m_chart);
        messages.expect("일반진단서를 출력 합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        // The newest certarchive row by rowid is the file this print archived.
        const QString copy = QDir(Archive::folder())
                                 .filePath(row(file("db/Diagnose.mdb"), "select filename from certarchive order by rowid desc")
                                               .value("filename")
                                               .toString());
        QVERIFY(QFileInfo::exists(copy));
        keepPrint(copy, sealed ? QStringLiteral("seal-general.pdf") : QStringLiteral("seal-general-none.pdf"));
        QCOMPARE(printer.jobs.size(), 1);

        QTemporaryDir folder;
        const QList<QImage> pages = pageImages(copy, folder.path(), Dpi);
        QCOMPARE(pages.size(), 1);
        const Ink red = redOn(pages.first());
        const QString text = pdfText(copy);
        QVERIFY2(text.contains(QStringLiteral("의사성명")) && text.contains(Setup::text(Setup::DoctorName)), qPrintable(text));
        if (!sealed) {
            // With no seal, the page must have no red pixels at all.
            QCOMPARE(red.count, 0);
            return;
        }
        // The footer's one "(인)", with the seal's red centred on it at the seal's size, and nowhere else.
        const QList<std::pair<int, QRectF>> marks = wordPlaces(copy, QStringLiteral("(인)"));
        QCOMPARE(marks.size(), 1);
        // wordPlaces gives positions in millimetres, which are scaled here into page pixels.
        const QPointF mark = marks.first().second.center() * PixelsPerMm;
        // Requiring over 500 red pixels rules out a few stray red dots passing for the seal.
        QVERIFY2(red.count > 500, qPrintable(QString::number(red.count)));
        const QPointF centre = QRectF(red.bounds).center();
        // The red area's centre must lie within 1 mm of the "(인)" mark's centre.
        QVERIFY2(QLineF(centre, mark).length() <= 1 * PixelsPerMm,
                 qPrintable(QStringLiteral("seal at (%1, %2) px, (인) at (%3, %4) px")
                                .arg(centre.x()).arg(centre.y()).arg(mark.x()).arg(mark.y())));
        QVERIFY2(qAbs(red.bounds.height() / PixelsPerMm - SealMm) <= 1, qPrintable(QString::number(red.bounds.height())));
        QVERIFY2(qAbs(red.bounds.width() / PixelsPerMm - SealMm) <= 1, qPrintable(QString::number(red.bounds.width())));
        // Reach is half the seal plus 2 mm, (7.5 + 2) × 3.94 ≈ 37 pixels. Equal red counts inside
        // that square and on the whole page mean no red lies anywhere else.
        const double reach = (SealMm / 2 + 2) * PixelsPerMm;
        const QRect seal = QRectF(mark - QPointF(reach, reach), mark + QPointF(reach, reach)).toAlignedRect();
        QCOMPARE(redOn(pages.first(), seal).count, red.count);
    }
};

QTEST_MAIN(TestSealPrint)
#include "tst_sealprint.moc"
