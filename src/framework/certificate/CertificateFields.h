#pragma once

#include <QList>
#include <QString>
#include <QVector>
#include <functional>

class QAbstractButton;
class QLineEdit;
class QObject;

namespace qam {

class DateField;
class MaskedField;
class OptionGroup;
struct PatientHead;
class Sheet;

// One stored column of a certificate and the control that shows it: the same entry serves saving (read) and
// showing a stored certificate (write), so the two directions cannot drift apart.
struct Field {
    QString column;
    std::function<QString()> read;
    std::function<void(const QString &)> write;
    // Where the user sees the value: a control, or a cell of a grid's sheet (col, row).
    const QObject *control = nullptr;
    int col = 0;
    int row = 0;
    // Limits the control to the column's width in bytes; empty for controls whose mask or type bounds them.
    std::function<void(int bytes)> limit{};
};
using FieldMap = QVector<Field>;

Field textField(const QString &column, QLineEdit *edit);
Field maskedField(const QString &column, MaskedField *edit);
Field dateField(const QString &column, DateField *edit);
Field cellField(const QString &column, Sheet &sheet, int col, int row);
// An option group stored as the position of its chosen option (0 for none).
Field optionField(const QString &column, OptionGroup &group);
// An option group stored as its chosen option's number across the form, -1 for none; a stored number outside
// the group's numbers (or nothing) chooses none, so an old 0 still reads as the form's first option.
Field optionIndexField(const QString &column, OptionGroup &group);
// A masked date or time with a "미상" (not known) box beside it, stored in one column: "미상" when the box is
// ticked, else the typed digits (at most `digits` of a stored value are shown). Showing a stored value sets
// both: the box ticked and the field empty for "미상", the box cleared for anything else.
Field unknownOrMaskedField(const QString &column, MaskedField *field, QAbstractButton *unknown, int digits);
// How a check box is stored: the numbers 1 / 0 or -1 / 0 (read back as ticked when not 0), or the texts "1" / "0"
// (read back as ticked when "1").
enum class CheckStore { OneZero, MinusOneZero, TextOneZero };
Field checkField(const QString &column, QAbstractButton *box, CheckStore store);
// Consecutive text columns ("tt3".."tt8") for rows `firstRow`.. of one grid column.
FieldMap cellFields(int firstColumnNumber, Sheet &sheet, int col, int firstRow, int rows);

// The insurance and identity lines of the forms that name the insured person: insurer code and name, card number,
// insured person, patient, two address lines (seven fields in that order) and the insured person's resident number.
void showInsuredHead(const PatientHead &patient, const QList<QLineEdit *> &fields, MaskedField *insuredResident);

// One cell of a print sheet and the text that goes there. Written with named members, since the cells are
// given as (row, col): PrintCell{.row = 6, .col = 3, .text = [this] { return name(); }}.
struct PrintCell {
    int row = 0;
    int col = 0;
    std::function<QString()> text;
};
using PrintCells = QVector<PrintCell>;

// The print marks of the forms.
QString boxMark(bool ticked, const QString &caption); // "■caption" / "□caption"
QString checkMark(bool ticked);                      // "[V]" / "[ ]"
// A chart or resident number as the forms write it: its first 6 characters, "-", the rest (no dash without a rest).
QString dashedAfterSix(const QString &value);
// "YYYY-MM-DD" (or its digits "YYYYMMDD") as the forms write a date: "YYYY년 MM월 DD일".
QString koreanDate(const QString &date);

} // namespace qam
