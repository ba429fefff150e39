/*
 * Builds the death-certificate window on CertificateWindow, using an absolute twip layout in which
 * each body row sits a fixed line below the one before. Thirty-four radio buttons are split into
 * six OptionGroups, and each group stores one form-wide index under tn1 to tn6. Most fields live
 * in four parallel lists (DiagText, DiagCombo, DiagMask, DiagOption), and fields(), printCells(),
 * resetKindFields() and enterOrder() all reach widgets through fixed indices into those lists. So
 * the list sizes and null slots set in the constructor must stay as they are. The constructor ends
 * with initialise(), after every widget is placed.
 */
#include "FrmDiagnose4.h"

#include "core/ResidentNumber.h"
#include "core/Setup.h"
#include "core/seams/Clock.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/OptionGroup.h"
#include "framework/widgets/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qam {

namespace {
// The window draws its own eight-line footer (FooterStyle::Own) and uses none of the shared
// diagnosis or text rows, since both counts are zero.
const CertificateKind deathCertificate{
    .kind = QStringLiteral("04"),
    .caption = QStringLiteral("사망진단서          ※주의: 사망신고는 1월내에 관할 구청.시청.읍.면.동사무소에 신고하여야합니다."),
    .headCaption = QStringLiteral("사망진단서"),
    .printName = QStringLiteral("사망진단서"),
    .footer = FooterStyle::Own,
    .diagnosisRows = 0,
    .textRows = 0,
};

// Captions in form-wide order; an option's index here is also its index in DiagOption,
// optionPlaces and the stored tn value. The trailing comments give each group's index range.
const char *const optionCaptions[] = {
    "①주택내", "②의료기관", "③시설기관(양로원,고아원등)", "④D.O.A", "⑤산업장", "⑥공로(도로,차도)", "⑦기타", // 0-6
    "①병사", "②외인사", "③기타 및 불상",                                                                     // 7-9
    "㉮교통사고", "㉯불의의 중독", "㉰불의의 추락", "㉱불의의 익사", "㉲자살", "㉳타살", "㉴기타 사고사",       // 10-16
    "①교통사고", "②불의의 중독", "③불의의 추락", "④불의의 익사", "⑤자살(방법기술)", "⑥타살", "⑦기타",     // 17-23
    "①주택내", "②공공건물", "③산업장", "④공로(도로,차도)", "⑤휴양지", "⑥시설기관(양로원,고아원등)", "⑦기타",
    "⑧잘모름",                                                                                                 // 24-31
    "㉮근무중", "㉯근무 이외의 시간",                                                                          // 32-33
};
// Each pair is {first index, count}; for example, {24, 8} covers options 24 to 31, so it includes
// "⑧잘모름". The six pairs must cover all 34 captions without overlap, because fields() stores one
// group per tn key.
constexpr QPair<int, int> optionGroups[] = {{0, 7}, {7, 3}, {10, 7}, {17, 7}, {24, 8}, {32, 2}};

// Twip constants: left is the x where a field's caption starts, captionWidth is the caption's
// share of that, fieldWidth is a full-width field, and line is the row pitch.
constexpr int left = 1900, captionWidth = 1800, fieldWidth = 7300, line = 330;

// Where each option sits: its row (from the first body row) and its left edge and width (twips), wide enough for
// its whole caption.
struct OptionPlace {
    // Must keep exactly one entry per caption, because the constructor indexes this array by the
    // DiagOption index.
    int row, left, width;
};
// The 34 entries fall in the same order as optionCaptions. Blank gaps are left where a text box
// follows an option, for example after ⑦기타 (4750+900=5650), where DiagText[6] starts at 5700.
constexpr OptionPlace optionPlaces[] = {
    {6, 1900, 1050}, {6, 2950, 1150}, {6, 4100, 2700}, {6, 6800, 1000},   // place of death
    {7, 1900, 1050}, {7, 2950, 1800}, {7, 4750, 900},
    {8, 1900, 900}, {8, 2800, 1100}, {8, 3900, 1500},                     // kind of death
    {9, 1900, 1150}, {9, 3050, 1400}, {9, 4450, 1400}, {10, 1900, 1400}, // external cause
    {10, 3300, 900}, {10, 4200, 900}, {10, 5100, 1400},
    {18, 1900, 1150}, {18, 3050, 1400}, {18, 4450, 1400}, {18, 5850, 1400}, // accident kind
    {19, 1900, 1750}, {19, 5400, 900}, {19, 6300, 900},
    {21, 1900, 1050}, {21, 2950, 1150}, {21, 4100, 1050}, {21, 5150, 1800}, // accident place
    {22, 1900, 1050}, {22, 2950, 2700}, {22, 5650, 900}, {22, 7850, 1000},
    {23, 1900, 1150}, {23, 3050, 2000},                                    // circumstance
};

// Top of body row 0 in twips.
constexpr int bodyTop = 1420;
// Maps a body row to its top in twips; for example, row 24 gives 1420 + 330*24 = 9340.
constexpr int rowTop(int row)
{
    return bodyTop + line * row;
}
} // namespace

// Check2 and Check3 are made without a parent and get one through place(), as do the other
// parentless widgets below.
FrmDiagnose4::FrmDiagnose4(QWidget *parent)
    : CertificateWindow(deathCertificate, parent), Check1(new QCheckBox(QStringLiteral("사체검안서"), this)),
      Check2(new QCheckBox(QStringLiteral("미상"))), Check3(new QCheckBox(QStringLiteral("미상")))
{
    // Seventeen text boxes, DiagText[0] to [16]. Later code indexes up to 16, so the count must
    // not shrink.
    for (int i = 0; i < 17; ++i)
        DiagText.append(new QLineEdit);
    // Slot 2 is left null so the issue date keeps index 3, matching issueDateField(). Code that
    // walks DiagCombo touches only slots 0, 1 and 3.
    DiagCombo = {new DateField, new DateField, nullptr, new DateField};
    // Slots 0 to 2 are null so the masks keep their numbers 3 to 6; resetKindFields() skips the
    // nulls.
    DiagMask = {nullptr, nullptr, nullptr, new MaskedField(QStringLiteral("####년##월##일")),
                new MaskedField(QStringLiteral("####년##월##일 ##시##분")), new MaskedField(QStringLiteral("####일")),
                new MaskedField(QStringLiteral("##시 ##분(24시각제에 한함.)"))};
    for (const char *caption : optionCaptions)
        DiagOption.append(new QRadioButton(QString::fromUtf8(caption)));

    // The tick that turns the form into a corpse-examination report sits in the title area, above
    // body row 0.
    Check1->setGeometry(twipsRect(6700, 700, 1500, 300));
    place(DiagText[0], QStringLiteral(" 1.성     명"), left, rowTop(0), 1500, 300, captionWidth);
    place(DiagText[1], QStringLiteral("2.성별"), 4200, rowTop(0), 500, 300, 700);
    moveResidentField(QStringLiteral("3.주민등록번호"), QStringLiteral("&&&&&&-&&&&&&&"), 7100, rowTop(0), 2100, 300);
    place(DiagCombo[0], QStringLiteral(" 4.실제생년월"), left, rowTop(1), 1700, 300, captionWidth);
    place(DiagText[2], QStringLiteral("5.직업"), 5000, rowTop(1), 4200, 300, 800);
    place(DiagText[3], QStringLiteral(" 6.본     적"), left, rowTop(2), fieldWidth, 300, captionWidth);
    place(DiagText[4], QStringLiteral(" 7.주     소"), left, rowTop(3), fieldWidth, 300, captionWidth);
    place(DiagMask[3], QStringLiteral(" 8.발병 일시"), left, rowTop(4), 2000, 300, captionWidth);
    // The "미상" box for onset sits just right of the onset mask (1900+2000=3900).
    place(Check2, QString(), 3950, rowTop(4), 800, 300);
    place(DiagMask[4], QStringLiteral("9.사망 일시"), 6000, rowTop(4), 3200, 300);
    place(DiagText[5], QStringLiteral("10.사망 장소"), left, rowTop(5), fieldWidth, 300, captionWidth);
    // Places each radio button at the row and x given by its optionPlaces entry. The buttons get
    // no caption label of their own here, because the group captions are drawn as separate panels
    // below.
    for (int i = 0; i < DiagOption.size(); ++i) {
        const OptionPlace &at = optionPlaces[i];
        place(DiagOption[i], QString(), at.left, rowTop(at.row), at.width, 300);
    }
    // Free text for "⑦기타" in the place-of-death group, on row 7 after that option.
    place(DiagText[6], QString(), 5700, rowTop(7), 3500, 300);
    const QList<QPair<int, QString>> groupCaptions{{8, QStringLiteral("11.사망 종류")}, {9, QStringLiteral("외인사 종류")},
                                                   {18, QStringLiteral("사고 종류")}, {21, QStringLiteral("사고 장소")},
                                                   {23, QStringLiteral("상황")}};
    // Raised, centred panels at x=70 mark the first row of each option group, left of the options.
    for (const auto &[row, caption] : groupCaptions) {
        auto *label = new QLabel(caption, this);
        label->setFrameStyle(QFrame::Panel | QFrame::Raised);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(twipsRect(70, rowTop(row), captionWidth, 300));
    }
    place(DiagText[7], QStringLiteral("㈎직 접  사 인"), left, rowTop(11), fieldWidth, 300, captionWidth);
    place(DiagText[8], QStringLiteral("㈏중간 선행사인"), left, rowTop(12), fieldWidth, 300, captionWidth);
    place(DiagText[9], QStringLiteral("㈐선 행  사 인"), left, rowTop(13), 5000, 300, captionWidth);
    // The period of the preceding cause goes on the same row as 선행사인, which is shortened to 5000
    // twips to make room.
    place(DiagMask[5], QStringLiteral("기간"), 7600, rowTop(13), 1600, 300, 500);
    DiagText[7]->setToolTip(QStringLiteral("12.사망의원인*(나)(다)에는(가)와 직접의학적 인과관계가 명확한것만을 기입한다."));
    place(DiagText[10], QStringLiteral("I과 관계없는 신체사항"), left, rowTop(14), fieldWidth, 300, captionWidth);
    place(DiagText[11], QStringLiteral("수술 소견"), left, rowTop(15), 5000, 300, captionWidth);
    place(DiagCombo[1], QStringLiteral("수술일"), 7500, rowTop(15), 1700, 300, 600);
    place(DiagText[12], QStringLiteral("해부 소견"), left, rowTop(16), fieldWidth, 300, captionWidth);
    place(DiagMask[6], QStringLiteral("13.사고발생일시"), left, rowTop(17), 3000, 300, captionWidth);
    // The "미상" box for the accident time, just right of its 3000-twip mask.
    place(Check3, QString(), 5000, rowTop(17), 800, 300);
    // DiagText[13] follows "⑤자살(방법기술)" on row 19 (1900+1750=3650), and DiagText[14] follows that
    // row's "⑦기타" (6300+900=7200). printCells() prints both in parentheses after those options.
    place(DiagText[13], QString(), 3650, rowTop(19), 1700, 300);
    place(DiagText[14], QString(), 7250, rowTop(19), 1950, 300);
    place(DiagText[15], QStringLiteral("사고발생 장소"), left, rowTop(20), fieldWidth, 300, captionWidth);
    // Follows the accident-place "⑦기타" on row 22 (5650+900=6550); option 31 "⑧잘모름" starts after it
    // at 7850.
    place(DiagText[16], QString(), 6550, rowTop(22), 1300, 300);
    auto *statement = new QLabel(QStringLiteral("  위와 같이 진단함."), this);
    statement->setGeometry(twipsRect(left, rowTop(24) + 60, 3000, 300));
    place(DiagCombo[3], QStringLiteral("발 행 일 자"), 6240, rowTop(24) + 60, 1700, 300);

    // The third argument passes each group's first form-wide index; for example, the kind-of-death
    // group starts at 7.
    for (const auto &[first, count] : optionGroups) {
        auto *group = new OptionGroup(DiagOption.mid(first, count), this, first);
        group->clearOnRightClick();
        groups.append(group);
    }
    // The footer: the clinic, then the examining and the issuing doctor side by side.
    const auto s = [](int code) { return Setup::text(code).trimmed(); };
    // Adds labels only until there are eight, so any panels the base class already made are reused
    // and only the missing ones are created.
    while (DiagPanel.size() < 8) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("DiagPanel%1").arg(DiagPanel.size()));
        DiagPanel.append(panel);
    }
    // Panels 1 to 3 are the examining doctor and 4 to 6 the issuing doctor. Both use the same
    // setup licence (3) and name (11) entries, and panel 7 holds the clinic name.
    const QStringList texts{QStringLiteral("의료기관 주소:") + s(8) + u' ' + s(9),
                            QStringLiteral("○진찰(검안) 의사"),
                            QStringLiteral("면허번호  제 ") + s(3) + QStringLiteral("호"),
                            QStringLiteral("성명 : ") + s(11) + QStringLiteral("  (서명 또는 인)"),
                            QStringLiteral("○교부한 의사"),
                            QStringLiteral("면허번호  제 ") + s(3) + QStringLiteral("호"),
                            QStringLiteral("성명 : ") + s(11) + QStringLiteral("  (서명 또는 인)"),
                            QStringLiteral("         명칭: ") + s(6)};
    const int footerTop = rowTop(25) + 150;
    const QList<QRect> places{twipsRect(1410, footerTop, 8000, 300),  twipsRect(1410, footerTop + 2 * line, 3800, 300),
                              twipsRect(1410, footerTop + 3 * line, 3800, 300), twipsRect(1410, footerTop + 4 * line, 3800, 300),
                              twipsRect(5400, footerTop + 2 * line, 3800, 300), twipsRect(5400, footerTop + 3 * line, 3800, 300),
                              twipsRect(5400, footerTop + 4 * line, 3800, 300), twipsRect(1410, footerTop + line, 8000, 300)};
    for (int i = 0; i < 8; ++i) {
        DiagPanel[i]->setText(texts.at(i));
        DiagPanel[i]->setGeometry(places.at(i));
    }
    // The height becomes twips(9820 + 1650 + 200), that is 11670 twips, unless the window is
    // already taller.
    resize(width(), std::max(height(), twips(footerTop + 5 * line + 200))); // the footer lies lower than the template's
    initialise();
}

// Each tt key is tied to a widget; the helper lambda turns (column, index) into "tt<column>" for
// DiagText[index]. The text keys do not follow DiagText order; for example, tt36 holds DiagText[2]
// (occupation).
FieldMap FrmDiagnose4::fields()
{
    const auto text = [this](int column, int i) { return textField(QStringLiteral("tt%1").arg(column), DiagText[i]); };
    // tt1 stores the corpse-examination tick as text one or zero. tt3 and tt7 pair a time mask
    // with its "미상" box.
    FieldMap map{checkField(QStringLiteral("tt1"), Check1, CheckStore::TextOneZero),
                 text(2, 0),
                 unknownOrMaskedField(QStringLiteral("tt3"), DiagMask[3], Check2, 8),
                 maskedField(QStringLiteral("tt4"), DiagMask[4]),
                 text(5, 1),
                 maskedField(QStringLiteral("tt6"), DiagMask[5]),
                 unknownOrMaskedField(QStringLiteral("tt7"), DiagMask[6], Check3, 4),
                 text(11, 6), text(12, 7), text(13, 8), text(14, 9), text(15, 10), text(16, 11), text(17, 12),
                 text(18, 13), text(19, 14), text(20, 16), text(31, 3), text(32, 4), text(33, 5), text(34, 15),
                 text(36, 2),
                 maskedField(QStringLiteral("tt39"), residentField()),
                 dateField(QStringLiteral("tt43"), DiagCombo[3]),
                 dateField(QStringLiteral("tt44"), DiagCombo[0]),
                 dateField(QStringLiteral("tt45"), DiagCombo[1])};
    // Appends tn1 to tn6, one per OptionGroup, in optionGroups order.
    for (int g = 0; g < groups.size(); ++g)
        map.append(optionIndexField(QStringLiteral("tn%1").arg(g + 1), *groups[g]));
    return map;
}

// Options first..last, each led by two spaces: "  ●①병사  ○②외인사".
QString FrmDiagnose4::options(int first, int last) const
{
    // first and last are inclusive; with first > last the result is empty.
    QString printed;
    for (int i = first; i <= last; ++i)
        printed += QStringLiteral("  ") + optionMark(DiagOption[i]);
    return printed;
}

PrintCells FrmDiagnose4::printCells()
{
    // Each cell holds a lambda, so its text is read from the widgets at print time, not when the
    // list is built.
    const auto text = [this](int i) { return [this, i] { return DiagText[i]->text().trimmed(); }; };
    // A masked date or time as the field shows it; nothing at all when no digit was typed.
    const auto shown = [](MaskedField *field) { return field->value().trimmed().isEmpty() ? QString() : field->text(); };
    // The parentheses are printed even when the box is empty, so the form shows "()".
    const auto enclosed = [this](int i) { return u'(' + DiagText[i]->text().trimmed() + u')'; };
    PrintCells cells{
        {.row = 1, .col = 5, .text = [this] { return Check1->isChecked() ? QStringLiteral("  사 체 검 안 서") : QStringLiteral("  사 망 진 단 서"); }},
        {.row = 2, .col = 5, .text = [] { return QString(); }},
        {.row = 4, .col = 4, .text = [this] { return chartField()->text().trimmed(); }},
        {.row = 5, .col = 4, .text = [this] { return MaskedField::formatted(yearNumberField()->mask(), yearNumberField()->value()); }},
        {.row = 7, .col = 5, .text = text(0)},
        {.row = 7, .col = 8, .text = text(1)},
        {.row = 7, .col = 11, .text = [this] { return MaskedField::formatted(residentField()->mask(), residentField()->value()); }},
        {.row = 8, .col = 5, .text = [this] { return DiagCombo[0]->text(); }},
        {.row = 8, .col = 8, .text = text(2)},
        {.row = 9, .col = 4, .text = text(3)},
        {.row = 10, .col = 4, .text = text(4)},
        {.row = 11, .col = 4, .text = [this, shown] { return Check2->isChecked() ? QStringLiteral("미  상") : shown(DiagMask[3]); }},
        {.row = 12, .col = 4, .text = [this, shown] { return shown(DiagMask[4]); }},
        {.row = 13, .col = 5, .text = text(5)},
        {.row = 14, .col = 5, .text = [this] { return options(0, 3); }},
        {.row = 15, .col = 5, .text = [this, enclosed] { return options(4, 6) + enclosed(6); }},
        {.row = 16, .col = 4, .text = [this] { return options(7, 8); }},
        {.row = 16, .col = 7, .text = [this] { return options(10, 12); }},
        {.row = 17, .col = 4, .text = [this] { return options(9, 9); }},
        {.row = 17, .col = 7, .text = [this] { return options(13, 16); }},
        {.row = 18, .col = 6, .text = text(7)},
        {.row = 19, .col = 6, .text = text(8)},
        {.row = 20, .col = 6, .text = text(9)},
        {.row = 20, .col = 11, .text = [this] { return DiagMask[5]->value().trimmed(); }},
        {.row = 21, .col = 8, .text = text(10)},
        {.row = 22, .col = 6, .text = text(11)},
        {.row = 22, .col = 11, .text = [this] { return DiagCombo[1]->text(); }},
        {.row = 23, .col = 6, .text = text(12)},
        {.row = 24, .col = 6, .text = [this, shown] { return Check3->isChecked() ? QStringLiteral("미  상") : shown(DiagMask[6]); }},
        {.row = 25, .col = 5, .text = [this] { return options(17, 20); }},
        {.row = 26, .col = 5, .text = [this, enclosed] { return options(21, 21) + enclosed(13); }},
        {.row = 27, .col = 5, .text = [this, enclosed] { return options(22, 23) + enclosed(14); }},
        {.row = 28, .col = 6, .text = text(15)},
        {.row = 29, .col = 6, .text = [this] { return options(24, 27); }},
        {.row = 30, .col = 6, .text = [this] { return options(28, 29); }},
        {.row = 31, .col = 6, .text = [this, enclosed] { return options(30, 30) + enclosed(16) + options(31, 31); }},
        {.row = 32, .col = 6, .text = [this] { return options(32, 33); }},
        {.row = 35, .col = 10, .text = [this] { return DiagCombo[3]->text(); }},
    };
    // Each tuple is (row, col, panel index): the clinic address and clinic name come first, then
    // the two doctors' lines side by side in columns 3 and 8.
    const QList<std::tuple<int, int, int>> footer{{36, 3, 0}, {38, 3, 7}, {40, 3, 1}, {40, 8, 4},
                                                  {42, 3, 2}, {42, 8, 5}, {44, 3, 3}, {44, 8, 6}};
    for (const auto &[row, col, panel] : footer)
        cells.append({.row = row, .col = col, .text = [this, panel] { return DiagPanel[panel]->text().trimmed(); }});
    return cells;
}

// Clears everything kind-specific so the next patient starts blank, except the issue date, which
// is set to today.
void FrmDiagnose4::resetKindFields()
{
    for (MaskedField *field : std::as_const(DiagMask))
        if (field)
            field->clear();
    for (QLineEdit *text : std::as_const(DiagText))
        text->clear();
    // Only slots 0, 1 and 3 are touched, because slot 2 is null.
    DiagCombo[0]->clear();
    DiagCombo[1]->clear();
    DiagCombo[3]->setDate(Clock::today());
    for (OptionGroup *group : std::as_const(groups))
        group->clear();
    // Nothing of the last certificate's boxes carries over to the next patient.
    for (QCheckBox *box : {Check1, Check2, Check3})
        box->setChecked(false);
}

// Only name, address, sex, birth date and place of death are filled. Sex and birth come only from
// a resident number with exactly 13 digits, and birth also needs a valid date.
void FrmDiagnose4::showPatient(const PatientHead &head)
{
    DiagText[0]->setText(head.name);
    // Trimming drops the joining space when either address part is blank.
    DiagText[4]->setText((head.address1 + u' ' + head.address2).trimmed());
    // Unlike the footer's clinic-address panel, the two setup parts are joined here without a
    // space.
    DiagText[5]->setText(Setup::text(8).trimmed() + Setup::text(9).trimmed()); // the clinic is the place of death
    if (residentDigits(head.residentNumber).size() == 13) {
        DiagText[1]->setText(head.sex);
        if (head.birth.isValid())
            DiagCombo[0]->setDate(head.birth);
    }
}

DateField *FrmDiagnose4::issueDateField() const
{
    return DiagCombo[3];
}

QWidget *FrmDiagnose4::firstTextField() const
{
    return DiagText[0];
}

// Each pair says which widget follows which on Enter. Each option group is entered at its first
// option (0, 7, 10, 17, 24, 32), and the text box after a group moves on to the next group or
// field.
QList<QPair<QWidget *, QWidget *>> FrmDiagnose4::enterOrder() const
{
    return {{yearNumberField(), DiagText[0]}, {DiagText[0], DiagText[1]},   {DiagText[1], residentField()},
            {residentField(), DiagCombo[0]},  {DiagCombo[0], DiagText[2]},  {DiagText[2], DiagText[3]},
            {DiagText[3], DiagText[4]},       {DiagText[4], DiagMask[3]},   {DiagMask[3], DiagMask[4]},
            {DiagMask[4], DiagText[5]},       {DiagText[5], DiagOption[0]}, {DiagText[6], DiagOption[7]},
            {DiagText[7], DiagText[8]},       {DiagText[8], DiagText[9]},   {DiagText[9], DiagMask[5]},
            {DiagMask[5], DiagOption[10]},    {DiagText[10], DiagText[11]}, {DiagText[11], DiagCombo[1]},
            {DiagCombo[1], DiagText[12]},     {DiagText[12], DiagMask[6]},  {DiagMask[6], DiagOption[17]},
            {DiagText[13], DiagText[14]},     {DiagText[14], DiagText[15]}, {DiagText[15], DiagOption[24]},
            {DiagText[16], DiagOption[32]},   {DiagCombo[3], DiagCom[0]}};
}

} // namespace qam
