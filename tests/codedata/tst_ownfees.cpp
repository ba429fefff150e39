#include "codedata/FeeItems.h"
#include "codedata/OwnFeeTab.h"
#include "core/Setup.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "framework/sheet/SheetView.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

using namespace qam;

namespace {
QVariantMap row(const QString &path, const QString &sql, const QVariantList &values = {})
{
    Database db;
    db.open(path, Database::Mode::ReadOnly);
    Query query(db);
    QVariantMap result;
    if (query.exec(sql, values) && query.next())
        for (const QString &name : query.columnNames())
            result.insert(name.toLower(), query.value(name));
    return result;
}
} // namespace

class TestOwnFees : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QProgressBar m_progress;

    // Finds an item by code and copies the first found row into the own table; the own table's new row.
    static int copy(OwnFeeTab &tab, const QString &code)
    {
        tab.SugaText[0]->setText(code);
        tab.search(FeeTrigger::Code);
        tab.copyFound(1);
        return tab.own.maxRows();
    }
    static void edit(OwnFeeTab &tab, int col, int row, const QString &text)
    {
        tab.own.setText(col, row, text);
        emit tab.vaSpread15->Change(col, row);
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
    }

    void copiedOnceEditedAndStored()
    {
        ScriptedMessages messages;
        OwnFeeTab tab(&m_progress);
        const int first = copy(tab, "AB100001");
        QCOMPARE(first, 1);
        QCOMPARE(tab.own.text(2, 1), QStringLiteral("AB100001"));
        QCOMPARE(copy(tab, "AB100001"), 1); // copied once only
        QVERIFY(tab.own.text(OwnFeeTab::markCol, 1).isEmpty());

        edit(tab, 1, 1, "MY0001");
        edit(tab, 7, 1, "8.일반재료대");
        edit(tab, 26, 1, "9999");
        QCOMPARE(tab.own.text(OwnFeeTab::markCol, 1), QStringLiteral("1"));
        messages.expect("저장 완료");
        QVERIFY(tab.store());
        QVERIFY(messages.allAnswered());
        const QVariantMap stored = row(file("db/Medi.mdb"), "select * from medi where code = 'MY0001'");
        const QVariantMap standard = row(file("db/Medi.mdb"), "select * from medi where code = 'AB100001'");
        QCOMPARE(stored.value("tn1").toInt(), 1);
        QCOMPARE(stored.value("tt4").toString(), QStringLiteral("AB100001"));
        QCOMPARE(stored.value("br4").toInt(), 6);
        QCOMPARE(stored.value("price15").toDouble(), 9999.0);
        QCOMPARE(stored.value("jk5").toString(), standard.value("jk5").toString());
        QCOMPARE(stored.value("jk4").toString(), standard.value("jk4").toString()); // earlier generations the standard's
        QCOMPARE(standard.value("tn1").toInt(), 0);
        QVERIFY(tab.own.text(OwnFeeTab::markCol, 1).isEmpty()); // the change mark is cleared after the save

        // An own item copied again brings its standard code; reload lists every own item, marks empty.
        tab.reload();
        int listed = 0;
        for (int r = 1; r <= tab.own.maxRows(); ++r)
            if (tab.own.text(1, r) == QStringLiteral("MY0001"))
                listed = r;
        QVERIFY(listed > 0);
        QCOMPARE(tab.own.text(2, listed), QStringLiteral("AB100001"));
        QCOMPARE(tab.own.text(7, listed), QStringLiteral("8.일반재료대"));
        const int before = tab.own.maxRows();
        QCOMPARE(copy(tab, "MY0001"), before); // its standard item is in the table already

        // Delete removes the item altogether and the table's row.
        tab.own.setActiveCell(1, listed);
        messages.expect("자료를 지웁니다.", MessageAnswer::Yes);
        tab.removeActive();
        QVERIFY(messages.allAnswered());
        QVERIFY(row(file("db/Medi.mdb"), "select * from medi where code = 'MY0001'").isEmpty());
        QCOMPARE(tab.own.maxRows(), before - 1);
    }

    // An own code equal to its standard code is refused (it would overwrite the standard item); a store with such a
    // row stores the others and says which failed, never "저장 완료".
    void aBadRowIsReportedAndTheOthersStored()
    {
        ScriptedMessages messages;
        OwnFeeTab tab(&m_progress);
        const int same = copy(tab, "BA100002");
        edit(tab, 4, same, "바뀐 이름"); // the own code is still the standard code
        const int good = copy(tab, "BB100003");
        edit(tab, 1, good, "MY0002");
        messages.expect("자기코드가 표준코드와 같습니다");
        QVERIFY(!tab.store());
        QVERIFY(messages.allAnswered());
        QVERIFY(!messages.texts().join(u'\n').contains(QStringLiteral("저장 완료")));
        QCOMPARE(row(file("db/Medi.mdb"), "select tn1 from medi where code = 'BA100002'").value("tn1").toInt(), 0);
        QCOMPARE(row(file("db/Medi.mdb"), "select tn1 from medi where code = 'MY0002'").value("tn1").toInt(), 1);
        QCOMPARE(tab.own.text(OwnFeeTab::markCol, same), QStringLiteral("1")); // still to be stored
        QVERIFY(tab.own.text(OwnFeeTab::markCol, good).isEmpty());
    }
};

QTEST_MAIN(TestOwnFees)
#include "tst_ownfees.moc"
