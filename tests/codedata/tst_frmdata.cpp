/*
 * Exercises the code data window (frmdata) against a demo clinic that initTestCase creates once,
 * covering picking a disease through "?" in the diagnosis grid, the window's tabs, the certificate
 * fee caps, browsing the classification, and how the disease grids respond to keys and clicks. The
 * pick tests register an opener for ModalWindow::CodeData that builds a frmdata and runs it with
 * exec. A zero-delay timer drives it, so the scripted steps run inside the dialog's event loop,
 * and the pick comes back through handOff(). Tests that change shared state (the code pick,
 * setting 132, the demo's I10 name, a certificate fee) put it back themselves. Static helpers read
 * the disease table directly to check what the window stored.
 */
#include "core/CodePick.h"
#include "core/RecordLayer.h"
#include "core/Setup.h"
#include "core/SetupLoader.h"
#include "data/catalogue/TableCatalogue.h"
#include "certificates/FrmDiagnose2.h"
#include "codedata/DiseaseCodes.h"
#include "codedata/DiseaseFinder.h"
#include "codedata/CertificateFeeTab.h"
#include "codedata/DiseaseTab.h"
#include "core/fees/CertificateFees.h"
#include "codedata/frmdata.h"
#include "demo/DemoClinic.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "core/seams/Clock.h"
#include "framework/seams/Modals.h"
#include "framework/sheet/SheetTableModel.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/InputLanguage.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace qam;

// QtTest runs the private slots in declaration order, and all of them share the one demo clinic
// held in m_clinic.
class TestCodeData : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;

    // Opens the disease database read-only on each call, so it sees whatever the window has
    // committed. It returns -1 when the query fails or yields no row, which keeps a failed read
    // apart from a code that is absent (0).
    static int countOf(const QString &code)
    {
        Database db;
        db.open(DisDb(), Database::Mode::ReadOnly);
        Query query(db);
        return query.exec("select count(*) from dis where code = ?", {code}) && query.next() ? query.value(0).toInt() : -1;
    }

    // Yields the nme column of the row with this code, or an empty string when the query fails or
    // finds nothing.
    static QString englishName(const QString &code)
    {
        Database db;
        db.open(DisDb(), Database::Mode::ReadOnly);
        Query query(db);
        return query.exec("select nme from dis where code = ?", {code}) && query.next() ? query.value(0).toString() : QString();
    }

    // Counts rows whose kwa equals a position in the department filter list, which is the number
    // of results that choosing that position should show.
    static int countOfDepartment(int position)
    {
        Database db;
        db.open(DisDb(), Database::Mode::ReadOnly);
        Query query(db);
        return query.exec("select count(*) from dis where kwa = ?", {position}) && query.next() ? query.value(0).toInt()
                                                                                                : -1;
    }

    // The window as a user meets it for maintenance: shown, on the disease tab, nothing to pick.
    static std::unique_ptr<frmdata> openForMaintenance()
    {
        // Clearing the pick makes the window open for maintenance rather than for a pending pick.
        // Index 2 is the disease tab, the same index the pick test expects.
        ClearCodePick();
        auto window = std::make_unique<frmdata>();
        // An empty program-end callback means selecting the close tab cannot end anything while
        // the test runs.
        window->setProgramEnd([] {});
        window->show();
        window->SSTab1->setCurrentIndex(2);
        return window;
    }

    // Gives `widget` the focus and returns the window's focused widget, which the keys then go to.
    static QWidget *focus(frmdata &window, QWidget *widget)
    {
        // Callers compare the returned widget with the one they asked for, so a focus that landed
        // elsewhere fails the test before any key is sent.
        widget->setFocus(Qt::TabFocusReason);
        return window.focusWidget();
    }

    static void clickCell(SheetView *view, int col, int row, bool twice = false)
    {
        // The centre of the cell's visual rect is in viewport coordinates, which is what a mouse
        // click on the viewport expects.
        const QPoint at = view->visualRect(view->sheetModel()->cellIndex(col, row)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        if (twice) // the second click of the pair
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }

    // A range covering every block of the classification, so the block grid needs more rows than its layout has.
    static void showEveryBlock(DiseaseTab &tab)
    {
        // Columns 3 and 4 of the range grid's row 1 get the bounds 1 and 303, and clicking that
        // row then fills the block grid from it.
        tab.ranges.setText(3, 1, "1");
        tab.ranges.setText(4, 1, "303");
        clickCell(tab.vaSpread3, 1, 1);
    }

private slots:
    // Every later test reads and writes the clinic created here, so a failure stops the run with
    // the fixture's own message.
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
    }


    void questionMarkPicksADiseaseThroughTheCodeDataWindow()
    {
        ScriptedMessages messages;
        bool sawDiseaseTab = false;
        bool pick = true;
        // The opener takes the place of showing the window. The singleShot(0) queues the script,
        // so it runs only after exec has started the dialog's event loop.
        registerModalOpener(ModalWindow::CodeData, [&] {
            frmdata window;
            QTimer::singleShot(0, &window, [&] {
                // Records whether the pick arrived with pick mode 3 and the disease tab current,
                // and checks it once exec returns.
                sawDiseaseTab = window.SSTab1->currentIndex() == 2 && handOff().PickMode == 3;
                DiseaseTab &tab = *window.diseases();
                if (!pick) {
                    window.reject();
                    return;
                }
                // A Korean-name search, after which a double click on result row 1 picks that
                // disease and closes the window.
                tab.Text21->setText(QStringLiteral("고혈압"));
                tab.finder().search(DiseaseField::NameKo);
                tab.vaSpread2_DblClick(1, 1);
            });
            window.exec();
        });
        FrmDiagnose2 window;
        window.DiagSheet[0]->setText(1, 2, "?");
        // A "?" in row 2's code cell makes EnterDiagnosisCode open the code data window through
        // the opener registered above.
        window.EnterDiagnosisCode(2);
        QVERIFY(sawDiseaseTab);
        const QString code = window.DiagSheet[0]->text(1, 2);
        QVERIFY(!code.isEmpty());
        // The name cell is filled from DiseaseName of the returned code, and the active row moves
        // on to the next line, row 3.
        QCOMPARE(window.DiagSheet[0]->text(2, 2), DiseaseName(code));
        QVERIFY(DiseaseName(code).contains(QStringLiteral("고혈압")));
        QCOMPARE(window.DiagSheet[0]->activeRow(), 3);

        pick = false; // closing without a pick clears the line
        window.DiagSheet[0]->setText(1, 2, "?");
        window.EnterDiagnosisCode(2);
        QVERIFY(window.DiagSheet[0]->text(1, 2).isEmpty());
        QVERIFY(window.DiagSheet[0]->text(2, 2).isEmpty());
        // Registering an empty function removes the script, so later tests are not driven by it.
        registerModalOpener(ModalWindow::CodeData, {});
    }

    // A disease picked through "?" comes back by its own code in lookup modes 2 and 3 when it has one, else by
    // its standard code: a disease without an own code fills the line too.
    void questionMarkPicksByOwnOrStandardCode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("withOwnCode");
        QTest::addColumn<bool>("byOwnCode"); // the grid's code column shows the standard code either way
        // Setting 132 holds the lookup mode. Only 02 and 03 hand back an own code, so in mode 00
        // the standard code is returned even when an own code exists.
        QTest::newRow("03, no own code") << "03" << false << false;
        QTest::newRow("02, no own code") << "02" << false << false;
        QTest::newRow("00, no own code") << "00" << false << false;
        QTest::newRow("03, own code") << "03" << true << true;
        QTest::newRow("02, own code") << "02" << true << true;
        QTest::newRow("00, own code") << "00" << true << false;
    }
    void questionMarkPicksByOwnOrStandardCode()
    {
        QFETCH(QString, mode);
        QFETCH(bool, withOwnCode);
        QFETCH(bool, byOwnCode);
        Database db;
        QVERIFY(db.open(DisDb(), Database::Mode::ReadOnly));
        Query query(db);
        // Diseases, not the classification's numbered rows.
        QVERIFY(query.exec(withOwnCode ? "select code, mycode from dis where code >= 'A' and trim(mycode) <> '' order by code limit 1"
                                       : "select code, mycode from dis where code >= 'A' and (mycode is null or trim(mycode) = '') "
                                         "order by code limit 1"));
        // Takes the first qualifying disease in code order. Both values are trimmed because they
        // are compared with trimmed grid text.
        QVERIFY(query.next());
        const QString code = query.text(0).trimmed();
        const QString ownCode = query.text(1).trimmed();
        // The connection is closed before the window and the settings update open their own.
        db.close();

        ScriptedMessages messages;
        QString found, handedBack;
        registerModalOpener(ModalWindow::CodeData, [&] {
            frmdata window;
            QTimer::singleShot(0, &window, [&] {
                DiseaseTab &tab = *window.diseases();
                tab.Text23->setText(code);
                tab.finder().search(DiseaseField::Code);
                // The first result row's code, read before the double click, shows that the code
                // search found the chosen disease.
                found = tab.results.text(1, 1).trimmed();
                tab.vaSpread2_DblClick(1, 1);
                // Read after the double click, at which point the window has already handed the
                // pick back and closed.
                handedBack = handOff().PickedCode;
                window.reject(); // closed already when the pick was handed back
            });
            window.exec();
        });
        // The code data window reads the settings again: the clinic's setting is the one to change.
        const auto setLookupMode = [](const QString &value) {
            // The stored setup row and the in-memory Setup value are both changed, because the
            // window reads the stored value again. execute must report exactly one updated row.
            Database setup;
            QVERIFY(setup.open(setupDatabasePath(), Database::Mode::ReadWrite));
            QCOMPARE(setup.execute("update setup set nm = ? where code = 132", {value}), 1);
            Setup::setText(132, value);
        };
        setLookupMode(mode);
        FrmDiagnose2 window;
        window.DiagSheet[0]->setText(1, 1, "?");
        window.EnterDiagnosisCode(1);
        // Restored to 03 before the checks, because a failing QCOMPARE returns early and would
        // otherwise leave mode 00 or 02 behind for later tests.
        setLookupMode("03");
        registerModalOpener(ModalWindow::CodeData, {});
        QCOMPARE(found, code);
        QCOMPARE(handedBack.trimmed(), byOwnCode ? ownCode : code);
        // Whichever code came back, the diagnosis grid ends up showing the standard code in upper
        // case together with its name.
        QCOMPARE(window.DiagSheet[0]->text(1, 1), code.toUpper());
        QCOMPARE(window.DiagSheet[0]->text(2, 1), DiseaseName(code));
    }

    void codesTypedInTheGridAndTheInputLanguage()
    {
        ScriptedMessages messages;
        FrmDiagnose2 window;
        // Mode 00 is set directly in memory for this test and restored to 03 at its end.
        Setup::setText(132, "00");
        // The lowercase "j00-" is accepted and shown in upper case, and the name cell is filled
        // with a name that begins with a side marker.
        window.DiagSheet[0]->setText(1, 1, "j00-");
        window.EnterDiagnosisCode(1);
        QCOMPARE(window.DiagSheet[0]->text(1, 1), QStringLiteral("J00-"));
        QVERIFY(window.DiagSheet[0]->text(2, 1).startsWith(QStringLiteral("(좌측)")));
        window.DiagSheet[0]->setText(1, 6, "j00");
        window.EnterDiagnosisCode(6); // the last line stays the active one
        QCOMPARE(window.DiagSheet[0]->activeRow(), 6);
        QVERIFY(!asksHangulInput(window.DiagSpread[0])); // codes are typed in English
        // The last two arguments name the cell being entered. Moving into column 2 of the first
        // grid asks for Hangul input, moving back to column 1 asks for English, and column 1 of
        // the second grid asks for Hangul.
        emit window.DiagSpread[0]->LeaveCell(1, 1, 2, 1);
        QVERIFY(asksHangulInput(window.DiagSpread[0]));
        emit window.DiagSpread[0]->LeaveCell(2, 1, 1, 2);
        QVERIFY(!asksHangulInput(window.DiagSpread[0]));
        emit window.DiagSpread[1]->LeaveCell(1, 1, 1, 2);
        QVERIFY(asksHangulInput(window.DiagSpread[1]));
        Setup::setText(132, "03");
    }

    void openingOnTheDiseaseTab()
    {
        ClearCodePick();
        // Pick mode 3 marks a pending pick, and with it the window opens on the disease tab.
        handOff().PickMode = 3;
        Setup::setText(110, "YES");
        frmdata window;
        window.show();
        QCOMPARE(window.SSTab1->currentIndex(), 2);
        // QTRY_COMPARE polls because the focus reaches Text21, the Korean-name search field, only
        // after show returns.
        QTRY_COMPARE(window.focusWidget(), window.diseases()->Text21);
        ClearCodePick();
    }

    void closeTabWhileAPickIsPendingLeavesNothingPicked()
    {
        ClearCodePick();
        handOff().PickMode = 3;
        frmdata window;
        int ended = 0;
        window.setProgramEnd([&] { ++ended; });
        // The last tab is the close tab, and selecting it is what triggers closing.
        QCOMPARE(window.SSTab1->tabText(window.SSTab1->count() - 1), QStringLiteral("종  료"));
        window.SSTab1->setCurrentIndex(window.SSTab1->count() - 1);
        // With a pick pending, closing rejects the dialog, leaves PickedCode empty and does not
        // call program end.
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QVERIFY(handOff().PickedCode.isEmpty());
        QCOMPARE(ended, 0);
        ClearCodePick();
        frmdata plain;
        plain.setProgramEnd([&] { ++ended; });
        // The same tab in a window with no pick pending calls program end once.
        plain.SSTab1->setCurrentIndex(plain.SSTab1->count() - 1); // without a pick the close tab ends the program
        QCOMPARE(ended, 1);
    }

    // The clinic's certificate fees, typed in their column and saved with Ins: a fee above its cap is refused and
    // nothing is stored; within the cap it is what the next print charges.
    void certificateFeesAreKeptWithinTheirCaps()
    {
        ClearCodePick();
        ScriptedMessages messages;
        frmdata window;
        window.show();
        // The fee tab is the second-to-last tab.
        const int tab = window.SSTab1->count() - 2;
        QCOMPARE(window.SSTab1->tabText(tab), QStringLiteral("제증명수수료"));
        window.SSTab1->setCurrentIndex(tab);
        CertificateFeeTab &fees = *window.certificateFees();
        int general = 0;
        // Finds the first row whose column 2 names the general certificate, and stops as soon as
        // general is set.
        for (int row = 1; row <= fees.fees.maxRows() && general == 0; ++row)
            if (fees.fees.text(2, row) == QStringLiteral("일반진단서"))
                general = row;
        QVERIFY(general > 0);
        // Column 3 holds the clinic's fee and column 4 its cap, and the cap cell is locked against
        // editing.
        QCOMPARE(fees.fees.text(3, general), QStringLiteral("20,000"));
        QCOMPARE(fees.fees.text(4, general), QStringLiteral("20,000"));
        QVERIFY(fees.fees.format(4, general).locked);

        // 25000 is above the 20,000 cap, so Ins shows the refusal and the stored fee for
        // certificate 02 stays 20000.
        fees.fees.setText(3, general, "25000");
        messages.expect("일반진단서의 수수료 25,000원이(가) 상한 20,000원을(를) 넘습니다.");
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        QCOMPARE(CertificateFeesOf("02").first().fee, qint64(20000));

        // A value typed with a thousands separator is accepted, stored as 18000, shown again as
        // "18,000" and charged at that amount.
        fees.fees.setText(3, general, "18,000");
        QTest::keyClick(&window, Qt::Key_Insert);
        QCOMPARE(CertificateFeesOf("02").first().fee, qint64(18000));
        QCOMPARE(fees.fees.text(3, general), QStringLiteral("18,000"));
        QCOMPARE(ChargeFor("02", offeredAs(CertificateFeesOf("02").first()), 1)->fee, qint64(18000));
        // Saving 20000 directly puts back the demo fee for later tests.
        fees.fees.setText(3, general, "20000");
        QVERIFY(fees.save());
    }

    void browsingTheClassification()
    {
        ClearCodePick();
        handOff().PickMode = 3;
        frmdata window;
        DiseaseTab &tab = *window.diseases();
        QVERIFY(tab.chapters.text(2, 10).startsWith(QStringLiteral("10 "))); // chapter X: diseases of breathing
        // Clicking chapter row 10 selects row 10 of the range grid and fills the block grid, whose
        // first block is J00-J06.
        tab.finder().vaSpread9_Click(1, 10);
        QCOMPARE(tab.ranges.activeRow(), 10);
        const QString firstBlock = tab.blocks.text(3, 1);
        QCOMPARE(firstBlock, QStringLiteral("J00-J06"));
        QVERIFY(!tab.blocks.text(1, 2).isEmpty());
        // Clicking block row 1 fills the results from that block's range.
        tab.finder().vaSpread4_Click(1, 1);
        QVERIFY(tab.results.text(1, 1).startsWith(QStringLiteral("J0")));
        // The results are compared as strings, so for example "J06.9" sorts below "J07" and still
        // counts as inside J00-J06.
        for (int r = 1; !tab.results.text(1, r).isEmpty(); ++r)
            QVERIFY2(tab.results.text(1, r) >= "J00" && tab.results.text(1, r) < "J07", qPrintable(tab.results.text(1, r)));
        tab.blocks.setText(3, 2, "J00-J0"); // a range that is not seven characters searches nothing
        // The "kept" sentinel shows that the malformed range left the results untouched.
        tab.results.setText(1, 1, "kept");
        tab.finder().vaSpread4_Click(1, 2);
        QCOMPARE(tab.results.text(1, 1), QStringLiteral("kept"));
        ClearCodePick();
    }

    void noButtonIsADefaultButton()
    {
        const auto window = openForMaintenance();
        const QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
        // Checking that the save button is among the buttons found makes sure the search reaches
        // the tab's buttons, so the loop cannot pass because it found none.
        QVERIFY(buttons.contains(window->diseases()->SSCommand9));
        for (const QPushButton *button : buttons) {
            QVERIFY2(!button->autoDefault(), qPrintable(button->text()));
            QVERIFY2(!button->isDefault(), qPrintable(button->text()));
        }
    }

    // A half-edited disease: Enter saves it only on the save button, never through a default button.
    void enterSavesOnlyOnTheSaveButton_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("saves");
        QTest::newRow("복합조건 box") << "Check2" << false;
        QTest::newRow("department filter") << "Combo8" << false;
        QTest::newRow("chapter grid") << "vaSpread9" << false;
        QTest::newRow("block grid") << "vaSpread4" << false;
        QTest::newRow("delete button") << "SSCommand11" << false;
        QTest::newRow("save button") << "SSCommand9" << true;
    }

    void enterSavesOnlyOnTheSaveButton()
    {
        QFETCH(QString, control);
        QFETCH(bool, saves);
        ScriptedMessages messages;
        // The delete button asks its question, and answering No keeps I10.
        if (control == "SSCommand11")
            messages.expect("자료를 지웁니다.", MessageAnswer::No);
        const QString before = englishName("I10");
        QVERIFY(!before.isEmpty());
        const auto window = openForMaintenance();
        DiseaseTab &tab = *window->diseases();
        const QHash<QString, QWidget *> controls{{"Check2", tab.Check2},           {"Combo8", tab.Combo8},
                                                 {"vaSpread9", tab.vaSpread9},     {"vaSpread4", tab.vaSpread4},
                                                 {"SSCommand11", tab.SSCommand11}, {"SSCommand9", tab.SSCommand9}};
        // Return in the code field Text7 loads I10 and moves the focus to Text8, the English name
        // field, which shows the stored name.
        QWidget *code = focus(*window, tab.Text7);
        QCOMPARE(code, tab.Text7);
        QTest::keyClicks(code, "I10");
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(window->focusWidget(), tab.Text8);
        QCOMPARE(tab.Text8->text(), before);
        // Appending " XX" leaves an unsaved edit of the name for the Return below to save or to
        // ignore.
        QTest::keyClick(tab.Text8, Qt::Key_End);
        QTest::keyClicks(tab.Text8, " XX");

        QWidget *target = focus(*window, controls.value(control));
        QCOMPARE(target, controls.value(control));
        // Only the save button should turn this Return into a save.
        QTest::keyClick(target, Qt::Key_Return);
        const QString after = englishName("I10");
        // The stored name is read first and then restored before QCOMPARE, so a failure still
        // leaves the demo's name in place.
        Database db; // the next row starts from the demo's name again
        db.open(DisDb(), Database::Mode::ReadWrite);
        db.execute("update dis set nme = ? where code = ?", {before, "I10"});
        QCOMPARE(after, saves ? before + " XX" : before);
        QVERIFY(messages.allAnswered());
    }

    // The list is filled before the window shows; the user's first choice is the first selection event.
    void firstDepartmentChoiceFilters_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("position");
        // The list's first choice comes one step Down from the start, and End reaches the last
        // choice, at position 26.
        QTest::newRow("Down to 01.내과") << int(Qt::Key_Down) << 1;
        QTest::newRow("End to 55.치과") << int(Qt::Key_End) << 26;
    }

    void firstDepartmentChoiceFilters()
    {
        QFETCH(int, key);
        QFETCH(int, position);
        const auto window = openForMaintenance();
        DiseaseTab &tab = *window->diseases();
        // The "kept" sentinel proves that the first choice refilled the results.
        tab.results.setText(1, 1, "kept");
        QWidget *list = focus(*window, tab.Combo8);
        QCOMPARE(list, tab.Combo8);
        QTest::keyClick(list, Qt::Key(key));
        QCOMPARE(tab.Combo8->currentIndex(), position);
        QVERIFY(tab.results.text(1, 1) != "kept");
        int shown = 0;
        // Every filled row's column 5 must show the chosen department, and the number of filled
        // rows must equal the database count for kwa at that position.
        for (; !tab.results.text(1, shown + 1).isEmpty(); ++shown)
            QCOMPARE(tab.results.text(5, shown + 1), departmentFilterChoices().at(position));
        QCOMPARE(shown, countOfDepartment(position));
    }

    // The grids are for picking: no way of starting a cell editor changes a cell.
    void gridsCannotBeEdited_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("results, F2") << "vaSpread2" << 1 << "F2";
        QTest::newRow("results, typing") << "vaSpread2" << 2 << "typing";
        QTest::newRow("results, double click") << "vaSpread2" << 3 << "double click";
        // Rows 40 and 41 exist only after showEveryBlock has grown the block grid beyond its
        // layout's rows.
        QTest::newRow("blocks past the layout's rows, F2") << "vaSpread4" << 40 << "F2";
        QTest::newRow("blocks past the layout's rows, double click") << "vaSpread4" << 41 << "double click";
        QTest::newRow("chapters, F2") << "vaSpread9" << 1 << "F2";
        QTest::newRow("ranges, typing") << "vaSpread3" << 2 << "typing";
    }

    void gridsCannotBeEdited()
    {
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(QString, trigger);
        ScriptedMessages messages;
        const auto window = openForMaintenance();
        DiseaseTab &tab = *window->diseases();
        QWidget *search = focus(*window, tab.Text23);
        QTest::keyClick(search, Qt::Key_I);
        QTest::keyClick(search, Qt::Key_Return); // every code beginning with I
        QVERIFY(!tab.results.text(1, 3).isEmpty());
        showEveryBlock(tab);
        const QHash<QString, SheetView *> views{{"vaSpread2", tab.vaSpread2},
                                                {"vaSpread4", tab.vaSpread4},
                                                {"vaSpread9", tab.vaSpread9},
                                                {"vaSpread3", tab.vaSpread3}};
        SheetView *view = views.value(grid);
        Sheet &sheet = *view->sheet();
        const QString before = sheet.text(1, row);
        QVERIFY(!before.isEmpty());

        focus(*window, view);
        // Setting the active cell and scrolling to it gives the cell a visible rect, so the
        // double-click case can hit it.
        sheet.setActiveCell(1, row);
        view->scrollTo(view->currentIndex());
        if (trigger == "F2")
            QTest::keyClick(window->focusWidget(), Qt::Key_F2);
        else if (trigger == "typing")
            QTest::keyClick(window->focusWidget(), Qt::Key_Z);
        else
            clickCell(view, 1, row, true);
        // No cell editor may be open on the cell, whichever trigger was tried.
        QVERIFY(!view->indexWidget(view->sheetModel()->cellIndex(1, row)));
        // "zz" typed now would reach an editor if one had opened despite the check above.
        QTest::keyClicks(window->focusWidget(), "zz");
        tab.Text23->setFocus(); // an open editor would commit now
        QCOMPARE(sheet.text(1, row), before);
    }

    // Each change of a grid's row count lays all its rows out again: a fill sizes the grid once.
    void fillingAGridSizesItOnce_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::newRow("blocks of a wide range") << "blocks";
        QTest::newRow("results of a search") << "results";
    }

    void fillingAGridSizesItOnce()
    {
        QFETCH(QString, grid);
        const auto window = openForMaintenance();
        DiseaseTab &tab = *window->diseases();
        Sheet &sheet = grid == "blocks" ? tab.blocks : tab.results;
        // The row count the layout provides before the fill, which the fill must exceed.
        const int layoutRows = sheet.maxRows();
        int resized = 0;
        // Counts structure changes during the fill only, and the connection is dropped before the
        // checks.
        const QMetaObject::Connection counting = connect(&sheet, &Sheet::structureChanged, this, [&] { ++resized; });
        if (grid == "blocks") {
            showEveryBlock(tab);
        } else {
            QWidget *search = focus(*window, tab.Text20);
            QTest::keyClick(search, Qt::Key_E);
            QTest::keyClick(search, Qt::Key_Return); // English names holding an e
        }
        disconnect(counting);
        // The fill must run past the layout's rows, so the grid had to grow, and that growth must
        // come as exactly one structure change.
        QVERIFY2(sheet.lastFilledRow() > layoutRows, qPrintable(QString::number(sheet.lastFilledRow())));
        QCOMPARE(resized, 1);
    }

    // The views watch their sheets; the sheets must not go while a view still shows them.
    void noViewOutlivesItsSheet()
    {
        auto window = openForMaintenance();
        DiseaseTab &tab = *window->diseases();
        int shownWhenDestroyed = 0;
        for (SheetView *view : {tab.vaSpread9, tab.vaSpread3, tab.vaSpread4, tab.vaSpread2}) {
            // QPointers turn null once the view or its model is destroyed, so the counter rises
            // only if a sheet dies while both are still alive.
            const QPointer<SheetView> shownBy = view;
            const QPointer<SheetTableModel> model = view->sheetModel();
            connect(view->sheet(), &QObject::destroyed, [&shownWhenDestroyed, shownBy, model] {
                if (shownBy && model)
                    ++shownWhenDestroyed;
            });
        }
        // Destroying the window destroys the tab with its views and sheets.
        window.reset();
        QCOMPARE(shownWhenDestroyed, 0);
    }

    void maintainingDiseases()
    {
        ScriptedMessages messages;
        ClearCodePick();
        frmdata window;
        DiseaseTab &tab = *window.diseases();
        // Text7_Enter on a code not on file switches the panel to new-record mode.
        tab.Text7->setText("Q99");
        tab.Text7_Enter();
        QCOMPARE(tab.SSPanel1->text(), QStringLiteral("신규"));
        tab.Text9->setText(QStringLiteral("시험용 병명 O'Brien"));
        tab.save(); // no English name: not saved
        QCOMPARE(countOf("Q99"), 0);
        tab.Text8->setText("Test disease 100%");
        // Index 23 is checked again after reloading, to show that the combo's choice is stored.
        tab.Combo3->setCurrentIndex(23);
        tab.Text10->setText("tst");
        tab.save();
        QCOMPARE(countOf("Q99"), 1);

        tab.Text7->setText("q99");
        tab.Text7_GotFocus();
        tab.Text7->setText("q99");
        // The lowercase "q99" finds the stored Q99 and switches the panel to edit mode with the
        // stored fields.
        tab.Text7_Enter(); // found whatever the case
        QCOMPARE(tab.SSPanel1->text(), QStringLiteral("수정"));
        QCOMPARE(tab.Text9->text(), QStringLiteral("시험용 병명 O'Brien"));
        QCOMPARE(tab.Combo3->currentIndex(), 23);
        tab.Text9->setText(QStringLiteral("바뀐 병명"));
        tab.Text7->setText("Q99");
        tab.save();
        // FindRecord loads the stored row into the Dis buffer, whose Nmk column holds the Korean
        // name.
        QVERIFY(FindRecord(Table::Dis, "Q99", DisDb(), 1));
        QCOMPARE(Buffer(Table::Dis).text("Nmk"), QStringLiteral("바뀐 병명"));

        tab.Text20->setText("100%");
        tab.finder().search(DiseaseField::NameEn); // typed wildcards match literally
        QCOMPARE(tab.results.text(1, 1), QStringLiteral("Q99"));
        // An empty row 2 shows that "100%" matched only Q99's name.
        QVERIFY(tab.results.text(1, 2).isEmpty());

        tab.Text7->setText("Q99");
        tab.Text8->setText("Test disease 100%");
        messages.expect("자료를 지웁니다.", MessageAnswer::Yes);
        // remove asks its question first, and the Yes answer lets the row go.
        tab.remove();
        QCOMPARE(countOf("Q99"), 0);
    }
};

QTEST_MAIN(TestCodeData)
#include "tst_frmdata.moc"
