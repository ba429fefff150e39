/*
 * Builds the military-service certificate window (kind 08), whose head reuses a GeneralHead's
 * widgets inside the form's own DiagText and DiagCombo lists. The constructor places the three use
 * boxes, the person, domicile, workplace and service fields, the diagnosis sheet, the onset and
 * diagnosis dates with the onset buttons, and the labelled findings sheet, then calls initialise.
 * fields() stores the head, both sheets and the rest under their keys. printCells() maps
 * everything to sheet cells, with onsetText choosing how the onset prints and the head
 * contributing only its name row.
 */
#include "FrmDiagnose8.h"

#include "core/seams/Clock.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/OptionGroup.h"
#include "framework/widgets/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qam {

namespace {
// Three diagnosis rows, plus seventeen text rows in two columns, which the constructor fills as
// label and finding.
const CertificateKind militaryCertificate{
    .kind = QStringLiteral("08"),
    .caption = QStringLiteral("병 사 용 진 단 서"),
    .headCaption = QStringLiteral("진  단  서"),
    .printName = QStringLiteral("진단서"),
    .footer = FooterStyle::A,
    .diagnosisRows = 3,
    .textRows = 17,
    .textColumns = 2,
    .phraseColumn = 2,
    .textLabelColumns = 1,
};

// The form's labels of the finding lines.
const char *const findingLabels[17] = {
    " 8.발병또는", "   상해원인", " 9.발병장소", "10.증    상", "", "11.병(상해)", "에 대한 소견",
    "12.현재까지", "의 치료경과", "13.현재까지의", "일반상태와운동능력", "14.계속치료를", " 요하는 기간",
    "15.향후치료에", " 대한 의견", "16.치료후의심", "신장애에관한의견",
};
} // namespace

FrmDiagnose8::FrmDiagnose8(QWidget *parent) : CertificateWindow(militaryCertificate, parent)
{
    DiagCheck = {new QCheckBox(QStringLiteral("병  사  용")), new QCheckBox(QStringLiteral("공무원요양용")),
                 new QCheckBox(QStringLiteral("각종보험용"))};
    // Name, sex, address lines and telephone are the general head's own edits, so DiagText and
    // head share those widgets. The other seven edits are new.
    DiagText = {head.name,       head.sex,       new QLineEdit, new QLineEdit,   head.address1, head.address2,
                head.telephone, new QLineEdit, new QLineEdit, new QLineEdit, new QLineEdit, new QLineEdit};
    // Index 0 is the head's birth date; the onset, diagnosis and issue dates belong to this form.
    DiagCombo = {head.birth, new DateField, new DateField, new DateField};
    OptYmd1 = new QRadioButton(QStringLiteral("불명"));
    OptYmd2 = new QRadioButton(QStringLiteral("환자진술에 의함"));

    moveResidentField(QStringLiteral("주민번호"), QStringLiteral("&&&&&&-&&&&&&&"), 7290, 990, 2100, 300, 1000);
    // The three boxes sit 2600 twips apart on one line, at 1410, 4010 and 6610.
    for (int i = 0; i < 3; ++i)
        place(DiagCheck[i], QString(), 1410 + 2600 * i, 1380, 2000, 300);
    place(DiagText[0], QStringLiteral(" 1.성    명"), 1410, 1740, 1500, 300);
    place(DiagText[1], QStringLiteral("2.성별"), 3690, 1740, 500, 300, 700);
    place(DiagCombo[0], QStringLiteral("3.생년월일"), 5370, 1740, 1700, 300, 1000);
    place(head.age, QStringLiteral("연 령"), 8190, 1740, 600, 300, 700);
    place(DiagText[2], QStringLiteral(" 4.본    적"), 1410, 2070, 7800, 300);
    place(DiagText[3], QString(), 1410, 2370, 7800, 300);
    place(DiagText[4], QStringLiteral(" 5.주    소"), 1410, 2700, 7800, 300);
    place(DiagText[5], QString(), 1410, 3000, 4500, 300);
    place(DiagText[6], QStringLiteral("전화:"), 6780, 3000, 2430, 300, 600);
    place(DiagText[7], QStringLiteral(" 6.직업 또는 근무처"), 2010, 3330, 3900, 300, 1950);
    place(DiagText[8], QStringLiteral("전화:"), 6780, 3330, 2430, 300, 600);
    place(DiagText[9], QStringLiteral("역    종"), 1410, 3660, 2200, 300);
    place(DiagText[10], QStringLiteral("계급"), 4410, 3660, 1500, 300, 700);
    place(DiagText[11], QStringLiteral("군    번"), 6780, 3660, 2430, 300, 800);
    place(DiagSpread[0], QStringLiteral("7.상 병 명"), 1410, 4020, 7800, 1000);
    place(DiagCombo[1], QStringLiteral("발 병 일 자"), 1410, 5100, 1700, 300);
    place(OptYmd1, QString(), 3180, 5100, 800, 300);
    place(OptYmd2, QString(), 4000, 5100, 1800, 300);
    place(DiagCombo[2], QStringLiteral("진 단 일"), 6900, 5100, 1700, 300, 1000);
    place(DiagSpread[1], QString(), 90, 5460, 9120, 3000);
    // The findings sheet gets a narrow label column and a wide text column. Column 1 takes the
    // seventeen labels in rows 1 to 17, and row 0 takes the headings. Most items span two label
    // rows, as "8.발병또는" over "상해원인" does.
    Sheet &findings = *DiagSheet[1];
    findings.setColumnWidth(1, 38);
    findings.setColumnWidth(2, 104);
    for (int row = 1; row <= 17; ++row)
        findings.setText(1, row, QString::fromUtf8(findingLabels[row - 1]));
    findings.setText(1, 0, QStringLiteral("항  목"));
    findings.setText(2, 0, QStringLiteral("소  견"));
    auto *statement = new QLabel(QStringLiteral("  위와 같이 진단함."), this);
    statement->setGeometry(twipsRect(1410, 8550, 3000, 300));
    place(DiagCombo[3], QStringLiteral("발 행 일 자"), 6240, 8550, 1700, 300);

    // Groups the two onset buttons so that onsetText, printCells and fields read a single value
    // for them.
    onsetKind = new OptionGroup({OptYmd1, OptYmd2}, this);
    initialise();
}

FieldMap FrmDiagnose8::fields()
{
    Sheet &diagnoses = *DiagSheet[0];
    // Keys for the other head widgets come from GeneralHead::fields; this form stores the address
    // lines and sex as tt16, tt17 and tt50.
    FieldMap map = head.fields({.address1 = QStringLiteral("tt16"), .address2 = QStringLiteral("tt17"),
                                .sex = QStringLiteral("tt50")});
    map += cellFields(3, diagnoses, 1, 1, 3);       // tt3..tt5 codes
    map += cellFields(13, diagnoses, 2, 1, 3);      // tt13..tt15 names
    map += cellFields(18, *DiagSheet[1], 2, 1, 17); // tt18..tt34 findings
    map += {textField(QStringLiteral("tt11"), DiagText[2]),
            textField(QStringLiteral("tt12"), DiagText[3]),
            textField(QStringLiteral("tt35"), DiagText[11]),
            textField(QStringLiteral("tt37"), DiagText[7]),
            textField(QStringLiteral("tt38"), DiagText[8]),
            maskedField(QStringLiteral("tt39"), residentField()),
            textField(QStringLiteral("tt40"), DiagText[10]),
            // The service type has no column of the form's own: it keeps a free one.
            textField(QStringLiteral("tt6"), DiagText[9]),
            dateField(QStringLiteral("tt41"), DiagCombo[1]),
            dateField(QStringLiteral("tt42"), DiagCombo[2]),
            dateField(QStringLiteral("tt43"), DiagCombo[3]),
            optionField(QStringLiteral("tn4"), *onsetKind)};
    // The use boxes store as tn1 to tn3, as one or zero.
    for (int i = 0; i < 3; ++i)
        map += checkField(QStringLiteral("tn%1").arg(i + 1), DiagCheck[i], CheckStore::OneZero);
    return map;
}

// Value 1 prints " 불명" in place of any date. Value 2 prints the plain date, and row 15 then adds
// the patient-statement note. Any other value prints the date after two spaces.
QString FrmDiagnose8::onsetText() const
{
    switch (onsetKind->value()) {
    case 1: return QStringLiteral(" 불명");
    case 2: return DiagCombo[1]->text();
    default: return QStringLiteral("  ") + DiagCombo[1]->text();
    }
}

PrintCells FrmDiagnose8::printCells()
{
    const auto text = [](QLineEdit *edit) { return [edit] { return edit->text().trimmed(); }; };
    // Reads a finding from the text column (2) at a sheet row, trimmed.
    const auto finding = [this](int row) { return DiagSheet[1]->text(2, row).trimmed(); };
    PrintCells cells{
        {.row = 5, .col = 4, .text = [this] { return chartField()->text().trimmed(); }},
        {.row = 6, .col = 4, .text = [this] { return MaskedField::formatted(yearNumberField()->mask(), yearNumberField()->value()); }},
        {.row = 6, .col = 8, .text = [this] { return MaskedField::formatted(residentField()->mask(), residentField()->value()); }},
        {.row = 9, .col = 4, .text = [this] { return DiagText[2]->text().trimmed() + u' ' + DiagText[3]->text().trimmed(); }},
        {.row = 10, .col = 4, .text = [this] { return DiagText[4]->text().trimmed() + u' ' + DiagText[5]->text().trimmed(); }},
        {.row = 10, .col = 10, .text = text(DiagText[6])},
        {.row = 12, .col = 3, .text = text(DiagText[7])},
        {.row = 12, .col = 6, .text = text(DiagText[8])},
        {.row = 12, .col = 8, .text = text(DiagText[9])},
        {.row = 12, .col = 9, .text = text(DiagText[10])},
        {.row = 12, .col = 10, .text = text(DiagText[11])},
        {.row = 14, .col = 10, .text = [this] { return onsetText(); }},
        {.row = 15, .col = 10, .text = [this] { return onsetKind->value() == 2 ? QStringLiteral("(환자진술에의함)") : QString(); }},
        {.row = 16, .col = 10, .text = [this] { return QStringLiteral("  ") + DiagCombo[2]->text(); }},
        {.row = 16, .col = 4, .text = [finding] { return finding(1) + u' ' + finding(2); }},
        {.row = 35, .col = 4, .text = [this] { return DiagCombo[3]->text(); }},
    };
    // Rows 2 to 4, column 6 mark the three use boxes. Rows 13 to 15, column 4 print the diagnosis
    // names from column 2 of the diagnosis sheet. i is captured by value, so each cell keeps its
    // own index.
    for (int i = 0; i < 3; ++i) {
        cells.append({.row = 2 + i, .col = 6, .text = [this, i] { return checkMark(DiagCheck[i]->isChecked()); }});
        cells.append({.row = 13 + i, .col = 4, .text = [this, i] { return DiagSheet[0]->text(2, i + 1).trimmed(); }});
    }
    // Findings 3 to 17 print one per row, from row 17 to row 31. Findings 1 and 2, the cause
    // item's two label rows, are joined into row 16 above.
    for (int r = 3; r <= 17; ++r)
        cells.append({.row = 14 + r, .col = 4, .text = [finding, r] { return finding(r); }});
    // Name, sex, birth date and age share the general head's row; its address row is the form's domicile.
    for (const PrintCell &cell : head.printCells(8, 4))
        if (cell.row == 8)
            cells.append(cell);
    // The footer starts at row 37, below the issue date at row 35.
    return cells + footerCells(37, 3);
}

// The loop also clears the edits shared with the head before head.clear() resets the head. Dates 1
// to 3 start at today; index 0, the birth date, is left to the head.
void FrmDiagnose8::resetKindFields()
{
    for (QLineEdit *text : std::as_const(DiagText))
        text->clear();
    head.clear();
    for (int i = 1; i <= 3; ++i)
        DiagCombo[i]->setDate(Clock::today());
    for (QCheckBox *box : std::as_const(DiagCheck))
        box->setChecked(false);
    onsetKind->clear();
}

void FrmDiagnose8::showPatient(const PatientHead &patient)
{
    head.show(patient); // the domicile is typed
}

QWidget *FrmDiagnose8::firstTextField() const
{
    // The name edit here is the head's own name widget.
    return DiagText[0];
}

QList<QPair<QWidget *, QWidget *>> FrmDiagnose8::enterOrder() const
{
    QList<QPair<QWidget *, QWidget *>> order{{residentField(), DiagText[0]}, {DiagText[0], DiagText[1]},
                                            {DiagText[1], DiagCombo[0]},    {DiagCombo[0], head.age},
                                            {head.age, DiagText[2]}};
    // Chains DiagText[2] to DiagText[11] in order, from the domicile through the service number.
    for (int i = 2; i < 11; ++i)
        order.append(qMakePair<QWidget *, QWidget *>(DiagText[i], DiagText[i + 1]));
    // The last service field leads into the diagnosis sheet. The onset date leads to the diagnosis
    // date, that to the findings sheet, and the issue date to DiagCom[0].
    order += {{DiagText[11], DiagSpread[0]}, {DiagCombo[1], DiagCombo[2]}, {DiagCombo[2], DiagSpread[1]},
              {DiagCombo[3], DiagCom[0]}};
    return order;
}

} // namespace qam
