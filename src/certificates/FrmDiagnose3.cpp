/*
 * Builds, stores and prints the injury certificate, kind 03, on the same GeneralHead and
 * CertificateWindow pattern as the general certificate. Its findings grid has thirteen rows and
 * three columns: two fixed label columns from findingLabels, and a third column for the findings,
 * saved as tt21 to tt33. A companion line, the injury date with its unknown or patient-statement
 * option, and the diagnosis kind are this form's own fields. printCells() adds the head,
 * diagnosis, findings and footer blocks to the form's own cells.
 */
#include "FrmDiagnose3.h"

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
// Three text columns, two of them labels, and phrases go into column 3, where the findings are
// typed.
const CertificateKind injuryCertificate{
    .kind = QStringLiteral("03"),
    .caption = QStringLiteral("상해진단서"),
    .headCaption = QStringLiteral("상해진단서"),
    .printName = QStringLiteral("상해진단서"),
    .footer = FooterStyle::A,
    .diagnosisRows = 6,
    .textRows = 13,
    .textColumns = 3,
    .phraseColumn = 3,
    .textLabelColumns = 2,
};

// The form's labels of the finding lines, in the grid's first two columns.
const char *const findingLabels[13][2] = {
    {"상    해    의      원    인", ""},
    {"증  상", "상  해  부  위  와"},
    {"", "정                도"},
    {"", "진 료 경 과  의 견"},
    {"상해에", "외과적 수술  여부"},
    {"대  한", "입   원     여   부"},
    {"소  견", "통상활동가능여부"},
    {"", "식사   가능   여부"},
    {"예   상   치   료   기   간", ""},
    {"향     후", "향   후     치   료"},
    {"치 료 에", "의                견"},
    {"대한의견", "병발생 가능 여부"},
    {"   비                   고", ""},
};
} // namespace

FrmDiagnose3::FrmDiagnose3(QWidget *parent) : CertificateWindow(injuryCertificate, parent)
{
    // Only DiagText[5], the companion line, is created here; indices 0 to 4 are the head's
    // widgets.
    DiagText = {head.name, head.sex, head.address1, head.address2, head.telephone, new QLineEdit};
    DiagCombo = {head.birth, new DateField, new DateField, new DateField};
    DiagOption = {new QRadioButton(QStringLiteral("임상적추정")), new QRadioButton(QStringLiteral("최 종 진 단"))};
    OptYmd1 = new QRadioButton(QStringLiteral("불명"));
    OptYmd2 = new QRadioButton(QStringLiteral("환자진술에의함"));

    head.placeWith([this](QWidget *control, const QString &caption, int l, int t, int w, int h, int cw) {
        place(control, caption, l, t, w, h, cw);
    });
    place(DiagText[5], QStringLiteral("동 반 자"), 4200, 1400, 1800, 300, 900);
    place(DiagSpread[0], QString(), 1440, 3000, 7770, 1620);
    place(DiagOption[0], QString(), 90, 3660, 1300, 300);
    place(DiagOption[1], QString(), 60, 4290, 1330, 300);
    place(DiagCombo[1], QStringLiteral("상해년월일"), 1410, 4680, 1700, 300);
    place(OptYmd1, QString(), 3180, 4680, 800, 300);
    place(OptYmd2, QString(), 4000, 4680, 1700, 300);
    place(DiagCombo[2], QStringLiteral("진 단 일 자"), 6900, 4680, 1700, 300, 1000);
    place(DiagSpread[1], QString(), 90, 5040, 9120, 2370);
    Sheet &findings = *DiagSheet[1];
    // Narrow label columns 1 and 2 and a wide findings column 3.
    findings.setColumnWidth(1, 24);
    findings.setColumnWidth(2, 30);
    findings.setColumnWidth(3, 88);
    for (int row = 1; row <= 13; ++row) {
        for (int col = 1; col <= 2; ++col)
            findings.setText(col, row, QString::fromUtf8(findingLabels[row - 1][col - 1]));
        // A row whose second label is empty gets its first label spanned across both label
        // columns. That happens on rows 1, 9 and 13, for cause, expected treatment period and
        // remarks.
        if (!*findingLabels[row - 1][1])
            findings.addSpan(1, row, 2, 1); // a label across both label columns
    }
    findings.setText(1, 0, QStringLiteral("상해에 대한 소견"));
    findings.setText(3, 0, QStringLiteral("소  견"));
    auto *statement = new QLabel(QStringLiteral("  위와 같이 진단함."), this);
    statement->setGeometry(twipsRect(1410, 7500, 3000, 300));
    place(DiagCombo[3], QStringLiteral("발 행 일 자"), 6240, 7500, 1700, 300);

    diagnosisKind = new OptionGroup(DiagOption, this);
    injuryDateKind = new OptionGroup({OptYmd1, OptYmd2}, this);
    initialise();
}

// Only grid column 3 is saved, so the labels written by the constructor are never stored.
FieldMap FrmDiagnose3::fields()
{
    Sheet &diagnoses = *DiagSheet[0];
    FieldMap map = head.fields();
    map += cellFields(3, diagnoses, 1, 1, 6);          // tt3..tt8 codes
    map += cellFields(13, diagnoses, 2, 1, 6);         // tt13..tt18 names
    map += cellFields(21, *DiagSheet[1], 3, 1, 13);    // tt21..tt33 findings
    map += {textField(QStringLiteral("tt19"), DiagText[5]),
            maskedField(QStringLiteral("tt39"), residentField()),
            dateField(QStringLiteral("tt41"), DiagCombo[1]),
            dateField(QStringLiteral("tt42"), DiagCombo[2]),
            dateField(QStringLiteral("tt43"), DiagCombo[3]),
            optionField(QStringLiteral("tn1"), *diagnosisKind),
            optionField(QStringLiteral("tn2"), *injuryDateKind)};
    return map;
}

// Value 1 prints only the word for unknown. Value 2 puts the patient-statement note right after
// the date with no space. Any other value prints two spaces and the date.
QString FrmDiagnose3::injuryDateText() const
{
    switch (injuryDateKind->value()) {
    case 1: return QStringLiteral(" 불명");
    case 2: return DiagCombo[1]->text() + QStringLiteral("(환자진술에의함)");
    default: return QStringLiteral("  ") + DiagCombo[1]->text();
    }
}

PrintCells FrmDiagnose3::printCells()
{
    // The resident number is printed with its own fixed mask, not the field's mask, and the
    // companion cell adds a leading space.
    PrintCells cells{
        {.row = 4, .col = 4, .text = [this] { return chartField()->text().trimmed(); }},
        {.row = 5, .col = 4, .text = [this] { return MaskedField::formatted(yearNumberField()->mask(), yearNumberField()->value()); }},
        {.row = 5, .col = 7, .text = [this] { return MaskedField::formatted(QStringLiteral("######-#######"), residentField()->value()); }},
        {.row = 5, .col = 10, .text = [this] { return u' ' + DiagText[5]->text().trimmed(); }},
        {.row = 11, .col = 2, .text = [this] { return boxMark(diagnosisKind->value() == 1, QStringLiteral("임상적추정")); }},
        {.row = 13, .col = 2, .text = [this] { return boxMark(diagnosisKind->value() == 2, QStringLiteral("최종  진단")); }},
        {.row = 16, .col = 4, .text = [this] { return injuryDateText(); }},
        {.row = 16, .col = 8, .text = [this] { return QStringLiteral("   ") + DiagCombo[2]->text(); }},
        {.row = 33, .col = 4, .text = [this] { return DiagCombo[3]->text(); }},
    };
    return cells + head.printCells(7, 4) + diagnosisCells(10, 4, 10) + textLineCells(17, 4, 3) + footerCells(35, 3);
}

// Only the companion line is cleared here; the other DiagText entries are the head's and are left
// to head.clear().
void FrmDiagnose3::resetKindFields()
{
    head.clear();
    DiagText[5]->clear();
    for (int i = 1; i <= 3; ++i)
        DiagCombo[i]->setDate(Clock::today());
    diagnosisKind->clear();
    injuryDateKind->clear();
}

void FrmDiagnose3::showPatient(const PatientHead &patient)
{
    head.show(patient);
}

QWidget *FrmDiagnose3::firstTextField() const
{
    return DiagText[0];
}

// Enter goes from the resident number to the companion line before the name, then down the head's
// fields to the diagnosis grid.
QList<QPair<QWidget *, QWidget *>> FrmDiagnose3::enterOrder() const
{
    return {{residentField(), DiagText[5]}, {DiagText[5], DiagText[0]},   {DiagText[0], DiagText[1]},
            {DiagText[1], DiagCombo[0]},   {DiagCombo[0], head.age},     {head.age, DiagText[2]},
            {DiagText[2], DiagText[3]},    {DiagText[3], DiagText[4]},   {DiagText[4], DiagSpread[0]},
            {DiagCombo[1], DiagCombo[2]},  {DiagCombo[2], DiagSpread[1]}, {DiagCombo[3], DiagCom[0]}};
}

} // namespace qam
