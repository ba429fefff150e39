// Printing on a real print server (a private CUPS scheduler started here): the printer is sent the archived PDF
// itself, a print the printer refuses, aborts or holds is said and recorded so on the archive row, the issued list
// shows a failed print, a workstation without any printer writes a PDF file and says where, and the printer a
// workstation chose is used at its next start.
#include "app/WorkstationPrinter.h"
#include "app/frmDiagnose.h"
#include "certificates/FrmDiagnose2.h"
#include "core/Setup.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/seams/Clipboard.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/PrinterPrintTarget.h"
#include "CertificateTestSupport.h"
#include "support/CupsTestServer.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QComboBox>
#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qam;
using namespace certificatetest;

namespace {
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestCupsPrinting : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    CupsTestServer m_server;
    QTemporaryDir m_settings;
    QString m_chart;
    QString file(const QString &relative) const { return m_clinic.file(relative); }

    bool lpadmin(const QStringList &arguments) const
    {
        QProcess admin;
        admin.start(QStringLiteral("lpadmin"), QStringList{QStringLiteral("-h"), m_server.address()} + arguments);
        return admin.waitForFinished(20000) && admin.exitCode() == 0;
    }
    // The newest copy's row, with how its print ended: the row stays as recorded, the outcome follows it among
    // the certificate's events.
    QVariantMap newestArchiveRow() const
    {
        QVariantMap copy = row(file("db/Diagnose.mdb"), "select * from certarchive order by rowid desc limit 1");
        copy.insert("outcome", row(file("db/Diagnose.mdb"),
                                   "select detail from certevents where eventaction = 'outcome' and filename = ? order by seq desc limit 1",
                                   {copy.value("filename")})
                                   .value("detail"));
        return copy;
    }
    QString archivedPath(const QVariantMap &archiveRow) const
    {
        return QDir(file("archive")).filePath(archiveRow.value("filename").toString());
    }
    static QString listedCopies(FrmDiagnose2 &window, const QString &yearNumber, int *colour = nullptr)
    {
        window.issued()->LoadIssuedList("02");
        IssuedListPanel &list = *window.issued();
        for (int r = 1; r <= list.rowCount(); ++r)
            if (list.text(4, r) == yearNumber) {
                if (colour)
                    *colour = list.foreColour(5, r);
                return list.text(5, r);
            }
        return "(not listed)";
    }
    // A general certificate of the demo patient, stored and printed with Ins, `copies` sheets of paper; `told` is
    // what the user is to be told of the print (empty: nothing).
    static QString printCertificate(FrmDiagnose2 &window, ScriptedMessages &messages, const QString &chart, int copies,
                                    const QString &told)
    {
        window.applyHandOff(chart);
        window.p_Combo1->setCurrentIndex(copies - 1);
        const QString yearNumber = MaskedField::formatted("####-####", window.yearNumberField()->value());
        messages.expect("일반진단서를 출력 합니다.", MessageAnswer::Yes);
        if (!told.isEmpty())
            messages.expect(told);
        QTest::keyClick(&window, Qt::Key_Insert);
        return yearNumber;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        if (!m_server.start(&error))
            QSKIP(qPrintable("no private print server: " + error));
        m_chart = row(file("db/Person.mdb"), "select code from person order by code limit 1").value("code").toString();
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    }

    void init() { Setup::setText(Setup::ArchiveFolderCode, QString()); }

    // What each printer does with a certificate, on the paper, on the archive row, in the issued list and in what
    // the user is told.
    void thePrinterIsSentTheArchivedCopyAndItsOutcomeIsKept_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("message"); // a part of what the user is told; empty: nothing
        QTest::addColumn<QString>("listed");
        QTest::newRow("printed") << "clinic" << "printed" << "" << "1부";
        QTest::newRow("refused") << "rejecting" << "failed" << "기기 점검 중" << "실패 1";
        QTest::newRow("aborted") << "failing" << "failed" << "출력하지 못했습니다" << "실패 1";
        QTest::newRow("held in a stopped queue") << "stopped" << "held" << "프린터가 멈춰 있습니다. 작업은 대기 중입니다." << "1부";
        QTest::newRow("no such printer") << "gone" << "failed" << "찾을 수 없습니다" << "실패 1";
    }
    void thePrinterIsSentTheArchivedCopyAndItsOutcomeIsKept()
    {
        QFETCH(QString, queue);
        QFETCH(QString, outcome);
        QFETCH(QString, message);
        QFETCH(QString, listed);
        if (queue == QStringLiteral("gone")) // chosen while it was there, taken away before the print
            QVERIFY(lpadmin({"-p", queue, "-E", "-v", "file:///dev/null", "-m", "raw"}));
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue);
        QCOMPARE(printer.printerName(), queue);
        if (queue == QStringLiteral("gone"))
            QVERIFY(lpadmin({"-x", queue}));
        PrinterPrintTarget target(&printer);
        setPrintTarget(&target);
        const QStringList capturedBefore = m_server.captured();
        ScriptedMessages messages;
        FrmDiagnose2 window;
        showActive(window);
        const QString yearNumber = printCertificate(window, messages, m_chart, 2, message);
        setPrintTarget(nullptr);
        QVERIFY(messages.allAnswered());

        const QVariantMap archived = newestArchiveRow();
        QCOMPARE(archived.value("yearnumber").toString(), yearNumber);
        QCOMPARE(archived.value("outcome").toString(), outcome);
        int colour = -1;
        QCOMPARE(listedCopies(window, yearNumber, &colour), listed);
        QCOMPARE(colour == 255, outcome == QStringLiteral("failed")); // a failed print stands out in red

        const QStringList printed = m_server.captured().mid(capturedBefore.size());
        if (outcome == QStringLiteral("printed")) {
            QCOMPARE(printed.size(), 1); // one job, the printer making its copies
            QCOMPARE(bytesOf(printed.first()), bytesOf(archivedPath(archived)));
        } else {
            QVERIFY2(printed.isEmpty(), qPrintable(printed.join(u' ')));
        }
    }

    // A workstation without any printer writes the archived copy as a PDF file and names it; the next print gets
    // a file of its own.
    void withoutAPrinterAPdfFileIsWrittenAndNamed()
    {
        const QString folder = file("no-printer");
        PdfFolderPrintTarget target(folder, true);
        setPrintTarget(&target);
        ScriptedMessages messages;
        FrmDiagnose2 window;
        showActive(window);
        QStringList written;
        for (int print = 0; print < 2; ++print) {
            printCertificate(window, messages, m_chart, 1,
                             QStringLiteral("설정된 프린터가 없습니다. PDF로 저장합니다: ") + QDir::toNativeSeparators(folder));
            QVERIFY(messages.allAnswered());
            written.append(target.lastFile());
            const QVariantMap archived = newestArchiveRow();
            QCOMPARE(archived.value("outcome").toString(), QStringLiteral("pdf"));
            QCOMPARE(bytesOf(target.lastFile()), bytesOf(archivedPath(archived)));
        }
        setPrintTarget(nullptr);
        QVERIFY(written.at(0) != written.at(1));
        QVERIFY(QFileInfo::exists(written.at(0)));
    }

    // The printer chosen with "프린터설정" is kept for the workstation and used at its next start; a printer the
    // system no longer has gives way to the default one.
    void theWorkstationKeepsItsPrinter_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("systemDefault");
        QTest::addColumn<QString>("used");
        QTest::newRow("the one chosen") << "stopped" << "clinic" << "stopped";
        QTest::newRow("none chosen: the default") << "" << "clinic" << "clinic";
        QTest::newRow("chosen one gone: the default") << "gone" << "failing" << "failing";
    }
    void theWorkstationKeepsItsPrinter()
    {
        QFETCH(QString, remembered);
        QFETCH(QString, systemDefault);
        QFETCH(QString, used);
        rememberPrinter(remembered);
        QVERIFY(m_server.setDefaultQueue(systemDefault));
        ScriptedMessages messages;
        messages.allowUnexpected();
        frmDiagnose menu;
        menu.useWorkstationPrinter();
        QVERIFY(menu.chosenPrinter());
        QCOMPARE(menu.chosenPrinter()->printerName(), used);
        QVERIFY(dynamic_cast<PrinterPrintTarget *>(&printTarget()));
        menu.setPrinterChooser([](QPrinter &printer) {
            printer.setPrinterName(QStringLiteral("rejecting"));
            return true;
        });
        menu.Command1_Click();
        QCOMPARE(rememberedPrinter(), QStringLiteral("rejecting")); // the next start prints there
    }
};

QTEST_MAIN(TestCupsPrinting)
#include "tst_cupsprinting.moc"
