/*
 * Checks how resident numbers are read into sex, birth date and age, how a patient's heading is
 * filled from the person database, how visits are gathered from yearly list databases, how a
 * month's chart diagnoses are read, and how disease names are looked up. Each test that needs
 * files builds a PatientClinic, which clears the settings, writes the database paths the code
 * reads and puts two diseases into a disease table. The clock and the settings are global, so
 * cleanup resets both after every test; a fixed date or a changed history start then cannot carry
 * over into the next test.
 */
#include "core/ResidentNumber.h"
#include "core/Setup.h"
#include "data/engine/Database.h"
#include "framework/patient/PatientIdentification.h"
#include "core/seams/Clock.h"
#include "support/TempClinic.h"

#include <QTest>

#include <limits>

using namespace qam;

namespace {
// Stands for "no age" in the tables; far from any age, so a wrongly negative one is not taken for it.
constexpr int noAge = std::numeric_limits<int>::min();

void run(const QString &file, const QString &sql, const QVariantList &values = {})
{
    Database db;
    QVERIFY2(db.open(file, Database::Mode::ReadWrite), qPrintable(file));
    QVERIFY2(db.execute(sql, values) >= 0, qPrintable(db.error().description));
}

// A clinic with its database settings as a clinic writes them.
struct PatientClinic {
    TempClinic clinic;
    PatientClinic()
    {
        // Clearing the settings first keeps values left by another test from changing which files
        // are read.
        Setup::clear();
        Setup::setText(Setup::PersonDbCode, "c:\\qam\\db\\Person.mdb");
        Setup::setText(Setup::DisDbCode, "c:\\qam\\db\\Dis.mdb");
        Setup::setText(Setup::ListDbPrefixCode, "c:\\qam\\db\\List");
        Setup::setText(Setup::ChartDbPrefixCode, "c:\\qam\\chart\\Cht");
        // J00 also carries the code "URI" and I10 the code "HTN"; the mycode column lets
        // DiseaseName find a disease by either code.
        const QString dis = clinic.createDatabase("db/Dis.mdb", "Dis");
        run(dis, "insert into dis (code, nmk, nme, mycode) values ('J00', '급성 비인두염', 'Acute nasopharyngitis', 'URI')");
        run(dis, "insert into dis (code, nmk, nme, mycode) values ('I10', '본태성 고혈압', 'Essential hypertension', 'HTN')");
    }
    // One chart database per month, named by the prefix plus yymm: chart("2612") is December 2026.
    QString chart(const QString &yymm) { return clinic.createDatabase("chart/Cht" + yymm + ".mdb", "Chart"); }
    // One list database per year: list(1998) creates List1998.mdb.
    QString list(int year) { return clinic.createDatabase(QStringLiteral("db/List%1.mdb").arg(year), "List"); }
};
} // namespace

class TestPatientIdentification : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        Clock::setFixed({});
        Setup::clear();
    }

    void residentNumber_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("birth");
        QTest::addColumn<int>("age"); // noAge: it cannot be computed
        // The seventh digit sets both sex and century. In these rows odd digits give 남 and even
        // ones 여; 1, 2, 5 and 6 mean the 1900s, 3, 4, 7 and 8 the 2000s, and 9 and 0 the 1800s.
        // Born 1960-03-06 and read on 2026-12-12, after the birthday, the age is 2026 - 1960 = 66.
        QTest::newRow("1: man of the 1900s") << "2026-12-12" << "6003061234567" << "남" << "1960-03-06" << 66;
        QTest::newRow("2: woman of the 1900s") << "2026-12-12" << "6003062234567" << "여" << "1960-03-06" << 66;
        QTest::newRow("3: man of the 2000s") << "2026-12-12" << "0503153234567" << "남" << "2005-03-15" << 21;
        QTest::newRow("4: woman of the 2000s") << "2026-12-12" << "0503154234567" << "여" << "2005-03-15" << 21;
        QTest::newRow("5: foreign man, 1900s") << "2026-12-12" << "7001015234567" << "남" << "1970-01-01" << 56;
        QTest::newRow("6: foreign woman, 1900s") << "2026-12-12" << "7001016234567" << "여" << "1970-01-01" << 56;
        QTest::newRow("7: foreign man, 2000s") << "2026-12-12" << "1501017234567" << "남" << "2015-01-01" << 11;
        QTest::newRow("8: foreign woman, 2000s") << "2026-12-12" << "1501018234567" << "여" << "2015-01-01" << 11;
        // Digit 9 reads the year as 1899, which makes the age on 2026-12-12 equal to 127.
        QTest::newRow("9: man of the 1800s") << "2026-12-12" << "9901019234567" << "남" << "1899-01-01" << 127;
        QTest::newRow("0: woman of the 1800s") << "2026-12-12" << "9901010234567" << "여" << "1899-01-01" << 127;
        // Without a digit in the 7th place: no sex, no birth date, no age, whatever the year it is read in.
        QTest::newRow("no sex digit, entered in 2026") << "2026-12-12" << "050315X234567" << "" << "" << noAge;
        // The same number read in another year gives the same empty result.
        QTest::newRow("no sex digit, entered in 1998") << "1998-01-01" << "050315X234567" << "" << "" << noAge;
        QTest::newRow("blank in the sex place") << "2026-12-12" << "600306 234567" << "" << "" << noAge;
        QTest::newRow("sign in the sex place") << "2026-12-12" << "600306+234567" << "" << "" << noAge;
        QTest::newRow("hangul in the sex place") << "2026-12-12" << "600306남234567" << "" << "" << noAge;
        QTest::newRow("nothing after the date") << "2026-12-12" << "600306" << "" << "" << noAge;
        QTest::newRow("ends at the dash") << "2026-12-12" << "600306-" << "" << "" << noAge;
        // Month 13: the sex digit is still read, but the birth date is invalid, so it prints as
        // empty and no age follows.
        QTest::newRow("invalid date") << "2026-12-12" << "6013011234567" << "남" << "" << noAge;
        QTest::newRow("too short") << "2026-12-12" << "60030" << "" << "" << noAge;
        QTest::newRow("empty") << "2026-12-12" << "" << "" << "" << noAge;
        // Stored with its dash, a number reads as without it.
        QTest::newRow("dashed, 1") << "2026-12-12" << "600306-1234567" << "남" << "1960-03-06" << 66;
        QTest::newRow("dashed, 4") << "2026-12-12" << "050315-4234567" << "여" << "2005-03-15" << 21;
        QTest::newRow("dashed, 0") << "2026-12-12" << "990101-0234567" << "여" << "1899-01-01" << 127;
        QTest::newRow("dashed, no sex digit") << "2026-12-12" << "050315-X234567" << "" << "" << noAge;
        // Born after the issue date: no age rather than a negative one.
        QTest::newRow("born later this year") << "2026-01-01" << "2612313234567" << "남" << "2026-12-31" << noAge;
        QTest::newRow("born in a later year") << "2026-12-12" << "2701013234567" << "남" << "2027-01-01" << noAge;
    }

    void residentNumber()
    {
        QFETCH(QString, today);
        QFETCH(QString, number);
        QFETCH(QString, sex);
        QFETCH(QString, birth);
        QFETCH(int, age);
        const QDate reference = QDate::fromString(today, Qt::ISODate);
        // The fixed clock is set to the same day as the reference that is passed in, so the two
        // agree on today.
        Clock::setFixed(QDateTime(reference, QTime(9, 0)));
        const ResidentInfo info = decodeResidentNumber(number, reference);
        QCOMPARE(info.sex, sex);
        QCOMPARE(info.birth.toString(Qt::ISODate), birth);
        // value_or(noAge) turns a missing age into noAge, so a wrong 0 or negative age cannot pass
        // as "no age".
        QCOMPARE(info.age.value_or(noAge), age);
    }

    void headFromThePatientMaster()
    {
        PatientClinic clinic;
        const QString person = clinic.clinic.createDatabase("db/Person.mdb", "Person");
        run(person, "insert into person (code, nm, id, tel, addr1, addr2) values (?,?,?,?,?,?)",
            {"1001", "홍길동 ", "6003061234567", "010-1234-5678", "서울특별시 마포구", "한빛로 1"});
        PatientHead head;
        // The chart number is matched after its spaces are trimmed, and the stored name loses its
        // trailing space.
        QVERIFY(FillHeadFromPerson(" 1001 ", QDate(1998, 3, 5), head));
        QCOMPARE(head.name, QStringLiteral("홍길동"));
        // Born 1960-03-06 and read on 1998-03-05, one day before the birthday, the age is 37, not
        // 38.
        QCOMPARE(head.age.value_or(-1), 37);
        QCOMPARE(head.sex, QStringLiteral("남"));
        QCOMPARE(head.birth, QDate(1960, 3, 6));
        QCOMPARE(head.address2, QStringLiteral("한빛로 1"));

        PatientHead untouched;
        untouched.name = "그대로";
        // An unknown chart number returns false and leaves the head as it was.
        QVERIFY(!FillHeadFromPerson("9999", QDate(1998, 3, 5), untouched));
        QCOMPARE(untouched.name, QStringLiteral("그대로"));
    }

    void headFromAnUncommonResidentNumber_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<int>("age"); // noAge: any age but a negative one
        QTest::addColumn<QString>("number"); // as the windows' masked fields take it
        // A number stored with a dash goes into the head without it.
        QTest::newRow("stored with a dash") << "600306-1234567" << "남" << QDate(1960, 3, 6) << 37 << "6003061234567";
        QTest::newRow("no sex digit") << "600306X234567" << "" << QDate() << noAge << "600306X234567";
        QTest::newRow("dashed, no sex digit") << "600306-X234567" << "" << QDate() << noAge << "600306X234567";
        QTest::newRow("too short") << "60030" << "" << QDate() << noAge << "60030";
        // Born in 2005 but issued on 1998-03-05, the patient gets no age rather than a negative
        // one.
        QTest::newRow("born after the issue date") << "0503154234567" << "여" << QDate(2005, 3, 15) << noAge
                                                   << "0503154234567";
    }
    void headFromAnUncommonResidentNumber()
    {
        QFETCH(QString, id);
        QFETCH(QString, sex);
        QFETCH(QDate, birth);
        QFETCH(int, age);
        QFETCH(QString, number);
        PatientClinic clinic;
        const QString person = clinic.clinic.createDatabase("db/Person.mdb", "Person");
        run(person, "insert into person (code, nm, id) values (?,?,?)", {"1001", "홍길동", id});
        PatientHead head;
        // The sex is set beforehand, so each row proves the field gets overwritten, with an empty
        // value too when the sex digit is missing.
        head.sex = "그대로";
        QVERIFY(FillHeadFromPerson("1001", QDate(1998, 3, 5), head));
        QCOMPARE(head.residentNumber, number);
        QCOMPARE(head.sex, sex);
        QCOMPARE(head.birth, birth);
        QCOMPARE(head.age.value_or(noAge), age);
    }

    void visitsOverTheYearsOfTheHistory()
    {
        PatientClinic clinic;
        // The fixed clock makes 1998 the current year, which is the last yearly list that gets
        // read.
        Clock::setFixed(QDateTime(QDate(1998, 6, 1), QTime(9, 0)));
        const QString y1997 = clinic.list(1997);
        const QString y1998 = clinic.list(1998);
        run(y1998, "insert into list (code, ymd, tprice, tn4) values ('1001', '19980210', 5000, 0)");
        run(y1998, "insert into list (code, ymd, tprice, tn4) values ('1001', '19980105', 4000, 0)");
        run(y1998, "insert into list (code, ymd, tprice, tn4) values ('1001', '19980301', 9000, 1)"); // hidden
        run(y1998, "insert into list (code, ymd, tprice, tn4) values ('1002', '19980301', 9000, 0)");
        run(y1997, "insert into list (code, ymd, tprice, tn4) values ('1001', '19971120', 3000, 0)");

        // A full start date in 1997 makes the history read List1997 and List1998.
        Setup::setText(Setup::HistoryStart, "1997-01-01");
        QVector<Visit> visits = LoadVisitHistory("1001");
        QStringList dates;
        for (const Visit &v : visits)
            dates << v.date;
        // Visits come back as dashed dates, sorted across both files rather than in the order they
        // were inserted: 1998-01-05 comes before 1998-02-10. The hidden row (tn4 = 1) and patient
        // 1002 are left out.
        QCOMPARE(dates, (QStringList{"1997-11-20", "1998-01-05", "1998-02-10"}));
        QCOMPARE(visits.at(1).tprice, 4000);
        // The result is the month of the last visit, 199802, even though the date passed is in
        // June.
        QCOMPARE(LatestVisitMonth("19980601", visits), QStringLiteral("199802"));

        Setup::setText(Setup::HistoryStart, "19970101"); // not a full date: this year only
        // Only 1998 is read, which leaves patient 1001's two visible visits.
        QCOMPARE(LoadVisitHistory("1001").size(), 2);

        Setup::setText(Setup::HistoryStart, "1996-01-01"); // 1996 has no list: skipped
        // Starting from 1996, the missing List1996 is skipped and the three visits of 1997 and
        // 1998 remain.
        QCOMPARE(LoadVisitHistory("1001").size(), 3);
        // A chart number with quotes in it matches nobody.
        QVERIFY(LoadVisitHistory("1' or '1'='1").isEmpty());
        // With no visits, the month of the date passed comes back.
        QCOMPARE(LatestVisitMonth("19980601", {}), QStringLiteral("199806"));
    }

    void chartDiagnoses_data()
    {
        QTest::addColumn<QStringList>("rows"); // key|code1|nm1|code2|nm2
        QTest::addColumn<bool>("chartNames");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QStringList>("expected"); // code=name
        // With chartNames false, codes are matched without regard to case and named from the
        // disease table: "j00" comes back as J00 with the table's name.
        QTest::newRow("only the first list") << QStringList{"1001^01|j00|코감기|I10|고혈압"} << false << 6
                                             << QStringList{"J00=급성 비인두염", "I10=본태성 고혈압"};
        // Given two rows of the same patient and month, the one whose sw is "02" replaces the
        // first entirely.
        QTest::newRow("the second list wins") << QStringList{"1001^01|J00|a|", "1001^02|I10|b|"} << false << 6
                                              << QStringList{"I10=본태성 고혈압"};
        QTest::newRow("names as typed in the chart") << QStringList{"1001^01|J00|코감기|I10|고혈압"} << true << 6
                                                     << QStringList{"J00=코감기", "I10=고혈압"};
        // A code the disease table does not have keeps the code and gets an empty name.
        QTest::newRow("a code the disease table lacks") << QStringList{"1001^01|Z99|없음|"} << false << 6
                                                        << QStringList{"Z99="};
        // lines caps the count: with 1, only the first of the two diagnoses is returned.
        QTest::newRow("the window's row count") << QStringList{"1001^01|J00|a|I10|b"} << false << 1
                                                << QStringList{"J00=급성 비인두염"};
        // A blank first code gives nothing, even with a second code after it.
        QTest::newRow("a blank code ends them") << QStringList{"1001^01| |a|I10|b"} << false << 6 << QStringList{};
        QTest::newRow("another patient") << QStringList{"1002^01|J00|a|"} << false << 6 << QStringList{};
    }

    void chartDiagnoses()
    {
        QFETCH(QStringList, rows);
        QFETCH(bool, chartNames);
        QFETCH(int, lines);
        QFETCH(QStringList, expected);
        PatientClinic clinic;
        // The chart file for December 2026, the month of the date the loader is given.
        const QString chart = clinic.chart("2612");
        for (const QString &row : rows) {
            const QStringList f = row.split('|');
            // The key "1001^01" is split into "1001" for code and "01" for sw. f.value(3) and
            // f.value(4) give empty strings when a row has no second diagnosis.
            run(chart, "insert into dis ([key], code, sw, code1, nm1, code2, nm2) values (?,?,?,?,?,?,?)",
                {f[0], f[0].section('^', 0, 0), f[0].section('^', 1), f[1], f[2], f.value(3), f.value(4)});
        }
        QStringList got;
        for (const ChartDiagnosis &d : LoadChartDiagnoses("1001", "2026-12-12", lines, chartNames))
            got << d.code + "=" + d.name;
        QCOMPARE(got, expected);
    }

    void chartMonthsOnlyFromValidDates()
    {
        PatientClinic clinic;
        // Whether the date is dashed or not, the path is the chart prefix plus yymm.
        QCOMPARE(chartDatabase("2026-12-12"), QStringLiteral("c:\\qam\\chart\\Cht2612"));
        QCOMPARE(chartDatabase("20261212"), QStringLiteral("c:\\qam\\chart\\Cht2612"));
        // Month 13, a path-like text and a quote each give an empty path.
        QCOMPARE(chartDatabase("2026-13-01"), QString());
        QCOMPARE(chartDatabase("../../x"), QString());
        QCOMPARE(chartDatabase("2026-1'-01"), QString());
        QVERIFY(LoadChartDiagnoses("1001", "2026-11-01", 6, false).isEmpty()); // no chart file for that month
    }

    void diseaseNames()
    {
        PatientClinic clinic;
        // Codes are matched without regard to case.
        QCOMPARE(DiseaseName("j00"), QStringLiteral("급성 비인두염"));
        // The spaces are trimmed, and the clinic's own code "HTN" finds I10's name.
        QCOMPARE(DiseaseName(" htn "), QStringLiteral("본태성 고혈압"));
        // An unknown code and an empty code both give an empty name.
        QCOMPARE(DiseaseName("X00"), QString());
        QCOMPARE(DiseaseName(""), QString());
    }
};

QTEST_GUILESS_MAIN(TestPatientIdentification)
#include "tst_patientidentification.moc"
