/*
 * Builds the treatment confirmation window: patient particulars, a diagnosis grid, the treatment
 * period, ten remark lines, the issue date and six clinic lines. The clinic lines are QLabels
 * built once from Setup in the constructor, and they are printed from those labels. fields()
 * spreads the two grids over numbered columns tt11 to tt33, around the columns that hold single
 * fields. printCells() places everything in column 2 of the print sheet, one row per line.
 */
#include "FrmDiagnose14.h"

#include "core/Setup.h"
#include "core/seams/Clock.h"
#include "framework/certificate/PhrasePanel.h"
#include "framework/patient/PatientIdentification.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qam {

namespace {
// diagnosisRows 6 and textRows 10 match the six-line and ten-line loops in fields() and
// printCells().
const CertificateKind treatmentConfirmation{
    .kind = QStringLiteral("14"),
    .caption = QStringLiteral("진료확인서"),
    .headCaption = QStringLiteral("진료확인서"),
    .printName = QStringLiteral("진료확인서"),
    .footer = FooterStyle::Own, // the clinic's lines of the form's own
    .diagnosisRows = 6,
    .textRows = 10,
    .textColumns = 1,
    .phraseColumn = 1,
    .issuedList = {.dateColumn = QStringLiteral("tt41"), .nameColumn = QStringLiteral("tt1"), .byNumber = true,
                   .spareRows = 50},
    .namedColumnsOnly = true,
    .upMovesBack = true,
    .yearNumberCaption = QStringLiteral("일련번호"),
    .yearNumberMessage = QStringLiteral("일련번호를 정확히 입력하세요"),
};
} // namespace

FrmDiagnose14::FrmDiagnose14(QWidget *parent) : CertificateWindow(treatmentConfirmation, parent)
{
    // Indexes 0 to 2: address, name, sex.
    for (int i = 0; i < 3; ++i)
        DiagText.append(new QLineEdit);
    birth = new MaskedField(QStringLiteral("####-##-##"));
    DiagDate = {new DateField, new DateField, new DateField};

    place(DiagText[0], QStringLiteral("주  소"), 1410, 1380, 7800, 300);
    place(DiagText[1], QStringLiteral("성  명"), 1410, 1710, 1800, 300);
    place(DiagText[2], QStringLiteral("성  별"), 4150, 1710, 600, 300, 700);
    moveResidentField(QStringLiteral("주민번호"), QStringLiteral("######-#######"), 6700, 1710, 2100, 300, 1000);
    place(birth, QStringLiteral("생년월일"), 1410, 2040, 1400, 300);
    place(DiagSpread[0], QStringLiteral("병  명"), 1410, 2400, 7800, 1500);
    // Static text between the date fields, parented to the window and placed directly rather than
    // through place().
    const auto fixed = [this](const QString &text, int left, int top, int width) {
        auto *label = new QLabel(text, this);
        label->setGeometry(twipsRect(left, top, width, 300));
    };
    place(new QLabel(QStringLiteral("위 사람은")), QStringLiteral("확인사항"), 1410, 4000, 900, 300);
    place(DiagDate[0], QString(), 2350, 4000, 1700, 300);
    fixed(QStringLiteral("부터"), 4100, 4000, 500);
    place(DiagDate[1], QString(), 4650, 4000, 1700, 300);
    fixed(QStringLiteral("까지"), 6400, 4000, 500);
    fixed(QStringLiteral("본원에서 진료받은 사실이 있음."), 2350, 4330, 4000);
    place(DiagSpread[1], QStringLiteral("특기사항"), 1410, 4700, 7800, 2400);
    remarks().setColumnWidth(1, 135);
    remarks().setText(1, 0, QStringLiteral("특기사항"));
    place(DiagDate[2], QStringLiteral("발행일"), 1410, 7200, 1700, 300);

    // The clinic lines read Setup only here, so later changes to the setup do not reach a window
    // that is already built.
    const auto s = [](int code) { return Setup::text(code); };
    const QStringList clinic{QStringLiteral("  의료기관 주소 : ") + s(8) + u' ' + s(9),
                             QStringLiteral("  의료기관 명칭 : ") + s(6),
                             QStringLiteral("  전화번호 : ") + s(10),
                             QStringLiteral("  면허번호 : 제 ") + s(3) + u'호',
                             QStringLiteral("  전문의번호 : 제 ") + s(5) + u'호',
                             QStringLiteral("  의사성명 : ") + s(11) + QStringLiteral(" (서명 또는 날인)")};
    for (int i = 0; i < clinic.size(); ++i) {
        auto *line = new QLabel(clinic.at(i), this);
        // Named PanelDiag9 to PanelDiag14.
        line->setObjectName(QStringLiteral("PanelDiag%1").arg(9 + i));
        // Rows are 330 twips apart, so the sixth line starts at 7650 + 5 × 330 = 9300.
        line->setGeometry(twipsRect(1410, 7650 + 330 * i, 7800, 300));
        PanelDiag.append(line);
    }
    // The base panels are hidden because these six lines take their place.
    for (QLabel *panel : std::as_const(DiagPanel))
        panel->hide();
    // A picked phrase takes the first blank remark line; the ten lines do not grow.
    phrases()->fillFirstBlankLine([] {});
    initialise();
}

// Single fields take tt1 to tt5, tt31, tt39 and tt41, and the grids fill the numbers between.
// Diagnosis names 5 and 6 go to tt33 and tt32 in that order; swapping them would read stored lines
// into the wrong rows.
FieldMap FrmDiagnose14::fields()
{
    Sheet &diagnoses = *DiagSheet[0];
    FieldMap map{textField(QStringLiteral("tt1"), DiagText[1]),  textField(QStringLiteral("tt2"), DiagText[2]),
                 maskedField(QStringLiteral("tt3"), birth),       dateField(QStringLiteral("tt4"), DiagDate[0]),
                 dateField(QStringLiteral("tt5"), DiagDate[1]),   textField(QStringLiteral("tt31"), DiagText[0]),
                 maskedField(QStringLiteral("tt39"), residentField()), dateField(QStringLiteral("tt41"), DiagDate[2])};
    map += cellFields(11, remarks(), 1, 1, 10);  // tt11..tt20
    map += cellFields(21, diagnoses, 1, 1, 6);   // tt21..tt26 codes
    map += cellFields(27, diagnoses, 2, 1, 4);   // tt27..tt30 names 1-4
    // Name 5 keeps a column of its own: tt31 is the address.
    map += {cellField(QStringLiteral("tt33"), diagnoses, 2, 5), cellField(QStringLiteral("tt32"), diagnoses, 2, 6)};
    return map;
}

PrintCells FrmDiagnose14::printCells()
{
    // Every printed patient value is trimmed.
    const auto text = [this](int i) { return DiagText[i]->text().trimmed(); };
    PrintCells cells{
        {.row = 4, .col = 2, .text = [text] { return QStringLiteral("주  소 : ") + text(0); }},
        {.row = 5, .col = 2, .text = [text] { return QStringLiteral("성  명 : ") + text(1); }},
        {.row = 6, .col = 2, .text = [text] { return QStringLiteral("성  별 : ") + text(2); }},
        {.row = 7, .col = 2, .text = [this] {
             // The resident number prints in its mask, "######-#######".
             return QStringLiteral("주민번호 : ") + MaskedField::formatted(residentField()->mask(), residentField()->value());
         }},
        {.row = 8, .col = 2, .text = [this] { return QStringLiteral("생년월일 : ") + koreanDate(birth->value()); }},
        {.row = 17, .col = 2, .text = [this] {
             return QStringLiteral("  위 사람은 ") + koreanDate(DiagDate[0]->text()) + QStringLiteral(" 부터 ")
                    + koreanDate(DiagDate[1]->text()) + QStringLiteral(" 까지");
         }},
    };
    // Only the diagnosis names print, in rows 10 to 15; the codes are stored but not printed.
    for (int i = 1; i <= 6; ++i)
        cells.append({.row = 9 + i, .col = 2, .text = [this, i] { return DiagSheet[0]->text(2, i).trimmed(); }});
    // Rows 20 to 33 take the remarks. Rows past the grid's maxRows print only the two-space
    // indent, and the check keeps text() from being asked for rows the grid does not have.
    for (int j = 1; j <= 14; ++j)
        cells.append({.row = 19 + j, .col = 2, .text = [this, j] {
                          return QStringLiteral("  ") + (j <= remarks().maxRows() ? remarks().text(1, j).trimmed() : QString());
                      }});
    cells.append({.row = 32, .col = 2, .text = [this] { return koreanDate(DiagDate[2]->text()); }}); // after the remarks
    // The clinic lines print in rows 34 to 39, exactly as the labels show them.
    for (int i = 0; i < PanelDiag.size(); ++i)
        cells.append({.row = 34 + i, .col = 2, .text = [this, i] { return PanelDiag[i]->text(); }});
    return cells;
}

// All three dates, the issue date included, start at today.
void FrmDiagnose14::resetKindFields()
{
    for (QLineEdit *text : std::as_const(DiagText))
        text->clear();
    birth->clear();
    for (DateField *date : std::as_const(DiagDate))
        date->setDate(Clock::today());
}

void FrmDiagnose14::showPatient(const PatientHead &patient)
{
    DiagText[0]->setText((patient.address1 + u' ' + patient.address2).trimmed());
    DiagText[1]->setText(patient.name);
    DiagText[2]->setText(patient.sex);
    // An invalid birth date clears the field, so the previous patient's birth date does not
    // remain.
    birth->setValue(patient.birth.isValid() ? patient.birth.toString(QStringLiteral("yyyyMMdd")) : QString());
}

QWidget *FrmDiagnose14::firstTextField() const
{
    return DiagText[0];
}

QList<QPair<QWidget *, QWidget *>> FrmDiagnose14::enterOrder() const
{
    // The chain runs from the chart to the serial number, through the particulars and the period,
    // and ends at the remarks grid; the resident number, the diagnosis grid and the issue date are
    // not in it.
    return {{chartField(), yearNumberField()}, {yearNumberField(), DiagText[0]}, {DiagText[0], DiagText[1]},
            {DiagText[1], DiagText[2]},        {DiagText[2], birth},             {birth, DiagDate[0]},
            {DiagDate[0], DiagDate[1]},        {DiagDate[1], DiagSpread[1]}};
}

} // namespace qam
