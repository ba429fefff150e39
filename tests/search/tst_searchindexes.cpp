// The long searches of the patient search and the code data window read by an index in their order: a clinic's
// older files, made before those indexes, get them at the first search.
#include "codedata/FeeItems.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "search/PatientSearches.h"
#include "support/DemoFixture.h"

#include <QTest>

#include <functional>

using namespace qam;

namespace {
enum class Search { OwnFees, FeeClass, FeeType, InsuredName, Appointments };

// Runs each search once, the same way the program's windows trigger it. That first search is what
// must recreate a dropped index.
void run(Search search)
{
    FeeSearch fees;
    switch (search) {
    case Search::OwnFees:
        fees.nameKo = QStringLiteral("진찰");
        fees.ownOnly = true;
        SearchFeeItems(FeeTrigger::NameKo, fees, FeeGrid::Items);
        break;
    case Search::FeeClass:
        fees.cls = 3;
        SearchFeeItems(FeeTrigger::Class, fees, FeeGrid::Items);
        break;
    case Search::FeeType:
        fees.type = 1;
        SearchFeeItems(FeeTrigger::Type, fees, FeeGrid::Items);
        break;
    case Search::InsuredName: NameIndex(PatientField::InsuredName, QStringLiteral("김철수"), false); break;
    case Search::Appointments: Appointments(QDate(2026, 12, 1), QDate(2026, 12, 31), 0, 0, 0); break;
    }
}

// Opens the file read-only and asks SQLite's planner how it would run the statement, collecting
// each step's detail text. If the statement fails, the list is empty, so a missing index simply
// reads as not used.
QStringList plan(const QString &file, const QString &sql)
{
    Database db;
    db.open(file, Database::Mode::ReadOnly);
    Query query(db);
    QStringList steps;
    if (query.exec(QStringLiteral("explain query plan ") + sql))
        while (query.next())
            steps << query.text(QStringLiteral("detail"));
    return steps;
}
} // namespace

class TestSearchIndexes : public QObject {
    Q_OBJECT

private slots:
    void olderFilesGetTheIndexTheSearchReadsBy_data()
    {
        QTest::addColumn<int>("search");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("sql"); // the search's statement, as the planner is asked about it
        // Each row pairs a search with the database file it reads, the index name expected in the
        // plan, and a statement shaped like the search's own query.
        QTest::newRow("own fees by name") << int(Search::OwnFees) << "db/Medi.mdb" << "Medi_OwnCode"
                                          << "select code from medi where nmk5 like '%진찰%' and tn1 = 1 order by code limit 501";
        QTest::newRow("fee class") << int(Search::FeeClass) << "db/Medi.mdb" << "Medi_ClassCode"
                                   << "select code from medi where br1 = 3 order by code limit 501";
        QTest::newRow("fee type") << int(Search::FeeType) << "db/Medi.mdb" << "Medi_TypeCode"
                                  << "select code from medi where br4 = 1 order by code limit 501";
        QTest::newRow("insured name") << int(Search::InsuredName) << "db/Person.mdb" << "Person_InsuredName"
                                      << "select code from person where pnm5 = '김철수' order by pnm5";
        QTest::newRow("appointments of a period") << int(Search::Appointments) << "db/Reserve.mdb" << "reserve_Date"
                                                  << "select * from reserve where ymd >= '20261201' and ymd <= '20261231' "
                                                     "order by ymd desc, tme asc";
    }

    void olderFilesGetTheIndexTheSearchReadsBy()
    {
        QFETCH(int, search);
        QFETCH(QString, file);
        QFETCH(QString, index);
        QFETCH(QString, sql);
        DemoFixture clinic; // a clinic of its own: the indexes are added once per database and run
        QString error;
        QVERIFY2(clinic.create(&error), qPrintable(error));
        const QString path = clinic.file(file);
        // The plan is matched case-insensitively because only the index name matters, wherever it
        // appears in a step's detail.
        const auto usesIndex = [&] { return plan(path, sql).join(u'\n').contains(index, Qt::CaseInsensitive); };
        // A freshly created demo clinic must already use the index before anything is dropped.
        QVERIFY2(usesIndex(), qPrintable(plan(path, sql).join(u'\n'))); // a new clinic has it from the start
        {
            // The read-write handle lives only inside this block and is closed before the plan and
            // the search open the file again.
            Database db;
            QVERIFY(db.open(path, Database::Mode::ReadWrite));
            // The drop statement is expected to return 0.
            QCOMPARE(db.execute(QStringLiteral("drop index [%1]").arg(index)), 0);
        }
        // Once the index is dropped, the planner must fall back to another plan, which proves the
        // index was the one in use.
        QVERIFY(!usesIndex());
        run(Search(search));
        // After one run of the search the index must be back, so the search itself recreated it on
        // this older-style file.
        QVERIFY2(usesIndex(), qPrintable(plan(path, sql).join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestSearchIndexes)
#include "tst_searchindexes.moc"
