/*
 * Builds, fills, stores and prints the medical-aid referral letter on top of CertificateWindow.
 * The constructor creates the eight text lines, the head of household's resident number, three
 * date fields and the two care options, places each at its twips position with a caption, and only
 * then groups the options into `care` and calls initialise. The `care` group is the state the
 * other methods share: fields() writes it out as tn1/tn2, showStoredFields() reads it back through
 * storedCare(), showPatient() sets it from the patient's aid class, and printCells() marks it.
 */
#include "FrmDIagnose17.h"

#include "core/RecordLayer.h"
#include "core/Setup.h"
#include "core/seams/Clock.h"
#include "core/seams/Messages.h"
#include "data/catalogue/TableCatalogue.h"
#include "framework/seams/Modals.h"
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
// Kind 17's settings: three diagnosis rows and seven text rows, which fields() and printCells()
// read as tt3..tt5/tt13..tt15 and tt19..tt25. The issued list goes by tt43 (the issue date) and
// tt1 (the head of household's name).
const CertificateKind medicalAidReferral{
    .kind = QStringLiteral("17"),
    .caption = QStringLiteral("진료의뢰서(의료보호)"),
    .headCaption = QStringLiteral("의료보호(부조)진료의뢰서"),
    .printName = QStringLiteral("진료의뢰서"),
    .footer = FooterStyle::Own,
    .diagnosisRows = 3,
    .textRows = 7,
    .textColumns = 1,
    .phraseColumn = 0, // the phrase list inserts nothing here
    .issuedList = {.dateColumn = QStringLiteral("tt43"), .nameColumn = QStringLiteral("tt1"), .byNumber = true,
                   .spareRows = 50},
    // Other programs of the clinic write into these rows too: a save keeps what this letter does not show.
    .namedColumnsOnly = true,
};

// The values of the `care` option group; 0 stands for no choice.
constexpr int admission = 1, outpatient = 2;

// The medical-aid classes of the patient master's cover code.
struct AidClassRow {
    const char *cover;
    const char *text;
    bool inpatient; // the classes "(입원)" keep the care chosen (outpatient excepted); the others ask admission
};
// Matched by exact text against the trimmed cover, so " 8 " finds the "보호1종(입원)" row and "08"
// finds none.
const AidClassRow aidClasses[] = {
    {"2", "보호1종", false},           {"3", "보호2종", false},           {"4", "보호2종 장애", false},
    {"5", "보호2종 장애2차", false},   {"8", "보호1종(입원)", true},      {"9", "보호2종(입원)", true},
    {"10", "보호2종 장애(입원)", true}, {"11", "보호2종 장애2차(입원)", true},
};
} // namespace

// Walks the table for the first matching cover. A non-inpatient class asks for admission: "3"
// gives {"보호2종", care 1, keepsCare false, medicalAid true}. An inpatient class keeps the care: "9"
// gives {"보호2종(입원)", 0, true, true}. Any other cover, empty included, comes back trimmed as the
// text, with medicalAid false.
FrmDIagnose17::AidClass FrmDIagnose17::aidClass(const QString &cover)
{
    for (const AidClassRow &row : aidClasses) {
        if (cover.trimmed() == QLatin1String(row.cover))
            return {QString::fromUtf8(row.text), row.inpatient ? 0 : admission, row.inpatient, true};
    }
    return {cover.trimmed(), 0, false, false};
}

// tn1 is checked first, so admission wins over a set tn2. tn1 "1" gives 1; tn1 "0" with tn2 "1"
// gives 2; tn1 "2" gives 2 whatever tn2 holds; tn1 and tn2 both "0" give 0.
int FrmDIagnose17::storedCare(const QString &tn1, const QString &tn2)
{
    const int first = int(leadingNumber(tn1));
    if (first == admission)
        return admission;
    if (first == outpatient || int(leadingNumber(tn2)) == 1)
        return outpatient;
    return 0;
}

FrmDIagnose17::FrmDIagnose17(QWidget *parent) : CertificateWindow(medicalAidReferral, parent)
{
    for (int i = 0; i < 8; ++i)
        DiagText.append(new QLineEdit);
    insuredResident = new MaskedField(QStringLiteral("######-#######"));
    DiagCombo = {new DateField, new DateField, new DateField};
    DiagOption = {new QRadioButton(QStringLiteral("1.입원")), new QRadioButton(QStringLiteral("2.외래"))};

    place(DiagText[0], QStringLiteral("보호기관기호"), 1410, 1380, 1800, 300);
    place(DiagText[1], QStringLiteral("보호기관명칭"), 4950, 1380, 4260, 300);
    place(DiagText[2], QStringLiteral("진료증번호"), 1410, 1710, 1800, 300);
    place(DiagText[7], QStringLiteral("대상자 구분"), 4950, 1710, 2500, 300);
    place(DiagText[3], QStringLiteral("세대주 성명"), 1410, 2040, 1800, 300);
    place(insuredResident, QStringLiteral("주민등록번호"), 4950, 2040, 2100, 300);
    place(DiagText[4], QStringLiteral("수진자  성명"), 1410, 2370, 1800, 300);
    // The window's own resident field is moved beside the patient's name and stores tt40;
    // insuredResident is the head of household's and stores tt39.
    moveResidentField(QStringLiteral("주민등록번호"), QStringLiteral("######-#######"), 4950, 2370, 2100, 300);
    place(DiagText[5], QStringLiteral("주소"), 1410, 2700, 7800, 300);
    place(DiagText[6], QString(), 1410, 3000, 7800, 300);
    place(DiagSpread[0], QStringLiteral("상  병  명"), 1410, 3360, 7800, 1000);
    place(DiagCombo[0], QStringLiteral("진 료 기 간"), 1410, 4450, 1700, 300);
    auto *until = new QLabel(QStringLiteral("~"), this);
    until->setAlignment(Qt::AlignCenter);
    until->setGeometry(twipsRect(3110, 4450, 300, 300));
    place(DiagCombo[1], QString(), 3410, 4450, 1700, 300);
    place(DiagOption[0], QStringLiteral("진 료 구 분"), 6450, 4450, 1000, 300, 1200);
    place(DiagOption[1], QString(), 7500, 4450, 1000, 300);
    place(DiagSpread[1], QStringLiteral("병      력\n\n(현질환과\n관련성있는\n주증상과 경과)"), 1410, 4800, 7800, 1900);
    // The lines below set DiagSheet[1] (history) and DiagSheet[2] (clinical tests) up, so they
    // have to run after this grid has been added.
    place(addGrid(4, 1), QStringLiteral("  임상검사\n유무 및 결과"), 1410, 6800, 7800, 1100);
    DiagSheet[1]->setColumnWidth(1, 130);
    DiagSheet[1]->setText(1, 0, QStringLiteral("병  력 (현질환과 관련성있는 주증상과 경과)"));
    DiagSheet[2]->setColumnWidth(1, 130);
    DiagSheet[2]->setText(1, 0, QStringLiteral("임상검사 유무 및 결과"));
    auto *statement = new QLabel(
        QStringLiteral("의료보호법 시행 규칙 (제 16조, 제 18조, 제 19조)의 규정에 의하여 위와같이 진료를 의뢰합니다."), this);
    statement->setWordWrap(true);
    statement->setGeometry(twipsRect(90, 8000, 9120, 500));
    place(DiagCombo[2], QStringLiteral("발 행 일 자"), 6240, 8600, 1700, 300);
    placeFooter();

    // The options are grouped only after both are placed, and initialise runs last, so every
    // member the overrides touch exists by then.
    care = new OptionGroup(DiagOption, this);
    initialise();
}

// Three panel lines are stacked 330 twips apart from 9000: doctor (Setup text 11) at 9000, licence
// (3) at 9330 and institution (6) at 9660. Panel 1 stays hidden, and printCells() prints panels 0,
// 3 and 2 on rows 29 to 31.
void FrmDIagnose17::placeFooter()
{
    const auto s = [](int code) { return Setup::text(code); };
    const QList<QPair<int, QString>> lines{
        {0, QStringLiteral("담당의사 : ") + s(11) + QStringLiteral("   인")},
        {3, QStringLiteral("면허번호 :  제") + s(3) + QStringLiteral("  호")},
        {2, QStringLiteral("의료기관 명칭 : ") + s(6)}};
    int top = 9000;
    for (const auto &[panel, text] : lines) {
        DiagPanel[panel]->setText(text);
        DiagPanel[panel]->setGeometry(twipsRect(4000, top, 5200, 300));
        top += 330;
    }
    DiagPanel[1]->hide();
}

FieldMap FrmDIagnose17::fields()
{
    Sheet &diagnoses = *DiagSheet[0];
    FieldMap map{textField(QStringLiteral("tt1"), DiagText[3]),      textField(QStringLiteral("tt2"), DiagText[4]),
                 textField(QStringLiteral("tt11"), DiagText[5]),     textField(QStringLiteral("tt12"), DiagText[6]),
                 textField(QStringLiteral("tt36"), DiagText[0]),     textField(QStringLiteral("tt37"), DiagText[1]),
                 textField(QStringLiteral("tt38"), DiagText[2]),     maskedField(QStringLiteral("tt39"), insuredResident),
                 maskedField(QStringLiteral("tt40"), residentField()), dateField(QStringLiteral("tt41"), DiagCombo[0]),
                 dateField(QStringLiteral("tt42"), DiagCombo[1]),    dateField(QStringLiteral("tt43"), DiagCombo[2]),
                 // The class of beneficiary has no column of the form's own: it keeps a free one wide enough for
                 // the longest class ("보호2종 장애2차(입원)", 21 bytes).
                 textField(QStringLiteral("tt16"), DiagText[7])};
    map += cellFields(3, diagnoses, 1, 1, 3);       // tt3..tt5 codes
    map += cellFields(13, diagnoses, 2, 1, 3);      // tt13..tt15 names
    map += cellFields(19, *DiagSheet[1], 1, 1, 7);  // tt19..tt25 history
    map += cellFields(26, *DiagSheet[2], 1, 1, 4);  // tt26..tt29 clinical tests
    // tt30 is the form's fifth test line, which the window does not have: stored blank. The care is written as
    // tn1 = 1 (admission) or tn2 = 1 (outpatient), and read back from both (showStoredFields).
    const auto none = [](const QString &) {};
    // These entries have no setter because nothing is loaded into them. With outpatient chosen, a
    // save writes tn1 = 0 and tn2 = 1; with no choice it writes 0 to both.
    map += {{QStringLiteral("tt30"), [] { return QString(); }, none},
            {QStringLiteral("tn1"), [this] { return QString::number(care->value() == admission ? 1 : 0); }, none},
            {QStringLiteral("tn2"), [this] { return QString::number(care->value() == outpatient ? 1 : 0); }, none}};
    return map;
}

void FrmDIagnose17::showStoredFields()
{
    // The base restores the mapped fields first; the care is then rebuilt from the same Diagnose
    // record buffer.
    CertificateWindow::showStoredFields();
    const RecordBuffer &buffer = Buffer(Table::Diagnose);
    care->setValue(storedCare(buffer.text(QStringLiteral("tn1")), buffer.text(QStringLiteral("tn2"))));
}

PrintCells FrmDIagnose17::printCells()
{
    // Each cell holds a lambda, so the widgets are read when the sheet is printed and not when the
    // list is built.
    const auto text = [this](int i) { return [this, i] { return DiagText[i]->text().trimmed(); }; };
    // A resident number as the form writes it: its first 6 characters, "-", the next 7.
    const auto dashed = [](MaskedField *field) {
        return [field] {
            const QString number = field->value().trimmed();
            // "8001011234567" prints as "800101-1234567". An empty field still prints "-".
            return number.left(6) + u'-' + number.mid(6, 7);
        };
    };
    const auto issued = [this](int from, int length, const QString &unit) {
        // Cuts the year from characters 0 to 3, the month from 5 to 6 and the day from 8 to 9 of
        // the issue date's text, then appends the unit.
        return [this, from, length, unit] { return DiagCombo[2]->text().mid(from, length) + unit; };
    };
    PrintCells cells{
        {.row = 4, .col = 3, .text = text(0)},
        {.row = 4, .col = 6, .text = text(1)},
        {.row = 5, .col = 3, .text = text(2)},
        {.row = 5, .col = 6, .text = text(7)},
        {.row = 6, .col = 3, .text = text(3)},
        {.row = 6, .col = 6, .text = text(5)},
        {.row = 8, .col = 6, .text = text(6)},
        {.row = 8, .col = 3, .text = dashed(insuredResident)},
        {.row = 9, .col = 3, .text = text(4)},
        {.row = 9, .col = 6, .text = dashed(residentField())},
        {.row = 13, .col = 3, .text = [this] { return DiagCombo[0]->text(); }},
        {.row = 13, .col = 5, .text = [this] { return DiagCombo[1]->text(); }},
        {.row = 13, .col = 7, .text = [this] {
             return care->value() == admission ? QStringLiteral("● 1.입원   ") : QStringLiteral("○ 1.입원");
         }},
        {.row = 13, .col = 8, .text = [this] {
             return care->value() == outpatient ? QStringLiteral("● 2.외래") : QStringLiteral("○ 2.외래");
         }},
        {.row = 28, .col = 4, .text = issued(0, 4, QStringLiteral(" 년"))},
        {.row = 28, .col = 5, .text = issued(5, 2, QStringLiteral(" 월"))},
        {.row = 28, .col = 6, .text = issued(8, 2, QStringLiteral(" 일"))},
        {.row = 29, .col = 4, .text = [this] { return DiagPanel[0]->text(); }},
        {.row = 30, .col = 4, .text = [this] { return DiagPanel[3]->text(); }},
        {.row = 31, .col = 4, .text = [this] { return DiagPanel[2]->text(); }},
    };
    // Diagnosis row i goes to print row 9 + i: the name (column 2) in column 3 and the code
    // (column 1) in column 7. The history lines follow on rows 14 to 20, and the tests on rows 21
    // to 24.
    for (int i = 1; i <= 3; ++i) {
        cells.append({.row = 9 + i, .col = 3, .text = [this, i] { return DiagSheet[0]->text(2, i).trimmed(); }});
        cells.append({.row = 9 + i, .col = 7, .text = [this, i] { return DiagSheet[0]->text(1, i).trimmed(); }});
    }
    for (int i = 1; i <= 7; ++i)
        cells.append({.row = 13 + i, .col = 3, .text = [this, i] { return DiagSheet[1]->text(1, i).trimmed(); }});
    for (int i = 1; i <= 4; ++i)
        cells.append({.row = 20 + i, .col = 3, .text = [this, i] { return DiagSheet[2]->text(1, i).trimmed(); }});
    return cells;
}

void FrmDIagnose17::resetKindFields()
{
    for (QLineEdit *text : std::as_const(DiagText))
        text->clear();
    insuredResident->clear();
    for (DateField *date : std::as_const(DiagCombo))
        date->setDate(Clock::today());
    care->clear();
}

// Fills the head, then the class line, and then settles the care. A cover that is not a
// medical-aid class clears the care and warns. A non-inpatient class forces admission. An
// inpatient class keeps admission but drops outpatient: cover "9" with outpatient chosen leaves no
// care.
void FrmDIagnose17::showPatient(const PatientHead &patient)
{
    showInsuredHead(patient, DiagText, insuredResident);
    const AidClass aid = aidClass(patient.insuranceClass);
    DiagText[7]->setText(aid.text);
    if (!aid.medicalAid) {
        care->clear();
        messages().show({QStringLiteral("의료보호 환자가 아닙니다!!"), QStringLiteral("보험구분 확인"),
                         MessageButtons::Ok, MessageIcon::Warning});
    } else if (!aid.keepsCare) {
        care->setValue(aid.care);
    } else if (care->value() == outpatient) {
        care->clear();
    }
}

void FrmDIagnose17::enterAction(QWidget *field)
{
    // "?" in the institution's code picks an insurer; an address ending in "?" picks a post code's address by it.
    if (field == DiagText[0] && DiagText[0]->text().trimmed() == QStringLiteral("?")) {
        const PickedCode insurer = pickFromCodeData(CodePick::Insurer);
        DiagText[0]->setText(insurer.code);
    }
    // The "?" is dropped either way: the post code's name replaces the text when something is
    // picked, and otherwise the rest of the text stays.
    if (field == DiagText[5] && DiagText[5]->text().trimmed().endsWith(u'?')) {
        const QString part = DiagText[5]->text().trimmed().chopped(1);
        const PickedCode post = pickFromCodeData(CodePick::PostCode, part);
        DiagText[5]->setText(post.picked() ? post.name : part);
    }
    // The institution's code brings its name from the insurers' table.
    const QString code = DiagText[0]->text().trimmed();
    if (field == DiagText[0] && !code.isEmpty() && FindRecord(Table::Johap, code, JohapDb(), 1))
        DiagText[1]->setText(Buffer(Table::Johap).text(QStringLiteral("Nm")));
}

QWidget *FrmDIagnose17::firstTextField() const
{
    return DiagText[0];
}

QList<QPair<QWidget *, QWidget *>> FrmDIagnose17::enterOrder() const
{
    // The chain runs from the year-number field through the institution, card, head of household,
    // both resident numbers and the address into the diagnosis sheet. The class line (DiagText[7])
    // is not in it.
    return {{yearNumberField(), DiagText[0]}, {DiagText[0], DiagText[1]},     {DiagText[1], DiagText[2]},
            {DiagText[2], DiagText[3]},       {DiagText[3], insuredResident}, {insuredResident, DiagText[4]},
            {DiagText[4], residentField()},   {residentField(), DiagText[5]}, {DiagText[5], DiagText[6]},
            {DiagText[6], DiagSpread[0]}};
}

} // namespace qam
