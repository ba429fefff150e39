/*
 * Keeps the setup texts in one static array indexed directly by code and trims each value on
 * write. A code outside 1..400 reads as empty and is ignored on write.
 */
#include "Setup.h"

#include "core/seams/Clock.h"

#include <array>

namespace qam::Setup {

namespace {
std::array<QString, lastCode + 1> &texts()
{
    static std::array<QString, lastCode + 1> storage;
    return storage;
}
} // namespace

QString text(int code)
{
    return code >= firstCode && code <= lastCode ? texts()[code] : QString();
}

void setText(int code, const QString &value)
{
    if (code >= firstCode && code <= lastCode)
        texts()[code] = value.trimmed();
}

void clear()
{
    for (QString &t : texts())
        t.clear();
}

int HistoryStartYear()
{
    const QString start = text(HistoryStart);
    bool ok = false;
    const int year = start.left(4).toInt(&ok);
    // "2015-03-01" gives 2015. "2015" or "2015-3-1" fails the ten-character test and gives the
    // current year, as does a start whose first four characters are not a number.
    return start.size() == 10 && ok ? year : Clock::today().year();
}

} // namespace qam::Setup
