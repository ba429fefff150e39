#pragma once

#include <QString>

namespace qam {

// The chart number in a clipboard text that the calling program left: "DIAG" followed by the chart number.
// Only printable characters after the prefix (blanks around them trimmed) that fit the chart field, 1 to 15 bytes
// in the Korean code page, are taken; anything else, or a prefix in another case, hands nothing over. The
// clipboard is any local program's to write, so the number is never used but as a bound value.
QString chartFromClipboardText(const QString &text);

} // namespace qam
