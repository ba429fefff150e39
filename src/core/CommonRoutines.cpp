/*
 * Computes ages from resident numbers and keeps a process-wide list of holidays read from the
 * holiday database. LoadHolidays fills the list that HolidayList returns, so the list is empty
 * until it runs.
 */
#include "CommonRoutines.h"

#include "ResidentNumber.h"
#include "Setup.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "core/seams/Clock.h"

namespace qam {

namespace {
const QString cannotCompute = QStringLiteral("계산불능");

QStringList &holidays()
{
    static QStringList list;
    return list;
}
} // namespace

QString ComputeAge(const QDate &reference, const QString &number)
{
    // A resident number's birth date comes from the one decoder; 15 characters begin with the birth date itself.
    const QString digits = residentDigits(number);
    // Any other length gives an invalid date, and so the text for an age that cannot be computed.
    const QDate birth = digits.size() == 13 ? residentBirth(digits)
                        : digits.size() == 15 ? dateFromDigits(digits.left(8))
                                              : QDate();
    // A birth after the reference date is a typing error or a wrong century, not a negative age.
    if (!birth.isValid() || !reference.isValid() || birth > reference)
        return cannotCompute;

    // Reference 2024-03-10 and birth 1990-05-20 give 34 years and -2 months. The earlier day makes
    // it -3 months, and borrowing a year gives "33.9".
    int years = reference.year() - birth.year();
    int months = reference.month() - birth.month();
    if (reference.day() - birth.day() < 0)
        --months;
    if (months < 0) {
        months += 12;
        --years;
    }
    return QStringLiteral("%1.%2").arg(years).arg(months);
}

QString ComputeAge(const QString &referenceText, const QString &number)
{
    const QString text = referenceText.trimmed();
    QDate reference = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    // A dashed date is tried first, then eight bare digits.
    if (!reference.isValid())
        reference = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
    return reference.isValid() ? ComputeAge(reference, number) : cannotCompute;
}

const QStringList &HolidayList()
{
    return holidays();
}

void LoadHolidays()
{
    // Cleared first, so a failed open or query leaves no holidays from an earlier load.
    holidays().clear();
    Database db;
    if (!db.open(HolidayDb(), Database::Mode::ReadOnly))
        return;
    const int year = Clock::today().year();
    Query query(db);
    // Keys are compared as text: for year Y the range runs from (Y-1)0101 to (Y+1)1231.
    if (!query.exec(QStringLiteral("select * from holiday where [key] >= ? and [key] <= ? order by [key] asc"),
                    {QString::number(year - 1) + QStringLiteral("0101"), QString::number(year + 1) + QStringLiteral("1231")}))
        return;
    while (query.next()) {
        const QVariant key = query.value(QStringLiteral("key"));
        if (!key.isNull())
            holidays().append(key.toString().trimmed());
    }
}

} // namespace qam
