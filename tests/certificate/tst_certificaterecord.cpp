// What is typed is what is stored, printed and archived: grids that follow the typist, saves that take the cell
// still being edited, deletes of only what the window shows, real dates, questions before input is lost, printed
// numbers that stay spent, and windows that fit small screens.
#include "CertificateTestSupport.h"
#include "KindWindows.h"
#include "certificates/FrmDiagnose11.h"
#include "certificates/FrmDiagnose13.h"
#include "certificates/FrmDiagnose3.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/ScrollingPage.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

using namespace qam;
using namespace certificatetest;

namespace {
void press(Qt::Key key)
{
    QVERIFY(QApplication::focusWidget());
    pressKeyInFocus(key);
}

QString finding(int line)
{
    return QStringLiteral("소견%1번째줄").arg(line);
}

// Every value of a stored row, to look a typed text up in.
QStringList storedValues(const QVariantMap &stored)
{
    QStringList values;
    for (const QVariant &value : stored)
        values.append(value.toString().trimmed());
    return values;
}
} // namespace

class TestCertificateRecord : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QString m_chart;
    QString m_otherChart;

    QVariantMap storedInjury(const QString &yearNumber) const
    {
        return row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {yearNumber + "03"});
    }
    int archivedCopies(const QString &yearNumber) const
    {
        return row(file("db/Diagnose.mdb"), "select count(*) as n from certarchive where yearnumber = ?",
                   {MaskedField::formatted("####-####", yearNumber)})
            .value("n")
            .toInt();
    }
    // An injury certificate of the demo patient, saved (and not printed) under the number the window proposed.
    QString saveInjury(FrmDiagnose3 &window, ScriptedMessages &messages, const QString &chart)
    {
        window.applyHandOff(chart);
        const QString yearNumber = window.yearNumberField()->value();
        messages.expect("상해진단서를 출력 합니다.", MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_Insert);
        return yearNumber;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        const auto charts = [this](const char *sql) {
            return row(file("db/Person.mdb"), sql).value("code").toString();
        };
        m_chart = charts("select code from person order by code limit 1");
        m_otherChart = charts("select code from person order by code desc limit 1");
        QVERIFY(!m_chart.isEmpty() && m_chart != m_otherChart);
    }

    void init() { IssuedListPanel::resetSortOrder(); }

    // Thirteen findings typed with Enter after each, the last one still in its editor when Ins is pressed: all
    // thirteen are stored, printed and shown again.
    void everyFindingTypedWithEnterIsStoredAndPrinted()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose3 window;
        showActive(window);
        window.applyHandOff(m_chart);
        const QString yearNumber = window.yearNumberField()->value();
        window.DiagCombo[2]->setFocus();
        press(Qt::Key_Return); // the diagnosis date leads into the findings, past their fixed labels
        SheetView *findings = window.DiagSpread[1];
        QVERIFY(findings->hasFocus());
        QCOMPARE(findings->activeCol(), 3);
        QCOMPARE(findings->activeRow(), 1);
        for (int line = 1; line <= 13; ++line) {
            typeKeys(finding(line));
            if (line < 13)
                press(Qt::Key_Return);
        }
        QVERIFY(findings->viewport()->isAncestorOf(QApplication::focusWidget())); // the last line is still being typed
        messages.expect("상해진단서를 출력 합니다.", MessageAnswer::Yes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        const QStringList stored = storedValues(storedInjury(yearNumber));
        QStringList printed;
        for (const auto &page : printer.printed)
            printed += page.values();
        for (int line = 1; line <= 13; ++line) {
            QVERIFY2(stored.contains(finding(line)), qPrintable(finding(line) + " not stored"));
            QVERIFY2(printed.contains(finding(line)), qPrintable(finding(line) + " not printed"));
        }
        window.reopen(m_chart, MaskedField::formatted("####-####", yearNumber));
        for (int line = 1; line <= 13; ++line)
            QCOMPARE(window.DiagSheet[1]->text(3, line), finding(line));
    }

    // Enter or Tab into a grid starts at its first cell that takes input, never on a locked label; after a cell
    // edit Enter moves down a line.
    void gridsAreEnteredAtTheirFirstInputCell_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"03", "08", "09", "12", "14", "17", "19"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void gridsAreEnteredAtTheirFirstInputCell()
    {
        QFETCH(QString, kind);
        ScriptedMessages messages;
        messages.allowUnexpected();
        std::unique_ptr<CertificateWindow> window(openKind(kind));
        showActive(*window);
        for (SheetView *grid : std::as_const(window->DiagSpread)) {
            if (!grid->isVisibleTo(window.get()))
                continue;
            window->chartField()->setFocus();
            grid->sheet()->setActiveCell(1, 1);
            grid->setFocus(Qt::TabFocusReason);
            const int col = grid->activeCol(), row = grid->activeRow();
            QVERIFY2(grid->takesInput(col, row),
                     qPrintable(QStringLiteral("%1: entered at locked (%2, %3)").arg(grid->objectName()).arg(col).arg(row)));
            if (row >= grid->sheet()->maxRows() || !grid->takesInput(col, row + 1)
                || grid->sheet()->format(col, row).type != CellType::Edit)
                continue;
            typeKeys(QStringLiteral("1"));
            press(Qt::Key_Return);
            QCOMPARE(grid->sheet()->text(col, row), QStringLiteral("1"));
            QVERIFY2(grid->activeRow() == row + 1 || grid->activeCol() != col,
                     qPrintable(grid->objectName() + " stayed on its line after Enter"));
        }
    }

    // The sequela certificate's grids keep the line the user is on: each typed code is looked up on its own line.
    void sequelaDiagnosesAreLookedUpLineByLine()
    {
        ScriptedMessages messages;
        messages.allowUnexpected();
        FrmDiagnose11 window;
        showActive(window);
        const QStringList codes = {
            row(file("db/Dis.mdb"), "select code from dis where code is not null order by code limit 1").value("code").toString(),
            row(file("db/Dis.mdb"), "select code from dis where code is not null order by code desc limit 1").value("code").toString()};
        SheetView *diagnoses = window.DiagSpread[0];
        diagnoses->setFocus(Qt::TabFocusReason);
        for (int line = 1; line <= 2; ++line) {
            QCOMPARE(diagnoses->activeRow(), line);
            QCOMPARE(diagnoses->activeCol(), 1);
            typeKeys(codes[line - 1]);
            press(Qt::Key_Return);
        }
        for (int line = 1; line <= 2; ++line)
            QVERIFY2(!window.DiagSheet[0]->text(2, line).trimmed().isEmpty(), qPrintable(QString::number(line)));
    }

    // F12 deletes only the certificate the window shows, naming it; a number typed but not shown is another
    // patient's perhaps, and a new certificate has nothing to delete.
    void deleteRemovesOnlyTheCertificateShown()
    {
        ScriptedMessages messages;
        FrmDiagnose3 window;
        showActive(window);
        const QString othersNumber = saveInjury(window, messages, m_otherChart);
        QVERIFY(!storedInjury(othersNumber).isEmpty());

        window.applyHandOff(m_chart);
        window.DiagText[5]->setText(QStringLiteral("동반자"));
        window.yearNumberField()->setValue(othersNumber); // typed over, never shown
        messages.expect("삭제할 자료가 없습니다.");
        QTest::keyClick(&window, Qt::Key_F12);
        QVERIFY(messages.allAnswered());
        QVERIFY(!storedInjury(othersNumber).isEmpty());
        QCOMPARE(window.DiagText[5]->text(), QStringLiteral("동반자")); // the window keeps its input

        window.yearNumberField()->setFocus();
        press(Qt::Key_Return); // now shown
        const QString name = window.DiagText[0]->text();
        QVERIFY(!name.isEmpty());
        messages.expect(QStringLiteral("%1 %2 님의 상해진단서를 지웁니다.").arg(MaskedField::formatted("####-####", othersNumber), name),
                        MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F12);
        QVERIFY(messages.allAnswered());
        QVERIFY(storedInjury(othersNumber).isEmpty());
    }

    // The psychiatry chart, kept under the chart number, leaves the window after its delete like every other
    // certificate: Ins then stores nothing again.
    void theChartKeptRecordResetsAfterItsDelete()
    {
        ScriptedMessages messages;
        FrmDiagnose13 window;
        showActive(window);
        const auto stored = [this] {
            return row(file("db/Diagnose.mdb"), "select count(*) as n from diagnose where [key] = ?", {m_chart + "13"})
                .value("n")
                .toInt();
        };
        window.chartField()->setText(m_chart);
        window.chartEntered();
        messages.expect("삭제할 자료가 없습니다.");
        QTest::keyClick(&window, Qt::Key_F12);
        QVERIFY(messages.allAnswered());
        window.DiagText[0]->setText(QStringLiteral("김정신"));
        messages.expect("정신과 챠트를 출력 합니다.", MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_Insert);
        QCOMPARE(stored(), 1);

        window.chartField()->setText(m_chart);
        window.chartEntered();
        QVERIFY(!window.shownAsNew());
        messages.expect(QStringLiteral("%1 김정신 님의 정신과 챠트를 지웁니다.").arg(m_chart), MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F12);
        QVERIFY(messages.allAnswered());
        QCOMPARE(stored(), 0);
        QVERIFY(window.DiagText[0]->text().isEmpty());
        QTest::keyClick(&window, Qt::Key_Insert);
        QCOMPARE(stored(), 0);
    }

    // A date field holds a real date or nothing; a save with anything else names the field and stores nothing.
    void impossibleDatesAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("month 13") << "20261345";
        QTest::newRow("half typed") << "2026";
        QTest::newRow("February 30") << "20260230";
    }
    void impossibleDatesAreRefused()
    {
        QFETCH(QString, typed);
        ScriptedMessages messages;
        FrmDiagnose3 window;
        showActive(window);
        window.applyHandOff(m_chart);
        const QString yearNumber = window.yearNumberField()->value();
        window.DiagCombo[1]->clear();
        window.DiagCombo[1]->setFocus();
        window.DiagCombo[1]->editor()->setCursorPosition(0);
        typeKeys(typed);
        messages.expect("날짜가 올바르지 않습니다");
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        QVERIFY(storedInjury(yearNumber).isEmpty());
        QVERIFY(window.DiagCombo[1]->editor()->hasFocus());
    }

    // Esc, the close box, a menu button and a search that would reset a window holding unsaved input ask first.
    void unsavedInputIsNeverLostWithoutAsking_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<MessageAnswer>("answer");
        for (const char *route : {"Esc", "close box", "menu button"}) {
            QTest::addRow("%s, kept", route) << route << MessageAnswer::No;
            QTest::addRow("%s, discarded", route) << route << MessageAnswer::Yes;
        }
    }
    void unsavedInputIsNeverLostWithoutAsking()
    {
        QFETCH(QString, route);
        QFETCH(MessageAnswer, answer);
        ScriptedMessages messages;
        FrmDiagnose3 window;
        showActive(window);
        window.applyHandOff(m_chart);
        window.DiagText[5]->setFocus();
        typeKeys(QStringLiteral("보호자"));
        messages.expect("저장하지 않은 입력이 있습니다. 닫을까요?", answer);
        if (route == "Esc")
            QTest::keyClick(&window, Qt::Key_Escape);
        else if (route == "close box")
            window.close();
        else
            window.applyHandOff(m_otherChart);
        QVERIFY(messages.allAnswered());
        const bool kept = answer == MessageAnswer::No;
        QCOMPARE(window.DiagText[5]->text() == QStringLiteral("보호자"), kept);
        if (route != "menu button")
            QCOMPARE(window.isVisible(), kept);
    }

    // F7 on a certificate not stored stores it first, under its own number; the number printed stays spent
    // after the certificate is deleted.
    void aPrintedCertificateIsStoredAndItsNumberSpent()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose3 window;
        showActive(window);
        window.applyHandOff(m_chart);
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_F7);
        QVERIFY(messages.allAnswered());
        QVERIFY(printer.jobs.isEmpty());
        const QString yearNumber = window.yearNumberField()->value();
        QVERIFY(storedInjury(yearNumber).isEmpty());

        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes); // one question: stored and printed
        QTest::keyClick(&window, Qt::Key_F7);
        QVERIFY(messages.allAnswered());
        QCOMPARE(printer.jobs.size(), 1);
        QVERIFY(!storedInjury(yearNumber).isEmpty());
        QCOMPARE(archivedCopies(yearNumber), 1);

        window.applyHandOff(m_chart);
        window.yearNumberField()->setValue(yearNumber);
        window.yearNumberEntered();
        messages.expect("님의 상해진단서를 지웁니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F12);
        QVERIFY(messages.allAnswered());
        QVERIFY(storedInjury(yearNumber).isEmpty());
        window.applyHandOff(m_chart);
        QVERIFY2(window.yearNumberField()->value() > yearNumber,
                 qPrintable(window.yearNumberField()->value() + " reuses the printed " + yearNumber));
    }

    // Enter on the focused save button saves, as a click does.
    void enterPressesTheFocusedButton()
    {
        ScriptedMessages messages;
        FrmDiagnose3 window;
        showActive(window);
        window.applyHandOff(m_chart);
        const QString yearNumber = window.yearNumberField()->value();
        window.DiagCombo[3]->setFocus();
        press(Qt::Key_Return); // the issue date leads to the save button
        QCOMPARE(QApplication::focusWidget(), window.DiagCom[0]);
        messages.expect("상해진단서를 출력 합니다.", MessageAnswer::No);
        press(Qt::Key_Return);
        QVERIFY(messages.allAnswered());
        QVERIFY(!storedInjury(yearNumber).isEmpty());
    }

    // On a 1366x768 screen every certificate window fits, its page scrolling to the field in focus.
    void everyWindowFitsASmallScreen_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : allKinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }
    void everyWindowFitsASmallScreen()
    {
        QFETCH(QString, kind);
        ScriptedMessages messages;
        messages.allowUnexpected();
        std::unique_ptr<CertificateWindow> window(openKind(kind));
        showActive(*window);
        limitWindowSize(window.get(), 1366, 768);
        QVERIFY2(window->width() + 8 <= 1366 && window->height() + 32 <= 768,
                 qPrintable(QStringLiteral("%1 x %2").arg(window->width()).arg(window->height())));
        auto *page = window->findChild<QScrollArea *>("page");
        QVERIFY(page && page->widget());
        // Nothing floats over the page: every control scrolls with it.
        for (QWidget *control : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(control == page || control->isWindow(), qPrintable(control->metaObject()->className()));
        // Every control lies on the page, none cut off at its edges.
        for (QWidget *control : page->widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (control->isHidden())
                continue;
            QVERIFY2(page->widget()->rect().contains(control->geometry()),
                     qPrintable(control->objectName() + " " + control->metaObject()->className()));
        }
        if (page->widget()->height() <= page->viewport()->height())
            return;
        // The lowest control that takes the focus scrolls into view when it gets it.
        QWidget *lowest = nullptr;
        for (QWidget *control : page->widget()->findChildren<QWidget *>()) {
            if (control->isVisibleTo(page->widget()) && control->focusPolicy() & Qt::TabFocus && control->isEnabled()
                && (!lowest || control->mapTo(page->widget(), QPoint()).y() > lowest->mapTo(page->widget(), QPoint()).y()))
                lowest = control;
        }
        QVERIFY(lowest);
        window->chartField()->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(page->verticalScrollBar()->value(), 0);
        lowest->setFocus();
        QCoreApplication::processEvents();
        const QRect shown(QPoint(page->horizontalScrollBar()->value(), page->verticalScrollBar()->value()),
                          page->viewport()->size());
        const QRect place(lowest->mapTo(page->widget(), QPoint()), lowest->size());
        // Its top line (a grid's current cell, at least) shows.
        const QRect topLine(place.topLeft(), QSize(place.width(), std::min(place.height(), 16)));
        QVERIFY2(shown.contains(topLine),
                 qPrintable(QStringLiteral("%1 at %2,%3, shown from %4,%5 %6x%7").arg(lowest->objectName()).arg(place.x())
                                .arg(place.y()).arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
    }
};

QTEST_MAIN(TestCertificateRecord)
#include "tst_certificaterecord.moc"
