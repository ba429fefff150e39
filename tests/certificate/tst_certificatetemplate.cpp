// The certificate template driven as a user drives it: real key and mouse events on the grids and fields, the
// real code data window for "?", and what reaches the database.
#include "CertificateTestSupport.h"
#include "certificates/FrmDiagnose0.h"
#include "certificates/FrmDiagnose1.h"
#include "certificates/FrmDiagnose2.h"
#include "codedata/DiseaseFinder.h"
#include "codedata/DiseaseTab.h"
#include "codedata/frmdata.h"
#include "core/KoreanText.h"
#include "core/Setup.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/chart/ChartHistoryPanel.h"
#include "framework/certificate/PhrasePanel.h"
#include "framework/patient/PatientIdentification.h"
#include "framework/seams/Modals.h"
#include "framework/sheet/SheetTableModel.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/OptionGroup.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QProgressBar>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <memory>

using namespace qam;
using namespace certificatetest;

namespace {
// How a test leaves the code data window: picking a row by double click or Enter, or leaving
// without a pick by Esc.
enum class PickBy { DoubleClick, Enter, Escape };

// The on-screen rectangle of a grid cell, with col and row as the sheet counts them (the tests
// pass 1 for the first), used to aim mouse clicks at a cell's centre.
QRect cellRect(SheetView *view, int col, int row)
{
    return view->visualRect(view->sheetModel()->cellIndex(col, row));
}

// Moves to a cell of a grid and types into it as a user does: the first key opens the cell editor.
void typeIntoCell(SheetView *view, int col, int row, const QString &text)
{
    // The grid takes focus before the active cell is set so the first key reaches the grid and
    // opens the editor there.
    view->setFocus();
    view->sheet()->setActiveCell(col, row);
    // Each key goes to whatever has focus at that moment: the first lands on the grid, the rest on
    // the editor it opened; toLatin1 limits this to the ASCII text the tests pass.
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

void pressInFocus(Qt::Key key)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key);
    // Two rounds of events let both the work the key posts and the work that posts in turn finish
    // before the test looks at the result.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The certificate windows, created by name for tables of cases.
std::unique_ptr<CertificateWindow> makeWindow(const QString &kind)
{
    // "00" and "01" pick their windows; any other kind, "02" included, gives the general
    // certificate window.
    if (kind == "00")
        return std::make_unique<FrmDiagnose0>();
    if (kind == "01")
        return std::make_unique<FrmDiagnose1>();
    return std::make_unique<FrmDiagnose2>();
}
} // namespace

// The types must be registered as metatypes for QTest::addColumn and QFETCH to carry them in data
// tables.
Q_DECLARE_METATYPE(PickBy)
Q_DECLARE_METATYPE(MessageAnswer)

class TestCertificateTemplate : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    // A path inside the demo clinic's files, given relative to its root.
    QString file(const QString &relative) const { return m_clinic.file(relative); }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
    }

    void init() { IssuedListPanel::resetSortOrder(); }

    void questionMarkOpensTheCodeDataWindowAndTheProgramRunsOn_data()
    {
        QTest::addColumn<PickBy>("pickBy");
        QTest::addColumn<bool>("picked");
        QTest::newRow("double click on I10") << PickBy::DoubleClick << true;
        QTest::newRow("Enter on I10") << PickBy::Enter << true;
        QTest::newRow("Esc") << PickBy::Escape << false;
    }

    // "?" and Enter in a code cell: the code data window opens after the cell editor has closed, so picking
    // in it (or leaving it) returns to a window that is still whole.
    void questionMarkOpensTheCodeDataWindowAndTheProgramRunsOn()
    {
        QFETCH(PickBy, pickBy);
        QFETCH(bool, picked);
        ScriptedMessages messages;
        // Messages the window shows along the way are not part of what this test checks.
        messages.allowUnexpected();
        bool opened = false;
        // The replacement opener first queues the pick on a zero timer and then opens the window;
        // the timer fires inside the modal window's event loop, once the window is the active
        // modal widget.
        registerModalOpener(ModalWindow::CodeData, [&] {
            QTimer::singleShot(0, [&] {
                auto *window = qobject_cast<frmdata *>(QApplication::activeModalWidget());
                // A failed QVERIFY here returns only from the timer's lambda; opened then stays
                // false and QTRY_VERIFY(opened) fails the test.
                QVERIFY(window);
                opened = true;
                DiseaseTab &tab = *window->diseases();
                tab.Text23->setText("I10");
                tab.finder().search(DiseaseField::Code);
                int row = 1;
                // Walks the results down column 1 to the row holding I10; running past maxRows
                // means the search did not find it.
                while (row <= tab.results.maxRows() && tab.results.text(1, row) != "I10")
                    ++row;
                QVERIFY(row <= tab.results.maxRows());
                switch (pickBy) {
                case PickBy::DoubleClick:
                    // A single click before the double click makes the row current, as a mouse
                    // user's first click does.
                    QTest::mouseClick(tab.vaSpread2->viewport(), Qt::LeftButton, {},
                                      cellRect(tab.vaSpread2, 1, row).center());
                    QTest::mouseDClick(tab.vaSpread2->viewport(), Qt::LeftButton, {},
                                       cellRect(tab.vaSpread2, 1, row).center());
                    break;
                case PickBy::Enter:
                    tab.vaSpread2->setFocus();
                    tab.results.setActiveCell(1, row);
                    QTest::keyClick(tab.vaSpread2, Qt::Key_Return);
                    break;
                // Esc goes to the code data window itself, which closes without a pick.
                case PickBy::Escape: QTest::keyClick(window, Qt::Key_Escape); break;
                }
            });
            openCodeDataWindow();
        });
        FrmDiagnose2 window;
        showActive(window);
        // J00 is already in the cell, so leaving without a pick can be seen to empty it rather
        // than keep the old code.
        window.DiagSheet[0]->setText(1, 2, "J00");
        typeIntoCell(window.DiagSpread[0], 1, 2, "?");
        pressInFocus(Qt::Key_Return);
        QTRY_VERIFY(opened);
        // Waits until no modal window remains, so the checks run against the certificate window
        // alone.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(window.DiagSheet[0]->text(1, 2), picked ? QStringLiteral("I10") : QString());
        QCOMPARE(window.DiagSheet[0]->text(2, 2).isEmpty(), !picked);
        // After picking or leaving, the cursor has moved down one line, as Enter moves it in a
        // code cell.
        QCOMPARE(window.DiagSheet[0]->activeRow(), 3);
        // The window goes on taking input.
        typeIntoCell(window.DiagSpread[0], 1, 3, "j00");
        pressInFocus(Qt::Key_Return);
        QCOMPARE(window.DiagSheet[0]->text(1, 3), QStringLiteral("J00"));
        // An empty opener undoes the replacement so later tests open the real window.
        registerModalOpener(ModalWindow::CodeData, {});
    }

    // Each row gives what is typed over J00, how the cell is left, and the code the cell must hold
    // afterwards: only Enter looks the code up and upper-cases it.
    void onlyEnterLooksACodeUp_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leaveBy");
        QTest::addColumn<QString>("code");
        QTest::newRow("over a filled cell, Enter") << "i10" << "Enter" << "I10";
        QTest::newRow("unknown code, Tab") << "zz9" << "Tab" << "zz9";
        QTest::newRow("known code, Tab") << "i10" << "Tab" << "i10";
        QTest::newRow("unknown code, mouse") << "zz9" << "mouse" << "zz9";
        QTest::newRow("the same code typed again, Tab") << "J00" << "Tab" << "J00";
    }

    void onlyEnterLooksACodeUp()
    {
        QFETCH(QString, typed);
        QFETCH(QString, leaveBy);
        QFETCH(QString, code);
        ScriptedMessages messages;
        FrmDiagnose2 window;
        showActive(window);
        Sheet &grid = *window.DiagSheet[0];
        grid.setText(1, 4, "J00");
        grid.setText(2, 4, "old name");
        typeIntoCell(window.DiagSpread[0], 1, 4, typed);
        if (leaveBy == "Enter") {
            pressInFocus(Qt::Key_Return);
        } else if (leaveBy == "Tab") {
            pressInFocus(Qt::Key_Tab);
        } else {
            // Clicking another cell leaves the edited one by mouse, with no key the grid could
            // treat as a look-up.
            QTest::mouseClick(window.DiagSpread[0]->viewport(), Qt::LeftButton, {},
                              cellRect(window.DiagSpread[0], 2, 1).center());
            QCoreApplication::processEvents();
        }
        QCOMPARE(grid.text(1, 4), code);
        // A changed code left without its look-up takes the other disease's name away with it.
        if (leaveBy == "Enter")
            QCOMPARE(grid.text(2, 4), DiseaseName("I10"));
        else if (code == "J00")
            QCOMPARE(grid.text(2, 4), QStringLiteral("old name"));
        else
            QCOMPARE(grid.text(2, 4), QString());
    }

    // One row per certificate kind that makeWindow builds.
    void everyOptionPairIsItsOwnGroup_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("medical opinion") << "00";
        QTest::newRow("referral letter") << "01";
        QTest::newRow("general certificate") << "02";
    }

    // Choosing an option changes no option of another group; the Korean names are chosen when a window opens.
    void everyOptionPairIsItsOwnGroup()
    {
        QFETCH(QString, kind);
        ScriptedMessages messages;
        std::unique_ptr<CertificateWindow> window = makeWindow(kind);
        showActive(*window);
        QVERIFY(window->Option_Mode[1]->isChecked());
        // Every radio button of the window is checked, including any that belong to no group.
        const QList<QRadioButton *> options = window->findChildren<QRadioButton *>();
        QList<QList<QRadioButton *>> groups;
        // Groups come from both QButtonGroup and OptionGroup, since the window uses both to pair
        // its options.
        for (QButtonGroup *group : window->findChildren<QButtonGroup *>()) {
            QList<QRadioButton *> members;
            for (QAbstractButton *button : group->buttons())
                members.append(qobject_cast<QRadioButton *>(button));
            groups.append(members);
        }
        for (OptionGroup *group : window->findChildren<OptionGroup *>())
            groups.append(group->options());
        const auto groupOf = [&](QRadioButton *option) {
            for (const auto &group : groups)
                if (group.contains(option))
                    return group;
            // A button found in no group counts as a group of one, so clicking it may change no
            // other button.
            return QList<QRadioButton *>{option};
        };
        for (QRadioButton *option : options) {
            // A hidden option cannot be reached by a click and is skipped.
            if (!option->isVisible())
                continue;
            // The state of every option is recorded before each click to compare against after it.
            QHash<QRadioButton *, bool> before;
            for (QRadioButton *other : options)
                before.insert(other, other->isChecked());
            QTest::mouseClick(option, Qt::LeftButton);
            QVERIFY2(option->isChecked(), qPrintable(option->text()));
            // Options outside the clicked one's group must keep their recorded state; members of
            // its own group may change.
            for (QRadioButton *other : options)
                if (!groupOf(option).contains(other))
                    QVERIFY2(other->isChecked() == before.value(other),
                             qPrintable(option->text() + " changed " + other->text()));
        }
    }

    // The same three certificate kinds as the option test.
    void everyGridLineShows_data() { everyOptionPairIsItsOwnGroup_data(); }

    // What prints is what the user saw: every line of every grid shows without scrolling, under a heading that
    // says what the grid holds, in a window that fits a 1280 x 1024 screen.
    void everyGridLineShows()
    {
        QFETCH(QString, kind);
        ScriptedMessages messages;
        std::unique_ptr<CertificateWindow> window = makeWindow(kind);
        showActive(*window);
        for (SheetView *grid : window->DiagSpread) {
            const int rows = grid->sheet()->maxRows();
            // rowViewportPosition and rowHeight take 0-based rows, so rows - 1 is the last line;
            // its bottom must lie within the viewport and the first row must not be scrolled above
            // it.
            const int lastBottom = grid->rowViewportPosition(rows - 1) + grid->rowHeight(rows - 1);
            QVERIFY2(grid->rowViewportPosition(0) >= 0 && lastBottom <= grid->viewport()->height(),
                     qPrintable(QStringLiteral("%1: %2 > %3").arg(grid->objectName()).arg(lastBottom).arg(grid->viewport()->height())));
            for (int col = 1; col <= grid->sheet()->maxCols(); ++col) {
                const QString heading = grid->model()->headerData(col - 1, Qt::Horizontal).toString();
                // A heading of a single capital letter counts as no heading at all.
                QVERIFY2(heading.trimmed().size() != 1 || !heading.trimmed().at(0).isUpper(), qPrintable(heading));
            }
            // Nothing of the window lies under a grid.
            for (QWidget *other : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (other != grid && other->isVisible() && !qobject_cast<QLabel *>(other))
                    QVERIFY2(!other->geometry().intersects(grid->geometry()) || other->x() < grid->x(),
                             qPrintable(other->objectName() + " " + other->metaObject()->className()));
        }
        QVERIFY(window->height() <= 1024 - 40 && window->width() <= 1280);
    }

    // The chart tab keeps its sort keys and shows dates: "20261205" as 2026-12-05, a month's diseases as the month.
    void theChartTabShowsDates()
    {
        ScriptedMessages messages;
        FrmDiagnose2 window;
        showActive(window);
        // A chart with a disease code in the December chart file, so the chart tab has lines to
        // show.
        window.applyHandOff(row(file("chart/Cht2612.mdb"), "select code from dis where code1 is not null limit 1")
                                .value("code").toString());
        window.SSTab1->setCurrentIndex(2);
        ChartHistoryPanel &panel = *window.chartHistory();
        bool sawMonth = false, sawDay = false;
        // Reads down the lines until the first empty key in column 3.
        for (int r = 1; r <= panel.ChtSp10Sheet.maxRows() && !panel.ChtSp10Sheet.text(3, r).isEmpty(); ++r) {
            const QString key = panel.ChtSp10Sheet.text(3, r);
            // The model counts from 0, so sheet line r, column 3 is model row r - 1, column 2.
            const QString shown = panel.ChtSp10->model()->index(r - 1, 2).data().toString();
            // A key ending in "99" stands for a month: "20261299" shows as 2026-12, while
            // "20261205" shows as 2026-12-05.
            const bool month = key.endsWith("99");
            sawMonth |= month;
            sawDay |= !month;
            QCOMPARE(shown, month ? key.left(4) + "-" + key.mid(4, 2) : key.left(4) + "-" + key.mid(4, 2) + "-" + key.right(2));
        }
        // Both kinds of line must have appeared, so both display forms were checked.
        QVERIFY(sawMonth && sawDay);
    }

    // Esc while the history is read stops the reading: the months read so far stay, the window stays open.
    void escStopsTheChartHistoryReading()
    {
        ScriptedMessages messages;
        FrmDiagnose2 window;
        showActive(window);
        window.applyHandOff(row(file("chart/Cht2612.mdb"), "select code from dis where code1 is not null limit 1")
                                .value("code").toString());
        window.SSTab1->setCurrentIndex(2);
        ChartHistoryPanel &panel = *window.chartHistory();
        panel.SlipComBo[0]->setCurrentIndex(3); // "All"
        const auto monthsShown = [&] {
            QSet<QString> months;
            for (int r = 1; r <= panel.ChtSp10Sheet.maxRows() && !panel.ChtSp10Sheet.text(3, r).isEmpty(); ++r)
                months.insert(panel.ChtSp10Sheet.text(3, r).left(6));
            return months.size();
        };
        // A full reading first establishes at least two months, so a stop after one month can be
        // told apart from a complete reading.
        panel.ShowChartHistory("202612");
        const int all = monthsShown();
        QVERIFY2(all >= 2, qPrintable(QString::number(all)));
        // The Esc is posted, not sent, so it waits in the queue and is delivered only when the
        // reading processes events.
        QCoreApplication::postEvent(QApplication::focusWidget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
        panel.ShowChartHistory("202612");
        // The second reading stops after the first month it read.
        QCOMPARE(monthsShown(), 1);
        QVERIFY(window.isVisible());
        // The progress bar is hidden again once the reading is stopped.
        QVERIFY(panel.progress->isHidden());
    }

    void aSurgeryRecordIsStoredAndPrintedAsOne()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose1 window;
        showActive(window);
        window.applyHandOff("1000");
        // Option1[1] and Option_Mode[0] are clicked together and both must end up checked.
        QTest::mouseClick(window.Option1[1], Qt::LeftButton);
        QTest::mouseClick(window.Option_Mode[0], Qt::LeftButton);
        QVERIFY(window.Option1[1]->isChecked() && window.Option_Mode[0]->isChecked());
        const QString yearNumber = window.yearNumberField()->value();
        messages.expect("수술기록부를 출력 합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        // The row's [key] is the year-number followed by the kind code, here "01"; tn10 of 1 is
        // what this test expects of a surgery record.
        QCOMPARE(row(file("db/Diagnose.mdb"), "select tn10 from diagnose where [key] = ?", {yearNumber + "01"})
                     .value("tn10").toInt(), 1);
        QVERIFY(printer.cell(2, 3).contains(QStringLiteral("수 술 기 록 부")));
    }

    // Every text field and grid line takes no more than its column holds, typed or placed by the program, so a
    // certificate always saves.
    void textsStopAtTheirColumnsWidth()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose2 window;
        showActive(window);
        window.applyHandOff("1000");

        // Typing: "용 도" (tt37) holds 20 bytes, ten Hangul syllables; an ASCII letter fits after nine.
        window.DiagText[7]->setFocus();
        // Fifteen syllables are typed but ten remain: at two bytes each, ten fill the field's 20
        // bytes.
        for (int i = 0; i < 15; ++i)
            QTest::sendKeyEvent(QTest::KeyAction::Click, window.DiagText[7], Qt::Key_unknown, QStringLiteral("가"), {});
        QCOMPARE(window.DiagText[7]->text(), QString(10, QChar(u'가')));
        // Nine syllables take 18 bytes, so "a" and "b" fill the last two and "c" is refused.
        window.DiagText[7]->setText(QString(9, QChar(u'가')));
        QTest::keyClicks(window.DiagText[7], "abc");
        QCOMPARE(window.DiagText[7]->text(), QString(9, QChar(u'가')) + "ab");

        // Two phrase codes on one opinion line expand beyond the line's width: the line is cut where it shows.
        Sheet &phrases = window.phrases()->sheet();
        QStringList codes;
        // Only phrases whose expansion exceeds 30 bytes are taken, so two of them together exceed
        // the line's 60.
        for (int r = 1; r <= phrases.maxRows() && codes.size() < 2; ++r)
            if (AnsiLength(phrases.text(3, r)) > 30)
                codes.append(phrases.text(1, r).trimmed());
        QCOMPARE(codes.size(), 2);
        // The codes are typed in lower case and separated by a space, as a user might type them.
        typeIntoCell(window.DiagSpread[1], 1, 1, codes.join(' ').toLower());
        pressInFocus(Qt::Key_Return);
        const QString line = window.DiagSheet[1]->text(1, 1);
        QVERIFY2(line.contains(','), qPrintable(line));
        // The cut line keeps a comma and fits within 60 bytes.
        QVERIFY(AnsiLength(line) <= 60);

        const QString yearNumber = window.yearNumberField()->value();
        messages.expect("일반진단서를 출력 합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY2(messages.allAnswered(), qPrintable(messages.texts().join('|')));
        // What was saved in tt21 and what printed in cell 16,3 are both exactly the line the user
        // saw.
        QCOMPARE(row(file("db/Diagnose.mdb"), "select tt21 from diagnose where [key] = ?", {yearNumber + "02"})
                     .value("tt21").toString(), line);
        QCOMPARE(printer.cell(16, 3), line);
    }

    // The insurer lookup places the insurer's name, cut at the 20 bytes of its column.
    void theInsurerNameIsCutWhereTheUserSeesIt()
    {
        ScriptedMessages messages;
        FrmDiagnose0 window;
        showActive(window);
        window.DiagText[1]->setText(QStringLiteral("국민건강보험공단 서울강남지사"));
        // Placing the text by program is cut to its first 20 bytes, as typing would be.
        QCOMPARE(window.DiagText[1]->text(), LeftBytes(QStringLiteral("국민건강보험공단 서울강남지사"), 20));
        QVERIFY(AnsiLength(window.DiagText[1]->text()) <= 20);
    }

    void aTypedExistingYearNumberIsOverwrittenAfterAsking_data()
    {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("yes overwrites") << MessageAnswer::Yes;
        QTest::newRow("no keeps the stored one") << MessageAnswer::No;
    }

    void aTypedExistingYearNumberIsOverwrittenAfterAsking()
    {
        QFETCH(MessageAnswer, answer);
        ScriptedMessages messages;
        FrmDiagnose2 window;
        showActive(window);
        // A certificate stored under a number, then a new one for the same number typed without loading it.
        window.applyHandOff("1000");
        // The number proposed for the first certificate, reused by hand for the second.
        const QString first = window.yearNumberField()->value();
        window.DiagText[7]->setText("first");
        messages.expect("출력", MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_Insert);
        window.applyHandOff("1000");
        // The stored number is typed over the new proposal without loading the stored certificate.
        window.yearNumberField()->setValue(first);
        window.DiagText[7]->setText("second");
        messages.expect("이미 발급된 년번호입니다. 덮어쓰시겠습니까?", answer);
        // Only a Yes leads on to the print question; a No ends the save there.
        if (answer == MessageAnswer::Yes)
            messages.expect("출력", MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY2(messages.allAnswered(), qPrintable(messages.texts().join('|')));
        QCOMPARE(row(file("db/Diagnose.mdb"), "select tt37 from diagnose where [key] = ?", {first + "02"})
                     .value("tt37").toString(), answer == MessageAnswer::Yes ? "second" : "first");
        // The number after the reused one, four digits padded with zeros: "20260007" gives
        // "20260008".
        const QString next = first.left(4) + QStringLiteral("%1").arg(first.mid(4).toInt() + 1, 4, 10, QChar('0'));
        // Nothing is stored under that next number, so a No does not quietly keep the second
        // certificate under a fresh number.
        QVERIFY(row(file("db/Diagnose.mdb"), "select 1 as found from diagnose where [key] = ?", {next + "02"}).isEmpty());
    }
};

// QTEST_MAIN gives the test program its main, which runs every private slot as a test.
QTEST_MAIN(TestCertificateTemplate)
#include "tst_certificatetemplate.moc"
