/*
 * Builds, stores and prints the English medical certificate, kind 15, on the shared
 * CertificateWindow machinery. The constructor creates fourteen lines, six tick boxes and two
 * dates, lays them out in twips and ends with initialise(). fields() binds each widget to a tt or
 * tn column, and printCells() gives each print cell a reader that runs when printing.
 * resetKindFields() and showPatient() empty and refill the patient's part between patients. The
 * addressee is read through two columns so that older records still show it.
 */
#include "FrmDiagnose15.h"

#include "core/RecordLayer.h"
#include "core/seams/Clock.h"
#include "data/catalogue/TableCatalogue.h"
#include "framework/patient/PatientIdentification.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qam {

namespace {
// The issued list takes its date from tt41 and its name from tt1, which fields() binds to the
// issue date and the name line.
const CertificateKind englishCertificate{
    .kind = QStringLiteral("15"),
    .caption = QStringLiteral("영 문 진 단 서"),
    .headCaption = QStringLiteral("MEDICAL CERTIFICATION"),
    .printName = QStringLiteral("영문진단서"),
    .footer = FooterStyle::Own, // the examiner's lines are the form's own
    .diagnosisRows = 0,
    .textRows = 3,
    .textColumns = 1,
    .phraseColumn = 1, // phrases go to the examiner's lines
    .issuedList = {.dateColumn = QStringLiteral("tt41"), .nameColumn = QStringLiteral("tt1"), .byNumber = true,
                   .spareRows = 50},
    .namedColumnsOnly = true,
    .nameLanguage = false,
    .yearNumberLoads = false,
    .resetClearsChart = true,
    .textKeptOnReset = true,
    .printQuestion = QStringLiteral("영문진단서를 출력합니다"),
    .printTitle = QStringLiteral("영문진단서출력"),
};

// Captions of Check[0] to Check[5] in order; fields() stores them as tn1 to tn6, and printCells()
// reads them in the pairs 0-1, 2-3 and 4-5.
const char *const boxes[] = {"M,", "F )", "Impression,", "Conclusion):", "Done,", "Proposed):"};

// The addressee is kept in a 60-byte column; certificates stored before kept it in the 12-byte tt2, which a
// save now empties. An empty new column shows what tt2 holds.
const QString addresseeColumn = QStringLiteral("tt12");
const QString oldAddresseeColumn = QStringLiteral("tt2");

FieldMap addresseeFields(QLineEdit *edit)
{
    Field addressee = textField(addresseeColumn, edit);
    // On load, a blank or all-space tt12 falls back to the text of tt2 in the Diagnose record
    // buffer; a non-blank tt12 is shown as stored, untrimmed.
    addressee.write = [edit](const QString &value) {
        edit->setText(value.trimmed().isEmpty() ? Buffer(Table::Diagnose).text(oldAddresseeColumn) : value);
    };
    // The old column always reads as an empty string and ignores what a load hands it, so only the
    // new column's writer fills the line.
    const Field old{oldAddresseeColumn, [] { return QString(); }, [](const QString &) {}};
    return {addressee, old};
}
} // namespace

// An unticked first box is always "[]", and no spaces are added. Traced: pairMark(true, "M",
// false, "F") gives "([V]M,[]F)"; pairMark(false, "Impression", true, "Conclusion", "[ ]") gives
// "([]Impression,[V]Conclusion)".
QString FrmDiagnose15::pairMark(bool first, const QString &firstCaption, bool second, const QString &secondCaption,
                               const QString &secondUnticked)
{
    const QString ticked = QStringLiteral("[V]");
    return u'(' + (first ? ticked : QStringLiteral("[]")) + firstCaption + u',' + (second ? ticked : secondUnticked)
           + secondCaption + u')';
}

FrmDiagnose15::FrmDiagnose15(QWidget *parent) : CertificateWindow(englishCertificate, parent)
{
    // fields(), printCells() and enterOrder() address these lines by index, so inserting one
    // shifts every index after it.
    for (int i = 0; i < 14; ++i)
        Text.append(new QLineEdit);
    for (const char *caption : boxes)
        Check.append(new QCheckBox(QString::fromLatin1(caption)));
    issueDate = new DateField;
    // SSDate[0] is left null so that 1 and 2 match the header's birth and examination slots; no
    // method in this file reads SSDate[0].
    SSDate = {nullptr, new DateField, new DateField};
    // The issue and examination dates start at today and then keep what the user sets, patient after patient.
    issueDate->setDate(Clock::today());
    SSDate[2]->setDate(Clock::today());
    // A caption with no field behind it, 300 twips high and owned by the window.
    const auto fixed = [this](const QString &text, int left, int top, int width) {
        auto *label = new QLabel(text, this);
        label->setGeometry(twipsRect(left, top, width, 300));
    };

    place(issueDate, QStringLiteral("Date :"), 7500, 1380, 1700, 300, 800);
    place(Text[0], QStringLiteral("Name :"), 2010, 1710, 3500, 300, 1900);
    place(SSDate[1], QStringLiteral("Date of Birth :"), 2010, 2040, 1700, 300, 1900);
    fixed(QStringLiteral("Sex : ("), 4700, 2040, 700);
    place(Check[0], QString(), 5400, 2040, 700, 300);
    place(Check[1], QString(), 6100, 2040, 800, 300);
    place(Text[1], QStringLiteral("To Whom It May Concern :"), 3010, 2370, 6200, 300, 2900);
    place(Text[2], QStringLiteral("Home Address :"), 2010, 2700, 7200, 300, 1900);
    fixed(QStringLiteral("This is to certify that the above named patient was examined on"), 90, 3060, 6000);
    place(SSDate[2], QString(), 6150, 3060, 1700, 300);
    fixed(QStringLiteral("with the following results :"), 90, 3390, 3000);
    place(Text[3], QString(), 90, 3720, 9120, 300);
    place(Text[4], QString(), 90, 4020, 9120, 300);
    fixed(QStringLiteral("1. Diagnosis ("), 90, 4380, 1400);
    place(Check[2], QString(), 1500, 4380, 1300, 300);
    place(Check[3], QString(), 2850, 4380, 1500, 300);
    fixed(QStringLiteral("2. Treatment :"), 90, 5700, 1500);
    fixed(QStringLiteral("3. Duration of Treatment ("), 90, 7020, 2600);
    place(Check[4], QString(), 2700, 7020, 900, 300);
    place(Check[5], QString(), 3650, 7020, 1400, 300);
    // Each section's three lines are 300 twips apart: diagnosis at 4710, 5010 and 5310, treatment
    // from 6030, duration from 7350.
    for (int i = 0; i < 3; ++i) {
        place(Text[5 + i], QString(), 400, 4710 + 300 * i, 8810, 300);
        place(Text[8 + i], QString(), 400, 6030 + 300 * i, 8810, 300);
        place(Text[11 + i], QString(), 400, 7350 + 300 * i, 8810, 300);
    }
    for (int i = 5; i <= 10; ++i)
        Text[i]->setMaxLength(60);
    for (int i = 11; i <= 13; ++i)
        Text[i]->setMaxLength(80);
    // The examiner's grid sits under the duration lines; its column 1, rows 1 to 3, is saved as
    // tt16 to tt18 and printed on rows 28 to 30.
    place(DiagSpread[1], QString(), 90, 8400, 9120, 1000);
    examiner().setColumnWidth(1, 150);
    examiner().setText(1, 0, QStringLiteral("Examined by / Address"));
    fixed(QStringLiteral("(Signature)"), 7000, 9500, 1500);
    for (QLabel *panel : std::as_const(DiagPanel))
        panel->hide();
    hideResidentField(); // the form has no resident number; the patient lookup still fills it for sex and birth
    initialise();
}

FieldMap FrmDiagnose15::fields()
{
    FieldMap map{textField(QStringLiteral("tt1"), Text[0]),      textField(QStringLiteral("tt11"), Text[2]),
                 dateField(QStringLiteral("tt41"), issueDate),  dateField(QStringLiteral("tt42"), SSDate[1]),
                 dateField(QStringLiteral("tt43"), SSDate[2])};
    map += addresseeFields(Text[1]);
    for (int i = 0; i < 3; ++i) {
        map += textField(QStringLiteral("tt%1").arg(13 + i), Text[5 + i]);
        map += textField(QStringLiteral("tt%1").arg(19 + i), Text[8 + i]);
        map += textField(QStringLiteral("tt%1").arg(31 + i), Text[11 + i]);
    }
    map += cellFields(16, examiner(), 1, 1, 3); // tt16..tt18
    // tn1 to tn6 follow the box order, and each is stored as one or zero.
    for (int i = 0; i < 6; ++i)
        map += checkField(QStringLiteral("tn%1").arg(i + 1), Check[i], CheckStore::OneZero);
    return map;
}

PrintCells FrmDiagnose15::printCells()
{
    // text(i) returns a reader rather than the text, so each cell reads its trimmed line only when
    // printing asks for it.
    const auto text = [this](int i) { return [this, i] { return Text[i]->text().trimmed(); }; };
    const auto ticked = [this](int i) { return Check[i]->isChecked(); };
    PrintCells cells{
        {.row = 7, .col = 3, .text = text(0)},
        {.row = 4, .col = 7, .text = [this] { return issueDate->text(); }},
        {.row = 8, .col = 3, .text = [this] { return SSDate[1]->text(); }},
        {.row = 8, .col = 6, .text = [ticked] { return pairMark(ticked(0), QStringLiteral("M"), ticked(1), QStringLiteral("F")); }},
        {.row = 9, .col = 4, .text = text(1)},
        {.row = 10, .col = 3, .text = text(2)},
        {.row = 12, .col = 3, .text = [this] { return SSDate[2]->text(); }},
        {.row = 15, .col = 4, .text = [ticked] {
             return pairMark(ticked(2), QStringLiteral("Impression"), ticked(3), QStringLiteral("Conclusion"),
                             QStringLiteral("[ ]"));
         }},
        {.row = 23, .col = 4, .text = [ticked] { return pairMark(ticked(4), QStringLiteral("Done"), ticked(5), QStringLiteral("Proposed")); }},
    };
    // For i = 2 the cells land on rows 18, 22 and 26 in column 2, plus the third examiner line on
    // row 30 in column 3.
    for (int i = 0; i < 3; ++i) {
        cells.append({.row = 16 + i, .col = 2, .text = text(5 + i)});
        cells.append({.row = 20 + i, .col = 2, .text = text(8 + i)});
        cells.append({.row = 24 + i, .col = 2, .text = text(11 + i)});
        cells.append({.row = 28 + i, .col = 3, .text = [this, i] { return examiner().text(1, i + 1).trimmed(); }});
    }
    return cells;
}

// The issue and examination dates are not touched, so they carry over to the next patient.
void FrmDiagnose15::resetKindFields()
{
    for (QLineEdit *text : std::as_const(Text))
        text->clear();
    for (QCheckBox *box : std::as_const(Check))
        box->setChecked(false);
    SSDate[1]->clear(); // the next patient's birth date, or none: never the last patient's
}

void FrmDiagnose15::showPatient(const PatientHead &patient)
{
    Text[0]->setText(patient.name);
    Text[2]->setText(patient.address1);
    // Sex and birth date from the resident number; neither when it does not say (never "M" and today).
    Check[0]->setChecked(patient.sex == QStringLiteral("남"));
    Check[1]->setChecked(patient.sex == QStringLiteral("여"));
    if (patient.birth.isValid())
        SSDate[1]->setDate(patient.birth);
    else
        SSDate[1]->clear();
}

QWidget *FrmDiagnose15::firstTextField() const
{
    return Text[0];
}

QList<QPair<QWidget *, QWidget *>> FrmDiagnose15::enterOrder() const
{
    QList<QPair<QWidget *, QWidget *>> order{{yearNumberField(), Text[0]}};
    // The loop skips the pair that starts at Text[4], and the next line appends it. The list still
    // links Text[i] to Text[i + 1] for every i from 0 to 12.
    for (int i = 0; i < 13; ++i)
        if (i != 4)
            order.append(qMakePair<QWidget *, QWidget *>(Text[i], Text[i + 1]));
    order.append(qMakePair<QWidget *, QWidget *>(Text[4], Text[5]));
    // The last duration line leads on to the examiner's grid.
    order.append(qMakePair<QWidget *, QWidget *>(Text[13], DiagSpread[1]));
    return order;
}

} // namespace qam
