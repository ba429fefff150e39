/*
 * Checks the vaccination history of one patient, the fitting of vaccine lines into a print block,
 * and the monthly register, all read from a temporary clinic whose vaccination database and
 * patient master are named by settings. VaccinationClinic creates both databases, points the
 * settings at them and offers helpers that insert vaccine definitions, a patient's dose rows and
 * patient records. ReadVaccinationHistory lists each defined vaccine with one patient's dose
 * dates, vaccinationPrintLines fits such lines into a fixed number of print lines, and
 * LoadVaccinationRegister gathers the doses given in one month.
 */
#include "core/Setup.h"
#include "core/vaccination/VaccinationHistory.h"
#include "core/vaccination/VaccinationRegister.h"
#include "data/engine/Database.h"
#include "support/TempClinic.h"

#include <QTest>

using namespace qam;

namespace {
// A clinic with a vaccination database (setting 44) and a patient master (setting 26).
struct VaccinationClinic {
    TempClinic clinic;
    QString vaccines, persons;
    // Clears every setting before setting the two paths, so no text left by another test changes
    // where the databases are looked for; the vaccine path lacks .mdb and is still found.
    VaccinationClinic()
    {
        vaccines = clinic.createDatabase("db/Vaccine.mdb", "Vaccine");
        persons = clinic.createDatabase("db/Person.mdb", "Person");
        Setup::clear();
        Setup::setText(Setup::VaccineListDbCode, "c:\\qam\\db\\Vaccine");
        Setup::setText(Setup::PersonDbCode, "c:\\qam\\db\\Person.mdb");
    }
    // Defines one vaccine in vac_setup; the history lists vaccines in the order these rows were
    // inserted.
    void vaccine(const QString &key, const QString &code, const QString &name)
    {
        Database db;
        QVERIFY(db.open(vaccines, Database::Mode::ReadWrite));
        QCOMPARE(db.execute("insert into vac_setup ([key], code, nm) values (?,?,?)", {key, code, name}), 1);
    }
    // A patient's row of a vaccine with its dose dates ("YYYYMMDD", blanks allowed) from ymd1 on.
    void doses(const QString &chart, const QString &key, const QString &code, const QString &name, const QStringList &dates)
    {
        Database db;
        QVERIFY(db.open(vaccines, Database::Mode::ReadWrite));
        QString columns = "[key], code, vkey, vcode, vnm", marks = "?,?,?,?,?";
        // The row key joins chart and vaccine key with ^, e.g. 1001^HEPB.
        QVariantList values{chart + "^" + key, chart, key, code, name};
        // The nth date goes into column ymd<n>, so four dates fill ymd1 to ymd4 and later columns
        // stay unset.
        for (int i = 0; i < dates.size(); ++i) {
            columns += QStringLiteral(", ymd%1").arg(i + 1);
            marks += ",?";
            values << dates.at(i);
        }
        QCOMPARE(db.execute("insert into vac_list (" + columns + ") values (" + marks + ")", values), 1);
    }
    void person(const QString &chart, const QString &name, const QString &id)
    {
        Database db;
        QVERIFY(db.open(persons, Database::Mode::ReadWrite));
        QCOMPARE(db.execute("insert into person (code, nm, id, addr1, addr2, tel, pnm5) values (?,?,?,?,?,?,?)",
                            {chart, name, id, "서울시 중구", "세종대로 1", "02-123-4567", "보호자"}),
                 1);
    }
};

// Builds history-shaped lines: the name, a fixed date when given or else empty, and an empty third
// field.
QVector<QStringList> lines(const QStringList &names, const QList<bool> &given)
{
    QVector<QStringList> result;
    for (int i = 0; i < names.size(); ++i)
        result.append({names.at(i), given.at(i) ? "2024-01-02" : "", ""});
    return result;
}
} // namespace

class TestVaccination : public QObject {
    Q_OBJECT

private slots:
    void doseDates_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date") << "20240315" << "2024-03-15";
        // Stored dates are trimmed first; a blank becomes empty, and text that is not eight digits
        // comes back unchanged.
        QTest::newRow("padded") << " 20240315 " << "2024-03-15";
        QTest::newRow("blank") << " " << "";
        QTest::newRow("not a date") << "2024" << "2024";
    }
    void doseDates()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(doseDate(stored), shown);
    }

    // The print block never runs past its lines: vaccines never given go first, then a "외 N건" line.
    void printBlockKeepsToItsLines_data()
    {
        QTest::addColumn<int>("vaccines");
        QTest::addColumn<int>("given"); // the first `given` vaccines have a dose
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("printed");
        QTest::addColumn<QString>("last");
        QTest::newRow("all fit") << 5 << 2 << 5 << 5 << "V5";
        // With 8 vaccines, 3 given and 5 lines, the five never given are dropped and the three
        // given fill three lines.
        QTest::newRow("the ungiven make room") << 8 << 3 << 5 << 3 << "V3";
        QTest::newRow("the given fill the block") << 8 << 5 << 5 << 5 << "V5";
        // Six given for five lines: four are printed and the fifth line counts the other two;
        // twenty given in eighteen lines keeps 17 and counts 3.
        QTest::newRow("one given too many") << 8 << 6 << 5 << 5 << "외 2건";
        QTest::newRow("twenty given in eighteen") << 25 << 20 << 18 << 18 << "외 3건";
        // A capacity of 0 prints nothing, not even a count line.
        QTest::newRow("no block") << 3 << 3 << 0 << 0 << "";
    }
    void printBlockKeepsToItsLines()
    {
        QFETCH(int, vaccines);
        QFETCH(int, given);
        QFETCH(int, capacity);
        QFETCH(int, printed);
        QFETCH(QString, last);
        QStringList names;
        QList<bool> doses;
        // Vaccine Vi counts as given exactly when i is at most given.
        for (int i = 1; i <= vaccines; ++i) {
            names << QStringLiteral("V%1").arg(i);
            doses << (i <= given);
        }
        const QVector<QStringList> block = vaccinationPrintLines(lines(names, doses), capacity);
        QCOMPARE(block.size(), printed);
        QCOMPARE(block.isEmpty() ? QString() : block.last().value(0), last);
        // On overflow the line before the count is the last given vaccine kept, V(capacity-1),
        // e.g. V4 for five lines.
        if (last.startsWith(u'외'))
            QCOMPARE(block.at(block.size() - 2).value(0), QStringLiteral("V%1").arg(capacity - 1));
    }

    void historyFollowsTheSetupOrderAndTheVaccineCode()
    {
        VaccinationClinic clinic;
        clinic.vaccine("HEPB", "VC2", "B형간염");
        clinic.vaccine("BCG", "VC1", "BCG");
        clinic.vaccine("DTAP", "VC3", "DTaP");
        clinic.doses("1001", "HEPB", "VC2", "B형간염", {"20240101", "20240201", " ", "20240401"});
        // A row under one vaccine's key but another's code fills the line of its code.
        clinic.doses("1001", "BCG", "VC3", "DTaP", {"20240310"});
        clinic.doses("1002", "BCG", "VC1", "BCG", {"20240505"});

        // An empty chart still lists every defined vaccine, with no doses.
        const VaccinationHistory none = ReadVaccinationHistory("");
        QCOMPARE(none.error.number, 0);
        QCOMPARE(none.vaccines.size(), 3);
        // Order follows the vac_setup rows, HEPB then BCG then DTAP, not the vaccine codes.
        QCOMPARE(none.vaccines.at(0).name, "B형간염");
        QCOMPARE(none.vaccines.at(1).name, "BCG");
        QVERIFY(!none.vaccines.at(0).given());

        // The chart is trimmed before the lookup.
        const VaccinationHistory first = ReadVaccinationHistory(" 1001 ");
        // A blank dose date stays as an empty slot at its position, and every vaccine carries
        // maxDoses slots.
        QCOMPARE(first.vaccines.at(0).dates.mid(0, 4), QStringList({"2024-01-01", "2024-02-01", "", "2024-04-01"}));
        QCOMPARE(first.vaccines.at(0).dates.size(), maxDoses);
        // The 1001 row under key BCG carries code VC3, so its date lands on the DTaP line and BCG
        // stays ungiven.
        QVERIFY(!first.vaccines.at(1).given());
        QCOMPARE(first.vaccines.at(2).dates.value(0), "2024-03-10");

        const VaccinationHistory second = ReadVaccinationHistory("1002");
        QVERIFY(!second.vaccines.at(0).given());
        QCOMPARE(second.vaccines.at(1).dates.value(0), "2024-05-05");
        // A chart that is only the start of another's finds nothing of it.
        const VaccinationHistory prefix = ReadVaccinationHistory("100");
        // Chart 100 must match exactly, so rows of 1001 and 1002 are not taken as its own.
        QVERIFY(std::none_of(prefix.vaccines.begin(), prefix.vaccines.end(), [](const VaccineDoses &v) { return v.given(); }));
    }

    void missingDatabaseIsAnErrorWithoutVaccines()
    {
        VaccinationClinic clinic;
        // Points the vaccination setting at a file that does not exist.
        Setup::setText(Setup::VaccineListDbCode, "c:\\qam\\db\\NoSuchFile");
        const VaccinationHistory history = ReadVaccinationHistory("1001");
        // The failure shows as a nonzero error number together with an empty vaccine list.
        QVERIFY(history.error.number != 0);
        QVERIFY(history.vaccines.isEmpty());
    }

    void registerFindsEachRowOnceByAnyDoseOfTheMonth()
    {
        VaccinationClinic clinic;
        clinic.person("1001", "김하나", "2001011234567");
        clinic.person("1002", "이두리", "1502024234567");
        // Two doses in March: one line with both.
        clinic.doses("1001", "HEPB", "VC2", "B형간염", {"20240305", "20240330", "20240505"});
        // The fourth dose falls in March: found by its column.
        clinic.doses("1002", "DTAP", "VC3", "DTaP", {"20231201", "20240101", "20240201", "20240302"});
        clinic.doses("1002", "BCG", "VC1", "BCG", {"20240401"});
        // A chart the patient master no longer has keeps its line.
        clinic.doses("1003", "BCG", "VC1", "BCG", {"20240320"});

        int reported = 0;
        // The progress callback keeps the last done count it is given and answers done <= total.
        const VaccinationRegister march = LoadVaccinationRegister(2024, 3, [&](int done, int total) {
            reported = done;
            return done <= total;
        });
        QCOMPARE(march.error.number, 0);
        // Three lines: 1002's BCG dose falls in April, so only its DTaP row counts for March.
        QCOMPARE(march.lines.size(), 3);
        QCOMPARE(reported, 3);
        // By the first date in the month.
        QCOMPARE(march.lines.at(0).chart, "1002");
        // Dose numbers are 1-based column positions: this March dose sits in ymd4.
        QCOMPARE(march.lines.at(0).doses, QList<int>({4}));
        QCOMPARE(march.lines.at(0).name, "이두리");
        // The address joins addr1 and addr2 with a space; the guardian comes from pnm5.
        QCOMPARE(march.lines.at(0).address, "서울시 중구 세종대로 1");
        QCOMPARE(march.lines.at(0).guardian, "보호자");
        QCOMPARE(march.lines.at(1).chart, "1001");
        // Both March doses of one row share a single line, with their dates in the same order.
        QCOMPARE(march.lines.at(1).doses, QList<int>({1, 2}));
        QCOMPARE(march.lines.at(1).dates, QStringList({"2024-03-05", "2024-03-30"}));
        QCOMPARE(march.lines.at(2).chart, "1003");
        // Chart 1003 has no patient record, so its line is kept with an empty name.
        QVERIFY(march.lines.at(2).name.isEmpty());

        // No dose falls in June, so there are no lines; month 13 gives none either.
        QVERIFY(LoadVaccinationRegister(2024, 6).lines.isEmpty());
        QVERIFY(LoadVaccinationRegister(2024, 13).lines.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestVaccination)
#include "tst_vaccination.moc"
