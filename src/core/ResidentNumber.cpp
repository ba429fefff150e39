#include "ResidentNumber.h"

#include "CommonRoutines.h"
#include "core/seams/Clock.h"

namespace qam {

int residentCentury(const QString &number)
{
    const QString digits = number.trimmed();
    if (digits.size() < 7)
        return 0;
    switch (digits.at(6).unicode()) {
    case '1': case '2': case '5': case '6': return 19;
    case '3': case '4': case '7': case '8': return 20;
    case '9': case '0': return 18;
    default: return 0;
    }
}

ResidentInfo decodeResidentNumber(const QString &number, const QDate &reference)
{
    const QString digits = number.trimmed();
    ResidentInfo info;
    const QChar sexDigit = digits.size() >= 7 ? digits.at(6) : QChar();
    info.sex = QStringLiteral("13579").contains(sexDigit) && !sexDigit.isNull() ? QStringLiteral("남")
                                                                                 : QStringLiteral("여");
    int century = residentCentury(digits);
    if (century == 0)
        century = (digits.left(2).toInt() < 10 && Clock::today().year() / 100 > 19) ? 20 : 19;
    const QString birthText = QString::number(century) + digits.left(6);
    if (digits.size() >= 6 && std::all_of(birthText.begin(), birthText.end(), [](QChar c) { return c.isDigit(); }))
        info.birth = QDate::fromString(birthText, QStringLiteral("yyyyMMdd"));
    const QString age = ComputeAge(reference, digits);
    bool ok = false;
    const int years = age.section(u'.', 0, 0).toInt(&ok);
    info.age = ok ? years : 0;
    return info;
}

} // namespace qam
