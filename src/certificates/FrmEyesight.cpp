/*
 * Builds and runs the visual-disability certificate window. The constructor creates every widget
 * into the lists and pointers declared in the header, places them, groups the cause and purpose
 * radio buttons, and only then calls initialise(). All later methods index those same lists.
 * fields() ties each widget to a stored column, encoding the two radio groups as numbers.
 * printCells() ties the same widgets to cells of the print sheet. resetKindFields() and
 * showPatient() clear and fill them, and enterOrder() chains them for Enter.
 */
#include "FrmEyesight.h"

#include "core/seams/Clock.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/OptionGroup.h"
#include "framework/widgets/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace qam {

namespace {
// The kind's settings handed to CertificateWindow; the issued list is keyed by the issue-date
// column tt44 and the name column tt1, the same columns fields() writes.
const CertificateKind disabledPersonCertificate{
    .kind = QStringLiteral("19"),
    .caption = QStringLiteral("심신장애자진단서"),
    .headCaption = QStringLiteral("심신장애자진단서 (시각장애)"),
    .printName = QStringLiteral("심신장애자진단서"),
    .footer = FooterStyle::A,
    .footerTop = 8450,
    .diagnosisRows = 0,
    .textRows = 0,
    .phraseColumn = 0,
    .issuedList = {.dateColumn = QStringLiteral("tt44"), .nameColumn = QStringLiteral("tt1"), .byNumber = true,
                   .spareRows = 50},
    .nameLanguage = false,
    .printQuestion = QStringLiteral("심신장애자진단서를 출력합니다."),
    .printTitle = QStringLiteral("심신장애자진단서출력"),
    .ownPrintLayout = QStringLiteral("diageyesight.ss2"),
    .chartTabLoads = false,
    .tabAfterReset = 1,
    .nothingToDeleteMessage = QStringLiteral("삭제할 환자를 선택해 주세요"),
    .savedMessage = QStringLiteral("성공적으로 저장되었습니다."),
};

// Shared by both masked date fields and by printCells(), so the stored, shown and printed forms of
// a date all come from this one mask.
const QString dateMask = QStringLiteral("####-##-##");

// A masked date stored as the form shows it, "YYYY-MM-DD".
Field maskedDateField(const QString &column, MaskedField *field)
{
    // The widget holds eight bare digits: the getter inserts the dashes through dateMask, the
    // setter strips them, so a stored "YYYY-MM-DD" loads back as "YYYYMMDD". An empty value stays
    // empty both ways.
    return {column, [field] { return field->value().isEmpty() ? QString() : MaskedField::formatted(dateMask, field->value()); },
            [field](const QString &v) { field->setValue(QString(v).remove(u'-').trimmed()); }, field, 0, 0, {}};
}
} // namespace

// Order matters: causeCaptions.at(i - 1) is Option[i], and the cause group's value i is what
// fields() stores ("1".."5") or, for i = 6, replaces with the other-cause text.
const QStringList FrmEyesight::causeCaptions{QStringLiteral("교통사고"), QStringLiteral("산재"), QStringLiteral("기타사고"),
                                              QStringLiteral("질병"),     QStringLiteral("선천성"), QStringLiteral("기타")};
// Likewise purposeCaptions.at(i - 1) is the caption of Option[6 + i], and purpose value i is
// stored as "1".."3".
const QStringList FrmEyesight::purposeCaptions{QStringLiteral("장애상태개선"), QStringLiteral("보장구지급"),
                                                QStringLiteral("불필요")};

FrmEyesight::FrmEyesight(QWidget *parent) : CertificateWindow(disabledPersonCertificate, parent)
{
    for (int i = 0; i < 5; ++i)
        DiagText.append(new QLineEdit);
    for (int i = 0; i < 6; ++i)
        Text1.append(new QLineEdit);
    // Nineteen slots so that Text[n] is the form's Text<n>. Slots 0, 1, 15 and 17 stay null, so
    // any loop over Text must skip nulls, as resetKindFields() does.
    for (int i = 0; i <= 18; ++i)
        Text.append(i >= 2 && i != 15 && i != 17 ? new QLineEdit : nullptr);
    // A null at [0] keeps Option[i] one-based: 1 + 6 causes + 3 purposes gives ten entries.
    Option.append(nullptr);
    for (const QString &caption : causeCaptions + purposeCaptions)
        Option.append(new QRadioButton(caption));
    birthDate = new DateField;
    age = new MaskedField(QStringLiteral("###"));
    MaskYear1 = new MaskedField(dateMask);
    MaskYear2 = new MaskedField(dateMask);
    issueDate = new DateField;
    // A new form is dated today; resetKindFields() does not touch the issue date.
    issueDate->setDate(Clock::today());
    // Static captions that no field owns, each parented to the window and 300 twips high.
    const auto fixed = [this](const QString &text, int left, int top, int width) {
        auto *label = new QLabel(text, this);
        label->setGeometry(twipsRect(left, top, width, 300));
    };

    place(DiagText[0], QStringLiteral("환자의  성명"), 1410, 1380, 1800, 300);
    place(DiagText[1], QStringLiteral("성 별"), 3900, 1380, 600, 300, 600);
    place(birthDate, QStringLiteral("생년월일"), 5900, 1380, 1700, 300, 1000);
    moveResidentField(QStringLiteral("주민등록번호"), QStringLiteral("&&&&&&-&&&&&&&"), 1410, 1710, 2100, 300);
    place(age, QStringLiteral("연 령"), 4300, 1710, 600, 300, 700);
    place(DiagText[4], QStringLiteral("전화:"), 5900, 1710, 3310, 300, 1000);
    place(DiagText[2], QStringLiteral("수진자  주소"), 1410, 2040, 7800, 300);
    place(DiagText[3], QString(), 1410, 2340, 7800, 300);
    place(Text1[0], QStringLiteral("시력 나안  좌"), 1410, 2700, 1100, 300);
    place(Text1[1], QStringLiteral("우"), 2950, 2700, 1100, 300, 400);
    place(Text1[2], QStringLiteral("교정  좌"), 5250, 2700, 1100, 300, 1000);
    place(Text1[3], QStringLiteral("우"), 6800, 2700, 1100, 300, 400);
    place(Text1[4], QStringLiteral("시야  좌"), 1410, 3030, 3300, 300);
    place(Text1[5], QStringLiteral("우"), 5150, 3030, 4060, 300, 400);
    place(Text[2], QStringLiteral("중복장애여부"), 1410, 3360, 7800, 300);
    Text[2]->setMaxLength(60);
    place(Text[3], QStringLiteral("장애원인이 된 질병, 외상명"), 2710, 3690, 6500, 300, 2600);
    fixed(QStringLiteral("장애 원인"), 110, 4020, 1300);
    // Five causes on one row, 1160 twips apart: i = 1 at 1410, i = 5 at 1410 + 4 × 1160 = 6050.
    // The sixth, "기타", goes on the next row with its text field beside it.
    for (int i = 1; i <= 5; ++i)
        place(Option[i], QString(), 1410 + 1160 * (i - 1), 4020, 1150, 300);
    place(Option[6], QString(), 1410, 4350, 800, 300);
    place(Text[4], QString(), 2250, 4350, 6960, 300);
    place(MaskYear1, QStringLiteral("장애원인 발생시기(추정)  연 도"), 2710, 4680, 1300, 300, 2600);
    place(Text[16], QStringLiteral("나 이"), 4900, 4680, 600, 300, 800);
    place(MaskYear2, QStringLiteral("장애고정 (확정)일 (추정) 연 도"), 2710, 5010, 1300, 300, 2600);
    place(Text[18], QStringLiteral("나 이"), 4900, 5010, 600, 300, 800);
    fixed(QStringLiteral("  목   적 :"), 110, 5340, 1300);
    for (int i = 7; i <= 9; ++i)
        place(Option[i], QString(), 1410 + 1700 * (i - 7), 5340, 1650, 300);
    place(Text[5], QStringLiteral("예상진료기간 :"), 1410, 5670, 600, 300);
    fixed(QStringLiteral("년"), 2050, 5670, 300);
    place(Text[6], QStringLiteral("진료비계산액 : "), 4300, 5670, 1800, 300, 1500);
    fixed(QStringLiteral("원"), 6150, 5670, 300);
    place(Text[7], QStringLiteral("치 료 효 과 :"), 1410, 6000, 7800, 300);
    place(Text[8], QStringLiteral("필요한 보장구"), 1410, 6330, 7800, 300);
    place(Text[9], QStringLiteral("장래      재확인 :"), 1410, 6660, 600, 300);
    fixed(QStringLiteral(" 년후 필요.         불필요"), 2050, 6660, 2200);
    place(Text[10], QString(), 4300, 6660, 4910, 300);
    place(Text[11], QStringLiteral("종 합 의 견"), 1410, 6990, 7800, 300);
    place(Text[12], QString(), 1410, 7290, 7800, 300);
    Text[11]->setMaxLength(80);
    Text[12]->setMaxLength(80);
    fixed(QStringLiteral(")  심신장애자복지법시행규칙에  의해  장애 "), 1410, 7650, 3400);
    // The grade's caption stands at the left edge, the regulation's words between it and the grade.
    place(Text[13], QStringLiteral("등급판정"), 4850, 7650, 500, 300)->setGeometry(twipsRect(110, 7650, 1290, 300));
    fixed(QStringLiteral("급"), 5400, 7650, 300);
    place(Text[14], QString(), 5750, 7650, 500, 300);
    fixed(QStringLiteral("호 해당"), 6300, 7650, 900);
    place(issueDate, QStringLiteral("발 행 일 자"), 6240, 8030, 1700, 300);

    // Option.mid(1, 6) is Option[1..6] and Option.mid(7, 3) is Option[7..9]. fields() and
    // printCells() read a group value i as the i-th button of its group, and 0 as none chosen.
    cause = new OptionGroup(Option.mid(1, 6), this);
    purpose = new OptionGroup(Option.mid(7, 3), this);
    // Choosing a cause moves on: to the onset date, or to the other cause's text for "기타".
    for (int i = 1; i <= 6; ++i)
        connect(Option[i], &QRadioButton::clicked, this, [this, i] { (i == 6 ? static_cast<QWidget *>(Text[4]) : MaskYear1)->setFocus(); });
    // Runs only after every widget and both groups exist, because the overrides below dereference
    // them.
    initialise();
}

FieldMap FrmEyesight::fields()
{
    // Each entry pairs a stored column with a widget's getter and setter. Columns not listed here
    // are added by the loops and the two hand-built fields below.
    FieldMap map{textField(QStringLiteral("tt1"), DiagText[0]),  textField(QStringLiteral("tt2"), DiagText[1]),
                 dateField(QStringLiteral("tt41"), birthDate),   maskedField(QStringLiteral("tt7"), age),
                 textField(QStringLiteral("tt11"), DiagText[2]), textField(QStringLiteral("tt12"), DiagText[3]),
                 textField(QStringLiteral("tt36"), DiagText[4]), textField(QStringLiteral("tt13"), Text[2]),
                 textField(QStringLiteral("tt16"), Text[3]),     maskedDateField(QStringLiteral("tt42"), MaskYear1),
                 textField(QStringLiteral("tt27"), Text[16]),    maskedDateField(QStringLiteral("tt43"), MaskYear2),
                 textField(QStringLiteral("tt28"), Text[18]),    textField(QStringLiteral("tt25"), Text[13]),
                 textField(QStringLiteral("tt26"), Text[14]),    textField(QStringLiteral("tt31"), Text[11]),
                 textField(QStringLiteral("tt32"), Text[12]),    dateField(QStringLiteral("tt44"), issueDate)};
    // Column names in Text1's order: naked eye left and right, corrected left and right, visual
    // field left and right.
    const QStringList acuity{QStringLiteral("tt3"), QStringLiteral("tt4"), QStringLiteral("tt5"),
                             QStringLiteral("tt6"), QStringLiteral("tt14"), QStringLiteral("tt15")};
    for (int i = 0; i < 6; ++i)
        map += textField(acuity.at(i), Text1[i]);
    for (int i = 5; i <= 10; ++i)
        map += textField(QStringLiteral("tt%1").arg(14 + i), Text[i]); // tt19..tt24
    // The cause as "1".."5", or for "기타" the other cause's own text; nothing when no cause is chosen.
    map += Field{QStringLiteral("tt17"),
                 [this] { return cause->value() == 6 ? Text[4]->text().trimmed() : cause->value() ? QString::number(cause->value()) : QString(); },
                 [this](const QString &v) {
                     const QString stored = v.trimmed();
                     // Only a one-character value can be a cause code. For example, "3" gives code
                     // 3, while "12" or a longer text gives 0.
                     const int code = stored.size() == 1 ? stored.toInt() : 0;
                     // Codes 1–5 select that cause, empty selects none, and anything else is read
                     // as the other cause. Both "6" and "0" therefore select "기타", with that
                     // character as its text.
                     cause->setValue(code >= 1 && code <= 5 ? code : stored.isEmpty() ? 0 : 6);
                     // The other-cause text is cleared for a numbered cause and kept for "기타". A
                     // "기타" saved with empty text is stored as empty, so it reloads with no cause.
                     Text[4]->setText(code >= 1 && code <= 5 ? QString() : stored);
                 },
                 Text[4], 0, 0, textField(QStringLiteral("tt17"), Text[4]).limit}; // the other cause's text fills the column
    // Purpose is stored as "1".."3". On load, any single character goes through toInt(), so a
    // non-digit gives 0 (none). Longer values also give 0.
    map += Field{QStringLiteral("tt18"), [this] { return purpose->value() ? QString::number(purpose->value()) : QString(); },
                 [this](const QString &v) { purpose->setValue(v.trimmed().size() == 1 ? v.trimmed().toInt() : 0); },
                 purpose, 0, 0, {}};
    return map;
}

// Each cell carries a callable, so the widgets are read when the text is asked for, not when this
// list is built.
PrintCells FrmEyesight::printCells()
{
    const auto line = [](QLineEdit *edit) { return [edit] { return edit->text().trimmed(); }; };
    // Every cause caption is printed; checkMark() only varies with whether that cause is the
    // chosen one.
    const auto causeMark = [this](int i) { return [this, i] { return checkMark(cause->value() == i) + causeCaptions.at(i - 1); }; };
    const auto purposeMark = [this](int i) { return [this, i] { return checkMark(purpose->value() == i) + purposeCaptions.at(i - 1); }; };
    // The wrapper is printed even for an empty age, giving "(나이 :  세)".
    const auto ageAt = [](QLineEdit *edit) { return [edit] { return QStringLiteral("(나이 : ") + edit->text().trimmed() + QStringLiteral(" 세)"); }; };
    // Same formatting as maskedDateField's getter, so the printed onset and fixation dates match
    // the stored ones.
    const auto dateOf = [](MaskedField *field) {
        return [field] { return field->value().isEmpty() ? QString() : MaskedField::formatted(dateMask, field->value()); };
    };
    PrintCells cells{
        {.row = 5, .col = 3, .text = [this] { return chartField()->text().trimmed(); }},
        {.row = 6, .col = 3, .text = [this] { return MaskedField::formatted(yearNumberField()->mask(), yearNumberField()->value()); }},
        {.row = 8, .col = 3, .text = line(DiagText[0])},
        {.row = 8, .col = 7, .text = [this] { return dashedAfterSix(residentField()->value()); }},
        {.row = 8, .col = 10, .text = line(DiagText[1])},
        // The two parts of the address with a space between them, as the form's readers expect.
        {.row = 9, .col = 3, .text = [this] { return (DiagText[2]->text().trimmed() + u' ' + DiagText[3]->text().trimmed()).trimmed(); }},
        {.row = 13, .col = 3, .text = line(Text[2])},
        {.row = 15, .col = 2, .text = line(Text[3])},
        {.row = 14, .col = 7, .text = causeMark(1)},
        {.row = 14, .col = 9, .text = causeMark(2)},
        {.row = 15, .col = 7, .text = causeMark(3)},
        {.row = 15, .col = 9, .text = causeMark(4)},
        {.row = 16, .col = 7, .text = causeMark(5)},
        {.row = 17, .col = 7, .text = causeMark(6)},
        {.row = 17, .col = 8, .text = [this] { return cause->value() == 6 ? Text[4]->text().trimmed() : QString(); }},
        {.row = 19, .col = 3, .text = dateOf(MaskYear1)},
        {.row = 19, .col = 4, .text = ageAt(Text[16])},
        {.row = 19, .col = 7, .text = dateOf(MaskYear2)},
        {.row = 19, .col = 9, .text = ageAt(Text[18])},
        {.row = 20, .col = 4, .text = purposeMark(1)},
        {.row = 20, .col = 6, .text = purposeMark(2)},
        {.row = 20, .col = 9, .text = purposeMark(3)},
        {.row = 21, .col = 4, .text = line(Text[5])},
        {.row = 21, .col = 9, .text = line(Text[6])},
        {.row = 22, .col = 4, .text = line(Text[7])},
        {.row = 23, .col = 4, .text = line(Text[8])},
        {.row = 24, .col = 4, .text = line(Text[9])},
        {.row = 24, .col = 9, .text = line(Text[10])},
        {.row = 25, .col = 4, .text = line(Text[11])},
        {.row = 26, .col = 4, .text = line(Text[12])},
        {.row = 29, .col = 7, .text = line(Text[13])},
        {.row = 29, .col = 9, .text = line(Text[14])},
        {.row = 34, .col = 3, .text = [] { return QStringLiteral("발 행 일 자"); }},
        {.row = 34, .col = 4, .text = [this] { return issueDate->text(); }},
    };
    // Row 11 is the left eye and row 12 the right: i = 0 takes Text1[0], [2] and [4] into columns
    // 3 (naked), 4 (corrected) and 6 (field).
    for (int i = 0; i < 2; ++i) {
        cells.append({.row = 11 + i, .col = 3, .text = line(Text1[i])});
        cells.append({.row = 11 + i, .col = 4, .text = line(Text1[2 + i])});
        cells.append({.row = 11 + i, .col = 6, .text = line(Text1[4 + i])});
    }
    // Rows 35 to 38 of column 3 take DiagPanel[0] to DiagPanel[3], one line each.
    for (int i = 0; i < 4; ++i)
        cells.append({.row = 35 + i, .col = 3, .text = [this, i] { return DiagPanel[i]->text(); }});
    return cells;
}

void FrmEyesight::resetKindFields()
{
    // Text's null slots are skipped here.
    for (QLineEdit *edit : DiagText + Text1 + Text)
        if (edit)
            edit->clear();
    birthDate->clear();
    age->clear();
    cause->clear();
    purpose->clear();
    // Onset and fixation reset to today's date as eight digits in yyyyMMdd order, the form
    // dateMask expects, rather than to empty.
    MaskYear1->setValue(Clock::today().toString(QStringLiteral("yyyyMMdd")));
    MaskYear2->setValue(Clock::today().toString(QStringLiteral("yyyyMMdd")));
}

void FrmEyesight::showPatient(const PatientHead &patient)
{
    DiagText[0]->setText(patient.name);
    DiagText[2]->setText(patient.address1);
    DiagText[3]->setText(patient.address2);
    DiagText[4]->setText(patient.telephone);
    DiagText[1]->setText(patient.sex); // empty when the number does not say
    // An unknown age clears the field instead of showing 0.
    age->setValue(patient.age ? QString::number(*patient.age) : QString());
    birthDate->setDate(patient.birth);
}

QWidget *FrmEyesight::firstTextField() const
{
    return DiagText[0];
}

QList<QPair<QWidget *, QWidget *>> FrmEyesight::enterOrder() const
{
    // The particulars first (the patient master fills them, the user may correct them), then the form's order.
    QList<QWidget *> chain{yearNumberField(), DiagText[0], DiagText[1], DiagText[4], DiagText[2], DiagText[3]};
    // Left then right, in the same order as the columns and print cells.
    for (QLineEdit *acuity : Text1)
        chain << acuity;
    chain << Text[2] << Text[3] << MaskYear1 << Text[16] << MaskYear2 << Text[18];
    for (int i = 5; i <= 14; ++i)
        chain << Text[i];
    QList<QPair<QWidget *, QWidget *>> order;
    // Each widget hands Enter to the next one in the chain: the year number, then name, sex,
    // telephone, both address lines, and so on.
    for (int i = 0; i + 1 < chain.size(); ++i)
        order.append(qMakePair(chain.at(i), chain.at(i + 1)));
    // The other-cause text is outside the chain because it is reached only by choosing "기타". Enter
    // from it goes on to the onset date, as a click on any other cause does.
    order.append(qMakePair<QWidget *, QWidget *>(Text[4], MaskYear1));
    return order;
}

} // namespace qam
