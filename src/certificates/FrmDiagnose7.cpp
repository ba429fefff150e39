#include "FrmDiagnose7.h"

#include "core/ResidentNumber.h"
#include "core/Setup.h"
#include "core/seams/Clock.h"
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
const CertificateKindSpec stillbirthCertificate{
    .kind = QStringLiteral("07"),
    .caption = QStringLiteral("사산(사태)증명서"),
    .headCaption = QStringLiteral("사산(사태)증명서"),
    .printName = QStringLiteral("사산증명서"),
    .footer = FooterStyle::Own,
    .diagnosisRows = 0,
    .textRows = 0,
};

// The options of the form in number order, and the groups they make (first number, count).
const char *const optionCaptions[] = {
    "①자가", "②병원", "③의원", "④모자보건센타", "⑤조산소", "⑦기타",                   // 0-5 place
    "남", "여", "불상",                                                                     // 6-8 sex
    "①쌍태", "②삼태",                                                                      // 9-10 multiple
    "①제1아", "②제2아", "③제3아", "④제4아",                                               // 11-14 order
    "① 수", "②불수",                                                                       // 15-16 blood test
    "①자연사산 인공임신중절", "②기계적", "③약제적", "④<삭제>", "⑤기타",                   // 17-21 kind
    "①의학적 이유에 의한것(병명)", "②의학적 이유에 의하지 아니한 것",                       // 22-23 reason
};
constexpr QPair<int, int> optionGroups[] = {{0, 6}, {6, 3}, {9, 2}, {11, 4}, {15, 2}, {17, 5}, {22, 2}};

QString yearMonthDay(const QDate &date, const QString &pattern)
{
    return date.isValid() ? date.toString(pattern) : QString();
}
} // namespace

FrmDiagnose7::FrmDiagnose7(QWidget *parent) : CertificateWindow(stillbirthCertificate, parent)
{
    for (int i = 0; i < 12; ++i)
        DiagText.append(new QLineEdit);
    for (int i = 0; i < 4; ++i)
        DiagCombo.append(new DateField);
    const QStringList masks{QString(), QString(), QStringLiteral("일생 만 ##세"), QStringLiteral("일생 만 ##세"),
                            QStringLiteral("##시 ##분"), QStringLiteral("###주"), QStringLiteral("③ ##태"),
                            QStringLiteral("출생 #인(남 #인, 여 #인)"),
                            QStringLiteral("사산 #태(남 #태, 여 #태, 불상 #태)")};
    for (const QString &mask : masks)
        DiagMask.append(mask.isEmpty() ? nullptr : new MaskedField(mask, nullptr, u' '));
    for (const char *caption : optionCaptions)
        DiagOption.append(new QRadioButton(QString::fromUtf8(caption)));

    // The form's captions are long: its fields start further right than the template's, under wider captions.
    constexpr int left = 1900, captionWidth = 1800, width = 7300;
    hideResidentField(); // the form has no resident number of its own; the parents' ages come from the records
    auto *parents = new QLabel(QStringLiteral("1.사산아의 부모"), this);
    parents->setGeometry(twipsRect(90, 1420, 2000, 300));
    for (int p = 0; p < 2; ++p) { // father, mother
        const int top = 1750 + 330 * p;
        place(DiagText[2 * p], p == 0 ? QStringLiteral("부:성명") : QStringLiteral("모:성명"), left, top, 1150, 300,
              captionWidth);
        place(DiagCombo[p], QStringLiteral("연령"), 3600, top, 1500, 300, 500);
        place(DiagMask[2 + p], QString(), 5150, top, 1250, 300);
        place(DiagText[2 * p + 1], QStringLiteral("직업"), 7000, top, 2200, 300, 500);
    }
    place(DiagText[4], QStringLiteral("2.사산아부모의주소"), left, 2410, width, 300, captionWidth);
    place(DiagText[5], QString(), left, 2740, width, 300);
    place(DiagText[6], QStringLiteral("3.사  산   장  소"), left, 3070, width, 300, captionWidth);
    place(DiagText[7], QString(), left, 3400, width, 300);
    const int placeLefts[] = {1900, 2700, 3500, 4300, 5850, 6850};
    const int placeWidths[] = {800, 800, 800, 1550, 1000, 900};
    for (int i = 0; i < 6; ++i)
        place(DiagOption[i], QString(), placeLefts[i], 3730, placeWidths[i], 300);
    place(DiagText[8], QStringLiteral("-⑥- ②~⑤의명칭"), left, 4060, 5000, 300, captionWidth);
    place(DiagCombo[2], QStringLiteral("4.사  산   일  시"), left, 4390, 1700, 300, captionWidth);
    place(DiagMask[4], QString(), 3650, 4390, 1200, 300);
    place(DiagMask[5], QStringLiteral("5.임  신   기  간"), 6700, 4390, 900, 300);
    place(DiagOption[6], QStringLiteral("사산아 성별"), left, 4720, 700, 300, captionWidth);
    place(DiagOption[7], QString(), 2650, 4720, 700, 300);
    place(DiagOption[8], QString(), 3400, 4720, 800, 300);
    place(DiagOption[15], QStringLiteral("혈액검사"), 5900, 4720, 800, 300, 1000);
    place(DiagOption[16], QString(), 6750, 4720, 800, 300);
    place(DiagOption[9], QStringLiteral("6.다           태"), left, 5050, 900, 300, captionWidth);
    place(DiagOption[10], QString(), 2850, 5050, 900, 300);
    place(DiagMask[6], QString(), 3800, 5050, 900, 300);
    place(DiagOption[11], QStringLiteral("출산순위"), 5750, 5050, 850, 300, 900);
    place(DiagOption[12], QString(), 6600, 5050, 850, 300);
    place(DiagOption[13], QString(), 7450, 5050, 850, 300);
    place(DiagOption[14], QString(), 8300, 5050, 900, 300);
    place(DiagMask[7], QStringLiteral("태아의 상태"), left, 5380, 3000, 300, captionWidth);
    place(DiagMask[8], QString(), 5000, 5380, 4200, 300);
    place(DiagOption[17], QStringLiteral("7.사 산 의  종 별"), left, 5710, 2400, 300, captionWidth);
    place(DiagOption[18], QString(), 4350, 5710, 950, 300);
    place(DiagOption[19], QString(), 5300, 5710, 950, 300);
    place(DiagOption[20], QString(), 6250, 5710, 1100, 300);
    place(DiagOption[21], QString(), 7350, 5710, 800, 300);
    place(DiagText[9], QString(), 8150, 5710, 1050, 300);
    place(DiagText[10], QStringLiteral("8.자연 사산의 원인"), left, 6040, width, 300, captionWidth);
    place(DiagOption[22], QStringLiteral("9.인공임신중절 이유"), left, 6370, 2900, 300, captionWidth);
    place(DiagText[11], QString(), 4850, 6370, 4350, 300);
    place(DiagOption[23], QString(), left, 6700, 3500, 300);
    auto *statement = new QLabel(QStringLiteral("위와 같이 증명함."), this);
    statement->setGeometry(twipsRect(left, 7200, 3000, 300));
    place(DiagCombo[3], QStringLiteral("발 행 일 자"), 6240, 7200, 1700, 300);

    for (const auto &[first, count] : optionGroups) {
        auto *group = new OptionGroup(DiagOption.mid(first, count), this, first);
        group->clearOnRightClick();
        groups.append(group);
    }
    const auto s = [](int code) { return Setup::text(code).trimmed(); };
    const QStringList footer{
        QStringLiteral("의료기관 주소 : ") + s(8) + u' ' + s(9),
        QStringLiteral("         명칭 : ") + s(6),
        QStringLiteral("면 허 번 호  : 제 ") + s(3) + QStringLiteral("호 조산(의사,한의사,조산사)    성명 : ") + s(11)
            + QStringLiteral("  (서명 또는 인)"),
        QStringLiteral("면 허 번 호  : 제       호 교부(의사,한의사,조산사)    성명 :         (서명 또는 인)")};
    for (int i = 0; i < DiagPanel.size(); ++i) {
        DiagPanel[i]->setText(footer.value(i));
        DiagPanel[i]->setGeometry(twipsRect(1410, 9300 + 330 * i, 8000, 300));
    }
    initialise();
}

FieldMap FrmDiagnose7::fields()
{
    const auto text = [this](const char *column, int i) { return textField(QString::fromLatin1(column), DiagText[i]); };
    const auto masked = [this](const char *column, int i) { return maskedField(QString::fromLatin1(column), DiagMask[i]); };
    const auto date = [this](const char *column, int i) { return dateField(QString::fromLatin1(column), DiagCombo[i]); };
    FieldMap map{masked("tt1", 3), text("tt2", 2),  masked("tt3", 2), text("tt4", 0),  masked("tt6", 6),
                 masked("tt7", 7), masked("tt8", 8), text("tt12", 8), text("tt13", 9), text("tt14", 10),
                 text("tt15", 11), text("tt31", 4), text("tt32", 5),  text("tt33", 6), text("tt34", 7),
                 text("tt36", 1),  text("tt37", 3), date("tt41", 0),  date("tt42", 1), date("tt43", 3),
                 date("tt44", 2),  masked("tt47", 5), masked("tt48", 4)};
    for (int g = 0; g < groups.size(); ++g)
        map.append(optionIndexField(QStringLiteral("tn%1").arg(g + 1), *groups[g]));
    return map;
}

// Options printed one after another, each led by its number of spaces.
QString FrmDiagnose7::options(std::initializer_list<QPair<int, int>> leadAndOption) const
{
    QString line;
    for (const auto &[lead, option] : leadAndOption)
        line += QString(lead, u' ') + optionMark(DiagOption[option]);
    return line;
}

// A parent's birth date and age: "1990년 05월 01일생 (만 36세)".
QString FrmDiagnose7::parentLine(int combo, int mask) const
{
    return yearMonthDay(DiagCombo[combo]->date(), QStringLiteral("yyyy년 MM월 dd일")) + QStringLiteral("생 (만 ")
           + DiagMask[mask]->value().trimmed() + QStringLiteral("세)");
}

PrintCells FrmDiagnose7::printCells()
{
    const auto text = [](QLineEdit *edit) { return [edit] { return edit->text().trimmed(); }; };
    const auto shown = [](MaskedField *field) { return field->text(); }; // as the field shows it, pattern and all
    return {
        {.row = 4, .col = 4, .text = [this] { return chartField()->text().trimmed(); }},
        {.row = 5, .col = 4, .text = [this] { return MaskedField::formatted(yearNumberField()->mask(), yearNumberField()->value()); }},
        {.row = 7, .col = 5, .text = text(DiagText[0])},
        {.row = 7, .col = 8, .text = [this] { return parentLine(0, 2); }},
        {.row = 7, .col = 10, .text = text(DiagText[1])},
        {.row = 8, .col = 5, .text = text(DiagText[2])},
        {.row = 8, .col = 8, .text = [this] { return parentLine(1, 3); }},
        {.row = 8, .col = 10, .text = text(DiagText[3])},
        {.row = 9, .col = 4, .text = [this] { return DiagText[4]->text().trimmed() + u' ' + DiagText[5]->text().trimmed(); }},
        {.row = 10, .col = 4, .text = [this] { return DiagText[6]->text().trimmed() + u' ' + DiagText[7]->text().trimmed(); }},
        {.row = 11, .col = 4, .text = [this] { return options({{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}); }},
        {.row = 12, .col = 4, .text = [this] {
             return QStringLiteral("⑥(②~⑤의명칭:") + DiagText[8]->text().trimmed() + u')' + options({{2, 5}});
         }},
        {.row = 13, .col = 4, .text = [this, shown] {
             return yearMonthDay(DiagCombo[2]->date(), QStringLiteral("yyyy년MM월dd일")) + shown(DiagMask[4]);
         }},
        {.row = 13, .col = 8, .text = [this] { return options({{0, 6}, {3, 7}, {3, 8}}); }},
        {.row = 15, .col = 5, .text = [this, shown] { return shown(DiagMask[5]); }},
        {.row = 15, .col = 8, .text = [this] { return options({{2, 15}, {3, 16}}); }},
        {.row = 16, .col = 4, .text = [this] { return options({{0, 9}}); }},
        {.row = 16, .col = 8, .text = [this] { return options({{0, 11}, {3, 13}}); }},
        {.row = 17, .col = 4, .text = [this] { return options({{0, 10}}); }},
        {.row = 17, .col = 8, .text = [this] { return options({{0, 12}, {3, 14}}); }},
        {.row = 18, .col = 4, .text = [this] {
             const QString count = DiagMask[6]->value().trimmed();
             return (count.isEmpty() ? QStringLiteral("○③") : QStringLiteral("●③")) + count + QStringLiteral("태");
         }},
        {.row = 18, .col = 8, .text = [this, shown] { return shown(DiagMask[7]); }},
        {.row = 19, .col = 8, .text = [this, shown] { return shown(DiagMask[8]); }},
        // The other kind of stillbirth follows the kind's options in their cell.
        {.row = 20, .col = 4, .text = [this] {
             const QString other = DiagText[9]->text().trimmed();
             return options({{2, 17}, {2, 18}, {2, 19}, {2, 20}, {2, 21}}) + (other.isEmpty() ? QString() : u' ' + other);
         }},
        {.row = 21, .col = 4, .text = [this] { return DiagText[10]->text(); }},
        {.row = 22, .col = 4, .text = [this] { return options({{0, 22}}) + u'(' + DiagText[11]->text().trimmed() + u')'; }},
        {.row = 23, .col = 4, .text = [this] { return options({{0, 23}}); }},
        {.row = 27, .col = 4, .text = [this] { return DiagCombo[3]->text(); }},
        {.row = 29, .col = 3, .text = [this] { return DiagPanel[0]->text().trimmed(); }},
        {.row = 31, .col = 3, .text = [this] { return DiagPanel[1]->text().trimmed(); }},
        {.row = 33, .col = 3, .text = [this] { return DiagPanel[2]->text().trimmed(); }},
        {.row = 35, .col = 3, .text = [this] { return DiagPanel[3]->text().trimmed(); }},
    };
}

void FrmDiagnose7::resetKindFields()
{
    for (MaskedField *field : std::as_const(DiagMask))
        if (field)
            field->clear();
    for (QLineEdit *text : std::as_const(DiagText))
        text->clear();
    for (int i = 0; i < 3; ++i)
        DiagCombo[i]->clear();
    DiagCombo[3]->setDate(Clock::today());
    for (OptionGroup *group : std::as_const(groups))
        group->clear();
}

void FrmDiagnose7::showPatient(const PatientHead &head)
{
    DiagText[0]->setText(head.insuredName); // the father
    DiagText[2]->setText(head.name);        // the mother
    DiagText[4]->setText(head.address1);
    DiagText[5]->setText(head.address2);
    DiagText[6]->setText(Setup::text(8).trimmed());
    DiagText[7]->setText(Setup::text(9).trimmed());
    DiagText[8]->setText(Setup::text(6).trimmed());
    const int institution = Setup::text(13).trimmed().left(2).toInt();
    groups[0]->setIndex(institution >= 1 && institution <= 3 ? 1 : 2); // "②병원" or "③의원"
    // A parent's age and birth date come from a full resident number only.
    const QDate issued = DiagCombo[3]->date().isValid() ? DiagCombo[3]->date() : Clock::today();
    const auto fillParent = [&](const QString &resident, int combo, int mask) {
        if (residentDigits(resident).size() != 13)
            return;
        const ResidentInfo info = decodeResidentNumber(resident, issued);
        DiagMask[mask]->setValue(info.age ? QString::number(*info.age) : QString());
        if (info.birth.isValid())
            DiagCombo[combo]->setDate(info.birth);
    };
    fillParent(head.insuredResident, 0, 2);
    fillParent(head.residentNumber, 1, 3);
}

QWidget *FrmDiagnose7::firstTextField() const
{
    return DiagText[0];
}

QList<QPair<QWidget *, QWidget *>> FrmDiagnose7::enterOrder() const
{
    return {{yearNumberField(), DiagText[0]},
            {DiagText[0], DiagCombo[0]},  {DiagCombo[0], DiagMask[2]}, {DiagMask[2], DiagText[1]},
            {DiagText[1], DiagText[2]},   {DiagText[2], DiagCombo[1]}, {DiagCombo[1], DiagMask[3]},
            {DiagMask[3], DiagText[3]},   {DiagText[3], DiagText[4]},  {DiagText[4], DiagText[5]},
            {DiagText[5], DiagText[6]},   {DiagText[6], DiagText[7]},  {DiagText[7], DiagOption[0]},
            {DiagText[8], DiagCombo[2]},  {DiagCombo[2], DiagMask[4]}, {DiagMask[4], DiagMask[5]},
            {DiagMask[5], DiagOption[6]}, {DiagMask[6], DiagOption[11]}, {DiagMask[7], DiagMask[8]},
            {DiagMask[8], DiagOption[17]}, {DiagText[9], DiagOption[22]}, {DiagText[10], DiagCombo[3]},
            {DiagCombo[3], DiagCom[0]}};
}

} // namespace qam
