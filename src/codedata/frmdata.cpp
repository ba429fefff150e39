/*
 * Builds the code data dialog: nine table pages and a close tab, all sharing one progress bar. The
 * shared handOff() values drive it. A pick mode above 0 turns on picking in the post, insurer,
 * disease and fee pages, and it chooses the first tab and the focused field. pick() writes the
 * chosen row back and accepts. Switching tabs loads some pages on arrival, and the Ins and F12
 * keys save or remove on the current page.
 */
#include "frmdata.h"

#include "CertificateFeeTab.h"

#include "DiseaseFinder.h"
#include "DiseaseTab.h"
#include "FavouriteTab.h"
#include "FeeTab.h"
#include "HolidayTab.h"
#include "InsurerTab.h"
#include "OwnFeeTab.h"
#include "PostTab.h"
#include "core/CodePick.h"
#include "core/Setup.h"
#include "core/SetupLoader.h"
#include "framework/seams/Clipboard.h"
#include "framework/sheet/SheetView.h"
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
// Indices into the tab widget, in the order the pages are added below. Index 7, the own fee page,
// has no name, so a tab switch and the Ins and F12 keys do nothing of their own there.
constexpr int postTab = 0, insurerTab = 1, diseaseTab = 2, feeTab = 3, holidayTab = 4, favouriteDiseaseTab = 5,
              favouriteFeeTab = 6, certificateFeeTab = 8, closeTab = 9;
} // namespace

// By default, ending the program leaves the application's event loops with code 0; setProgramEnd
// replaces this.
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
    m_postCodes = new PostTab(ProgressBar1);
    m_insurers = new InsurerTab(ProgressBar1);
    m_feeItems = new FeeTab(ProgressBar1);
    m_holidays = new HolidayTab;
    m_favouriteDiseases = new FavouriteTab(FavouriteKind::Diseases, ProgressBar1);
    m_favouriteFees = new FavouriteTab(FavouriteKind::FeeItems, ProgressBar1);
    m_ownFees = new OwnFeeTab(ProgressBar1);
    m_certificateFees = new CertificateFeeTab;
    const QList<QWidget *> pages{m_postCodes, m_insurers, m_diseases, m_feeItems, m_holidays, m_favouriteDiseases,
                                 m_favouriteFees, m_ownFees, m_certificateFees};
    const QStringList captions{QStringLiteral("우편번호"), QStringLiteral("조합기호"), QStringLiteral("병명자료"),
                               QStringLiteral("수가약품"), QStringLiteral("공휴일"),   QStringLiteral("병명모음"),
                               QStringLiteral("수가모음"), QStringLiteral("자기수가등록"), QStringLiteral("제증명수수료"),
                               QStringLiteral("종  료")};
    // There are ten captions over nine pages. pages.value returns null past the end, so the last
    // caption, the close tab, gets an empty widget.
    for (int tab = 0; tab < captions.size(); ++tab)
        SSTab1->addTab(pages.value(tab, nullptr) ? pages.at(tab) : new QWidget, captions.at(tab));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addWidget(ProgressBar1);
    // Connected only after the tabs are added, so the currentChanged that the first addTab sends
    // loads nothing during construction.
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmdata::SSTab1_Click);
    connect(m_diseases, &DiseaseTab::endProgramAsked, this, &frmdata::endProgram);
    connect(m_postCodes, &PostTab::endProgramAsked, this, &frmdata::endProgram);
    connect(m_insurers, &InsurerTab::endProgramAsked, this, &frmdata::endProgram);
    connect(m_feeItems, &FeeTab::endProgramAsked, this, &frmdata::endProgram);
    // One pick rule serves the four searchable pages: picking is on whenever the caller set a pick
    // mode above 0, and a picked row goes through pick().
    const RowPick picking{handOff().PickMode > 0, [this](const QString &code, const QString &name) { pick(code, name); }};
    m_diseases->setPicking(picking);
    m_postCodes->setPicking(picking);
    m_insurers->setPicking(picking);
    m_feeItems->setPicking(picking);
    activateByPickMode();
    // No default button: Enter in a control that does not take it (a check box, a list, a grid) would otherwise
    // save a half-edited row. Only the Ins key and the button itself act.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void frmdata::pick(const QString &code, const QString &name)
{
    // The caller reads these after exec returns, so they are written before accept closes the
    // dialog.
    handOff().PickedCode = code;
    handOff().PickedName = name;
    accept();
}

void frmdata::activateByPickMode()
{
    const int mode = handOff().PickMode;
    // Pick modes 1 to 4 open the post, insurer, disease and fee tabs, so mode 3 gives index 2; any
    // other mode opens the post tab.
    const int tab = mode == 1 ? postTab : mode == 2 ? insurerTab : mode == 3 ? diseaseTab : mode == 4 ? feeTab : 0;
    SSTab1->setCurrentIndex(tab);
    // setCurrentIndex sends no signal when the index is already current, as index 0 is after
    // construction, so the tab's loading is run directly here.
    SSTab1_Click(tab);
    // A post code asked for by its address is searched at once.
    if (mode == 1)
        m_postCodes->searchAddress(handOff().PickedName);
}

void frmdata::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const bool korean = Setup::text(110) == QStringLiteral("YES");
    switch (handOff().PickMode) {
    case 1: // the caller's address was searched at once: its results, or the address to search by
        // An empty row 1, column 1 in the post results means the address search found nothing, so
        // focus goes to the address field; otherwise it goes to the results grid.
        if (m_postCodes->results.text(1, 1).trimmed().isEmpty())
            m_postCodes->Text2->setFocus();
        else
            m_postCodes->vaSpread6->setFocus();
        break;
    case 2: m_insurers->Text6->setFocus(); break;
    // Setting 110 reading exactly YES chooses Text21 and anything else Text20; setting 111 chooses
    // between the two fee fields the same way.
    case 3: (korean ? m_diseases->Text21 : m_diseases->Text20)->setFocus(); break;
    case 4: (Setup::text(111) == QStringLiteral("YES") ? m_feeItems->Text19 : m_feeItems->Text24)->setFocus(); break;
    default: break;
    }
}

void frmdata::SSTab1_Click(int tab)
{
    if (tab == diseaseTab)
        m_diseases->finder().loadClassification();
    if (tab == holidayTab)
        m_holidays->loadHolidays();
    if (tab == favouriteDiseaseTab)
        m_favouriteDiseases->firstVisit();
    if (tab == favouriteFeeTab)
        m_favouriteFees->firstVisit();
    if (tab == certificateFeeTab)
        m_certificateFees->load();
    // In pick mode the close tab ends only the dialog, without writing any pick; otherwise it ends
    // the whole program.
    if (tab == closeTab) {
        if (handOff().PickMode != 0)
            reject();
        else
            endProgram();
    }
}

void frmdata::endProgram()
{
    // The clipboard text and the rejection both come before the end action, which by default quits
    // the event loops.
    clipboard().setText(QStringLiteral("종료"));
    reject();
    m_endProgram();
}

void frmdata::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape: reject(); return;
    // Enter never reaches QDialog, which would otherwise accept the dialog or press a default
    // button.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button is pressed with Enter as with Space; any other control's Enter ends here.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        return;
    // Ins saves only on the five tabs that have a save; F12 removes only on the first four.
    case Qt::Key_Insert:
        switch (SSTab1->currentIndex()) {
        case postTab: m_postCodes->save(); break;
        case insurerTab: m_insurers->save(); break;
        case diseaseTab: m_diseases->save(); break;
        case feeTab: m_feeItems->save(); break;
        case certificateFeeTab: m_certificateFees->save(); break;
        default: break; // the other tabs have no save of their own for Ins
        }
        return;
    case Qt::Key_F12:
        switch (SSTab1->currentIndex()) {
        case postTab: m_postCodes->remove(); break;
        case insurerTab: m_insurers->remove(); break;
        case diseaseTab: m_diseases->remove(); break;
        case feeTab: m_feeItems->remove(); break;
        default: break;
        }
        return;
    default: QDialog::keyPressEvent(event);
    }
}

void openCodeDataWindow()
{
    const FocusReturn focusReturn;
    // Parented to the active window, which may be null. The dialog lives on the stack, so it is
    // destroyed when this function returns.
    frmdata window(QApplication::activeWindow());
    window.exec();
}

} // namespace qam
