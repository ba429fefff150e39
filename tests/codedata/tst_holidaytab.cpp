/*
 * Tests the holiday tab of the code data window against a demo clinic. It covers where schedule
 * slots fall in the overview grid, renaming and deleting holidays, and the sign-in that guards
 * each user's schedule and the user maintenance. Each test sets grid or field text, calls the
 * tab's handler directly and then checks rows in db/Holiday.mdb, together with the run's holiday
 * list from LoadHolidays and HolidayList. Sign-in happens in order: the user number, then the
 * password, and ScText0_GotFocus signs out again.
 */
#include "codedata/HolidaySchedule.h"
#include "codedata/HolidayTab.h"
#include "codedata/frmdata.h"
#include "core/CodePick.h"
#include "core/CommonRoutines.h"
#include "core/Setup.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "framework/sheet/SheetView.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace qam;

namespace {
// Returns the first column of the first row as an int, whatever the select is, and -1 when the
// query fails or finds no row. It is used with count(*) and once to read a plain column.
int count(const QString &path, const QString &sql, const QVariantList &values = {})
{
    Database db;
    db.open(path, Database::Mode::ReadOnly);
    Query query(db);
    return query.exec(sql, values) && query.next() ? query.value(0).toInt() : -1;
}

// The field gets the focus before Return, so the key reaches the field's own handler the way a
// user's key would.
void typeAndEnter(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
}
} // namespace

class TestHolidayTab : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }

    // Finds the row whose column 3 holds the yyyyMMdd key. Rows start at 1, which leaves 0 free to
    // mean not found.
    static int rowOf(const Sheet &sheet, const QString &key)
    {
        for (int row = 1; row <= sheet.maxRows(); ++row)
            if (sheet.text(3, row) == key)
                return row;
        return 0;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
    }

    void overviewPlacesSlots_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        // A slot n sits on row (n+1)/2, in column 1 when odd and column 2 when even: slot 5 goes
        // to row 3 column 1, slot 6 to row 3 column 2, and slot 24 to row 12 column 2.
        QTest::newRow("1") << 1 << 1 << 1;
        QTest::newRow("5") << 5 << 3 << 1;
        QTest::newRow("6") << 6 << 3 << 2;
        QTest::newRow("24") << 24 << 12 << 2;
    }
    void overviewPlacesSlots()
    {
        QFETCH(int, slot);
        QFETCH(int, row);
        QFETCH(int, col);
        QCOMPARE(overviewRow(slot), row);
        QCOMPARE(overviewCol(slot), col);
    }

    // A holiday renamed in its date moves in one step, and an erased date deletes it; the run's list follows.
    void holidaysRenamedAndDeleted()
    {
        ScriptedMessages messages;
        frmdata window;
        // Index 4 is the holiday tab.
        window.SSTab1->setCurrentIndex(4);
        HolidayTab &tab = *window.holidays();
        const int row = rowOf(tab.holidays, "20261225");
        QVERIFY(row > 0);
        // The run's list is loaded before any change, so the test can see it follow the edits.
        LoadHolidays();
        QVERIFY(HolidayList().contains("20261225"));
        // A date typed with dashes is stored under its yyyyMMdd key, and the grid's key column
        // moves to 20261224.
        tab.holidays.setText(1, row, "2026-12-24");
        tab.holidayChanged(1, row);
        QCOMPARE(count(file("db/Holiday.mdb"), "select count(*) from holiday where [key] = '20261225'"), 0);
        QCOMPARE(count(file("db/Holiday.mdb"), "select count(*) from holiday where [key] = '20261224'"), 1);
        QVERIFY(HolidayList().contains("20261224"));
        QVERIFY(!HolidayList().contains("20261225"));
        QCOMPARE(tab.holidays.text(3, row), QStringLiteral("20261224"));

        // Column 2 holds the memo, which is updated under the row's current key.
        tab.holidays.setText(2, row, "성탄 전야");
        tab.holidayChanged(2, row);
        QCOMPARE(count(file("db/Holiday.mdb"), "select count(*) from holiday where [key] = '20261224' and mem = '성탄 전야'"), 1);

        tab.holidays.setText(1, row, "");
        tab.holidayChanged(1, row);
        // With the date erased, no holiday in December 2026 is left on file.
        QCOMPARE(count(file("db/Holiday.mdb"), "select count(*) from holiday where [key] like '202612%'"), 0);
        QVERIFY(!HolidayList().contains("20261224"));
        QCOMPARE(rowOf(tab.holidays, "20261224"), 0);

        tab.holidays.setText(1, row, "2026-13-40"); // not a date: nothing stored
        tab.holidayChanged(1, row);
        // No message was raised either, since the scripted message list stays empty.
        QVERIFY(messages.texts().isEmpty());
    }

    // The schedule stays hidden until the user's own password is given; a wrong one is refused.
    void scheduleNeedsTheRightPassword()
    {
        ScriptedMessages messages;
        frmdata window;
        window.show();
        window.SSTab1->setCurrentIndex(4);
        HolidayTab &tab = *window.holidays();
        // ScText[0] takes the user number, which fills the name in ScText[1], and ScText[2] takes
        // the password.
        typeAndEnter(tab.ScText[0], "1");
        QCOMPARE(tab.ScText[1]->text(), QStringLiteral("김한빛"));
        messages.expect("PassWord !!!!");
        typeAndEnter(tab.ScText[2], "wrong");
        QVERIFY(messages.allAnswered());
        QVERIFY(tab.PassPanel->text().isEmpty());
        // After the refusal, no days are marked and every entry row stays empty.
        QVERIFY(tab.markedDays.isEmpty());
        for (int row = 1; row <= tab.entries.maxRows(); ++row)
            QVERIFY(tab.entries.text(1, row).isEmpty());

        typeAndEnter(tab.ScText[2], "demo1");
        QCOMPARE(tab.PassPanel->text(), QStringLiteral("사용가능"));
        QCOMPARE(tab.markedDays.size(), 4); // the demo's four days
        const QDate day = tab.markedDays.first();
        // Clicking a marked day names SSTab2's first tab after the ISO date and loads that day's
        // entries.
        tab.dayClicked(day);
        QCOMPARE(tab.SSTab2->tabText(0), day.toString(Qt::ISODate));
        QCOMPARE(tab.entries.text(1, 1), QStringLiteral("학회 참석 (오후 휴진)"));

        // An entry typed in slot 6 is stored under its key; emptied, it is deleted.
        tab.entries.setText(1, 6, "오후 회의");
        tab.entryChanged(1, 6);
        // The key is the day as yyyyMMdd, then user number 1, then "^" and the two-digit slot, so
        // slot 6 ends in "1^06".
        const QString key = day.toString("yyyyMMdd") + "1^06";
        QCOMPARE(count(file("db/Holiday.mdb"), "select count(*) from schedule where [key] = ? and mem = '오후 회의'", {key}), 1);
        tab.entries.setText(1, 6, "");
        tab.entryChanged(1, 6);
        QCOMPARE(count(file("db/Holiday.mdb"), "select count(*) from schedule where [key] = ?", {key}), 0);

        // The day's schedule goes only after its question.
        messages.expect("의 스케줄을 모두 지웁니다.", MessageAnswer::No);
        tab.deleteDay();
        // After the No answer, the day's one remaining row is still on file.
        QCOMPARE(count(file("db/Holiday.mdb"), "select count(*) from schedule where code = '1' and ymd = ?", {day.toString("yyyyMMdd")}), 1);
        messages.expect("의 스케줄을 모두 지웁니다.", MessageAnswer::Yes);
        tab.deleteDay();
        QVERIFY(messages.allAnswered());
        QCOMPARE(count(file("db/Holiday.mdb"), "select count(*) from schedule where code = '1' and ymd = ?", {day.toString("yyyyMMdd")}), 0);
        QVERIFY(tab.entries.text(1, 1).isEmpty());

        // Starting over in the user number signs out: the schedule is hidden again.
        tab.ScText0_GotFocus();
        QVERIFY(!tab.signIn().signedIn());
        QVERIFY(tab.PassPanel->text().isEmpty());
        QVERIFY(tab.markedDays.isEmpty());
    }

    // A user on file changes the password only when signed in; saving never signs in.
    void passwordChangesNeedTheOldPassword()
    {
        ScriptedMessages messages;
        frmdata window;
        window.show();
        window.SSTab1->setCurrentIndex(4);
        HolidayTab &tab = *window.holidays();
        // User 2 is on file, so saving with a new password while not signed in is refused and the
        // stored password stays demo2.
        typeAndEnter(tab.ScText[0], "2");
        tab.ScText[2]->setText("taken");
        messages.expect("등록된 사용자입니다.");
        tab.saveUser();
        QVERIFY(messages.allAnswered());
        QCOMPARE(count(file("db/Holiday.mdb"), "select count(*) from ps where code = '2' and pass = 'demo2'"), 1);
        QVERIFY(tab.PassPanel->text().isEmpty());

        typeAndEnter(tab.ScText[2], "demo2");
        QCOMPARE(tab.PassPanel->text(), QStringLiteral("사용가능"));
        // Once signed in with demo2, saving replaces the password.
        tab.ScText[2]->setText("new2");
        tab.saveUser();
        QCOMPARE(count(file("db/Holiday.mdb"), "select count(*) from ps where code = '2' and pass = 'new2'"), 1);
        // The tn1 column still reads 1 after the password change.
        QCOMPARE(count(file("db/Holiday.mdb"), "select tn1 from ps where code = '2'"), 1); // the other columns kept

        // A new number is added without signing anyone in; it signs in with its password afterwards.
        tab.ScText0_GotFocus();
        typeAndEnter(tab.ScText[0], "9");
        tab.ScText[1]->setText("새사용자");
        tab.ScText[2]->setText("");
        tab.saveUser();
        QVERIFY(tab.PassPanel->text().isEmpty());
        typeAndEnter(tab.ScText[0], "9");
        typeAndEnter(tab.ScText[2], ""); // an empty password on file is accepted with an empty field
        QCOMPARE(tab.PassPanel->text(), QStringLiteral("사용가능"));

        // Deleting a user needs the sign-in and the question.
        messages.expect("자료를 지웁니다.", MessageAnswer::Yes);
        tab.deleteUser();
        QVERIFY(messages.allAnswered());
        QCOMPARE(count(file("db/Holiday.mdb"), "select count(*) from ps where code = '9'"), 0);

        // A number not on file is never accepted and says nothing.
        typeAndEnter(tab.ScText[0], "77");
        typeAndEnter(tab.ScText[2], "anything");
        QVERIFY(tab.PassPanel->text().isEmpty());
    }
};

QTEST_MAIN(TestHolidayTab)
#include "tst_holidaytab.moc"
