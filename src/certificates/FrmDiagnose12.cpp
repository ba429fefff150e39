/*
 * Builds the admission/discharge confirmation window, binds its widgets to stored columns and
 * fills its own print sheet. The constructor creates and places every widget, loads the print
 * layout and only then calls initialise(). fields() pairs each column name with a getter and a
 * setter, and packs each diagnosis line's code and name into one column through diagnosisLine()
 * and splitDiagnosisLine(). resetKindFields() and showPatient() refill the widgets for a new
 * patient. printSheet() copies the current widget values into PrintSpread0 on every call, so the
 * sheet matches the window at print time.
 */
#include "FrmDiagnose12.h"

#include "core/KoreanText.h"
#include "core/RecordLayer.h"
#include "core/ResidentNumber.h"
#include "core/Setup.h"
#include "core/seams/Clock.h"
#include "core/seams/Messages.h"
#include "framework/certificate/PhrasePanel.h"
#include "framework/patient/PatientIdentification.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qam {

namespace {
// The loops in fields() and printSheet() are written for 12 diagnosis lines and 6 content lines,
// so diagnosisRows and textRows cannot change without them.
const CertificateKind admissionConfirmation{
    .kind = QStringLiteral("12"),
    .caption = QStringLiteral("입.퇴원 확인서"),
    .headCaption = QStringLiteral("입.퇴원 확인서"),
    .printName = QStringLiteral("입.퇴원확인서"),
    .footer = FooterStyle::B,
    .diagnosisRows = 12,
    .textRows = 6,
    .textColumns = 1,
    .phraseColumn = 0, // picked phrases replace the purpose instead
    .chartImport = {.onChartEntered = true, .onNewYearNumber = false},
    .issuedList = {.dateColumn = QStringLiteral("tt41"), .nameColumn = QStringLiteral("tt1"), .byNumber = true,
                   .spareRows = 50},
    .namedColumnsOnly = true,
};

// Index of "55.치과" in departments(): items 0 to 25 are "00." to "25.산업의학과", so the dentistry entry
// sits at index 26.
constexpr int dentistry = 26;          // "55.치과"
// Stored indexes 27 to 51 map back to 1 to 25 in departmentIndex(); for example 27 gives 1
// ("01.내과") and 51 gives 25.
constexpr int repeatedFrom = 27;       // the older list repeated "01.내과" .. "25.산업의학과" from here
// Byte limit of one content line, used both as the grid's edit length and by contentLine().
constexpr int columnBytes = 60;
// A diagnosis line: a code of 6 characters, then the name, 42 bytes in all (24 Korean characters, as the form
// prints them); the grid's cells take no more.
constexpr int codeChars = 6, diagnosisBytes = 42;
// Printed instead of a date when its "미확정" box is checked, keeping the year, month and day marks
// with blanks before each.
const QString notDetermined = QStringLiteral("        년    월    일");

} // namespace

// The combo box is filled from this list, and its current index is what tn3 stores, so entries
// must keep their positions.
QStringList FrmDiagnose12::departments()
{
    return {QStringLiteral("00."),           QStringLiteral("01.내과"),         QStringLiteral("02.신경과"),
            QStringLiteral("03.정신과"),     QStringLiteral("04.일반외과"),     QStringLiteral("05.정형외과"),
            QStringLiteral("06.신경외과"),   QStringLiteral("07.흉부외과"),     QStringLiteral("08.성형외과"),
            QStringLiteral("09.마취통증의학과"), QStringLiteral("10.산부인과"),  QStringLiteral("11.소아과"),
            QStringLiteral("12.안과"),       QStringLiteral("13.이비인후과"),   QStringLiteral("14.피부과"),
            QStringLiteral("15.비뇨기과"),   QStringLiteral("16.진단방사선과"), QStringLiteral("17.치료방사선과"),
            QStringLiteral("18.해부병리과"), QStringLiteral("19.임상병리과"),   QStringLiteral("20.결핵과"),
            QStringLiteral("21.재활의학과"), QStringLiteral("22.핵의학과"),     QStringLiteral("23.가정의학과"),
            QStringLiteral("24.응급의학과"), QStringLiteral("25.산업의학과"),   QStringLiteral("55.치과")};
}

// Values 0 to 26 are already indexes of this list; 27 to 51 are shifted down by 26, so 30 becomes
// 4 ("04.일반외과"); anything else gives -1, which leaves the combo box with no current item.
int FrmDiagnose12::departmentIndex(int stored)
{
    if (stored >= 0 && stored < repeatedFrom)
        return stored;
    if (stored >= repeatedFrom && stored < repeatedFrom + 25)
        return stored - repeatedFrom + 1;
    return -1;
}

// The code is trimmed, cut to 6 characters and padded to 6, so the name always starts at character
// 6: code "J00" and name "감기" give "J00   감기". LeftBytes then cuts the whole to 42 bytes, which
// can shorten a long name.
QString FrmDiagnose12::diagnosisLine(const QString &code, const QString &name)
{
    return LeftBytes(code.trimmed().left(codeChars).leftJustified(codeChars) + name.trimmed(), diagnosisBytes);
}

// Relies on the fixed 6-character code width that diagnosisLine() writes; trimming drops the
// padding, so "J00   감기" splits into "J00" and "감기". A line shorter than 6 characters yields only
// a code.
QPair<QString, QString> FrmDiagnose12::splitDiagnosisLine(const QString &line)
{
    return {line.left(codeChars).trimmed(), line.mid(codeChars).trimmed()};
}

// Used for the stored content columns tt23 to tt28; the grid's edit length already holds entry to
// the same 60 bytes.
QString FrmDiagnose12::contentLine(const QString &text)
{
    return LeftBytes(text.trimmed(), columnBytes);
}

FrmDiagnose12::FrmDiagnose12(QWidget *parent) : CertificateWindow(admissionConfirmation, parent)
{
    for (int i = 0; i < 5; ++i)
        DiagText.append(new QLineEdit);
    // Three characters hold the "남.여" placeholder that showPatient() writes when the sex is
    // unknown.
    DiagText[4]->setMaxLength(3);
    DateDiag = {new DateField, new DateField};
    ChkDiag = {new QCheckBox(QStringLiteral("미확정")), new QCheckBox(QStringLiteral("미확정"))};
    CmbDiag = new QComboBox;
    // The list index becomes the stored department value (see tn3 in fields()).
    CmbDiag->addItems(departments());
    DiagDate = new DateField;

    place(DiagText[0], QStringLiteral("수진자 성명"), 1410, 1380, 1800, 300);
    place(DiagText[4], QStringLiteral("성   별"), 3950, 1380, 700, 300, 700);
    moveResidentField(QStringLiteral("주민등록번호"), QStringLiteral("&&&&&&-&&&&&&&"), 6700, 1380, 2100, 300);
    place(DiagText[1], QStringLiteral("수진자 주소"), 1410, 1710, 7800, 300);
    place(DiagText[2], QString(), 1410, 2010, 7800, 300);
    place(DateDiag[0], QStringLiteral("입원일자"), 1410, 2340, 1700, 300);
    place(ChkDiag[0], QString(), 3180, 2340, 1000, 300);
    place(CmbDiag, QStringLiteral("진 료 과"), 5600, 2340, 2400, 300, 1000);
    place(DateDiag[1], QStringLiteral("퇴원일자"), 1410, 2670, 1700, 300);
    place(ChkDiag[1], QString(), 3180, 2670, 1000, 300);
    place(DiagSpread[0], QStringLiteral("상 병 명"), 1410, 3030, 7800, 2600);
    // The code column takes 6 characters and the name column 36, so together they fit the 42 bytes
    // that diagnosisLine() stores.
    for (int line = 1; line <= DiagSheet[0]->maxRows(); ++line) {
        DiagSheet[0]->setEditLength(1, line, codeChars);
        DiagSheet[0]->setEditLength(2, line, diagnosisBytes - codeChars);
    }
    for (int line = 1; line <= DiagSheet[1]->maxRows(); ++line)
        DiagSheet[1]->setEditLength(1, line, columnBytes); // a content line is stored in a column of its own
    place(DiagSpread[1], QStringLiteral("내  용"), 1410, 5700, 7800, 1500);
    content().setColumnWidth(1, 135);
    content().setText(1, 0, QStringLiteral("내  용"));
    place(DiagText[3], QStringLiteral("용    도"), 1410, 7300, 7800, 300);
    auto *statement = new QLabel(QStringLiteral("위 사 실 을 확 인 함. "), this);
    statement->setGeometry(twipsRect(1410, 7680, 3000, 300));
    place(DiagDate, QStringLiteral("발 행 일 자"), 6240, 7680, 1700, 300);
    // Checking "미확정" disables the matching date; the date keeps its value, but datePrinted()
    // prints the blank form instead.
    for (int i = 0; i < 2; ++i)
        connect(ChkDiag[i], &QCheckBox::toggled, DateDiag[i], [this, i](bool unknown) { DateDiag[i]->setEnabled(!unknown); });
    PrintSpread0 = new Sheet(this);
    loadOwnLayout(*PrintSpread0, QStringLiteral("diagprint12.ss2"));
    phrases()->setTextTarget([this](const QString &phrase) { DiagText[3]->setText(phrase); });
    initialise();
}

// Setup code 12 holds the department number. Because "NN." sits at index NN, 0 to 25 are used
// directly as the list index, and 55 maps to the dentistry entry; for example "05" selects
// "05.정형외과".
int FrmDiagnose12::defaultDepartment()
{
    const QString code = Setup::text(12).trimmed();
    const int value = int(leadingNumber(code));
    if (value == 55)
        return dentistry;
    if (value >= 0 && value < dentistry)
        return value;
    // A department code the list does not hold: said once, and no department chosen.
    if (!m_departmentReported) {
        // The flag lives as long as the window, so every later reset stays silent and just selects
        // "00.".
        m_departmentReported = true;
        showMessage(QStringLiteral("설정의 진료과 코드(12번) '%1'은(는) 진료과 목록에 없습니다.").arg(code));
    }
    return 0;
}

// Each entry pairs a column with a widget: tn1 and tn2 hold the "미확정" boxes as 1 or 0, and tn3
// holds the department index, read back through departmentIndex() so that values from the older
// list still select their department. The sex field has no column and is refilled by
// showPatient().
FieldMap FrmDiagnose12::fields()
{
    FieldMap map{textField(QStringLiteral("tt1"), DiagText[0]),   dateField(QStringLiteral("tt2"), DateDiag[0]),
                 dateField(QStringLiteral("tt3"), DateDiag[1]),   textField(QStringLiteral("tt31"), DiagText[1]),
                 textField(QStringLiteral("tt32"), DiagText[2]),  textField(QStringLiteral("tt35"), DiagText[3]),
                 maskedField(QStringLiteral("tt36"), residentField()), dateField(QStringLiteral("tt41"), DiagDate),
                 checkField(QStringLiteral("tn1"), ChkDiag[0], CheckStore::OneZero),
                 checkField(QStringLiteral("tn2"), ChkDiag[1], CheckStore::OneZero),
                 {QStringLiteral("tn3"), [this] { return QString::number(CmbDiag->currentIndex()); },
                  [this](const QString &v) { CmbDiag->setCurrentIndex(departmentIndex(int(leadingNumber(v)))); }, CmbDiag}};
    Sheet &diagnoses = *DiagSheet[0];
    for (int i = 1; i <= 12; ++i)
        map.append({QStringLiteral("tt%1").arg(10 + i),
                    [&diagnoses, i] { return diagnosisLine(diagnoses.text(1, i), diagnoses.text(2, i)); },
                    [&diagnoses, i](const QString &v) {
                        const auto [code, name] = splitDiagnosisLine(v);
                        diagnoses.setText(1, i, code);
                        diagnoses.setText(2, i, name);
                    },
                    &diagnoses, 1, i});
    for (int j = 1; j <= 6; ++j)
        map.append({QStringLiteral("tt%1").arg(22 + j), [this, j] { return contentLine(content().text(1, j)); },
                    [this, j](const QString &v) { content().setText(1, j, v); }, &content(), 1, j});
    return map;
}

// 0 is the admission date and 1 the discharge date; a date whose box is unchecked is written out
// by koreanDate().
QString FrmDiagnose12::datePrinted(int which) const
{
    return ChkDiag[which]->isChecked() ? notDetermined : koreanDate(DateDiag[which]->text());
}

// There is one print page, so the index is ignored; the cells are rewritten from the widgets on
// each call.
const Sheet &FrmDiagnose12::printSheet(int)
{
    Sheet &sheet = *PrintSpread0;
    const Sheet &diagnoses = *DiagSheet[0];
    sheet.setText(3, 4, dashedAfterSix(chartField()->text()));
    sheet.setText(3, 5, MaskedField::formatted(yearNumberField()->mask(), yearNumberField()->value()));
    sheet.setText(3, 7, DiagText[1]->text().trimmed() + u' ' + DiagText[2]->text().trimmed());
    sheet.setText(3, 8, DiagText[0]->text().trimmed());
    sheet.setText(5, 8, DiagText[4]->text().trimmed()); // the sex as the window shows it
    sheet.setText(7, 8, dashedAfterSix(residentField()->value()));
    // mid(3) drops the "NN." prefix: "05.정형외과" prints as "정형외과", and "00." prints nothing.
    sheet.setText(7, 10, CmbDiag->currentText().mid(3));
    sheet.setText(3, 10, datePrinted(0));
    sheet.setText(3, 11, datePrinted(1));
    for (int i = 1; i <= 12; ++i) {
        const QString code = diagnoses.text(1, i).trimmed(), name = diagnoses.text(2, i).trimmed();
        // Unused lines print blank; the others pad the code to 8 characters, wider than the stored
        // 6, before the name.
        sheet.setText(3, 11 + i, code.isEmpty() && name.isEmpty() ? QString() : code.leftJustified(8) + name);
    }
    for (int j = 1; j <= 6; ++j)
        sheet.setText(3, 23 + j, content().text(1, j).trimmed());
    sheet.setText(3, 30, DiagText[3]->text().trimmed());
    sheet.setText(5, 32, koreanDate(DiagDate->text()));
    sheet.setText(5, 33, Setup::text(2));
    sheet.setText(5, 34, Setup::text(3));
    // Setup code 11 is the doctor's name, followed by the seal mark.
    sheet.setText(5, 35, Setup::text(11) + QStringLiteral("   (인)"));
    // Setup code 6, the clinic's name, right-aligned in 13 characters.
    sheet.setText(3, 36, Setup::text(6).rightJustified(13));
    sheet.switchPrintOptionsOff();
    return sheet;
}

void FrmDiagnose12::resetKindFields()
{
    for (QLineEdit *text : std::as_const(DiagText))
        text->clear();
    for (int i = 0; i < 2; ++i) {
        // Both dates start at today, and unchecking a box re-enables its date through the toggled
        // connection.
        DateDiag[i]->setDate(Clock::today());
        ChkDiag[i]->setChecked(false); // nothing of the previous patient stays
    }
    DiagDate->setDate(Clock::today());
    // defaultDepartment() may show its message here, at most once per window.
    CmbDiag->setCurrentIndex(defaultDepartment());
}

void FrmDiagnose12::showPatient(const PatientHead &patient)
{
    DiagText[0]->setText(patient.name);
    DiagText[1]->setText(patient.address1);
    DiagText[2]->setText(patient.address2);
    DiagText[4]->setText(patient.sex.isEmpty() ? QStringLiteral("남.여") : patient.sex);
}

QWidget *FrmDiagnose12::firstTextField() const
{
    return DiagText[0];
}

QList<QPair<QWidget *, QWidget *>> FrmDiagnose12::enterOrder() const
{
    // Each pair names a widget and the widget that follows it. The sex field is not the target of
    // any pair, and both the purpose and the sex field lead to the diagnosis grid.
    return {{yearNumberField(), DiagText[0]}, {DiagText[0], residentField()}, {residentField(), DiagText[1]},
            {DiagText[1], DiagText[2]},       {DiagText[2], DateDiag[0]},     {DateDiag[0], ChkDiag[0]},
            {ChkDiag[0], CmbDiag},            {CmbDiag, DateDiag[1]},         {DateDiag[1], ChkDiag[1]},
            {ChkDiag[1], DiagText[3]},        {DiagText[3], DiagSpread[0]},   {DiagText[4], DiagSpread[0]}};
}

} // namespace qam
