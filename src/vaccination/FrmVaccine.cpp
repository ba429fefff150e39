/*
 * Builds the vaccination confirmation window on top of the shared certificate window. The kind
 * description below sets its number, captions, footer, issued list and own print layout. The
 * constructor places the insurance, patient, PPD and issue-date widgets in twips and then calls
 * initialise(). fields() binds those widgets to the tt columns saved with each certificate,
 * printCells() and preparePrintSheet() fill the print sheet, and the vaccine grid, read for a
 * chart by patientEntered(), is emptied along with the text fields by resetKindFields().
 * enterOrder() links the widgets from the year number through every field to the issue date.
 */
#include "FrmVaccine.h"

#include "core/ResidentNumber.h"
#include "core/seams/Clock.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/Twips.h"

#include <QLabel>
#include <QLineEdit>

namespace qam {

namespace {
// The issued list takes its date from tt41 and its name from tt1, the same columns fields() binds
// to the issue date and the patient's name.
const CertificateKind vaccinationCertificate{
    .kind = QStringLiteral("18"),
    .caption = QStringLiteral("예방접종 확인서"),
    .headCaption = QStringLiteral("예방접종 확인서"),
    .printName = QStringLiteral("예방접종 확인서"),
    .footer = FooterStyle::B, // doctor, institution number, clinic name
    .diagnosisRows = 0,
    .textRows = 0,
    .phraseColumn = 0,
    .issuedList = {.dateColumn = QStringLiteral("tt41"), .nameColumn = QStringLiteral("tt1"), .byNumber = true,
                   .spareRows = 50},
    // The vaccination program writes into these rows too: a save keeps what this window does not show.
    .namedColumnsOnly = true,
    .nameLanguage = false,
    .yearNumberLoads = false,
    .printQuestion = QStringLiteral("예방접종 확인서를 출력합니다"),
    .printTitle = QStringLiteral("예방접종확인서출력"),
    .ownPrintLayout = QStringLiteral("diagvaccine.ss2"),
    .takesHandOff = false,
    .chartTabLoads = false,
    .nothingToDeleteMessage = QStringLiteral("선택된 사람이 없습니다. 다시 확인해 주세요."),
};
} // namespace

FrmVaccine::FrmVaccine(QWidget *parent) : CertificateWindow(vaccinationCertificate, parent)
{
    // Seven line edits, indexed as the header lists them; index 6 is the address's second line and
    // is placed without a caption.
    for (int i = 0; i < 7; ++i)
        DiagText.append(new QLineEdit);
    insuredResident = new MaskedField(QStringLiteral("######-#######"));
    txtPPD = new QLineEdit;
    issueDate = new DateField;
    // The issue date starts as today's date, taken from the clock seam.
    issueDate->setDate(Clock::today());

    place(DiagText[0], QStringLiteral("보험자(기관)기호"), 1810, 1380, 1800, 300, 1700);
    place(DiagText[1], QStringLiteral("보험자(기관)명칭"), 5650, 1380, 3560, 300, 1700);
    place(DiagText[2], QStringLiteral("의료보험증번호(세대관리번호)"), 2810, 1710, 3000, 300, 2700);
    place(DiagText[3], QStringLiteral("피보험자성명"), 1410, 2040, 1800, 300);
    place(insuredResident, QStringLiteral("주민등록번호"), 5250, 2040, 2100, 300);
    place(DiagText[4], QStringLiteral("수진자  성명"), 1410, 2370, 1800, 300);
    // Moves the base window's resident-number field into the patient's row, at the same x and
    // width as the insured person's field one row above (y 2370 against 2040).
    moveResidentField(QStringLiteral("주민등록번호"), QStringLiteral("######-#######"), 5250, 2370, 2100, 300);
    place(DiagText[5], QStringLiteral("수진자  주소"), 1410, 2700, 7800, 300);
    place(DiagText[6], QString(), 1410, 3000, 7800, 300);
    auto *history = new QLabel(QStringLiteral("※ 백 신 경 력"), this);
    history->setGeometry(twipsRect(110, 3360, 3000, 300));
    SheetView *grid = addGrid(2, 1 + VaccinationGrid::shownDoses);
    place(grid, QString(), 90, 3660, 9120, 3600);
    // The grid is drawn on s_Date(), which is DiagSheet[2]. It heads the vaccine column "Vaccines"
    // and the seven dose columns 1번 to 7번.
    m_vaccinations = std::make_unique<VaccinationGrid>(
        s_Date(), VaccinationGrid::Headings{QStringLiteral("Vaccines"), 4, QStringLiteral("백  신 맞 은 날 짜"),
                                            {QStringLiteral("1번"), QStringLiteral("2번"), QStringLiteral("3번"),
                                             QStringLiteral("4번"), QStringLiteral("5번"), QStringLiteral("6번"),
                                             QStringLiteral("7번")}});
    place(txtPPD, QStringLiteral("* PPD Test :"), 1410, 7350, 7800, 300);
    place(issueDate, QStringLiteral("발 행 일 자"), 6240, 7700, 1700, 300);
    initialise();
}

FieldMap FrmVaccine::fields()
{
    return {textField(QStringLiteral("tt1"), DiagText[4]),        textField(QStringLiteral("tt2"), DiagText[3]),
            textField(QStringLiteral("tt11"), DiagText[5]),       textField(QStringLiteral("tt12"), DiagText[6]),
            textField(QStringLiteral("tt31"), txtPPD),            textField(QStringLiteral("tt36"), DiagText[0]),
            textField(QStringLiteral("tt37"), DiagText[1]),       textField(QStringLiteral("tt38"), DiagText[2]),
            maskedField(QStringLiteral("tt39"), insuredResident), maskedField(QStringLiteral("tt40"), residentField()),
            dateField(QStringLiteral("tt41"), issueDate)};
}

PrintCells FrmVaccine::printCells()
{
    // text(i) returns a callable rather than a string, so each cell reads its field's trimmed text
    // when the sheet is printed, not when this list is built.
    const auto text = [this](int i) { return [this, i] { return DiagText[i]->text().trimmed(); }; };
    return {
        {.row = 7, .col = 4, .text = text(4)},
        {.row = 7, .col = 7, .text = [this] {
             // The form's two marks: a number that says nothing of the sex marks neither.
             const QString sex = decodeResidentNumber(residentField()->value(), Clock::today()).sex;
             // For example, a decoded sex of "남" prints [남자], and any other non-empty value prints
             // [여자].
             return sex.isEmpty() ? QString() : sex == QStringLiteral("남") ? QStringLiteral("[남자]") : QStringLiteral("[여자]");
         }},
        {.row = 7, .col = 9, .text = [this] { return dashedAfterSix(residentField()->value()); }},
        {.row = 8, .col = 4, .text = text(3)},
        {.row = 9, .col = 4, .text = [this] { return (DiagText[5]->text().trimmed() + u' ' + DiagText[6]->text().trimmed()).trimmed(); }},
        {.row = 36, .col = 3, .text = [this] { return txtPPD->text().trimmed(); }},
        {.row = 38, .col = 4, .text = [this] { return issueDate->text(); }},
        {.row = 39, .col = 3, .text = [this] { return DiagPanel[0]->text(); }},
        {.row = 40, .col = 3, .text = [this] { return DiagPanel[1]->text(); }},
        {.row = 41, .col = 3, .text = [this] { return DiagPanel[2]->text(); }},
    };
}

void FrmVaccine::preparePrintSheet(Sheet &sheet)
{
    // The vaccine dates start at row 15 and have the 21 rows the header gives the block, 15 to 35,
    // which ends just above the PPD cell at row 36.
    m_vaccinations->print(sheet, blockFirstRow, blockRows, 2, 4);
}

// Empties every text field, the insured person's resident number, the PPD remark and the grid's
// dates. The issue date is left as it is.
void FrmVaccine::resetKindFields()
{
    for (QLineEdit *text : std::as_const(DiagText))
        text->clear();
    insuredResident->clear();
    txtPPD->clear();
    m_vaccinations->clearDates();
}

void FrmVaccine::showPatient(const PatientHead &patient)
{
    // Hands all seven text fields and the insured person's resident field to the base window's
    // helper, which fills them from the patient's head record.
    showInsuredHead(patient, DiagText, insuredResident);
}

void FrmVaccine::patientEntered(const QString &chart)
{
    // The vaccination history is read only here, once a chart is entered; showPatient does not
    // load it.
    m_vaccinations->show(chart);
}

QWidget *FrmVaccine::firstTextField() const
{
    return DiagText[0];
}

QList<QPair<QWidget *, QWidget *>> FrmVaccine::enterOrder() const
{
    // Each pair links a widget to the one after it, running from the year number through
    // insurance, both persons, the address and the PPD remark to the issue date.
    return {{yearNumberField(), DiagText[0]}, {DiagText[0], DiagText[1]},   {DiagText[1], DiagText[2]},
            {DiagText[2], DiagText[3]},       {DiagText[3], insuredResident}, {insuredResident, DiagText[4]},
            {DiagText[4], residentField()},   {residentField(), DiagText[5]}, {DiagText[5], DiagText[6]},
            {DiagText[6], txtPPD},            {txtPPD, issueDate}};
}

} // namespace qam
