/*
 * Keeps one trimmed text per setup code in a process-wide array indexed by code; codes outside
 * firstCode to lastCode read as empty and writing to them does nothing, and clear() empties every
 * entry.
 */
#include "Setup.h"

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

} // namespace qam::Setup
