#pragma once

#include <QDate>
#include <QDateTime>

namespace qam {

// "Today" and "now" for the whole program. Ages, numbering years and default dates depend on it, so tests set it.
namespace Clock {
QDate today();
QDateTime now();
// Fixes the clock at a moment; an invalid moment returns it to the system clock.
void setFixed(const QDateTime &moment);
} // namespace Clock

} // namespace qam
