/*
 * Drives the certificate main menu through Qt Test: its captions and button places, the routes
 * that end the program, the hand-off of a chart number from the clipboard, the start-up checks of
 * the setup database, the question asked before quitting with unsaved input, and printer setup.
 * The menu is built only after a clinic folder and a FixedClipboard exist, because it reads the
 * setup and the clipboard as it is constructed. Tests can replace a menu button's window through
 * windows().add, or replace ending the program with a counter through setProgramEnd. Those cases
 * then check the menu's side only.
 */
#include "core/CodePick.h"
#include "core/Setup.h"
#include "core/QtKorean.h"
#include "app/frmDiagnose.h"
#include "app/frmdbinf.h"
#include "certificates/FrmDiagnose2.h"
#include "data/engine/Database.h"
#include "framework/seams/Clipboard.h"
#include "framework/widgets/CaptionButton.h"
#include "support/ScriptedMessages.h"
#include "support/TempClinic.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

using namespace qam;

namespace {
// Registers itself as the process-wide clipboard for its lifetime, so whatever the menu reads at
// construction is the text given here. It must therefore be created before the frmDiagnose and
// outlive it.
class FixedClipboard final : public ClipboardService {
public:
    explicit FixedClipboard(QString text) : m_text(std::move(text)) { setClipboardService(this); }
    // Unregisters on destruction, so a later test never reads a clipboard object that has gone.
    ~FixedClipboard() override { setClipboardService(nullptr); }
    QString text() const override { return m_text; }
    void setText(const QString &text) override { m_text = text; }

private:
    QString m_text;
};

// A window that records the hand-offs it receives.
class RecordingWindow : public QWidget, public HandOffTarget {
public:
    // Records the chart of each hand-off in the order received. An open without a patient records
    // an empty string, so both kinds show up in the same list.
    void applyHandOff(const QString &chart) override { received << chart; }
    void openWithoutPatient() override { received << QString(); }
    QStringList received;
};

// A clinic folder whose setup names every database, each present and empty, and the folders of the yearly
// lists and monthly charts: start-up then shows no message.
struct QuietClinic {
    // Owns the temporary folder. It is destroyed with the struct, after any menu declared later in
    // the same test.
    TempClinic clinic;
    QuietClinic()
    {
        // Each entry is the setup code, the database file relative to the clinic folder, and the
        // name passed to createDatabase.
        const QList<std::tuple<int, QString, QString>> databases{
            {20, "db/Post.mdb", "Post"},       {21, "db/Johap.mdb", "Johap"},     {22, "db/Dis.mdb", "Dis"},
            {23, "db/Medi.mdb", "Medi"},       {24, "db/Holiday.mdb", "Holiday"}, {25, "db/Select.mdb", "Select"},
            {26, "db/Person.mdb", "Person"},   {27, "db/Reserve.mdb", "reserve"}, {44, "db/Vaccine.mdb", "Vaccine"},
            {49, "db/Diagnose.mdb", "Diagnose"}};
        Database setup;
        // Without a writable setup database, none of the rows below can be stored and every test
        // would fail confusingly, so the run stops here.
        if (!setup.open(clinic.createDatabase("setup.mdb", "Setup"), Database::Mode::ReadWrite))
            qFatal("cannot write the setup database");
        for (const auto &[code, file, name] : databases) {
            clinic.createDatabase(file, name);
            // Stores the path in the setup's own form rather than the temporary one: "db/Post.mdb"
            // becomes c:\qam\db\Post.mdb. Start-up has to map it onto the clinic folder, as the
            // broken-database test's expected message shows.
            const QString configured = "c:\\qam\\" + QString(file).replace(u'/', u'\\');
            setup.execute("insert into setup (code, nm) values (?, ?)", {code, configured});
        }
        // Code 30 names a prefix inside the chart folder. Without this folder, start-up reports
        // "[30]" as missing, as in startUpListsEveryBrokenDatabaseInOneMessage.
        QDir().mkpath(clinic.path("chart"));
        setup.execute("insert into setup (code, nm) values (28, 'c:\\qam\\db\\List'), (30, 'c:\\qam\\chart\\Cht')");
    }
};

// Calls `inspect` with the first modal window that opens while the caller waits for it (a dialog's exec()).
void whenModalOpens(std::function<void(QWidget *)> inspect)
{
    // Made without a parent and deleted with deleteLater once it fires. It keeps polling inside
    // the event loop that the dialog's exec() runs, so it must be started before the call that
    // opens the dialog.
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, inspect] {
        // Nothing happens until a modal widget exists, so ticks that come before the dialog shows
        // are ignored.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            inspect(modal);
        }
    });
    poll->start();
}

// Shows the window and waits until it really has focus, so key clicks and focusWidget() then refer
// to this window.
void activate(QWidget &window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}
} // namespace

class TestMainMenu : public QObject {
    Q_OBJECT

private slots:
    // CmdDiag is keyed by button index rather than position. value(index) gives the button with
    // that index, and 99 is the exit button.
    void captionsAndPlaces()
    {
        QuietClinic clinic;
        FixedClipboard clipboard(QString{});
        frmDiagnose menu;
        QCOMPARE(menu.windowTitle(), QStringLiteral("QamChart'98 진단서관리 Program."));
        QCOMPARE(menu.size(), QSize(1016, 158));
        const QList<QPair<int, QString>> captions{{0, "진료소견서"}, {2, "일반진단서"}, {9, "장애진단서"},
                                                  {11, "후유장해진단서"}, {17, "진료의뢰서(의료보호)"},
                                                  {18, "예방접종 증명서"}, {20, "예방접종 실시대장"}, {21, "발급대장"}, {99, "종  료"}};
        for (const auto &[index, caption] : captions)
            QCOMPARE(menu.CmdDiag.value(index)->text(), caption);
        // There are 22 kind buttons, 0 to 21, plus the exit button 99, which makes 23.
        QCOMPARE(menu.CmdDiag.size(), 23);
        QCOMPARE(menu.CmdDiag.value(17)->geometry(), QRect(464, 40, 91, 35));
        QCOMPARE(menu.CmdDiag.value(99)->geometry(), QRect(924, 4, 91, 71));
        QCOMPARE(menu.Command1->text(), QStringLiteral("프린터설정"));
    }

    // wrappedCaption breaks a caption that does not fit the given width into two lines. At 80 the
    // bracket, or the middle of an unspaced word, starts the second line, while at 200 the caption
    // stays whole.
    void longCaptionsWrapOntoTwoLines()
    {
        QuietClinic clinic;
        FixedClipboard clipboard(QString{});
        frmDiagnose menu;
        auto *button = static_cast<CaptionButton *>(menu.CmdDiag.value(17));
        QCOMPARE(button->wrappedCaption(button->text(), 80), QStringLiteral("진료의뢰서\n(의료보호)"));
        QCOMPARE(button->wrappedCaption(QStringLiteral("예방접종 실시대장"), 80), QStringLiteral("예방접종\n실시대장"));
        QCOMPARE(button->wrappedCaption(QStringLiteral("심신장애자진단서"), 80), QStringLiteral("심신장애\n자진단서"));
        QCOMPARE(button->wrappedCaption(QStringLiteral("일반진단서"), 200), QStringLiteral("일반진단서"));
    }

    // The route values are 0 for the exit button, 1 for Esc on the menu, and 2 for closing the
    // menu window.
    void exitButtonEscAndCloseBoxEndTheProgram_data()
    {
        QTest::addColumn<int>("route");
        QTest::newRow("exit button") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }

    void exitButtonEscAndCloseBoxEndTheProgram()
    {
        QFETCH(int, route);
        QuietClinic clinic;
        FixedClipboard clipboard(QString{});
        frmDiagnose menu;
        // Has no parent and is only handed to the menu through the factory, so the test deletes it
        // itself at the end.
        auto *open = new RecordingWindow;
        menu.windows().add(2, [open] { return open; });
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // Opens the window directly through the click handler, before ending the program, so there
        // is a visible window whose closing can be checked.
        menu.CmdDiag_Click(2);
        QVERIFY(open->isVisible());

        int ended = 0;
        // Set after opening the window, so only the ending route under test is counted.
        menu.setProgramEnd([&] { ++ended; });
        if (route == 0)
            QTest::mouseClick(menu.CmdDiag.value(99), Qt::LeftButton);
        else if (route == 1)
            QTest::keyClick(&menu, Qt::Key_Escape);
        else
            menu.close();
        QCOMPARE(ended, 1);
        QVERIFY(!menu.isVisible());
        // The window is hidden but not deleted, which is why the test still deletes it on the next
        // line.
        QVERIFY(!open->isVisible()); // every window goes with it
        delete open;
    }

    void handOffGoesToTheWindowEachTimeTheMenuOpensIt()
    {
        QuietClinic clinic;
        // Upper-case "DIAG", a space, then the chart number: the menu takes "100001" from this at
        // construction, as the next check shows.
        FixedClipboard clipboard(QStringLiteral("DIAG 100001"));
        frmDiagnose menu;
        QCOMPARE(handOff().HandOffChart, QStringLiteral("100001"));
        auto *window = new RecordingWindow;
        int created = 0;
        // The factory counts calls. A second click that created another window would show up as 2.
        menu.windows().add(2, [&] {
            ++created;
            return window;
        });
        menu.CmdDiag_Click(2);
        menu.CmdDiag_Click(2);
        QCOMPARE(created, 1); // one window, brought to the front again
        // The stored hand-off is applied on each click, not only when the window is first made.
        QCOMPARE(window->received, (QStringList{"100001", "100001"}));
        window->activateWindow(); // regaining the focus on its own applies nothing
        QCOMPARE(window->received.size(), 2);
        delete window;
    }

    void noHandOffWithoutThePrefix()
    {
        QuietClinic clinic;
        // Lower case and no space, so the prefix does not match and no chart is handed over.
        FixedClipboard clipboard(QStringLiteral("diag100001"));
        frmDiagnose menu;
        QVERIFY(handOff().HandOffChart.isEmpty());
    }

    void kindButtonsOpenTheirCertificates()
    {
        QuietClinic clinic;
        FixedClipboard clipboard(QString{});
        ScriptedMessages messages;
        // These windows open against empty databases, so messages they raise are let through
        // instead of failing the test.
        messages.allowUnexpected(); // the clinic has no databases: windows may report what they miss
        frmDiagnose menu;
        const QList<QPair<int, QString>> kinds{{0, "진 료 소 견 서"}, {1, "진 료 의 뢰 서"}, {2, "일 반 진 단 서"}, {3, "상해진단서"},
                                               {4, "사망진단서"},    {5, "출 생 증 명 서"}, {6, "건 강 진 단 서"},
                                               {7, "사산(사태)증명서"}, {8, "병 사 용 진 단 서"},
                                               {9, "심신장애자 진단서"}, {10, "수 술 기 록 부"},
                                               {11, "후 유 장 애 진 단 서"}, {12, "입.퇴원 확인서"}, {13, "신경정신과 챠트화면"}, {14, "진료확인서"}, {15, "영 문 진 단 서"},
                                               {16, "영문진단서 (II)"}, {17, "진료의뢰서(의료보호)"},
                                               {18, "예방접종 확인서"}, {19, "심신장애자진단서"},
                                               {20, "예방접종실시대장"}, {21, "발급대장"}};
        menu.show();
        // Clicks with the mouse, unlike the tests that call CmdDiag_Click, so the signal wiring of
        // each button is covered too.
        for (const auto &[index, caption] : kinds) {
            QTest::mouseClick(menu.CmdDiag.value(index), Qt::LeftButton);
            QWidget *window = menu.windows().window(index);
            QVERIFY(window);
            QVERIFY(window->isVisible());
            // Compares only the start of the title because some windows append a notice. On
            // failure the actual title is printed.
            QVERIFY2(window->windowTitle().startsWith(caption), qPrintable(window->windowTitle())); // some add a notice
        }
        menu.windows().closeAll();
    }

    // A window opened with no patient to hand over, and the vaccination certificate that takes none, wait for a
    // chart number: the first thing the user does is type one.
    void windowsOpenedWithoutAPatientWaitForTheChartNumber_data()
    {
        // The first row opens kinds 0 to 19 with an empty clipboard. The second opens kind 18 with
        // a valid hand-off that it still does not take.
        QTest::addColumn<QString>("clipboardText");
        QTest::addColumn<QList<int>>("indexes");
        QList<int> everyKind;
        for (int index = 0; index <= 19; ++index)
            everyKind.append(index);
        QTest::newRow("nothing handed over") << QString() << everyKind;
        QTest::newRow("a window that takes no hand-off") << QStringLiteral("DIAG 100001") << QList<int>{18};
    }
    void windowsOpenedWithoutAPatientWaitForTheChartNumber()
    {
        QFETCH(QString, clipboardText);
        QFETCH(QList<int>, indexes);
        QuietClinic clinic;
        FixedClipboard clipboard(clipboardText);
        ScriptedMessages messages;
        messages.allowUnexpected(); // the clinic has no databases: windows may report what they miss
        frmDiagnose menu;
        menu.show();
        for (int index : indexes) {
            QTest::mouseClick(menu.CmdDiag.value(index), Qt::LeftButton);
            // Each of these windows must be a CertificateWindow, because only that type exposes
            // chartField().
            auto *window = qobject_cast<CertificateWindow *>(menu.windows().window(index));
            QVERIFY(window);
            QVERIFY(QTest::qWaitForWindowActive(window));
            // On failure the message names the index and the class of the widget that holds the
            // focus instead, or "nothing".
            QVERIFY2(window->chartField()->hasFocus(),
                     qPrintable(QStringLiteral("%1: %2").arg(index).arg(QApplication::focusWidget()
                                                                          ? QApplication::focusWidget()->metaObject()->className()
                                                                          : "nothing")));
        }
        menu.windows().closeAll();
    }

    void everyMenuButtonHasItsWindow()
    {
        QuietClinic clinic;
        FixedClipboard clipboard(QString{});
        frmDiagnose menu;
        // Walks the keys of CmdDiag, so a kind button added without a registered window fails with
        // its index in the message.
        for (auto it = menu.CmdDiag.cbegin(); it != menu.CmdDiag.cend(); ++it)
            QVERIFY2(it.key() == 99 || menu.windows().has(it.key()), qPrintable(QString::number(it.key())));
        // 42 is not a button index, so show() returns no window.
        QVERIFY(menu.windows().show(42) == nullptr); // an index without a window opens nothing
    }

    void startUpReadsTheConfigurationAndHidesTheSplash()
    {
        // Only setup.mdb exists here, unlike QuietClinic. The test looks at configuration reading
        // and the splash, not at the other databases.
        TempClinic clinic;
        const QString setup = clinic.createDatabase("setup.mdb", "Setup");
        {
            Database writer;
            QVERIFY(writer.open(setup, Database::Mode::ReadWrite));
            QCOMPARE(writer.execute("insert into setup (code, nm) values (6, '한빛의원')"), 1);
        }
        FixedClipboard clipboard(QString{});
        frmDiagnose menu;
        // The value of code 6 is already readable once the menu is constructed, without showing
        // it.
        QCOMPARE(Setup::text(6), QStringLiteral("한빛의원"));
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const auto splashes = QApplication::topLevelWidgets();
        // The splash frmdbinf may hide after the menu is shown, so the check is retried until no
        // visible one is among the top-level widgets.
        QTRY_VERIFY(std::none_of(splashes.begin(), splashes.end(), [](QWidget *w) {
            return qobject_cast<frmdbinf *>(w) && w->isVisible();
        }));
    }

    void missingSetupShowsItsMessageAndTheMenuStillOpens()
    {
        TempClinic clinic;
        FixedClipboard clipboard(QString{});
        ScriptedMessages messages;
        // The folder has no setup.mdb, so start-up must show exactly this message and still go on.
        messages.expect(QStringLiteral("'C:\\QAM\\SETUP.MDB'를 확인 하세요."));
        frmDiagnose menu;
        menu.show();
        QVERIFY(messages.allAnswered());
        QVERIFY(menu.isVisible());
    }

    // Esc goes to the widget with the focus: a focused button takes it and nothing happens; only Esc that the
    // window itself receives (no button focused) ends the program.
    void escEndsTheProgramOnlyWhenTheWindowItselfReceivesIt_data()
    {
        // -1 means nothing is focused, and -2 means the printer button, which has no index in
        // CmdDiag.
        QTest::addColumn<int>("focused"); // button index; -1 none, -2 the printer button
        QTest::addColumn<bool>("ends");
        QTest::newRow("kind button") << 2 << false;
        QTest::newRow("register button") << 20 << false;
        QTest::newRow("exit button") << 99 << false;
        QTest::newRow("printer button") << -2 << false;
        QTest::newRow("no button: the window") << -1 << true;
    }

    void escEndsTheProgramOnlyWhenTheWindowItselfReceivesIt()
    {
        QFETCH(int, focused);
        QFETCH(bool, ends);
        QuietClinic clinic;
        FixedClipboard clipboard(QString{});
        // ScriptedMessages is made without allowUnexpected, so any message at all, such as a quit
        // question, fails the test.
        ScriptedMessages messages; // no question: nothing unsaved
        frmDiagnose menu;
        int ended = 0;
        menu.setProgramEnd([&] { ++ended; });
        activate(menu);
        if (focused == -1) {
            // Clearing the focus makes the Esc below reach the menu window itself, which is the
            // one row that ends the program.
            if (QWidget *button = QApplication::focusWidget())
                button->clearFocus();
            QVERIFY(!QApplication::focusWidget());
            QTest::keyClick(&menu, Qt::Key_Escape);
        } else {
            QPushButton *button = focused == -2 ? menu.Command1 : menu.CmdDiag.value(focused);
            button->setFocus();
            QCOMPARE(QApplication::focusWidget(), button);
            // Sends the key to the focused widget, just as the keyboard would, rather than to the
            // menu.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        QCOMPARE(ended, ends ? 1 : 0);
        QCOMPARE(menu.isVisible(), !ends);
    }

    // Ending the program by any route asks first while a certificate window holds input it has not saved; No
    // keeps everything open.
    void endingWithUnsavedInputAsksFirst_data()
    {
        QTest::addColumn<QString>("route");
        // "typed, window closed" means typing into the certificate and then closing it before the
        // program is ended.
        QTest::addColumn<QString>("input"); // "typed", "none", "typed, window closed"
        // The answer holds a MessageAnswer as an int. -1 means no quit question is expected.
        QTest::addColumn<int>("answer");   // MessageAnswer to the question; -1: no question expected
        QTest::newRow("Esc, No") << "Esc" << "typed" << int(MessageAnswer::No);
        QTest::newRow("Esc, Yes") << "Esc" << "typed" << int(MessageAnswer::Yes);
        QTest::newRow("close box, No") << "close box" << "typed" << int(MessageAnswer::No);
        QTest::newRow("close box, Yes") << "close box" << "typed" << int(MessageAnswer::Yes);
        QTest::newRow("exit button, No") << "exit button" << "typed" << int(MessageAnswer::No);
        QTest::newRow("exit button, Yes") << "exit button" << "typed" << int(MessageAnswer::Yes);
        QTest::newRow("nothing typed: no question") << "Esc" << "none" << -1;
        QTest::newRow("typed in a window since closed: no question") << "exit button" << "typed, window closed" << -1;
    }

    void endingWithUnsavedInputAsksFirst()
    {
        QFETCH(QString, route);
        QFETCH(QString, input);
        QFETCH(int, answer);
        QuietClinic clinic;
        FixedClipboard clipboard(QString{});
        ScriptedMessages messages;
        frmDiagnose menu;
        int ended = 0;
        menu.setProgramEnd([&] { ++ended; });
        activate(menu);
        // Opens the general certificate, index 2, whose window is an FrmDiagnose2.
        QTest::mouseClick(menu.CmdDiag.value(2), Qt::LeftButton);
        auto *certificate = qobject_cast<FrmDiagnose2 *>(menu.windows().window(2));
        QVERIFY(certificate);
        activate(*certificate);
        QVERIFY(messages.shown().isEmpty());
        if (input.startsWith("typed")) {
            // DiagText[7] is the field typed into. Its text is checked again at the end to show
            // that No left the input alone.
            QLineEdit *purpose = certificate->DiagText[7];
            purpose->setFocus();
            QTest::keyClicks(QApplication::focusWidget(), "school");
            QCOMPARE(purpose->text(), QStringLiteral("school"));
        }
        if (input == "typed, window closed") {
            // Closing a certificate with unsaved input asks its own question. Answering Yes drops
            // that input, so the later quit asks nothing.
            messages.expect("저장하지 않은 입력이 있습니다. 닫을까요?", MessageAnswer::Yes); // closed, input let go
            certificate->close();
            QVERIFY(!certificate->isVisible());
        }

        if (answer >= 0)
            messages.expect("저장하지 않은 입력이 있습니다. 프로그램을 끝내시겠습니까?", MessageAnswer(answer));
        // Makes the menu active again because the certificate took the focus. Esc and clicks must
        // reach the menu.
        activate(menu);
        if (route == "Esc") {
            if (QWidget *button = QApplication::focusWidget())
                button->clearFocus();
            QTest::keyClick(&menu, Qt::Key_Escape);
        } else if (route == "exit button") {
            QTest::mouseClick(menu.CmdDiag.value(99), Qt::LeftButton);
        } else {
            menu.close();
        }

        QVERIFY(messages.allAnswered());
        // For example, "Esc, No" expects 1 + 0 = 1 message, and the closed-window row expects 0 +
        // 1 = 1, the close question.
        QCOMPARE(messages.shown().size(), (answer >= 0 ? 1 : 0) + (input == "typed, window closed" ? 1 : 0));
        if (answer >= 0) {
            QCOMPARE(messages.shown().first().buttons, MessageButtons::YesNo);
            // No is the default answer, so pressing Enter at the question keeps the program open.
            QCOMPARE(messages.shown().first().defaultAnswer, MessageAnswer::No);
        }
        // The program ends on Yes, and also when no question is asked (-1).
        const bool ends = answer != int(MessageAnswer::No);
        QCOMPARE(ended, ends ? 1 : 0);
        QCOMPARE(menu.isVisible(), !ends);
        // The certificate stays visible only when the user refused to quit and the window was not
        // already closed.
        QCOMPARE(certificate->isVisible(), !ends && input != "typed, window closed");
        if (!ends)
            QCOMPARE(certificate->DiagText[7]->text(), QStringLiteral("school")); // the input is still there
        menu.windows().closeAll();
    }

    void startUpListsEveryBrokenDatabaseInOneMessage()
    {
        QuietClinic clinic;
        // Removes one database file and the chart folder. That is two faults of different kinds
        // for the single message to list.
        QVERIFY(QFile::remove(clinic.clinic.path("db/Person.mdb")));
        QVERIFY(QDir().rmdir(clinic.clinic.path("chart")));
        FixedClipboard clipboard(QString{});
        ScriptedMessages messages;
        // The message gives the code, a label and the setting name, then the configured path, an
        // arrow, the real path, and the cause.
        messages.expect(QStringLiteral("[26] 환자 자료 (PersonDb)\n    c:\\qam\\db\\Person.mdb → %1\n    파일이 없습니다.")
                            .arg(clinic.clinic.path("db/Person.mdb")));
        frmDiagnose menu;
        // Constructing the menu raises no message yet. The check runs once the menu is shown.
        QVERIFY(messages.shown().isEmpty()); // the check follows the menu onto the screen
        menu.show();
        QTRY_VERIFY(messages.allAnswered());
        QCOMPARE(messages.shown().size(), 1);
        QVERIFY(messages.shown().first().text.contains(
            "[30] 월별 챠트 (ChartDbPrefix)\n    c:\\qam\\chart\\Cht → " + clinic.clinic.path("chart") + "\n    폴더가 없습니다."));
        // Diagnose.mdb, code 49, is intact, so the message names only the broken entries.
        QVERIFY(!messages.shown().first().text.contains("[49]"));
        activate(menu); // the program goes on with what works
        QTest::mouseClick(menu.CmdDiag.value(2), Qt::LeftButton);
        QVERIFY(menu.windows().window(2) && menu.windows().window(2)->isVisible());
        menu.windows().closeAll();
        menu.hide();
        menu.show();
        QTest::qWait(50);
        // Hiding and showing the menu again adds no second message.
        QCOMPARE(messages.shown().size(), 1); // checked once per run
    }

    // Qt's own texts read Korean once the translation main() installs is in: the printer dialog that
    // "프린터설정" opens.
    void printerDialogReadsKorean()
    {
        QuietClinic clinic;
        FixedClipboard clipboard(QString{});
        // Takes ownership of the translator that installQtKorean returns. It is null when the
        // translation file is missing.
        const std::unique_ptr<QTranslator> korean(installQtKorean(*QCoreApplication::instance()));
        QVERIFY2(korean, "qtbase_ko.qm is missing: install qt6-translations-l10n");
        frmDiagnose menu;
        activate(menu);
        QString title;
        QStringList buttons;
        // Registered before the key click because the dialog's exec() does not return until the
        // callback rejects it.
        whenModalOpens([&](QWidget *modal) {
            title = modal->windowTitle();
            for (QAbstractButton *button : modal->findChildren<QAbstractButton *>())
                if (button->isVisible() && !button->text().isEmpty())
                    buttons << button->text();
            static_cast<QDialog *>(modal)->reject();
        });
        menu.Command1->setFocus();
        // Space on the focused printer button clicks it, which opens the print dialog modally.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // Must equal the installed translation of Qt's own dialog title, and the next check
        // requires that translation to differ from English.
        QCOMPARE(title, QCoreApplication::translate("QPrintDialog", "Print"));
        QVERIFY2(title != QStringLiteral("Print"), qPrintable(title));
        QVERIFY2(buttons.contains(QStringLiteral("취소")), qPrintable(buttons.join(u'|')));
        QVERIFY2(!buttons.contains(QStringLiteral("Cancel")), qPrintable(buttons.join(u'|')));
    }

    void printerChoiceIsKeptForLaterPrints()
    {
        QuietClinic clinic;
        FixedClipboard clipboard(QString{});
        frmDiagnose menu;
        int asked = 0;
        // Replaces the printer dialog. The callback sets an output file and returns true, meaning
        // accepted, only the first time.
        menu.setPrinterChooser([&](QPrinter &printer) {
            ++asked;
            printer.setOutputFileName(clinic.clinic.path("chosen.pdf"));
            return asked == 1; // the second time the user cancels
        });
        menu.Command1_Click();
        QVERIFY(menu.chosenPrinter());
        QCOMPARE(menu.chosenPrinter()->outputFileName(), clinic.clinic.path("chosen.pdf"));
        QPrinter *chosen = menu.chosenPrinter();
        menu.Command1_Click(); // cancelled: the earlier choice stays
        // The same printer object is kept after the cancel, not a new or emptied one.
        QCOMPARE(menu.chosenPrinter(), chosen);
    }
};

// Creates the QApplication that the widgets and modal dialogs in these tests need.
QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
