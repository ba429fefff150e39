/*
 * Builds the health certificate window (kind 06) on CertificateWindow. The constructor creates the
 * person's text edits, four date fields, an age mask and three test boxes, places them in twips
 * around two fixed statement labels, and calls initialise once they all exist. fields() binds the
 * widgets to storage keys, and printCells() maps them to row and column cells of the printed
 * sheet, with the A footer from row 25. showPatient fills the head from a PatientHead,
 * resetKindFields empties the form and dates the diagnosis and issue today, and enterOrder gives
 * the Enter chain.
 */
#include "FrmDiagnose6.h"

#include "core/seams/Clock.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qam {

namespace {
// Kind 06 has the A footer and no diagnosis or text rows, so its body is only the placed fields
// and the fixed statements.
const CertificateKind healthCertificate{
    .kind = QStringLiteral("06"),
    .caption = QStringLiteral("건 강 진 단 서"),
    .headCaption = QStringLiteral("건강진단서"),
    .printName = QStringLiteral("건강진단서"),
    .footer = FooterStyle::A,
    .diagnosisRows = 0,
    .textRows = 0,
};

// Adds a word-wrapped label for a fixed statement at the same 1410 left edge and 7800 width as the
// full-width fields. The label is parented to the window and no pointer to it is kept.
QLabel *statementLine(const QString &text, int top, int height, QWidget *parent)
{
    auto *line = new QLabel(text, parent);
    line->setWordWrap(true);
    line->setGeometry(twipsRect(1410, top, 7800, height));
    return line;
}
} // namespace

FrmDiagnose6::FrmDiagnose6(QWidget *parent) : CertificateWindow(healthCertificate, parent)
{
    for (int i = 0; i < 8; ++i)
        DiagText.append(new QLineEdit);
    for (int i = 0; i < 4; ++i)
        DiagCombo.append(new DateField);
    age = new MaskedField(QStringLiteral("만###세"), nullptr, u' ');
    DiagCheck = {new QCheckBox(QStringLiteral("흉부X-선 검사")), new QCheckBox(QStringLiteral("일반뇨검사")),
                 new QCheckBox(QStringLiteral("기타(명시:"))};

    moveResidentField(QStringLiteral("주민번호"), QStringLiteral("&&&&&&-&&&&&&&"), 7290, 990, 2100, 300, 900);
    place(DiagText[0], QStringLiteral(" 1.성    명"), 1410, 1890, 1500, 300);
    place(DiagText[1], QStringLiteral("2.성별"), 3570, 1890, 600, 300, 600);
    place(DiagCombo[0], QStringLiteral("3.생년월일"), 5370, 1890, 1700, 300, 900);
    place(age, QStringLiteral("연 령"), 8190, 1890, 900, 300, 700);
    place(DiagText[2], QStringLiteral(" 5.주    소"), 1410, 2250, 7800, 300);
    // Second address line, uncaptioned, 330 twips below the first.
    place(DiagText[3], QString(), 1410, 2580, 4500, 300);
    place(DiagText[4], QStringLiteral("전화:"), 6780, 2580, 2430, 300, 600);
    statementLine(QStringLiteral(" 위 사람은 활동성폐결핵, 정신병, 마약류의 중독증 등의 증상이 없으며 농자(聾者), 아자(啞者),"
                                 "맹자(盲者),불구폐질자, 마약, 대마 또는 향정신성 의약품 중독자가 아님을 증명함."),
                  3000, 600, this);
    statementLine(QStringLiteral("위의 판단은 진단일 현재의 이학적 검사와 아래에 표시한 검사의 결과에 근거한 것임."), 3660, 300,
                  this);
    place(DiagText[5], QStringLiteral("비    고"), 1410, 4080, 7800, 300);
    place(DiagText[6], QStringLiteral("용    도"), 1410, 4440, 7800, 300);
    place(DiagCombo[1], QStringLiteral("진 단 일"), 1410, 4800, 1700, 300);
    auto *tests = new QLabel(QStringLiteral("진단을 위해 시행한 검사"), this);
    tests->setGeometry(twipsRect(1410, 5220, 3000, 300));
    place(DiagCheck[0], QString(), 1410, 5550, 1800, 300);
    place(DiagCheck[1], QString(), 3400, 5550, 1800, 300);
    place(DiagCheck[2], QString(), 1410, 5880, 1300, 300);
    place(DiagText[7], QString(), 2750, 5880, 6460, 300);
    auto *statement = new QLabel(QStringLiteral("위와 같이 진단함."), this);
    statement->setGeometry(twipsRect(1410, 6450, 3000, 300));
    place(DiagCombo[3], QStringLiteral("발 행 일 자"), 6240, 6450, 1700, 300);
    // Each test box takes focus by tab and by click, so the Enter chain can land on DiagCheck[0].
    for (QCheckBox *box : std::as_const(DiagCheck))
        box->setFocusPolicy(Qt::StrongFocus);
    // Runs only after every widget exists and is placed, because fields(), printCells() and
    // enterOrder() index these lists.
    initialise();
}

// Binds each widget to its storage key. The keys don't follow the widget order: for example, tt36
// is the telephone DiagText[4] and tt44 is the birth date DiagCombo[0]. The three tests store with
// MinusOneZero, where kind 08 uses OneZero.
FieldMap FrmDiagnose6::fields()
{
    return {maskedField(QStringLiteral("tt1"), age),
            textField(QStringLiteral("tt2"), DiagText[0]),
            textField(QStringLiteral("tt11"), DiagText[2]),
            textField(QStringLiteral("tt12"), DiagText[3]),
            textField(QStringLiteral("tt31"), DiagText[5]),
            textField(QStringLiteral("tt32"), DiagText[6]),
            textField(QStringLiteral("tt33"), DiagText[7]),
            textField(QStringLiteral("tt36"), DiagText[4]),
            maskedField(QStringLiteral("tt39"), residentField()),
            dateField(QStringLiteral("tt41"), DiagCombo[1]),
            dateField(QStringLiteral("tt43"), DiagCombo[3]),
            dateField(QStringLiteral("tt44"), DiagCombo[0]),
            textField(QStringLiteral("tt45"), DiagText[1]),
            checkField(QStringLiteral("tn1"), DiagCheck[0], CheckStore::MinusOneZero),
            checkField(QStringLiteral("tn2"), DiagCheck[1], CheckStore::MinusOneZero),
            checkField(QStringLiteral("tn3"), DiagCheck[2], CheckStore::MinusOneZero)};
}

PrintCells FrmDiagnose6::printCells()
{
    // Wraps an edit into a deferred cell text, so each cell reads the widget's trimmed text at
    // print time rather than when the list is built.
    const auto text = [](QLineEdit *edit) { return [edit] { return edit->text().trimmed(); }; };
    // The chart, year and resident numbers fill rows 3 and 4, the person fills row 6, and row 7
    // holds both address lines joined by one space, with the telephone beside them.
    PrintCells cells{
        {.row = 3, .col = 3, .text = [this] { return chartField()->text().trimmed(); }},
        {.row = 4, .col = 3, .text = [this] { return MaskedField::formatted(yearNumberField()->mask(), yearNumberField()->value()); }},
        {.row = 4, .col = 7, .text = [this] { return MaskedField::formatted(residentField()->mask(), residentField()->value()); }},
        {.row = 6, .col = 3, .text = text(DiagText[0])},
        {.row = 6, .col = 5, .text = text(DiagText[1])},
        {.row = 6, .col = 7, .text = [this] { return DiagCombo[0]->text(); }},
        // An unknown age leaves its place blank on paper rather than printing 0.
        {.row = 6, .col = 9, .text = [this] { return QStringLiteral("만 %1세").arg(age->value().trimmed()); }},
        {.row = 7, .col = 3, .text = [this] { return DiagText[2]->text().trimmed() + u' ' + DiagText[3]->text().trimmed(); }},
        {.row = 7, .col = 9, .text = text(DiagText[4])},
        {.row = 16, .col = 3, .text = text(DiagText[5])},
        {.row = 17, .col = 3, .text = text(DiagText[6])},
        {.row = 17, .col = 8, .text = [this] { return DiagCombo[1]->text(); }},
        {.row = 18, .col = 3, .text = [this] {
             // The first two tests share row 18, their marked boxes ten spaces apart.
             return boxMark(DiagCheck[0]->isChecked(), QStringLiteral(" 흉부 X-선 검사")) + QString(10, u' ')
                    + boxMark(DiagCheck[1]->isChecked(), QStringLiteral(" 일반뇨검사"));
         }},
        {.row = 19, .col = 3, .text = [this] {
             // Row 19 completes the other-test caption: the box and "기 타(명시:", then the typed
             // test, then a closing parenthesis that prints even when nothing is typed.
             return boxMark(DiagCheck[2]->isChecked(), QStringLiteral(" 기 타(명시:")) + u' ' + DiagText[7]->text().trimmed()
                    + u')';
         }},
        {.row = 23, .col = 4, .text = [this] { return DiagCombo[3]->text(); }},
    };
    // The A footer follows from row 25, column 3.
    return cells + footerCells(25, 3);
}

// Leaves the birth date empty but starts the diagnosis and issue dates at today's date from the
// Clock seam.
void FrmDiagnose6::resetKindFields()
{
    age->clear();
    for (QLineEdit *text : std::as_const(DiagText))
        text->clear();
    DiagCombo[0]->clear();
    DiagCombo[1]->setDate(Clock::today());
    DiagCombo[3]->setDate(Clock::today());
    for (QCheckBox *box : std::as_const(DiagCheck))
        box->setChecked(false);
}

// Copies the patient's head into the form, with sex going into DiagText[1] as text. A birth date
// that isn't valid leaves the date field as it was.
void FrmDiagnose6::showPatient(const PatientHead &head)
{
    DiagText[0]->setText(head.name);
    DiagText[2]->setText(head.address1);
    DiagText[3]->setText(head.address2);
    DiagText[4]->setText(head.telephone);
    age->setValue(head.age ? QString::number(*head.age) : QString()); // no age shown rather than 0
    DiagText[1]->setText(head.sex);
    if (head.birth.isValid())
        DiagCombo[0]->setDate(head.birth);
}

QWidget *FrmDiagnose6::firstTextField() const
{
    return residentField(); // a stored certificate opens on the resident number
}

// Pairs of (from, to) for Enter: the chain runs from the resident number through the person,
// address, remarks, purpose and diagnosis date to the first test box. It then resumes from the
// other test's text to the issue date, and on to DiagCom[0].
QList<QPair<QWidget *, QWidget *>> FrmDiagnose6::enterOrder() const
{
    return {{residentField(), DiagText[0]}, {DiagText[0], DiagText[1]}, {DiagText[1], DiagCombo[0]},
            {DiagCombo[0], age},            {age, DiagText[2]},         {DiagText[2], DiagText[3]},
            {DiagText[3], DiagText[4]},     {DiagText[4], DiagText[5]}, {DiagText[5], DiagText[6]},
            {DiagText[6], DiagCombo[1]},    {DiagCombo[1], DiagCheck[0]}, {DiagText[7], DiagCombo[3]},
            {DiagCombo[3], DiagCom[0]}};
}

} // namespace qam
