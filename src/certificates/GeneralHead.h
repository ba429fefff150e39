#pragma once

#include "framework/certificate/CertificateFields.h"

#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace qam {

class DateField;
class MaskedField;
struct PatientHead;

// The patient head most certificate forms share: name, sex, birth date, age, the address in two lines and the
// telephone, placed as on the clinic's forms, filled from the patient record, stored in their columns and
// printed on one row pair of the print sheet.
// The stored columns of the head; forms that keep other lines in the usual ones store the head elsewhere.
struct HeadColumns {
    QString age = QStringLiteral("tt1"), name = QStringLiteral("tt2"), address1 = QStringLiteral("tt11"),
            address2 = QStringLiteral("tt12"), telephone = QStringLiteral("tt36"), birth = QStringLiteral("tt44"),
            sex = QStringLiteral("tt45");
};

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
    FieldMap fields(const HeadColumns &columns = {}) const;
    // Name, sex, birth date and age on `row` from `col` (every second column), address and telephone below.
    PrintCells printCells(int row, int col) const;
};

} // namespace qam
