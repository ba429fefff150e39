/*
 * Builds the medical opinion window on CertificateWindow, with a protected constructor that takes
 * another kind and reuses the same layout. fields() maps the widgets to tt/tn columns, including
 * tn1 for the visit kind. sharedPrintCells() builds the cells common to the opinion and the
 * referral letter, and printCells() adds the issue date. showPatient() copies the patient head
 * straight into the fields, and enterAction() fills the insurer's name from its code.
 */
#include "FrmDiagnose0.h"

#include "core/RecordLayer.h"
#include "core/Setup.h"
#include "data/catalogue/TableCatalogue.h"
#include "core/seams/Clock.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/OptionGroup.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace qam {

namespace {
// Six diagnosis rows and seventeen text rows, matching tt3..tt8/tt13..tt18 and tt19..tt35 in
// fields().
const CertificateKind medicalOpinion{
    .kind = QStringLiteral("00"),
    .caption = QStringLiteral("진 료 소 견 서"),
    .headCaption = QStringLiteral("진 료 소 견 서"),
    .printName = QStringLiteral("진료소견서"),
    .footer = FooterStyle::B,
    .diagnosisRows = 6,
    .textRows = 17,
    .textColumns = 1,
    .phraseColumn = 1,
};
// One mask, used for both resident number fields.
const QString digitsOnlyResident = QStringLiteral("######-#######");
} // namespace

FrmDiagnose0::FrmDiagnose0(QWidget *parent) : FrmDiagnose0(medicalOpinion, parent) {}

FrmDiagnose0::FrmDiagnose0(const CertificateKind &kind, QWidget *parent) : CertificateWindow(kind, parent)
{
    for (int i = 0; i < 7; ++i)
        DiagText.append(new QLineEdit);
    for (int i = 0; i < 3; ++i)
        DiagCombo.append(new DateField);
    patientResident = new MaskedField(digitsOnlyResident);
    DiagOption = {new QRadioButton(QStringLiteral("1.입원")), new QRadioButton(QStringLiteral("2.외래"))};

    // Places as on the clinic's form (twips), each with its caption panel.
    place(DiagText[0], QStringLiteral("보험자(기관)기호"), 1410, 1920, 1250, 300);
    place(DiagText[1], QStringLiteral("보험자(기관)명칭"), 4020, 1920, 2400, 300); // a whole insurer name
    place(DiagText[2], QStringLiteral("의료보험증번호"), 7780, 1920, 1450, 300);
    place(DiagText[3], QStringLiteral("피보험자성명"), 1410, 2400, 1450, 300);
    // Unlike kind 17, here the window's own resident field holds the insured person's number
    // (tt39), and patientResident holds the patient's (tt40).
    moveResidentField(QStringLiteral("주민등록번호"), digitsOnlyResident, 4230, 2400, 2000, 300);
    place(DiagText[4], QStringLiteral("수진자  성명"), 1410, 2760, 1450, 300);
    place(patientResident, QStringLiteral("주민등록번호"), 4230, 2760, 2000, 300);
    place(DiagText[5], QStringLiteral("수진자  주소"), 1410, 3120, 7800, 300);
    place(DiagText[6], QString(), 1410, 3450, 7800, 300);
    place(DiagSpread[0], QStringLiteral("상  병  명"), 1410, 3810, 7800, 800);
    place(DiagCombo[0], QStringLiteral("진 료 기 간"), 1410, 4650, 1700, 300);
    place(DiagCombo[1], QString(), 3160, 4650, 1700, 300);
    place(DiagOption[0], QStringLiteral("진 료 구 분"), 6240, 4680, 1200, 280, 1300);
    place(DiagOption[1], QString(), 7620, 4680, 1300, 280);
    // The caption panel is kept so that a subclass built through the kind constructor can reach
    // it.
    SSPanel13 = place(DiagSpread[1], QStringLiteral("환자상태 및\n진 료 소 견"), 1410, 5040, 7800, 3300);
    place(DiagCombo[2], QStringLiteral("발 행 일 자"), 6240, 8550, 1700, 300);

    visitKind = new OptionGroup(DiagOption, this);
    initialise();
}

FieldMap FrmDiagnose0::fields()
{
    Sheet &diagnoses = *DiagSheet[0];
    // tt9 and tt10 have no field in this map.
    FieldMap map{textField(QStringLiteral("tt1"), DiagText[3]), textField(QStringLiteral("tt2"), DiagText[4])};
    map += cellFields(3, diagnoses, 1, 1, 6);         // tt3..tt8 codes
    map += {textField(QStringLiteral("tt11"), DiagText[5]), textField(QStringLiteral("tt12"), DiagText[6])};
    map += cellFields(13, diagnoses, 2, 1, 6);        // tt13..tt18 names
    map += cellFields(19, *DiagSheet[1], 1, 1, 17);   // tt19..tt35 condition and opinion
    map += {textField(QStringLiteral("tt36"), DiagText[0]),
            textField(QStringLiteral("tt37"), DiagText[1]),
            textField(QStringLiteral("tt38"), DiagText[2]),
            maskedField(QStringLiteral("tt39"), residentField()),
            maskedField(QStringLiteral("tt40"), patientResident),
            dateField(QStringLiteral("tt41"), DiagCombo[0]),
            dateField(QStringLiteral("tt42"), DiagCombo[1]),
            dateField(QStringLiteral("tt43"), DiagCombo[2]),
            optionField(QStringLiteral("tn1"), *visitKind)};
    return map;
}

PrintCells FrmDiagnose0::sharedPrintCells()
{
    const auto text = [](QLineEdit *edit) { return [edit] { return edit->text().trimmed(); }; };
    PrintCells cells{
        {.row = 3, .col = 3, .text = text(DiagText[0])},
        {.row = 3, .col = 5, .text = text(DiagText[1])},
        {.row = 3, .col = 7, .text = text(DiagText[2])},
        {.row = 4, .col = 3, .text = text(DiagText[3])},
        {.row = 4, .col = 5, .text = [this] { return residentField()->value(); }},
        {.row = 5, .col = 3, .text = text(DiagText[4])},
        {.row = 5, .col = 5, .text = [this] { return patientResident->value(); }},
        {.row = 6, .col = 3, .text = [this] { return DiagText[5]->text().trimmed() + u' ' + DiagText[6]->text().trimmed(); }},
        {.row = 13, .col = 3, .text = [this] { return DiagCombo[0]->text() + QStringLiteral(" ~"); }},
        {.row = 13, .col = 4, .text = [this] { return DiagCombo[1]->text(); }},
        {.row = 13, .col = 6, .text = [this] {
             // visitKind 1 prints "● 1.입원   ○ 2.외래"; with no choice both marks are "○".
             const auto mark = [this](int option) {
                 return visitKind->value() == option ? QStringLiteral("●") : QStringLiteral("○");
             };
             return mark(1) + QStringLiteral(" 1.입원   ") + mark(2) + QStringLiteral(" 2.외래");
         }},
    };
    // The diagnosis, text-line and footer cells come after the fixed cells.
    cells += diagnosisCells(7, 3, 7) + textLineCells(14, 3) + footerCells(34, 3, 3);
    return cells;
}

PrintCells FrmDiagnose0::printCells()
{
    PrintCells cells = sharedPrintCells();
    // Only the opinion prints its issue date on row 32, after a caption; this is the cell the
    // shared list leaves out.
    cells.append({.row = 32, .col = 4, .text = [this] { return QStringLiteral("발  행  일  자:") + DiagCombo[2]->text(); }});
    return cells;
}

void FrmDiagnose0::preparePrintSheet(Sheet &sheet)
{
    sheet.setPrintFooter(QStringLiteral("/c"));
}

void FrmDiagnose0::resetKindFields()
{
    patientResident->clear();
    for (QLineEdit *text : std::as_const(DiagText))
        text->clear();
    for (DateField *date : std::as_const(DiagCombo))
        date->setDate(Clock::today());
    visitKind->clear();
}

// Every head field overwrites what was typed, with no check of the insurance class, and the visit
// kind is left as it was.
void FrmDiagnose0::showPatient(const PatientHead &head)
{
    DiagText[0]->setText(head.insurerCode);
    DiagText[1]->setText(head.insurerName);
    DiagText[2]->setText(head.cardNumber);
    DiagText[3]->setText(head.insuredName);
    DiagText[4]->setText(head.name);
    DiagText[5]->setText(head.address1);
    DiagText[6]->setText(head.address2);
    residentField()->setValue(head.insuredResident);
    patientResident->setValue(head.residentNumber);
}

void FrmDiagnose0::enterAction(QWidget *field)
{
    // The insurer's name follows from its code; a code the insurer table lacks leaves the name as it was.
    const QString code = DiagText[0]->text().trimmed();
    if (field == DiagText[0] && !code.isEmpty() && FindRecord(Table::Johap, code, JohapDb(), 1))
        DiagText[1]->setText(Buffer(Table::Johap).text(QStringLiteral("Nm")));
}

QWidget *FrmDiagnose0::firstTextField() const
{
    return DiagText[0];
}

QList<QPair<QWidget *, QWidget *>> FrmDiagnose0::enterOrder() const
{
    // The chain runs year number → insurer code → name → card → insured name → insured resident →
    // patient name → patient resident → address lines → diagnosis sheet.
    return {{yearNumberField(), DiagText[0]}, {residentField(), DiagText[4]}, {patientResident, DiagText[5]},
            {DiagText[0], DiagText[1]},       {DiagText[1], DiagText[2]},     {DiagText[2], DiagText[3]},
            {DiagText[3], residentField()},   {DiagText[4], patientResident}, {DiagText[5], DiagText[6]},
            {DiagText[6], DiagSpread[0]}};
}

} // namespace qam
