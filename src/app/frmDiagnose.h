#pragma once

#include "WindowRegistry.h"

#include <QMap>
#include <QWidget>
#include <functional>

class QPrinter;
class QPushButton;

namespace qam {

class frmdbinf;

// The main menu: a low strip of buttons, one per certificate kind, at the bottom of the screen. It drives
// start-up (splash, configuration, record buffers, the calling program's hand-off), opens the certificate
// windows, chooses the printer, and ends the program when it closes by any route.
class frmDiagnose : public QWidget {
    Q_OBJECT
public:
    explicit frmDiagnose(QWidget *parent = nullptr);
    ~frmDiagnose() override;

    QMap<int, QPushButton *> CmdDiag; // by button index: kinds 0 to 19, 20 the vaccination register, 21 the certificate ledger, 99 the exit button
    QPushButton *Command1 = nullptr;   // "프린터설정"

    WindowRegistry &windows() { return m_windows; }
    // How the printer is chosen; the default shows the printer dialog. Returns true when a printer was chosen.
    void setPrinterChooser(std::function<bool(QPrinter &)> chooser) { m_choosePrinter = std::move(chooser); }
    QPrinter *chosenPrinter() const { return m_printer.get(); }
    // What ending the program does; the default quits the application's event loop.
    void setProgramEnd(std::function<void()> end) { m_endProgram = std::move(end); }

    QPushButton *signOutButton = nullptr; // "로그아웃", with staff sign-in on

    void CmdDiag_Click(int index);
    // With staff sign-in on: asks the next person to sign in (nothing closes meanwhile); true once someone is.
    bool askSignIn();
    // Signs the person out and asks the next one.
    void signOut();
    // How long without a key or a click a signed-in person stays signed in; by default the setup's minutes.
    void setIdleLimit(int milliseconds);
    void Command1_Click();
    // Prints on this workstation's printer (the one last chosen, else the system's default); without any
    // printer, prints become PDF files and each print says where it went.
    void useWorkstationPrinter();
    // A later start of the program handed over its patient: the next certificate window takes it, and the menu
    // comes to the front.
    void takeHandOff(const QString &chart);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Form_Initialize();
    void Form_Load();
    void buildButtons();
    void placeAtBottom();
    void keepAboveMenu(QWidget *window);
    bool endingConfirmed();
    void printOn(std::unique_ptr<QPrinter> printer);

    frmdbinf *m_splash = nullptr;
    bool m_databaseCheckPending = false;
    WindowRegistry m_windows;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<class PrintTarget> m_printerTarget;
    std::function<bool(QPrinter &)> m_choosePrinter;
    std::function<void()> m_endProgram;
    class QTimer *m_idle = nullptr;
    bool m_askingSignIn = false;
};

} // namespace qam
