// The ledger window as the front desk uses it: opened from the main menu's "발급대장", today's prints listed by
// 조회 with their totals, another period typed into the date fields, and the ledger printed on A4 landscape pages.
#include "app/frmDiagnose.h"
#include "certificate/CertificateTestSupport.h"
#include "core/CertificateKinds.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"
#include "ledger/IssueLedgerWindow.h"
#include "ledger/LedgerDocument.h"
#include "support/DemoFixture.h"
#include "support/LedgerDay.h"
#include "support/ScriptedMessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace qam;
using namespace certificatetest;
using namespace ledgerday;

namespace {
// A busy day two days back: more prints than a printed page holds.
QVector<Print> busyDay(const QDate &day)
{
    // Builds linesPerPage + 7 prints on the given day, so this day alone spills 7 lines onto a
    // second printed page. Each print comes ten minutes after the one before, starting at 08:00.
    // The kind cycles through four codes and the fee through 5000, 6000 and 7000. The user is
    // "lee" when i is a multiple of 3 and "kim" otherwise, and a print fails when i % 9 == 4. For
    // example, i = 4 gives 08:40, kind "02", fee 6000, user "kim" and a failed print.
    const QStringList kinds{"02", "03", "14", "08"};
    QVector<Print> busy;
    for (int i = 0; i < LedgerDocument::linesPerPage + 7; ++i) {
        const QString at = QDateTime(day, QTime(8, 0)).addSecs(i * 600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        busy.append({at, kinds.at(i % kinds.size()), QStringLiteral("2026-%1").arg(500 + i, 4, 10, QChar(u'0')),
                     QString::number(2000 + i), QStringLiteral("환자%1").arg(i), 1 + i % 2, 5000 + 1000 * (i % 3),
                     QStringLiteral("수수료표"), "", i % 3 ? "kim" : "lee", "desk1", "", i % 9 == 4 ? "failed" : "printed",
                     false});
    }
    return busy;
}

// The texts of the window's lines, column by column, down to the first empty line.
QVector<QStringList> shownLines(IssueLedgerWindow &window)
{
    QVector<QStringList> lines;
    // Starts at the window's first line row, below the headings, and stops at the first row whose
    // columns are all empty, so the sheet's trailing blank rows are not counted.
    for (int row = IssueLedgerWindow::firstLineRow; row <= window.lines().maxRows(); ++row) {
        QStringList line;
        // Columns count from 1 to LedgerColumns::Count, so line.at(c - 1) holds column c; the
        // tests below index it the same way.
        for (int col = 1; col <= LedgerColumns::Count; ++col)
            line << window.lines().text(col, row);
        if (line.join(QString()).isEmpty())
            break;
        lines.append(line);
    }
    return lines;
}

void typeDate(DateField *field, const QString &date)
{
    // The focus is set first so the key events reach the editor. Ctrl+A then selects the date
    // already there, so the typed digits replace it instead of adding to it.
    field->editor()->setFocus();
    QTest::keyClick(field->editor(), Qt::Key_A, Qt::ControlModifier);
    // Only the digits are typed: "2026-12-10" goes in as "20261210".
    QTest::keyClicks(field->editor(), QString(date).remove(u'-'));
}

QString pdfPageSize(const QString &file)
{
    QProcess pdfinfo;
    // Runs the pdfinfo command-line tool and waits up to 20 seconds. If the tool is missing or
    // fails, the output is empty and so is the result, which the caller's pattern check then
    // reports.
    pdfinfo.start("pdfinfo", {file});
    pdfinfo.waitForFinished(20000);
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    // Returns the text after "Page size:", for example "841.89 x 595.28 pts".
    return QRegularExpression(QStringLiteral("Page size:\\s*(.*)")).match(info).captured(1).trimmed();
}
} // namespace

class TestIssueLedgerWindow : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    // Holds every print recorded for the whole test case; each test takes its expected lines from
    // it with within().
    QVector<Print> m_prints;
    // Taken once when the test case starts; every test builds its dates from it.
    QDate m_today;

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        m_today = Clock::today();
        // The archive is emptied before recording, so the prints recorded next are the ones
        // m_prints holds.
        emptyArchive();
        // Today's prints plus the busy day two days back. busyDay adds nothing for yesterday, so
        // whatever yesterday holds comes from prints().
        m_prints = prints(m_today) + busyDay(m_today.addDays(-2));
        QVERIFY2(record(m_prints, &error), qPrintable(error));
    }

    void theMenuButtonOpensTheWindowOnToday()
    {
        ScriptedMessages messages;
        messages.allowUnexpected(); // the menu's own checks of the clinic are not what is tested here
        frmDiagnose menu;
        menu.show();
        // The ledger is button 21 of the menu's CmdDiag buttons, and the window it opens is looked
        // up under the same number.
        QPushButton *button = menu.CmdDiag.value(21);
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("발급대장"));
        // Beside the vaccination register, in the third row.
        QCOMPARE(button->geometry().top(), menu.CmdDiag.value(20)->geometry().top());
        // Having button 1's left edge puts the button in the first column.
        QCOMPARE(button->geometry().left(), menu.CmdDiag.value(1)->geometry().left());
        QTest::mouseClick(button, Qt::LeftButton);
        auto *window = qobject_cast<IssueLedgerWindow *>(menu.windows().window(21));
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("발급대장"));
        QCOMPARE(window->fromDate->date(), m_today);
        QCOMPARE(window->toDate->date(), m_today);
        // The window must fit a 1366 x 768 screen with 40 pixels of height to spare; on failure
        // the message gives the actual size.
        QVERIFY2(window->width() <= 1366 && window->height() + 40 <= 768,
                 qPrintable(QStringLiteral("%1x%2").arg(window->width()).arg(window->height())));
        // Closed through the menu's window list, so the window does not stay open into the next
        // tests.
        menu.windows().closeAll();
    }

    // 조회 on the dates typed: the period's prints in the order printed, a failed one in red, and the totals.
    void searchListsThePeriod_data()
    {
        // For example, "three days, typed" runs from today - 2 to today and so takes in the busy
        // day.
        QTest::addColumn<int>("fromDays"); // days from today
        QTest::addColumn<int>("toDays");
        QTest::addColumn<bool>("typed");   // the dates typed, else left at today
        QTest::newRow("today as it opens") << 0 << 0 << false;
        QTest::newRow("the day before, typed") << -1 << -1 << true;
        QTest::newRow("three days, typed") << -2 << 0 << true;
    }
    void searchListsThePeriod()
    {
        QFETCH(int, fromDays);
        QFETCH(int, toDays);
        QFETCH(bool, typed);
        const QDate from = m_today.addDays(fromDays), to = m_today.addDays(toDays);
        IssueLedgerWindow window;
        showActive(window);
        if (typed) {
            typeDate(window.fromDate, from.toString(Qt::ISODate));
            typeDate(window.toDate, to.toString(Qt::ISODate));
            // The start date is checked after the end date has been typed, which shows that typing
            // in the second field left the first one as typed.
            QCOMPARE(window.fromDate->date(), from);
            QTest::keyClick(window.toDate->editor(), Qt::Key_Return); // Enter searches, as 조회 does
        } else {
            QTest::mouseClick(window.searchButton, Qt::LeftButton);
        }
        // The prints of the period, taken from m_prints in the order printed.
        const QVector<Print> expected = within(m_prints, from, to);
        const QVector<QStringList> lines = shownLines(window);
        // The counts must match exactly, so a missing or extra line fails here before any cell is
        // compared.
        QCOMPARE(lines.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QStringList &line = lines.at(i);
            const Print &print = expected.at(i);
            QCOMPARE(line.at(LedgerColumns::Time - 1), print.printedAt);
            QCOMPARE(line.at(LedgerColumns::Kind - 1), certificateKindName(print.kind));
            QCOMPARE(line.at(LedgerColumns::Patient - 1), print.name);
            QCOMPARE(line.at(LedgerColumns::User - 1), print.user);
            const bool failed = outcomeOf(print) == QStringLiteral("failed");
            // Only failed prints show "실패" in the outcome column; every other print must show
            // something else there.
            QCOMPARE(line.at(LedgerColumns::Outcome - 1) == QStringLiteral("실패"), failed);
            // Window rows count from firstLineRow, so expected print i sits on row firstLineRow +
            // i.
            const int colour = window.lines().format(LedgerColumns::Patient, IssueLedgerWindow::firstLineRow + int(i)).foreColour;
            // The patient cell's foreground colour is 0x0000FF for failed prints and a different
            // value for every other print.
            QCOMPARE(colour == 0x0000FF, failed);
        }
        // The totals' last line is everything, the failed prints left out.
        const Sum all = sums(expected, nullptr).value(QString());
        const int last = window.totals().maxRows();
        QCOMPARE(window.totals().text(1, last), QStringLiteral("전체"));
        // Column 3 of the totals holds the print count, column 5 the fees as wonDigits writes them
        // and column 6 the number of failed prints.
        QCOMPARE(window.totals().text(3, last), QString::number(all.prints));
        QCOMPARE(window.totals().text(5, last), wonDigits(all.fees));
        QCOMPARE(window.totals().text(6, last), QString::number(all.failed));
        // The summary label must also contain the fee total.
        QVERIFY2(window.summary->text().contains(wonDigits(all.fees)), qPrintable(window.summary->text()));
        // The totals sheet has one row before the groups, one row per kind, one row per user and
        // the "전체" row last. With 4 kinds and 2 users that gives 1 + 4 + 2 + 1 = 8 rows.
        QCOMPARE(last, 1 + int(sums(expected, kindOf).size() + sums(expected, userOf).size()) + 1);
    }

    // 출력 (F7) prints every line over as many landscape pages as they take, then the totals' page.
    void printGoesOverPagesInLandscape()
    {
        const QDate from = m_today.addDays(-2);
        const QVector<Print> expected = within(m_prints, from, m_today);
        // The period must need more than one page; otherwise the page loop below proves nothing.
        QVERIFY(expected.size() > LedgerDocument::linesPerPage);
        // printer.printed holds the printed pages, jobs the print jobs, files the PDFs written,
        // and cell reads a cell of a given page.
        RecordingPrinter printer(m_clinic.file("prints"));
        ScriptedMessages messages;
        IssueLedgerWindow window;
        showActive(window);
        // Only the start date is typed; the end date stays at today, as the window opens.
        typeDate(window.fromDate, from.toString(Qt::ISODate));
        QTest::mouseClick(window.searchButton, Qt::LeftButton);
        QTest::keyClick(&window, Qt::Key_F7);
        QVERIFY(messages.allAnswered());
        // This is ceiling division. With 30 lines per page and 45 lines, (45 + 29) / 30 = 2 pages
        // of lines; the totals page follows, so one job prints 3 pages.
        const int linePages = int((expected.size() + LedgerDocument::linesPerPage - 1) / LedgerDocument::linesPerPage);
        QCOMPARE(printer.printed.size(), linePages + 1);
        QCOMPARE(printer.jobs.size(), 1);
        // The title is checked on the first page only.
        QCOMPARE(printer.cell(LedgerDocument::titleRow, 1, 0), QStringLiteral("제증명 발급대장"));
        for (int page = 0; page < linePages; ++page) {
            // Each page of lines repeats the heading row.
            QCOMPARE(printer.cell(LedgerDocument::headingRow, LedgerColumns::Patient, page), QStringLiteral("환자명"));
            for (int i = 0; i < LedgerDocument::linesPerPage; ++i) {
                const qsizetype at = qsizetype(page) * LedgerDocument::linesPerPage + i;
                // Line i of page p is expected print p * linesPerPage + i. Cells past the last
                // print on the final page must be empty.
                QCOMPARE(printer.cell(LedgerDocument::firstLineRow + i, LedgerColumns::Time, page),
                         at < expected.size() ? expected.at(at).printedAt : QString());
            }
        }
        // The totals page comes right after the line pages; pages are numbered from 0.
        const int totalsPage = linePages;
        // On the last page the period row shows the page count twice: 3 pages give "3 / 3 쪽".
        QVERIFY(printer.cell(LedgerDocument::periodRow, 4, totalsPage).contains(QStringLiteral("%1 / %1 쪽").arg(linePages + 1)));
        const Sum all = sums(expected, nullptr).value(QString());
        // On paper the totals start at firstLineRow with no row before the groups, so "전체" follows
        // one row per kind and one row per user.
        const int lastTotal = LedgerDocument::firstLineRow + int(sums(expected, kindOf).size() + sums(expected, userOf).size());
        QCOMPARE(printer.cell(lastTotal, 1, totalsPage), QStringLiteral("전체"));
        QCOMPARE(printer.cell(lastTotal, 5, totalsPage), wonDigits(all.fees));

        const QString pdf = printer.files.first();
        const QString size = pdfPageSize(pdf);
        const QRegularExpressionMatch points = QRegularExpression(QStringLiteral("([\\d.]+) x ([\\d.]+) pts")).match(size);
        QVERIFY2(points.hasMatch(), qPrintable(size));
        // 841.89 x 595.28 points is A4 with the long side across; each side may be off by less
        // than one point.
        QVERIFY2(qAbs(points.captured(1).toDouble() - 841.89) < 1 && qAbs(points.captured(2).toDouble() - 595.28) < 1,
                 qPrintable(size)); // A4 across
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("제증명 발급대장")));
        // The first and the last print's names must both be in the PDF text, which shows that the
        // first and the last page of lines reached the file.
        QVERIFY(text.contains(expected.first().name) && text.contains(expected.last().name));
        QVERIFY(keepPrint(pdf, "ledger.pdf"));
        // Setting QAM_KEEP_PRINTS to a folder also saves a picture of the window there.
        if (const QString folder = qEnvironmentVariable("QAM_KEEP_PRINTS"); !folder.isEmpty()) // the window, to be looked at
            QVERIFY(window.grab().save(folder + QStringLiteral("/ledger-window.png")));
    }

    void nothingToPrintSaysSo()
    {
        ScriptedMessages messages;
        IssueLedgerWindow window;
        showActive(window);
        // Nine days ahead holds no prints.
        typeDate(window.fromDate, m_today.addDays(9).toString(Qt::ISODate));
        typeDate(window.toDate, m_today.addDays(9).toString(Qt::ISODate));
        QTest::mouseClick(window.searchButton, Qt::LeftButton);
        // The search must show no lines at all before printing is tried.
        QVERIFY(shownLines(window).isEmpty());
        RecordingPrinter printer(m_clinic.file("prints"));
        messages.expect(QStringLiteral("출력할 발급 내역이 없습니다"));
        QTest::mouseClick(window.printButton, Qt::LeftButton);
        QVERIFY(messages.allAnswered());
        // The refusal comes before any page is printed.
        QVERIFY(printer.printed.isEmpty());
        // The start date stays nine days ahead while the end date goes back to today, so the
        // search must refuse the period.
        messages.expect(QStringLiteral("시작일이 끝날보다 늦습니다"));
        typeDate(window.toDate, m_today.toString(Qt::ISODate));
        QTest::mouseClick(window.searchButton, Qt::LeftButton);
        QVERIFY(messages.allAnswered());
    }
};

QTEST_MAIN(TestIssueLedgerWindow)
#include "tst_issueledgerwindow.moc"
