#include "data/catalogue/Schema.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "support/TempClinic.h"

#include <QTest>

using namespace qam;

namespace {
// "tt", 1, 3 -> tt1, tt2, tt3
QStringList seq(const QString &prefix, int first, int last)
{
    // Both ends are included. A first greater than last gives an empty list.
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << prefix + QString::number(i);
    return names;
}

// The names come in the layout's own field order, so the comparisons below check order as well as
// names.
QStringList fieldNames(const TableLayout &layout)
{
    QStringList names;
    for (const FieldSpec &field : layout.fields)
        names << field.name;
    return names;
}

QStringList expectedDiagnose()
{
    // Four key columns, then tt1 to tt50 and tn1 to tn20: 74 names, the count widthsAndTypes
    // expects.
    return QStringList{"Key", "Yy", "No", "Sw"} + seq("tt", 1, 50) + seq("tn", 1, 20);
}

QStringList expectedPerson()
{
    // Eight named columns, eight groups of five, then Mv, Mm and PId, then tn1 to tn5 and tt1 to
    // tt5: 8 + 40 + 3 + 5 + 5 = 61 names.
    return QStringList{"Code", "Ymd", "Nm", "Id", "Tel", "Post", "Addr1", "Addr2"} + seq("Gb", 1, 5) + seq("Jk", 1, 5)
           + seq("Jh", 1, 5) + seq("JhNm", 1, 5) + seq("JhId", 1, 5) + seq("Pnm", 1, 5) + seq("Fm", 1, 5)
           + seq("JhBr", 1, 5) + QStringList{"Mv", "Mm", "PId"} + seq("tn", 1, 5) + seq("tt", 1, 5);
}

QStringList expectedList()
{
    return QStringList{"Key", "Code", "Ymd", "Id", "Nm"} + seq("Gb", 1, 5)
           + QStringList{"Nw", "Tme", "TPrice", "TotPrice", "BPrice", "CPrice", "BiPrice", "SPrice", "AsCode"}
           + seq("Sw", 1, 5) + seq("tn", 1, 5) + seq("tt", 1, 5)
           + QStringList{"SHPrice", "DC", "MPrice", "HPrice", "IPrice"};
}

QStringList expectedChartSlip()
{
    // 4 + 5 + 30 × 7 + 2 + 2 + 19 = 242 names, the field count widthsAndTypes checks for the slip
    // layout.
    QStringList names{"Key", "Code", "YMD", "No"};
    names += seq("Gb", 1, 5);
    // Each line number gives its seven columns together, Code1 through Bun1, before Code2 starts.
    for (int i = 1; i <= 30; ++i) {
        for (const char *part : {"Code", "Nm", "Dos", "Day", "Yb", "Sw", "Bun"})
            names << QString::fromLatin1(part) + QString::number(i);
    }
    names += seq("tn", 1, 2) + seq("tt", 1, 2);
    names += QStringList{"DefDay", "JoHap_Bun", "JoHap", "KwanGe", "Boho_Sung", "JuMin", "YulYek", "nm", "pnm",
                         "so1", "so2", "ga", "pga", "tot", "bu", "cho", "jang", "dae", "catolic"};
    return names;
}

QStringList expectedChartDis()
{
    // 3 + 10 groups of 12 + Sang and temptext of 6 each + 4 = 139 names.
    return QStringList{"Key", "Code", "Sw"} + seq("Code", 1, 12) + seq("Nm", 1, 12) + seq("Tuk", 1, 12)
           + seq("Sang", 1, 6) + seq("Gb", 1, 12) + seq("SuSul", 1, 12) + seq("Kwa", 1, 12) + seq("Day", 1, 12)
           + seq("Way", 1, 12) + seq("Wayy", 1, 12) + seq("KulKa", 1, 12) + seq("temptext", 1, 6) + seq("tn", 1, 2)
           + seq("tt", 1, 2);
}
} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT

private slots:
    void holdsFortyLayoutsAtOddNumbers()
    {
        const TableCatalogue &catalogue = TableCatalogue::instance();
        QCOMPARE(catalogue.layouts().size(), 40);
        int withFields = 0;
        // The loop steps through 1, 3, …, 79, exactly 40 numbers. With the size check, this puts
        // each layout at an odd number that equals its own number field.
        for (int number = 1; number <= 79; number += 2) {
            const TableLayout &layout = catalogue.layout(number);
            QCOMPARE(layout.number, number);
            QVERIFY(!layout.tableName.isEmpty());
            withFields += layout.hasFields() ? 1 : 0;
            // Every field has a positive width, and every index's first field is one of the
            // layout's fields.
            for (const FieldSpec &field : layout.fields)
                QVERIFY2(field.width > 0, qPrintable(layout.tableName + "." + field.name));
            for (const IndexSpec &index : layout.indexes)
                QVERIFY(layout.fieldIndex(index.fields.first()) >= 0);
        }
        QCOMPARE(withFields, 22); // 19 tables no window opens are kept as empty layouts; setup has its two columns
        // An even number is not a table: its layout comes back with an empty table name.
        QVERIFY(catalogue.layout(2).tableName.isEmpty());
    }

    void columnsInOrder_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("columns");
        // Each row gives the table number as an int, the exact table name with its case, and the
        // full column list. Dis and chart dis are two numbers that share the table name Dis but
        // have different columns.
        QTest::newRow("diagnose") << int(Table::Diagnose) << "Diagnose" << expectedDiagnose();
        QTest::newRow("person") << int(Table::Person) << "Person" << expectedPerson();
        QTest::newRow("list") << int(Table::List) << "List" << expectedList();
        QTest::newRow("dis") << int(Table::Dis) << "Dis"
                             << (QStringList{"Code", "Nmk", "Nme", "Kwa", "MyCode"} + seq("tn", 1, 2) + seq("tt", 1, 2));
        QTest::newRow("sel") << int(Table::Sel) << "sel"
                             << (QStringList{"Key", "Code", "Gp", "Nm", "Kwa"} + seq("tn", 1, 2) + seq("tt", 1, 2));
        QTest::newRow("chart dis") << int(Table::ChartDis) << "Dis" << expectedChartDis();
        QTest::newRow("chart slip") << int(Table::ChartSlip) << "Slip" << expectedChartSlip();
        QTest::newRow("chart present") << int(Table::ChartPresent) << "Present"
                                       << (QStringList{"Key", "Code", "YMD"} + seq("Pre", 1, 30) + seq("tn", 1, 2)
                                           + seq("tt", 1, 2));
    }

    void columnsInOrder()
    {
        QFETCH(int, table);
        QFETCH(QString, name);
        QFETCH(QStringList, columns);
        const TableLayout &layout = TableCatalogue::instance().layout(table);
        QCOMPARE(layout.tableName, name);
        QCOMPARE(fieldNames(layout), columns);
    }

    void widthsAndTypes()
    {
        const TableLayout &diagnose = TableCatalogue::instance().layout(Table::Diagnose);
        QCOMPARE(diagnose.fields.size(), 74);
        // Finds the field by name through fieldIndex and returns its width.
        auto width = [&](const QString &field) { return diagnose.fields.at(diagnose.fieldIndex(field)).width; };
        QCOMPARE(width("Key"), 15);
        QCOMPARE(width("tt9"), 12);
        QCOMPARE(width("tt10"), 15);
        QCOMPARE(width("tt30"), 60);
        QCOMPARE(width("tt35"), 80);
        QCOMPARE(width("tt40"), 20);
        QCOMPARE(width("tt50"), 10);
        QVERIFY(diagnose.fields.at(diagnose.fieldIndex("tn20")).type == FieldType::Int);
        const TableLayout &slip = TableCatalogue::instance().layout(Table::ChartSlip);
        QCOMPARE(slip.fields.size(), 242);
        QVERIFY(slip.fields.at(slip.fieldIndex("Dos7")).type == FieldType::Sin);
        const TableLayout &list = TableCatalogue::instance().layout(Table::List);
        QVERIFY(list.fields.at(list.fieldIndex("TPrice")).type == FieldType::Lng);
        // For Medi only the count is checked; its columns are not listed here.
        QCOMPARE(TableCatalogue::instance().layout(Table::Medi).fields.size(), 93);
    }

    void indexNumbersChooseIndexes()
    {
        const TableLayout &person = TableCatalogue::instance().layout(Table::Person);
        QCOMPARE(person.indexName(1), QStringLiteral("Code"));
        QCOMPARE(person.indexName(3), QStringLiteral("Id"));
        QCOMPARE(person.indexName(4), QStringLiteral("PId"));
        QCOMPARE(person.indexName(9), QStringLiteral("PId")); // past the last: the last
        QCOMPARE(TableCatalogue::instance().layout(Table::Diagnose).indexName(2), QStringLiteral("Key"));
    }

    void createdSchemaFollowsTheCatalogue()
    {
        TempClinic clinic;
        // createDatabase makes each file under the clinic with the schema named by its second
        // argument, here the same as the file's base name.
        const QStringList databases{"Person", "List", "Chart", "Dis", "Johap", "Post", "Medi", "Select",
                                    "reserve", "Holiday", "Diagnose", "Vaccine", "Setup"};
        for (const QString &name : databases) {
            const QString path = clinic.createDatabase(name + QStringLiteral(".mdb"), name);
            Database db;
            QVERIFY2(db.open(path, Database::Mode::ReadOnly), qPrintable(name));
            // tablesOf gives the catalogue numbers of the tables that belong to the named
            // database; every database listed must have at least one.
            const QList<int> tables = TableCatalogue::instance().tablesOf(name);
            QVERIFY(!tables.isEmpty());
            for (int number : tables) {
                const TableLayout &layout = TableCatalogue::instance().layout(number);
                Query query(db);
                // table_info lists one row per column in declared order, so equality with
                // fieldNames checks names and order together.
                QVERIFY(query.exec(QStringLiteral("PRAGMA table_info([%1])").arg(layout.tableName)));
                QStringList columns;
                while (query.next())
                    columns << query.text(QStringLiteral("name"));
                QCOMPARE(columns, fieldNames(layout));
                Query indexes(db);
                QVERIFY(indexes.exec(QStringLiteral("PRAGMA index_list([%1])").arg(layout.tableName)));
                QStringList names;
                while (indexes.next())
                    names << indexes.text(QStringLiteral("name"));
                // Catalogued indexes are named table name, underscore, index name. Diagnose's Key
                // index, for example, is Diagnose_Key.
                for (const IndexSpec &index : layout.indexes)
                    QVERIFY(names.contains(layout.tableName + u'_' + index.name));
                // Beside the catalogued indexes, only those of the long reads: the certificates by kind (the
                // issued lists), by kind, year and number (the next number) and by kind and chart (the standard
                // issued list); the fees by own item, class and type in code order; the insured person's name; the
                // appointments by date.
                const QHash<int, QStringList> speed{
                    {Table::Diagnose, {"Diagnose_Sw", "Diagnose_SwYearNo", "Diagnose_SwChart"}},
                    {Table::Medi, {"Medi_OwnCode", "Medi_ClassCode", "Medi_TypeCode"}},
                    {Table::Person, {"Person_InsuredName"}},
                    {Table::Reserve, {"reserve_Date"}}};
                // The exact count leaves room only for the catalogued indexes and those listed in
                // speed. A table missing from speed gets an empty list, so it may have no extra
                // index at all.
                QCOMPARE(names.size(), layout.indexes.size() + speed.value(layout.number).size());
                for (const QString &name : speed.value(layout.number))
                    QVERIFY2(names.contains(name), qPrintable(name));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
