/*
 * Reads and writes the holiday, user and schedule tables of the holiday database through the
 * record layer. Holidays are stored under yyyyMMdd keys and shown as ISO dates, and each save or
 * delete reloads the holiday list through LoadHolidays. UserSignIn holds one user's code, name and
 * password between lookUp and signOut. SaveUser and DeleteUser check it, so only the signed-in
 * user may change or delete an existing user record. Schedule entries are keyed by date, code and
 * a two-digit slot, and overviewRow and overviewCol place a slot in a two-column grid.
 */
#include "HolidaySchedule.h"

#include "core/CommonRoutines.h"
#include "core/RecordLayer.h"
#include "core/Setup.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "data/engine/TableRecordSet.h"

#include <QDate>

namespace qam {

QVector<HolidayRow> LoadHolidayRows()
{
    QVector<HolidayRow> rows;
    Database db;
    Query query(db);
    // A failed open or query gives an empty list.
    if (!db.open(HolidayDb(), Database::Mode::ReadOnly) || !query.exec(QStringLiteral("select [key],mem from holiday order by [key]")))
        return rows;
    while (query.next()) {
        const QString key = query.text(0);
        const QDate date = QDate::fromString(key, QStringLiteral("yyyyMMdd"));
        // Keys that do not parse as yyyyMMdd are skipped; the rest are shown as yyyy-MM-dd with
        // the raw key kept.
        if (date.isValid())
            rows.append({date.toString(Qt::ISODate), query.text(1), key});
    }
    return rows;
}

int SaveHoliday(const QString &oldKey, const QString &date, const QString &name)
{
    const QDate day = QDate::fromString(date.trimmed(), Qt::ISODate);
    // An unparsable date writes nothing and returns 0, the same as success.
    if (!day.isValid())
        return 0;
    const QString key = day.toString(QStringLiteral("yyyyMMdd"));
    Database db;
    TableRecordSet rows(db);
    if (db.open(HolidayDb(), Database::Mode::ReadWrite) && rows.open(QStringLiteral("holiday")) && db.beginTransaction(true)) {
        // When the date changes, the row under the old key is removed inside the same transaction
        // before the new key is stored. An unchanged key is simply stored over.
        if (!oldKey.trimmed().isEmpty() && oldKey.trimmed() != key && rows.setIndex(QStringLiteral("key"))
            && rows.seek(oldKey.trimmed()))
            rows.remove();
        // The new row is stored only if the removal left no error.
        if (!db.error().isSet()) {
            ClearRecordBuffer(Table::Holiday);
            RecordBuffer &holiday = Buffer(Table::Holiday);
            holiday.set(QStringLiteral("key"), key);
            holiday.set(QStringLiteral("mem"), name.trimmed());
            holiday.setCaption(QStringLiteral("mem"), QStringLiteral("공휴일 명칭"));
            StoreRecord(rows, Table::Holiday, key, 1);
        }
        db.finishTransaction();
    }
    if (db.error().isSet())
        ShowRecordError(db.error());
    // The holiday list is reloaded even after a failure.
    LoadHolidays();
    return db.error().number;
}

int DeleteHoliday(const QString &key)
{
    const int error = DeleteRecord(Table::Holiday, key.trimmed(), HolidayDb(), 1);
    LoadHolidays();
    return error;
}

bool UserSignIn::lookUp(const QString &code)
{
    // Signing out first means a failed lookup leaves no user on file and nobody signed in.
    signOut();
    m_code = code.trimmed();
    if (m_code.isEmpty() || !FindRecord(Table::Ps, m_code, HolidayDb(), 1))
        return false;
    const RecordBuffer &ps = Buffer(Table::Ps);
    m_name = ps.text(QStringLiteral("Nm"));
    m_password = ps.text(QStringLiteral("pass"));
    m_onFile = true;
    ClearRecordBuffer(Table::Ps); // the password stays only here
    return true;
}

bool UserSignIn::accept(const QString &typed)
{
    if (!m_onFile)
        return false;
    // Every character is compared, whatever the first difference: the time says nothing of the password.
    const QString given = typed.trimmed();
    // A length mismatch counts as a difference on its own, and the shorter text reads as zeros
    // past its end.
    int difference = int(given.size() != m_password.size());
    const auto at = [](const QString &text, qsizetype i) { return i < text.size() ? text.at(i).unicode() : char16_t(0); };
    for (qsizetype i = 0; i < std::max(given.size(), m_password.size()); ++i)
        difference |= int(at(given, i) ^ at(m_password, i));
    m_signedIn = difference == 0;
    return m_signedIn;
}

void UserSignIn::signOut()
{
    m_password.fill(u' ');
    m_password.clear();
    m_code.clear();
    m_name.clear();
    m_onFile = false;
    m_signedIn = false;
}

int SaveUser(const UserSignIn &signIn, const QString &code, const QString &name, const QString &password)
{
    const QString number = code.trimmed();
    const bool exists = FindRecord(Table::Ps, number, HolidayDb(), 1);
    ClearRecordBuffer(Table::Ps);
    // Returns -1 when the code exists and is not the signed-in user's. A code not yet on file can
    // be saved without signing in.
    if (exists && !(signIn.signedIn() && signIn.code() == number))
        return -1;
    RecordBuffer &ps = Buffer(Table::Ps);
    ps.set(QStringLiteral("Code"), number);
    ps.set(QStringLiteral("Nm"), name.trimmed());
    ps.setCaption(QStringLiteral("Nm"), QStringLiteral("사용자성명"));
    ps.set(QStringLiteral("pass"), password.trimmed());
    ps.setCaption(QStringLiteral("pass"), QStringLiteral("사용자암호"));
    const int error = SaveRecordColumns(Table::Ps, number, HolidayDb(), 1,
                                        {QStringLiteral("Code"), QStringLiteral("Nm"), QStringLiteral("pass")});
    // The buffer is cleared again after the save, so the typed password does not stay in the
    // shared record buffer.
    ClearRecordBuffer(Table::Ps);
    return error;
}

int DeleteUser(const UserSignIn &signIn, const QString &code)
{
    // Returns -1 unless the signed-in user is the one being deleted.
    if (!signIn.signedIn() || signIn.code() != code.trimmed())
        return -1;
    return DeleteRecord(Table::Ps, code.trimmed(), HolidayDb(), 1);
}

QVector<ScheduleEntry> LoadSchedule(const QString &code, const QString &date)
{
    QVector<ScheduleEntry> entries;
    Database db;
    Query query(db);
    QString sql = QStringLiteral("select ymd,[no],mem from schedule where code = ?");
    QVariantList values{code.trimmed()};
    // An empty date lists every entry of the code, by date and then slot.
    if (!date.isEmpty()) {
        sql += QStringLiteral(" and ymd = ?");
        values << date;
    }
    if (!db.open(HolidayDb(), Database::Mode::ReadOnly) || !query.exec(sql + QStringLiteral(" order by ymd asc,[no] asc"), values))
        return entries;
    // Rows with empty text are left out.
    while (query.next())
        if (!query.text(2).isEmpty())
            entries.append({query.text(0), query.text(1).toInt(), query.text(2)});
    return entries;
}

int SaveScheduleEntry(const QString &code, const QString &name, const QString &date, int slot, const QString &text)
{
    // The slot is padded to two digits, e.g. 3 gives "03". The key is the date, then the trimmed
    // code, then "^03".
    const QString number = QStringLiteral("%1").arg(slot, 2, 10, QChar(u'0'));
    const QString key = date + code.trimmed() + u'^' + number;
    // Saving blank text deletes that slot's record instead.
    if (text.trimmed().isEmpty())
        return DeleteRecord(Table::Schedule, key, HolidayDb(), 1);
    ClearRecordBuffer(Table::Schedule);
    RecordBuffer &schedule = Buffer(Table::Schedule);
    schedule.set(QStringLiteral("key"), key);
    schedule.set(QStringLiteral("Code"), code.trimmed());
    schedule.set(QStringLiteral("YMD"), date);
    schedule.set(QStringLiteral("Nm"), name.trimmed());
    schedule.set(QStringLiteral("No"), number);
    schedule.set(QStringLiteral("mem"), text.trimmed());
    schedule.setCaption(QStringLiteral("mem"), QStringLiteral("스케줄 %1번").arg(slot));
    return SaveRecord(Table::Schedule, key, HolidayDb(), 1);
}

int DeleteDaySchedule(const QString &code, const QString &date)
{
    Database db;
    if (!db.open(HolidayDb(), Database::Mode::ReadWrite))
        return db.error().number;
    // A negative result from execute is a failure. A day with no entries deletes nothing and
    // returns 0.
    return db.execute(QStringLiteral("delete from schedule where code = ? and ymd = ?"), {code.trimmed(), date}) < 0
               ? db.error().number
               : 0;
}

// Two slots share each row: slots 1 and 2 give row 1, slots 3 and 4 give row 2.
int overviewRow(int slot)
{
    return (slot + 1) / 2;
}

// Odd slots go to column 1 and even ones to column 2, so slot 5 lands at row 3, column 1.
int overviewCol(int slot)
{
    return slot % 2 == 1 ? 1 : 2;
}

} // namespace qam
