/*
 * Reads the sex, birth date and age out of a resident registration number, whose 7th digit gives
 * both the sex and the century. Each decoder first normalises the number with residentDigits.
 */
#include "ResidentNumber.h"

#include "CommonRoutines.h"

#include <algorithm>

namespace qam {

QString residentDigits(const QString &number)
{
    QString digits = number.trimmed();
    // Only a dash at index 6 is dropped; "900101-1234567" becomes "9001011234567".
    if (digits.size() > 6 && digits.at(6) == u'-')
        digits.remove(6, 1);
    return digits;
}

int residentCentury(const QString &number)
{
    const QString digits = residentDigits(number);
    if (digits.size() < 7)
        return 0;
    switch (digits.at(6).unicode()) {
    case '1': case '2': case '5': case '6': return 19;
    case '3': case '4': case '7': case '8': return 20;
    case '9': case '0': return 18;
    default: return 0;
    }
}

QDate dateFromDigits(const QString &yyyymmdd)
{
    // Any non-digit character is refused before the date is parsed.
    if (yyyymmdd.size() != 8 || !std::all_of(yyyymmdd.begin(), yyyymmdd.end(), [](QChar c) { return c.isDigit(); }))
        return {};
    return QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd"));
}

QDate residentBirth(const QString &number)
{
    const QString digits = residentDigits(number);
    const int century = residentCentury(digits);
    if (digits.size() != 13 || century == 0)
        return {};
    // For "9001011234567", the 7th digit 1 gives 19, so the text parsed is "19900101".
    return dateFromDigits(QString::number(century) + digits.left(6));
}

ResidentInfo decodeResidentNumber(const QString &number, const QDate &reference)
{
    const QString digits = residentDigits(number);
    ResidentInfo info;
    // Only a digit in the 7th place tells the sex; a short number or a letter there prints no sex at all.
    switch (digits.size() >= 7 ? digits.at(6).unicode() : 0) {
    case '1': case '3': case '5': case '7': case '9': info.sex = QStringLiteral("남"); break;
    case '2': case '4': case '6': case '8': case '0': info.sex = QStringLiteral("여"); break;
    default: break;
    }
    info.birth = residentBirth(digits);
    const QString age = ComputeAge(reference, digits);
    bool ok = false;
    // The whole years are the part of ComputeAge's text before its first "."; if that part is not
    // a number, age stays empty.
    const int years = age.section(u'.', 0, 0).toInt(&ok);
    if (ok)
        info.age = years;
    return info;
}

} // namespace qam
