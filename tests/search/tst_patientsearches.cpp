/*
 * Tests the patient searches against a temporary clinic. SearchClinic clears Setup, registers the
 * Person database and the yearly List prefix, and seeds 500 patients who share one name plus four
 * edge-case patients. Its visit helper, and the pay lambda in the payment test, create
 * List<year>.mdb on first use and add a row to it. Every test builds its own fixture before
 * calling the searches, so no data carries over from one case to the next.
 */
#include "core/Setup.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "search/PatientSearches.h"
#include "support/TempClinic.h"

#include <QTest>

using namespace qam;

namespace {
struct SearchClinic {
    TempClinic clinic;
    SearchClinic()
    {
        // Clearing first keeps settings from an earlier test, such as the reserve path set in the
        // appointment test, out of this one.
        Setup::clear();
        Setup::setText(Setup::PersonDbCode, "c:\\qam\\db\\Person.mdb");
        // Visit rows go to files named prefix plus year, so a range covering two years reads
        // List2025 and List2026.
        Setup::setText(Setup::ListDbPrefixCode, "c:\\qam\\db\\List");
        const QString person = clinic.createDatabase("db/Person.mdb", "Person");
        Database db;
        db.open(person, Database::Mode::ReadWrite);
        // One transaction wraps the 500 inserts and the four extra rows, which are committed
        // together below.
        db.beginTransaction();
        // Codes run from 20000 to 20499. The id is 6001011 followed by i padded to six digits, so
        // i=7 gives 6001011000007. 500 rows are enough to pass the 301-row cap.
        for (int i = 0; i < 500; ++i)
            db.execute("insert into person (code, nm, id) values (?, '김민수', ?)",
                       {QString::number(20000 + i), QString("6001011%1").arg(i, 6, 10, QChar('0'))});
        // 1001 and 10010 share a prefix. The names hold a quote, a percent sign and an underscore,
        // with axb as the near-match for a_b. The pnm5 values 보호자, 김보호 and 이보호 all contain 보호.
        const QList<QStringList> others{{"1001", "O'Neil", "7001011111111", "보호자"},
                                        {"10010", "50%할인", "7001021111111", "보호자"},
                                        {"1002", "a_b", "7101011111111", "김보호"},
                                        {"1003", "axb", "7201011111111", "이보호"}};
        for (const QStringList &o : others)
            db.execute("insert into person (code, nm, id, pnm5) values (?, ?, ?, ?)", {o[0], o[1], o[2], o[3]});
        db.commit();
    }
    // The key is ymd+code, sw1 holds the state and gb2 the department. gb1 and gb5 are fixed at 1,
    // and the insert must affect exactly one row.
    void visit(int year, const QString &ymd, const QString &code, int state, int department)
    {
        const QString file = clinic.path(QString("db/List%1.mdb").arg(year));
        if (!QFile::exists(file))
            clinic.createDatabase(QString("db/List%1.mdb").arg(year), "List");
        Database db;
        QVERIFY(db.open(file, Database::Mode::ReadWrite));
        QCOMPARE(db.execute("insert into list ([key], code, ymd, nm, sw1, gb1, gb2, gb3, gb4, gb5, tme) "
                            "values (?, ?, ?, '환자', ?, 1, ?, 0, 0, 1, '09:00:00')",
                            {ymd + code, code, ymd, state, department}),
                 1);
    }
};

QStringList codes(const QVector<PatientListRow> &rows)
{
    QStringList list;
    for (const PatientListRow &row : rows)
        list << row.code;
    return list;
}

QStringList visitCodes(const QVector<ListVisit> &visits)
{
    QStringList list;
    for (const ListVisit &v : visits)
        list << v.code;
    return list;
}
} // namespace

class TestPatientSearches : public QObject {
    Q_OBJECT

private slots:
    void nameIndex_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("similar");
        QTest::addColumn<QStringList>("found");
        // Prefix matching takes 10010 as well as 1001, but not 1002.
        QTest::newRow("chart number from its start") << int(PatientField::Chart) << "1001" << false
                                                     << QStringList{"1001", "10010"};
        QTest::newRow("exact name with an apostrophe") << int(PatientField::Name) << "O'Neil" << false
                                                       << QStringList{"1001"};
        // If % acted as a wildcard, more names would match. Here only the literal text 50%
        // matches.
        QTest::newRow("similar names: percent is literal") << int(PatientField::Name) << "50%" << true
                                                           << QStringList{"10010"};
        // If _ were a wildcard, axb (1003) would also be found.
        QTest::newRow("similar names: underscore is literal") << int(PatientField::Name) << "a_b" << true
                                                              << QStringList{"1002"};
        // Text made of quotes and an or-clause is searched as a name and finds nobody.
        QTest::newRow("injection stays a name") << int(PatientField::Name) << "' or '1'='1" << true << QStringList{};
        QTest::newRow("resident number from its start") << int(PatientField::ResidentNumber) << "7001" << false
                                                        << QStringList{"1001", "10010"};
        // All four seeded insured names contain 보호; the 500 common-name rows have no pnm5.
        QTest::newRow("insured person, similar") << int(PatientField::InsuredName) << "보호" << true
                                                 << QStringList{"1002", "1001", "10010", "1003"};
    }

    void nameIndex()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, similar);
        QFETCH(QStringList, found);
        SearchClinic clinic;
        QStringList got = codes(NameIndex(PatientField(field), text, similar));
        if (field == int(PatientField::InsuredName)) { // ordered by the insured name; ties in table order
            got.sort();
            found.sort();
        }
        QCOMPARE(got, found);
    }

    void aCommonNameStopsAfterThreeHundredAndOneRows()
    {
        SearchClinic clinic;
        // All 500 rows match exactly, but NameIndex returns no more than 301.
        QCOMPARE(NameIndex(PatientField::Name, "김민수", false).size(), 301);
        QCOMPARE(FindPatients(PatientField::Name, "민수").size(), 500); // the appointment finder has no limit
        // The leading asterisk lets the match begin anywhere in the name, so *Neil finds O'Neil.
        QCOMPARE(codes(FindPatients(PatientField::Name, "*Neil")), QStringList{"1001"});
    }

    void waitingListOverTwoYears_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("department");
        QTest::addColumn<QStringList>("found");
        // State 0 takes states 1 and 2 but excludes 0 and 9, so A0, A9 and B9 drop out.
        QTest::newRow("00.All: waiting states only") << 0 << -1 << QStringList{"A1", "A2", "B1"};
        QTest::newRow("01.대기") << 1 << -1 << QStringList{"A1", "B1"};
        // Filter 5 returns the rows stored with sw1 = 9.
        QTest::newRow("05.완료") << 5 << -1 << QStringList{"A9", "B9"};
        // Only B1 was stored with gb2 = 26.
        QTest::newRow("55.치과 is position 26") << 0 << 26 << QStringList{"B1"};
    }

    void waitingListOverTwoYears()
    {
        QFETCH(int, state);
        QFETCH(int, department);
        QFETCH(QStringList, found);
        SearchClinic clinic;
        // The fixture spreads visits over two yearly files to check that the range reads both.
        clinic.visit(2025, "20251230", "A1", 1, 1);
        clinic.visit(2025, "20251231", "A2", 2, 1);
        clinic.visit(2025, "20251231", "A9", 9, 1);
        // A state of 0 is not a waiting state, so A0 matches none of the filters.
        clinic.visit(2025, "20251231", "A0", 0, 1);
        clinic.visit(2026, "20260102", "B1", 1, 26);
        clinic.visit(2026, "20260102", "B9", 9, 1);
        clinic.visit(2026, "20260301", "C1", 1, 1); // after the range
        WaitingFilters filters;
        filters.state = state;
        filters.department = department;
        // The missing List2024 adds nothing and does not make the search fail.
        QStringList got = visitCodes(WaitingList(QDate(2024, 12, 1), QDate(2026, 1, 31), filters)); // 2024: no list
        got.sort();
        QCOMPARE(got, found);
    }

    void paymentsAndTheirTotals()
    {
        SearchClinic clinic;
        // The lambda stores type in gb1 and hidden in tn4; prices fill the seven columns named in
        // the comment, in that order.
        const auto pay = [&](int year, const QString &ymd, const QString &code, int type, int hidden,
                             const QVariantList &prices) { // totprice, bprice, sprice, dc, mprice, hprice, iprice
            const QString file = clinic.clinic.path(QString("db/List%1.mdb").arg(year));
            if (!QFile::exists(file))
                clinic.clinic.createDatabase(QString("db/List%1.mdb").arg(year), "List");
            Database db;
            QVERIFY(db.open(file, Database::Mode::ReadWrite));
            QVERIFY(db.execute("insert into list ([key], code, ymd, nm, gb1, gb2, gb5, tn4, tn3, tme, totprice, bprice, "
                               "sprice, dc, mprice, hprice, iprice) values (?,?,?,'환자',?,1,1,?,1,'09:00',?,?,?,?,?,?,?)",
                               QVariantList{ymd + code, code, ymd, type, hidden} + prices) == 1);
        };
        pay(2025, "20251231", "A1", 1, 0, {20000, 6000, 6000, 0, 0, 0, 0});
        pay(2026, "20260105", "A1", 0, 0, {15000, 15000, 15000, 1000, 0, 0, 0}); // general visit: the total counts
        pay(2026, "20260106", "A1", 1, 1, {9000, 2700, 2700, 0, 0, 0, 0});      // hidden
        pay(2026, "20260107", "B1", 1, 0, {8000, 2400, 0, 0, 2400, 0, 500});   // unpaid, arrears collected
        pay(2026, "20260108", "A1", 7, 0, {50000, 10000, 10000, 0, 0, 0, 0});  // inpatient
        PaymentFilters filters;
        Payments payments = PaymentsOf(QDate(2025, 12, 1), QDate(2026, 1, 31), filters);
        // By default the hidden row (20260106) and the type-7 inpatient row are left out. That
        // leaves 20251231, 20260105 and B1.
        QCOMPARE(payments.rows.size(), 3);
        QCOMPARE(payments.rows[0].visit.ymd, QStringLiteral("20251231"));
        QCOMPARE(payments.rows[1].received, 15000);
        // By default the received amount comes from bprice: B1 adds 2400 even though its sprice is
        // 0.
        QCOMPARE(payments.received, 6000.0 + 15000 + 2400);
        // Received 23400, minus discount 1000 and unpaid mprice 2400, plus the collected arrears
        // iprice 500, gives 20500.
        QCOMPARE(payments.income(), 6000.0 + 15000 + 2400 - 1000 - 2400 + 500);

        filters.chart = "A1";
        filters.allReceipts = true; // hidden visits too, and what was received (sprice)
        payments = PaymentsOf(QDate(2025, 12, 1), QDate(2026, 1, 31), filters);
        // The hidden A1 row now counts, while the inpatient row is still excluded. Sprice
        // 6000+15000+2700 is summed.
        QCOMPARE(payments.rows.size(), 3);
        QCOMPARE(payments.received, 6000.0 + 15000 + 2700);
        filters.outpatientOnly = false;
        // Turning off outpatientOnly admits the type-7 row from 20260108.
        QCOMPARE(PaymentsOf(QDate(2025, 12, 1), QDate(2026, 1, 31), filters).rows.size(), 4);

        // There is no List2030, so the result is empty with zero income.
        const Payments none = PaymentsOf(QDate(2030, 1, 1), QDate(2030, 1, 31), PaymentFilters{});
        QVERIFY(none.rows.isEmpty());
        QCOMPARE(none.income(), 0.0);
    }

    void appointmentsAreSavedUnderTheirKeysAndKeepOtherColumns()
    {
        SearchClinic clinic;
        Setup::setText(Setup::ReserveDbCode, "c:\\qam\\db\\Reserve.mdb");
        const QString file = clinic.clinic.createDatabase("db/Reserve.mdb", "reserve");
        {
            Database db;
            db.open(file, Database::Mode::ReadWrite);
            // gb4 = 7 and gb5 = 8 stand in for columns the appointment code does not manage.
            db.execute("insert into reserve ([key], code, ymd, nm, [no], tme, gb1, gb4, gb5, tn1) values "
                       "('old-key', '1001', '20261215', '홍길동', '01', '10:00', 1, 7, 8, 1)");
        }
        // The empty key makes SaveAppointment generate one from ymd, code and ^01. Department 23
        // is stored and checked below.
        Appointment fresh{QString(), "1002", "김철수", "20261214", "09:30", "재진 예약", 23, 1, 0};
        // A return of 0 means the save succeeded, and the same holds for DeleteAppointment.
        QCOMPARE(SaveAppointment(fresh), 0);
        QVector<Appointment> book = Appointments(QDate(2026, 12, 1), QDate(2026, 12, 31), 0, 0, 0);
        QCOMPARE(book.size(), 2);
        QCOMPARE(book[0].code, QStringLiteral("1001")); // the later day first
        QCOMPARE(book[1].key, QStringLiteral("202612141002^01"));
        QCOMPARE(book[1].department, 23);
        // Filtering on department 23 leaves only the new appointment.
        QCOMPARE(Appointments(QDate(2026, 12, 1), QDate(2026, 12, 31), 23, 0, 0).size(), 1);

        Appointment changed = book[0];
        changed.time = "11:30";
        // The row keeps its key old-key, so the save updates it in place rather than adding a row.
        QCOMPARE(SaveAppointment(changed), 0);
        Database db;
        db.open(file, Database::Mode::ReadOnly);
        Query query(db);
        QVERIFY(query.exec("select tme, gb4, gb5 from reserve where [key] = 'old-key'") && query.next());
        QCOMPARE(query.text("tme"), QStringLiteral("11:30"));
        QCOMPARE(query.value("gb4").toInt(), 7); // another program's columns survive
        QCOMPARE(query.value("gb5").toInt(), 8);
        // The updated 20261215 appointment is the only one that day.
        QCOMPARE(WaitingAppointments(QDate(2026, 12, 15), QDate(2026, 12, 15)).size(), 1);
        QCOMPARE(DeleteAppointment("old-key"), 0);
        QCOMPARE(Appointments(QDate(2026, 12, 1), QDate(2026, 12, 31), 0, 0, 0).size(), 1);
    }

    void removingAWaitingPatient()
    {
        SearchClinic clinic;
        clinic.visit(2026, "20261212", "A1", 1, 1);
        // The dashed date selects List2026 and the row keyed on that day.
        QVERIFY(RemoveFromWaitingList("A1", "2026-12-12"));
        WaitingFilters filters;
        filters.state = 1;
        QVERIFY(WaitingList(QDate(2026, 12, 12), QDate(2026, 12, 12), filters).isEmpty());
        // No waiting row exists for A2, so nothing is removed and the call reports false.
        QVERIFY(!RemoveFromWaitingList("A2", "2026-12-12"));
        QVERIFY(!RemoveFromWaitingList("A1", "2031-01-01")); // no list of that year
    }
};

// The tests need no GUI, so a core-application main runs every slot of the class.
QTEST_GUILESS_MAIN(TestPatientSearches)
#include "tst_patientsearches.moc"
