/*
 * Builds the birth-certificate window on BirthRecord, which supplies the parents, address, birth
 * place, birth time and option widgets that this window lists in DiagText, DiagCombo and DiagMask.
 * The window adds the child's name, an "other place" box, the mother's birth counts, the child's
 * condition, weight and health, and a typed attending person in the footer. fields() and
 * printCells() extend the base's shared field map and print cells, and enterOrder() extends its
 * shared Enter chain. The two attending-person boxes default to the setup licence (code 3) and
 * name (code 11), get those values again when a stored certificate leaves them blank, and are kept
 * when the window is reset.
 */
#include "FrmDiagnose5.h"

#include "core/CommonRoutines.h"
#include "core/RecordLayer.h"
#include "core/Setup.h"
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
// The window draws its own footer, so no shared diagnosis or text rows are used.
const CertificateKind birthCertificate{
    .kind = QStringLiteral("05"),
    .caption = QStringLiteral("출 생 증 명 서          ※ 주의 : 출생신고는 1월이내에 주소지의 읍.면.동사무소에 신고하여야 "
                              "합니다."),
    .headCaption = QStringLiteral("출생증명서"),
    .printName = QStringLiteral("출생증명서"),
    .footer = FooterStyle::Own,
    .diagnosisRows = 0,
    .textRows = 0,
};

QString setupText(int code)
{
    return Setup::text(code).trimmed();
}

// The text right-aligned in at least `width` places; a longer one is printed whole.
QString rightAligned(const QString &text, int width)
{
    // rightJustified pads on the left and does not cut; for example, "123" with width 5 gives "
    // 123", and a 7-character text is kept whole.
    return text.trimmed().rightJustified(width);
}

// A masked value read as the number it shows; blank when nothing was typed.
QString numberShown(const MaskedField *field)
{
    // Yields an empty string when no character was typed, so the printed cell does not show a
    // zero.
    return field->value().trimmed().isEmpty() ? QString() : QString::number(leadingNumber(field->text()));
}
} // namespace

FrmDiagnose5::FrmDiagnose5(QWidget *parent)
    : BirthRecord(birthCertificate,
                  {QStringLiteral("1.출생아의 부모"), QStringLiteral("2.산 모 의  주 소"), QStringLiteral("3.출  생   장  소"),
                   QStringLiteral("4.출  생   일  시"), QStringLiteral("출생아 성별")},
                  {}, {}, parent),
      otherPlace(new QLineEdit), childName(new QLineEdit), condition(new QLineEdit), health(new QLineEdit),
      children(new MaskedField(QStringLiteral("#명중, 생존자 #명, 사망자 #명, 사산자 #태"), nullptr, u' ')),
      weight(new MaskedField(QStringLiteral("#.## Kg"), nullptr, u' ')), Txtfooter{new QLineEdit, new QLineEdit}
{
    // Parallel lists in BirthRecord's order; slots 0 and 1 of DiagMask are null so the masks keep
    // their numbers.
    DiagText = {fatherName, fatherJob, motherName, motherJob, address[0], address[1], birthPlace[0], birthPlace[1],
                otherPlace, institution, childName, condition, health};
    DiagCombo = {fatherBirth, motherBirth, eventDate, issued};
    DiagMask = {nullptr, nullptr, fatherAge, motherAge, eventTime, gestation, largerMultiple, liveBorn, stillborn,
                children, weight};

    place(otherPlace, QString(), 8000, 3730, 1200, 300);
    place(childName, QStringLiteral("성 명"), 5900, 4720, 2300, 300, 700);
    const int top = bodyBottom();
    // bodyBottom() is where the base's rows end, so these three rows and the issue line follow
    // directly below them.
    place(children, QStringLiteral("7.산모의  산 아 수"), left, top, 5000, 300, captionWidth);
    place(condition, QStringLiteral("8.출생아의신체상황"), left, top + line, 4000, 300, captionWidth);
    place(weight, QStringLiteral("몸무게"), 7600, top + line, 1600, 300, 700);
    place(health, QStringLiteral("9.출생아의건강상황"), left, top + 2 * line, width, 300, captionWidth);
    auto *statement = new QLabel(QStringLiteral("위와 같이 증명함."), this);
    statement->setGeometry(twipsRect(left, top + 3 * line + 170, 3000, 300));
    place(issued, QStringLiteral("발 행 일 자"), 6240, top + 3 * line + 170, 1700, 300);

    // The footer: the clinic, the attending person (typed; the issuing doctor by default) and the issuing doctor.
    DiagPanel[0]->setText(QStringLiteral("의료기관 주소 : ") + setupText(8) + u' ' + setupText(9));
    DiagPanel[1]->setText(QStringLiteral("의료기관 명칭 : ") + setupText(6));
    DiagPanel[2]->setText(QStringLiteral("조산의사 면허번호:제"));
    DiagPanel[3]->setText(QStringLiteral("교부의사 면허번호:제") + setupText(3) + QStringLiteral("호 교부(의사,한의사,조산사)성명:")
                          + setupText(11) + QStringLiteral(" (서명또는인)"));
    // One footer line per panel from y=9300. Panel 2 is cut to 1500 twips because the
    // attending-person boxes and labels share its line, starting at 2950 (1410+1500+40).
    for (int i = 0; i < DiagPanel.size(); ++i)
        DiagPanel[i]->setGeometry(twipsRect(1410, 9300 + line * i, i == 2 ? 1500 : 8000, 300));
    place(Txtfooter[0], QString(), 2950, 9300 + 2 * line, 900, 300);
    auto *between = new QLabel(QStringLiteral("호 조산(의사,한의사,조산사)성명:"), this);
    between->setGeometry(twipsRect(3900, 9300 + 2 * line, 2700, 300));
    place(Txtfooter[1], QString(), 6600, 9300 + 2 * line, 1200, 300);
    auto *sign = new QLabel(QStringLiteral("(서명또는인)"), this);
    sign->setGeometry(twipsRect(7850, 9300 + 2 * line, 1200, 300));
    // The defaults are the issuing doctor's licence and name; resetKindFields() leaves these two
    // boxes alone, so a typed person carries on to the next patient.
    Txtfooter[0]->setText(setupText(3));
    Txtfooter[1]->setText(setupText(11));
    initialise();
}

FieldMap FrmDiagnose5::fields()
{
    FieldMap map = sharedFields();
    // Adds this window's keys to the base's shared map; tt49 and tt50 store the attending person.
    map += {textField(QStringLiteral("tt5"), childName),   maskedField(QStringLiteral("tt9"), children),
            textField(QStringLiteral("tt11"), otherPlace), textField(QStringLiteral("tt38"), condition),
            textField(QStringLiteral("tt39"), health),     maskedField(QStringLiteral("tt46"), weight),
            textField(QStringLiteral("tt49"), Txtfooter[0]), textField(QStringLiteral("tt50"), Txtfooter[1])};
    return map;
}

void FrmDiagnose5::showStoredFields()
{
    // The base load runs first, so the blank checks below see the stored values.
    CertificateWindow::showStoredFields();
    // A certificate stored without the attending person shows the issuing doctor.
    if (Txtfooter[0]->text().trimmed().isEmpty())
        Txtfooter[0]->setText(setupText(3));
    if (Txtfooter[1]->text().trimmed().isEmpty())
        Txtfooter[1]->setText(setupText(11));
}

QString FrmDiagnose5::attendingLine() const
{
    // Pads the licence to 5 and the name to 8 places so the printed line keeps its columns when
    // the values are short.
    return QStringLiteral("조산의사 면허번호:제") + rightAligned(Txtfooter[0]->text(), 5)
           + QStringLiteral("호 조산(의사,한의사,조산사)성명:") + rightAligned(Txtfooter[1]->text(), 8)
           + QStringLiteral("(서명또는인)");
}

PrintCells FrmDiagnose5::printCells()
{
    // Appends this window's cells to the base's shared cells built with argument 5.
    return sharedPrintCells(5) + PrintCells{
        {.row = 9, .col = 4, .text = [this] { return u' ' + address[0]->text().trimmed() + u' ' + address[1]->text().trimmed(); }},
        {.row = 10, .col = 4, .text = [this] { return u' ' + birthPlace[0]->text().trimmed() + u' ' + birthPlace[1]->text().trimmed(); }},
        {.row = 11, .col = 4, .text = [this] { return options({{0, 0}, {5, 2}, {5, 4}}); }},
        {.row = 12, .col = 4, .text = [this] { return options({{0, 1}, {5, 3}, {1, 5}}) + u'(' + otherPlace->text().trimmed() + u')'; }},
        {.row = 13, .col = 8, .text = [this] { return options({{0, 6}, {5, 7}, {1, 8}}); }},
        {.row = 15, .col = 5, .text = [this] { return numberShown(gestation) + QStringLiteral(" 주"); }},
        {.row = 15, .col = 8, .text = [this] { return childName->text().trimmed() + u' '; }},
        {.row = 20, .col = 4, .text = [this] { return u' ' + children->text(); }},
        {.row = 21, .col = 4, .text = [this] { return condition->text(); }},
        {.row = 21, .col = 10, .text = [this] { return u' ' + numberShown(weight) + QStringLiteral("kg"); }},
        {.row = 22, .col = 4, .text = [this] { return health->text(); }},
        {.row = 26, .col = 4, .text = [this] { return formattedDate(issued, QStringLiteral("yyyy년 MM월 dd일")); }},
        {.row = 28, .col = 3, .text = [this] { return DiagPanel[0]->text().trimmed(); }},
        {.row = 30, .col = 3, .text = [this] { return DiagPanel[1]->text().trimmed(); }},
        {.row = 32, .col = 3, .text = [this] { return attendingLine(); }},
        {.row = 34, .col = 3, .text = [this] { return DiagPanel[3]->text().trimmed(); }},
    };
}

void FrmDiagnose5::resetKindFields()
{
    // The base clears the shared fields first, and then this window's own boxes and masks are
    // cleared.
    BirthRecord::resetKindFields(); // the attending person stays from one patient to the next
    for (QLineEdit *text : {otherPlace, childName, condition, health})
        text->clear();
    children->clear();
    weight->clear();
}

QList<QPair<QWidget *, QWidget *>> FrmDiagnose5::enterOrder() const
{
    // Appends the links for this window's own widgets to the base's Enter chain: the child's name
    // moves on to option 9, and the last base mask (stillborn) moves on to the birth counts.
    return sharedEnterOrder()
           + QList<QPair<QWidget *, QWidget *>>{{otherPlace, institution}, {institution, eventDate},
                                                {childName, DiagOption[9]}, {stillborn, children},
                                                {children, condition},  {condition, weight},
                                                {weight, health},       {health, issued},
                                                {issued, DiagCom[0]}};
}

} // namespace qam
