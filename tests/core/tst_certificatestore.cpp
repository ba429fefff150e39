/*
 * Tests the certificate store on each database engine against a temporary clinic. StoreClinic
 * creates an empty Diagnose database, points the setup at it, and lets cases insert and count rows
 * directly with SQL. The cases then call the store's free functions: NextCertificateNumber
 * proposes a number from stored rows and archived copies, SaveCertificate writes the shared
 * Diagnose record buffer, and LoadCertificate, DeleteCertificate and LoadIssuedCertificates read
 * or remove the results. Setup and the record buffer are global, so each saving case fills the
 * buffer with fillGeneralCertificate first. The archive cases record ArchivedCopy entries that
 * both numbering and saving must step past.
 */
#include "core/RecordLayer.h"
#include "core/archive/CertificateArchive.h"
#include "core/seams/Clock.h"
#include "core/Setup.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "core/store/CertificateStore.h"
#include "support/ScriptedMessages.h"
#include "support/TempClinic.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace qam;

namespace {
// A clinic with an empty certificate database configured as setting 49.
struct StoreClinic {
    // Takes its engine from the current global data row, which initTestCase_data adds once for
    // each engine.
    TempClinic clinic{TempClinic::engineOfRow()};
    QString file;
    StoreClinic()
    {
        // add() and rows() open this returned path directly and do not go through the setting.
        file = clinic.createDatabase("db/Diagnose.mdb", "Diagnose");
        // Cleared first so no setting from an earlier case carries over. The store functions then
        // find the database through this clinic-style path, as the missing-file check in
        // databaseErrorOnSaveIsShownAndNothingStays shows.
        Setup::clear();
        Setup::setText(Setup::DiagnoseDbCode, "c:\\qam\\db\\Diagnose.mdb");
    }
    // Inserts one row without going through the store. The key joins yy, no and sw, so
    // add("2026","0007","02") stores 2026000702. The chart tt10 is always 1001 and the issue date
    // tt43 is March 1 of yy. A failed open or an insert that does not touch exactly one row is
    // recorded as a test failure.
    void add(const QString &yy, const QString &no, const QString &sw, const QString &name = "홍길동")
    {
        Database db;
        QVERIFY(db.open(file, Database::Mode::ReadWrite));
        QCOMPARE(db.execute("insert into diagnose ([key], yy, [no], sw, tt2, tt10, tt43) values (?,?,?,?,?,?,?)",
                            {yy + no + sw, yy, no, sw, name, "1001", yy + "-03-01"}),
                 1);
    }
    // Counts the rows that match a raw SQL condition spliced into the query. It returns -1 when
    // the query fails or yields no row, so a broken condition can never equal a real count. A
    // failed open is not checked on its own and shows up as the query failure.
    int rows(const QString &where = "1 = 1") const
    {
        Database db;
        db.open(file, Database::Mode::ReadOnly);
        Query query(db);
        return query.exec("select count(*) from diagnose where " + where) && query.next() ? query.value(0).toInt()
                                                                                           : -1;
    }
};

// Resets the shared Diagnose buffer and sets only the name (tt2) and the chart (tt10). Every other
// field stays cleared, which the blank-text checks rely on.
void fillGeneralCertificate(const QString &name)
{
    ClearRecordBuffer(Table::Diagnose);
    Buffer(Table::Diagnose).set("tt2", name);
    Buffer(Table::Diagnose).set("tt10", "1001");
}
} // namespace

class TestCertificateStore : public QObject {
    Q_OBJECT

private slots:
    // Every case runs on both engines.
    void initTestCase_data() { TempClinic::addEngineRows(); }

    // The issued lists read by kind: new databases carry the indexes, older ones get them on their first list.
    void theKindIndexComesWithNewDatabasesAndIsAddedToOldOnes()
    {
        StoreClinic store;
        // Column names come back lowercased on the server engine, so the expected names are
        // lowered there before comparing.
        const auto columns = [](QStringList names) {
            if (TempClinic::onServer())
                for (QString &name : names)
                    name = name.toLower();
            return names;
        };
        // Checks both the single-column kind index and the wide SwChart index. The column order
        // matters because indexColumns returns a list.
        const auto hasIndexes = [&] {
            Database db;
            db.open(store.file, Database::Mode::ReadOnly);
            return db.indexColumns("Diagnose", "Sw") == columns({"Sw"})
                   && db.indexColumns("Diagnose", "SwChart") == columns({"Sw", "tt10", "tt43", "tt2", "Yy", "No"});
        };
        QVERIFY(hasIndexes());
        {
            Database db;
            QVERIFY(db.open(store.file, Database::Mode::ReadWrite));
            // Each drop reports 0 affected rows. Dropping both turns the fresh database into one
            // that lacks the indexes, like an older file.
            QCOMPARE(db.execute("drop index [Diagnose_Sw]"), 0);
            QCOMPARE(db.execute("drop index [Diagnose_SwChart]"), 0);
        }
        // Confirms the drop took effect, so the final check proves that listing recreated the
        // indexes.
        QVERIFY(!hasIndexes());
        // Two rows of different kinds: listing kind 02 must return only the first one.
        store.add("2026", "0007", "02", "김하나");
        store.add("2026", "0001", "04");
        const QVector<IssuedCertificate> issued = LoadIssuedCertificates("02");
        QCOMPARE(issued.size(), 1);
        // The issued list shows the year and serial separated by a dash, unlike the 8-digit form
        // that SaveCertificate and NextCertificateNumber use.
        QCOMPARE(issued.first().yearNumber, QStringLiteral("2026-0007"));
        QCOMPARE(issued.first().name, QStringLiteral("김하나"));
        QCOMPARE(issued.first().chart, QStringLiteral("1001"));
        QCOMPARE(issued.first().issueDate, QStringLiteral("2026-03-01"));
        QVERIFY(hasIndexes());
    }

    void numbering_data()
    {
        QTest::addColumn<QStringList>("stored"); // yy/no/sw
        QTest::addColumn<QStringList>("archived"); // kind/year-number of printed copies
        QTest::addColumn<QString>("issueDate");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("next");
        const QStringList none;
        // With nothing stored, the serial starts at 0001 after the date's four-digit year:
        // 1998-03-05 gives 19980001.
        QTest::newRow("first of a year") << none << none << "1998-03-05" << "02" << "19980001";
        // The next number is one past the highest stored serial, not the first gap: 0001, 0002 and
        // 0005 give 0006.
        QTest::newRow("after 0001 0002 0005") << QStringList{"1998/0001/02", "1998/0002/02", "1998/0005/02"} << none
                                              << "1998-07-01" << "02" << "19980006";
        // Only rows of the date's year count, so 1999 starts again at 0001.
        QTest::newRow("a new year starts again") << QStringList{"1998/0001/02", "1998/0005/02"} << none << "1999-01-02"
                                                 << "02" << "19990001";
        QTest::newRow("kinds number independently") << QStringList{"1998/0001/02", "1998/0002/02"} << none
                                                    << "1998-07-01" << "03" << "19980001";
        // A two-digit year gives an empty number, yet numbering() still expects exhausted to be
        // false. An empty result alone therefore does not mean the serials ran out.
        QTest::newRow("no year in the date") << none << none << "98-07-01" << "02" << "";
        QTest::newRow("apostrophe in the date") << none << none << "19'8-07-01" << "02" << "";
        // A printed number stays spent: its certificate deleted (or never stored), the next one goes past it.
        QTest::newRow("past a printed, deleted number") << QStringList{"1998/0001/02"} << QStringList{"02/1998-0004"}
                                                       << "1998-07-01" << "02" << "19980005";
        // An archived copy counts only when both its kind and its year match. The kind 03 copy and
        // the 1997 and 1999 copies are ignored, which leaves stored 0001 as the highest.
        QTest::newRow("printed copies of other kinds and years")
            << QStringList{"1998/0001/02"} << QStringList{"03/1998-0009", "02/1997-0009", "02/1999-0009"}
            << "1998-07-01" << "02" << "19980002";
    }

    void numbering()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, archived);
        QFETCH(QString, issueDate);
        QFETCH(QString, kind);
        QFETCH(QString, next);
        StoreClinic store;
        for (const QString &row : stored) {
            const QStringList parts = row.split('/');
            // Each stored entry is written as year/serial/kind.
            store.add(parts[0], parts[1], parts[2]);
        }
        for (const QString &row : archived) {
            ArchivedCopy copy;
            // section splits at the first slash only: the kind comes before it and the dashed
            // year-number after it.
            copy.kind = row.section('/', 0, 0);
            copy.yearNumber = row.section('/', 1);
            QCOMPARE(Archive::Record(copy), 0);
        }
        // Starts as true so the check below proves that NextCertificateNumber clears the flag
        // rather than leaving it untouched.
        bool exhausted = true;
        QCOMPARE(NextCertificateNumber(issueDate, kind, &exhausted), next);
        QVERIFY(!exhausted);
    }

    void afterNineThousandNineHundredNinetyNineNoNumber()
    {
        StoreClinic store;
        // 9999 is the last serial, so the call returns an empty number and sets exhausted. The
        // flag starts false so the change can be seen.
        store.add("2026", "9999", "02");
        bool exhausted = false;
        QCOMPARE(NextCertificateNumber("2026-12-12", "02", &exhausted), QString());
        QVERIFY(exhausted);
    }

    void saveTwiceKeepsOneRowAndEmptyTextsAreBlanks()
    {
        StoreClinic store;
        fillGeneralCertificate("홍길동");
        // true saves as a new certificate. renumbered stays false because 19980001 is free.
        CertificateSave saved = SaveCertificate("19980001", "02", true);
        QCOMPARE(saved.error, 0);
        QVERIFY(!saved.renumbered);
        fillGeneralCertificate("김철수");
        saved = SaveCertificate("19980001", "02", false); // shown as an existing certificate: overwritten
        QCOMPARE(saved.error, 0);
        // Still one row: the second save replaced the first under key 1998000102.
        QCOMPARE(store.rows(), 1);
        QVERIFY(LoadCertificate("19980001", "02"));
        QCOMPARE(Buffer(Table::Diagnose).text("tt2"), QStringLiteral("김철수"));
        // The key joins the 8-digit year-number and the kind, while No holds only the four-digit
        // serial.
        QCOMPARE(Buffer(Table::Diagnose).text("Key"), QStringLiteral("1998000102"));
        QCOMPARE(Buffer(Table::Diagnose).text("No"), QStringLiteral("0001"));
        // tt11 was never set in the buffer and is stored as a single space, not as empty or null.
        QCOMPARE(store.rows("tt11 = ' '"), 1);
    }

    void aNewCertificateNeverOverwritesOneSavedMeanwhile()
    {
        StoreClinic store;
        // Two workstations proposed the same number; the other one saved first.
        const QString proposed = NextCertificateNumber("2026-12-12", "02");
        QCOMPARE(proposed, QStringLiteral("20260001"));
        store.add("2026", "0001", "02", "다른환자");
        fillGeneralCertificate("홍길동");
        // Saving as new sees that the key is taken and moves to the next free serial instead of
        // overwriting. It reports renumbered and the number it used.
        const CertificateSave saved = SaveCertificate(proposed, "02", true);
        QCOMPARE(saved.error, 0);
        QVERIFY(saved.renumbered);
        QCOMPARE(saved.yearNumber, QStringLiteral("20260002"));
        QCOMPARE(store.rows("[key] = '2026000102' and tt2 = '다른환자'"), 1);
        // The moved row also carries the new serial in its No column, not only in its key.
        QCOMPARE(store.rows("[key] = '2026000202' and tt2 = '홍길동' and [no] = '0002'"), 1);
    }

    void aProposedNumberPrintedMeanwhileMovesOn()
    {
        StoreClinic store;
        // Proposed before the archive entry exists.
        const QString proposed = NextCertificateNumber("2026-12-12", "02");
        ArchivedCopy copy; // another workstation printed that number and deleted its certificate
        copy.kind = "02";
        copy.yearNumber = "2026-0001";
        QCOMPARE(Archive::Record(copy), 0);
        fillGeneralCertificate("홍길동");
        // A number with an archived copy counts as used even with no stored row, so the save moves
        // on to 0002.
        const CertificateSave saved = SaveCertificate(proposed, "02", true);
        QCOMPARE(saved.error, 0);
        QVERIFY(saved.renumbered);
        QCOMPARE(saved.yearNumber, QStringLiteral("20260002"));
    }

    void aTakenNumberWithNoSerialLeftIsRefused()
    {
        StoreClinic store;
        store.add("2026", "9999", "02", "다른환자");
        fillGeneralCertificate("홍길동");
        // The given number is taken and no serial follows 9999, so the save reports exhausted and
        // writes nothing.
        const CertificateSave saved = SaveCertificate("20269999", "02", true);
        QVERIFY(saved.exhausted);
        QCOMPARE(store.rows("tt2 = '홍길동'"), 0);
    }

    void databaseErrorOnSaveIsShownAndNothingStays()
    {
        StoreClinic store;
        ScriptedMessages messages;
        // Each expect gives text that a shown message must contain: here the failing column.
        messages.expect("'tt2'");
        // Seven Hangul characters overflow the name column, so the engine refuses the write with
        // FieldTooSmall and no row remains.
        fillGeneralCertificate(QString(7, QChar(u'가'))); // 14 bytes in 12
        const CertificateSave saved = SaveCertificate("20260001", "02", true);
        QCOMPARE(saved.error, EngineErrorNumber::FieldTooSmall);
        QCOMPARE(store.rows(), 0);

        // Pointing the setting at a database that does not exist makes the save fail with a
        // positive error. The message shown names the file.
        Setup::setText(Setup::DiagnoseDbCode, "c:\\qam\\db\\Missing.mdb");
        messages.expect("Missing");
        QVERIFY(SaveCertificate("20260001", "02", true).error > 0);
    }

    void deleteAndTheIssuedList()
    {
        StoreClinic store;
        // Inserted out of serial order and with a kind 03 row, so the list must filter by kind.
        store.add("2026", "0002", "02", "나중");
        store.add("2026", "0001", "02", "처음");
        store.add("2026", "0001", "03", "상해");
        QVector<IssuedCertificate> list = LoadIssuedCertificates("02");
        QCOMPARE(list.size(), 2);
        // Nine characters, in the form yyyy-nnnn.
        QCOMPARE(list.at(0).yearNumber.size(), 9);
        QCOMPARE(list.at(0).issueDate, QStringLiteral("2026-03-01"));
        // Deleting by 8-digit year-number and kind returns 0 on success.
        QCOMPARE(DeleteCertificate("20260002", "02"), 0);
        QCOMPARE(DeleteCertificate("20260009", "02"), 0); // nothing there: still 0
        list = LoadIssuedCertificates("02");
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0).name, QStringLiteral("처음"));
        QCOMPARE(list.at(0).yearNumber, QStringLiteral("2026-0001"));
    }

    void blankToSpace_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        // Null and all-blank values both become one space. Other text is trimmed, and numbers
        // become their text.
        QTest::newRow("null") << QVariant() << " ";
        QTest::newRow("blank") << QVariant("   ") << " ";
        QTest::newRow("trimmed") << QVariant("  홍길동 ") << "홍길동";
        QTest::newRow("number") << QVariant(12) << "12";
    }

    void blankToSpace()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(BlankToSpace(value), text);
    }

    void saveDiagnoseRowKeepsColumnsItDoesNotName()
    {
        StoreClinic store;
        store.add("2026", "0001", "18", "예전");
        Database db;
        QVERIFY(db.open(store.file, Database::Mode::ReadWrite));
        // tt20 is set directly; SaveDiagnoseRow does not write this column.
        QCOMPARE(db.execute("update diagnose set tt20 = '보존' where [key] = '2026000118'"), 1);
        db.close();
        DiagnoseRowTexts texts;
        texts.name = "김영희";
        texts.issueDate = "2026-12-12";
        // Saving over the existing key 2026000118 updates that row in place. The name goes to tt1,
        // tt20 keeps its value, and tt2, which the texts do not fill, becomes a space.
        QCOMPARE(SaveDiagnoseRow("1001", "2026000118", "c:\\qam\\db\\Diagnose.mdb", texts), 0);
        QCOMPARE(store.rows("tt1 = '김영희' and tt20 = '보존' and tt2 = ' ' and sw = '18'"), 1);
        // No kind is passed, so the new row's sw of 18 must come from the last two characters of
        // the key. The result is a second row.
        QCOMPARE(SaveDiagnoseRow("1002", "2026000218", "c:\\qam\\db\\Diagnose.mdb", texts), 0);
        QCOMPARE(store.rows("sw = '18'"), 2);
    }

    // The archive's table is made by its first copy, on either engine; copies are listed per number, oldest first,
    // and a changed or missing file is named.
    void archivedCopiesAreRecordedListedAndVerified()
    {
        StoreClinic store;
        // The year folder must exist before copies are written into it; keep does not create it.
        QDir().mkpath(Archive::folder() + "/2026");
        // Writes a copy file, hashes it and records it. It returns the file name, or empty if
        // writing or recording fails.
        const auto keep = [](const QString &kind, const QString &number, const QByteArray &content) {
            ArchivedCopy copy;
            copy.kind = kind;
            copy.yearNumber = number;
            copy.chart = "1001";
            copy.file = Archive::newFileName(kind, number);
            QFile file(QDir(Archive::folder()).filePath(copy.file));
            if (!file.open(QIODevice::WriteOnly))
                return QString();
            file.write(content);
            file.close();
            copy.sha256 = Archive::fileHash(file.fileName());
            return Archive::Record(copy) == 0 ? copy.file : QString();
        };
        const QString first = keep("02", "2026-0001", "first");
        const QString other = keep("03", "2026-0001", "other kind");
        // Moving the clock one second on gives the second copy of the same number a different file
        // name and a later time. Its place after first in the listing depends on that.
        Clock::setFixed(Clock::now().addSecs(1));
        const QString second = keep("02", "2026-0001", "second");
        Clock::setFixed({});
        QVERIFY(!first.isEmpty() && !other.isEmpty() && !second.isEmpty());
        QVERIFY(first != second);
        // CopiesOf filters by kind, so the kind 03 copy is absent. It groups copies under the key
        // of number and chart, first before second.
        QCOMPARE(Archive::CopiesOf("02"), (QHash<QString, QStringList>{{Archive::copyKey("2026-0001", "1001"), {first, second}}}));

        int checked = 0;
        // Starts as true so the check proves that Verify clears it.
        bool failed = true;
        QVERIFY(Archive::Verify(&checked, &failed).isEmpty());
        // All three recorded copies are checked, including the other kind.
        QCOMPARE(checked, 3);
        QVERIFY(!failed);
        QFile changed(QDir(Archive::folder()).filePath(second));
        QVERIFY(changed.open(QIODevice::WriteOnly));
        changed.write("changed");
        changed.close();
        // One copy is changed and another removed. Verify reports the missing one first and the
        // changed one second.
        QVERIFY(QFile::remove(QDir(Archive::folder()).filePath(other)));
        const QVector<Archive::Problem> problems = Archive::Verify();
        QCOMPARE(problems.size(), 2);
        QCOMPARE(problems.at(0).kind, Archive::Problem::Missing);
        QCOMPARE(problems.at(0).copy.file, other);
        QCOMPARE(problems.at(1).kind, Archive::Problem::Changed);
        QCOMPARE(problems.at(1).copy.file, second);
    }
};

QTEST_GUILESS_MAIN(TestCertificateStore)
#include "tst_certificatestore.moc"
