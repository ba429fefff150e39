/*
 * Builds the stillbirth certificate on the shared BirthRecord body. It passes the body's captions,
 * option captions and option groups to the base and adds the kind of stillbirth, its cause and the
 * termination reason below bodyBottom(). DiagText, DiagCombo and DiagMask re-index the base's
 * widgets in the form's own numbering. The footer is this kind's own: four lines built from Setup
 * texts into the DiagPanel widgets and printed from row 29. fields(), printCells(),
 * resetKindFields and enterOrder each take the shared version and add this kind's part.
 */
#include "FrmDiagnose7.h"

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
// FooterStyle::Own: the constructor writes the footer lines into DiagPanel itself.
const CertificateKind stillbirthCertificate{
    .kind = QStringLiteral("07"),
    .caption = QStringLiteral("사산(사태)증명서"),
    .headCaption = QStringLiteral("사산(사태)증명서"),
    .printName = QStringLiteral("사산증명서"),
    .footer = FooterStyle::Own,
    .diagnosisRows = 0,
    .textRows = 0,
};
} // namespace

// The first list captions the shared body's head lines and the second captions the option buttons.
// The three pairs match the header's groups: the blood test (15, 16), the kind of stillbirth (17
// to 21) and the termination reason (22, 23).
FrmDiagnose7::FrmDiagnose7(QWidget *parent)
    : BirthRecord(stillbirthCertificate,
                  {QStringLiteral("1.사산아의 부모"), QStringLiteral("2.사산아부모의주소"), QStringLiteral("3.사  산   장  소"),
                   QStringLiteral("4.사  산   일  시"), QStringLiteral("사산아 성별")},
                  {QStringLiteral("① 수"), QStringLiteral("②불수"), QStringLiteral("①자연사산 인공임신중절"),
                   QStringLiteral("②기계적"), QStringLiteral("③약제적"), QStringLiteral("④<삭제>"),
                   QStringLiteral("⑤기타"), QStringLiteral("①의학적 이유에 의한것(병명)"),
                   QStringLiteral("②의학적 이유에 의하지 아니한 것")},
                  {{15, 2}, {17, 5}, {22, 2}}, parent),
      otherKind(new QLineEdit), cause(new QLineEdit), disease(new QLineEdit)
{
    // List order is the form's own numbering, so code that indexes DiagText or DiagCombo reaches
    // the base's widgets.
    DiagText = {fatherName, fatherJob, motherName, motherJob, address[0], address[1], birthPlace[0], birthPlace[1],
                institution, otherKind, cause, disease};
    DiagCombo = {fatherBirth, motherBirth, eventDate, issued};
    // Two null entries pad DiagMask so that fatherAge lands at index 2, where the form's Diagmask
    // numbering starts.
    DiagMask = {nullptr, nullptr, fatherAge, motherAge, eventTime, gestation, largerMultiple, liveBorn, stillborn};

    place(DiagOption[15], QStringLiteral("혈액검사"), 5900, 4720, 800, 300, 1000);
    place(DiagOption[16], QString(), 6750, 4720, 900, 300);
    // The kind, cause and termination lines stack one line step apart below the shared body.
    const int top = bodyBottom();
    place(DiagOption[17], QStringLiteral("7.사 산 의  종 별"), left, top, 2300, 300, captionWidth);
    place(DiagOption[18], QString(), 4200, top, 1050, 300);
    place(DiagOption[19], QString(), 5250, top, 1050, 300);
    place(DiagOption[20], QString(), 6300, top, 1050, 300);
    place(DiagOption[21], QString(), 7350, top, 900, 300);
    place(otherKind, QString(), 8250, top, 950, 300);
    place(cause, QStringLiteral("8.자연 사산의 원인"), left, top + line, width, 300, captionWidth);
    place(DiagOption[22], QStringLiteral("9.인공임신중절 이유"), left, top + 2 * line, 2900, 300, captionWidth);
    place(disease, QString(), 4850, top + 2 * line, 4350, 300);
    place(DiagOption[23], QString(), left, top + 3 * line, 3500, 300);
    auto *statement = new QLabel(QStringLiteral("위와 같이 증명함."), this);
    statement->setGeometry(twipsRect(left, top + 4 * line + 170, 3000, 300));
    place(issued, QStringLiteral("발 행 일 자"), 6240, top + 4 * line + 170, 1700, 300);

    // Reads a setting by code and trims it, so padded values leave no gaps inside the footer
    // lines.
    const auto s = [](int code) { return Setup::text(code).trimmed(); };
    const QStringList footer{
        QStringLiteral("의료기관 주소 : ") + s(8) + u' ' + s(9),
        QStringLiteral("         명칭 : ") + s(6),
        QStringLiteral("면 허 번 호  : 제 ") + s(3) + QStringLiteral("호 조산(의사,한의사,조산사)    성명 : ") + s(11)
            + QStringLiteral("  (서명 또는 인)"),
        QStringLiteral("면 허 번 호  : 제       호 교부(의사,한의사,조산사)    성명 :         (서명 또는 인)")};
    // Panels past the four lines get an empty text, because QStringList::value returns a default
    // QString beyond the end. Each panel sits one line lower than the one before, starting at
    // 9300.
    for (int i = 0; i < DiagPanel.size(); ++i) {
        DiagPanel[i]->setText(footer.value(i));
        DiagPanel[i]->setGeometry(twipsRect(1410, 9300 + line * i, 8000, 300));
    }
    initialise();
}

FieldMap FrmDiagnose7::fields()
{
    // Starts from the fields shared with the birth certificate and adds the three texts only this
    // kind has.
    FieldMap map = sharedFields();
    map += {textField(QStringLiteral("tt13"), otherKind), textField(QStringLiteral("tt14"), cause),
            textField(QStringLiteral("tt15"), disease)};
    return map;
}

PrintCells FrmDiagnose7::printCells()
{
    return sharedPrintCells(3) + PrintCells{
        {.row = 9, .col = 4, .text = [this] { return address[0]->text().trimmed() + u' ' + address[1]->text().trimmed(); }},
        {.row = 10, .col = 4, .text = [this] { return birthPlace[0]->text().trimmed() + u' ' + birthPlace[1]->text().trimmed(); }},
        {.row = 11, .col = 4, .text = [this] { return options({{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}); }},
        {.row = 12, .col = 4, .text = [this] {
             // The institution's name goes inside the "⑥(②~⑤의명칭:" parenthesis, and option 5's mark
             // follows it.
             return QStringLiteral("⑥(②~⑤의명칭:") + institution->text().trimmed() + u')' + options({{2, 5}});
         }},
        {.row = 13, .col = 8, .text = [this] { return options({{0, 6}, {3, 7}, {3, 8}}); }},
        {.row = 15, .col = 5, .text = [this] { return gestation->text(); }}, // pattern and all
        {.row = 15, .col = 8, .text = [this] { return options({{2, 15}, {3, 16}}); }},
        // The other kind of stillbirth follows the kind's options in their cell.
        {.row = 20, .col = 4, .text = [this] {
             // An empty other kind adds nothing, not even the separating space.
             const QString other = otherKind->text().trimmed();
             return options({{2, 17}, {2, 18}, {2, 19}, {2, 20}, {2, 21}}) + (other.isEmpty() ? QString() : u' ' + other);
         }},
        {.row = 21, .col = 4, .text = [this] { return cause->text(); }},
        {.row = 22, .col = 4, .text = [this] { return options({{0, 22}}) + u'(' + disease->text().trimmed() + u')'; }},
        {.row = 23, .col = 4, .text = [this] { return options({{0, 23}}); }},
        {.row = 27, .col = 4, .text = [this] { return issued->text(); }},
        {.row = 29, .col = 3, .text = [this] { return DiagPanel[0]->text().trimmed(); }},
        {.row = 31, .col = 3, .text = [this] { return DiagPanel[1]->text().trimmed(); }},
        {.row = 33, .col = 3, .text = [this] { return DiagPanel[2]->text().trimmed(); }},
        {.row = 35, .col = 3, .text = [this] { return DiagPanel[3]->text().trimmed(); }},
    };
}

void FrmDiagnose7::resetKindFields()
{
    // Resets the base fields first, then the three texts this kind owns.
    BirthRecord::resetKindFields();
    for (QLineEdit *text : {otherKind, cause, disease})
        text->clear();
}

QList<QPair<QWidget *, QWidget *>> FrmDiagnose7::enterOrder() const
{
    // Appends this kind's links to the shared order: institution to event date, stillborn count to
    // the kind options, other kind to the termination reason, and cause to issue date and on to
    // DiagCom[0].
    return sharedEnterOrder()
           + QList<QPair<QWidget *, QWidget *>>{{institution, eventDate}, {stillborn, DiagOption[17]},
                                                {otherKind, DiagOption[22]}, {cause, issued}, {issued, DiagCom[0]}};
}

} // namespace qam
