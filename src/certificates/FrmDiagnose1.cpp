/*
 * Builds the referral-letter window on FrmDiagnose0's shared layout and adds two radio buttons
 * that switch it between a referral letter and a surgery record. Option1_Click swaps the on-screen
 * captions when a button turns on. The choice is stored as column tn10, restored before the other
 * stored fields, and read again at print time to pick the print name and the form-specific print
 * cells.
 */
#include "FrmDiagnose1.h"

#include "core/RecordLayer.h"
#include "data/catalogue/TableCatalogue.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/OptionGroup.h"
#include "framework/widgets/Twips.h"

#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>

namespace qam {

namespace {
// The kind handed to FrmDiagnose0: kind "01" with 6 diagnosis rows and 17 text rows in a single
// column.
const CertificateKind referralLetter{
    .kind = QStringLiteral("01"),
    .caption = QStringLiteral("진 료 의 뢰 서"),
    .headCaption = QStringLiteral("진 료 의 뢰 서"),
    .printName = QStringLiteral("진료의뢰서"),
    .footer = FooterStyle::B,
    .diagnosisRows = 6,
    .textRows = 17,
    .textColumns = 1,
    .phraseColumn = 1,
};
} // namespace

FrmDiagnose1::FrmDiagnose1(QWidget *parent) : FrmDiagnose0(referralLetter, parent)
{
    Option1 = {new QRadioButton(QStringLiteral("진료의뢰서"), this), new QRadioButton(QStringLiteral("수술기록부"), this)};
    Option1[0]->setGeometry(twipsRect(7000, 660, 1300, 280));
    Option1[1]->setGeometry(twipsRect(8300, 660, 1300, 280));
    exclusiveGroup(Option1, this);
    for (int i = 0; i < Option1.size(); ++i)
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Option1_Click(i);
        });
    // Checking the first button after the connections are made fires its toggle, so the referral
    // captions are in place before the first reset.
    Option1[0]->setChecked(true);
    for (QRadioButton *option : std::as_const(Option1))
        addToPage(option);
    ResetCertificateWindow(); // the window starts with this form's choice, nothing typed
}

bool FrmDiagnose1::surgeryRecord() const
{
    // Index 1 is the surgery-record button; any other state reads as a referral letter.
    return Option1[1]->isChecked();
}

void FrmDiagnose1::Option1_Click(int index)
{
    headTitle->setText(index == 0 ? QStringLiteral("진 료 의 뢰 서") : QStringLiteral("수 술 기 록 부"));
    SSPanel13->setText(index == 0 ? QStringLiteral("환자상태 및\n진 료 소 견") : QStringLiteral("수 술 기 록"));
}

FieldMap FrmDiagnose1::fields()
{
    FieldMap map = FrmDiagnose0::fields();
    // tn10 is written as 1 for a surgery record and 0 for a referral letter. On reading, any
    // non-zero number checks the surgery button, so a stored "2" also selects it.
    map.append({QStringLiteral("tn10"), [this] { return QString::number(surgeryRecord() ? 1 : 0); },
                [this](const QString &value) { Option1[value.toInt() != 0 ? 1 : 0]->setChecked(true); }, Option1[0],
                0, 0, {}});
    return map;
}

void FrmDiagnose1::showStoredFields()
{
    // The form choice first, so its captions show before the grids fill.
    Option1[Buffer(Table::Diagnose).number(QStringLiteral("tn10")) != 0 ? 1 : 0]->setChecked(true);
    // Pending events, including repaints of the changed captions, are handled before the base
    // class fills the grids.
    QCoreApplication::processEvents();
    FrmDiagnose0::showStoredFields();
}

QString FrmDiagnose1::printName() const
{
    // Decided by the button checked when the print name is asked for.
    return surgeryRecord() ? QStringLiteral("수술기록부") : QStringLiteral("진료의뢰서");
}

PrintCells FrmDiagnose1::printCells()
{
    // The base's shared cells come first; the cells below are appended after them.
    PrintCells cells = sharedPrintCells();
    // The choice is read once, and the lambdas capture the bool, so switching after printCells is
    // called does not change these texts. Row 21 prints only for a surgery record, and rows 19 and
    // 23 only for a referral letter.
    const bool surgery = surgeryRecord();
    cells += {
        {.row = 2, .col = 3, .text = [surgery] { return surgery ? QStringLiteral("      수 술 기 록 부") : QStringLiteral("      진 료 의 뢰 서"); }},
        {.row = 19, .col = 2, .text = [surgery] { return surgery ? QString() : QStringLiteral("환자상태 및"); }},
        {.row = 21, .col = 2, .text = [surgery] { return surgery ? QStringLiteral("수술기록") : QString(); }},
        {.row = 23, .col = 2, .text = [surgery] { return surgery ? QString() : QStringLiteral("진료소견"); }},
        {.row = 32, .col = 5, .text = [this] { return DiagCombo[2]->text(); }},
    };
    return cells;
}

} // namespace qam
