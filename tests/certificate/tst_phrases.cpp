/*
 * Tests two phrase helpers without a window. ExpandPhraseCodes replaces blank-separated codes with
 * the phrases a sheet lists for them. SavePhraseRow and LoadPhrases write and read rows of the sel
 * table in a temporary Diagnose database. Saving takes the row as it was and the row as it should
 * become, so one call covers an insert, a rename, an overwrite and a delete. storedKeys reads the
 * table back as key=name pairs so a slot can compare the whole table at once.
 */
#include "core/Setup.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "core/store/PhraseStore.h"
#include "framework/certificate/PhraseExpansion.h"
#include "support/ScriptedMessages.h"
#include "framework/sheet/Sheet.h"
#include "support/TempClinic.h"

#include <QTest>

using namespace qam;

namespace {
// Each entry is key + "=" + name, sorted by key, e.g. "B^A3=안정 가료 요함".
QStringList storedKeys(const QString &file)
{
    Database db;
    db.open(file, Database::Mode::ReadOnly);
    Query query(db);
    QStringList keys;
    if (query.exec("select [key], nm from sel order by [key]"))
        while (query.next())
            keys << query.text("key") + "=" + query.text("nm");
    return keys;
}
} // namespace

class TestPhrases : public QObject {
    Q_OBJECT

private slots:
    void expansion_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        // Codes match without regard to case ("ab" finds "AB"); phrases are trimmed and joined
        // with commas in the order typed.
        QTest::newRow("all codes known") << "ab cd" << "안정 가료 요함,통원 치료 중임";
        QTest::newRow("order as typed") << "CD ab" << "통원 치료 중임,안정 가료 요함";
        // A single word with no phrase leaves the whole input as typed rather than a partial
        // expansion.
        QTest::newRow("one unknown word") << "ab xx" << "ab xx";
        QTest::newRow("empty") << "   " << "";
        // Two blanks make an empty word between them, which matches no code, so the text stays as
        // typed.
        QTest::newRow("two blanks make an empty word") << "ab  cd" << "ab  cd";
        // Lookup stops at the first row with a blank code (row 3), so ZZ on row 4 is never found.
        QTest::newRow("a code below the first blank row is not read") << "zz" << "zz";
        QTest::newRow("twenty codes") << QString("ab ").repeated(20).trimmed()
                                      << QStringList(20, "안정 가료 요함").join(',');
        QTest::newRow("more than twenty codes stay as typed") << QString("ab ").repeated(21).trimmed()
                                                              << QString("ab ").repeated(21).trimmed();
    }

    void expansion()
    {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        Sheet phrases;
        phrases.setMaxCols(5);
        phrases.setMaxRows(6);
        phrases.setText(1, 1, "AB");
        phrases.setText(3, 1, " 안정 가료 요함 ");
        phrases.setText(1, 2, "cd");
        phrases.setText(3, 2, "통원 치료 중임");
        phrases.setText(1, 4, "ZZ"); // after the blank row 3
        phrases.setText(3, 4, "보이지 않음");
        QCOMPARE(ExpandPhraseCodes(phrases, typed), result);
    }

    // Each save returns 0 on success. A rename from A1 to A2, then to A3 in group B, must delete
    // each old key, leaving only "B^A3".
    void renamingTwiceLeavesOnlyTheLastKey()
    {
        TempClinic clinic;
        const QString file = clinic.createDatabase("db/Diagnose.mdb", "Diagnose");
        Setup::clear();
        Setup::setText(Setup::DiagnoseDbCode, "c:\\qam\\db\\Diagnose.mdb");
        QCOMPARE(SavePhraseRow({}, {"A1", "A", "안정 가료 요함"}), 0);
        QCOMPARE(SavePhraseRow({"A1", "A", ""}, {"A2", "A", "안정 가료 요함"}), 0);
        QCOMPARE(SavePhraseRow({"A2", "A", ""}, {"A3", "B", "안정 가료 요함"}), 0);
        QCOMPARE(storedKeys(file), (QStringList{"B^A3=안정 가료 요함"}));
        QCOMPARE(SavePhraseRow({"A3", "B", ""}, {"A3", "B", "바뀐 문구"}), 0); // same key: overwritten
        QCOMPARE(storedKeys(file), (QStringList{"B^A3=바뀐 문구"}));
        // A blank new code deletes the old row instead of storing an empty one.
        QCOMPARE(SavePhraseRow({"A3", "B", ""}, {"", "", ""}), 0); // blank code: the row goes
        QVERIFY(storedKeys(file).isEmpty());
        QCOMPARE(LoadPhrases().size(), 0);
    }

    // The old row "A^A1" must survive a rename whose new name the database refuses.
    void aFailedSaveKeepsTheOldRow()
    {
        TempClinic clinic;
        const QString file = clinic.createDatabase("db/Diagnose.mdb", "Diagnose");
        Setup::clear();
        Setup::setText(Setup::DiagnoseDbCode, "c:\\qam\\db\\Diagnose.mdb");
        QCOMPARE(SavePhraseRow({}, {"A1", "A", "처음"}), 0);
        ScriptedMessages messages;
        // The refusal is expected as a message naming the 'Nm' column; a result above 0 marks the
        // failed save.
        messages.expect("'Nm'");
        // A phrase longer than its 60 bytes is refused: the rename must not have removed the old row.
        QVERIFY(SavePhraseRow({"A1", "A", ""}, {"A2", "A", QString(31, QChar(u'가'))}) > 0);
        QCOMPARE(storedKeys(file), (QStringList{"A^A1=처음"}));
        const QVector<Phrase> phrases = LoadPhrases();
        QCOMPARE(phrases.size(), 1);
        QCOMPARE(phrases.first().group, QStringLiteral("A"));
    }
};

QTEST_GUILESS_MAIN(TestPhrases)
#include "tst_phrases.moc"
