#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace qam {

// A resident registration number as the decoders read it: trimmed, and without the dash some patient records
// keep in the 7th place ("######-#######"), so a stored dash changes nothing.
QString residentDigits(const QString &number);

// The century digits (18, 19 or 20) that the 7th character of a resident registration number gives:
// 1, 2, 5, 6 for the 1900s, 3, 4, 7, 8 for the 2000s, 9 and 0 for the 1800s; 0 when there is no such character.
int residentCentury(const QString &number);

// A date written as its eight digits "YYYYMMDD"; invalid for anything else.
QDate dateFromDigits(const QString &yyyymmdd);

// The birth date of a 13-character number (with or without its dash): its first six digits in the century its
// 7th digit gives. Invalid without a 7th digit or without a real date: a number that does not say its century
// gives no birth date rather than a guessed one.
QDate residentBirth(const QString &number);

// What a resident registration number tells of its holder, as every certificate shows it.
struct ResidentInfo {
    QDate birth;             // residentBirth: invalid when the number does not tell it
    QString sex;             // "남" for 1, 3, 5, 7, 9 in the 7th place, "여" for 2, 4, 6, 8, 0; empty otherwise
    std::optional<int> age;  // whole years on the reference date; none without a birth date or before it
};

// Decodes a number (with or without its dash). A number without a digit in its 7th place gives no sex, no birth
// date and no age.
ResidentInfo decodeResidentNumber(const QString &number, const QDate &reference);

} // namespace qam
