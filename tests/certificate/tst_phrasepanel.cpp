/*
 * Tests a phrase panel that lists phrases stored in a temporary Diagnose database and writes
 * picked phrases into a target sheet, along with a masked field's formatting. Each panel slot
 * builds a PhraseClinic, which seeds the phrase rows, and then gives a PhrasePanel over a
 * SheetView the shared target sheet. It loads the list with LoadSelList and drives
 * DiagSelSpread_Click and DiagSelSpread_Change the way clicks and cell edits would. init resets
 * the target sheet before every slot, so text written by one slot never reaches the next. The
 * masked-field slots are data-driven: they check the shown text and that the raw value comes back
 * unchanged.
 */
#include "core/Setup.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "framework/certificate/PhrasePanel.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/MaskedField.h"
#include "support/CommitWatch.h"
#include "support/ScriptedMessages.h"
#include "support/TempClinic.h"

#include <QApplication>
#include <QTest>

using namespace qam;

namespace {
// Fixture that owns the TempClinic, so the database file lives exactly as long as the slot's
// fixture; file holds that database's path.
struct PhraseClinic {
    TempClinic clinic;
    QString file;
    PhraseClinic()
    {
        file = clinic.createDatabase("db/Diagnose.mdb", "Diagnose");
        // Setup is cleared first so only the Diagnose path set next is in force for the code under
        // test, whatever an earlier slot left behind.
        Setup::clear();
        Setup::setText(Setup::DiagnoseDbCode, "c:\\qam\\db\\Diagnose.mdb");
        Database db;
        db.open(file, Database::Mode::ReadWrite);
        // Each row is code, group, name, and is stored under the key group + "^" + code, e.g.
        // {"A1", "A", "감기 하나"} becomes "A^A1" and heading {"A", "*", "[감기]"} becomes "*^A". Group
        // "*" marks a heading. C is a heading with no phrases under it.
        const QList<QStringList> rows{{"A", "*", "[감기]"}, {"A1", "A", "감기 하나"}, {"A2", "A", "감기 둘"},
                                      {"B", "*", "[안정]"}, {"B1", "B", "안정 하나"}, {"C", "*", "[빈 묶음]"}};
        for (const QStringList &r : rows)
            db.execute("insert into sel ([key], code, gp, nm) values (?, ?, ?, ?)", {r[1] + "^" + r[0], r[0], r[1], r[2]});
    }
    // Opens the file read-only on each call, so it sees what the panel has already committed; keys
    // come back sorted for a direct list comparison.
    QStringList keys() const
    {
        Database db;
        db.open(file, Database::Mode::ReadOnly);
        Query query(db);
        QStringList list;
        if (query.exec("select [key] from sel order by [key]"))
            while (query.next())
                list << query.text("key");
        return list;
    }
};

// Scans column 1 from row 1 to maxRows and returns 0 when the code is not listed.
int rowOf(Sheet &sheet, const QString &code)
{
    for (int r = 1; r <= sheet.maxRows(); ++r)
        if (sheet.text(1, r) == code)
            return r;
    return 0;
}
} // namespace

class TestPhrasePanel : public QObject {
    Q_OBJECT

    Sheet m_target;

private slots:
    void init()
    {
        // One column of fifteen blank rows: enough room for the few phrases a slot writes, with
        // later rows checked empty.
        m_target.reset();
        m_target.setMaxCols(1);
        m_target.setMaxRows(15);
    }

    // The clicked column decides the action: column 3 on a phrase writes that phrase, column 2
    // writes the phrase and the rest of its group, column 3 on a heading only moves to its first
    // phrase, and column 1 scrolls to the top.
    void pickingPhrasesAndGroups()
    {
        PhraseClinic clinic;
        SheetView view;
        PhrasePanel panel(&view);
        int focused = 0;
        // The callback records the target row last written: 1 after B1, then 3 once A1 and A2 fill
        // rows 2 and 3.
        panel.setTarget(&m_target, 1, 1, [&](int row) { focused = row; });
        panel.LoadSelList();
        Sheet &list = panel.sheet();
        QCOMPARE(list.text(1, 1), QStringLiteral("A")); // sorted by code
        QCOMPARE(list.format(3, rowOf(list, "A")).foreColour, 192); // a heading in dark red
        QVERIFY(list.format(3, 2).locked);                     // pick mode

        panel.DiagSelSpread_Click(3, rowOf(list, "B1"));
        QCOMPARE(m_target.text(1, 1), QStringLiteral("안정 하나"));
        QCOMPARE(focused, 1);
        panel.DiagSelSpread_Click(2, rowOf(list, "A1")); // the phrase and the rest of its group
        QCOMPARE(m_target.text(1, 2), QStringLiteral("감기 하나"));
        QCOMPARE(m_target.text(1, 3), QStringLiteral("감기 둘"));
        QCOMPARE(focused, 3);

        panel.DiagSelSpread_Click(3, rowOf(list, "A")); // a heading only shows its group
        QCOMPARE(list.activeRow(), rowOf(list, "A1"));
        QVERIFY(m_target.text(1, 4).isEmpty());
        panel.DiagSelSpread_Click(3, rowOf(list, "C")); // a heading without phrases: nothing
        QVERIFY(m_target.text(1, 4).isEmpty());
        panel.DiagSelSpread_Click(1, rowOf(list, "B1")); // the code column scrolls to the top
        QCOMPARE(list.activeRow(), 1);
        QVERIFY(m_target.text(1, 4).isEmpty());
        // Row 20 lies past the six seeded rows, so it has no code and the click must write
        // nothing.
        panel.DiagSelSpread_Click(3, 20); // a row without a code
        QVERIFY(m_target.text(1, 4).isEmpty());
    }

    // Renaming A1 to " A9 " and then to "A8" must leave only A^A8. Neither A^A1 nor A^A9 remains,
    // so each change replaces the row's stored key instead of adding one.
    void editModeStoresEachChangedRow()
    {
        PhraseClinic clinic;
        ScriptedMessages messages;
        SheetView view;
        PhrasePanel panel(&view);
        panel.setTarget(&m_target, 1, 1, {});
        panel.LoadSelList();
        panel.DiagSelSpread_Click(1, 0); // the heading switches to edit mode
        QVERIFY(!panel.pickMode());
        Sheet &list = panel.sheet();
        QVERIFY(!list.format(3, 2).locked);
        const int row = rowOf(list, "A1");
        list.setText(1, row, " A9 ");
        panel.DiagSelSpread_Change(1, row);
        list.setText(1, row, "A8");
        panel.DiagSelSpread_Change(1, row);
        QCOMPARE(list.text(1, row), QStringLiteral("A8"));
        QCOMPARE(clinic.keys(), (QStringList{"*^A", "*^B", "*^C", "A^A2", "A^A8", "B^B1"}));
        // Back in pick mode the list is read again, so the renamed code is found; its phrase text
        // was not changed and is written as before.
        panel.DiagSelSpread_Click(1, 0); // back to pick mode: the list is read again
        QVERIFY(panel.pickMode());
        QVERIFY(rowOf(panel.sheet(), "A8") > 0);
        panel.DiagSelSpread_Click(3, rowOf(panel.sheet(), "A8"));
        QCOMPARE(m_target.text(1, 1), QStringLiteral("감기 하나"));
    }

    // A phrase the database cannot take is reported once the cell editor has closed, never from inside its commit.
    void aFailedStoreIsReportedAfterTheEditorClosed()
    {
        failOnForeignEditorWarnings();
        PhraseClinic clinic;
        ScriptedMessages script;
        SheetView view;
        PhrasePanel panel(&view);
        panel.setTarget(&m_target, 1, 1, {});
        panel.LoadSelList();
        panel.DiagSelSpread_Click(1, 0); // edit mode
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        Database db;
        QVERIFY(db.open(clinic.file, Database::Mode::ReadWrite));
        // Dropping the table makes the next store fail while the editor still holds the typed
        // text.
        QVERIFY(db.execute("drop table sel") >= 0); // the phrase table went away under the window
        db.close();
        // insideCommit lists what the watch saw shown while the editor was still committing; the
        // slot's last check requires that list to be empty.
        CommitWatch watch(script, &view);
        // Both messages must be answered for allAnswered to hold: the missing-table report and the
        // request to check the database.
        script.expect(QStringLiteral("'sel' 테이블을 찾을 수 없습니다"));
        script.expect(QStringLiteral("데이타베이스 확인"));
        view.setFocus();
        panel.sheet().setActiveCell(3, rowOf(panel.sheet(), "A1"));
        // Typing into the view opens an editor on the active cell; Return goes to whatever widget
        // has focus, which is that editor.
        QTest::keyClicks(&view, QStringLiteral("x"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Several rounds of event processing give a report queued for after the editor closes a
        // chance to run before the checks.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        QVERIFY(script.allAnswered());
        QVERIFY2(watch.insideCommit().isEmpty(), qPrintable(watch.insideCommit().join(u'\n')));
    }

    void maskedFields_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("year-number") << "####-####" << "20260012" << "2026-0012";
        QTest::newRow("year-number typed in part") << "####-####" << "202600" << "2026-00";
        QTest::newRow("resident number") << "&&&&&&-&&&&&&&" << "6003061234567" << "600306-1234567";
        QTest::newRow("empty") << "####-####" << "" << "";
        QTest::newRow("age") << "###" << "66" << "66";
    }

    void maskedFields()
    {
        QFETCH(QString, mask);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(MaskedField::formatted(mask, value), shown);
        MaskedField field(mask);
        field.setValue(value);
        // value returns the raw characters without the mask's separators, whatever the mask added.
        QCOMPARE(field.value(), value);
    }

    // Display masks keep their words around the typed digits: what the field shows is what prints.
    void maskedFieldsAsShown_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("time") << "##시 ##분" << "1430" << "14시 30분";
        QTest::newRow("weeks typed in part") << "###주" << "28" << "28주";
        QTest::newRow("counts") << "사산 #태(남 #태, 여 #태, 불상 #태)" << "1100" << "사산 1태(남 1태, 여 0태, 불상 0태)";
        QTest::newRow("age with words, empty") << "일생 만 ##세" << "" << "일생 만 세";
        QTest::newRow("weight") << "#.## Kg" << "325" << "3.25 Kg";
    }
    void maskedFieldsAsShown()
    {
        QFETCH(QString, mask);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        // With a blank as the third argument, the shown text keeps the mask's words while empty
        // places drop out. For example, "325" in "#.## Kg" shows "3.25 Kg", and "" in "일생 만 ##세"
        // shows "일생 만 세".
        MaskedField field(mask, nullptr, u' ');
        field.setValue(value);
        QCOMPARE(field.value(), value);
        QCOMPARE(field.text(), shown);
    }
};

QTEST_MAIN(TestPhrasePanel)
#include "tst_phrasepanel.moc"
