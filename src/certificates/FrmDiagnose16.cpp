/*
 * Builds, stores and prints the English certificate II, kind 16, whose vaccine doses come from a
 * VaccinationGrid rather than from the certificate's own columns. The constructor lays out the
 * lines, the sex boxes, the dates and the dose grid in twips, then calls initialise(). fields()
 * binds the typed lines and the certifier's grid to tt and tn columns. patientEntered() loads a
 * chart's doses into the grid, and preparePrintSheet() writes them into the print sheet's vaccine
 * block alongside the cells from printCells(). resetKindFields() empties the lines, the boxes, the
 * birth date and the doses.
 */
#include "FrmDiagnose16.h"

#include "core/seams/Clock.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace qam {

namespace {
// The issued list takes its date from tt41 (the issue date) and its name from tt1 (the name line).
const CertificateKind englishCertificate2{
    .kind = QStringLiteral("16"),
    .caption = QStringLiteral("영문진단서 (II)"),
    .headCaption = QStringLiteral("MEDICAL CERTIFICATION"),
    .printName = QStringLiteral("영문진단서 II"),
    .footer = FooterStyle::Own, // the certifier's lines are the form's own
    .diagnosisRows = 0,
    .textRows = 3,
    .textColumns = 1,
    .phraseColumn = 1, // phrases go to the certifier's lines
    .issuedList = {.dateColumn = QStringLiteral("tt41"), .nameColumn = QStringLiteral("tt1"), .byNumber = true,
                   .spareRows = 50, .headingSorts = false},
    .namedColumnsOnly = true,
    .nameLanguage = false,
    .yearNumberLoads = false,
    .resetClearsChart = true,
    .textKeptOnReset = true,
    .printQuestion = QStringLiteral("영문진단서 II 를 출력합니다"),
    .printTitle = QStringLiteral("영문진단서출력"),
    .nothingToDeleteMessage = QStringLiteral("삭제할 환자를 선택해 주세요"),
};
} // namespace

// The female check comes first, so both ticked prints "([ ]M,[V]F)"; neither ticked prints both
// boxes blank.
QString FrmDiagnose16::sexMark(bool male, bool female)
{
    if (female)
        return QStringLiteral("([ ]M,[V]F)");
    return male ? QStringLiteral("([V]M,[ ]F)") : QStringLiteral("([ ]M,[ ]F)");
}

FrmDiagnose16::FrmDiagnose16(QWidget *parent) : CertificateWindow(englishCertificate2, parent)
{
    // Eleven lines, indexed as the header lists; fields(), printCells() and enterOrder() depend on
    // these indices.
    for (int i = 0; i < 11; ++i)
        Text.append(new QLineEdit);
    Check = {new QCheckBox(QStringLiteral("M,")), new QCheckBox(QStringLiteral("F )"))};
    SSDate = {new DateField, new DateField};
    SSDate[0]->setDate(Clock::today());
    // Unlike the kind 15 helper, this one returns the label, so a caller can restyle it, as the
    // centred history heading does.
    const auto fixed = [this](const QString &text, int left, int top, int width) {
        auto *label = new QLabel(text, this);
        label->setGeometry(twipsRect(left, top, width, 300));
        return label;
    };

    place(SSDate[0], QStringLiteral("Date :"), 7500, 1380, 1700, 300, 800);
    fixed(QStringLiteral("To Whom It May Concern"), 90, 1380, 3000);
    place(Text[0], QString(), 90, 1710, 9120, 300);
    place(Text[1], QString(), 90, 2010, 9120, 300);
    place(Text[2], QStringLiteral("Name :"), 1800, 2370, 3000, 300, 1700);
    fixed(QStringLiteral("Sex : ("), 5000, 2370, 700);
    place(Check[0], QString(), 5700, 2370, 700, 300);
    place(Check[1], QString(), 6400, 2370, 800, 300);
    place(SSDate[1], QStringLiteral("Date of Birth :"), 1800, 2700, 1700, 300, 1700);
    place(Text[3], QStringLiteral("Home Address :"), 1800, 3030, 7410, 300, 1700);
    auto *history = fixed(QStringLiteral("MEDICAL HISTORY"), 90, 3390, 9120);
    history->setAlignment(Qt::AlignCenter);
    fixed(QStringLiteral("*Vaccination History"), 90, 3690, 3000);
    // The grid's second size counts one vaccine column plus one column per dose shown.
    SheetView *grid = addGrid(2, 1 + VaccinationGrid::shownDoses);
    place(grid, QString(), 90, 3990, 9120, 3030);
    // Seven ordinal headings are passed, one for each dose column.
    m_vaccinations = std::make_unique<VaccinationGrid>(
        s_Date(), VaccinationGrid::Headings{QStringLiteral("Vaccine"), 4, QStringLiteral("          Dates"),
                                            {QStringLiteral("1st"), QStringLiteral("2nd"), QStringLiteral("3rd"),
                                             QStringLiteral("4th"), QStringLiteral("5th"), QStringLiteral("6th"),
                                             QStringLiteral("7th")}});
    place(Text[4], QStringLiteral("Tb skin test :"), 1800, 7100, 1800, 300, 1700);
    place(Text[5], QStringLiteral("Blood Type :"), 6000, 7100, 1800, 300, 1300);
    // The skin test and blood type lines take at most 12 characters each.
    Text[4]->setMaxLength(12);
    Text[5]->setMaxLength(12);
    place(Text[6], QStringLiteral("Past Medical History :"), 2400, 7430, 6810, 300, 2300);
    place(Text[7], QString(), 2400, 7730, 6810, 300);
    place(Text[8], QStringLiteral("Family History :"), 2400, 8060, 6810, 300, 2300);
    place(Text[9], QString(), 2400, 8360, 6810, 300);
    place(Text[10], QString(), 2400, 8660, 6810, 300);
    place(DiagSpread[1], QString(), 90, 9020, 9120, 1000);
    certifier().setColumnWidth(1, 150);
    certifier().setText(1, 0, QStringLiteral("Certified by / Address"));
    for (QLabel *panel : std::as_const(DiagPanel))
        panel->hide();
    hideResidentField(); // the form has no resident number; the patient lookup still fills it for sex and birth
    initialise();
}

// tt28 and tt29 hold the addressee lines and tt1 the name; the vaccine doses are not among these
// columns.
FieldMap FrmDiagnose16::fields()
{
    FieldMap map{textField(QStringLiteral("tt1"), Text[2]),    textField(QStringLiteral("tt2"), Text[4]),
                 textField(QStringLiteral("tt3"), Text[5]),    textField(QStringLiteral("tt11"), Text[3]),
                 textField(QStringLiteral("tt28"), Text[0]),   textField(QStringLiteral("tt29"), Text[1]),
                 dateField(QStringLiteral("tt41"), SSDate[0]), dateField(QStringLiteral("tt42"), SSDate[1]),
                 checkField(QStringLiteral("tn1"), Check[0], CheckStore::OneZero),
                 checkField(QStringLiteral("tn2"), Check[1], CheckStore::OneZero)};
    // Past history (Text[6], Text[7]) and family history (Text[8] to Text[10]) fill tt31 to tt35
    // in a single run.
    for (int i = 0; i < 5; ++i)
        map += textField(QStringLiteral("tt%1").arg(31 + i), Text[6 + i]);
    map += cellFields(16, certifier(), 1, 1, 3); // tt16..tt18
    return map;
}

// Each cell reads its line only when printing asks for it; rows 11 to 36 are left to the vaccine
// block.
PrintCells FrmDiagnose16::printCells()
{
    const auto text = [this](int i) { return [this, i] { return Text[i]->text().trimmed(); }; };
    PrintCells cells{
        {.row = 5, .col = 8, .text = [this] { return SSDate[0]->text(); }},
        {.row = 6, .col = 2, .text = text(0)},
        {.row = 7, .col = 2, .text = text(1)},
        {.row = 8, .col = 3, .text = text(2)},
        {.row = 8, .col = 6, .text = [this] { return sexMark(Check[0]->isChecked(), Check[1]->isChecked()); }},
        {.row = 9, .col = 3, .text = [this] { return SSDate[1]->text(); }},
        {.row = 10, .col = 3, .text = text(3)},
        {.row = 37, .col = 3, .text = text(4)},
        {.row = 37, .col = 8, .text = text(5)},
        {.row = 39, .col = 2, .text = text(6)},
        {.row = 40, .col = 2, .text = text(7)},
    };
    // Family history goes on rows 42 to 44 in column 2, and the certifier's three lines on rows 45
    // to 47 in column 3.
    for (int i = 0; i < 3; ++i) {
        cells.append({.row = 42 + i, .col = 2, .text = text(8 + i)});
        cells.append({.row = 45 + i, .col = 3, .text = [this, i] { return certifier().text(1, i + 1).trimmed(); }});
    }
    return cells;
}

// Writes the doses from row 17 through 20 rows, that is rows 17 to 36, which ends just above the
// skin test line on row 37.
void FrmDiagnose16::preparePrintSheet(Sheet &sheet)
{
    m_vaccinations->print(sheet, blockFirstRow, blockRows, 2, 3);
}

void FrmDiagnose16::resetKindFields()
{
    for (QLineEdit *text : std::as_const(Text))
        text->clear();
    // The next patient's sex, birth date and doses, or none: never the last patient's.
    for (QCheckBox *box : std::as_const(Check))
        box->setChecked(false);
    SSDate[1]->clear();
    // Without this, the last patient's doses would stay in the grid until another chart is
    // entered.
    m_vaccinations->clearDates();
}

void FrmDiagnose16::showPatient(const PatientHead &patient)
{
    Text[2]->setText(patient.name);
    Text[3]->setText(patient.address1);
    // Sex and birth date from the resident number; neither when it does not say (never "M" and today).
    Check[0]->setChecked(patient.sex == QStringLiteral("남"));
    Check[1]->setChecked(patient.sex == QStringLiteral("여"));
    if (patient.birth.isValid())
        SSDate[1]->setDate(patient.birth);
    else
        SSDate[1]->clear();
}

// Loads the doses recorded for this chart into the grid.
void FrmDiagnose16::patientEntered(const QString &chart)
{
    m_vaccinations->show(chart);
}

QWidget *FrmDiagnose16::firstTextField() const
{
    return Text[0];
}

// Enter moves from the year-number field to the first addressee line, then down the lines in index
// order to Text[10].
QList<QPair<QWidget *, QWidget *>> FrmDiagnose16::enterOrder() const
{
    QList<QPair<QWidget *, QWidget *>> order{{yearNumberField(), Text[0]}};
    for (int i = 0; i < 10; ++i)
        order.append(qMakePair<QWidget *, QWidget *>(Text[i], Text[i + 1]));
    return order;
}

} // namespace qam
