/*
 * Builds, stores and prints the general diagnosis certificate, kind 02. The patient's particulars
 * come from a GeneralHead whose widgets double as DiagText[0] to [4] and DiagCombo[0], so
 * head.fields(), head.show() and head.printCells() handle them. The constructor also places the
 * diagnosis grid, the opinion grid, the dates and two radio groups. The groups are created from
 * those buttons before initialise(). fields() and printCells() then combine the head's parts with
 * this form's own.
 */
#include "FrmDiagnose2.h"

#include "core/seams/Clock.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/OptionGroup.h"
#include "framework/widgets/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qam {

namespace {
// Six diagnosis rows and fifteen one-column text lines; the opinion grid saves those fifteen rows
// as tt21 to tt35.
const CertificateKind generalCertificate{
    .kind = QStringLiteral("02"),
    .caption = QStringLiteral("일 반 진 단 서"),
    .headCaption = QStringLiteral("진  단  서"),
    .printName = QStringLiteral("일반진단서"),
    .footer = FooterStyle::A,
    .diagnosisRows = 6,
    .textRows = 15,
    .textColumns = 1,
    .phraseColumn = 1,
};
} // namespace

FrmDiagnose2::FrmDiagnose2(QWidget *parent) : CertificateWindow(generalCertificate, parent)
{
    // The first five entries are the head's own widgets, so DiagText indices 0 to 4 and the head
    // name the same fields.
    DiagText = {head.name, head.sex, head.address1, head.address2, head.telephone};
    for (int i = 5; i < 9; ++i)
        DiagText.append(new QLineEdit);
    DiagCombo = {head.birth, new DateField, new DateField, new DateField};
    age = head.age;
    DiagOption = {new QRadioButton(QStringLiteral("임상적추정")), new QRadioButton(QStringLiteral("최 종 진 단"))};
    OptYmd1 = new QRadioButton(QStringLiteral("불명"));
    OptYmd2 = new QRadioButton(QStringLiteral("환자진술에 의함"));

    // Places as on the clinic's form (twips), each with its caption panel.
    head.placeWith([this](QWidget *control, const QString &caption, int l, int t, int w, int h, int cw) {
        place(control, caption, l, t, w, h, cw);
    });
    place(DiagSpread[0], QString(), 1440, 3000, 7770, 1620);
    place(DiagOption[0], QString(), 90, 3660, 1300, 300);
    place(DiagOption[1], QString(), 60, 4290, 1330, 300);
    place(DiagCombo[1], QStringLiteral("발 병 일 자"), 1410, 4680, 1700, 300);
    place(OptYmd1, QString(), 3180, 4680, 800, 300);
    place(OptYmd2, QString(), 4000, 4680, 1700, 300);
    place(DiagCombo[2], QStringLiteral("진단 일자"), 6900, 4680, 1700, 300, 1000);
    place(DiagSpread[1], QStringLiteral("향후치료의견"), 1440, 5040, 7770, 2370, 1330);
    place(DiagText[5], QStringLiteral("비      고"), 1410, 7470, 3900, 300);
    place(DiagText[6], QString(), 1410, 7830, 3900, 300);
    place(DiagText[7], QStringLiteral("용 도"), 6240, 7470, 2970, 300, 600);
    place(DiagText[8], QString(), 6240, 7830, 2970, 300);
    auto *statement = new QLabel(QStringLiteral("위와 같이 진단함."), this);
    statement->setGeometry(twipsRect(1410, 8250, 3000, 300));
    place(DiagCombo[3], QStringLiteral("발 행 일 자"), 6240, 8250, 1700, 300);

    // The groups wrap the buttons already placed; fields() stores their values in tn1 and tn2, and
    // onsetText() and printCells() read them.
    diagnosisKind = new OptionGroup(DiagOption, this);
    onsetKind = new OptionGroup({OptYmd1, OptYmd2}, this);
    initialise();
}

// Diagnosis codes come from grid column 1 and names from column 2, rows 1 to 6; tt36 and tt40 are
// not bound here.
FieldMap FrmDiagnose2::fields()
{
    Sheet &diagnoses = *DiagSheet[0];
    FieldMap map = head.fields();
    map += cellFields(3, diagnoses, 1, 1, 6);  // tt3..tt8 codes
    map += cellFields(13, diagnoses, 2, 1, 6); // tt13..tt18 names
    map += {textField(QStringLiteral("tt19"), DiagText[5]), textField(QStringLiteral("tt20"), DiagText[6])};
    map += cellFields(21, *DiagSheet[1], 1, 1, 15); // tt21..tt35 opinion lines
    map += {textField(QStringLiteral("tt37"), DiagText[7]),
            textField(QStringLiteral("tt38"), DiagText[8]),
            maskedField(QStringLiteral("tt39"), residentField()),
            dateField(QStringLiteral("tt41"), DiagCombo[1]),
            dateField(QStringLiteral("tt42"), DiagCombo[2]),
            dateField(QStringLiteral("tt43"), DiagCombo[3]),
            optionField(QStringLiteral("tn1"), *diagnosisKind),
            optionField(QStringLiteral("tn2"), *onsetKind)};
    return map;
}

// Value 1 prints only the word for unknown, and the date is dropped. Value 2 prints the onset date
// followed by the patient-statement note. Any other value, such as nothing chosen, prints two
// spaces and the date.
QString FrmDiagnose2::onsetText() const
{
    switch (onsetKind->value()) {
    case 1: return QStringLiteral("  불명");
    case 2: return u' ' + DiagCombo[1]->text() + QStringLiteral("  (환자진술에 의함)");
    default: return QStringLiteral("  ") + DiagCombo[1]->text();
    }
}

PrintCells FrmDiagnose2::printCells()
{
    const auto text = [](QLineEdit *edit) { return [edit] { return edit->text().trimmed(); }; };
    // The two diagnosis-kind cells each tick their box only when diagnosisKind holds 1 or 2
    // respectively.
    PrintCells cells{
        {.row = 3, .col = 3, .text = [this] { return chartField()->text().trimmed(); }},
        {.row = 4, .col = 3, .text = [this] { return MaskedField::formatted(yearNumberField()->mask(), yearNumberField()->value()); }},
        {.row = 4, .col = 7, .text = [this] { return MaskedField::formatted(residentField()->mask(), residentField()->value()); }},
        {.row = 10, .col = 2, .text = [this] { return boxMark(diagnosisKind->value() == 1, QStringLiteral("임상적추정")); }},
        {.row = 12, .col = 2, .text = [this] { return boxMark(diagnosisKind->value() == 2, QStringLiteral("최종  진단")); }},
        {.row = 15, .col = 3, .text = [this] { return onsetText(); }},
        {.row = 15, .col = 7, .text = [this] { return QStringLiteral("  ") + DiagCombo[2]->text(); }},
        {.row = 31, .col = 3, .text = text(DiagText[5])},
        {.row = 31, .col = 8, .text = text(DiagText[7])},
        {.row = 32, .col = 3, .text = text(DiagText[6])},
        {.row = 32, .col = 8, .text = text(DiagText[8])},
        {.row = 36, .col = 4, .text = [this] { return DiagCombo[3]->text(); }},
    };
    // Adds this form's own cells, then the blocks for the head, the diagnoses, the opinion lines
    // and the footer, each at its start row and column.
    return cells + head.printCells(6, 3) + diagnosisCells(9, 3, 9) + textLineCells(16, 3) + footerCells(38, 3);
}

void FrmDiagnose2::resetKindFields()
{
    head.clear();
    for (QLineEdit *text : std::as_const(DiagText))
        text->clear();
    // The onset, diagnosis and issue dates are reset to today; the birth date at index 0 is left
    // to head.clear().
    for (int i = 1; i <= 3; ++i)
        DiagCombo[i]->setDate(Clock::today());
    diagnosisKind->clear();
    onsetKind->clear();
}

void FrmDiagnose2::showPatient(const PatientHead &patient)
{
    head.show(patient);
}

QWidget *FrmDiagnose2::firstTextField() const
{
    return DiagText[0];
}

// Enter goes from the resident number to the name, then through birth and age to the addresses.
// The last pair runs from the issue date to DiagCom[0].
QList<QPair<QWidget *, QWidget *>> FrmDiagnose2::enterOrder() const
{
    return {{residentField(), DiagText[0]}, {age, DiagText[2]},        {DiagText[0], DiagText[1]},
            {DiagText[1], DiagCombo[0]},   {DiagCombo[0], age},        {DiagText[2], DiagText[3]},
            {DiagText[3], DiagText[4]},    {DiagText[4], DiagSpread[0]}, {DiagCombo[1], DiagCombo[2]},
            {DiagCombo[2], DiagSpread[1]}, {DiagText[5], DiagText[6]}, {DiagText[6], DiagText[7]},
            {DiagText[7], DiagText[8]},    {DiagText[8], DiagCombo[3]}, {DiagCombo[3], DiagCom[0]}};
}

} // namespace qam
