/*
 * Tests of the record layer, each run once per engine row from initTestCase_data. A per-table
 * record buffer is filled with set(), then SaveRecord writes it under a key, FindRecord loads a
 * row by an index number back into the buffer, and DeleteRecord removes one. Paths in the
 * c:\qam\db form reach the temporary clinic's db folder, so the checks also read the same file
 * directly through Database and Query. Failures come back as engine error numbers, shown through a
 * message that ScriptedMessages answers and checks. Buffers are reset before every test function.
 */
#include "core/RecordLayer.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "support/ScriptedMessages.h"
#include "support/TempClinic.h"

#include <QTest>

using namespace qam;

namespace {
// The paths the record layer is called with; the direct reads reach the same files through
// clinic.path("db/...").
const QString personDb = QStringLiteral("c:\\qam\\db\\Person.mdb");
const QString diagnoseDb = QStringLiteral("c:\\qam\\db\\Diagnose.mdb");

// The first row of a query, keyed by column position as a string ("0", "1", ...). A failed open, a
// failed query or no match all give an empty map.
QVariantMap rowOf(const QString &path, const QString &sql, const QVariantList &values)
{
    Database db;
    db.open(path, Database::Mode::ReadOnly);
    Query query(db);
    QVariantMap row;
    if (query.exec(sql, values) && query.next()) {
        for (int i = 0; i < query.columnCount(); ++i)
            row.insert(QString::number(i), query.value(i));
    }
    return row;
}

// Returns count(*) of the bracketed table, or -1 when the query fails.
int countRows(const QString &path, const QString &table)
{
    Database db;
    db.open(path, Database::Mode::ReadOnly);
    Query query(db);
    return query.exec(QStringLiteral("select count(*) from [%1]").arg(table)) && query.next() ? query.value(0).toInt()
                                                                                             : -1;
}
} // namespace

class TestRecordLayer : public QObject {
    Q_OBJECT

    void addPatient(const QString &code, const QString &name, const QString &id)
    {
        // The buffer is cleared first so no field of the previous patient is saved with this one.
        ClearRecordBuffer(Table::Person);
        RecordBuffer &person = Buffer(Table::Person);
        person.set("Code", code);
        person.set("Nm", name);
        person.set("Id", id);
        QCOMPARE(SaveRecord(Table::Person, code, personDb, 1), 0);
    }

private slots:
    // Every case runs on both engines.
    void initTestCase_data() { TempClinic::addEngineRows(); }
    // Resetting the buffers keeps one test's fields from reaching the next.
    void init() { ResetRecordBuffers(); }

    void findByAnotherIndexAndFallBackToCode()
    {
        ENGINE_CLINIC(clinic);
        clinic.createDatabase("db/Person.mdb", "Person");
        addPatient("1001", "김민수", "6003061234567");
        addPatient("1002", "이서연", "9005202234567");

        // The last argument picks the index: 1 the key, 2 the name, 3 Id, as the calls here use
        // them.
        QVERIFY(FindRecord(Table::Person, "9005202234567", personDb, 3)); // index "Id"
        QCOMPARE(Buffer(Table::Person).text("Nm"), QStringLiteral("이서연"));

        // A chart number asked for by the name index: not a name, so the "Code" index finds it.
        QVERIFY(FindRecord(Table::Person, "1001", personDb, 2));
        QCOMPARE(Buffer(Table::Person).text("Nm"), QStringLiteral("김민수"));

        // A miss returns false and leaves the buffer's fields empty. LastRecordError stays 0, so
        // not finding a row is not an error.
        QVERIFY(!FindRecord(Table::Person, "9999", personDb, 2));
        QVERIFY(Buffer(Table::Person).text("Nm").isEmpty());
        QCOMPARE(LastRecordError().number, 0);
    }

    void findOnMissingDatabaseFailsWithItsError()
    {
        ENGINE_CLINIC(clinic);
        QVERIFY(!FindRecord(Table::Person, "1001", personDb, 1));
        // No database was created in this clinic, so the open fails with FileNotFound.
        QCOMPARE(LastRecordError().number, EngineErrorNumber::FileNotFound);
    }

    void saveNewThenOverwriteEveryField()
    {
        ENGINE_CLINIC(clinic);
        clinic.createDatabase("db/Diagnose.mdb", "Diagnose");
        RecordBuffer &diag = Buffer(Table::Diagnose);
        diag.set("Key", "2026000102");
        diag.set("Yy", "2026");
        diag.set("No", "0001");
        diag.set("Sw", "02");
        diag.set("tt2", "홍길동");
        diag.set("tt10", "1001");
        diag.set("tt11", "감기");
        diag.set("tn3", 2.0);
        QCOMPARE(SaveRecord(Table::Diagnose, "2026000102", diagnoseDb, 1), 0);
        QCOMPARE(countRows(clinic.path("db/Diagnose.mdb"), "Diagnose"), 1);

        // Second save under the same key from a cleared buffer: every field is overwritten, one row stays.
        ClearRecordBuffer(Table::Diagnose);
        diag.set("Key", "2026000102");
        diag.set("tt2", "김철수");
        QCOMPARE(SaveRecord(Table::Diagnose, "2026000102", diagnoseDb, 1), 0);
        QCOMPARE(countRows(clinic.path("db/Diagnose.mdb"), "Diagnose"), 1);

        QVERIFY(FindRecord(Table::Diagnose, "2026000102", diagnoseDb, 1));
        QCOMPARE(diag.text("tt2"), QStringLiteral("김철수"));
        // Fields not set since the clear are overwritten too: the text reads back empty and the
        // number as "0".
        QCOMPARE(diag.text("tt11"), QString());
        QCOMPARE(diag.text("tn3"), QStringLiteral("0"));
        const QVariantMap raw = rowOf(clinic.path("db/Diagnose.mdb"),
                                      "select tt11, Yy, tn3 from diagnose where [key] = ?", {"2026000102"});
        QCOMPARE(raw.value("0").toString(), QStringLiteral(" ")); // an empty text is stored as one blank
        QCOMPARE(raw.value("1").toString(), QStringLiteral(" "));
        QCOMPARE(raw.value("2").toInt(), 0);
    }

    void numbersAreStoredByType()
    {
        ENGINE_CLINIC(clinic);
        clinic.createDatabase("db/List2026.mdb", "List");
        RecordBuffer &list = Buffer(Table::List);
        list.set("Key", "202612121001^1");
        list.set("Gb1", "3.9");       // whole: the whole-number part
        list.set("TPrice", "12500.5"); // long: rounded
        list.set("Nw", "7abc");        // the number at the start
        // The path has no .mdb, yet the save reaches the List2026.mdb created above.
        QCOMPARE(SaveRecord(Table::List, "202612121001^1", "c:\\qam\\db\\List2026", 1), 0);
        const QVariantMap raw =
            rowOf(clinic.path("db/List2026.mdb"), "select gb1, tprice, nw, dc from list", {});
        QCOMPARE(raw.value("0").toInt(), 3);
        QCOMPARE(raw.value("1").toInt(), 12500);
        QCOMPARE(raw.value("2").toInt(), 7);
        // dc was never set and is stored as 0.
        QCOMPARE(raw.value("3").toInt(), 0);
    }

    void overlongTextIsRefusedAndNothingIsWritten()
    {
        ENGINE_CLINIC(clinic);
        clinic.createDatabase("db/Diagnose.mdb", "Diagnose");
        RecordBuffer &diag = Buffer(Table::Diagnose);
        diag.set("Key", "2026000102");
        diag.set("tt2", "홍길동");
        QCOMPARE(SaveRecord(Table::Diagnose, "2026000102", diagnoseDb, 1), 0);

        ScriptedMessages messages;
        // Exactly one message is expected, quoting the field's name; allAnswered confirms it was
        // shown, and its text ends with the error number.
        messages.expect("'tt2'");
        diag.set("tt1", "바뀐값");
        diag.set("tt2", "가나다라마바사"); // 14 bytes in a 12-byte field
        QCOMPARE(SaveRecord(Table::Diagnose, "2026000102", diagnoseDb, 1), EngineErrorNumber::FieldTooSmall);
        QVERIFY(messages.allAnswered());
        QVERIFY(messages.texts().first().endsWith(QString::number(EngineErrorNumber::FieldTooSmall)));

        // The whole save was rolled back: the other changed field is not stored either.
        QVERIFY(FindRecord(Table::Diagnose, "2026000102", diagnoseDb, 1));
        // tt1 was never saved before, so it is empty; that proves the refused save stored none of
        // its fields.
        QCOMPARE(diag.text("tt1"), QString());
        QCOMPARE(diag.text("tt2"), QStringLiteral("홍길동"));

        // A new key with an overlong text leaves no partial row.
        messages.expect("'tt2'");
        diag.set("Key", "2026000202");
        diag.set("tt2", "가나다라마바사");
        // Only a positive error is required; the row count stays at the first key's single row.
        QVERIFY(SaveRecord(Table::Diagnose, "2026000202", diagnoseDb, 1) > 0);
        QCOMPARE(countRows(clinic.path("db/Diagnose.mdb"), "Diagnose"), 1);
    }

    // A numeric field's text is read as the number it starts with; anything else counts 0.
    void leadingNumberReadsTheNumberATextStartsWith_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        // Leading blanks and tabs are skipped, a sign and an exponent are taken, and reading stops
        // at the first character that cannot continue the number: "1,000" gives 1, "1e" gives 1,
        // "0x1A" gives 0. Words such as nan or inf count 0.
        const QList<QPair<const char *, double>> cases{
            {"12", 12},     {" 12 ", 12},  {"12abc", 12},  {"abc", 0},    {"", 0},        {"-3.5kg", -3.5},
            {".5", 0.5},    {"+7", 7},     {"1e3", 1000},  {"nan", 0},    {"inf", 0},     {"-infinity", 0},
            {"1,000", 1},   {"0x1A", 0},   {"1 2", 1},     {"5.", 5},     {"\t8", 8},    {"1e", 1}};
        for (const auto &[text, number] : cases)
            QTest::newRow(text) << QString::fromUtf8(text) << number;
    }
    void leadingNumberReadsTheNumberATextStartsWith()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QCOMPARE(leadingNumber(text), number);
    }

    // A value its field cannot hold is refused as a whole: the message names the caption the user knows the field
    // by, and no row is added. Numbers are never wrapped, saturated or stored as 0.
    void valueOutOfItsFieldIsRefused_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("error");
        // The tn fields of Diagnose take the 32-bit range and Kwa and tn1 of Sel the 16-bit range,
        // as the next test's edge rows show. One past either end, or beyond a double, is refused
        // rather than clipped.
        const int overflow = EngineErrorNumber::Overflow;
        QTest::newRow("i4 one above the top") << int(Table::Diagnose) << "tn1" << "2147483648" << overflow;
        QTest::newRow("i4 one below the bottom") << int(Table::Diagnose) << "tn20" << "-2147483649" << overflow;
        QTest::newRow("i4 exponent") << int(Table::Diagnose) << "tn5" << "1e30" << overflow;
        QTest::newRow("i4 beyond a double") << int(Table::Diagnose) << "tn5" << "1e400" << overflow;
        QTest::newRow("i4 negative beyond a double") << int(Table::Diagnose) << "tn5" << "-1e400" << overflow;
        QTest::newRow("i2 above 32767") << int(Table::Sel) << "Kwa" << "40000" << overflow;
        QTest::newRow("i2 below -32768") << int(Table::Sel) << "tn1" << "-32769" << overflow;
        QTest::newRow("text too long") << int(Table::Diagnose) << "tt2" << "가나다라마바사" << int(EngineErrorNumber::FieldTooSmall);
    }
    void valueOutOfItsFieldIsRefused()
    {
        QFETCH(int, table);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, error);
        ENGINE_CLINIC(clinic);
        clinic.createDatabase("db/Diagnose.mdb", "Diagnose");
        // Every table here is saved into Diagnose.mdb, the only database created; the table name
        // from the catalogue is what the count reads.
        const QString tableName = TableCatalogue::instance().layout(table).tableName;
        RecordBuffer &buffer = Buffer(table);
        buffer.set("Key", "2026000102");
        buffer.set(field, value);
        // The caption set here, not the field name, is what the refusal message must quote.
        buffer.setCaption(field, "발급 매수");

        ScriptedMessages messages;
        messages.expect("'발급 매수'");
        QCOMPARE(SaveRecord(table, "2026000102", diagnoseDb, 1), error);
        QVERIFY(messages.allAnswered());
        // Both Overflow and FieldTooSmall count as a refusal of the value.
        QVERIFY(isValueRefusal(error));
        QCOMPARE(countRows(clinic.path("db/Diagnose.mdb"), tableName), 0);
    }

    void numberAtTheEdgeOfItsFieldIsStoredExactly_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<qlonglong>("stored");
        QTest::newRow("i4 top") << int(Table::Diagnose) << "tn1" << "2147483647" << 2147483647LL;
        QTest::newRow("i4 bottom") << int(Table::Diagnose) << "tn20" << "-2147483648" << -2147483648LL;
        QTest::newRow("i4 negative") << int(Table::Diagnose) << "tn5" << "-5" << -5LL;
        QTest::newRow("i4 exponent in range") << int(Table::Diagnose) << "tn5" << "1e9" << 1000000000LL;
        QTest::newRow("i2 top") << int(Table::Sel) << "Kwa" << "32767" << 32767LL;
        QTest::newRow("i2 bottom") << int(Table::Sel) << "tn1" << "-32768" << -32768LL;
    }
    void numberAtTheEdgeOfItsFieldIsStoredExactly()
    {
        QFETCH(int, table);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(qlonglong, stored);
        ENGINE_CLINIC(clinic);
        clinic.createDatabase("db/Diagnose.mdb", "Diagnose");
        const QString tableName = TableCatalogue::instance().layout(table).tableName;
        RecordBuffer &buffer = Buffer(table);
        buffer.set("Key", "2026000102");
        buffer.set(field, value);
        QCOMPARE(SaveRecord(table, "2026000102", diagnoseDb, 1), 0);
        const QVariantMap raw = rowOf(clinic.path("db/Diagnose.mdb"),
                                      QStringLiteral("select [%1] from [%2] where [key] = ?").arg(field, tableName),
                                      {"2026000102"});
        // The number is stored exactly and reads back as plain digits, so "1e9" comes back as
        // "1000000000".
        QCOMPARE(raw.value("0").toLongLong(), stored);
        QVERIFY(FindRecord(table, "2026000102", diagnoseDb, 1));
        QCOMPARE(buffer.text(field), QString::number(stored));
    }

    void textAtItsExactWidthIsKept()
    {
        ENGINE_CLINIC(clinic);
        clinic.createDatabase("db/Diagnose.mdb", "Diagnose");
        RecordBuffer &diag = Buffer(Table::Diagnose);
        diag.set("Key", "2026000102");
        diag.set("tt2", "가나다라마바"); // 12 bytes
        QCOMPARE(SaveRecord(Table::Diagnose, "2026000102", diagnoseDb, 1), 0);
        QVERIFY(FindRecord(Table::Diagnose, "2026000102", diagnoseDb, 1));
        QCOMPARE(diag.text("tt2"), QStringLiteral("가나다라마바"));
    }

    void saveErrorOnMissingDatabaseIsShown()
    {
        ENGINE_CLINIC(clinic);
        ScriptedMessages messages;
        messages.expect("Diagnose.mdb");
        // Saving into a missing database shows a message naming the file and returns FileNotFound.
        QCOMPARE(SaveRecord(Table::Diagnose, "2026000102", diagnoseDb, 1), EngineErrorNumber::FileNotFound);
        QVERIFY(messages.allAnswered());
    }

    void deleteFoundAndMissingKeys()
    {
        ENGINE_CLINIC(clinic);
        clinic.createDatabase("db/Person.mdb", "Person");
        addPatient("1001", "김민수", "6003061234567");
        addPatient("1002", "이서연", "9005202234567");
        // Deleting a key that is not there returns 0 and changes nothing, while deleting from a
        // missing database returns a positive error.
        QCOMPARE(DeleteRecord(Table::Person, "7777", personDb, 1), 0);
        QCOMPARE(countRows(clinic.path("db/Person.mdb"), "Person"), 2);
        QCOMPARE(DeleteRecord(Table::Person, "1001", personDb, 1), 0);
        QCOMPARE(countRows(clinic.path("db/Person.mdb"), "Person"), 1);
        QVERIFY(!FindRecord(Table::Person, "1001", personDb, 1));
        QVERIFY(DeleteRecord(Table::Person, "1002", "c:\\qam\\db\\Gone.mdb", 1) > 0);
    }

    void keysAreFoundWhateverTheirCase()
    {
        ENGINE_CLINIC(clinic);
        clinic.createDatabase("db/Dis.mdb", "Dis");
        ClearRecordBuffer(Table::Dis);
        Buffer(Table::Dis).set("Code", "J00");
        Buffer(Table::Dis).set("Nmk", "급성 비인두염");
        Buffer(Table::Dis).set("MyCode", "uri");
        QCOMPARE(SaveRecord(Table::Dis, "J00", "c:\\qam\\db\\Dis.mdb", 1), 0);
        // Lookups ignore case: "j00" finds J00 by the key, "URI" finds MyCode "uri" by index 4,
        // and the buffer then holds the stored "J00".
        QVERIFY(FindRecord(Table::Dis, "j00", "c:\\qam\\db\\Dis.mdb", 1));
        QVERIFY(FindRecord(Table::Dis, "URI", "c:\\qam\\db\\Dis.mdb", 4));
        QCOMPARE(Buffer(Table::Dis).text("Code"), QStringLiteral("J00"));
    }
};

QTEST_GUILESS_MAIN(TestRecordLayer)
#include "tst_recordlayer.moc"
