// The archive below the windows: a copy is kept whole or not at all, whatever the disk does; a row names a file
// inside the folder; the outcome of a print is recorded on its row; and `qamdb archive verify` names every way an
// archive can have been tampered with.
#include "core/Setup.h"
#include "core/archive/CertificateArchive.h"
#include "core/archive/HistoryChain.h"
#include "core/seams/Clock.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "support/DemoFixture.h"
#include "support/FailingArchiveFiles.h"

#include <QDirIterator>
#include <QProcess>
#include <QTest>

using namespace qam;

namespace {
// A small document that is a PDF as far as the archive looks: header, body, trailer.
QByteArray pdf(const QByteArray &body)
{
    // pdf("first") is the 9-byte header, the 5 body bytes and the 7-byte trailer, 21 bytes in all;
    // aKeptCopyIsWholeReadOnlyAndRecorded compares the row's size with this same expression.
    return "%PDF-1.4\n" + body + "\n%%EOF\n";
}

// Opens the diagnosis database read-write for each statement and returns -1 when it cannot be
// opened; the tests treat a result of 0 or more as success and expect 1 after a one-row insert or
// update.
int execute(const QString &sql, const QVariantList &values = {})
{
    Database db;
    return db.open(DiagnoseDb(), Database::Mode::ReadWrite) ? db.execute(sql, values) : -1;
}

// A missing certarchive table counts as 0 rows, the same as an empty one, so the checks after a
// failed first copy need no table to exist.
int archiveRows()
{
    Database db;
    Query query(db);
    if (!db.open(DiagnoseDb(), Database::Mode::ReadOnly) || db.columnsOf("certarchive").isEmpty()
        || !query.exec("select count(*) from certarchive") || !query.next())
        return 0;
    return query.value(0).toInt();
}

// Empty when the database cannot be opened, so a column check against it then fails.
QStringList columnsOfArchive()
{
    Database db;
    return db.open(DiagnoseDb(), Database::Mode::ReadOnly) ? db.columnsOf("certarchive") : QStringList();
}

// Every file under a folder, hidden ones too (a half-written copy hides behind a dot), but for the history's last
// link remembered there.
QStringList filesUnder(const QString &folder)
{
    // Only the file name is compared with the history's remembered name, so that file is skipped
    // in every subfolder.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (const QString file = it.next(); QFileInfo(file).fileName() != HistoryChain::rememberedFileName())
            files.append(file);
    return files;
}

// The fields every test certificate shares; file and sha256 are left for the caller or for
// Archive::Keep.
ArchivedCopy certificate(const QString &number)
{
    ArchivedCopy copy;
    copy.kind = "02";
    copy.yearNumber = number;
    copy.chart = "1001";
    copy.patientName = QStringLiteral("홍길동");
    copy.issueDate = "2026-12-12";
    copy.printedAt = "2026-12-12 10:00:00";
    copy.user = "doctor";
    copy.pages = 1;
    return copy;
}

// Keeps a copy of certificate `number` as the program does; its file name, empty when it could not.
QString keep(const QString &number, const QByteArray &body, QString *error = nullptr)
{
    ArchivedCopy copy = certificate(number);
    copy.file = Archive::newFileName(copy.kind, copy.yearNumber);
    Clock::setFixed(Clock::now().addMSecs(1)); // the next copy gets a name of its own
    QString why;
    // The copy already carries its file name, so on success the returned name is the one the row
    // records.
    const bool kept = Archive::Keep(pdf(body), copy, &why);
    // With an error pointer the caller judges the failure itself; without one a failure is logged,
    // so a test that only sees an empty name still shows the cause.
    if (error)
        *error = why;
    else if (!kept)
        qWarning("%s", qPrintable(why));
    return kept ? copy.file : QString();
}

// Kept copies are left without owner write permission, so a test that edits one on purpose must
// first restore it.
void makeWritable(const QString &path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// One value per row of verifyNamesEveryTampering_data, where None is the untouched archive that
// must verify cleanly.
enum class Tampering { None, FileChanged, FileMissing, ExtraFile, TableDropped, RowOutside, HashEdited, OldRowDiffers };
} // namespace
// Needed so QTest::addColumn<Tampering> and QFETCH can carry the enum through a QVariant.
Q_DECLARE_METATYPE(Tampering)

class TestCertificateArchive : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;

    // An archive of nothing: no table, no folder.
    void emptyArchive()
    {
        // Both tables and the folder go, and init runs this before every test function, so counts
        // such as archiveRows() == 1 see only the current test's copies.
        execute("drop table if exists certarchive");
        execute("drop table if exists certevents");
        QDir(Archive::folder()).removeRecursively();
    }

    int verify(QStringList *lines)
    {
        // Runs the real command-line tool against the fixture's root, so the test checks its
        // printed lines and exit code as a user would see them.
        QProcess qamdb;
        qamdb.start(QAMDB, {"archive", "verify", "--root", m_clinic.root()});
        // A run that has not finished after 30 seconds gives -1, which matches no expected exit
        // code (0 or 1), so the comparison fails instead of hanging.
        if (!qamdb.waitForFinished(30000))
            return -1;
        *lines = QString::fromUtf8(qamdb.readAllStandardOutput()).split(u'\n');
        // Only standard output was split into lines; the exit code is what each data row compares.
        return qamdb.exitCode();
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
    }

    void init()
    {
        // Clears any archive folder left set by aFullDiskLeavesNeitherFileNorRow, whose own reset
        // at its end is skipped when one of its checks fails.
        Setup::setText(Setup::ArchiveFolderCode, QString());
        emptyArchive();
    }

    void aKeptCopyIsWholeReadOnlyAndRecorded()
    {
        // A copy counts as kept only when there is exactly one file, without write permission, and
        // one row whose hash, size and time all match that file.
        const QString file = keep("2026-0001", "first");
        QVERIFY(!file.isEmpty());
        const QString path = QDir(Archive::folder()).filePath(file);
        QCOMPARE(filesUnder(Archive::folder()), QStringList{path});
        QVERIFY(!QFileInfo(path).permissions().testFlag(QFile::WriteOwner));
        // ArchivedCopiesOf groups a kind's rows by copyKey(year number, chart).
        const QVector<ArchivedCopy> rows = Archive::ArchivedCopiesOf("02").value(Archive::copyKey("2026-0001", "1001"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().file, file);
        QCOMPARE(rows.first().sha256, Archive::fileHash(path));
        QCOMPARE(rows.first().size, pdf("first").size());
        QCOMPARE(rows.first().modified, QFileInfo(path).lastModified().toMSecsSinceEpoch());
        // The outcome stays empty until the window records what became of the print.
        QCOMPARE(rows.first().outcome, QString());
        QCOMPARE(rows.first().patientName, QStringLiteral("홍길동"));
    }

    // Whatever fails while the copy is written, no file (whole or broken) and no row is left, and the message
    // names the cause.
    void aFailedWriteLeavesNeitherFileNorRow_data()
    {
        // The room column is handed to FailingArchiveFiles; the row names read it as how far into
        // the 4096-byte body the write gets (20 bytes, or none) before the failure.
        QTest::addColumn<FailingArchiveFiles::Step>("step");
        QTest::addColumn<int>("errorNumber");
        // Messages beginning with 에 or 의 continue after the path that the error text puts in front
        // of them.
        QTest::addColumn<qint64>("room");
        QTest::addColumn<QString>("message");
        using Step = FailingArchiveFiles::Step;
        // A full disk is checked twice, mid-write and at the first byte, so neither a partly
        // written file nor an empty one may remain.
        QTest::newRow("disk full in the middle") << Step::Write << ENOSPC << qint64(20) << "보관 폴더에 빈 공간이 없습니다.";
        QTest::newRow("disk full at the first byte") << Step::Write << ENOSPC << qint64(0) << "보관 폴더에 빈 공간이 없습니다.";
        QTest::newRow("quota spent") << Step::Write << EDQUOT << qint64(20) << "에 쓸 수 있는 디스크 할당량을 다 썼습니다.";
        QTest::newRow("device error") << Step::Write << EIO << qint64(20) << "의 디스크에 쓰다가 입출력 오류가 났습니다.";
        QTest::newRow("device error on flush") << Step::Fsync << EIO << qint64(0) << "의 디스크에 쓰다가 입출력 오류가 났습니다.";
        QTest::newRow("quota told on close") << Step::Close << EDQUOT << qint64(0) << "에 쓸 수 있는 디스크 할당량을 다 썼습니다.";
        QTest::newRow("bytes dropped unsaid") << Step::DropSilently << 0 << qint64(20) << "에 쓴 사본을 다시 읽어 보니 쓴 것과 다릅니다.";
    }

    void aFailedWriteLeavesNeitherFileNorRow()
    {
        QFETCH(FailingArchiveFiles::Step, step);
        QFETCH(int, errorNumber);
        QFETCH(qint64, room);
        QFETCH(QString, message);
        // One good copy is kept first, so after the failure exactly one row and one file must
        // remain and Verify must still find that copy intact.
        QVERIFY(!keep("2026-0001", "kept before").isEmpty());
        QString error;
        {
            // The braces end the failing disk's lifetime before the checks, so rows, files and
            // Verify are examined without it.
            FailingArchiveFiles disk(step, errorNumber, room);
            QCOMPARE(keep("2026-0002", QByteArray(4096, 'x'), &error), QString());
        }
        QVERIFY2(error.contains(message), qPrintable(error));
        // Only the no-space message may omit the path; every other message must name the year
        // folder under the archive folder.
        if (errorNumber != ENOSPC)
            QVERIFY2(error.contains(QDir(Archive::folder()).filePath("2026")), qPrintable(error));
        QCOMPARE(archiveRows(), 1);
        QCOMPARE(filesUnder(Archive::folder()).size(), 1);
        int checked = 0;
        // Verify returns the problems it found, so an empty list with one copy checked means the
        // earlier copy is untouched.
        QVERIFY(Archive::Verify(&checked).isEmpty());
        QCOMPARE(checked, 1);
    }

    // The same on a real file system that fills up.
    void aFullDiskLeavesNeitherFileNorRow()
    {
        // A 16 KiB file system cannot hold the 64 KiB copy below; mounting it needs the superuser,
        // so elsewhere the test is skipped.
        SmallTmpfs disk(16 * 1024);
        if (!disk.isMounted())
            QSKIP("no tmpfs could be mounted here (needs the superuser)");
        Setup::setText(Setup::ArchiveFolderCode, disk.path());
        QString error;
        QCOMPARE(keep("2026-0001", QByteArray(64 * 1024, 'x'), &error), QString());
        QVERIFY2(error.contains("보관 폴더에 빈 공간이 없습니다."), qPrintable(error));
        QCOMPARE(archiveRows(), 0);
        QCOMPARE(filesUnder(disk.path()), QStringList());
        // The 16 KiB must still take a small copy after the failed 64 KiB attempt, so the failure
        // left no partial file holding space.
        QVERIFY(!keep("2026-0002", "small").isEmpty()); // what fits is kept
        // The folder setting goes back to the default; init does the same in case this line is
        // never reached.
        Setup::setText(Setup::ArchiveFolderCode, QString());
    }

    void aNameOutsideTheFolderIsRefused_data()
    {
        QTest::addColumn<QString>("file");
        // Windows separators and drive letters must be refused too, on every platform, because a
        // row names a file relative to the folder.
        QTest::newRow("up a level") << "../outside.pdf";
        QTest::newRow("up through a year") << "2026/../../outside.pdf";
        QTest::newRow("absolute") << "/tmp/outside.pdf";
        QTest::newRow("a drive") << "c:\\qam\\outside.pdf";
        QTest::newRow("up the Windows way") << "2026\\..\\..\\outside.pdf";
    }

    void aNameOutsideTheFolderIsRefused()
    {
        QFETCH(QString, file);
        ArchivedCopy copy = certificate("2026-0001");
        copy.file = file;
        copy.sha256 = QString(64, u'0');
        QString error;
        // Record, which writes only the row, and Keep, which writes the file and the row, must
        // both refuse the name; a nonzero result is a refusal.
        QVERIFY(Archive::Record(copy, &error) != 0);
        QVERIFY2(error.contains("보관 폴더 밖을 가리킵니다"), qPrintable(error));
        error.clear();
        QVERIFY(!Archive::Keep(pdf("outside"), copy, &error));
        QVERIFY2(error.contains("보관 폴더 밖을 가리킵니다"), qPrintable(error));
        QCOMPARE(archiveRows(), 0);
        // Checks the target of "../outside.pdf" in particular, so the first data row shows that
        // nothing was written outside the folder.
        QVERIFY(!QFileInfo::exists(QDir(Archive::folder()).filePath("../outside.pdf")));
    }

    // The window records what became of each print; the issued list reads it back with the whole rows.
    void theOutcomeOfAPrintIsRecorded()
    {
        // Two prints of 2026-0001 and one of 2026-0002 give two keys, one of them holding two
        // copies.
        const QString first = keep("2026-0001", "first");
        const QString second = keep("2026-0001", "second");
        const QString other = keep("2026-0002", "other");
        QCOMPARE(Archive::RecordOutcome(first, "failed"), 0);
        QCOMPARE(Archive::RecordOutcome(second, "printed"), 0);
        QString error;
        // An outcome word outside the accepted ones is refused, and the error repeats that word.
        QVERIFY(Archive::RecordOutcome(other, "lost", &error) != 0);
        QVERIFY2(error.contains("lost"), qPrintable(error));
        // A file with no row is refused, and the error names the file.
        QVERIFY(Archive::RecordOutcome("2026/none.pdf", "printed", &error) != 0);
        QVERIFY2(error.contains("2026/none.pdf"), qPrintable(error));

        const QHash<QString, QVector<ArchivedCopy>> copies = Archive::ArchivedCopiesOf("02");
        // One entry per year number and chart, whatever the number of copies.
        QCOMPARE(copies.size(), 2);
        const QVector<ArchivedCopy> ofFirst = copies.value(Archive::copyKey("2026-0001", "1001"));
        // Copies of one certificate come back in the order they were kept, each carrying its own
        // outcome.
        QCOMPARE(ofFirst.size(), 2);
        QCOMPARE(ofFirst.at(0).file, first);
        QCOMPARE(ofFirst.at(0).outcome, QStringLiteral("failed"));
        QCOMPARE(ofFirst.at(1).file, second);
        QCOMPARE(ofFirst.at(1).outcome, QStringLiteral("printed"));
        QCOMPARE(copies.value(Archive::copyKey("2026-0002", "1001")).first().outcome, QString());
        // CopiesOf gives only the file names, with the same keys and the same order.
        QCOMPARE(Archive::CopiesOf("02"), (QHash<QString, QStringList>{{Archive::copyKey("2026-0001", "1001"), {first, second}},
                                                                      {Archive::copyKey("2026-0002", "1001"), {other}}}));
    }

    // A table an older version made gets the new columns on the next copy; its rows read with an empty outcome.
    void anOlderTableGetsTheNewColumns()
    {
        // A table without the filesize, filetime and outcome columns, as an older version created
        // it.
        QVERIFY(execute("create table certarchive (kind text, yearnumber text, chart text, patientname text, "
                        "issuedate text, printedat text, username text, pages integer, copies integer, sha256 text, "
                        "filename text)") >= 0);
        QCOMPARE(execute("insert into certarchive values ('02', '2026-0001', '1001', 'old', '2026-12-01', "
                         "'2026-12-01 09:00:00', 'doctor', 1, 1, 'abc', '2026/old.pdf')"), 1);
        const QVector<ArchivedCopy> old = Archive::ArchivedCopiesOf("02").value(Archive::copyKey("2026-0001", "1001"));
        QCOMPARE(old.size(), 1);
        QCOMPARE(old.first().outcome, QString());
        // Without a filesize column the size reads as -1.
        QCOMPARE(old.first().size, qint64(-1));

        // Keeping a new copy adds the missing columns, and the old row then takes an outcome like
        // any other.
        QVERIFY(!keep("2026-0002", "new").isEmpty());
        for (const char *column : {"filesize", "filetime", "outcome"})
            QVERIFY2(columnsOfArchive().contains(column, Qt::CaseInsensitive), column);
        QCOMPARE(Archive::RecordOutcome("2026/old.pdf", "held"), 0);
        QCOMPARE(Archive::ArchivedCopiesOf("02").value(Archive::copyKey("2026-0001", "1001")).first().outcome,
                 QStringLiteral("held"));
    }

    // Each way an archive can be tampered with gives its own line and exit code 1.
    void verifyNamesEveryTampering_data()
    {
        // exitCode is 0 only for the untouched archive; every tampering must give 1.
        QTest::addColumn<Tampering>("tampering");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("line"); // %1: the tampered copy's file
        // Matches the fields of certificate("2026-0001"): kind, year number, chart, patient name
        // and print time.
        const QString certificate = QStringLiteral(" (02 2026-0001, 1001 홍길동, 2026-12-12 10:00:00)");
        // Two copies are kept in every row, so the untouched archive reports 2 of 2 matching.
        QTest::newRow("as kept") << Tampering::None << 0 << "사본 2건 중 2건이 기록과 같습니다.";
        QTest::newRow("file changed") << Tampering::FileChanged << 1
                                      << "  바뀜: %1" + certificate + " 기록한 뒤 파일이 바뀌었습니다.";
        QTest::newRow("file missing") << Tampering::FileMissing << 1 << "  없음: %1" + certificate;
        QTest::newRow("extra file") << Tampering::ExtraFile << 1 << "  기록 없는 파일: 2026/02_2026-0009_copy.pdf";
        QTest::newRow("table dropped") << Tampering::TableDropped << 1 << "보관 기록 표(certarchive)가 없습니다.";
        QTest::newRow("row pointing outside") << Tampering::RowOutside << 1 << "  폴더 밖: ../outside.pdf" + certificate;
        // The row's size and time still match the file, so verify can tell that the record, not
        // the file, was edited.
        QTest::newRow("row's hash edited") << Tampering::HashEdited << 1
                                           << "  기록 바뀜: %1" + certificate
                                                  + " 파일은 기록한 때 그대로인데 기록된 해시가 다릅니다.";
        // With size and time cleared, as on an older row, verify cannot tell which side changed
        // and says so.
        QTest::newRow("older row, hash differs") << Tampering::OldRowDiffers << 1
                                                 << "  해시 다름: %1" + certificate
                                                        + " 파일과 기록 중 어느 쪽이 바뀌었는지 알 수 없습니다.";
    }

    void verifyNamesEveryTampering()
    {
        QFETCH(Tampering, tampering);
        QFETCH(int, exitCode);
        QFETCH(QString, line);
        // Only the first copy is tampered with; the second stays as kept in every row.
        const QString file = keep("2026-0001", "first");
        QVERIFY(!keep("2026-0002", "second").isEmpty());
        const QString path = QDir(Archive::folder()).filePath(file);
        switch (tampering) {
        case Tampering::None:
            break;
        case Tampering::FileChanged: {
            // The kept copy has no write permission, so the append below would otherwise fail.
            makeWritable(path);
            QFile edit(path);
            QVERIFY(edit.open(QIODevice::Append));
            // Appending one byte changes both the hash and the size, so verify reports the file as
            // changed.
            edit.write("%");
            break;
        }
        case Tampering::FileMissing:
            QVERIFY(QFile::remove(path));
            break;
        case Tampering::ExtraFile: {
            // A file inside a year folder with no row naming it.
            QFile extra(QDir(Archive::folder()).filePath("2026/02_2026-0009_copy.pdf"));
            QVERIFY(extra.open(QIODevice::WriteOnly));
            extra.write(pdf("never recorded"));
            break;
        }
        case Tampering::TableDropped:
            QVERIFY(execute("drop table certarchive") >= 0);
            break;
        case Tampering::RowOutside:
            // The row carries the real file's hash, so only its path is wrong.
            QCOMPARE(execute("insert into certarchive (kind, yearnumber, chart, patientname, printedat, sha256, filename) "
                             "values ('02', '2026-0001', '1001', ?, '2026-12-12 10:00:00', ?, '../outside.pdf')",
                             {QStringLiteral("홍길동"), Archive::fileHash(path)}),
                     1);
            break;
        case Tampering::HashEdited:
            // Only the hash changes; the recorded size and time still match the file.
            QCOMPARE(execute("update certarchive set sha256 = ? where filename = ?", {QString(64, u'0'), file}), 1);
            break;
        case Tampering::OldRowDiffers:
            // Clearing size and time makes the row look like one an older table wrote.
            QCOMPARE(execute("update certarchive set sha256 = ?, filesize = null, filetime = null where filename = ?",
                             {QString(64, u'0'), file}),
                     1);
            break;
        }
        QStringList lines;
        QCOMPARE(verify(&lines), exitCode);
        QVERIFY2(lines.contains(line.arg(file)), qPrintable(lines.join(u'\n')));
        // Whatever was tampered with, verify must never report that it checked zero copies, even
        // after the table is dropped.
        QVERIFY2(!lines.join(u'\n').contains("0건 중 0건"), qPrintable(lines.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestCertificateArchive)
#include "tst_certificatearchive.moc"
