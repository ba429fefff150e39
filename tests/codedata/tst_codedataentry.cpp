// What a user types and clicks in the code data window: fields and grid cells stop at their column's width, a
// grid's edit is acted on only after its cell editor has closed, the disease code field is replaced when clicked
// into, found diseases load on any click, post codes keep the mask of their length, the calendar speaks Korean.
#include "certificate/CertificateTestSupport.h"
#include "codedata/DiseaseTab.h"
#include "codedata/FavouriteCollection.h"
#include "codedata/FavouriteTab.h"
#include "codedata/FeeItems.h"
#include "codedata/HolidayTab.h"
#include "codedata/InsurerTab.h"
#include "codedata/OwnFeeTab.h"
#include "codedata/PostCodeField.h"
#include "codedata/PostTab.h"
#include "codedata/frmdata.h"
#include "core/CodePick.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "framework/sheet/SheetTableModel.h"
#include "framework/sheet/SheetView.h"
#include "support/CommitWatch.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace qam;
using certificatetest::showActive;
using certificatetest::typeText;

namespace {
constexpr int postTab = 0, insurerTab = 1, diseaseTab = 2, holidayTab = 4, favouriteDiseaseTab = 5, ownFeeTab = 7;

int count(const QString &path, const QString &sql, const QVariantList &values = {})
{
    Database db;
    db.open(path, Database::Mode::ReadOnly);
    Query query(db);
    return query.exec(sql, values) && query.next() ? query.value(0).toInt() : -1;
}

int execute(const QString &path, const QString &sql, const QVariantList &values = {})
{
    Database db;
    return db.open(path, Database::Mode::ReadWrite) ? db.execute(sql, values) : -1;
}

// Runs what a key left queued: the cell editor commits Enter from the event loop, and what the commit queues runs
// in the round after.
void settle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

QPoint cellCentre(SheetView *view, int col, int row)
{
    return view->visualRect(view->sheetModel()->cellIndex(col, row)).center();
}

// Types into a grid's cell as a user does: the first key opens the cell editor, which takes the rest; Enter
// commits.
void typeIntoCell(SheetView *view, int col, int row, const QString &text)
{
    view->setFocus();
    view->sheet()->setActiveCell(col, row);
    for (const QChar c : text)
        typeText(QApplication::focusWidget(), QString(c));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
}

// Empties a grid's cell as a user does: F2 opens its editor, the text is selected and erased, Enter commits.
void eraseCell(SheetView *view, int col, int row)
{
    view->setFocus();
    view->sheet()->setActiveCell(col, row);
    QTest::keyClick(view, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
}

} // namespace

class TestCodeDataEntry : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }

    static void openTab(frmdata &window, int tab)
    {
        window.setProgramEnd([] {});
        showActive(window);
        window.SSTab1->setCurrentIndex(tab);
    }

    // Signs the demo's first user in on the holiday tab, so that the schedule grid takes entries.
    static void signIn(HolidayTab &tab)
    {
        tab.ScText[0]->setFocus();
        tab.ScText[0]->setText("1");
        QTest::keyClick(tab.ScText[0], Qt::Key_Return);
        tab.ScText[2]->setFocus();
        tab.ScText[2]->setText("demo1");
        QTest::keyClick(tab.ScText[2], Qt::Key_Return);
        QCOMPARE(tab.PassPanel->text(), QStringLiteral("사용가능"));
    }

    // An own fee row copied from a found standard item; its line in the own table.
    static int copyOwnRow(OwnFeeTab &tab, const QString &code)
    {
        tab.SugaText[0]->setText(code);
        tab.search(FeeTrigger::Code);
        tab.copyFound(1);
        return tab.own.maxRows();
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        ClearCodePick();
        QCOMPARE(execute(file("db/Post.mdb"), "insert into post (code, nm, tt2) values (?,?,?)", {"99903", "시험시 도로명 3", ""}), 1);
        // The codes typed as new ones.
        QVERIFY(execute(file("db/Post.mdb"), "delete from post where code in ('98765', '987654', '987')") >= 0);
    }

    void cleanup() { ClearCodePick(); }

    // Typing stops at the column's width in bytes of the Korean code page (a syllable takes two).
    void fieldsStopAtTheColumnWidth_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        const QString hangul61 = QString(30, u'가') + u'나';
        QTest::newRow("disease English name, 60") << diseaseTab << "영문명칭" << QString(61, u'E') << QString(60, u'E');
        QTest::newRow("disease Korean name, 60") << diseaseTab << "한글명칭" << hangul61 + u'다' << QString(30, u'가');
        QTest::newRow("disease Korean name ends in a letter")
            << diseaseTab << "한글명칭" << u'a' + QString(30, u'가') + u'b' << u'a' + QString(29, u'가') + u'b';
        QTest::newRow("insurer name, 30") << insurerTab << "조합명칭" << QString(16, u'조') << QString(15, u'조');
        QTest::newRow("post address, 50") << postTab << "주소" << QString(26, u'길') << QString(25, u'길');
        QTest::newRow("post address, ASCII") << postTab << "주소" << QString(51, u'x') << QString(50, u'x');
    }
    void fieldsStopAtTheColumnWidth()
    {
        QFETCH(int, tab);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        frmdata window;
        openTab(window, tab);
        const QHash<QString, QLineEdit *> fields{{"영문명칭", window.diseases()->Text8},
                                                 {"한글명칭", window.diseases()->Text9},
                                                 {"조합명칭", window.insurers()->Text4},
                                                 {"주소", window.postCodes()->Text1}};
        QLineEdit *edit = fields.value(field);
        edit->setFocus();
        typeText(edit, typed);
        QCOMPARE(edit->text(), kept);
    }

    // The grids' input cells stop at their column's width as the fields do.
    void gridCellsStopAtTheColumnWidth_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("own fee code, 8") << "own fees" << "MYCODE123" << "MYCODE12";
        QTest::newRow("schedule slot, 100") << "schedule" << QString(51, u'회') << QString(50, u'회');
        QTest::newRow("holiday name, 100") << "holidays" << QString(101, u'h') << QString(100, u'h');
    }
    void gridCellsStopAtTheColumnWidth()
    {
        QFETCH(QString, grid);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        ScriptedMessages messages;
        frmdata window;
        SheetView *view = nullptr;
        int col = 1, row = 1;
        if (grid == "own fees") {
            openTab(window, ownFeeTab);
            row = copyOwnRow(*window.ownFees(), "AB100001");
            view = window.ownFees()->vaSpread15;
        } else if (grid == "schedule") {
            openTab(window, holidayTab);
            signIn(*window.holidays());
            row = 7;
            view = window.holidays()->ScSpread[1];
        } else {
            openTab(window, holidayTab);
            view = window.holidays()->HolidaySpread; // the first holiday renamed
            col = 2;
        }
        typeIntoCell(view, col, row, typed);
        QCOMPARE(view->sheet()->text(col, row), kept);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'\n')));
    }

    // The record layer's refusal is the last guard: with a field's limit lifted, the save names the caption the
    // user sees, in one box.
    void refusalsNameTheCaptionInOneBox_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("caption");
        QTest::newRow("disease Korean name") << diseaseTab << "'한글명칭' 항목은 60바이트까지";
        QTest::newRow("own fee code") << ownFeeTab << "'자기코드' 항목은 8바이트까지";
    }
    void refusalsNameTheCaptionInOneBox()
    {
        QFETCH(int, tab);
        QFETCH(QString, caption);
        ScriptedMessages messages;
        messages.allowUnexpected();
        frmdata window;
        openTab(window, tab);
        if (tab == diseaseTab) {
            DiseaseTab &diseases = *window.diseases();
            diseases.Text7->setFocus();
            typeText(diseases.Text7, "Q98");
            QTest::keyClick(diseases.Text7, Qt::Key_Return);
            diseases.Text8->setText("Too long a name");
            diseases.Text9->setValidator(nullptr);
            QObject::disconnect(diseases.Text9, &QLineEdit::textChanged, diseases.Text9, nullptr);
            diseases.Text9->setText(QString(31, u'가'));
            QTest::keyClick(diseases.Text9, Qt::Key_Insert);
            QCOMPARE(count(file("db/Dis.mdb"), "select count(*) from dis where code = 'Q98'"), 0);
            QCOMPARE(messages.texts().size(), 1);
        } else {
            OwnFeeTab &own = *window.ownFees();
            const int row = copyOwnRow(own, "AB100001");
            own.own.setEditLength(1, row, 0);
            own.own.setText(1, row, "MYCODE123");
            own.own.setText(OwnFeeTab::markCol, row, "1");
            QVERIFY(!own.store());
        }
        QVERIFY2(messages.texts().value(0).contains(caption), qPrintable(messages.texts().join(u'\n')));
    }

    // Erasing a holiday's date deletes it and reloads the list, once the cell editor has closed.
    void erasedHolidayReloadsAfterTheEditorClosed()
    {
        failOnForeignEditorWarnings();
        ScriptedMessages script;
        frmdata window;
        openTab(window, holidayTab);
        HolidayTab &tab = *window.holidays();
        const int row = [&] {
            for (int r = 1; r <= tab.holidays.maxRows(); ++r)
                if (tab.holidays.text(3, r) == QStringLiteral("20261225"))
                    return r;
            return 0;
        }();
        QVERIFY(row > 0);
        CommitWatch watch(script, tab.HolidaySpread);
        eraseCell(tab.HolidaySpread, 1, row);
        QCOMPARE(count(file("db/Holiday.mdb"), "select count(*) from holiday where [key] = '20261225'"), 0);
        QVERIFY(tab.holidays.text(3, row) != QStringLiteral("20261225")); // the list was read again
        QVERIFY2(watch.insideCommit().isEmpty(), qPrintable(watch.insideCommit().join(u'\n')));
    }

    // A schedule slot the record layer refuses: the message comes after the cell editor has closed.
    void refusedScheduleSlotReportsAfterTheEditorClosed()
    {
        failOnForeignEditorWarnings();
        ScriptedMessages script;
        frmdata window;
        openTab(window, holidayTab);
        HolidayTab &tab = *window.holidays();
        signIn(tab);
        const int slot = 9;
        tab.entries.setEditLength(1, slot, 0); // past the cell's own limit, as a text placed there would be
        CommitWatch watch(script, tab.ScSpread[1]);
        script.expect(QStringLiteral("'스케줄 %1번' 항목은 100바이트까지").arg(slot));
        typeIntoCell(tab.ScSpread[1], 1, slot, QString(101, u's'));
        QVERIFY(script.allAnswered());
        QVERIFY2(watch.insideCommit().isEmpty(), qPrintable(watch.insideCommit().join(u'\n')));
    }

    // A favourite code too long for the collection is refused after the cell editor has closed.
    void refusedFavouriteCodeReportsAfterTheEditorClosed()
    {
        failOnForeignEditorWarnings();
        ScriptedMessages script;
        frmdata window;
        openTab(window, favouriteDiseaseTab);
        FavouriteCollection &collection = window.favouriteDiseases()->collection();
        CommitWatch watch(script, collection.restView);
        script.expect("바이트가 넘어 모음에 넣을 수 없습니다.");
        typeIntoCell(collection.restView, FavouriteCollection::codeCol, collection.rest.lastFilledRow() + 1, "LONGCODE9");
        QVERIFY(script.allAnswered());
        QVERIFY2(watch.insideCommit().isEmpty(), qPrintable(watch.insideCommit().join(u'\n')));
    }

    // After a disease is loaded, a click into its code field selects the code: what is typed replaces it.
    void clickIntoTheCodeFieldReplacesTheCode_data()
    {
        QTest::addColumn<bool>("loadedFromResults");
        QTest::newRow("code typed and Enter") << false;
        QTest::newRow("found row clicked") << true;
    }
    void clickIntoTheCodeFieldReplacesTheCode()
    {
        QFETCH(bool, loadedFromResults);
        ScriptedMessages messages;
        frmdata window;
        openTab(window, diseaseTab);
        DiseaseTab &tab = *window.diseases();
        if (loadedFromResults) {
            tab.Text23->setFocus();
            QTest::keyClicks(tab.Text23, "I10");
            QTest::keyClick(tab.Text23, Qt::Key_Return);
            QTest::mouseClick(tab.vaSpread2->viewport(), Qt::LeftButton, {}, cellCentre(tab.vaSpread2, 1, 1));
        } else {
            tab.Text7->setFocus();
            QTest::keyClicks(tab.Text7, "I10");
            QTest::keyClick(tab.Text7, Qt::Key_Return);
        }
        QCOMPARE(tab.Text7->text(), QStringLiteral("I10"));
        QCOMPARE(tab.SSPanel1->text(), QStringLiteral("수정"));
        QVERIFY(!tab.Text7->hasFocus());
        QTest::mouseClick(tab.Text7, Qt::LeftButton);
        QVERIFY(tab.Text7->hasFocus());
        QTest::keyClicks(tab.Text7, "J20");
        QCOMPARE(tab.Text7->text(), QStringLiteral("J20"));
    }

    // A found disease loads with a click of either button.
    void foundDiseaseLoadsOnAnyClick_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
    }
    void foundDiseaseLoadsOnAnyClick()
    {
        QFETCH(Qt::MouseButton, button);
        ScriptedMessages messages;
        frmdata window;
        openTab(window, diseaseTab);
        DiseaseTab &tab = *window.diseases();
        tab.Text23->setFocus();
        QTest::keyClicks(tab.Text23, "J");
        QTest::keyClick(tab.Text23, Qt::Key_Return);
        const QString code = tab.results.text(1, 2).trimmed();
        QVERIFY(!code.isEmpty());
        QTest::mouseClick(tab.vaSpread2->viewport(), button, {}, cellCentre(tab.vaSpread2, 1, 2));
        QCOMPARE(tab.Text7->text(), code);
        QCOMPARE(tab.SSPanel1->text(), QStringLiteral("수정"));
        QVERIFY(!tab.Text8->text().isEmpty());
    }

    // The post code entry takes both kinds of code and shows each in the mask of its length.
    void postCodeMaskFollowsTheLength_data()
    {
        QTest::addColumn<QString>("typed"); // "<" erases the digit before the cursor
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("code");
        QTest::newRow("road code") << "98765" << "98765" << "98765";
        QTest::newRow("old code") << "987654" << "987-654" << "987654";
        QTest::newRow("old code's last digit erased") << "987654<" << "98765" << "98765";
        QTest::newRow("part of a code") << "987" << "987__" << "987";
        QTest::newRow("no seventh digit") << "9876543" << "987-654" << "987654";
    }
    void postCodeMaskFollowsTheLength()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, code);
        ScriptedMessages messages;
        frmdata window;
        openTab(window, postTab);
        PostTab &tab = *window.postCodes();
        tab.MaskEdBox1->setFocus();
        QCoreApplication::processEvents(); // the field selects its text when it gains the focus
        for (const QChar c : typed) {
            if (c == u'<')
                QTest::keyClick(tab.MaskEdBox1, Qt::Key_Backspace);
            else
                QTest::keyClicks(tab.MaskEdBox1, QString(c));
        }
        QTest::keyClick(tab.MaskEdBox1, Qt::Key_Return);
        QCOMPARE(tab.MaskEdBox1->displayText(), shown);
        QCOMPARE(tab.MaskEdBox1->value(), code);
        QCOMPARE(tab.SSPanel4->text(), QStringLiteral("신규"));
    }

    // A code loaded from the found rows takes the mask of its length; the next code typed takes its own.
    void loadedPostCodeTakesTheMaskOfItsLength_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typedNext");
        QTest::addColumn<QString>("shownNext");
        QTest::newRow("road code, then an old one") << "99903" << "99903" << "135010" << "135-010";
        QTest::newRow("old code, then a road one") << "135010" << "135-010" << "99903" << "99903";
    }
    void loadedPostCodeTakesTheMaskOfItsLength()
    {
        QFETCH(QString, search);
        QFETCH(QString, shown);
        QFETCH(QString, typedNext);
        QFETCH(QString, shownNext);
        ScriptedMessages messages;
        frmdata window;
        openTab(window, postTab);
        PostTab &tab = *window.postCodes();
        tab.MaskEdBox2->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClicks(tab.MaskEdBox2, search);
        QTest::keyClick(tab.MaskEdBox2, Qt::Key_Return);
        QCOMPARE(tab.results.text(1, 1), shown);
        QTest::mouseClick(tab.vaSpread6->viewport(), Qt::LeftButton, {}, cellCentre(tab.vaSpread6, 1, 1));
        QCOMPARE(tab.MaskEdBox1->displayText(), shown);
        QCOMPARE(tab.SSPanel4->text(), QStringLiteral("수정"));

        tab.MaskEdBox1->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClicks(tab.MaskEdBox1, typedNext);
        QTest::keyClick(tab.MaskEdBox1, Qt::Key_Return);
        QCOMPARE(tab.MaskEdBox1->displayText(), shownNext);
        QCOMPARE(tab.SSPanel4->text(), QStringLiteral("수정"));
    }

    // The holiday calendar names its months and weekdays in Korean.
    void calendarSpeaksKorean()
    {
        frmdata window;
        openTab(window, holidayTab);
        QCalendarWidget *calendar = window.holidays()->SSMonth1;
        const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
        auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(month);
        QCOMPARE(month->text(), korean.standaloneMonthName(calendar->monthShown()));
        auto *days = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(days);
        QStringList weekdays;
        for (int col = 0; col < days->model()->columnCount(); ++col)
            weekdays << days->model()->index(0, col).data().toString();
        QVERIFY2(weekdays.contains(korean.dayName(1, QLocale::NarrowFormat))
                     || weekdays.contains(korean.dayName(1, QLocale::ShortFormat)),
                 qPrintable(weekdays.join(u' ')));
    }
};

QTEST_MAIN(TestCodeDataEntry)
#include "tst_codedataentry.moc"
