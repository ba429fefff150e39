#include "core/CodePick.h"
#include "core/Setup.h"
#include "app/frmDiagnose.h"
#include "app/frmdbinf.h"
#include "data/engine/Database.h"
#include "framework/seams/Clipboard.h"
#include "framework/widgets/CaptionButton.h"
#include "support/ScriptedMessages.h"
#include "support/TempClinic.h"

#include <QApplication>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

using namespace qam;

namespace {
class FixedClipboard final : public ClipboardService {
public:
    explicit FixedClipboard(QString text) : m_text(std::move(text)) { setClipboardService(this); }
    ~FixedClipboard() override { setClipboardService(nullptr); }
    QString text() const override { return m_text; }
    void setText(const QString &text) override { m_text = text; }

private:
    QString m_text;
};

// A window that records the hand-offs it receives.
class RecordingWindow : public QWidget, public HandOffTarget {
public:
    void applyHandOff(const QString &chart) override { received << chart; }
    QStringList received;
};

// A clinic folder with an empty setup table: start-up then shows no message.
struct QuietClinic {
    TempClinic clinic;
    QuietClinic() { clinic.createDatabase("setup.mdb", "Setup"); }
};
} // namespace

class TestMainMenu : public QObject {
    Q_OBJECT

private slots:
    void captionsAndPlaces()
    {
        QuietClinic clinic;
        FixedClipboard clipboard(QString{});
        frmDiagnose menu;
        QCOMPARE(menu.windowTitle(), QStringLiteral("QamChart'98 진단서관리 Program."));
        QCOMPARE(menu.size(), QSize(1016, 158));
        const QList<QPair<int, QString>> captions{{0, "진료소견서"}, {2, "일반진단서"}, {9, "장애진단서"},
                                                  {11, "후유장해진단서"}, {17, "진료의뢰서(의료보호)"},
                                                  {18, "예방접종 증명서"}, {20, "예방접종 실시대장"}, {99, "종  료"}};
        for (const auto &[index, caption] : captions)
            QCOMPARE(menu.CmdDiag.value(index)->text(), caption);
        QCOMPARE(menu.CmdDiag.size(), 22);
        QCOMPARE(menu.CmdDiag.value(17)->geometry(), QRect(464, 40, 91, 35));
        QCOMPARE(menu.CmdDiag.value(99)->geometry(), QRect(924, 4, 91, 71));
        QCOMPARE(menu.Command1->text(), QStringLiteral("프린터설정"));
    }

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
        auto *open = new RecordingWindow;
        menu.windows().add(2, [open] { return open; });
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.CmdDiag_Click(2);
        QVERIFY(open->isVisible());

        int ended = 0;
        menu.setProgramEnd([&] { ++ended; });
        if (route == 0)
            QTest::mouseClick(menu.CmdDiag.value(99), Qt::LeftButton);
        else if (route == 1)
            QTest::keyClick(&menu, Qt::Key_Escape);
        else
            menu.close();
        QCOMPARE(ended, 1);
        QVERIFY(!menu.isVisible());
        QVERIFY(!open->isVisible()); // every window goes with it
        delete open;
    }

    void handOffGoesToTheWindowEachTimeTheMenuOpensIt()
    {
        QuietClinic clinic;
        FixedClipboard clipboard(QStringLiteral("DIAG 100001"));
        frmDiagnose menu;
        QCOMPARE(handOff().HandOffChart, QStringLiteral("100001"));
        auto *window = new RecordingWindow;
        int created = 0;
        menu.windows().add(2, [&] {
            ++created;
            return window;
        });
        menu.CmdDiag_Click(2);
        menu.CmdDiag_Click(2);
        QCOMPARE(created, 1); // one window, brought to the front again
        QCOMPARE(window->received, (QStringList{"100001", "100001"}));
        window->activateWindow(); // regaining the focus on its own applies nothing
        QCOMPARE(window->received.size(), 2);
        delete window;
    }

    void noHandOffWithoutThePrefix()
    {
        QuietClinic clinic;
        FixedClipboard clipboard(QStringLiteral("diag100001"));
        frmDiagnose menu;
        QVERIFY(handOff().HandOffChart.isEmpty());
    }

    void kindButtonsOpenTheirCertificates()
    {
        QuietClinic clinic;
        FixedClipboard clipboard(QString{});
        ScriptedMessages messages;
        messages.allowUnexpected(); // the clinic has no databases: windows may report what they miss
        frmDiagnose menu;
        const QList<QPair<int, QString>> kinds{{0, "진 료 소 견 서"}, {1, "진 료 의 뢰 서"}, {2, "일 반 진 단 서"}};
        for (const auto &[index, caption] : kinds) {
            menu.CmdDiag_Click(index);
            QWidget *window = menu.windows().window(index);
            QVERIFY(window);
            QVERIFY(window->isVisible());
            QCOMPARE(window->windowTitle(), caption);
        }
        menu.windows().closeAll();
    }

    void buttonsWithoutWindowsDoNothing()
    {
        QuietClinic clinic;
        FixedClipboard clipboard(QString{});
        frmDiagnose menu;
        menu.show();
        QTest::mouseClick(menu.CmdDiag.value(20), Qt::LeftButton);
        QTest::mouseClick(menu.CmdDiag.value(5), Qt::LeftButton);
        QVERIFY(menu.isVisible());
        QVERIFY(menu.windows().window(20) == nullptr);
    }

    void startUpReadsTheConfigurationAndHidesTheSplash()
    {
        TempClinic clinic;
        const QString setup = clinic.createDatabase("setup.mdb", "Setup");
        {
            Database writer;
            QVERIFY(writer.open(setup, Database::Mode::ReadWrite));
            QCOMPARE(writer.execute("insert into setup (code, nm) values (6, '한빛의원')"), 1);
        }
        FixedClipboard clipboard(QString{});
        frmDiagnose menu;
        QCOMPARE(Setup::text(6), QStringLiteral("한빛의원"));
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const auto splashes = QApplication::topLevelWidgets();
        QTRY_VERIFY(std::none_of(splashes.begin(), splashes.end(), [](QWidget *w) {
            return qobject_cast<frmdbinf *>(w) && w->isVisible();
        }));
    }

    void missingSetupShowsItsMessageAndTheMenuStillOpens()
    {
        TempClinic clinic;
        FixedClipboard clipboard(QString{});
        ScriptedMessages messages;
        messages.expect(QStringLiteral("'C:\\QAM\\SETUP.MDB'를 확인 하세요."));
        frmDiagnose menu;
        menu.show();
        QVERIFY(messages.allAnswered());
        QVERIFY(menu.isVisible());
    }

    void printerChoiceIsKeptForLaterPrints()
    {
        QuietClinic clinic;
        FixedClipboard clipboard(QString{});
        frmDiagnose menu;
        int asked = 0;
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
        QCOMPARE(menu.chosenPrinter(), chosen);
    }
};

QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
