#pragma once

#include "framework/certificate/CertificateFields.h"

#include <functional>

class QLineEdit;
class QString;
class QWidget;

namespace qam {

class DateField;
class MaskedField;
struct PatientHead;

// The patient head most certificate forms share: name, sex, birth date, age, the address in two lines and the
// telephone, placed as on the clinic's forms, filled from the patient record, stored in their columns and
// printed on one row pair of the print sheet.
struct GeneralHead {
    QLineEdit *name, *sex, *address1, *address2, *telephone;
    DateField *birth;
    MaskedField *age;

    GeneralHead();
    using Place = std::function<void(QWidget *control, const QString &caption, int left, int top, int width,
                                     int height, int captionWidth)>;
    void placeWith(const Place &place) const;
    void show(const PatientHead &head) const;
    void clear() const;
    FieldMap fields() const; // tt1 age, tt2 name, tt11 and tt12 the address, tt36 telephone, tt44 birth, tt45 sex
    // Name, sex, birth date and age on `row` from `col` (every second column), address and telephone below.
    PrintCells printCells(int row, int col) const;
};

} // namespace qam
