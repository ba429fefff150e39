/*
 * Builds the neuropsychiatry chart window from one table, form, which gives each line edit its
 * caption, place, stored column and print cell. The constructor makes one QLineEdit per table row
 * in order, so DiagText[i] always matches form[i], and fields(), printCells() and enterOrder()
 * walk the same indexes. A hidden DateField stands in as the issue date and is set to today on
 * reset. showPatient() refills the rows that have no column from the patient master each time.
 */
#include "FrmDiagnose13.h"

#include "core/Setup.h"
#include "core/seams/Clock.h"
#include "framework/patient/PatientIdentification.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qam {

namespace {
// diagnosisRows and textRows are 0, so all content lives in the table's line edits.
const CertificateKind psychiatryChart{
    .kind = QStringLiteral("13"),
    .caption = QStringLiteral("신경정신과 챠트화면"),
    .headCaption = QStringLiteral("신 경 정 신 과"),
    .printName = QStringLiteral("정신과 챠트"),
    .footer = FooterStyle::Own, // none: the doctor is a field of the form
    .diagnosisRows = 0,
    .textRows = 0,
    .phraseColumn = 0, // the phrase list inserts nothing here
    .issuedList = {.dateColumn = QStringLiteral("tt43"), .nameColumn = QStringLiteral("tt1"), .byNumber = true,
                   .spareRows = 50},
    .nameLanguage = false,
    .keyedByChart = true,
    .upMovesBack = true,
};

// Each field: its caption, its place (twips: left, top, width, caption width), its stored column ("" when the
// patient master gives it each time) and its print cell (col, row; 0 when it prints with others).
struct FormField {
    const char *caption;
    int left, top, width, captionWidth;
    // An empty string keeps the field out of fields(), so the field is never stored.
    const char *column;
    // col 0 keeps the field out of the loop in printCells(); such rows print joined with others.
    int col, row;
};
// The indented history rows start at 2310 and are 6900 wide, so they end at 9210, like the full
// rows at 1410 + 7800.
constexpr int wide = 6900, indent = 2310, labels = 2200;
// Row order matters: showPatient() writes rows 0, 1, 3 and 5 to 8, and impression, plan and doctor
// below are indexes into this table, so inserting a row shifts them all.
const FormField form[38] = {
    {"성    명", 1410, 1380, 1500, 1300, "tt1", 4, 4},
    {"성별", 3610, 1380, 500, 600, "", 7, 4},
    {"직장명", 4350, 1710, 4860, 800, "tt36", 8, 5},
    {"전화(집)", 1410, 2040, 2000, 1300, "", 4, 6},
    {"전화(직장)", 4950, 2040, 2000, 1000, "tt37", 8, 6},
    {"주    소", 1410, 2370, 7800, 1300, "", 4, 7},
    {"조합기호", 1410, 2700, 1500, 1300, "", 4, 8},
    {"조합명칭", 4350, 2700, 2300, 900, "", 7, 8},
    {"증번호", 7600, 2700, 1610, 700, "", 10, 8},
    {"주문제점", 1410, 3030, 7800, 1300, "tt11", 4, 9},
    {"내원동기", 1410, 3360, 7800, 1300, "tt12", 4, 10},
    {"병의시작시기", indent, 3690, wide, labels, "tt13", 5, 11},
    {"과거입원유무", indent, 4020, wide, labels, "tt14", 5, 12},
    {"최근유발요인", indent, 4350, wide, labels, "tt15", 5, 13},
    {"신체상태(기존질환유무)", indent, 4680, wide, labels, "tt16", 5, 14},
    {"직       업", indent, 5010, wide, labels, "tt17", 5, 15},
    {"사회적응상태", indent, 5340, wide, labels, "tt18", 5, 16},
    {"학       력", indent, 5670, wide, labels, "tt19", 5, 17},
    {"경 제  수 준", indent, 6000, wide, labels, "tt20", 5, 18},
    {"가 족  관 계", indent, 6330, wide, labels, "tt21", 5, 19},
    {"어머니-부", indent, 6660, wide, labels, "tt22", 5, 20},
    {"아버지-부", indent, 6990, wide, labels, "tt23", 5, 21},
    {"부 모  자 녀", indent, 7320, wide, labels, "tt24", 4, 22},
    {"외 형", 1410, 7650, 3200, 1300, "tt38", 4, 23},
    {"환  각", 5800, 7650, 3410, 900, "tt39", 8, 23},
    {"사 고", 1410, 7980, 3200, 1300, "tt40", 4, 24},
    {"지남력", 5800, 7980, 3410, 900, "tt25", 8, 24},
    {"감 정", 1410, 8310, 3200, 1300, "tt26", 4, 25},
    {"병  식", 5800, 8310, 3410, 900, "tt27", 8, 25},
    {"진단적인상", 1410, 8640, 7800, 1300, "tt28", 0, 0},
    {"", 1410, 8940, 7800, 1300, "tt29", 0, 0},
    {"   치료방안", 1410, 9270, 7800, 1300, "tt30", 0, 0},
    {"", 1410, 9570, 7800, 1300, "tt31", 0, 0},
    {"", 1410, 9870, 7800, 1300, "tt32", 0, 0},
    {"", 1410, 10170, 7800, 1300, "tt33", 0, 0},
    {"", 1410, 10470, 7800, 1300, "tt34", 0, 0},
    {"", 1410, 10770, 7800, 1300, "tt35", 0, 0},
    {"담당의사 :", 1410, 11100, 2000, 1300, "tt41", 7, 28},
};
// The impression spans rows 29 and 30 and the plan spans rows 31 to 36; printCells() joins each of
// them into one cell. The doctor is the last row, 37.
constexpr int impression = 29, plan = 31, doctor = 37;
} // namespace

FrmDiagnose13::FrmDiagnose13(QWidget *parent) : CertificateWindow(psychiatryChart, parent)
{
    for (const FormField &field : form) {
        auto *text = new QLineEdit;
        DiagText.append(text);
        // Every field is 300 twips high; the caption width comes from the table.
        place(text, QString::fromUtf8(field.caption), field.left, field.top, field.width, 300, field.captionWidth);
    }
    birth = new MaskedField(QStringLiteral("####-##-##"));
    place(birth, QStringLiteral("생년월일"), 1410, 1710, 1300, 300);
    moveResidentField(QStringLiteral("주민등록번호"), QStringLiteral("&&&&&&-&&&&&&&"), 6700, 1380, 2100, 300);
    // Parented to the window but hidden, it only gives issueDateField() a date.
    m_today = new DateField(this);
    m_today->hide();
    for (QLabel *panel : std::as_const(DiagPanel))
        panel->hide();
    // 11700 twips leaves room under the doctor line, which ends at 11100 + 300 = 11400.
    resize(width(), twips(11700));
    initialise();
}

FieldMap FrmDiagnose13::fields()
{
    // The birth date is stored as tt42; the loop then adds the 32 rows that have a column.
    FieldMap map{maskedField(QStringLiteral("tt42"), birth)};
    for (int i = 0; i < DiagText.size(); ++i)
        if (*form[i].column)
            map.append(textField(QString::fromLatin1(form[i].column), DiagText[i]));
    return map;
}

PrintCells FrmDiagnose13::printCells()
{
    // Each printed value is trimmed and led by one space.
    const auto spaced = [](const QString &text) { return u' ' + text.trimmed(); };
    // Joins count consecutive rows from first with CRLF, so several lines fill one multi-line
    // cell.
    const auto lines = [this, spaced](int first, int count) {
        QStringList joined;
        for (int i = first; i < first + count; ++i)
            joined.append(spaced(DiagText[i]->text()));
        return joined.join(QStringLiteral("\r\n"));
    };
    PrintCells cells{
        {.row = 3, .col = 10, .text = [this, spaced] { return spaced(dashedAfterSix(chartField()->text())); }},
        {.row = 4, .col = 9, .text = [this, spaced] { return spaced(dashedAfterSix(residentField()->value())); }},
        {.row = 5, .col = 4, .text = [this, spaced] {
             const QString digits = birth->value();
             // Expects eight digits, yyyyMMdd, as showPatient() writes them: "19800115" prints as
             // " 1980-01-15", and an empty value prints as " --".
             return spaced(digits.mid(0, 4) + u'-' + digits.mid(4, 2) + u'-' + digits.mid(6, 2));
         }},
        {.row = 26, .col = 4, .text = [lines] { return lines(impression, 2); }},
        {.row = 27, .col = 4, .text = [lines] { return lines(plan, 6); }},
    };
    // Only rows with a print column get a cell of their own; the impression and plan rows are
    // printed by the two joined cells above.
    for (int i = 0; i < DiagText.size(); ++i)
        if (form[i].col > 0)
            cells.append({.row = form[i].row, .col = form[i].col, .text = [this, spaced, i] { return spaced(DiagText[i]->text()); }});
    return cells;
}

void FrmDiagnose13::resetKindFields()
{
    for (QLineEdit *text : std::as_const(DiagText))
        text->clear();
    DiagText[doctor]->setText(Setup::text(11)); // the clinic's doctor, not the last chart's
    birth->clear();
    // The hidden date is reset to today for each new patient.
    m_today->setDate(Clock::today());
}

// The workplace and work phone rows, and the birth date when the master's date is invalid, are
// left as they are; resetKindFields() has already cleared them.
void FrmDiagnose13::showPatient(const PatientHead &patient)
{
    DiagText[0]->setText(patient.name);
    DiagText[1]->setText(patient.sex);
    DiagText[3]->setText(patient.telephone);
    if (patient.birth.isValid())
        birth->setValue(patient.birth.toString(QStringLiteral("yyyyMMdd")));
    // Trimmed so that a missing second address line leaves no trailing space.
    DiagText[5]->setText((patient.address1 + u' ' + patient.address2).trimmed());
    DiagText[6]->setText(patient.insurerCode);
    DiagText[7]->setText(patient.insurerName);
    DiagText[8]->setText(patient.cardNumber);
}

bool FrmDiagnose13::hasWhatToStore()
{
    // A chart is stored only when the name is not blank.
    return !DiagText[0]->text().trimmed().isEmpty();
}

QWidget *FrmDiagnose13::firstTextField() const
{
    return DiagText[0];
}

QList<QPair<QWidget *, QWidget *>> FrmDiagnose13::enterOrder() const
{
    QList<QPair<QWidget *, QWidget *>> order{{chartField(), DiagText[0]},   {DiagText[0], DiagText[1]},
                                            {DiagText[1], residentField()}, {residentField(), birth},
                                            {birth, DiagText[2]}};
    // The loop chains rows 2 to 37 in table order, so the master-filled rows 3 and 5 to 8 are
    // passed through too; the doctor's row then leads to DiagCom[0].
    for (int i = 2; i < doctor; ++i)
        order.append(qMakePair<QWidget *, QWidget *>(DiagText[i], DiagText[i + 1]));
    order.append(qMakePair<QWidget *, QWidget *>(DiagText[doctor], DiagCom[0]));
    return order;
}

} // namespace qam
