#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace qam {

// The age on a reference date as "years.months" (34 years and 5 months give "34.5"), from a 13-character
// resident registration number (a dash in the 7th place is left out) or a 15-character text beginning with the
// birth date "YYYYMMDD"; "계산불능" for anything it cannot read and for a birth after the reference date.
QString ComputeAge(const QDate &reference, const QString &number);
QString ComputeAge(const QString &referenceText, const QString &number);

// The holiday dates ("YYYYMMDD", ascending) of last year to next year, as LoadHolidays read them.
const QStringList &HolidayList();
// Reads the holidays of last year to next year from the holiday database; errors leave the list as far as read.
void LoadHolidays();

} // namespace qam
