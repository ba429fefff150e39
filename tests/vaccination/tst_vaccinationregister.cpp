/*
 * Drives the vaccination register window against the shared demo clinic. It checks the year and
 * month lists and lists a month whose size is counted straight from the database. It prints that
 * month through a recording printer and compares pages and cells, then finds a patient through a
 * stubbed search. It also prints one line with a long address to PDF and measures word heights
 * with pdftotext. Finally it checks that an empty month lists nothing and refuses to print.
 */
#include "core/CodePick.h"
#include "framework/seams/Modals.h"
#include "framework/seams/PrintTarget.h"
#include "framework/sheet/SheetView.h"
#include "vaccination/frmVaccine_Book.h"
#include "vaccination/RegisterSheet.h"
#include "certificate/CertificateTestSupport.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace qam;
using namespace certificatetest;

class TestVaccinationRegister : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }

    // Counts vac_list rows where any of the fifteen dose columns ymd1 to ymd15 matches the month
    // prefix, such as "202510%". For dose 2 the condition has grown to "ymd1 like ? or ymd2 like
    // ?". A row counts once however many of its doses fall in the month.
    int vaccinationsIn(const QString &month)
    {
        QString condition;
        QVariantList values;
        for (int dose = 1; dose <= 15; ++dose) {
            condition += QStringLiteral("%1ymd%2 like ?").arg(dose == 1 ? "" : " or ").arg(dose);
            values << month + "%";
        }
        return row(file("db/Vaccine.mdb"), "select count(*) as n from vac_list where " + condition, values).value("n").toInt();
    }
    // The year is found by its item data, and findData gives -1, which clears the selection, for a
    // year not listed. The month is chosen by index, so month 1 is index 0.
    static void choose(frmVaccine_Book &window, int year, int month)
    {
        window.Combo_Year->setCurrentIndex(window.Combo_Year->findData(year));
        window.Combo_Month->setCurrentIndex(month - 1);
    }

private slots:
    // Runs once; every case below shares this demo clinic.
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
    }

    void periodListsRunToThisYear()
    {
        frmVaccine_Book window;
        QCOMPARE(window.windowTitle(), QStringLiteral("예방접종실시대장"));
        // The year list starts at 1997 and ends selected on the current year, and 30 items are
        // 1997 to 2026.
        QCOMPARE(window.Combo_Year->itemText(0), QStringLiteral("1997년"));
        QCOMPARE(window.Combo_Year->currentText(), QStringLiteral("2026년"));
        QCOMPARE(window.Combo_Year->count(), 30);
        QCOMPARE(window.Combo_Month->itemText(0), QStringLiteral(" 01월"));
        QCOMPARE(window.Combo_Month->currentText(), QStringLiteral(" 12월"));
        QVERIFY(!window.SSPanel3->text().isEmpty());
    }

    void monthListedSortedPrintedAndSearched()
    {
        const int expected = vaccinationsIn("202510");
        // October 2025 must fill more than one printed page, or the page count and second-page
        // checks below prove nothing.
        QVERIFY2(expected > RegisterDocument::linesPerPage, qPrintable(QString::number(expected)));
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        frmVaccine_Book window;
        showActive(window);
        choose(window, 2025, 10);
        // Expecting the end message before the click lets allAnswered() catch its absence and
        // show() catch any other message.
        messages.expect("끝이다.");
        QTest::mouseClick(window.DiagCom[5], Qt::LeftButton);
        QVERIFY(messages.allAnswered());
        const QVector<QStringList> lines = window.shownLines();
        QCOMPARE(lines.size(), expected);
        // firstLineRow is the first data row; the row above it holds the column headings.
        QCOMPARE(window.Sp_List().text(RegisterColumns::Serial, frmVaccine_Book::firstLineRow), QStringLiteral("1"));
        QCOMPARE(window.Sp_List().text(RegisterColumns::Vaccine, frmVaccine_Book::firstLineRow - 1), QStringLiteral("접종명"));
        // shownLines() is indexed one below the RegisterColumns numbers; dates must never decrease
        // down the list.
        for (int i = 1; i < lines.size(); ++i)
            QVERIFY(lines.at(i - 1).at(RegisterColumns::Date - 1) <= lines.at(i).at(RegisterColumns::Date - 1));
        const QStringList first = lines.first();
        // The first line's chart number looks up its patient, whose trimmed name must match the
        // listed name.
        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {first.at(RegisterColumns::Chart - 1)});
        QCOMPARE(first.at(RegisterColumns::Name - 1), person.value("nm").toString().trimmed());
        QVERIFY(first.at(RegisterColumns::Date - 1).startsWith(QStringLiteral("2025-10-")));
        QVERIFY(!(first.at(RegisterColumns::Basic - 1) + first.at(RegisterColumns::Booster - 1)).isEmpty());
        QCOMPARE(window.Text1->text(), QStringLiteral("10"));

        messages.expect("예방접종실시대장을 출력합니다", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F7);
        QVERIFY(messages.allAnswered());
        // Pages are rounded up: with 20 lines per page, 45 lines give (45 + 19) / 20 = 3 pages.
        const int pages = (expected + RegisterDocument::linesPerPage - 1) / RegisterDocument::linesPerPage;
        QCOMPARE(printer.printed.size(), pages);
        QCOMPARE(printer.cell(1, 1, 0), QStringLiteral("2025년 10 월  예방접종실시대장"));
        QCOMPARE(printer.cell(2, 9, pages - 1), QStringLiteral("%1 / %1 쪽").arg(pages));
        // Page indexes start at 0; the second page's first serial continues the numbering at
        // linesPerPage + 1.
        QCOMPARE(printer.cell(5, 1, 1), QString::number(RegisterDocument::linesPerPage + 1));
        QCOMPARE(printer.cell(3, RegisterColumns::ResidentNumber, 1), QStringLiteral("주민등록번호"));
        const QString pdf = pdfText(printer.files.first());
        QVERIFY(pdf.contains(QStringLiteral("예방접종실시대장")));
        QVERIFY(pdf.contains(first.at(RegisterColumns::Name - 1)));
        QVERIFY(keepPrint(printer.files.first(), "register.pdf"));

        // The patient search brings the register to that patient's line.
        const QString wanted = lines.at(5).at(RegisterColumns::Chart - 1);
        // The stubbed search hands back the sixth line's chart number, and the stub is replaced by
        // an empty opener once F1 has used it.
        registerModalOpener(ModalWindow::PatientSearch, [&] { handOff().PickedCode = wanted; });
        QTest::keyClick(&window, Qt::Key_F1);
        registerModalOpener(ModalWindow::PatientSearch, {});
        QCOMPARE(window.Sp_List().text(RegisterColumns::Chart, window.Sp_List().activeRow()), wanted);
    }

    // A long address prints at a size that can be read (7 pt or more), over two lines where it needs them, and
    // whole.
    void longAddressesPrintReadably()
    {
        // One entry per register column, empty except the name and the address.
        QStringList line(RegisterColumns::Count);
        line[RegisterColumns::Name - 1] = QStringLiteral("김하늘");
        line[RegisterColumns::Address - 1] = QStringLiteral("경기도 성남시 분당구 판교역로 235 에이치스퀘어 엔동 7층");
        RegisterDocument document({line}, QStringLiteral("2026년 12 월  예방접종실시대장"), QStringLiteral("데모의원"));
        PdfFolderPrintTarget pdf(file("prints/register"));
        QString error;
        QVERIFY2(pdf.printDocument(document, {QStringLiteral("vaccinebook"), QStringLiteral("long"), 1}, &error), qPrintable(error));
        QVERIFY(keepPrint(pdf.lastFile(), "register-long-address.pdf"));
        // Word boxes as pdftotext gives them: a word's height follows its font size.
        QProcess boxes;
        boxes.start("pdftotext", {"-bbox", "-enc", "UTF-8", pdf.lastFile(), "-"});
        QVERIFY(boxes.waitForFinished(20000));
        const QString html = QString::fromUtf8(boxes.readAllStandardOutput());
        const QRegularExpression word(QStringLiteral(R"re(<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re"));
        QMap<QString, double> heights;
        QString printed;
        for (const QRegularExpressionMatch &match : word.globalMatch(html)) {
            // Box height is yMax minus yMin in points, keyed by the word's text, so a repeated
            // word keeps its last height.
            heights.insert(match.captured(3), match.captured(2).toDouble() - match.captured(1).toDouble());
            printed += match.captured(3);
        }
        const double nameHeight = heights.value(QStringLiteral("김하늘")); // 8 pt, fitting its cell
        QVERIFY(nameHeight > 0);
        // Every space-separated part of the address must appear, which shows it was printed whole
        // across however many lines it took.
        for (const QString &part : line[RegisterColumns::Address - 1].split(u' ')) {
            QVERIFY2(heights.contains(part), qPrintable(part + " not printed"));
            // Each part must be at least 7/8 of the name's height, that is 7 pt against the name's
            // 8 pt, with 0.05 slack. For example, a name box 10.0 high needs at least 8.70.
            QVERIFY2(heights.value(part) >= nameHeight * 7 / 8 - 0.05,
                     qPrintable(QStringLiteral("%1 printed at %2 of 8 pt").arg(part).arg(8 * heights.value(part) / nameHeight)));
        }
    }

    void emptyMonthSaysOnlyTheEnd()
    {
        ScriptedMessages messages;
        frmVaccine_Book window;
        showActive(window);
        // January 1997, the first month listed, is expected to hold no vaccinations.
        choose(window, 1997, 1);
        messages.expect("끝이다.");
        // Calls the handler directly; index 5 is the same list button clicked in the earlier case.
        window.DiagCom_Click(5);
        QVERIFY(messages.allAnswered());
        QVERIFY(window.shownLines().isEmpty());
        messages.expect("출력할 예방접종 내역이 없습니다.");
        // Index 3 prints, and with nothing listed it only says there is nothing to print.
        window.DiagCom_Click(3);
        QVERIFY(messages.allAnswered());
        // With no lines, buttons 0 and 2 stay disabled.
        QVERIFY(!window.DiagCom[0]->isEnabled() && !window.DiagCom[2]->isEnabled());
    }
};

// QTEST_MAIN creates the application and runs the private slots in the order they are declared,
// initTestCase first.
QTEST_MAIN(TestVaccinationRegister)
#include "tst_vaccinationregister.moc"
