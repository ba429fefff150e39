#include "frmDiagnose.h"

#include "core/CodePick.h"
#include "core/DatabaseCheck.h"
#include "core/HandOff.h"
#include "core/RecordLayer.h"
#include "core/SetupLoader.h"
#include "core/StaffSession.h"
#include "core/seams/Messages.h"
#include "WorkstationPrinter.h"
#include "frmdbinf.h"
#include "StaffSignIn.h"
#include "framework/seams/Clipboard.h"
#include "framework/seams/PrintTarget.h"
#include "framework/sheet/SheetFonts.h"
#include "framework/widgets/CaptionButton.h"
#include "framework/widgets/PrinterPrintTarget.h"
#include "framework/widgets/ScrollingPage.h"
#include "framework/widgets/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <utility>

namespace qam {

namespace {
struct MenuButton {
    int index;
    const char *caption;
    int left;
    int top;
};

// Captions and places of the kind buttons (twips); the index is the certificate kind.
constexpr MenuButton menuButtons[] = {
    {0, "진료소견서", 60, 60},          {1, "진료의뢰서", 1440, 60},
    {2, "일반진단서", 2820, 60},        {3, "상해진단서", 4200, 60},
    {4, "사망진단서", 5580, 60},        {5, "출생증명서", 6960, 60},
    {6, "건강진단서", 8340, 60},        {7, "사산증명서", 9720, 60},
    {8, "병사용진단서", 11100, 60},     {9, "장애진단서", 12480, 60},
    {10, "수술기록부", 60, 600},        {11, "후유장해진단서", 1440, 600},
    {12, "입퇴원확인서", 2820, 600},    {13, "신경정신과챠트", 4200, 600},
    {14, "진료확인서", 5580, 600},      {17, "진료의뢰서(의료보호)", 6960, 600},
    {15, "영문진단서", 8340, 600},      {16, "영문진단서(II)", 9720, 600},
    {18, "예방접종 증명서", 11100, 600}, {19, "심신장애자진단서", 12480, 600},
    {20, "예방접종 실시대장", 60, 1200}, {21, "발급대장", 1440, 1200},
};
constexpr int exitButton = 99;

QFont menuFont(const QString &family)
{
    QFont font(installedFontFamily(family));
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

// The exit button's picture: a door with an arrow leaving it, drawn here because the style's standard icons load
// the icon-engine and image plugins, which cost the start-up more than the whole menu.
QIcon exitPicture()
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 2));
    painter.setBrush(QColor(176, 122, 70));
    painter.drawRect(QRectF(3, 2, 11, 20)); // the door
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(180, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(10, 12), QPointF(21, 12));
    painter.drawPolyline(QPolygonF({QPointF(17, 8), QPointF(21, 12), QPointF(17, 16)}));
    return QIcon(picture);
}

bool showPrinterDialog(QPrinter &printer)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}
} // namespace

frmDiagnose::frmDiagnose(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_choosePrinter(showPrinterDialog), m_endProgram(&QCoreApplication::quit)
{
    Form_Initialize();
    Form_Load();
}

frmDiagnose::~frmDiagnose()
{
    if (m_printerTarget && &printTarget() == m_printerTarget.get())
        setPrintTarget(nullptr);
    delete m_splash;
}

void frmDiagnose::Form_Initialize()
{
    m_splash = new frmdbinf;
    m_splash->SSPanel1->setText(QStringLiteral("QamDiagnose Loading..."));
    m_splash->show();
    QCoreApplication::processEvents();
}

void frmDiagnose::Form_Load()
{
    setWindowTitle(QStringLiteral("QamChart'98 진단서관리 Program."));
    setFixedSize(twips(15240), twips(2370));
    buildButtons();
    placeAtBottom();
    const bool setupRead = LoadSetup();
    QCoreApplication::processEvents();
    ResetRecordBuffers();
    handOff().HandOffChart = chartFromClipboardText(clipboard().text());
    registerMenuWindows(m_windows);
    signOutButton->setVisible(StaffSession::Required());
    m_idle = new QTimer(this);
    m_idle->setSingleShot(true);
    m_idle->setInterval(StaffSession::IdleMinutes() * 60 * 1000);
    connect(m_idle, &QTimer::timeout, this, [this] {
        if (StaffSession::SignedIn())
            signOut();
    });
    if (StaffSession::Required())
        qApp->installEventFilter(this);
    // A wrong database path would otherwise only show as empty look-ups; without a setup table the loader's
    // own message already says what is wrong. The check opens every configured file, so it runs once the menu
    // is on the screen (see paintEvent) rather than holding the menu back.
    m_databaseCheckPending = setupRead;
}

bool frmDiagnose::askSignIn()
{
    if (!StaffSession::Required() || StaffSession::SignedIn() || std::exchange(m_askingSignIn, true))
        return StaffSession::SignedIn() || !StaffSession::Required();
    StaffSignIn dialog(this);
    const int answer = dialog.exec();
    m_askingSignIn = false;
    if (answer == StaffSignIn::EndProgram) {
        close();
        return false;
    }
    setWindowTitle(QStringLiteral("QamChart'98 진단서관리 Program. - %1").arg(StaffSession::Person()));
    if (m_idle->interval() > 0)
        m_idle->start();
    return StaffSession::SignedIn();
}

void frmDiagnose::signOut()
{
    StaffSession::SignOut();
    m_idle->stop();
    setWindowTitle(QStringLiteral("QamChart'98 진단서관리 Program."));
    askSignIn();
}

void frmDiagnose::setIdleLimit(int milliseconds)
{
    m_idle->setInterval(milliseconds);
}

void frmDiagnose::takeHandOff(const QString &chart)
{
    if (!chart.isEmpty())
        handOff().HandOffChart = chart;
    showNormal();
    raise();
    activateWindow();
}

void frmDiagnose::buildButtons()
{
    const QFont kindFont = menuFont(QStringLiteral("굴림체"));
    for (const MenuButton &b : menuButtons) {
        auto *button = new CaptionButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QStringLiteral("CmdDiag%1").arg(b.index));
        button->setGeometry(twipsRect(b.left, b.top, 1365, 525));
        button->setFont(kindFont);
        connect(button, &QPushButton::clicked, this, [this, index = b.index] { CmdDiag_Click(index); });
        CmdDiag.insert(b.index, button);
    }
    auto *exit = new CaptionButton(QStringLiteral("종  료"), this);
    exit->setObjectName(QStringLiteral("CmdDiag99"));
    exit->setGeometry(twipsRect(13860, 60, 1365, 1065));
    exit->setFont(kindFont);
    exit->setIcon(exitPicture());
    exit->setIconSize(QSize(24, 24));
    connect(exit, &QPushButton::clicked, this, [this] { CmdDiag_Click(exitButton); });
    CmdDiag.insert(exitButton, exit);

    signOutButton = new CaptionButton(QStringLiteral("로그아웃"), this);
    signOutButton->setObjectName(QStringLiteral("signOutButton"));
    signOutButton->setGeometry(twipsRect(12480, 1200, 1365, 525));
    signOutButton->setFont(kindFont);
    signOutButton->hide(); // shown when the clinic has its staff sign in
    connect(signOutButton, &QPushButton::clicked, this, &frmDiagnose::signOut);

    Command1 = new CaptionButton(QStringLiteral("프린터설정"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(13860, 1200, 1365, 1065));
    Command1->setFont(menuFont(QStringLiteral("굴림")));
    connect(Command1, &QPushButton::clicked, this, &frmDiagnose::Command1_Click);

    for (QPushButton *button : std::as_const(CmdDiag))
        button->installEventFilter(this);
    Command1->installEventFilter(this);
}

void frmDiagnose::placeAtBottom()
{
    // The strip sits at the bottom of the screen so the suite's other programs stay visible above it.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        move(0, twips(8350));
        return;
    }
    const QRect available = screen->availableGeometry();
    const int frameHeight = 32; // title bar; the window manager adds it above the client area
    move(available.left(), std::max(available.top(), available.bottom() - height() - frameHeight));
}

void frmDiagnose::CmdDiag_Click(int index)
{
    if (index == exitButton) {
        close();
        return;
    }
    QWidget *window = m_windows.show(index);
    if (window)
        keepAboveMenu(window);
    if (auto *target = dynamic_cast<HandOffTarget *>(window)) {
        if (handOff().HandOffChart.isEmpty())
            target->openWithoutPatient();
        else
            target->applyHandOff(handOff().HandOffChart);
    }
}

void frmDiagnose::keepAboveMenu(QWidget *window)
{
    // A window opened from the menu ends above it, so that the menu's buttons stay in reach; its page scrolls.
    const int menuTop = frameGeometry().top();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || window->frameGeometry().bottom() < menuTop)
        return;
    limitWindowSize(window, screen->availableGeometry().width(), menuTop - window->frameGeometry().top());
}

void frmDiagnose::Command1_Click()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (m_printer)
        printer->setPrinterName(m_printer->printerName());
    if (!m_choosePrinter(*printer))
        return;
    if (printer->outputFileName().isEmpty())
        rememberPrinter(printer->printerName());
    printOn(std::move(printer));
}

void frmDiagnose::useWorkstationPrinter()
{
    const QString queue = workstationPrinter();
    if (queue.isEmpty()) {
        m_printer.reset();
        m_printerTarget = std::make_unique<PdfFolderPrintTarget>(QString(), true);
        setPrintTarget(m_printerTarget.get());
        return;
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPrinterName(queue);
    printOn(std::move(printer));
}

void frmDiagnose::printOn(std::unique_ptr<QPrinter> printer)
{
    m_printer = std::move(printer);
    m_printerTarget = std::make_unique<PrinterPrintTarget>(m_printer.get());
    setPrintTarget(m_printerTarget.get());
}

bool frmDiagnose::eventFilter(QObject *watched, QEvent *event)
{
    // Any key or click anywhere in the program keeps the person signed in.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) && StaffSession::SignedIn()
        && m_idle->interval() > 0)
        m_idle->start();
    // A focused button takes Esc and does nothing with it. Left alone, the button would pass the key on to this
    // window, and Esc on a button would end the program.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && qobject_cast<QPushButton *>(watched))
        return true;
    return QWidget::eventFilter(watched, event);
}

void frmDiagnose::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmDiagnose::endingConfirmed()
{
    if (!m_windows.hasUnsavedInput())
        return true;
    Message question;
    question.text = QStringLiteral("저장하지 않은 입력이 있습니다. 프로그램을 끝내시겠습니까?");
    question.buttons = MessageButtons::YesNo;
    question.icon = MessageIcon::Question;
    question.defaultAnswer = MessageAnswer::No;
    return messages().show(question) == MessageAnswer::Yes;
}

void frmDiagnose::closeEvent(QCloseEvent *event)
{
    // Closing the menu by any route ends the program, with every open window; input a certificate window has
    // not saved would go with it, so that is asked first.
    if (!endingConfirmed()) {
        event->ignore();
        return;
    }
    event->accept();
    m_windows.closeAll();
    m_endProgram();
}

void frmDiagnose::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_splash && m_splash->isVisible())
        QTimer::singleShot(0, m_splash, &QWidget::hide);
}

void frmDiagnose::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (std::exchange(m_databaseCheckPending, false)) {
        QTimer::singleShot(0, this, [this] {
            ReportDatabaseProblems();
            askSignIn();
        });
    }
}

} // namespace qam
