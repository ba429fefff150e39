#include "core/RecordLayer.h"
#include "data/catalogue/TableCatalogue.h"
#include "demo/DemoClinic.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "core/seams/Clock.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace qam;

namespace {
QStringList columnsOf(const QString &path, const QString &table)
{
    Database db;
    db.open(path, Database::Mode::ReadOnly);
    Query query(db);
    QStringList names;
    if (query.exec(QStringLiteral("PRAGMA table_info([%1])").arg(table)))
        while (query.next())
            names << query.text(QStringLiteral("name"));
    return names;
}

QStringList catalogueColumns(int table)
{
    QStringList names;
    for (const FieldSpec &field : TableCatalogue::instance().layout(table).fields)
        names << field.name;
    return names;
}

int scalar(const QString &path, const QString &sql)
{
    Database db;
    db.open(path, Database::Mode::ReadOnly);
    Query query(db);
    return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
}

bool validResidentNumber(const QString &id)
{
    static constexpr int weights[] = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5};
    if (id.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        if (!id.at(i).isDigit())
            return false;
        sum += id.at(i).digitValue() * weights[i];
    }
    return id.at(12).digitValue() == (11 - sum % 11) % 10;
}
} // namespace

class TestDemoClinic : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &relative) const { return QDir(m_dir.path()).filePath(relative); }

private slots:
    void initTestCase()
    {
        Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        QString error;
        QVERIFY2(demo::createDemoClinic(m_dir.path(), demo::DemoSize::standard(), &error), qPrintable(error));
        ClinicPaths::setRoot(m_dir.path());
    }

    void cleanupTestCase() { Clock::setFixed({}); }

    void refusesAnExistingClinic()
    {
        QString error;
        QVERIFY(demo::clinicExists(m_dir.path()));
        QVERIFY(!demo::createDemoClinic(m_dir.path(), demo::DemoSize::standard(), &error));
        QVERIFY(error.contains(QStringLiteral("already")));
    }

    void everyConfiguredDatabaseOpens()
    {
        Database setup;
        QVERIFY(setup.open(path("setup.mdb"), Database::Mode::ReadOnly));
        Query settings(setup);
        QVERIFY(settings.exec(QStringLiteral("select code, nm from setup where code in (20,21,22,23,24,25,26,27,32,49)")));
        int checked = 0;
        while (settings.next()) {
            Database db;
            QVERIFY2(db.open(settings.text("nm"), Database::Mode::ReadOnly), qPrintable(settings.text("nm")));
            ++checked;
        }
        QCOMPARE(checked, 10);
        QCOMPARE(scalar(path("setup.mdb"), "select count(*) from setup where length(nm) > 0 and code in (2,3,6,8,9,10,11)"), 7);
    }

    void tablesHaveTheCatalogueColumnsInOrder_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("number");
        QTest::newRow("diagnose") << "db/Diagnose.mdb" << "diagnose" << int(Table::Diagnose);
        QTest::newRow("sel") << "db/Diagnose.mdb" << "sel" << int(Table::Sel);
        QTest::newRow("person") << "db/Person.mdb" << "person" << int(Table::Person);
        QTest::newRow("list") << "db/List2026.mdb" << "list" << int(Table::List);
        QTest::newRow("dis") << "db/Dis.mdb" << "dis" << int(Table::Dis);
        QTest::newRow("chart dis") << "chart/Cht2612.mdb" << "dis" << int(Table::ChartDis);
        QTest::newRow("chart slip") << "chart/Cht2512.mdb" << "slip" << int(Table::ChartSlip);
        QTest::newRow("chart present") << "chart/Cht2511.mdb" << "present" << int(Table::ChartPresent);
        QTest::newRow("medi") << "db/Medi.mdb" << "medi" << int(Table::Medi);
    }

    void tablesHaveTheCatalogueColumnsInOrder()
    {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(int, number);
        QCOMPARE(columnsOf(path(file), table), catalogueColumns(number));
        if (number == Table::Diagnose)
            QCOMPARE(columnsOf(path(file), table).size(), 74);
    }

    void patientsAreRealisticAndValid()
    {
        Database db;
        QVERIFY(db.open(path("db/Person.mdb"), Database::Mode::ReadOnly));
        Query query(db);
        QVERIFY(query.exec(QStringLiteral("select * from person")));
        int count = 0, born1900s = 0, born2000s = 0;
        while (query.next()) {
            ++count;
            const QString id = query.text("id");
            QVERIFY2(validResidentNumber(id), qPrintable(id));
            (id.at(6) == u'3' || id.at(6) == u'4' ? born2000s : born1900s)++;
            QVERIFY(!query.text("nm").isEmpty() && !query.text("addr1").isEmpty() && !query.text("tel").isEmpty());
            QVERIFY(!query.text("jh5").isEmpty() && !query.text("pnm5").isEmpty());
        }
        QVERIFY(count >= 300);
        QVERIFY(born1900s > 50 && born2000s > 20);
    }

    void visitsAndChartsCoverTheirPeriods()
    {
        QVERIFY(scalar(path("db/List2025.mdb"), "select count(*) from list where ymd like '2025%'") > 1000);
        QVERIFY(scalar(path("db/List2026.mdb"), "select count(*) from list where ymd = '20261212'") > 0);
        QVERIFY(scalar(path("db/List2026.mdb"), "select count(*) from list where sw1 <> 9") > 0); // today's waiting
        QDate month(2025, 11, 1);
        for (int i = 0; i < 14; ++i, month = month.addMonths(1)) {
            const QString file = path("chart/Cht" + month.toString("yyMM") + ".mdb");
            QVERIFY2(scalar(file, "select count(*) from slip") > 0, qPrintable(file));
            QVERIFY(scalar(file, "select count(*) from present") > 0);
            QVERIFY(scalar(file, "select count(*) from dis where code1 is not null") > 0);
        }
        QVERIFY(!QFile::exists(path("chart/Cht2510.mdb")));
    }

    void codeTablesAreFilled()
    {
        QVERIFY(scalar(path("db/Dis.mdb"), "select count(*) from dis where length(trim(nmk)) > 0 and length(trim(nme)) > 0") >= 200);
        QVERIFY(scalar(path("db/Dis.mdb"), "select count(*) from dis where length(trim(mycode)) > 0") >= 10);
        QCOMPARE(scalar(path("db/Medi.mdb"), "select count(*) from medi where code like 'zx%'"), 61);
        QVERIFY(scalar(path("db/Medi.mdb"), "select count(*) from medi where code not like 'zx%'") > 20);
        QVERIFY(scalar(path("db/Diagnose.mdb"), "select count(*) from sel where gp = '*'") >= 3);
        QVERIFY(scalar(path("db/Diagnose.mdb"), "select count(*) from diagnose where sw = '02'") > 10);
        QVERIFY(scalar(path("db/Johap.mdb"), "select count(*) from johap") > 10);
        QVERIFY(scalar(path("db/Post.mdb"), "select count(*) from post") > 50);
        QVERIFY(scalar(path("db/Holiday.mdb"), "select count(*) from holiday where key like '2026%'") > 10);
        QCOMPARE(scalar(path("db/Holiday.mdb"), "select count(*) from ps"), 2);
        QVERIFY(scalar(path("db/Vaccine.mdb"), "select count(*) from vac_setup") >= 10);
        QVERIFY(scalar(path("db/Vaccine.mdb"), "select count(*) from vac_list") > 0);
        QVERIFY(scalar(path("db/Reserve.mdb"), "select count(*) from reserve") > 0);
    }

    void theRecordLayerReadsTheDemoThroughConfiguredPaths()
    {
        QVERIFY(FindRecord(Table::Person, "100001", "c:\\qam\\db\\Person.mdb", 1));
        QVERIFY(!Buffer(Table::Person).text("Nm").isEmpty());

        Database chart;
        QVERIFY(chart.open("c:\\qam\\chart\\Cht2612", Database::Mode::ReadOnly));
        Query first(chart);
        QVERIFY(first.exec("select code, code1 from dis where sw = '01' limit 1") && first.next());
        QVERIFY(FindRecord(Table::ChartDis, first.text("code") + "^01", "c:\\qam\\chart\\Cht2612", 1));
        QCOMPARE(Buffer(Table::ChartDis).text("Code1"), first.text("code1"));
    }
};

QTEST_GUILESS_MAIN(TestDemoClinic)
#include "tst_democlinic.moc"
