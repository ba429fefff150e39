// The issuing history cannot be rewritten unseen: the archive's rows and the certificates' events are chained by
// hash, and `qamdb archive verify` names the first broken link of each way of tampering with them, with exit
// code 1; rows of older versions are sealed into the first link; the outcome of a print is an event, the row of
// its copy never changes.
#include "core/Setup.h"
#include "core/archive/CertificateArchive.h"
#include "core/archive/CertificateEvents.h"
#include "core/archive/HistoryChain.h"
#include "core/seams/Clock.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "support/DemoFixture.h"

#include <QProcess>
#include <QTest>

using namespace qam;

namespace {
// Opens DiagnoseDb read-write for this one statement and returns db.execute's result, which the
// tests compare with the number of rows changed; it returns -1 when the database will not open.
// Table drops are checked with >= 0.
int execute(const QString &sql, const QVariantList &values = {})
{
    Database db;
    return db.open(DiagnoseDb(), Database::Mode::ReadWrite) ? db.execute(sql, values) : -1;
}

// Wraps a body in a PDF header and an end marker, so each copy's bytes, and so its hash, differ by
// its number.
QByteArray pdf(const QByteArray &body)
{
    return "%PDF-1.4\n" + body + "\n%%EOF\n";
}

// Archives one copy that differs from the others only by number and name. The fixed clock is moved
// 1 ms first so each copy is kept at a later time. The file name is returned even when Keep fails,
// which only logs a warning.
QString keep(const QString &number, const QString &name)
{
    ArchivedCopy copy;
    copy.kind = "02";
    copy.yearNumber = number;
    copy.chart = "1001";
    copy.patientName = name;
    copy.issueDate = "2026-12-12";
    copy.printedAt = "2026-12-12 10:00:00";
    copy.user = "doctor";
    copy.workstation = "desk-1";
    copy.pages = 1;
    copy.file = Archive::newFileName(copy.kind, copy.yearNumber);
    Clock::setFixed(Clock::now().addMSecs(1));
    QString why;
    if (!Archive::Keep(pdf(number.toLatin1()), copy, &why))
        qWarning("%s", qPrintable(why));
    return copy.file;
}

// The given columns of the row with that seq, in order. The list is empty if the database will not
// open, the query fails or no row has that seq.
QVariantList rowOf(const QString &table, const QStringList &columns, qint64 seq)
{
    Database db;
    Query query(db);
    QVariantList values;
    if (db.open(DiagnoseDb(), Database::Mode::ReadOnly)
        && query.exec(QStringLiteral("select %1 from %2 where seq = ?").arg(columns.join(", "), table), {seq}) && query.next())
        for (int i = 0; i < columns.size(); ++i)
            values.append(query.value(i));
    return values;
}

// Puts `values` (of the chain's columns, then seq, prevhash, rowhash) over the row recorded `rowid`th.
void overwriteRow(const QString &table, const QStringList &columns, qint64 rowid, const QVariantList &values)
{
    // The update sets the chained columns, then seq, prevhash and rowhash, in that order, so
    // values must match that order and length, with rowid bound last. A failing QCOMPARE here
    // returns from this helper only.
    QStringList sets;
    for (const QString &column : columns + QStringList{"seq", "prevhash", "rowhash"})
        sets.append(column + " = ?");
    QCOMPARE(execute(QStringLiteral("update %1 set %2 where rowid = ?").arg(table, sets.join(", ")), values + QVariantList{rowid}),
             1);
}

// Each value is one way the data-driven test alters the archive or the events before running
// verify; None is the untouched baseline that must exit 0.
enum class Tampering {
    None, RowChanged, RowDeleted, RowInserted, RowsSwapped, CopyReplacedWithItsHash, LastRowRemoved,
    HistoryWrittenAnew, ArchiveTableDropped, EventsTableDropped, EventChanged, EventDeleted, OutcomeRewritten
};
} // namespace
// Registers the enum with the meta-type system so QTest::addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Tampering)

class TestIssuingHistory : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;

    // Runs "qamdb archive verify" on the fixture's root and returns its exit code, or -1 on a
    // timeout. Stdout is split into lines, so an expected message must equal a whole line, leading
    // spaces included.
    int verify(QStringList *lines)
    {
        QProcess qamdb;
        qamdb.start(QAMDB, {"archive", "verify", "--root", m_clinic.root()});
        if (!qamdb.waitForFinished(30000))
            return -1;
        *lines = QString::fromUtf8(qamdb.readAllStandardOutput()).split(u'\n');
        return qamdb.exitCode();
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
    }

    // Runs before every test function and every data row: both tables and the archive folder are
    // removed, so each case starts a fresh chain from its first seq.
    void init()
    {
        execute("drop table if exists certarchive");
        execute("drop table if exists certevents");
        QDir(Archive::folder()).removeRecursively();
    }

    void everyTamperingBreaksTheChain_data()
    {
        QTest::addColumn<Tampering>("tampering");
        QTest::addColumn<QString>("line");
        // How verify describes the row that holds the second copy with its original name; several
        // rows expect it as their suffix.
        const QString second = " (02 2026-0002, 1001 김영희, 2026-12-12 10:00:00)";
        QTest::newRow("as recorded") << Tampering::None << "사본 3건 중 3건이 기록과 같습니다.";
        QTest::newRow("a row changed") << Tampering::RowChanged
                                       << "  연결 끊김(certarchive): 2번째 행: 순서 2 의 내용이 기록한 뒤 바뀌었습니다. (02 2026-0002, 1001 박철수, 2026-12-12 10:00:00)";
        QTest::newRow("a row deleted") << Tampering::RowDeleted
                                       << "  연결 끊김(certarchive): 2번째 행: 순서 1 다음이 3 입니다: 그 사이의 행이 지워졌습니다. (02 2026-0003, 1001 이민수, 2026-12-12 10:00:00)";
        QTest::newRow("a row inserted") << Tampering::RowInserted
                                        << "  연결 끊김(certarchive): 4번째 행: 연결 없이 끼워 넣은 행입니다. (02 2026-0009, 1001 가짜, 2026-12-12 10:00:00)";
        // The two rows trade every value, seq and hashes included. The first row by rowid then
        // carries seq 2 after the start, and it describes the second copy.
        QTest::newRow("two rows swapped") << Tampering::RowsSwapped
                                          << "  연결 끊김(certarchive): 1번째 행: 순서 0 다음이 2 입니다: 그 사이의 행이 지워졌습니다." + second;
        // The forged file's hash, size and time are written into the row as well, so only the
        // row's content against its recorded link can show the change.
        QTest::newRow("a copy replaced with its hash") << Tampering::CopyReplacedWithItsHash
                                                       << "  연결 끊김(certarchive): 2번째 행: 순서 2 의 내용이 기록한 뒤 바뀌었습니다." + second;
        QTest::newRow("the last row removed") << Tampering::LastRowRemoved
                                              << "  기록 잘림(certarchive): 기록이 순서 2 에서 끝나는데, 마지막으로 남겨 둔 연결은 순서 3 입니다: 끝의 행이 지워졌습니다.";
        QTest::newRow("the history written anew") << Tampering::HistoryWrittenAnew
                                                  << "  기록 잘림(certarchive): 순서 3 이(가) 남겨 둔 연결과 다릅니다: 기록이 다시 쓰였습니다.";
        QTest::newRow("the archive's table dropped") << Tampering::ArchiveTableDropped << "보관 기록 표(certarchive)가 없습니다.";
        QTest::newRow("the events' table dropped") << Tampering::EventsTableDropped << "발급 이력 표(certevents)가 없습니다.";
        // The events are seq 1 (save of 2026-0001), seq 2 (save of 2026-0002) and seq 3 (the
        // outcome of the first copy). Their times are 10:00:00.000, .001 and .002, and no patient
        // name is shown for them.
        QTest::newRow("an event changed") << Tampering::EventChanged << "  연결 끊김(certevents): 1번째 행: 순서 1 의 내용이 기록한 뒤 바뀌었습니다. (02 2026-0001, 1001 , 2026-12-12 10:00:00.000)";
        QTest::newRow("an event deleted") << Tampering::EventDeleted << "  연결 끊김(certevents): 1번째 행: 순서 0 다음이 2 입니다: 그 사이의 행이 지워졌습니다. (02 2026-0002, 1001 , 2026-12-12 10:00:00.001)";
        QTest::newRow("an outcome rewritten") << Tampering::OutcomeRewritten << "  연결 끊김(certevents): 3번째 행: 순서 3 의 내용이 기록한 뒤 바뀌었습니다. (02 2026-0001, 1001 , 2026-12-12 10:00:00.002)";
    }

    void everyTamperingBreaksTheChain()
    {
        QFETCH(Tampering, tampering);
        QFETCH(QString, line);
        // keep moves the clock 1 ms before each copy, so the copies get 10:00:00.001, .002 and
        // .003. Resetting to 10:00 afterwards gives the events .000, .001 and .002, the times the
        // expected event lines show.
        Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        const QString first = keep("2026-0001", QStringLiteral("홍길동"));
        const QString second = keep("2026-0002", QStringLiteral("김영희"));
        const QString third = keep("2026-0003", QStringLiteral("이민수"));
        Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        using namespace CertificateEvents;
        QCOMPARE(Record(now(Action::Save, "02", "2026-0001", "1001")), 0);
        Clock::setFixed(Clock::now().addMSecs(1));
        QCOMPARE(Record(now(Action::Save, "02", "2026-0002", "1001")), 0);
        Clock::setFixed(Clock::now().addMSecs(1));
        // Adds the third event, the "printed" outcome of the first copy, which OutcomeRewritten
        // later alters.
        QCOMPARE(Archive::RecordOutcome(first, "printed"), 0);
        const QStringList &columns = Archive::chainedColumns();
        switch (tampering) {
        case Tampering::None:
            break;
        case Tampering::RowChanged:
            QCOMPARE(execute("update certarchive set patientname = ? where yearnumber = '2026-0002'", {QStringLiteral("박철수")}), 1);
            break;
        case Tampering::RowDeleted:
            QCOMPARE(execute("delete from certarchive where yearnumber = '2026-0002'"), 1);
            // The file goes too, so verify sees only the gap in the chain.
            QVERIFY(QFile::remove(QDir(Archive::folder()).filePath(second)));
            break;
        case Tampering::RowInserted:
            // The new row points at the third copy's real file and hash, so the file itself checks
            // out. It has no seq or hashes, and verify reports it as the fourth row.
            QCOMPARE(execute("insert into certarchive (kind, yearnumber, chart, patientname, printedat, sha256, filename) "
                             "values ('02', '2026-0009', '1001', ?, '2026-12-12 10:00:00', ?, ?)",
                             {QStringLiteral("가짜"), Archive::fileHash(QDir(Archive::folder()).filePath(third)), third}),
                     1);
            break;
        case Tampering::RowsSwapped: {
            const QStringList all = columns + QStringList{"seq", "prevhash", "rowhash"};
            const QVariantList one = rowOf("certarchive", all, 1), two = rowOf("certarchive", all, 2);
            overwriteRow("certarchive", columns, 1, two);
            overwriteRow("certarchive", columns, 2, one);
            break;
        }
        case Tampering::CopyReplacedWithItsHash: {
            const QString path = QDir(Archive::folder()).filePath(second);
            // The owner is given read and write permission before the file is truncated and
            // rewritten.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            QFile replaced(path);
            QVERIFY(replaced.open(QIODevice::WriteOnly | QIODevice::Truncate));
            replaced.write(pdf("a forged certificate"));
            replaced.close();
            const QFileInfo info(path);
            // The stored size and time (ms since the epoch) are updated along with the hash to
            // match the forged file.
            QCOMPARE(execute("update certarchive set sha256 = ?, filesize = ?, filetime = ? where filename = ?",
                             {Archive::fileHash(path), info.size(), info.lastModified().toMSecsSinceEpoch(), second}),
                     1);
            break;
        }
        case Tampering::LastRowRemoved:
            // The chain that remains is consistent up to seq 2, so only the remembered last link
            // (seq 3) reveals the removal.
            QCOMPARE(execute("delete from certarchive where yearnumber = '2026-0003'"), 1);
            QVERIFY(QFile::remove(QDir(Archive::folder()).filePath(third)));
            break;
        case Tampering::HistoryWrittenAnew: {
            // Whoever knows how the links are made can make a whole new chain; the last link remembered differs.
            QVector<QVariantList> rows;
            for (qint64 seq = 1; seq <= 3; ++seq)
                rows.append(rowOf("certarchive", columns, seq));
            // rows[1] is seq 2, whose name is changed before the whole chain is appended again
            // with valid links.
            rows[1][columns.indexOf("patientname")] = QStringLiteral("박철수");
            QCOMPARE(execute("delete from certarchive"), 3);
            Database db;
            QVERIFY(db.open(DiagnoseDb(), Database::Mode::ReadWrite) && db.beginTransaction(true));
            for (const QVariantList &values : rows)
                QVERIFY(HistoryChain::append(db, "certarchive", columns, values));
            QVERIFY(db.commit());
            break;
        }
        case Tampering::ArchiveTableDropped:
            QVERIFY(execute("drop table certarchive") >= 0);
            break;
        case Tampering::EventsTableDropped:
            QVERIFY(execute("drop table certevents") >= 0);
            break;
        case Tampering::EventChanged:
            QCOMPARE(execute("update certevents set username = 'someone' where seq = 1"), 1);
            break;
        case Tampering::EventDeleted:
            QCOMPARE(execute("delete from certevents where seq = 1"), 1);
            break;
        case Tampering::OutcomeRewritten:
            // Only one outcome event exists, so exactly one row must change.
            QCOMPARE(execute("update certevents set detail = 'failed' where eventaction = 'outcome'"), 1);
            break;
        }
        QStringList lines;
        // Exit code 0 only for the untouched baseline, 1 for every tampering, and the expected
        // line must appear among verify's output lines.
        QCOMPARE(verify(&lines), tampering == Tampering::None ? 0 : 1);
        QVERIFY2(lines.contains(line), qPrintable(lines.join(u'\n')));
        Clock::setFixed({});
    }

    // Rows an older version recorded before the chain began are sealed into its first link: changed afterwards,
    // the first link breaks.
    void rowsOfOlderVersionsAreSealed()
    {
        // A table in the older layout, without seq, prevhash or rowhash, holding one row written
        // before any chain exists.
        QVERIFY(execute("create table certarchive (kind text, yearnumber text, chart text, patientname text, "
                        "issuedate text, printedat text, username text, pages integer, copies integer, sha256 text, "
                        "filename text)") >= 0);
        QCOMPARE(execute("insert into certarchive values ('02', '2026-0001', '1001', 'old', '2026-12-01', "
                         "'2026-12-01 09:00:00', 'doctor', 1, 1, 'abc', '2026/old.pdf')"), 1);
        QVERIFY(!keep("2026-0002", QStringLiteral("새로")).isEmpty());
        Database db;
        QVERIFY(db.open(DiagnoseDb(), Database::Mode::ReadOnly));
        HistoryChain::Walk walked = HistoryChain::walk(db, "certarchive", Archive::chainedColumns());
        // The first keep starts the chain: the older row counts as sealed and the new copy as the
        // single link.
        QCOMPARE(walked.sealed, 1);
        QCOMPARE(walked.links, 1);
        QVERIFY(walked.broken.isEmpty());
        QCOMPARE(execute("update certarchive set patientname = 'changed' where yearnumber = '2026-0001'"), 1);
        walked = HistoryChain::walk(db, "certarchive", Archive::chainedColumns());
        // The break is reported at seq 2, the link that sealed the older row, not at the row that
        // was changed.
        QCOMPARE(walked.brokenAt, qint64(2));
        QVERIFY2(walked.broken.contains("연결되기 전의 행이 바뀌었거나"), qPrintable(walked.broken));
    }

    // A print's outcome is added to the events; the copy's row stays as it was recorded.
    void anOutcomeLeavesTheCopysRowAsRecorded()
    {
        const QString file = keep("2026-0001", QStringLiteral("홍길동"));
        const QVariantList before = rowOf("certarchive", Archive::chainedColumns(), 1);
        // Two outcomes in turn: the row's chained columns stay as recorded, and the later outcome
        // is the one the copy reports.
        QCOMPARE(Archive::RecordOutcome(file, "failed"), 0);
        QCOMPARE(Archive::RecordOutcome(file, "printed"), 0);
        QCOMPARE(rowOf("certarchive", Archive::chainedColumns(), 1), before);
        QCOMPARE(Archive::ArchivedCopiesOf("02").value(Archive::copyKey("2026-0001", "1001")).first().outcome,
                 QStringLiteral("printed"));
        const QVector<CertificateEvents::Event> events = CertificateEvents::EventsOf("02", "2026-0001", {});
        // Only the two outcome events exist for this number; keep alone records no event here.
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.last().detail, QStringLiteral("printed"));
        QCOMPARE(events.last().file, file);
        QCOMPARE(events.last().workstation, Archive::workstation());
    }
};

QTEST_GUILESS_MAIN(TestIssuingHistory)
#include "tst_issuinghistory.moc"
