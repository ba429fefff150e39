#include "frmdata.h"

#include "DiseaseTab.h"
#include "core/CodePick.h"
#include "core/Setup.h"
#include "core/SetupLoader.h"
#include "framework/seams/Clipboard.h"
#include "framework/widgets/Twips.h"

#include "framework/widgets/FocusReturn.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qam {

namespace {
constexpr int diseaseTab = 2, closeTab = 8;
} // namespace

frmdata::frmdata(QWidget *parent)
    : QDialog(parent), m_endProgram([] { QCoreApplication::exit(0); })
{
    setWindowTitle(QStringLiteral("Qam_Chart 98' 자료관리"));
    resize(twips(15195), twips(11070));
    move(0, 0);
    LoadSetup(); // the code tables' settings may have changed since start-up
    SSTab1 = new QTabWidget(this);
    ProgressBar1 = new QProgressBar(this);
    m_diseases = new DiseaseTab(ProgressBar1);
    const QStringList captions{QStringLiteral("우편번호"), QStringLiteral("조합기호"), QStringLiteral("병명자료"),
                               QStringLiteral("수가약품"), QStringLiteral("공휴일"),   QStringLiteral("병명모음"),
                               QStringLiteral("수가모음"), QStringLiteral("자기수가등록"), QStringLiteral("종  료")};
    for (int tab = 0; tab < captions.size(); ++tab)
        SSTab1->addTab(tab == diseaseTab ? static_cast<QWidget *>(m_diseases) : new QWidget, captions.at(tab));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addWidget(ProgressBar1);
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmdata::SSTab1_Click);
    connect(m_diseases, &DiseaseTab::endProgramAsked, this, &frmdata::endProgram);
    m_diseases->setPicking(handOff().PickMode > 0, [this](const QString &code, const QString &name) {
        handOff().PickedCode = code;
        handOff().PickedName = name;
        accept();
    });
    activateByPickMode();
    // No default button: Enter in a control that does not take it (a check box, a list, a grid) would otherwise
    // save a half-edited row. Only the Ins key and the button itself act.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void frmdata::activateByPickMode()
{
    // Only the disease tab is a pick target so far; every other request opens on the first tab.
    if (handOff().PickMode == 3) {
        SSTab1->setCurrentIndex(diseaseTab);
        SSTab1_Click(diseaseTab);
    } else {
        SSTab1->setCurrentIndex(0);
    }
}

void frmdata::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (handOff().PickMode == 3)
        (Setup::text(110) == QStringLiteral("YES") ? m_diseases->Text21 : m_diseases->Text20)->setFocus();
}

void frmdata::SSTab1_Click(int tab)
{
    if (tab == diseaseTab)
        m_diseases->loadClassification();
    if (tab == closeTab) {
        if (handOff().PickMode != 0)
            reject();
        else
            endProgram();
    }
}

void frmdata::endProgram()
{
    clipboard().setText(QStringLiteral("종료"));
    reject();
    m_endProgram();
}

void frmdata::keyPressEvent(QKeyEvent *event)
{
    const bool onDiseases = SSTab1->currentIndex() == diseaseTab;
    switch (event->key()) {
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button is pressed with Enter as with Space; any other control's Enter ends here.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        return;
    case Qt::Key_Insert:
        if (onDiseases)
            m_diseases->save();
        return;
    case Qt::Key_F12:
        if (onDiseases)
            m_diseases->remove();
        return;
    default: QDialog::keyPressEvent(event);
    }
}

void openCodeDataWindow()
{
    const FocusReturn focusReturn;
    frmdata window(QApplication::activeWindow());
    window.exec();
}

} // namespace qam
