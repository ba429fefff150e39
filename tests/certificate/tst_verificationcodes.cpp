// Every kind of certificate, stored and printed through its window on a clinic with a signing key, carries on
// every page a QR code that reads back off the page image (pdftoppm, as a scanner would give it) and proves, at
// the clinic, that very print: the clinic, the kind, the number and the day; its short code finds the same print.
#include "core/CertificateKinds.h"
#include "core/Setup.h"
#include "core/archive/CertificateArchive.h"
#include "core/archive/CertificateEvents.h"
#include "core/verification/CertificateCheck.h"
#include "core/verification/ClinicKey.h"
#include "framework/verification/QrCode.h"
#include "CertificateTestSupport.h"
#include "KindWindows.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qam;
using namespace certificatetest;

class TestVerificationCodes : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString m_chart;
    ClinicKey::PublicKey m_key;

    QString file(const QString &relative) const { return m_clinic.file(relative); }

    // Each page of a PDF as a PNG image, the way a scanner hands a page over.
    static QStringList pageImages(const QString &pdf, const QString &folder)
    {
        QProcess pdftoppm;
        pdftoppm.start("pdftoppm", {"-r", "150", "-gray", "-png", pdf, folder + "/page"});
        if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
            return {};
        QStringList images;
        for (const QString &name : QDir(folder).entryList({"page*.png"}, QDir::Files, QDir::Name))
            images.append(folder + u'/' + name);
        return images;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        QCOMPARE(ClinicKey::Init(Setup::text(Setup::InstitutionNumber), Setup::text(Setup::InstitutionName)), QString());
        const auto key = ClinicKey::ClinicPublicKey(&error);
        QVERIFY2(key, qPrintable(error));
        m_key = *key;
        m_chart = row(file("db/Person.mdb"), "select code from person order by code limit 1").value("code").toString().trimmed();
        QVERIFY(!m_chart.isEmpty());
    }

    void everyPageOfEveryKindCarriesItsProof_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : allKinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }

    void everyPageOfEveryKindCarriesItsProof()
    {
        QFETCH(QString, kind);
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        messages.allowUnexpected(); // the print question's default answer is Yes
        std::unique_ptr<CertificateWindow> window(openKind(kind));
        showActive(*window);
        if (window->kindDeclaration().takesHandOff) {
            window->applyHandOff(m_chart);
        } else {
            window->chartField()->setText(m_chart);
            window->chartEntered();
        }
        settle();
        const int archivedBefore = int(rows(file("db/Diagnose.mdb"), "select filename from certarchive").size());
        window->DiagCom_Click(0); // save, then print
        settle();
        const QList<QVariantMap> archived =
            rows(file("db/Diagnose.mdb"), "select filename, yearnumber, verification from certarchive order by rowid");
        QVERIFY2(archived.size() == archivedBefore + 1, qPrintable(messages.texts().join(" / ")));
        const QString copy = archived.last().value("filename").toString();
        QVERIFY(!archived.last().value("verification").toString().isEmpty());

        keepPrint(QDir(Archive::folder()).filePath(copy), QStringLiteral("verified-%1.pdf").arg(kind));
        QTemporaryDir pages;
        const QStringList images = pageImages(QDir(Archive::folder()).filePath(copy), pages.path());
        QVERIFY(!images.isEmpty());
        QStringList codes;
        for (const QString &image : images) {
            const QStringList onPage = QrCode::decodeFile(image);
            QVERIFY2(onPage.size() == 1, qPrintable(QStringLiteral("%1: %2 codes").arg(image).arg(onPage.size())));
            codes += onPage;
        }
        codes.removeDuplicates();
        QCOMPARE(codes.size(), 1); // the same code on every page
        QCOMPARE(codes.first(), archived.last().value("verification").toString());

        const CertificateCheck check = Verification::CheckText(codes.first(), m_key, true);
        QVERIFY2(check.trusted(), qPrintable(check.refusals.join("\n")));
        QVERIFY2(check.proves.contains(certificateKindName(kind)), qPrintable(check.proves));
        QVERIFY2(check.proves.contains(Setup::text(Setup::InstitutionName)), qPrintable(check.proves));
        const QString number = archived.last().value("yearnumber").toString();
        QVERIFY2(check.proves.contains(number.isEmpty() ? "C" + m_chart : number), qPrintable(check.proves));
        QVERIFY(check.copy);
        QCOMPARE(check.copy->file, copy);

        // Read over the telephone, the short code finds the same print.
        const CertificateCheck told = Verification::CheckText(check.statement->shortCode(), m_key, true);
        QVERIFY2(told.trusted(), qPrintable(told.refusals.join("\n")));
        QCOMPARE(told.copy->file, copy);
    }
};

QTEST_MAIN(TestVerificationCodes)
#include "tst_verificationcodes.moc"
