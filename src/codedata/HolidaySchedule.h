#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace qam {

// The holiday database: the clinic's holidays, the users of the suite with their passwords, and each user's day
// schedule in numbered slots.

struct HolidayRow {
    QString date; // "YYYY-MM-DD"
    QString name;
    QString key;  // "YYYYMMDD"
};
QVector<HolidayRow> LoadHolidayRows();
// Stores a holiday under `date` ("YYYY-MM-DD"), and when it was listed under another key (`oldKey`) removes that
// row in the same transaction: a renamed holiday never stays twice, nor vanishes half-way. The record layer's
// error number (shown), 0 on success. The holiday list of the run is read again.
int SaveHoliday(const QString &oldKey, const QString &date, const QString &name);
int DeleteHoliday(const QString &key);

// A user signing in: the password on file is held only while the user is signed in here, and compared without
// telling by its time how much of it matched.
class UserSignIn {
public:
    // Looks the user up; false when the number is not on file (such a user is never accepted).
    bool lookUp(const QString &code);
    bool onFile() const { return m_onFile; }
    QString name() const { return m_name; }
    // Whether the typed password is the one on file; a user on file with an empty password is accepted with an
    // empty field.
    bool accept(const QString &typed);
    bool signedIn() const { return m_signedIn; }
    QString code() const { return m_code; }
    void signOut();

private:
    QString m_code, m_name, m_password;
    bool m_onFile = false;
    bool m_signedIn = false;
};

// Saves a user and the password. A user already on file is changed only by that user signed in here (the old
// password was given); a new number is added. Saving never signs anyone in. 0 on success, -1 when refused.
int SaveUser(const UserSignIn &signIn, const QString &code, const QString &name, const QString &password);
// Deletes the signed-in user; -1 when nobody is signed in as that number.
int DeleteUser(const UserSignIn &signIn, const QString &code);

struct ScheduleEntry {
    QString date; // "YYYYMMDD"
    int slot = 0;
    QString text;
};
constexpr int scheduleSlots = 24;
// The user's entries with a text, by date and slot; of one day when `date` is given.
QVector<ScheduleEntry> LoadSchedule(const QString &code, const QString &date = {});
// Writes one slot of a day (an emptied slot is deleted, never stored blank). The record layer's error number.
int SaveScheduleEntry(const QString &code, const QString &name, const QString &date, int slot, const QString &text);
int DeleteDaySchedule(const QString &code, const QString &date);
// Slot n of the overview: row (n + 1) / 2, column 1 for odd n and 2 for even.
int overviewRow(int slot);
int overviewCol(int slot);

} // namespace qam
