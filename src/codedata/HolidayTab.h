#pragma once

#include "HolidaySchedule.h"
#include "framework/sheet/Sheet.h"

#include <QDate>
#include <QList>
#include <QWidget>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace qam {

class SheetView;

// The holiday tab of the code data window: the clinic's holidays, the users with their passwords, and a signed-in
// user's schedule on a month calendar.
class HolidayTab : public QWidget {
    Q_OBJECT
public:
    explicit HolidayTab(QWidget *parent = nullptr);
    ~HolidayTab() override;

    Sheet holidays;                 // HolidaySpread: date, name, key
    SheetView *HolidaySpread = nullptr;
    QList<QLineEdit *> ScText;      // user number, name, password
    QLabel *PassPanel = nullptr;    // "사용가능" once signed in
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr; // save user, delete day, delete user
    QCalendarWidget *SSMonth1 = nullptr;
    QTabWidget *SSTab2 = nullptr;   // its caption is the day shown
    Sheet overview, entries;        // ScSpread(0), ScSpread(1)
    QList<SheetView *> ScSpread;
    QList<QDate> markedDays;        // ScSpread(2): the user's days with entries
    const UserSignIn &signIn() const { return m_signIn; }
    QDate shownDay() const { return m_day; }

    void loadHolidays();
    void holidayChanged(int col, int row);
    void ScText0_GotFocus();
    void ScText0_Enter();
    void ScText2_Enter();
    void saveUser();
    void deleteUser();
    void deleteDay();
    void dayClicked(const QDate &day);
    void entryChanged(int col, int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool signedIn() const;
    void clearSchedule();
    void showDay(const QDate &day);
    void markDay(const QDate &day, bool marked);

    UserSignIn m_signIn;
    QDate m_day;
    bool m_filling = false; // the grids are being filled by the program, not edited
};

} // namespace qam
