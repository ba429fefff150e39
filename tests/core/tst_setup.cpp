/*
 * Checks how LoadSetup fills the global Setup texts from the clinic's setup database and the
 * special fee table from the fee database, and how it reports either database missing with a
 * message while the program goes on. TempClinic gives each test its own clinic files, and
 * ScriptedMessages captures the messages shown, failing on any it was not told to expect. Setup
 * and the fixed Clock are process-wide, so cleanup resets both after every test. HistoryStartYear
 * and the clipboard hand-off parser are checked directly against given texts.
 */
#include "core/HandOff.h"
#include "core/Setup.h"
#include "core/SetupLoader.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/Database.h"
#include "core/seams/Clock.h"
#include "support/ScriptedMessages.h"
#include "support/TempClinic.h"

#include <QTest>

using namespace qam;

namespace {
// Inserts setup rows in the given order; duplicate codes are allowed, so a test can show which row
// wins.
void addSetupRows(const QString &path, const QList<QPair<int, QString>> &rows)
{
    Database db;
    QVERIFY(db.open(path, Database::Mode::ReadWrite));
    for (const auto &[code, value] : rows)
        QCOMPARE(db.execute("insert into setup (code, nm) values (?, ?)", {code, value}), 1);
}

void addFeeRows(const QString &path, const QStringList &codes)
{
    Database db;
    QVERIFY(db.open(path, Database::Mode::ReadWrite));
    for (const QString &code : codes) {
        // The number after the two-letter prefix: zx55 gives 55, and zxab gives 0 because the
        // conversion fails.
        const int n = code.mid(2).toInt();
        // Prices are 10, 11 and 15 times that number, so code 55 gives 550, 605 and 825; the two
        // dates are the fixed generation starts read back by FeeGenerationStart.
        QCOMPARE(db.execute("insert into medi (code, jk1, jk2, price11, price12, price15) values (?, ?, ?, ?, ?, ?)",
                            {code, "20250101", "20260101", n * 10.0, n * 11.0, n * 15.0}),
                 1);
    }
}
} // namespace

class TestSetup : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function, so settings and a fixed clock never carry into the next one.
    void cleanup()
    {
        Setup::clear();
        Clock::setFixed({});
    }

    void emptySetupTableGivesEmptyTextsAndNoMessage()
    {
        TempClinic clinic;
        clinic.createDatabase("setup.mdb", "Setup");
        // A value set before loading must be gone afterwards: loading replaces the texts, it does
        // not merge into them.
        Setup::setText(6, "left over");
        ScriptedMessages messages; // any message fails the test
        LoadSetup();
        // Codes 1 to 400 are the range loading fills; with no rows every one of them stays empty.
        for (int code = 1; code <= 400; ++code)
            QVERIFY(Setup::text(code).isEmpty());
        QVERIFY(messages.shown().isEmpty());
    }

    void textsByCodeAndTheLaterRowWins()
    {
        TempClinic clinic;
        const QString setup = clinic.createDatabase("setup.mdb", "Setup");
        clinic.createDatabase("db/Medi.mdb", "Medi");
        // Code 6 is padded and comes back trimmed; code 11 appears twice and the later row's value
        // is kept; 400 is the last code kept and 401 is dropped; 26 is read back through PersonDb.
        addSetupRows(setup, {{6, "  한빛의원  "}, {26, "c:\\qam\\db\\Person.mdb"}, {11, "첫째"}, {11, "둘째"},
                             {23, "c:\\qam\\db\\Medi.mdb"}, {400, "끝"}, {401, "넘침"}});
        LoadSetup();
        QCOMPARE(Setup::text(6), QStringLiteral("한빛의원"));
        QCOMPARE(Setup::text(11), QStringLiteral("둘째"));
        QCOMPARE(Setup::text(400), QStringLiteral("끝"));
        QCOMPARE(Setup::text(401), QString());
        QCOMPARE(PersonDb(), QStringLiteral("c:\\qam\\db\\Person.mdb"));
    }

    void historyStartYear_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("year");
        QTest::newRow("full date") << "1998-03-01" << 1998;
        // Only the dashed form is read as a date: 19980301 and an empty value both fall back to
        // the fixed clock's year, 2026.
        QTest::newRow("eight digits") << "19980301" << 2026;
        QTest::newRow("empty") << "" << 2026;
        QTest::newRow("padded with blanks") << "  1997-01-01 " << 1997;
    }

    void historyStartYear()
    {
        QFETCH(QString, value);
        QFETCH(int, year);
        // The fixed clock supplies the year used whenever the setting gives none.
        Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        Setup::setText(Setup::HistoryStart, value);
        QCOMPARE(Setup::HistoryStartYear(), year);
    }

    void specialFeeRowsFortyToHundred()
    {
        TempClinic clinic;
        const QString setup = clinic.createDatabase("setup.mdb", "Setup");
        const QString medi = clinic.createDatabase("db/Medi.mdb", "Medi");
        // Setting 23 names the fee database without its .mdb extension, and it is still found.
        addSetupRows(setup, {{23, "c:\\qam\\db\\Medi"}});
        // Only codes 40 to 100 are sought: 39 and 101 lie outside, zxab has no number, and 41 has
        // no row, so all of these price at 0.
        addFeeRows(medi, {"zx39", "zx40", "zx55", "zx100", "zx101", "zxab"});
        LoadSetup();
        QCOMPARE(FeePrice(55, 1), 550.0);
        QCOMPARE(FeePrice(55, 2), 605.0);
        QCOMPARE(FeePrice(55, 5), 825.0);
        QCOMPARE(FeeGenerationStart(55, 1), 20250101.0);
        QCOMPARE(FeeGenerationStart(55, 2), 20260101.0);
        QCOMPARE(FeePrice(40, 1), 400.0);
        QCOMPARE(FeePrice(100, 1), 1000.0);
        QCOMPARE(FeePrice(41, 1), 0.0);
        QCOMPARE(FeePrice(39, 1), 0.0); // never sought
        QCOMPARE(FeePrice(101, 1), 0.0);
    }

    void missingSetupDatabaseIsReportedAndTheProgramGoesOn()
    {
        TempClinic clinic;
        Setup::setText(6, "left over");
        ScriptedMessages messages;
        // Without a setup database exactly one message naming the expected path is shown;
        // allAnswered confirms it was.
        messages.expect(QStringLiteral("'C:\\QAM\\SETUP.MDB'를 확인 하세요."));
        LoadSetup();
        QVERIFY(messages.allAnswered());
        // Texts set earlier are cleared even when loading fails.
        QVERIFY(Setup::text(6).isEmpty());
    }

    void missingFeeDatabaseIsReportedAndSettingsStay()
    {
        TempClinic clinic;
        // Setting 23 points at a fee database that does not exist.
        addSetupRows(clinic.createDatabase("setup.mdb", "Setup"), {{6, "한빛의원"}, {23, "c:\\qam\\db\\Nowhere.mdb"}});
        ScriptedMessages messages;
        messages.expect(QStringLiteral("'수가자료'를 확인 하세요."));
        LoadSetup();
        QVERIFY(messages.allAnswered());
        // Settings already read stay in place after the fee database is reported missing.
        QCOMPARE(Setup::text(6), QStringLiteral("한빛의원"));
    }

    void clipboardHandOff_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("chart");
        // The chart is what follows an exact, upper-case DIAG prefix, trimmed, and is taken only
        // if it fits 15 bytes; DIAG alone gives an empty chart.
        QTest::newRow("prefix and chart") << "DIAG123456" << "123456";
        QTest::newRow("prefix alone") << "DIAG" << "";
        QTest::newRow("lower-case prefix") << "diag123456" << "";
        QTest::newRow("leading blank trimmed") << "DIAG 123" << "123";
        // Fifteen ASCII digits fit; sixteen are refused whole rather than cut down.
        QTest::newRow("fifteen characters") << "DIAG123456789012345" << "123456789012345";
        QTest::newRow("sixteen characters") << "DIAG1234567890123456" << "";
        // The chart field holds 15 bytes of the Korean code page: a Hangul syllable takes two.
        QTest::newRow("fifteen bytes with Hangul") << "DIAG홍길동123456789" << "홍길동123456789";
        // Three syllables at two bytes each plus nine digits make 6 + 9 = 15 bytes; the
        // surrounding blanks are trimmed before the count.
        QTest::newRow("fifteen bytes, blanks around") << "DIAG 홍길동123456789 " << "홍길동123456789";
        // Eight syllables make 16 bytes, and 홍길동 plus ten digits make 6 + 10 = 16, so both are
        // refused.
        QTest::newRow("sixteen bytes in eight syllables") << "DIAG가나다라마바사아" << "";
        QTest::newRow("sixteen bytes with Hangul") << "DIAG홍길동1234567890" << "";
        // A control character anywhere refuses the whole text.
        QTest::newRow("control character") << "DIAG12\n34" << "";
        // Quotes are kept as ordinary characters of the chart.
        QTest::newRow("apostrophe stays text") << "DIAG1' or '1" << "1' or '1";
        QTest::newRow("other text") << "hello" << "";
        QTest::newRow("empty") << "" << "";
    }

    void clipboardHandOff()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, chart);
        QCOMPARE(chartFromClipboardText(clipboard), chart);
    }
};

QTEST_GUILESS_MAIN(TestSetup)
#include "tst_setup.moc"
