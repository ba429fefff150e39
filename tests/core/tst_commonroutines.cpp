/*
 * Checks the shared clinic routines in isolation: age from a registration number, choice of
 * disease code, byte length and round trip in the Korean code page, loading the holiday list and
 * clearing a code pick. Tests that depend on today's date fix it through Clock, and cleanup
 * releases it after every test function. The holiday test builds a throwaway clinic database and
 * points the holiday setting at it through Setup.
 */
#include "core/CodePick.h"
#include "core/CommonRoutines.h"
#include "core/KoreanText.h"
#include "core/Setup.h"
#include "data/engine/Database.h"
#include "core/seams/Clock.h"
#include "support/TempClinic.h"

#include <QTest>

using namespace qam;

class TestCommonRoutines : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function so a date fixed by one test never carries into the next.
    void cleanup() { Clock::setFixed({}); }

    // Ages read as years.months in completed months: born 2010-03-15, referenced on 2026-12-12,
    // gives 16 full years and 8 full months, since the ninth month would end on 2026-12-15.
    void computeAge_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("age");
        // The birthday falls one day after the reference date, so the 38th year is one day short
        // and the age stops at 37 years 11 months.
        QTest::newRow("born 1960-03-06 on 1998-03-05") << "2026-12-12" << "1998-03-05" << "6003061234567" << "37.11";
        QTest::newRow("birthday reached") << "2026-12-12" << "2026-05-20" << "9005202234567" << "36.0";
        QTest::newRow("day before birthday") << "2026-12-12" << "2026-05-19" << "9005202234567" << "35.11";
        QTest::newRow("7th digit 3: 2000s") << "2026-12-12" << "2026-12-12" << "1003153234567" << "16.8";
        // Today is 1998, yet digit 4 sets the century to the 2000s, so birth is 2005-03-15 and the
        // age runs to the 2026 reference date.
        QTest::newRow("7th digit 4: 2000s whatever today") << "1998-01-01" << "2026-03-15" << "0503154234567" << "21.0";
        QTest::newRow("7th digit 5: 1900s foreigner") << "2026-12-12" << "2026-12-12" << "7001015234567" << "56.11";
        QTest::newRow("7th digit 8: 2000s foreigner") << "2026-12-12" << "2026-12-12" << "1501018234567" << "11.11";
        // Birth 1899-01-01 to reference 1900-06-01 gives one year and five full months.
        QTest::newRow("7th digit 9: 1800s") << "2026-12-12" << "1900-06-01" << "9901019234567" << "1.5";
        QTest::newRow("7th digit 0: 1800s") << "2026-12-12" << "1900-06-01" << "9901010234567" << "1.5";
        // Without a digit in the 7th place the number does not say its century: no age rather than a guessed one.
        QTest::newRow("no sex digit, today in 20xx") << "2026-12-12" << "2026-03-15" << "050315X234567" << "계산불능";
        // The no-age text comes back whatever today's century is, so the clock is never used to
        // guess the century.
        QTest::newRow("no sex digit, today in 19xx") << "1998-01-01" << "1998-03-15" << "050315X234567" << "계산불능";
        QTest::newRow("no sex digit, 10 or above") << "2026-12-12" << "2026-03-15" << "100315X234567" << "계산불능";
        QTest::newRow("blank in the sex place") << "2026-12-12" << "2026-03-15" << "600306 234567" << "계산불능";
        // With 15 characters the first eight are the full birth date, so no century digit is
        // needed.
        QTest::newRow("15 characters: birth date first") << "2026-12-12" << "1998-03-05" << "19600306ABCDEFG" << "37.11";
        QTest::newRow("invalid month") << "2026-12-12" << "2026-01-01" << "6013011234567" << "계산불능";
        QTest::newRow("invalid day") << "2026-12-12" << "2026-01-01" << "6002301234567" << "계산불능";
        QTest::newRow("letters in the date") << "2026-12-12" << "2026-01-01" << "60a3011234567" << "계산불능";
        QTest::newRow("12 characters") << "2026-12-12" << "2026-01-01" << "600306123456" << "계산불능";
        QTest::newRow("14 characters") << "2026-12-12" << "2026-01-01" << "60030612345678" << "계산불능";
        // A number stored with its dash is the same number.
        QTest::newRow("dashed") << "2026-12-12" << "1998-03-05" << "600306-1234567" << "37.11";
        QTest::newRow("dashed, 7th digit 4") << "1998-01-01" << "2026-03-15" << "050315-4234567" << "21.0";
        QTest::newRow("dashed, no sex digit") << "2026-12-12" << "2026-03-15" << "050315-X234567" << "계산불능";
        QTest::newRow("dashed, blanks trimmed") << "2026-12-12" << "1998-03-05" << " 600306-1234567 " << "37.11";
        // The dash is accepted only after the sixth character; anywhere else the number is
        // rejected.
        QTest::newRow("dash in the wrong place") << "2026-12-12" << "1998-03-05" << "6003061-234567" << "계산불능";
        // Nobody is younger than nought.
        QTest::newRow("born on the reference date") << "2026-12-12" << "2026-12-31" << "2612313234567" << "0.0";
        QTest::newRow("born days after the reference") << "2026-12-12" << "2026-12-30" << "2612313234567" << "계산불능";
        QTest::newRow("born months after the reference") << "2026-12-12" << "2026-01-01" << "2612313234567" << "계산불능";
        QTest::newRow("born years after the reference") << "2026-12-12" << "1998-03-05" << "0503154234567" << "계산불능";
        QTest::newRow("15 characters, born later") << "2026-12-12" << "1998-03-05" << "20050315ABCDEFG" << "계산불능";
        QTest::newRow("empty") << "2026-12-12" << "2026-01-01" << "" << "계산불능";
        // 2026-02-30 is not a real date, so the reference itself fails and no age comes back.
        QTest::newRow("invalid reference") << "2026-12-12" << "2026-02-30" << "6003061234567" << "계산불능";
        QTest::newRow("blanks trimmed") << "2026-12-12" << "1998-03-05" << " 6003061234567 " << "37.11";
    }

    void computeAge()
    {
        QFETCH(QString, today);
        QFETCH(QString, reference);
        QFETCH(QString, number);
        QFETCH(QString, age);
        // The time of day is fixed at 09:00 with the date, so only the date can affect the age.
        Clock::setFixed(QDateTime(QDate::fromString(today, Qt::ISODate), QTime(9, 0)));
        QCOMPARE(ComputeAge(reference, number), age);
    }

    void pickedDiseaseCode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("ownCode");
        QTest::addColumn<QString>("picked");
        QTest::newRow("mode 0: the code") << 0 << "URI" << "J00";
        QTest::newRow("mode 1: the code") << 1 << "URI" << "J00";
        QTest::newRow("mode 2: the own code") << 2 << "URI" << "URI";
        QTest::newRow("mode 3: the own code") << 3 << " URI " << "URI";
        QTest::newRow("mode 2, no own code: the code") << 2 << "" << "J00";
        QTest::newRow("mode 3, no own code: the code") << 3 << "" << "J00";
        QTest::newRow("mode 3, blank own code: the code") << 3 << "   " << "J00";
    }
    void pickedDiseaseCode()
    {
        QFETCH(int, mode);
        QFETCH(QString, ownCode);
        QFETCH(QString, picked);
        // The standard code carries blanks and always comes back trimmed. In modes 2 and 3 the
        // clinic's own code wins only when something is left after trimming it.
        QCOMPARE(PickedDiseaseCode(QStringLiteral(" J00 "), ownCode, mode), picked);
    }

    void ansiLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("ascii") << "J00.9 URI" << 9;
        // Each Hangul syllable counts two bytes and each ASCII character one.
        QTest::newRow("hangul") << "홍길동" << 6;
        QTest::newRow("mixed") << "홍길동abc" << 9;
        QTest::newRow("rare syllable") << "똠방각하" << 8;
        QTest::newRow("hanja") << "金" << 2;
        QTest::newRow("symbols of the forms") << "■□●○" << 8;
    }

    void ansiLength()
    {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QCOMPARE(AnsiLength(text), bytes);
        // The count is the length of the text in the Korean code page itself.
        QCOMPARE(int(toCp949(text).size()), bytes);
        QCOMPARE(fromCp949(toCp949(text)), text);
    }

    void unencodableCharactersBecomeQuestionMarks()
    {
        // A character the code page cannot hold becomes one question mark, yet AnsiLength counts 4
        // for this text, so the two agree only for text the code page can encode.
        QCOMPARE(toCp949(QStringLiteral("a😀b")), QByteArray("a?b"));
        QCOMPARE(AnsiLength(QStringLiteral("a😀b")), 4);
    }

    void loadHolidaysReadsLastToNextYear()
    {
        TempClinic clinic;
        // The table is filled in shuffled key order, so the sorted result shows LoadHolidays
        // orders the keys itself.
        const QString path = clinic.createDatabase(QStringLiteral("db/Holiday.mdb"), QStringLiteral("Holiday"));
        {
            Database db;
            QVERIFY(db.open(path, Database::Mode::ReadWrite));
            for (const char *key : {"20271225", "20250101", "20241231", "20260301", "20280101", "20261225"})
                QVERIFY(db.execute(QStringLiteral("insert into holiday (key, mem) values (?, ?)"),
                                   {QString::fromLatin1(key), QStringLiteral("공휴일")}) == 1);
        }
        // Clears every setting first so only the holiday path below is configured.
        Setup::clear();
        Setup::setText(Setup::HolidayDbCode, QStringLiteral("c:\\qam\\db\\Holiday.mdb"));
        Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        LoadHolidays();
        // With the date fixed in 2026, only keys from 2025 to 2027 are kept. 20241231 and 20280101
        // fall just outside and are dropped.
        QCOMPARE(HolidayList(), (QStringList{"20250101", "20260301", "20261225", "20271225"}));

        Setup::setText(Setup::HolidayDbCode, QStringLiteral("c:\\qam\\db\\Missing.mdb"));
        LoadHolidays();
        // A setting that names no file leaves the list empty instead of keeping the holidays
        // loaded before.
        QVERIFY(HolidayList().isEmpty());
    }

    void clearCodePickKeepsTheListValues()
    {
        HandOffValues &values = handOff();
        // Fills every field of the shared hand-off values, so the check below shows which ones
        // ClearCodePick resets and which it keeps.
        values = {3, "J00", "급성 비인두염", "x", 3, "20261212", "12345"};
        ClearCodePick();
        QCOMPARE(values.PickMode, 0);
        QVERIFY(values.PickedCode.isEmpty() && values.PickedName.isEmpty() && values.PickedText.isEmpty());
        // The list tab, the list date and the chart handed off stay as set, while the pick mode
        // and the picked code, name and text are reset.
        QCOMPARE(values.ListStartTab, 3);
        QCOMPARE(values.ListDate, QStringLiteral("20261212"));
        QCOMPARE(values.HandOffChart, QStringLiteral("12345"));
    }
};

QTEST_GUILESS_MAIN(TestCommonRoutines)
#include "tst_commonroutines.moc"
