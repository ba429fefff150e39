#pragma once

#include <QString>

namespace qam {

// The century digits (18, 19 or 20) that the 7th character of a resident registration number gives:
// 1, 2, 5, 6 for the 1900s, 3, 4, 7, 8 for the 2000s, 9 and 0 for the 1800s; 0 when there is no such character.
int residentCentury(const QString &number);

} // namespace qam
