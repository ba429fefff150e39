/*
 * Drives the patient search window against the demo clinic, which is built once in initTestCase.
 * The window has four tabs: the waiting list (0), the payments (1), the appointment book (2) and
 * the name index (3); the appointment tab also holds a patient finder. Callers and the window
 * share state through handOff(). ListStartTab chooses the tab the window opens on, ListDate and
 * PickedCode preset a payments search, and PickedCode carries the chosen chart number back. For
 * that reason each test calls ClearCodePick first. The tests cover picking a patient, failing
 * databases, editing appointments, printing receipts, the grids' formats and widths, and checking
 * a certificate's short code.
 */
#include "certificate/CertificateTestSupport.h"
#include "core/CodePick.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "framework/widgets/DateField.h"
#include "core/KoreanText.h"
#include "framework/seams/PrintTarget.h"
#include "framework/sheet/SheetFile.h"
#include "framework/sheet/SheetView.h"
#include "search/frmList.h"
#include "core/archive/CertificateArchive.h"
#include "core/verification/ClinicKey.h"
#include "core/verification/IssueStatement.h"
#include "framework/certificate/PrintArchive.h"
#include "framework/seams/FileViewer.h"
#include "framework/sheet/PrintDocument.h"
#include "support/DemoFixture.h"
#include "core/Setup.h"
#include "data/engine/EngineError.h"
#include "support/ScriptedMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTest>

using namespace qam;

namespace {
constexpr int finderGrid = 4; // NmSpread, in the tables below beside the tabs' grids 0..3

QPoint cellCentre(SheetView *view, int col, int row)
{
    // Sheet rows and columns count from 1 and the model's from 0, so (col, row) maps to index(row
    // - 1, col - 1).
    return view->visualRect(view->model()->index(row - 1, col - 1)).center();
}

// As a user does it: a click, then the double click at the same place.
void doubleClickCell(SheetView *view, int col, int row)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, col, row));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, col, row));
}

void pressEnterOnCell(SheetView *view, int col, int row)
{
    // The click makes the cell current, so the Return goes to that row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, col, row));
    QTest::keyClick(view, Qt::Key_Return);
}

void clickHeading(SheetView *view, int col)
{
    QHeaderView *header = view->horizontalHeader();
    // The middle of column col's section, in the header viewport's coordinates, halfway down the
    // header.
    const QPoint centre(header->sectionViewportPosition(col - 1) + header->sectionSize(col - 1) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

void typeAndEnter(QLineEdit *field, const QString &text)
{
    field->setFocus();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

void clickSearch(frmList &window, int tab)
{
    // Looks on the given tab page for a button captioned 검색 and clicks the first one found; the
    // test fails if the tab has none.
    for (QPushButton *button : window.SSTab1->widget(tab)->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("검색")) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    QFAIL("no search button");
}

// Fills a grid with more rows than its layout file formats: the finished visits of six weeks, one patient's
// payments of two years, the appointment book of seven weeks, the chart numbers beginning "10" in the name index
// (it stops at 301 rows) and in the patient finder.
SheetView *fillLongList(frmList &window, int grid)
{
    // The finder sits on tab 2; typing "10" into its first field and pressing Enter fills
    // NmSpread.
    if (grid == finderGrid) {
        window.SSTab1->setCurrentIndex(2);
        typeAndEnter(window.NmText1[0], "10");
        return window.NmSpread;
    }
    window.SSTab1->setCurrentIndex(grid);
    switch (grid) {
    case 0:
        window.DeGiComBo[0]->setCurrentIndex(5); // "05.완료"
        window.StartComBoDay[0]->setDate(QDate(2026, 11, 1));
        clickSearch(window, 0);
        break;
    case 1:
        // Typed key by key, as a user would, into the chart-number field of the payments tab.
        QTest::keyClicks(window.PriceText[0], "100001");
        QTest::mouseClick(window.Check2, Qt::LeftButton, {}, QPoint(5, window.Check2->height() / 2)); // "외래만" off
        window.StartComBoDay[1]->setDate(QDate(2025, 1, 1));
        clickSearch(window, 1);
        break;
    case 2:
        // Seven weeks of the appointment book, from 2026-12-12 to 2027-01-31.
        window.StartComBoDay[2]->setDate(QDate(2026, 12, 12));
        window.EndComBoDay[2]->setDate(QDate(2027, 1, 31));
        clickSearch(window, 2);
        break;
    case 3:
        typeAndEnter(window.NmText[0], "10");
        break;
    }
    return window.ListSpread[grid];
}
} // namespace

class TestPatientSearchWindow : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;

    QString firstPatientName()
    {
        // Opened read-only. If the query fails or finds no row, the name is empty.
        Database db;
        db.open(m_clinic.file("db/Person.mdb"), Database::Mode::ReadOnly);
        Query query(db);
        return query.exec("select nm from person where code = '100002'") && query.next() ? query.text("nm") : QString();
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
    }

    void opensOnTheNameIndexAndHandsTheChosenChartBack()
    {
        ClearCodePick();
        handOff().ListStartTab = 3;
        // A stale chart number is set here on purpose, since opening the window must clear it.
        handOff().PickedCode = "stale";
        frmList window;
        window.show();
        QCOMPARE(window.SSTab1->currentIndex(), 3);
        QVERIFY(handOff().PickedCode.isEmpty());
        window.NmText[1]->setText(firstPatientName());
        // Searches the name index by the name typed into the second field.
        window.SearchNameIndex(1);
        QCOMPARE(window.ListSheet[3]->text(2, 1), firstPatientName());
        window.ListSpread_DblClick(3, 25); // a row without a chart number: nothing happens
        QVERIFY(window.isVisible());
        QVERIFY(handOff().PickedCode.isEmpty());
        // The first row does have a chart number; picking it hands that number back.
        window.ListSpread_DblClick(3, 1);
        QCOMPARE(handOff().PickedCode, window.ListSheet[3]->text(1, 1));
        // Picking also closes the dialog as Accepted.
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    void aSearchWhoseDatabaseFailsSaysSo_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("tab");
        QTest::newRow("patients: name index") << int(Setup::PersonDbCode) << 3;
        QTest::newRow("patients: appointment finder") << int(Setup::PersonDbCode) << 2;
        QTest::newRow("appointment book") << int(Setup::ReserveDbCode) << 2;
    }

    // A search whose database is missing shows why, instead of an empty list that looks like "nobody found".
    void aSearchWhoseDatabaseFailsSaysSo()
    {
        QFETCH(int, setting);
        QFETCH(int, tab);
        // The setting is kept so it can be put back before any check: a failing QCOMPARE returns
        // at once and would otherwise leave the missing file in place for the later tests.
        const QString kept = Setup::text(setting);
        Setup::setText(setting, "c:\\qam\\db\\gone.mdb");
        ScriptedMessages messages;
        // Other messages may come as well; only the ones shown are counted.
        messages.allowUnexpected();
        frmList window;
        window.show();
        window.SSTab1->setCurrentIndex(tab);
        if (tab == 3)
            typeAndEnter(window.NmText[0], "10");
        else if (setting == Setup::PersonDbCode)
            typeAndEnter(window.NmText1[0], "10");
        else if (messages.texts().isEmpty()) // the tab reads its book when it opens
            clickSearch(window, tab);
        Setup::setText(setting, kept);
        QCOMPARE(messages.texts().size(), 1); // once, however many reads failed
        QVERIFY(messages.texts().first().contains("gone.mdb"));
        // The message gives both the file and the engine's file-not-found number.
        QVERIFY(messages.texts().first().contains(QString::number(EngineErrorNumber::FileNotFound)));
    }

    void theWaitingListAndRemovingAPatient()
    {
        ScriptedMessages messages;
        ClearCodePick();
        handOff().ListStartTab = 0;
        frmList window;
        window.show();
        Sheet &list = *window.ListSheet[0];
        QVERIFY(!list.text(1, 1).isEmpty()); // today's demo visits still waiting
        // Column 11 holds the visit date and column 5 the state.
        QCOMPARE(list.text(11, 1), QStringLiteral("20261212"));
        QCOMPARE(list.text(5, 1), QStringLiteral("1대기")); // the list opens on "01.대기"
        int waiting = 0;
        // Counts rows down column 1 until the first empty one.
        while (!list.text(1, waiting + 1).isEmpty())
            ++waiting;
        // Removal works on the active row, so row 1 is made active.
        list.setActiveCell(1, 1);
        window.SSCommand1_Click();
        int after = 0;
        while (!list.text(1, after + 1).isEmpty())
            ++after;
        // Exactly one row fewer.
        QCOMPARE(after, waiting - 1);
    }

    void appointmentsAreEditedInTheGrid()
    {
        ScriptedMessages messages;
        ClearCodePick();
        handOff().ListStartTab = 2;
        frmList window;
        window.show();
        window.StartComBoDay[2]->setDate(QDate(2026, 12, 12));
        window.EndComBoDay[2]->setDate(QDate(2027, 1, 31));
        // Reads the book for the period just set.
        window.ListCom_Click(2);
        Sheet &book = *window.ListSheet[2];
        QVERIFY(!book.text(9, 1).isEmpty()); // the demo's appointments, with their keys
        int rows = 0;
        while (!book.text(1, rows + 1).isEmpty())
            ++rows;
        // A new appointment typed into the first free row: the chart number brings the name.
        const int row = rows + 1;
        // Date in column 1, time in 4 and department in 6 are filled first; the chart number in
        // column 2 comes last, because the change handler runs on column 2.
        book.setText(1, row, "2026-12-30");
        book.setText(4, row, "10:30");
        book.setText(6, row, "23.가정의학과");
        book.setText(2, row, "100002");
        window.ListSpread2_Change(2, row);
        QVERIFY(!book.text(3, row).isEmpty());
        // The key joins the date's digits, the chart number and "^01": 20261230, 100002, ^01.
        QCOMPARE(book.text(9, row), QStringLiteral("20261230100002^01"));
        Database db;
        db.open(m_clinic.file("db/Reserve.mdb"), Database::Mode::ReadOnly);
        {
            // The query is scoped, so it is done before the same database is queried again below.
            Query query(db);
            QVERIFY(query.exec("select gb1, tme from reserve where [key] = '20261230100002^01'") && query.next());
            // gb1 stores the number before the dot of "23.가정의학과".
            QCOMPARE(query.value("gb1").toInt(), 23);
        }
        // Emptying the chart number deletes the appointment.
        book.setText(2, row, "");
        window.ListSpread2_Change(2, row);
        Query gone(db);
        QVERIFY(gone.exec("select count(*) from reserve where [key] = '20261230100002^01'") && gone.next());
        QCOMPARE(gone.value(0).toInt(), 0);

        // The first two letters of the demo patient's name are typed into the finder.
        window.NmText1[1]->setText(firstPatientName().left(2));
        window.FindAppointmentPatient(1);
        QVERIFY(!window.NmSheet.text(1, 1).isEmpty());
        window.ListSpread2_HeaderClick(); // to selection mode: the cells lock
        // The selection mode turns the edit mode off and locks the cells.
        QVERIFY(!window.appointmentEditMode());
        QVERIFY(book.format(3, 1).locked);
    }

    void receiptsFromThePaymentsTab()
    {
        ScriptedMessages messages;
        ClearCodePick();
        handOff().ListStartTab = 1;
        frmList window;
        window.show();
        const QString chart = "100001"; // the demo clinic's monthly patient
        window.PriceText[0]->setText(chart);
        window.StartComBoDay[1]->setDate(QDate(2026, 1, 1));
        // Unchecked so payments of every kind are listed.
        window.Check2->setChecked(false);
        window.ListCom_Click(1);
        // Row 3 is the first payment; the two rows above it hold the totals.
        QCOMPARE(window.ListSheet[1]->text(2, 3), chart);
        // Opens the receipt panel.
        window.SSCommand2_Click();
        QVERIFY(window.SSPanel1->isVisible());
        QCOMPARE(window.YoungSuSheet[0]->text(3, 2), QStringLiteral(" 영   수   증  ")); // (row 2, column 3)
        QVERIFY(window.YoungSuSheet[0]->text(2, 12).endsWith(QStringLiteral("진료비")));

        const QString device = m_clinic.file("lpt1");
        QFile standIn(device); // the port's device node
        QVERIFY(standIn.open(QIODevice::WriteOnly));
        standIn.close();
        // QAM_LPT1 points the receipt printer's port at this file.
        qputenv("QAM_LPT1", device.toLocal8Bit());
        window.PrintComBo->setCurrentIndex(0); // text to the receipt printer on LPT1
        QVERIFY(window.SSCommand3_Click());
        QFile written(device);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The receipt text reaches the port in CP949, so the expected line is encoded the same
        // way.
        QVERIFY(written.readAll().contains(toCp949(QStringLiteral("챠트번호: ") + chart)));

        // A port in a folder that does not exist makes the print fail with the power-check
        // message.
        qputenv("QAM_LPT1", m_clinic.file("no/such/port").toLocal8Bit());
        messages.expect("Printer Power Check!");
        QVERIFY(!window.SSCommand3_Click());
        // A device missing in an existing folder: the same message, and no plain file in its place.
        qputenv("QAM_LPT1", m_clinic.file("lpt9").toLocal8Bit());
        messages.expect("Printer Power Check!");
        QVERIFY(!window.SSCommand3_Click());
        // No file is created where the device should be.
        QVERIFY(!QFile::exists(m_clinic.file("lpt9")));
        qunsetenv("QAM_LPT1");
        QVERIFY(messages.allAnswered());

        // Sheet prints go as PDFs to this folder, where the receipt of layout 1 for chart 100001
        // is looked for.
        setPdfFolder(m_clinic.file("receipts"));
        window.PrintComBo->setCurrentIndex(1); // the layout's sheet on the printer
        QVERIFY(window.SSCommand3_Click());
        QVERIFY(QFile::exists(m_clinic.file("receipts/receipt1 100001 (1).pdf")));
        window.PrintComBo->setCurrentIndex(8); // prints nothing
        QVERIFY(window.SSCommand3_Click());
        // Reset, so later tests print as usual.
        setPdfFolder({});
        // A second click on the same command hides the panel.
        window.SSCommand2_Click();
        QVERIFY(!window.SSPanel1->isVisible());
    }

    // A patient without payments in the period: no receipt of 0 won on any printer, one message instead.
    void receiptsWithNothingToListPrintNothing_data()
    {
        QTest::addColumn<int>("printer"); // the position in "프린터 선택"
        QTest::addColumn<int>("layout");
        QTest::newRow("receipt printer, layout 1") << 0 << 1;
        QTest::newRow("receipt printer, layout 3") << 0 << 3;
        QTest::newRow("sheet printer, layout 1") << 1 << 1;
        QTest::newRow("sheet printer, layout 2") << 1 << 2;
        QTest::newRow("sheet printer, layout 3") << 1 << 3;
        QTest::newRow("direct, layout 1") << 8 << 1;
    }
    void receiptsWithNothingToListPrintNothing()
    {
        QFETCH(int, printer);
        QFETCH(int, layout);
        certificatetest::RecordingPrinter recording(m_clinic.file("prints"));
        const QString device = m_clinic.file("lpt1-empty");
        QFile standIn(device);
        // Truncate empties the file, so any byte found in it later came from this test.
        QVERIFY(standIn.open(QIODevice::WriteOnly | QIODevice::Truncate));
        standIn.close();
        qputenv("QAM_LPT1", device.toLocal8Bit());
        ScriptedMessages messages;
        ClearCodePick();
        handOff().ListStartTab = 1;
        frmList window;
        window.show();
        window.PriceText[0]->setText("100001");
        window.StartComBoDay[1]->setDate(QDate(2020, 1, 1)); // before the demo clinic's first visit
        window.EndComBoDay[1]->setDate(QDate(2020, 1, 31));
        clickSearch(window, 1);
        // With no payments, column 1 of row 3 stays blank.
        QVERIFY(window.ListSheet[1]->text(1, 3).trimmed().isEmpty());
        QTest::mouseClick(window.SSCommand2, Qt::LeftButton);
        QVERIFY(window.SSPanel1->isVisible());
        window.PrintComBo->setCurrentIndex(printer);
        QRadioButton *form = window.FormOption[layout - 1];
        QTest::mouseClick(form, Qt::LeftButton, {}, QPoint(5, form->height() / 2));
        QVERIFY(form->isChecked());
        messages.expect(QStringLiteral("출력할 자료가 없습니다."));
        // Printing refuses with false, whatever the printer and layout.
        QVERIFY(!window.SSCommand3_Click());
        qunsetenv("QAM_LPT1");
        QVERIFY(messages.allAnswered());
        // Exactly one message is shown, not one per printer attempt.
        QCOMPARE(messages.shown().size(), 1);
        QVERIFY(recording.jobs.isEmpty());
        // Nothing reached the port.
        QCOMPARE(QFileInfo(device).size(), 0);
    }

    void aCallerAsksForOnePatientsPayments()
    {
        ClearCodePick();
        handOff().ListStartTab = 1;
        // ListDate sets the end of the payments period and PickedCode the chart number; opening
        // the window uses PickedCode and clears it.
        handOff().ListDate = "20261212";
        handOff().PickedCode = "100001";
        frmList window;
        window.show();
        QCOMPARE(window.PriceText[0]->text(), QStringLiteral("100001"));
        QCOMPARE(window.EndComBoDay[1]->date(), QDate(2026, 12, 12));
        QCOMPARE(window.StartComBoDay[1]->date(), QDate(2025, 1, 1)); // setting 19 of the demo clinic
        QVERIFY(handOff().PickedCode.isEmpty());
        // The search runs when the window opens.
        QCOMPARE(window.ListSheet[1]->text(2, 3), QStringLiteral("100001"));
    }

    // A double click or Enter on a grid row picks its patient and closes the window, except on the appointment
    // book in edit mode, where both belong to editing.
    void choosingAPatientFromAGrid_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("editMode");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<bool>("picks");
        QTest::newRow("name index, double click") << 3 << false << false << true;
        QTest::newRow("name index, Enter") << 3 << false << true << true;
        QTest::newRow("payments, double click") << 1 << false << false << true;
        QTest::newRow("payments, Enter") << 1 << false << true << true;
        QTest::newRow("waiting list, Enter") << 0 << false << true << true;
        QTest::newRow("appointments in selection mode, double click") << 2 << false << false << true;
        QTest::newRow("appointments in selection mode, Enter") << 2 << false << true << true;
        QTest::newRow("appointments in edit mode, double click") << 2 << true << false << false;
        QTest::newRow("appointments in edit mode, Enter") << 2 << true << true << false;
    }

    void choosingAPatientFromAGrid()
    {
        QFETCH(int, tab);
        QFETCH(bool, editMode);
        QFETCH(bool, byEnter);
        QFETCH(bool, picks);
        ScriptedMessages messages;
        ClearCodePick();
        handOff().ListStartTab = tab;
        frmList window;
        window.show();
        // Tabs 2 and 3 are filled by a search first; tabs 0 and 1 list their rows as the window
        // opens.
        SheetView *grid = tab == 3 || tab == 2 ? fillLongList(window, tab) : window.ListSpread[tab];
        if (tab == 2 && !editMode) {
            clickHeading(grid, 1); // the heading row switches the book to selection mode
            QVERIFY(!window.appointmentEditMode());
        }
        // The book opens in edit mode, so rows that want edit mode use it as opened.
        if (tab == 2)
            QCOMPARE(window.appointmentEditMode(), editMode);
        const int row = tab == 1 ? 3 : 1; // the payments' first two rows hold the totals
        // The chart number is in column 2 on the payments and appointment tabs and in column 1
        // elsewhere.
        const int column = tab == 1 || tab == 2 ? 2 : 1;
        const QString chart = grid->sheet()->text(column, row).trimmed();
        QVERIFY(!chart.isEmpty());
        if (byEnter)
            pressEnterOnCell(grid, 1, row);
        else
            doubleClickCell(grid, 1, row);
        // Picking closes the window; otherwise the window stays open.
        QCOMPARE(window.isVisible(), !picks);
        QCOMPARE(handOff().PickedCode, picks ? chart : QString());
        if (tab == 2 && editMode)
            QCOMPARE(grid->sheet()->text(column, row).trimmed(), chart); // nothing was changed either
    }

    // Rows a search adds beyond the rows the layout file formats take the formats of its last row.
    void longListsKeepTheLayoutsFormats_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<QString>("layoutFile");
        QTest::newRow("waiting list") << 0 << "ss_tab/listsp0.ss2";
        QTest::newRow("payments") << 1 << "ss_tab/listsp1.ss2";
        QTest::newRow("name index") << 3 << "ss_tab/listsp3.ss2";
        QTest::newRow("patient finder") << finderGrid << "ss_tab/listsp3.ss2";
    }

    void longListsKeepTheLayoutsFormats()
    {
        QFETCH(int, grid);
        QFETCH(QString, layoutFile);
        ClearCodePick();
        // The finder sits on tab 2.
        handOff().ListStartTab = grid == finderGrid ? 2 : grid;
        frmList window;
        window.show();
        const Sheet &list = *fillLongList(window, grid)->sheet();
        Sheet layout;
        QString error;
        // The layout file gives the number of rows the grid is formatted for.
        QVERIFY2(loadTabFile(layout, m_clinic.file(layoutFile), &error), qPrintable(error));
        const int layoutRows = layout.maxRows();
        // More than one row past the layout must be filled, so more than a single added row gets
        // checked.
        QVERIFY2(list.lastFilledRow() > layoutRows + 1,
                 qPrintable(QStringLiteral("only %1 rows filled").arg(list.lastFilledRow())));
        // Every row up to maxRows, filled or not, must carry the formats of the layout's last row,
        // column by column.
        for (int row = layoutRows + 1; row <= list.maxRows(); ++row) {
            for (int col = 1; col <= layout.maxCols(); ++col) {
                QVERIFY2(list.format(col, row) == layout.format(col, layoutRows),
                         qPrintable(QStringLiteral("(%1, %2) differs from the layout's last row").arg(col).arg(row)));
            }
        }
    }

    // The row-heading column is wide enough for the highest row number the grid shows.
    void rowNumbersShowWhole_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<bool>("longList");
        QTest::newRow("waiting list as opened") << 0 << false;
        QTest::newRow("waiting list, six weeks") << 0 << true;
        QTest::newRow("payments, two years") << 1 << true;
        QTest::newRow("appointments") << 2 << true;
        QTest::newRow("name index as opened") << 3 << false;
        QTest::newRow("name index, 301 rows") << 3 << true;
        QTest::newRow("patient finder") << finderGrid << true;
    }

    void rowNumbersShowWhole()
    {
        QFETCH(int, grid);
        QFETCH(bool, longList);
        ClearCodePick();
        handOff().ListStartTab = grid == finderGrid ? 2 : grid;
        frmList window;
        window.show();
        SheetView *view = longList ? fillLongList(window, grid) : window.ListSpread[grid];
        // Lets the header recompute its width after the rows arrive.
        QCoreApplication::processEvents();
        QHeaderView *numbers = view->verticalHeader();
        const int last = view->sheet()->maxRows();
        QStyleOptionHeader option;
        option.initFrom(numbers);
        option.orientation = Qt::Vertical;
        // The highest row heading is the widest number, for example 301 on the name index; the
        // style gives the width its text needs.
        option.section = last - 1;
        option.text = view->sheet()->rowHeading(last);
        const int needed =
            numbers->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), numbers).width();
        QVERIFY2(
            numbers->width() >= needed,
            qPrintable(
                QStringLiteral("row %1 needs %2 px, the column is %3 px").arg(last).arg(needed).arg(numbers->width())));
    }

    // Dates and sums show whole in their columns: the column is at least as wide as its widest text needs.
    void textsShowWhole_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("firstRow");
        QTest::newRow("waiting list, visit date") << 0 << 11 << 1;
        QTest::newRow("payments, date") << 1 << 1 << 3;
        QTest::newRow("appointments, date") << 2 << 1 << 1;
        QTest::newRow("payments, received") << 1 << 6 << 1;
        QTest::newRow("payments, total fees") << 1 << 11 << 1;
        QTest::newRow("payments, patient's share") << 1 << 12 << 1;
        QTest::newRow("payments, claimed") << 1 << 13 << 1;
    }

    void textsShowWhole()
    {
        QFETCH(int, grid);
        QFETCH(int, column);
        QFETCH(int, firstRow);
        ClearCodePick();
        handOff().ListStartTab = grid;
        frmList window;
        window.show();
        SheetView *view = fillLongList(window, grid);
        QVERIFY(!view->sheet()->text(column, firstRow).isEmpty());
        // What "resize to contents" would make of the column: the widest cell among the rows shown.
        const int needed = static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column - 1);
        QVERIFY2(view->columnWidth(column - 1) >= needed,
                 qPrintable(QStringLiteral("\"%1\" needs %2 px, the column is %3 px")
                                .arg(view->sheet()->text(column, firstRow))
                                .arg(needed)
                                .arg(view->columnWidth(column - 1))));
    }

    // Each field of the appointment tab's patient finder has its caption beside it, whole and clear of the field.
    void theFinderFieldsHaveCaptions_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("caption");
        QTest::newRow("chart number") << 0 << "병록번호";
        QTest::newRow("name") << 1 << "성명";
        QTest::newRow("resident number") << 2 << "주민번호";
        QTest::newRow("insured person") << 3 << "보호자";
        QTest::newRow("insured person's resident number") << 4 << "보호자주민";
    }

    void theFinderFieldsHaveCaptions()
    {
        QFETCH(int, field);
        QFETCH(QString, caption);
        ClearCodePick();
        handOff().ListStartTab = 2;
        frmList window;
        window.show();
        QLineEdit *edit = window.NmText1[field];
        QLabel *label = nullptr;
        // Finds the label whose buddy is this field; if several match, the last one found counts.
        for (QLabel *candidate : window.SSTab1->widget(2)->findChildren<QLabel *>())
            if (candidate->buddy() == edit)
                label = candidate;
        QVERIFY2(label, "the field has no caption");
        QCOMPARE(label->text(), caption);
        QVERIFY(label->isVisible());
        // At least its size hint wide, so the caption is not cut.
        QVERIFY(label->width() >= label->sizeHint().width());
        QVERIFY(!label->geometry().intersects(edit->geometry()));
        // Left of the field and on the same centre line.
        QVERIFY(label->geometry().right() < edit->geometry().left());
        QCOMPARE(label->geometry().center().y(), edit->geometry().center().y());
    }

    void paymentsShowTheirTotalRows()
    {
        ClearCodePick();
        handOff().ListStartTab = 1;
        frmList window;
        window.show();
        Sheet &payments = *window.ListSheet[1];
        // The first two rows hold the totals.
        QCOMPARE(payments.text(5, 1), QStringLiteral("합계 :"));
        QCOMPARE(payments.text(5, 2), QStringLiteral("수입금 :"));
        QVERIFY(!payments.text(1, 3).isEmpty()); // today's payments from row 3
        window.ListSpread_DblClick(1, 3);        // the chart number is in column 2 here
        QCOMPARE(handOff().PickedCode, payments.text(2, 3));
    }

    // Emptying an appointment's chart number with the keys deletes it and reads the list again once the cell
    // editor has closed, never from inside the editor's commit.
    void erasedAppointmentReloadsAfterTheEditorClosed()
    {
        // Fails the test if the view warns about an editor that is not its own.
        QTest::failOnWarning(QRegularExpression("called with an editor that does not belong to this view"));
        ScriptedMessages messages;
        ClearCodePick();
        handOff().ListStartTab = 2;
        frmList window;
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.StartComBoDay[2]->setDate(QDate(2026, 12, 12));
        window.EndComBoDay[2]->setDate(QDate(2027, 1, 31));
        window.ListCom_Click(2);
        Sheet &book = *window.ListSheet[2];
        SheetView *view = window.ListSpread[2];
        const QString key = book.text(9, 1).trimmed();
        QVERIFY(!key.isEmpty());
        QStringList insideCommit;
        // Records the event if any direct child of the viewport, where an open cell editor lives,
        // is visible at that moment.
        const auto noteIfEditing = [&](const QString &what) {
            for (const QWidget *child : view->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (child->isVisible())
                    insideCommit << what;
        };
        // blockChanged counts as the list being read again and structureChanged as the list being
        // resized; either one while an editor shows is recorded.
        connect(&book, &Sheet::blockChanged, view, [&] { noteIfEditing("reload"); });
        connect(&book, &Sheet::structureChanged, view, [&] { noteIfEditing("resize"); });

        view->setFocus();
        book.setActiveCell(2, 1);
        // F2 opens the editor on column 2 of row 1; focus leaving the view shows that an editor
        // opened.
        QTest::keyClick(view, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor != view);
        // Ctrl+A, Backspace and Return empty the chart number and commit the edit.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Return);
        for (int round = 0; round < 3; ++round) // the editor commits from the event loop; the grid acts after
            QCoreApplication::processEvents();

        Database db;
        db.open(m_clinic.file("db/Reserve.mdb"), Database::Mode::ReadOnly);
        Query gone(db);
        QVERIFY(gone.exec("select count(*) from reserve where [key] = ?", {key}) && gone.next());
        QCOMPARE(gone.value(0).toInt(), 0);
        QVERIFY(book.text(9, 1).trimmed() != key); // the list was read again
        QVERIFY2(insideCommit.isEmpty(), qPrintable(insideCommit.join(u' ')));
    }

    // The front desk types the short code printed under a certificate's QR code: the check says what it proves,
    // offers the archived copy of that print and lists the certificate's patient; a code of no print is refused.
    void aCertificatesShortCodeFindsItsPrintAndPatient()
    {
        // Init returns an empty string on success; the archive's verification needs the clinic key
        // set up.
        QCOMPARE(ClinicKey::Init(Setup::text(Setup::InstitutionNumber), Setup::text(Setup::InstitutionName)), QString());
        // The chart with the highest code gets the certificate.
        const QString chart = certificatetest::row(m_clinic.file("db/Person.mdb"), "select code from person order by code desc limit 1").value("code").toString().trimmed();
        {
            Database db;
            // A diagnosis record, number 0901 of 2026 with sw "02", for that chart.
            QVERIFY(db.open(DiagnoseDb(), Database::Mode::ReadWrite));
            QCOMPARE(db.execute("insert into diagnose ([key], yy, [no], sw, tt10, tt3) values ('2026090102', '2026', '0901', '02', ?, ?)",
                                {chart, QStringLiteral("급성 기관지염")}),
                     1);
        }
        Sheet sheet;
        sheet.setMaxCols(3);
        sheet.setMaxRows(20);
        // A single sheet of 3 columns and 20 rows is the document ArchivePrint stores.
        OneSheetDocument document(sheet);
        ArchivedCopy copy;
        copy.kind = "02";
        copy.yearNumber = "2026-0901";
        copy.chart = chart;
        copy.issueDate = "2026-12-12";
        QString error, archived;
        // The path of the archived file comes back in archived.
        QVERIFY2(ArchivePrint(document, copy, &error, &archived), qPrintable(error));
        // The verification text stored with the archive row; its short code is what the desk
        // types.
        const QString code = certificatetest::row(m_clinic.file("db/Diagnose.mdb"), "select verification from certarchive where yearnumber = '2026-0901'").value("verification").toString();
        const QString shortCode = IssueStatement::parse(code)->shortCode();

        QStringList opened;
        // The viewer is replaced, so opening a file only records its path.
        setFileViewer([&opened](const QString &path) { opened.append(path); return true; });
        ScriptedMessages messages;
        frmList window;
        window.show();
        window.SSTab1->setCurrentIndex(3);
        // Answering Yes to the confirmation opens the archived copy.
        messages.expect(QStringLiteral("확인됨: %1이 2026-12-12에 발급한 일반진단서 2026-0901").arg(Setup::text(Setup::InstitutionName)),
                        MessageAnswer::Yes);
        typeAndEnter(window.codeCheckField, shortCode.toLower()); // typed as heard, in any case
        QVERIFY(messages.allAnswered());
        QCOMPARE(opened, QStringList{archived});
        QCOMPARE(window.NmText[0]->text(), chart);
        // The chart number goes into the name index search, whose first row then lists it.
        QCOMPARE(window.ListSheet[3]->text(1, 1).trimmed(), chart);

        window.codeCheckField->clear();
        messages.expect("확인되지 않음");
        // A code that matches no archived print.
        typeAndEnter(window.codeCheckField, "02-2026-0901-AAAAAAAA");
        setFileViewer({});
        QVERIFY(messages.allAnswered());
        // No second file was opened.
        QCOMPARE(opened.size(), 1);
    }
};

QTEST_MAIN(TestPatientSearchWindow)
#include "tst_frmlist.moc"
