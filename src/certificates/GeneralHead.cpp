/*
 * Holds the patient-particulars block reused across certificate windows. The constructor creates
 * the widgets once. placeWith() puts them where the caller's Place callback decides. show() and
 * clear() fill and empty them, fields() binds them to the column names the caller passes, and
 * printCells() lays them out relative to a starting cell. The methods are const and read the
 * pointers set in the constructor.
 */
#include "GeneralHead.h"

#include "framework/patient/PatientIdentification.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"

#include <QLineEdit>

namespace qam {

GeneralHead::GeneralHead()
    : name(new QLineEdit), sex(new QLineEdit), address1(new QLineEdit), address2(new QLineEdit),
      telephone(new QLineEdit), birth(new DateField), age(new MaskedField(QStringLiteral("###"), nullptr, u' '))
{
}

void GeneralHead::placeWith(const Place &place) const
{
    place(name, QStringLiteral("환자의  성명"), 1410, 1890, 1500, 300, 1300);
    place(sex, QStringLiteral("성 별"), 3570, 1890, 600, 300, 600);
    place(birth, QStringLiteral("생년월일"), 5370, 1890, 1700, 300, 900);
    place(age, QStringLiteral("연 령"), 8190, 1890, 600, 300, 700);
    place(address1, QStringLiteral("수진자  주소"), 1410, 2250, 7800, 300, 1300);
    place(address2, QString(), 1410, 2580, 4500, 300, 1300);
    place(telephone, QStringLiteral("전화:"), 6780, 2580, 2430, 300, 600);
}

void GeneralHead::show(const PatientHead &head) const
{
    name->setText(head.name);
    address1->setText(head.address1);
    address2->setText(head.address2);
    telephone->setText(head.telephone);
    age->setValue(head.age ? QString::number(*head.age) : QString()); // no age shown rather than 0
    sex->setText(head.sex);
    // An invalid birth date leaves the field as it was instead of clearing it.
    if (head.birth.isValid())
        birth->setDate(head.birth);
}

void GeneralHead::clear() const
{
    for (QLineEdit *text : {name, sex, address1, address2, telephone})
        text->clear();
    birth->clear();
    age->clear();
}

FieldMap GeneralHead::fields(const HeadColumns &columns) const
{
    return {maskedField(columns.age, age),           textField(columns.name, name),
            textField(columns.address1, address1),   textField(columns.address2, address2),
            textField(columns.telephone, telephone), dateField(columns.birth, birth),
            textField(columns.sex, sex)};
}

// The cells relative to (row, col): name at col, sex at col + 2, birth date at col + 4 and age at
// col + 6. The address and telephone go one row down.
PrintCells GeneralHead::printCells(int row, int col) const
{
    const auto text = [](QLineEdit *edit) { return [edit] { return edit->text().trimmed(); }; };
    return {
        {.row = row, .col = col, .text = text(name)},
        {.row = row, .col = col + 2, .text = text(sex)},
        {.row = row, .col = col + 4, .text = [this] { return birth->text(); }},
        {.row = row, .col = col + 6, .text = [this] { return QStringLiteral("만 %1세").arg(age->value().toInt()); }},
        {.row = row + 1, .col = col, .text = [this] { return address1->text().trimmed() + u' ' + address2->text().trimmed(); }},
        {.row = row + 1, .col = col + 6, .text = text(telephone)},
    };
}

} // namespace qam
