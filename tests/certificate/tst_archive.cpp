// The archive of issued certificates: every print keeps a PDF copy of its pages with a row that names it and its
// hash; a print that cannot keep its copy is not printed; the issued list shows and opens the copies; the verify
// command finds a copy that was changed or taken away.
#include "certificates/FrmDiagnose2.h"
#include "core/Setup.h"
#include "core/archive/CertificateArchive.h"
#include "core/archive/CertificateEvents.h"
#include "core/archive/HistoryChain.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/certificate/PrintArchive.h"
#include "framework/seams/FileViewer.h"
#include "framework/seams/PrintPreview.h"
#include "framework/widgets/MaskedField.h"
#include "CertificateTestSupport.h"
#include "support/DemoFixture.h"
#include "support/FailingArchiveFiles.h"
#include "support/ScriptedMessages.h"

#include <QComboBox>
#include <QDirIterator>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <optional>

#include <unistd.h>

using namespace qam;
using namespace certificatetest;

namespace {
// Lowercase hex SHA-256 of a file's bytes, the form stored in the archive row. An unreadable or
// missing file gives an empty string, so the comparisons with a stored hash then fail.
QString sha256Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
}

// A preview that records what it was shown and answers as told.
class ScriptedPreview final : public PrintPreview {
public:
    // Installs itself as the program's preview for its lifetime and removes itself in the
    // destructor, so two previews must not be alive at once.
    explicit ScriptedPreview(bool answer) : m_answer(answer) { setPrintPreview(this); }
    ~ScriptedPreview() override { setPrintPreview(nullptr); }
    bool confirm(PrintDocument &document, const QString &title) override
    {
        shown.append(title);
        // Only the last document's sheet count is kept, while every title is appended.
        sheets = document.sheetCount();
        return m_answer;
    }
    QStringList shown;
    int sheets = 0;

private:
    bool m_answer;
};
} // namespace

// The tests share one demo clinic and its certificate database, so the rows and copies left by one
// test are seen by the next. The verify test relies on this and skips when the archive is still
// empty.
class TestArchive : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QString m_chart;
    QString m_name;

    int archiveRows() const
    {
        // Counts every archived copy in certarchive; comparing the count before and after a print
        // shows whether a copy was kept.
        return row(file("db/Diagnose.mdb"), "select count(*) as n from certarchive").value("n").toInt();
    }

    // Types the year-number and Enter, which shows the stored certificate.
    static void showStored(FrmDiagnose2 &window, const QString &yearNumber)
    {
        window.yearNumberField()->setFocus();
        window.yearNumberField()->selectAll();
        // The field takes digits only, so the dashes of a formatted year-number such as 2026-0900
        // are removed before typing. Return then loads that certificate.
        QTest::keyClicks(window.yearNumberField(), QString(yearNumber).remove(u'-'));
        QTest::keyClick(window.yearNumberField(), Qt::Key_Return);
    }

    static QString listedCopies(FrmDiagnose2 &window, const QString &yearNumber)
    {
        // Reloads the issued list for kind 02 first, so counts written since the last load show
        // up. Column 4 holds the year-number and column 5 the number of copies.
        window.issued()->LoadIssuedList("02");
        IssuedListPanel &list = *window.issued();
        for (int r = 1; r <= list.rowCount(); ++r)
            if (list.text(4, r) == yearNumber)
                return list.text(5, r);
        // A marker that cannot equal a count such as 1부, so a missing row fails the comparison in
        // a readable way.
        return "(not listed)";
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        const QVariantMap person = row(file("db/Person.mdb"), "select code, nm from person order by code limit 1");
        m_chart = person.value("code").toString().trimmed();
        m_name = person.value("nm").toString().trimmed();
        QVERIFY(!m_chart.isEmpty());
    }

    // An empty folder setting makes the archive use the clinic's own archive folder, which the
    // paths below are built from. The tests that point the setting elsewhere are undone here.
    void init() { Setup::setText(Setup::ArchiveFolderCode, QString()); }

    void everyPrintKeepsACopyAndAReprintAddsOne()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose2 window;
        showActive(window);
        window.applyHandOff(m_chart);
        // Index 1 asks for two sheets of paper. The question and the row count both sheets (copies
        // 2, fee 21,000), while a single copy is archived.
        window.p_Combo1->setCurrentIndex(1); // two sheets of paper
        const QString yearNumber = MaskedField::formatted("####-####", window.yearNumberField()->value());

        // The question tells the fee: the certificate and its further copy.
        messages.expect("일반진단서를 출력 합니다.\n2매, 수수료 21,000원", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        // Each sheet of paper is its own print job.
        QCOMPARE(printer.jobs.size(), 2);

        // One copy for the print, whatever the number of sheets of paper.
        QCOMPARE(archiveRows(), 1);
        const QVariantMap first = row(file("db/Diagnose.mdb"), "select * from certarchive");
        QCOMPARE(first.value("kind").toString(), QStringLiteral("02"));
        QCOMPARE(first.value("yearnumber").toString(), yearNumber);
        QCOMPARE(first.value("chart").toString(), m_chart);
        QCOMPARE(first.value("patientname").toString(), m_name);
        QCOMPARE(first.value("issuedate").toString(), QStringLiteral("2026-12-12"));
        QCOMPARE(first.value("printedat").toString(), QStringLiteral("2026-12-12 10:00:00"));
        QCOMPARE(first.value("pages").toInt(), 1);
        QCOMPARE(first.value("copies").toInt(), 2);
        QCOMPARE(first.value("fee").toInt(), 21000);
        QCOMPARE(first.value("feenote").toString(), QStringLiteral("일반진단서"));
        QCOMPARE(first.value("issuemark").toString(), QString());
        QVERIFY(!first.value("username").toString().isEmpty());
        const QString firstFile = QDir(file("archive")).filePath(first.value("filename").toString());
        // Copies are filed under a folder for the year and named by kind and year-number.
        QVERIFY2(firstFile.contains("/archive/2026/02_2026-"), qPrintable(firstFile));
        QCOMPARE(first.value("sha256").toString(), sha256Of(firstFile));
        // The kept copy is made read-only, which is why later steps must make it writable before
        // changing it.
        QVERIFY(!QFileInfo(firstFile).permissions().testFlag(QFile::WriteOwner));
        // The same pages as the paper: the printed cells are in the copy's text.
        const QString text = pdfText(firstFile);
        QVERIFY2(text.contains(m_name) && text.contains(m_chart) && text.contains(yearNumber), qPrintable(text));
        // The archive's copy carries exactly the text of the PDF the printer made.
        QCOMPARE(text, pdfText(printer.files.first()));
        QCOMPARE(listedCopies(window, yearNumber), QStringLiteral("1부"));

        // Printed again (F7) after an edit: a second copy beside the first, which stays as it was.
        showStored(window, yearNumber);
        QCOMPARE(window.DiagText[0]->text(), m_name);
        // An edit after the first print, so the next print counts as a changed reissue.
        window.DiagText[7]->setText("보험회사 제출용");
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F7);
        QVERIFY(messages.allAnswered());
        QCOMPARE(archiveRows(), 2);
        // The first copy's hash still matches: the reprint added a file and did not rewrite the
        // older one.
        QCOMPARE(sha256Of(firstFile), first.value("sha256").toString());
        // Ordering by rowid descending picks the row just added.
        const QVariantMap second = row(file("db/Diagnose.mdb"), "select * from certarchive order by rowid desc");
        const QString secondFile = QDir(file("archive")).filePath(second.value("filename").toString());
        QVERIFY(secondFile != firstFile);
        QCOMPARE(second.value("sha256").toString(), sha256Of(secondFile));
        QVERIFY(pdfText(secondFile).contains(QStringLiteral("보험회사 제출용")));
        // Changed since it was handed out, it says so on its pages.
        QCOMPARE(second.value("issuemark").toString(), QStringLiteral("정정 발급"));
        QVERIFY(pdfText(secondFile).contains(QStringLiteral("정정 발급 2026-12-12")));
        // The first copy's text, read before the edit, carries neither the reissue mark nor the
        // new remark.
        QVERIFY(!text.contains(QStringLiteral("발급 2026-12-12")));
        QVERIFY(!text.contains(QStringLiteral("보험회사 제출용")));

        // The list counts both and a double click on the count opens the newest.
        QCOMPARE(listedCopies(window, yearNumber), QStringLiteral("2부"));
        QStringList opened;
        // Replaces the file viewer, so opening a copy only records its path; it is cleared again
        // below.
        setFileViewer([&opened](const QString &path) { opened.append(path); return true; });
        IssuedListPanel &list = *window.issued();
        int listRow = 1;
        // Finds the list row of this year-number, stopping at the last row if none matches.
        while (listRow < list.rowCount() && list.text(4, listRow) != yearNumber)
            ++listRow;
        window.issued()->DiagListSpread_DblClick(5, listRow);
        QCOMPARE(opened, QStringList{secondFile});

        // A copy that is no longer the file recorded is never shown as the one handed out.
        QFile::setPermissions(secondFile, QFile::ReadOwner | QFile::WriteOwner);
        QFile changed(secondFile);
        QVERIFY(changed.open(QIODevice::ReadWrite));
        const QByteArray asKept = changed.readAll();
        changed.write("\n");
        changed.close();
        messages.expect("기록과 다릅니다");
        // The changed copy is refused with a message and the viewer is not called, so opened still
        // holds one path.
        window.issued()->DiagListSpread_DblClick(5, listRow);
        setFileViewer({});
        QVERIFY(messages.allAnswered());
        QCOMPARE(opened.size(), 1);
        QVERIFY(changed.open(QIODevice::WriteOnly | QIODevice::Truncate)); // as kept again, for the tests below
        changed.write(asKept);
        changed.close();

        // Deleted, it goes too; every step is among the certificate's events, with the user and the workstation.
        showStored(window, yearNumber);
        // F12 deletes after a confirmation whose text ends with this phrase.
        messages.expect("를 지웁니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F12);
        QVERIFY(messages.allAnswered());
        QStringList steps;
        // Each event carries the chart, user and workstation; action and detail are joined as
        // action:detail, for example outcome:printed.
        for (const CertificateEvents::Event &event : CertificateEvents::EventsOf("02", yearNumber, {})) {
            steps.append(event.detail.isEmpty() ? event.action : event.action + ':' + event.detail);
            QCOMPARE(event.chart, m_chart);
            QCOMPARE(event.user, Archive::currentUser());
            QCOMPARE(event.workstation, Archive::workstation());
        }
        // In order: Insert's save and print, the reload by year-number, F7's overwrite and
        // reprint, the copy opened from the list, the second reload, and the delete. The refused
        // opening of the changed copy adds no event.
        QCOMPARE(steps, (QStringList{"save", "print", "outcome:printed", "open", "overwrite", "reprint", "outcome:printed",
                                     "copy-open", "open", "delete"}));
    }

    void aCopyThatCannotBeKeptStopsThePrint_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("a file where the folder should be") << false;
        QTest::newRow("a folder without write permission") << true;
    }

    void aCopyThatCannotBeKeptStopsThePrint()
    {
        QFETCH(bool, readOnlyFolder);
        QTemporaryDir dir;
        QString folder = dir.filePath("archive");
        if (readOnlyFolder) {
            // File permissions do not bind the superuser, so this case could not make the write
            // fail there.
            if (geteuid() == 0)
                QSKIP("the superuser writes into any folder");
            QVERIFY(QDir().mkpath(folder));
            // Read and enter only: the folder exists, but nothing can be written into it.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        } else {
            // A plain file named blocker stands where the archive's parent folder would have to
            // be, so the folder cannot be created.
            QFile blocker(dir.filePath("blocker"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            folder = dir.filePath("blocker/archive");
        }
        Setup::setText(Setup::ArchiveFolderCode, folder);
        const int before = archiveRows();

        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose2 window;
        showActive(window);
        window.applyHandOff(m_chart);
        messages.expect("일반진단서를 출력 합니다.", MessageAnswer::Yes);
        messages.expect("인쇄본을 보관하지 못해 출력하지 않았습니다.");
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        // The copy is kept before anything reaches the printer, so a failed copy leaves no print
        // job, no row and no file.
        QVERIFY(printer.jobs.isEmpty());
        QCOMPARE(archiveRows(), before);
        QVERIFY(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
        // Gives write permission back so that the temporary folder can be removed.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A disk that fills up while the copy is written stops the print: no broken copy is left to pass for the
    // printed one, no row, and the message says the disk is full.
    void aFullDiskStopsThePrint_data()
    {
        QTest::addColumn<bool>("realDisk");
        QTest::newRow("the archive's writes fail") << false;
        QTest::newRow("a small file system fills up") << true;
    }

    void aFullDiskStopsThePrint()
    {
        QFETCH(bool, realDisk);
        // A small tmpfs that may fail to mount, in which case the real-disk case skips; the
        // simulated case does not use it.
        SmallTmpfs smallDisk(16 * 1024);
        std::optional<FailingArchiveFiles> fullDisk;
        QString folder = file("archive");
        if (realDisk) {
            if (!smallDisk.isMounted())
                QSKIP("no tmpfs could be mounted here (needs the superuser)");
            folder = smallDisk.path();
            Setup::setText(Setup::ArchiveFolderCode, folder);
        } else {
            // Instead of a real disk, the archive's file writes fail with ENOSPC, the errno for a
            // full device.
            fullDisk.emplace(FailingArchiveFiles::Step::Write, ENOSPC, 4096);
        }
        const int before = archiveRows();
        // Copies whole or half-written; the history's last link remembered beside them is no copy.
        const auto filesInFolder = [folder] {
            QStringList files;
            for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
                if (const QString file = it.next(); QFileInfo(file).fileName() != HistoryChain::rememberedFileName())
                    files.append(file);
            return files;
        };
        const QStringList filesBefore = filesInFolder();

        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose2 window;
        showActive(window);
        window.applyHandOff(m_chart);
        messages.expect("일반진단서를 출력 합니다.", MessageAnswer::Yes);
        messages.expect("보관 폴더에 빈 공간이 없습니다.");
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        // The general refusal leads the message, and the disk-full reason is expected alongside
        // it.
        QVERIFY(messages.texts().last().startsWith("인쇄본을 보관하지 못해 출력하지 않았습니다."));
        QVERIFY(printer.jobs.isEmpty());
        QCOMPARE(archiveRows(), before);
        // The folder holds the same files as before, so no partial copy was left behind.
        QCOMPARE(filesInFolder(), filesBefore);
    }

    void previewComesFirstAndCancelPrintsNothing()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose2 window;
        showActive(window);
        window.applyHandOff(m_chart);
        const QString yearNumber = MaskedField::formatted("####-####", window.yearNumberField()->value());
        const int before = archiveRows();
        {
            // Scoped so that this refusing preview is removed before the accepting one below is
            // installed.
            ScriptedPreview preview(false);
            // A new certificate is stored first; its preview cancelled, nothing is printed or archived.
            messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
            // Shift+F7 asks for a preview. As the certificate is new, it is saved first, and the
            // preview's refusal then stops the print.
            QTest::keyClick(&window, Qt::Key_F7, Qt::ShiftModifier);
            QVERIFY(messages.allAnswered());
            // The preview receives the certificate's name as its title and the one sheet of this
            // document.
            QCOMPARE(preview.shown, QStringList{QStringLiteral("일반진단서")});
            QCOMPARE(preview.sheets, 1);
            QVERIFY(printer.jobs.isEmpty());
            QCOMPARE(archiveRows(), before);
            // F7 alone prints without one, unless the workstation asks for it every time.
            showStored(window, yearNumber);
            // Answered No, so nothing prints; the preview count staying at 1 shows that plain F7
            // did not open a preview.
            messages.expect("일반진단서를 출력 합니다.", MessageAnswer::No);
            QTest::keyClick(&window, Qt::Key_F7);
            QCOMPARE(preview.shown.size(), 1);
            // With the workstation's preview setting at 1, plain F7 opens a preview too; the
            // setting is cleared right after.
            Setup::setText(Setup::PrintPreviewCode, "1");
            messages.expect("일반진단서를 출력 합니다.", MessageAnswer::Yes);
            QTest::keyClick(&window, Qt::Key_F7);
            Setup::setText(Setup::PrintPreviewCode, QString());
            QCOMPARE(preview.shown.size(), 2);
            QVERIFY(messages.allAnswered());
        }
        // An accepting preview lets Shift+F7 print once and keep exactly one more copy.
        ScriptedPreview preview(true);
        messages.expect("일반진단서를 출력 합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F7, Qt::ShiftModifier);
        QVERIFY(messages.allAnswered());
        QCOMPARE(printer.jobs.size(), 1);
        QCOMPARE(archiveRows(), before + 1);
    }

    void verifyNamesChangedAndMissingCopies()
    {
        // Runs the command-line tool built as QAMDB with archive verify on the clinic's root. Its
        // standard output goes into output, and the lambda returns its exit code.
        const auto verify = [this](QString *output) {
            QProcess qamdb;
            qamdb.start(QAMDB, {"archive", "verify", "--root", m_clinic.root()});
            qamdb.waitForFinished(30000);
            *output = QString::fromUtf8(qamdb.readAllStandardOutput());
            return qamdb.exitCode();
        };
        // Test slots run in declaration order, so the copies kept by the print tests above are
        // what gets verified.
        if (archiveRows() == 0)
            QSKIP("needs the copies of the tests above");
        QString output;
        // Exit code 0 while every kept copy matches its row.
        QCOMPARE(verify(&output), 0);
        QVERIFY2(output.contains(QStringLiteral("건이 기록과 같습니다")), qPrintable(output));

        // The oldest row's file gets one byte appended and the newest row loses its file: one
        // problem of each kind.
        const QVariantMap oldest = row(file("db/Diagnose.mdb"), "select filename from certarchive order by rowid");
        const QString changed = QDir(file("archive")).filePath(oldest.value("filename").toString());
        QVERIFY(QFile::setPermissions(changed, QFile::ReadOwner | QFile::WriteOwner));
        QFile edit(changed);
        QVERIFY(edit.open(QIODevice::Append));
        edit.write("%");
        edit.close();
        const QVariantMap newest = row(file("db/Diagnose.mdb"), "select filename from certarchive order by rowid desc");
        const QString missing = QDir(file("archive")).filePath(newest.value("filename").toString());
        QVERIFY(QFile::setPermissions(missing, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(QFile::remove(missing));

        // The in-process check reports the same two problems, the changed copy before the missing
        // one.
        const QVector<Archive::Problem> problems = Archive::Verify();
        QCOMPARE(problems.size(), 2);
        QCOMPARE(problems.at(0).kind, Archive::Problem::Changed);
        QCOMPARE(problems.at(1).kind, Archive::Problem::Missing);
        // Exit code 1 once these two problems exist, each named with its file in the output.
        QCOMPARE(verify(&output), 1);
        QVERIFY2(output.contains(QStringLiteral("바뀜: ") + oldest.value("filename").toString()), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("없음: ") + newest.value("filename").toString()), qPrintable(output));
    }

    // The window learns where the copy it prints went.
    void archivingNamesTheKeptCopy()
    {
        // A two-by-two sheet with one text is enough to make a document to archive without a
        // window.
        Sheet sheet;
        sheet.setMaxCols(2);
        sheet.setMaxRows(2);
        sheet.setText(1, 1, QStringLiteral("보관 사본"));
        OneSheetDocument document(sheet);
        ArchivedCopy copy;
        copy.kind = "02";
        copy.yearNumber = "2026-0900";
        copy.chart = m_chart;
        QString error;
        QString path;
        // ArchivePrint writes the copy and its row, and hands back the copy's absolute path in
        // path.
        QVERIFY2(ArchivePrint(document, copy, &error, &path), qPrintable(error));
        QVERIFY2(QDir::isAbsolutePath(path), qPrintable(path));
        const QVariantMap kept = row(file("db/Diagnose.mdb"), "select * from certarchive order by rowid desc");
        QCOMPARE(path, QDir(file("archive")).absoluteFilePath(kept.value("filename").toString()));
        QCOMPARE(kept.value("sha256").toString(), sha256Of(path));
        QCOMPARE(kept.value("filesize").toLongLong(), QFileInfo(path).size());
        // No outcome is stored yet. RecordOutcome then sets one for that file name and returns 0
        // here.
        QCOMPARE(kept.value("outcome").toString(), QString());
        QVERIFY(pdfText(path).contains(QStringLiteral("보관 사본")));
        QCOMPARE(Archive::RecordOutcome(kept.value("filename").toString(), "pdf"), 0);
    }
};

QTEST_MAIN(TestArchive)
#include "tst_archive.moc"
