/*
 * Builds the hearing, voice, speech and balance disability certificate (kind 09). The constructor
 * makes the disorder and grading boxes, twenty-two text edits, three dates with two ages and six
 * cause options, lays them out in twips and builds the hearing table in the second sheet. Changing
 * a threshold cell calls updateScore, which writes that ear's average from hearingScore.
 * enterAction fills the age for either cause date from the resident number. fields() maps widgets
 * and table cells to storage keys, printCells() maps them to sheet cells with the footer from row
 * 37, and resetKindFields clears everything and dates today.
 */
#include "FrmDiagnose9.h"

#include "core/ResidentNumber.h"
#include "core/seams/Clock.h"
#include "framework/sheet/SheetView.h"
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
// The text table of five rows by seven columns becomes the hearing table laid out by
// buildHearingTable(), and this kind's footer starts lower, at 10650.
const CertificateKind disabilityCertificate{
    .kind = QStringLiteral("09"),
    .caption = QStringLiteral("심신장애자 진단서(청각,음성,언어,평형기능장애)"),
    .headCaption = QStringLiteral("진  단  서"),
    .printName = QStringLiteral("심신장애자진단서"),
    .footer = FooterStyle::A,
    .footerTop = 10650,
    .diagnosisRows = 3,
    .textRows = 5,
    .textColumns = 7,
    .phraseColumn = 1, // the site and state lines: the only lines of the table that are stored and printed
    .textLabelColumns = 0,
    .typedCodeVariant = true,
    .phraseFirstRow = 2,
    .chartImport = {.onChartEntered = false, .onNewYearNumber = true, .chartNamesAlways = true,
                    .stopAtBlankCode = false},
};

// The fixed texts of the site-and-hearing table (col, row, text); every other cell but the entries stays blank.
struct FixedText {
    int col, row;
    const char *text;
};
// buildHearingTable() writes each entry once. Columns 4 to 6 hold the three frequencies and column
// 7 the average; rows 3 and 4 are the left and right ear.
const FixedText hearingTable[] = {
    {1, 1, "장애부위, 상태를 명시"}, {3, 1, "구"}, {4, 1, "500HZ"}, {5, 1, "1000HZ"}, {6, 1, "2000HZ"},
    {7, 1, "평 균"}, {2, 2, "청"}, {3, 2, "분"}, {4, 2, "(A)"}, {5, 2, "(B)"}, {6, 2, "(C)"}, {3, 3, "좌"},
    {2, 4, "력"}, {3, 4, "우"}, {3, 5, "          평균 = A + 2B + C/4"},
};
const char *const disorders[] = {"청    각", "음    성", "언    어", "평형기능장애"};
const char *const gradings[] = {"청각", "음성", "언어", "평형"};
// The last cause, "기타", takes its own text in DiagText[5].
const char *const causes[] = {"교통사고,", "산재,", "기타사고,", "질병,", "선천성,", "기타"};

// Tells which hearing-table cells stay unlocked: column 1 from row 2 down for site and state, and
// the columns from firstThresholdCol on in the two ear rows. buildHearingTable() locks every other
// cell in rows 1 to 5.
bool isEntry(int col, int row)
{
    return (col == 1 && row >= 2) || (col >= FrmDiagnose9::firstThresholdCol && (row == FrmDiagnose9::leftEarRow || row == FrmDiagnose9::rightEarRow));
}
} // namespace

FrmDiagnose9::FrmDiagnose9(QWidget *parent) : CertificateWindow(disabilityCertificate, parent)
{
    // DiagCheck gets the disorders first and the gradings after, so indexes 0 to 3 are disorders
    // and 4 to 7 are gradings.
    for (const char *caption : disorders)
        DiagCheck.append(new QCheckBox(QString::fromUtf8(caption)));
    for (const char *caption : gradings)
        DiagCheck.append(new QCheckBox(QString::fromUtf8(caption)));
    for (int i = 0; i < 22; ++i)
        DiagText.append(new QLineEdit);
    // Index 0 stays null so the dates keep the form's numbering: 1 is the cause's onset, 2 the
    // fixation date and 3 the issue date. Loops over DiagCombo therefore start at 1.
    DiagCombo = {nullptr, new DateField, new DateField, new DateField};
    // ageAt[0] belongs to date 1 and ageAt[1] to date 2.
    ageAt = {new MaskedField(QStringLiteral("###세"), nullptr, u' '), new MaskedField(QStringLiteral("###세"), nullptr, u' ')};
    for (const char *caption : causes)
        DiagOption.append(new QRadioButton(QString::fromUtf8(caption)));

    const auto line = [this](const QString &text, int left, int top, int width) {
        auto *label = new QLabel(text, this);
        label->setGeometry(twipsRect(left, top, width, 300));
    };
    for (int i = 0; i < 4; ++i)
        place(DiagCheck[i], QString(), 1410 + 2000 * i, 1380, 1900, 300);
    place(DiagText[0], QStringLiteral(" 1.성    명"), 1410, 1720, 1500, 300);
    moveResidentField(QStringLiteral("주민등록번호"), QStringLiteral("&&&&&&-&&&&&&&"), 4350, 1720, 2100, 300);
    place(DiagText[1], QStringLiteral("성별"), 7300, 1720, 600, 300, 600);
    place(DiagText[2], QStringLiteral("주      소"), 1410, 2050, 7800, 300);
    place(DiagText[3], QString(), 1410, 2350, 7800, 300);
    place(DiagSpread[1], QString(), 90, 2690, 9120, 1650);
    buildHearingTable();
    place(DiagText[4], QStringLiteral("중복장애여부"), 1410, 4400, 7800, 300);
    place(DiagSpread[0], QStringLiteral("장애원인이 된\n질병,외상병"), 1410, 4730, 7800, 1000);
    // The six cause options run left to right with their own widths, only the first captioned;
    // DiagText[5] follows for the other cause.
    const int causeLefts[] = {1410, 2510, 3310, 4410, 5210, 6210};
    const int causeWidths[] = {1100, 800, 1100, 800, 1000, 750};
    for (int i = 0; i < 6; ++i)
        place(DiagOption[i], i == 0 ? QStringLiteral("장  애  원  인") : QString(), causeLefts[i], 5800, causeWidths[i], 300);
    place(DiagText[5], QString(), 6990, 5800, 2220, 300);
    place(DiagCombo[1], QStringLiteral("장애원인 발생시기(추정)"), 2500, 6130, 1700, 300, 2400);
    place(ageAt[0], QString(), 4250, 6130, 700, 300);
    place(DiagCombo[2], QStringLiteral("장애고정(확정)일 (추정)"), 7000, 6130, 1700, 300, 2000);
    place(ageAt[1], QString(), 8750, 6130, 700, 300);
    line(QStringLiteral(" 목  적 :"), 90, 6460, 1200);
    place(DiagText[6], QStringLiteral("장애상태개선"), 2500, 6460, 1100, 300, 1200);
    place(DiagText[7], QStringLiteral("보장구지급"), 4950, 6460, 1100, 300, 1100);
    place(DiagText[8], QStringLiteral("불필요"), 7000, 6460, 1100, 300, 800);
    place(DiagText[9], QStringLiteral("예상진료기간"), 1410, 6790, 800, 300);
    line(QStringLiteral("년"), 2250, 6790, 300);
    place(DiagText[10], QStringLiteral("진료비계산액"), 4950, 6790, 2000, 300, 1300);
    line(QStringLiteral("원"), 7000, 6790, 300);
    place(DiagText[11], QStringLiteral("치료효과"), 1410, 7120, 7800, 300);
    line(QStringLiteral("종합진단"), 90, 7450, 1200);
    place(DiagText[12], QStringLiteral("필요한 보장구"), 2500, 7450, 6710, 300, 1200);
    place(DiagText[13], QStringLiteral("장래 재확인"), 1410, 7780, 800, 300);
    line(QStringLiteral("년후 필요."), 2250, 7780, 1200);
    place(DiagText[14], QStringLiteral("불필요"), 4950, 7780, 1100, 300, 800);
    // The five opinion lines stack 300 apart from 8110, and only the first is captioned.
    for (int i = 15; i <= 19; ++i)
        place(DiagText[i], i == 15 ? QStringLiteral("종합의견") : QString(), 1410, 8110 + 300 * (i - 15), 7800, 300);
    line(QStringLiteral("등급판정"), 90, 9650, 1200);
    for (int i = 4; i < 8; ++i)
        place(DiagCheck[i], QString(), 1410 + 750 * (i - 4), 9650, 700, 300);
    place(DiagText[20], QStringLiteral("장애"), 5000, 9650, 700, 300, 500);
    line(QStringLiteral("급"), 5750, 9650, 300);
    place(DiagText[21], QString(), 6300, 9650, 700, 300);
    line(QStringLiteral("호 해당"), 7050, 9650, 900);
    line(QStringLiteral("  위와 같이 진단함."), 1410, 10010, 3000);
    place(DiagCombo[3], QStringLiteral("발 행 일 자"), 6240, 10010, 1700, 300);

    // Groups the six cause options into one choice, stored by index as tn11.
    cause = new OptionGroup(DiagOption, this, 0);
    cause->clearOnRightClick();
    // Recomputes an average only when a threshold column changes. Editing the average column
    // itself triggers nothing, so a typed average stays until a threshold changes.
    connect(DiagSpread[1], &SheetView::Change, this, [this](int col, int row) {
        if (col >= firstThresholdCol && col < averageCol)
            updateScore(row);
    });
    initialise();
}

// Sets the widths of columns 1 to 7, blanks the header row and locks every non-entry cell of rows
// 1 to 5 before writing the fixed labels.
void FrmDiagnose9::buildHearingTable()
{
    Sheet &table = *DiagSheet[1];
    const double widths[] = {62, 7, 12, 15, 15, 15, 15};
    for (int col = 1; col <= 7; ++col) {
        table.setColumnWidth(col, widths[col - 1]);
        table.setText(col, 0, QStringLiteral(" "));
        for (int row = 1; row <= 5; ++row)
            table.setLocked(col, row, !isEntry(col, row));
    }
    for (const FixedText &fixed : hearingTable)
        table.setText(fixed.col, fixed.row, QString::fromUtf8(fixed.text));
    // The span starts at the formula's cell, column 3 of row 5.
    table.addSpan(3, 5, 5, 1);
}

// Returns (A + 2B + C) / 4 to two decimals, with trailing zeros and a bare point removed. It
// returns an empty string when any value doesn't parse, a blank cell included. For A = 32, B = 41,
// C = 40, 154 / 4 gives "38.50", shown as "38.5"; for 40, 50 and 60 it gives "50.00", shown as
// "50".
QString FrmDiagnose9::hearingScore(const QString &a, const QString &b, const QString &c)
{
    bool okA = false, okB = false, okC = false;
    const double valueA = a.trimmed().toDouble(&okA), valueB = b.trimmed().toDouble(&okB), valueC = c.trimmed().toDouble(&okC);
    if (!okA || !okB || !okC)
        return {};
    QString score = QString::number((valueA + 2 * valueB + valueC) / 4, 'f', 2);
    // The 'f' format always writes a point with two decimals, so trimming stops at the point and
    // never eats integer zeros: "100.00" becomes "100".
    while (score.endsWith(u'0'))
        score.chop(1);
    if (score.endsWith(u'.'))
        score.chop(1);
    return score;
}

void FrmDiagnose9::updateScore(int row)
{
    if (row != leftEarRow && row != rightEarRow)
        return;
    Sheet &table = *DiagSheet[1];
    // Reads the three thresholds from firstThresholdCol onward in the changed row.
    const QString score = hearingScore(table.text(firstThresholdCol, row), table.text(firstThresholdCol + 1, row),
                                       table.text(firstThresholdCol + 2, row));
    if (!score.isEmpty()) // thresholds not all given leave the average to the doctor
        table.setText(averageCol, row, score);
}

// Here tt1 is sex and tt2 is name. The left ear's four cells from firstThresholdCol store as tt6
// to tt9 and the right ear's as tt44 to tt47. The eight boxes store as tn1 to tn8, one or zero.
FieldMap FrmDiagnose9::fields()
{
    Sheet &diagnoses = *DiagSheet[0];
    Sheet &table = *DiagSheet[1];
    FieldMap map{textField(QStringLiteral("tt1"), DiagText[1]),        textField(QStringLiteral("tt2"), DiagText[0]),
                 textField(QStringLiteral("tt11"), DiagText[2]),       textField(QStringLiteral("tt12"), DiagText[3]),
                 textField(QStringLiteral("tt36"), DiagText[20]),      textField(QStringLiteral("tt37"), DiagText[21]),
                 maskedField(QStringLiteral("tt39"), residentField()), dateField(QStringLiteral("tt41"), DiagCombo[1]),
                 dateField(QStringLiteral("tt42"), DiagCombo[2]),      dateField(QStringLiteral("tt43"), DiagCombo[3]),
                 maskedField(QStringLiteral("tn9"), ageAt[0]),         maskedField(QStringLiteral("tn10"), ageAt[1]),
                 optionIndexField(QStringLiteral("tn11"), *cause)};
    map += cellFields(3, diagnoses, 1, 1, 3);  // tt3..tt5 codes
    map += cellFields(13, diagnoses, 2, 1, 3); // tt13..tt15 names
    for (int k = 0; k < 4; ++k) {
        map += cellField(QStringLiteral("tt%1").arg(6 + k), table, firstThresholdCol + k, leftEarRow);
        map += cellField(QStringLiteral("tt%1").arg(44 + k), table, firstThresholdCol + k, rightEarRow);
    }
    for (int i = 4; i <= 19; ++i)
        map += textField(QStringLiteral("tt%1").arg(12 + i), DiagText[i]); // tt16..tt31
    map += cellFields(32, table, 1, 2, 4); // tt32..tt35 site and state
    for (int i = 0; i < 8; ++i)
        map += checkField(QStringLiteral("tn%1").arg(i + 1), DiagCheck[i], CheckStore::OneZero);
    return map;
}

// Joins the marks of options first to last, each after two spaces; callers trim the result, so
// causeLine(0, 1) prints as two marks two spaces apart.
QString FrmDiagnose9::causeLine(int first, int last) const
{
    QString line;
    for (int i = first; i <= last; ++i)
        line += QStringLiteral("  ") + optionMark(DiagOption[i]).trimmed();
    return line;
}

PrintCells FrmDiagnose9::printCells()
{
    const auto text = [this](int i) { return DiagText[i]->text().trimmed(); };
    // Prints date i followed by its age as "(…세)"; date 1 pairs with ageAt[0] and date 2 with
    // ageAt[1].
    const auto dateAndAge = [this](int i) {
        return [this, i] { return DiagCombo[i]->text() + u'(' + ageAt[i - 1]->value().trimmed() + QStringLiteral("세)"); };
    };
    PrintCells cells{
        {.row = 4, .col = 3, .text = [this] { return chartField()->text().trimmed(); }},
        {.row = 5, .col = 3, .text = [this] { return MaskedField::formatted(yearNumberField()->mask(), yearNumberField()->value()); }},
        {.row = 7, .col = 3, .text = [text] { return text(0); }},
        {.row = 7, .col = 6, .text = [this] { return MaskedField::formatted(residentField()->mask(), residentField()->value()); }},
        {.row = 7, .col = 10, .text = [text] { return text(1); }},
        {.row = 8, .col = 3, .text = [text] { return text(2) + u' ' + text(3); }},
        {.row = 14, .col = 3, .text = [text] { return text(4); }},
        {.row = 15, .col = 6, .text = [this] { return causeLine(0, 1).trimmed(); }},
        {.row = 16, .col = 6, .text = [this] { return causeLine(2, 3).trimmed(); }},
        {.row = 17, .col = 6, .text = [this] { return causeLine(4, 4).trimmed(); }},
        {.row = 18, .col = 6, .text = [this, text] { return (causeLine(5, 5) + u'(' + text(5) + u')').trimmed(); }},
        {.row = 20, .col = 2, .text = dateAndAge(1)},
        {.row = 20, .col = 6, .text = dateAndAge(2)},
        {.row = 21, .col = 4, .text = [text] {
             // All three purpose choices print, each with its typed text in parentheses, empty
             // ones included.
             return QStringLiteral("장애상태개선(") + text(6) + QStringLiteral("). 보장구지급(") + text(7)
                    + QStringLiteral("). 불필요(") + text(8) + QStringLiteral(").");
         }},
        {.row = 22, .col = 4, .text = [text] {
             return text(9) + QStringLiteral("년                진료비계산액 : ") + text(10) + u'원';
         }},
        {.row = 23, .col = 4, .text = [text] { return text(11); }},
        {.row = 24, .col = 4, .text = [text] { return text(12); }},
        {.row = 25, .col = 4, .text = [text] {
             return text(13) + QStringLiteral("년후 필요.                불필요 ( ") + text(14) + u')';
         }},
        {.row = 26, .col = 4, .text = [text] { return text(15); }},
        {.row = 31, .col = 3, .text = [this, text] {
             // The grading boxes are marked with their own captions inside the legal sentence,
             // followed by the grade and item from DiagText[20] and DiagText[21].
             QString boxes;
             for (int i = 4; i < 8; ++i)
                 boxes += boxMark(DiagCheck[i]->isChecked(), DiagCheck[i]->text());
             return QStringLiteral("심신장애자복지법시행규칙에의해(") + boxes + QStringLiteral(" ) 장애(") + text(20)
                    + QStringLiteral(")급 (") + text(21) + QStringLiteral(")호해당");
         }},
        {.row = 35, .col = 4, .text = [this] { return DiagCombo[3]->text(); }},
    };
    for (int j = 0; j < 4; ++j)
        cells.append({.row = 2 + j, .col = 5, .text = [this, j] { return boxMark(DiagCheck[j]->isChecked(), DiagCheck[j]->text()); }});
    // Site-and-state lines, table rows 2 to 5, print in rows 10 to 13, column 2.
    for (int r = 1; r <= 4; ++r)
        cells.append({.row = 9 + r, .col = 2, .text = [this, r] { return DiagSheet[1]->text(1, r + 1).trimmed(); }});
    // Table columns 4 to 7 print into columns 7 to 10: the left ear in row 11 and the right in row
    // 12.
    for (int k = 1; k <= 4; ++k) {
        cells.append({.row = 11, .col = 6 + k, .text = [this, k] { return DiagSheet[1]->text(k + 3, leftEarRow).trimmed(); }});
        cells.append({.row = 12, .col = 6 + k, .text = [this, k] { return DiagSheet[1]->text(k + 3, rightEarRow).trimmed(); }});
    }
    // Each diagnosis prints code and name, two spaces apart, in rows 16 to 18.
    for (int r = 1; r <= 3; ++r)
        cells.append({.row = 15 + r, .col = 2, .text = [this, r] {
                          return DiagSheet[0]->text(1, r).trimmed() + QStringLiteral("  ") + DiagSheet[0]->text(2, r).trimmed();
                      }});
    for (int i = 16; i <= 19; ++i)
        cells.append({.row = 11 + i, .col = 3, .text = [text, i] { return text(i); }});
    return cells + footerCells(37, 3);
}

// Date loop starts at 1 because DiagCombo[0] is null; the three real dates start at today.
void FrmDiagnose9::resetKindFields()
{
    for (QLineEdit *text : std::as_const(DiagText))
        text->clear();
    for (MaskedField *age : std::as_const(ageAt))
        age->clear();
    for (int i = 1; i <= 3; ++i)
        DiagCombo[i]->setDate(Clock::today());
    for (QCheckBox *box : std::as_const(DiagCheck))
        box->setChecked(false);
    cause->clear();
}

void FrmDiagnose9::showPatient(const PatientHead &patient)
{
    DiagText[0]->setText(patient.name);
    DiagText[2]->setText(patient.address1);
    DiagText[3]->setText(patient.address2);
    DiagText[1]->setText(patient.sex); // no age or birth date on this form's head
}

// When the field is date 1 or 2, works out the age at that date from the resident number and
// writes it to the matching ageAt. Any other field does nothing here.
void FrmDiagnose9::enterAction(QWidget *field)
{
    for (int i = 1; i <= 2; ++i) {
        if (field != DiagCombo[i])
            continue;
        const std::optional<int> age = decodeResidentNumber(residentField()->value(), DiagCombo[i]->date()).age;
        ageAt[i - 1]->setValue(age ? QString::number(*age) : QString()); // no age rather than 0: the user types it
    }
}

QWidget *FrmDiagnose9::firstTextField() const
{
    return DiagText[0];
}

// Enter runs from the year number through name, resident number, sex and address into the hearing
// table. The overlap line leads to the diagnosis sheet, and each cause date is followed by its
// age.
QList<QPair<QWidget *, QWidget *>> FrmDiagnose9::enterOrder() const
{
    QList<QPair<QWidget *, QWidget *>> order{
        {yearNumberField(), DiagText[0]}, {DiagText[0], residentField()}, {residentField(), DiagText[1]},
        {DiagText[1], DiagText[2]},       {DiagText[2], DiagText[3]},     {DiagText[3], DiagSpread[1]},
        {DiagText[4], DiagSpread[0]},     {DiagText[5], DiagCombo[1]},    {DiagCombo[1], ageAt[0]},
        {ageAt[0], DiagCombo[2]},         {DiagCombo[2], ageAt[1]},       {ageAt[1], DiagText[6]}};
    // Chains DiagText[6] to DiagText[19] in order, from the purpose fields through the last
    // opinion line.
    for (int i = 6; i < 19; ++i)
        order.append(qMakePair<QWidget *, QWidget *>(DiagText[i], DiagText[i + 1]));
    // The last opinion line leads into the grading boxes, the grade fields lead to the issue date,
    // and the issue date leads to DiagCom[0].
    order += {{DiagText[19], DiagCheck[4]}, {DiagText[20], DiagText[21]}, {DiagText[21], DiagCombo[3]},
              {DiagCombo[3], DiagCom[0]}};
    return order;
}

} // namespace qam
