/*
 * Reads the seventh character after the spaces are trimmed: "9001011234567" gives '1' and so 19;
 * any other character, or fewer than seven, gives 0.
 */
#include "ResidentNumber.h"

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

} // namespace qam
