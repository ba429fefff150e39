#include "certificate/CertificateTestSupport.h"
#include "codedata/DiseaseFinder.h"
#include "codedata/FavouriteCollection.h"
#include "codedata/FavouriteTab.h"
#include "codedata/FeeSearchRow.h"
#include "codedata/frmdata.h"
#include "core/Setup.h"
#include "core/store/GroupedRows.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "framework/sheet/SheetView.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace qam;
using certificatetest::showActive;
using certificatetest::typeText;

namespace {
constexpr int favouriteDiseaseTab = 5, favouriteFeeTab = 6;

QStringList column(const QString &path, const QString &sql, const QVariantList &values = {})
{
    Database db;
    db.open(path, Database::Mode::ReadOnly);
    Query query(db);
    QStringList texts;
    if (query.exec(sql, values))
        while (query.next())
            texts << query.text(0);
    return texts;
}

// The number of rows the statement changed; -1 on an error.
int execute(const QString &path, const QString &sql, const QVariantList &values = {})
{
    Database db;
    return db.open(path, Database::Mode::ReadWrite) ? db.execute(sql, values) : -1;
}

// Types key by key into what has the focus (in a grid the first key opens the cell editor, which takes the
// rest) and commits with Enter. The editor commits from the event loop, and the grid acts on the edit in the
// round after.
void typeInFocus(const QString &text)
{
    for (const QChar c : text)
        typeText(QApplication::focusWidget(), QString(c));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

void typeIntoCell(SheetView *view, int col, int row, const QString &text)
{
    view->setFocus();
    view->sheet()->setActiveCell(col, row);
    typeInFocus(text);
}

// The grid and row of a code in a collection; {nullptr, 0} when no grid shows it.
std::pair<Sheet *, int> find(FavouriteCollection &collection, const QString &code)
{
    for (Sheet *grid : {&collection.headings, &collection.first, &collection.rest})
        for (int row = 1; row <= grid->maxRows(); ++row)
            if (grid->text(FavouriteCollection::codeCol, row) == code)
                return {grid, row};
    return {nullptr, 0};
}
} // namespace

class TestFavourites : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString selectDb() const { return m_clinic.file("db/Select.mdb"); }

    static FavouriteTab &open(frmdata &window, int tab)
    {
        window.SSTab1->setCurrentIndex(tab);
        return tab == favouriteDiseaseTab ? *window.favouriteDiseases() : *window.favouriteFees();
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
    }

    // A disease found by its code, added with Enter, given a group, renamed twice: one row under the last key.
    void addedGroupedRenamedTwiceAndReloaded()
    {
        ScriptedMessages messages;
        frmdata window;
        showActive(window);
        FavouriteTab &tab = open(window, favouriteDiseaseTab);
        FavouriteCollection &collection = tab.collection();
        QVERIFY(!collection.headings.text(1, 1).isEmpty()); // loaded on the first visit

        DiseaseFinder &finder = *tab.diseaseFinder();
        finder.Text23->setFocus();
        typeText(finder.Text23, "J209");
        QTest::keyClick(finder.Text23, Qt::Key_Return);
        QCOMPARE(finder.results.text(1, 1), QStringLiteral("J209"));
        QCOMPARE(QApplication::focusWidget(), finder.vaSpread2);
        QTest::keyClick(finder.vaSpread2, Qt::Key_Return);

        auto [grid, row] = find(collection, "J209");
        QVERIFY(grid);
        QCOMPARE(grid->text(3, row), QStringLiteral("상세불명의 급성 기관지염"));
        QVERIFY(column(selectDb(), "select Key from dis where Code = 'J209'").isEmpty()); // no group yet
        // The cursor waits in the group: the user types it straight away.
        QCOMPARE(grid->activeCol(), FavouriteCollection::groupCol);
        typeInFocus("77");
        QCOMPARE(column(selectDb(), "select Key from dis where Code = 'J209'"), QStringList{"J209^77"});

        SheetView *view = grid == &collection.first ? collection.firstView : collection.restView;
        typeIntoCell(view, FavouriteCollection::groupCol, row, "78");
        typeIntoCell(view, FavouriteCollection::groupCol, row, "79");
        QCOMPARE(column(selectDb(), "select Key from dis where Code = 'J209'"), QStringList{"J209^79"});
        QCOMPARE(column(selectDb(), "select Nm from dis where Key = 'J209^79'"),
                 QStringList{"상세불명의 급성 기관지염"});

        QTest::mouseClick(collection.tidy, Qt::LeftButton);
        std::tie(grid, row) = find(collection, "J209");
        QVERIFY(grid);
        QCOMPARE(grid->text(2, row), QStringLiteral("79"));
        // Renamed again after the reload: still one row.
        typeIntoCell(grid == &collection.first ? collection.firstView : collection.restView,
                     FavouriteCollection::groupCol, row, "80");
        QCOMPARE(column(selectDb(), "select Key from dis where Code = 'J209'"), QStringList{"J209^80"});
        QVERIFY(messages.texts().isEmpty());
    }

    // A code already in the collection, in any grid and any letter case, is not added a second time: the row
    // holding it is shown.
    void duplicatesAreNotAdded()
    {
        ScriptedMessages messages;
        frmdata window;
        showActive(window);
        FavouriteCollection &collection = open(window, favouriteDiseaseTab).collection();
        const int empty = collection.rest.lastFilledRow() + 1;
        typeIntoCell(collection.restView, FavouriteCollection::codeCol, empty, "j189"); // typed in small letters
        QCOMPARE(collection.rest.text(3, empty), QStringLiteral("상세불명의 폐렴"));
        const QList<std::tuple<QString, Sheet *, int>> cases{{"J189", &collection.rest, empty},
                                                             {collection.first.text(1, 3).toLower(), &collection.first, 3}};
        for (const auto &[code, grid, row] : cases) {
            const int filled = collection.first.lastFilledRow() + collection.rest.lastFilledRow();
            messages.expect("이미 모음에 있습니다");
            collection.add(code);
            QVERIFY2(messages.allAnswered(), qPrintable(code));
            QCOMPARE(collection.first.lastFilledRow() + collection.rest.lastFilledRow(), filled);
            QCOMPARE(grid->activeRow(), row);
        }
        typeIntoCell(collection.restView, FavouriteCollection::codeCol, empty, " "); // emptied again
    }

    // Codes longer than the collection's 8 bytes are refused with a message, typed or added.
    void overlongCodesAreRefused()
    {
        ScriptedMessages messages;
        frmdata window;
        showActive(window);
        FavouriteCollection &collection = open(window, favouriteFeeTab).collection();
        const int row = collection.rest.lastFilledRow() + 1;
        messages.expect("8바이트");
        typeIntoCell(collection.restView, FavouriteCollection::codeCol, row, "ABCDEFGHI");
        QVERIFY(messages.allAnswered());
        QVERIFY(collection.rest.text(1, row).isEmpty());
        messages.expect("8바이트");
        collection.add("가나다라마");
        QVERIFY(messages.allAnswered());
        QVERIFY(!find(collection, "가나다라마").first);
        QCOMPARE(column(selectDb(), "select count(*) from medi where length(Code) > 8"), QStringList{"0"});
    }

    // A code not on file leaves the name empty; a group stores it, a name typed afterwards goes with it; without
    // a group nothing is stored; an emptied code removes the row.
    void unknownCodeAndTypedName()
    {
        ScriptedMessages messages;
        frmdata window;
        showActive(window);
        FavouriteCollection &collection = open(window, favouriteFeeTab).collection();
        const int row = collection.rest.lastFilledRow() + 1;
        typeIntoCell(collection.restView, FavouriteCollection::codeCol, row, "ZZ999");
        QVERIFY(collection.rest.text(3, row).isEmpty());
        typeIntoCell(collection.restView, FavouriteCollection::nameCol, row, "직접 넣은 처치");
        QVERIFY(column(selectDb(), "select Key from medi where Code = 'ZZ999'").isEmpty());
        typeIntoCell(collection.restView, FavouriteCollection::groupCol, row, "Z1");
        QCOMPARE(column(selectDb(), "select Nm from medi where Key = 'ZZ999^Z1'"), QStringList{"직접 넣은 처치"});
        typeIntoCell(collection.restView, FavouriteCollection::codeCol, row, " ");
        QVERIFY(collection.rest.text(2, row).isEmpty());
        QVERIFY(column(selectDb(), "select Key from medi where Code = 'ZZ999'").isEmpty());
    }

    // The department cell stores its position in the department list, none as -1.
    void departmentIsStored()
    {
        ScriptedMessages messages;
        frmdata window;
        showActive(window);
        FavouriteCollection &collection = open(window, favouriteDiseaseTab).collection();
        const int row = collection.rest.lastFilledRow() + 1;
        typeIntoCell(collection.restView, FavouriteCollection::codeCol, row, "J449");
        typeIntoCell(collection.restView, FavouriteCollection::groupCol, row, "HT");
        QCOMPARE(column(selectDb(), "select Kwa from dis where Key = 'J449^HT'"), QStringList{"-1"});
        // A choice in the drop-down cell ends as an edit of the cell.
        collection.rest.setText(FavouriteCollection::departmentCol, row, "23.가정의학과");
        emit collection.restView->Change(FavouriteCollection::departmentCol, row);
        QTRY_COMPARE(column(selectDb(), "select Kwa from dis where Key = 'J449^HT'"), QStringList{"23"});
        QTest::mouseClick(collection.tidy, Qt::LeftButton);
        const auto [grid, at] = find(collection, "J449");
        QVERIFY(grid);
        QCOMPARE(grid->text(FavouriteCollection::departmentCol, at), QStringLiteral("23.가정의학과"));
    }

    // A fee item found with the own-only box cleared is added; with it ticked only the clinic's own are listed.
    void feeItemsFoundAndAdded()
    {
        ScriptedMessages messages;
        frmdata window;
        showActive(window);
        FavouriteTab &tab = open(window, favouriteFeeTab);
        FeeSearchRow &search = *tab.feeSearch();
        QVERIFY(search.ownOnly->isChecked());
        search.fields[0]->setFocus();
        typeText(search.fields[0], "AB10000");
        QTest::keyClick(search.fields[0], Qt::Key_Return);
        QVERIFY(tab.feeResults.text(1, 1).isEmpty()); // the demo's standard items are not the clinic's own
        search.ownOnly->setChecked(false);
        search.fields[0]->setFocus();
        QTest::keyClick(search.fields[0], Qt::Key_Return);
        QCOMPARE(tab.feeResults.text(1, 1), QStringLiteral("AB100001"));
        QCOMPARE(QApplication::focusWidget(), tab.vaSpread11);
        QTest::keyClick(tab.vaSpread11, Qt::Key_Return);
        const auto [grid, row] = find(tab.collection(), "AB100001");
        QVERIFY(grid);
        QCOMPARE(grid->text(3, row), tab.feeResults.text(3, 1).trimmed());
    }

    // The fee name in the clinic's language, the other one when it is blank.
    void feeNamesFollowTheLanguageSetting_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("englishBlank");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Korean") << "YES" << false << "한글 이름";
        QTest::newRow("English") << "NO" << false << "English name";
        QTest::newRow("English blank") << "NO" << true << "한글 이름";
    }
    void feeNamesFollowTheLanguageSetting()
    {
        QFETCH(QString, setting);
        QFETCH(bool, englishBlank);
        QFETCH(QString, shown);
        const QString medi = m_clinic.file("db/Medi.mdb");
        QCOMPARE(execute(medi, "update medi set Nmk5 = ?, Nme5 = ? where Code = 'AA100560'",
                         {"한글 이름", englishBlank ? " " : "English name"}),
                 1);
        ScriptedMessages messages;
        frmdata window;
        showActive(window);
        Setup::setText(111, setting);
        FavouriteCollection &collection = open(window, favouriteFeeTab).collection();
        const int row = collection.rest.lastFilledRow() + 1;
        typeIntoCell(collection.restView, FavouriteCollection::codeCol, row, "AA100560");
        QCOMPARE(collection.rest.text(3, row), shown);
        typeIntoCell(collection.restView, FavouriteCollection::codeCol, row, " ");
    }

    // 25 items: 20 in the first item grid, the rest in the last, each group's items by code; headings apart.
    void loadSplitsTheItems()
    {
        QVERIFY(execute(selectDb(), "delete from medi") > 0);
        const GroupedTable medi{selectDb(), 3, "medi"};
        for (int i = 25; i >= 1; --i)
            QCOMPARE(SaveGroupedRow(medi, {}, {QStringLiteral("C%1").arg(i, 2, 10, QChar(u'0')), i <= 12 ? "B" : "A",
                                              QStringLiteral("항목 %1").arg(i), {}}),
                     0);
        QCOMPARE(SaveGroupedRow(medi, {}, {"A", "*", "처치 모음", {}}), 0);
        QCOMPARE(SaveGroupedRow(medi, {}, {"B", "*", "주사 모음", {}}), 0);
        ScriptedMessages messages;
        frmdata window;
        showActive(window);
        FavouriteCollection &collection = open(window, favouriteFeeTab).collection();
        QCOMPARE(collection.headings.text(1, 1), QStringLiteral("A"));
        QCOMPARE(collection.headings.text(1, 2), QStringLiteral("B"));
        QCOMPARE(collection.headings.format(3, 1).foreColour, 192);
        QCOMPARE(collection.headings.maxRows(), 52);
        QCOMPARE(collection.first.maxRows(), 20);
        QCOMPARE(collection.rest.maxRows(), 55);
        // Group A holds C13..C25 (13 items), then group B C01..C12.
        QCOMPARE(collection.first.text(1, 1), QStringLiteral("C13"));
        QCOMPARE(collection.first.text(1, 13), QStringLiteral("C25"));
        QCOMPARE(collection.first.text(1, 14), QStringLiteral("C01"));
        QCOMPARE(collection.first.text(1, 20), QStringLiteral("C07"));
        QCOMPARE(collection.rest.text(1, 1), QStringLiteral("C08"));
        QCOMPARE(collection.rest.text(1, 5), QStringLiteral("C12"));
        QVERIFY(collection.rest.text(1, 6).isEmpty());
        QCOMPARE(collection.first.format(3, 1).foreColour, 0);
    }

    // A write that fails says which database to check; the grid keeps what was typed and the next edit still
    // removes the row stored before.
    void failedWriteKeepsTheTyping()
    {
        ScriptedMessages messages;
        frmdata window;
        showActive(window);
        FavouriteCollection &collection = open(window, favouriteFeeTab).collection();
        const QString stored = Setup::text(Setup::SelectDbCode);
        Setup::setText(Setup::SelectDbCode, "c:\\qam\\db\\Gone.mdb");
        messages.allowUnexpected();
        typeIntoCell(collection.firstView, FavouriteCollection::groupCol, 1, "Q");
        QVERIFY(messages.texts().join(u'\n').contains("Gone.mdb 데이타베이스 확인"));
        QCOMPARE(collection.first.text(2, 1), QStringLiteral("Q"));
        Setup::setText(Setup::SelectDbCode, stored);
        typeIntoCell(collection.firstView, FavouriteCollection::groupCol, 1, "R");
        QCOMPARE(column(selectDb(), "select Key from medi where Code = 'C13'"), QStringList{"C13^R"});
    }
};

QTEST_MAIN(TestFavourites)
#include "tst_favourites.moc"
