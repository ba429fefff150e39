/*
 * Tests the code data window's searches and tabs against the demo clinic's database files.
 * initTestCase seeds rows whose texts hold percent signs, underscores and apostrophes, and the
 * search tests compare what SearchPostCodes, SearchInsurers and SearchFeeItems return with counts
 * taken directly by SQL through the row helper. Later tests drive the frmdata window's tabs by
 * keys and clicks to save, delete, walk grids and hand a picked row back through handOff(); the
 * last lets a certificate open the window through a registered modal opener. The fixture is
 * created once, so rows one test changes or deletes stay that way for the tests after it.
 */
#include "certificates/FrmDIagnose17.h"
#include "codedata/FeeItems.h"
#include "codedata/FeeTab.h"
#include "codedata/InsurerTab.h"
#include "codedata/PostCodes.h"
#include "codedata/PostTab.h"
#include "codedata/frmdata.h"
#include "core/CodePick.h"
#include "core/Setup.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "framework/seams/Modals.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/MaskedField.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace qam;

namespace {
// Returns the first row the query finds as a map keyed by lower-cased column names, or an empty
// map when the query fails or finds nothing; the tests use the empty map to check that a row is
// gone.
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

// Returns what Database::execute reports; the seeding and update steps compare it with 1, one row
// inserted or changed.
int execute(const QString &path, const QString &sql, const QVariantList &values = {})
{
    Database db;
    db.open(path, Database::Mode::ReadWrite);
    return db.execute(sql, values);
}

// Each character goes as a key event with no key code and the character as its text, so Korean
// text and symbols such as "?" reach the field as typed input; Return then triggers the field's
// search or load.
void typeAndEnter(QWidget *field, const QString &text)
{
    field->setFocus();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, field, Qt::Key_unknown, QString(c), {});
    QTest::keyClick(field, Qt::Key_Return);
}
} // namespace

class TestCodeTabs : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        // Rows whose texts hold the characters a search must take literally.
        QCOMPARE(execute(file("db/Post.mdb"), "insert into post (code, nm, tt2) values (?,?,?)",
                         {"99901", "시험시 할인100%_길 1", "Q%1"}), 1);
        QCOMPARE(execute(file("db/Post.mdb"), "insert into post (code, nm, tt2) values (?,?,?)",
                         {"99902", "시험시 할인100X길 2", "Q'2"}), 1);
        QCOMPARE(execute(file("db/Johap.mdb"), "insert into johap (code, nm, gb) values (?,?,?)",
                         {"4444", "시험 조합 넷", 4}), 1);
        QCOMPARE(execute(file("db/Medi.mdb"), "insert into medi (code, nmk5, nme5, br1, br4, tn1) values (?,?,?,?,?,?)",
                         {"ZZ_1", "시험약 50%_정", "Test 50%_Tab", 0, 0, 1}), 1);
    }

    void postCodeSearches_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        // The old code row can't fix a count, since the demo table may hold many codes starting
        // 135-0, so -1 only asks for more than one.
        QTest::addColumn<int>("expected"); // -1: as many as the table holds
        QTest::addColumn<QString>("first");
        QTest::newRow("code prefix") << int(PostField::Code) << "9990" << 2 << "99901";
        QTest::newRow("old code with its dash") << int(PostField::Code) << "135-0" << -1 << "135010";
        QTest::newRow("address part") << int(PostField::Address) << "할인100" << 2 << "99901";
        // "100%_" matches 99901 alone: were % and _ wildcards, 99902's "할인100X길" would match too.
        QTest::newRow("percent and underscore are literal") << int(PostField::Address) << "100%_" << 1 << "99901";
        // Here * stands for any run of characters: "시험*길 2" matches 99902's "시험시 할인100X길 2" but
        // not 99901, whose address ends in "길 1".
        QTest::newRow("star is the wildcard") << int(PostField::Address) << "시험*길 2" << 1 << "99902";
        QTest::newRow("apostrophe") << int(PostField::MyCode) << "Q'" << 1 << "99902";
        QTest::newRow("own code percent") << int(PostField::MyCode) << "Q%" << 1 << "99901";
        // No match leaves the vector empty, and rows.value(0) then yields a default row whose code
        // is compared with the empty "first".
        QTest::newRow("nothing") << int(PostField::Address) << "없는주소" << 0 << "";
    }
    void postCodeSearches()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(int, expected);
        QFETCH(QString, first);
        const QVector<PostRow> rows = SearchPostCodes(PostField(field), text);
        if (expected >= 0)
            QCOMPARE(rows.size(), expected);
        else
            QVERIFY(rows.size() > 1);
        QCOMPARE(rows.value(0).code, first);
    }

    void insurerSearches_data()
    {
        QTest::addColumn<int>("trigger");
        QTest::addColumn<QString>("fromCode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("cls");
        QTest::addColumn<bool>("combined");
        QTest::addColumn<QString>("sql"); // the same rows counted directly
        // Trigger 0 searches from a code, 1 by a name part and 2 by class; class 4 stands for
        // every class, as the "1 = 1" row shows.
        QTest::newRow("name part") << 1 << "" << "강남" << 4 << false << "nm like '%강남%'";
        QTest::newRow("from code") << 0 << "5" << "" << 4 << false << "code >= '5'";
        QTest::newRow("All is every class") << 2 << "" << "" << 4 << false << "1 = 1";
        QTest::newRow("medical aid") << 2 << "" << "" << 2 << false << "gb = 2";
        // With combined set, the code and name conditions apply together rather than the trigger's
        // alone.
        QTest::newRow("combined code and name") << 0 << "5" << "청" << 4 << true << "code >= '5' and nm like '%청%'";
        QTest::newRow("combined name and class") << 1 << "" << "공단" << 3 << true << "nm like '%공단%' and gb = 3";
        // The class trigger without combined drops the code and name given, so only gb = 3 counts.
        QTest::newRow("class alone ignores the rest") << 2 << "5" << "청" << 3 << false << "gb = 3";
    }
    void insurerSearches()
    {
        QFETCH(int, trigger);
        QFETCH(QString, fromCode);
        QFETCH(QString, name);
        QFETCH(int, cls);
        QFETCH(bool, combined);
        QFETCH(QString, sql);
        const QVector<InsurerRow> rows = SearchInsurers(InsurerTrigger(trigger), {fromCode, name, cls, combined});
        // The data's condition is appended to a count over johap, so the search must return
        // exactly the rows the plain SQL finds.
        QCOMPARE(int(rows.size()), row(file("db/Johap.mdb"), "select count(*) as n from johap where " + sql).value("n").toInt());
        // Each data row is chosen to find something, so an empty search can't pass by matching a
        // count of zero.
        QVERIFY(!rows.isEmpty());
        // Codes must rise strictly, which rules out both a wrong order and a row returned twice.
        for (int i = 1; i < rows.size(); ++i)
            QVERIFY(rows.at(i - 1).code < rows.at(i).code);
    }

    void feeSearches_data()
    {
        QTest::addColumn<int>("trigger");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cls");
        QTest::addColumn<bool>("combined");
        QTest::addColumn<bool>("ownOnly");
        QTest::addColumn<QString>("sql");
        QTest::newRow("korean name") << int(FeeTrigger::NameKo) << "진찰" << 0 << false << false << "nmk5 like '%진찰%'";
        // ownOnly narrows to items with tn1 = 1; the seeded ZZ_1 carries tn1 = 1 as well.
        QTest::newRow("own only") << int(FeeTrigger::NameKo) << "진찰" << 0 << false << true << "nmk5 like '%진찰%' and tn1 = 1";
        QTest::newRow("code prefix") << int(FeeTrigger::Code) << "AB1" << 0 << false << false << "code like 'AB1%'";
        // Only ZZ_1's English name "Test 50%_Tab" contains "50%_", so a wildcard reading of the
        // text would count more rows.
        QTest::newRow("literal percent") << int(FeeTrigger::NameEn) << "50%_" << 0 << false << false << "code = 'ZZ_1'";
        QTest::newRow("underscore in a code") << int(FeeTrigger::Code) << "ZZ_" << 0 << false << false << "code = 'ZZ_1'";
        QTest::newRow("class") << int(FeeTrigger::Class) << "" << 36 << false << false << "br1 = 36";
        QTest::newRow("name within a class") << int(FeeTrigger::NameKo) << "약" << 36 << true << false << "nmk5 like '%약%' and br1 = 36";
    }
    void feeSearches()
    {
        QFETCH(int, trigger);
        QFETCH(QString, text);
        QFETCH(int, cls);
        QFETCH(bool, combined);
        QFETCH(bool, ownOnly);
        QFETCH(QString, sql);
        FeeSearch search;
        (trigger == int(FeeTrigger::Code) ? search.code : trigger == int(FeeTrigger::NameEn) ? search.nameEn : search.nameKo) = text;
        search.cls = cls;
        search.combined = combined;
        search.ownOnly = ownOnly;
        const FeeSearchResult found = SearchFeeItems(FeeTrigger(trigger), search, FeeGrid::Items);
        const int expected = row(file("db/Medi.mdb"), "select count(*) as n from medi where " + sql).value("n").toInt();
        // The result is capped at feeSearchLimit and more reports whether the SQL count passed it:
        // with a limit of 500 and 620 matches, 500 rows and more true; with 12 matches, 12 rows
        // and more false.
        QCOMPARE(int(found.rows.size()), std::min(expected, feeSearchLimit));
        QCOMPARE(found.more, expected > feeSearchLimit);
        QVERIFY(expected > 0);
    }

    // Every item of the table matched: the first 500 by code, and the search says there are more.
    void feeSearchShowsAtMost500()
    {
        // A default search under the class trigger matches every item of the table, as the test's
        // own comment says.
        FeeSearch search;
        const FeeSearchResult found = SearchFeeItems(FeeTrigger::Class, search, FeeGrid::Items);
        QCOMPARE(found.rows.size(), feeSearchLimit);
        QVERIFY(found.more);
        // The first row must be the table's smallest code, so the cut keeps the start of the code
        // order.
        QCOMPARE(found.rows.first().code, row(file("db/Medi.mdb"), "select min(code) as c from medi").value("c").toString());
        // Unlike the insurer test, this order is checked without case and allows equal neighbours.
        for (int i = 1; i < found.rows.size(); ++i)
            QVERIFY(found.rows.at(i - 1).code.compare(found.rows.at(i).code, Qt::CaseInsensitive) <= 0);
    }

    // A save writes what the tab shows and keeps the columns other programs of the clinic write.
    void savesKeepTheColumnsTheTabDoesNotShow()
    {
        ScriptedMessages messages;
        // Columns the tabs don't show are set beforehand, so each later save can be checked to
        // have left them as they were.
        QCOMPARE(execute(file("db/Post.mdb"), "update post set tn1 = 5, tt1 = 'KEEP' where code = '99901'"), 1);
        QCOMPARE(execute(file("db/Johap.mdb"), "update johap set tn2 = 7, tt1 = 'KEEP' where code = '4444'"), 1);
        QCOMPARE(execute(file("db/Medi.mdb"), "update medi set br6 = 3, nc = 2, tt5 = 'KEEP' where code = 'AA100000'"), 1);
        frmdata window;
        window.show();
        PostTab &posts = *window.postCodes();
        posts.MaskEdBox1->setFocus();
        posts.MaskEdBox1->setValue("99901");
        // Return loads the existing code; the panel's "수정" marks an existing record, where a new
        // code shows "신규".
        QTest::keyClick(posts.MaskEdBox1, Qt::Key_Return);
        QCOMPARE(posts.SSPanel4->text(), QStringLiteral("수정"));
        QCOMPARE(posts.Text1->text(), QStringLiteral("시험시 할인100%_길 1"));
        posts.Text1->setText("시험시 바뀐길 1");
        // Insert saves the record; afterwards the name is the new one while tn1 and tt1 still hold
        // the values set above.
        QTest::keyClick(posts.Text1, Qt::Key_Insert);
        QVariantMap post = row(file("db/Post.mdb"), "select * from post where code = '99901'");
        QCOMPARE(post.value("nm").toString(), QStringLiteral("시험시 바뀐길 1"));
        QCOMPARE(post.value("tn1").toInt(), 5);
        QCOMPARE(post.value("tt1").toString(), QStringLiteral("KEEP"));
        QVERIFY(posts.Text1->text().isEmpty()); // the entry row is ready for the next code

        // A click on a found row loads it; delete asks first.
        posts.Text25->setText("Q'");
        QTest::keyClick(posts.Text25, Qt::Key_Return);
        QCOMPARE(posts.results.text(1, 1), QStringLiteral("99902"));
        posts.vaSpread6_Click(1, 1);
        QCOMPARE(posts.Text1->text(), QStringLiteral("시험시 할인100X길 2"));
        // remove asks before each delete: No leaves 99902 in the table, and the Yes that follows
        // deletes it.
        messages.expect("자료를 지웁니다.", MessageAnswer::No);
        posts.remove();
        QVERIFY(!row(file("db/Post.mdb"), "select * from post where code = '99902'").isEmpty());
        messages.expect("자료를 지웁니다.", MessageAnswer::Yes);
        posts.remove();
        QVERIFY(messages.allAnswered());
        QVERIFY(row(file("db/Post.mdb"), "select * from post where code = '99902'").isEmpty());

        InsurerTab &insurers = *window.insurers();
        window.SSTab1->setCurrentIndex(1);
        insurers.Text3->setFocus();
        typeAndEnter(insurers.Text3, "4444");
        // 4444 was seeded with gb 4, and loading it puts the class combo at index 4.
        QCOMPARE(insurers.Combo1->currentIndex(), 4);
        insurers.Text4->setText("시험 조합 바뀜");
        QTest::keyClick(insurers.Text4, Qt::Key_Insert);
        const QVariantMap johap = row(file("db/Johap.mdb"), "select * from johap where code = '4444'");
        QCOMPARE(johap.value("nm").toString(), QStringLiteral("시험 조합 바뀜"));
        QCOMPARE(johap.value("tn2").toInt(), 7);
        QCOMPARE(johap.value("tt1").toString(), QStringLiteral("KEEP"));

        FeeTab &fees = *window.feeItems();
        // Index 3 is the fee tab; AA100000 is loaded by its code and Text12, saved as unit, is
        // changed.
        window.SSTab1->setCurrentIndex(3);
        typeAndEnter(fees.Text16, "AA100000");
        QCOMPARE(fees.SSPanel14->text(), QStringLiteral("수정"));
        fees.Text12->setText("1회당");
        QTest::keyClick(fees.Text12, Qt::Key_Insert);
        const QVariantMap medi = row(file("db/Medi.mdb"), "select * from medi where code = 'AA100000'");
        QCOMPARE(medi.value("unit").toString(), QStringLiteral("1회당"));
        QCOMPARE(medi.value("br6").toInt(), 3);
        QCOMPARE(medi.value("nc").toInt(), 2);
        QCOMPARE(medi.value("tt5").toString(), QStringLiteral("KEEP"));
        // Any other message box during the saves would make this count larger than 2.
        QCOMPARE(messages.texts().size(), 2); // the two delete questions, nothing else
    }

    void newInsurerCodesProposeTheirClass_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        // A new code's length proposes the class: 4 characters give index 1, 5 give 2, 8 give 3.
        QTest::newRow("4 characters") << "9998" << "1.연 합 회.";
        QTest::newRow("5 characters") << "99987" << "2.의료보호.";
        QTest::newRow("8 characters") << "99987654" << "3.관리공단";
        // Six characters propose nothing, so the combo keeps what it showed, here its first entry.
        QTest::newRow("6 characters keeps the choice") << "999876" << "0.구분없슴.";
    }
    void newInsurerCodesProposeTheirClass()
    {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        frmdata window;
        window.show();
        window.activateWindow();
        // The window must be active, or the focus check after Enter would see no focus widget.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.SSTab1->setCurrentIndex(1);
        InsurerTab &insurers = *window.insurers();
        insurers.Text3->setFocus();
        typeAndEnter(insurers.Text3, code);
        QCOMPARE(insurers.SSPanel8->text(), QStringLiteral("신규"));
        QCOMPARE(insurers.Combo1->currentText(), shown);
        // After a new code is entered the focus moves on to the name field.
        QCOMPARE(QApplication::focusWidget(), insurers.Text4);
    }

    // The fee item's generations and dosage rows as the tab stores them.
    void feeItemGenerationsAndDosages()
    {
        ScriptedMessages messages;
        frmdata window;
        window.show();
        window.SSTab1->setCurrentIndex(3);
        FeeTab &fees = *window.feeItems();
        typeAndEnter(fees.Text16, "NEW0001");
        QCOMPARE(fees.SSPanel14->text(), QStringLiteral("신규"));
        // Row 5 holds the latest generation; its date, name and fifth column are filled for the
        // new item.
        fees.prices.setText(1, 5, "2026-01-01");
        fees.prices.setText(2, 5, "새 수가");
        fees.prices.setText(5, 5, "1200");
        // A date in an empty row copies the current generation's names; a short date empties its row on save.
        fees.prices.setText(1, 2, "2025-01-01");
        // The grid's Change signal is emitted by hand for row 2, so the tab acts on the date as on
        // an edit and copies row 5's name into it.
        emit fees.MediSpread[0]->Change(1, 2);
        QCOMPARE(fees.prices.text(2, 2), QStringLiteral("새 수가"));
        // "2024-1-1" is too short a date, so its row is emptied on save despite its name.
        fees.prices.setText(1, 3, "2024-1-1");
        fees.prices.setText(2, 3, "잘못된 날짜");
        for (const auto &[row, limit] : QList<QPair<int, QString>>{{1, "10"}, {2, ""}, {3, "30"}})
            fees.dosages.setText(1, row, limit);
        fees.MediCombo[3]->setCurrentIndex(5); // "7.협약재료대"
        fees.save();
        const QVariantMap medi = row(file("db/Medi.mdb"), "select * from medi where code = 'NEW0001'");
        // Worked through: rows 5 and 2 are kept and row 3 dropped, so the save stores jk5 20260101
        // and jk4 20250101 with the copied name in nmk4, while jk3 stays empty; the dashes are
        // dropped.
        QCOMPARE(medi.value("jk5").toString(), QStringLiteral("20260101"));
        QCOMPARE(medi.value("jk4").toString(), QStringLiteral("20250101"));
        QCOMPARE(medi.value("nmk4").toString(), QStringLiteral("새 수가"));
        QVERIFY(medi.value("jk3").toString().trimmed().isEmpty());
        // The combo's index 5 is stored as br4 5 and shown again as "7.협약재료대".
        QCOMPARE(medi.value("br4").toInt(), 5);
        QCOMPARE(medi.value("age1").toString(), QStringLiteral("30"));
        QCOMPARE(medi.value("age2").toString(), QStringLiteral("10"));
        QCOMPARE(medi.value("age3").toString(), QStringLiteral("0"));

        // Shown again: the generations with their dashes, the latest the fifth.
        fees.Text16->clear();
        typeAndEnter(fees.Text16, "NEW0001");
        QCOMPARE(fees.prices.text(1, 5), QStringLiteral("2026-01-01"));
        // The 2025 generation, typed in row 2, comes back in row 4, next to the latest.
        QCOMPARE(fees.prices.text(1, 4), QStringLiteral("2025-01-01"));
        QCOMPARE(fees.MediCombo[3]->currentText(), QStringLiteral("7.협약재료대"));

        // An item without a class can be deleted.
        QCOMPARE(fees.MediCombo[0]->currentIndex(), 0);
        messages.expect("자료를 지웁니다.", MessageAnswer::Yes);
        // With no class chosen, F12 in the unit field asks and then deletes the item.
        QTest::keyClick(fees.Text12, Qt::Key_F12);
        QVERIFY(messages.allAnswered());
        QVERIFY(row(file("db/Medi.mdb"), "select * from medi where code = 'NEW0001'").isEmpty());
    }

    // Enter walks a fee grid's cells line by line; its edges lead on to the fields around it.
    void feeGridKeys()
    {
        frmdata window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.SSTab1->setCurrentIndex(3);
        FeeTab &fees = *window.feeItems();
        fees.MediSpread[0]->setFocus();
        fees.prices.setActiveCell(9, 2);
        // Return on column 9 of row 2 wraps to column 1 of row 3, so column 9 is the last one
        // Enter walks.
        QTest::keyClick(fees.MediSpread[0], Qt::Key_Return);
        QCOMPARE(fees.prices.activeCol(), 1);
        QCOMPARE(fees.prices.activeRow(), 3);
        fees.prices.setActiveCell(9, 5);
        QTest::keyClick(fees.MediSpread[0], Qt::Key_Return);
        // Return on row 5's last cell leaves the price grid for the combo after it.
        QCOMPARE(QApplication::focusWidget(), fees.MediCombo[4]);
        fees.MediSpread[1]->setFocus();
        fees.dosages.setActiveCell(2, 1);
        QTest::keyClick(fees.MediSpread[1], Qt::Key_Up);
        // Up from the dosage grid's first row goes to Text15 above it, and Down from row 5 to
        // SSCommand13 below.
        QCOMPARE(QApplication::focusWidget(), fees.Text15);
        fees.MediSpread[1]->setFocus();
        fees.dosages.setActiveCell(3, 5);
        QTest::keyClick(fees.MediSpread[1], Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), fees.SSCommand13);
    }

    // The three pick modes open on their tab and hand back the row double-clicked.
    void picksHandBackTheirRow_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("tab");
        // Pick modes 1, 2 and 4 open the post, insurer and fee tabs, at indexes 0, 1 and 3.
        QTest::newRow("post code") << 1 << 0;
        QTest::newRow("insurer") << 2 << 1;
        QTest::newRow("fee item") << 4 << 3;
    }
    void picksHandBackTheirRow()
    {
        QFETCH(int, mode);
        QFETCH(int, tab);
        ClearCodePick();
        // The mode and the caller's name are set before the window is made and shown, which is
        // when the test expects the tab to be chosen.
        handOff().PickMode = mode;
        handOff().PickedName = "희망로";
        frmdata window;
        window.show();
        QCOMPARE(window.SSTab1->currentIndex(), tab);
        Sheet *results = nullptr;
        if (mode == 1) {
            results = &window.postCodes()->results; // searched at once by the caller's address
            QVERIFY(results->text(2, 1).contains(QStringLiteral("희망로")));
            window.postCodes()->vaSpread6_DblClick(1, 1);
        } else if (mode == 2) {
            // The focus reaches the insurer name field only after events run, so the check retries
            // until it does.
            QTRY_COMPARE(QApplication::focusWidget(), window.insurers()->Text6);
            typeAndEnter(window.insurers()->Text6, "강남");
            results = &window.insurers()->results;
            window.insurers()->vaSpread1_DblClick(1, 1);
        } else {
            window.feeItems()->Check8->setChecked(false);
            typeAndEnter(window.feeItems()->Text19, "진찰");
            results = &window.feeItems()->results;
            window.feeItems()->vaSpread7_DblClick(1, 1);
        }
        // A double-click on a result row closes the window as accepted, with the row's code and
        // name in handOff().
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(handOff().PickedCode, results->text(1, 1).trimmed());
        // Fee items hand back the name from column 3, the other modes from column 2.
        QCOMPARE(handOff().PickedName, results->text(mode == 4 ? 3 : 2, 1).trimmed());
        ClearCodePick();
    }

    // A certificate's field asks the code data window and gets the picked insurer and address back.
    void certificateFieldsPickThroughTheWindow()
    {
        ScriptedMessages messages;
        messages.allowUnexpected();
        // The opener runs when the certificate asks for the code data window; exec blocks in its
        // own event loop, so the zero-delay timer does the picking from inside that loop.
        registerModalOpener(ModalWindow::CodeData, [&] {
            frmdata window;
            QTimer::singleShot(0, &window, [&] {
                // Mode 2 searches insurers by "안양" and picks the first row; mode 1 picks row 2 of
                // the post codes already found by the typed address.
                if (handOff().PickMode == 2) {
                    window.insurers()->Text6->setText("안양");
                    window.insurers()->search(1);
                    window.insurers()->vaSpread1_DblClick(1, 1);
                } else if (handOff().PickMode == 1) {
                    window.postCodes()->vaSpread6_DblClick(1, 2);
                }
            });
            window.exec();
        });
        FrmDIagnose17 window;
        window.show();
        window.DiagText[0]->setFocus();
        // A "?" typed into the field asks the code data window for the insurer.
        typeAndEnter(window.DiagText[0], "?");
        // The expected insurer is the first by code among names holding 안양, matching the first
        // result row of a search sorted by code.
        const QVariantMap insurer = row(file("db/Johap.mdb"), "select * from johap where nm like '%안양%' order by code");
        QCOMPARE(window.DiagText[0]->text(), insurer.value("code").toString());
        // The name as the letter's column holds it (20 bytes), cut where the user sees it.
        QVERIFY(!window.DiagText[1]->text().isEmpty());
        QVERIFY(insurer.value("nm").toString().startsWith(window.DiagText[1]->text()));
        typeAndEnter(window.DiagText[5], "희망로?");
        QVERIFY(window.DiagText[5]->text().contains(QStringLiteral("희망로")));
        // More than the five typed characters came back, so the picked address replaced the typed
        // part.
        QVERIFY(window.DiagText[5]->text().size() > 5);
        // The opener is cleared, since its lambda refers to this test's local objects.
        registerModalOpener(ModalWindow::CodeData, {});
    }
};

QTEST_MAIN(TestCodeTabs)
#include "tst_codetabs.moc"
