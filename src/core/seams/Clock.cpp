/*
 * A valid fixed moment, when set, replaces system time for today() and now().
 */
#include "Clock.h"

namespace qam::Clock {

namespace {
QDateTime fixed;
}

QDate today()
{
    return now().date();
}

QDateTime now()
{
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

void setFixed(const QDateTime &moment)
{
    fixed = moment;
}

} // namespace qam::Clock
