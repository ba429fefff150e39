/*
 * Exercises the general certificate window, FrmDiagnose2, on a demo clinic created once, with
 * m_chart chosen from the month's chart diagnosis table. Tests hand a chart code to the window,
 * which fills the patient, proposed year-number and diagnosis from Person, Diagnose and the chart
 * database. Saving writes a diagnose row keyed by year-number plus "02", and printing goes to a
 * RecordingPrinter whose cells and PDF text are checked. Other tests cover field length limits,
 * the lazily filled chart history tab, reopening from the issued list, and sort toggles. They also
 * cover how the issued list's model relates to its layout sheet, deletion, refusal of a short
 * year-number, a missing database, and the patient-search modal. init resets the issued list's
 * sort order, so each test starts from the same ordering.
 */
#include "core/CodePick.h"
#include "core/KoreanText.h"
#include "core/RecordLayer.h"
#include "core/Setup.h"
#include "core/SetupLoader.h"
#include "certificates/FrmDiagnose2.h"
#include "demo/DemoClinic.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/chart/ChartHistoryPanel.h"
#include <QTabWidget>
#include "core/seams/Clock.h"
#include "framework/seams/Modals.h"
#include "framework/seams/PrintTarget.h"
#include "framework/sheet/Sheet.h"
#include "framework/sheet/SheetFile.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/OptionGroup.h"
#include "CertificateTestSupport.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace qam;

using namespace certificatetest;

class TestGeneralCertificate : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QString m_chart; // a patient with a chart diagnosis row in this month's chart

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        // Only a chart code with an '01' diagnosis row carrying code1 and no '02' row qualifies;
        // the hand-off test expects that code1 in the first diagnosis cell.
        m_chart = row(file("chart/Cht2612.mdb"), "select code from dis where sw = '01' and code1 is not null and "
                                                 "code not in (select code from dis where sw = '02') limit 1")
                      .value("code").toString();
        QVERIFY(!m_chart.isEmpty());
    }

    void init() { IssuedListPanel::resetSortOrder(); }

    void handOffFillsTheWindowAndSavePrintsAndStores()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose2 window;
        showActive(window);
        window.applyHandOff(m_chart);

        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {m_chart});
        QCOMPARE(window.DiagText[0]->text(), person.value("nm").toString().trimmed());
        QCOMPARE(window.DiagText[2]->text(), person.value("addr1").toString().trimmed());
        QCOMPARE(window.DiagText[3]->text(), person.value("addr2").toString().trimmed());
        QCOMPARE(window.DiagText[4]->text(), person.value("tel").toString().trimmed());
        const QString id = person.value("id").toString();
        QCOMPARE(window.residentField()->value(), id);
        // An odd seventh resident digit is expected to give 남, any other digit 여.
        QCOMPARE(window.DiagText[1]->text(), QString(QStringLiteral("13579").contains(id.at(6)) ? "남" : "여"));
        // Seventh digits 3, 4, 7 or 8 put the birth in the 2000s, so 20 prefixes the six birth
        // digits; otherwise 19 does. The result is parsed as yyyyMMdd.
        const int century = QStringLiteral("3478").contains(id.at(6)) ? 20 : 19;
        const QDate birth = QDate::fromString(QString::number(century) + id.left(6), "yyyyMMdd");
        QCOMPARE(window.DiagCombo[0]->date(), birth);
        // Every month but December falls before the clock's day, so only a December birthday after
        // the 12th lowers the age by one. For example, a birthday on the 20th of December gives
        // one year less than the plain difference.
        const int age = 2026 - birth.year() - (birth.month() == 12 && birth.day() > 12 ? 1 : 0); // on 2026-12-12
        QCOMPARE(window.age->value().toInt(), age);

        // The proposed number is the year followed by the highest stored sequence plus one, padded
        // to four digits. A highest of 12 gives sequence 0013.
        const int highest = row(file("db/Diagnose.mdb"),
                                "select max([no]) as no from diagnose where sw = '02' and yy = '2026'").value("no").toInt();
        const QString proposed = QStringLiteral("2026%1").arg(highest + 1, 4, 10, QChar('0'));
        QCOMPARE(window.yearNumberField()->value(), proposed);

        // Chart diagnosis rows are keyed by chart code, '^' and the row kind.
        const QVariantMap chart = row(file("chart/Cht2612.mdb"), "select * from dis where [key] = ?", {m_chart + "^01"});
        QCOMPARE(window.DiagSheet[0]->text(1, 1), chart.value("code1").toString().trimmed().toUpper());
        QVERIFY(!window.DiagSheet[0]->text(2, 1).isEmpty()); // the Korean name from the disease table

        // Opinion lines typed as phrase codes expand when the cell is committed.
        window.DiagSheet[1]->setText(1, 1, "b5");
        // Setting the text alone does not expand it; the grid's Change signal is emitted by hand.
        // "b5" then matches code 'B5' in the sel table, so the lookup ignores case.
        emit window.DiagSpread[1]->Change(1, 1);
        const QString opinion = window.DiagSheet[1]->text(1, 1);
        QCOMPARE(opinion, row(file("db/Diagnose.mdb"), "select nm from sel where code = 'B5'").value("nm").toString());
        window.diagnosisKind->setValue(2);
        window.DiagText[7]->setText("회사 제출용");
        // Index 1 asks for two copies, checked below as two printed pages and the second job's
        // copy count.
        window.p_Combo1->setCurrentIndex(1); // two copies

        messages.expect("일반진단서를 출력 합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        QCOMPARE(messages.shown().first().title, QStringLiteral("일반진단서 출력"));
        QCOMPARE(messages.shown().first().defaultAnswer, MessageAnswer::Yes);

        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {proposed + "02"});
        QCOMPARE(stored.value("tt2").toString(), person.value("nm").toString().trimmed());
        QCOMPARE(stored.value("tt10").toString(), m_chart);
        QCOMPARE(stored.value("tt3").toString(), chart.value("code1").toString().trimmed().toUpper());
        QCOMPARE(stored.value("tt21").toString(), opinion);
        // tt22, left untyped, is expected as a single space rather than empty.
        QCOMPARE(stored.value("tt22").toString(), QStringLiteral(" "));
        QCOMPARE(stored.value("tt39").toString(), id);
        QCOMPARE(stored.value("tt43").toString(), QStringLiteral("2026-12-12"));
        QCOMPARE(stored.value("tt44").toString(), birth.toString(Qt::ISODate));
        // tn1 holds the diagnosis kind set to 2 above.
        QCOMPARE(stored.value("tn1").toInt(), 2);
        QCOMPARE(stored.value("tn2").toInt(), 0);

        QCOMPARE(printer.printed.size(), 2);
        QCOMPARE(printer.jobs.at(1).copy, 2);
        QCOMPARE(printer.cell(3, 3), m_chart);
        // The year-number prints with a dash after its four-digit year.
        QCOMPARE(printer.cell(4, 3), proposed.left(4) + "-" + proposed.mid(4));
        QCOMPARE(printer.cell(4, 7), id.left(6) + "-" + id.mid(6));
        QCOMPARE(printer.cell(6, 9), QStringLiteral("만 %1세").arg(age));
        // Diagnosis kind 2 fills the final-diagnosis box and leaves the clinical-estimate box
        // empty.
        QCOMPARE(printer.cell(12, 2), QStringLiteral("■최종  진단"));
        QCOMPARE(printer.cell(10, 2), QStringLiteral("□임상적추정"));
        QCOMPARE(printer.cell(16, 3), opinion);
        QCOMPARE(printer.cell(31, 8), QStringLiteral("회사 제출용"));
        // The issue date prints behind two leading spaces.
        QCOMPARE(printer.cell(15, 3), QStringLiteral("  2026-12-12"));
        QVERIFY(printer.cell(38, 3).contains(QStringLiteral("한빛가정의학과의원")));
        const QString text = pdfText(printer.files.first());
        QVERIFY2(text.contains(person.value("nm").toString().trimmed()), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("만 %1세").arg(age)));
        QVERIFY(text.contains(opinion));

        // After the save the window is ready for the next patient.
        QVERIFY(window.DiagText[0]->text().isEmpty());
    }

    void everyFieldAtItsLongestPrints()
    {
        ScriptedMessages messages;
        RecordingPrinter printer(file("longest"));
        FrmDiagnose2 window;
        window.applyHandOff(m_chart);
        const QString syllables = QStringLiteral("가나다라마바사아자차카타파하");
        // longest builds syllables with a space in every sixth place, while another two-unit
        // character still fits the AnsiLength budget, then trims. For bytes 12, five syllables
        // reach 10, the space makes 11, and 13 would exceed 12, so five syllables remain.
        const auto longest = [&](int bytes) {
            QString text;
            for (int i = 0; AnsiLength(text) + 2 <= bytes; ++i)
                text += (i % 6 == 5) ? QStringLiteral(" ") : QString(syllables.at(i % syllables.size()));
            return text.trimmed();
        };
        window.DiagText[0]->setText(longest(12));
        window.DiagText[2]->setText(longest(60));
        window.DiagText[3]->setText(longest(60));
        window.DiagText[4]->setText("010-1234-5678");
        window.DiagText[5]->setText(longest(60));
        window.DiagText[6]->setText(longest(60));
        window.DiagText[7]->setText(longest(20));
        window.DiagText[8]->setText(longest(20));
        // All six diagnosis lines get a code and a full-length name.
        for (int i = 1; i <= 6; ++i) {
            window.DiagSheet[0]->setText(1, i, "M5456+");
            window.DiagSheet[0]->setText(2, i, longest(60));
        }
        // The first ten opinion lines get 60 bytes and the last five get 80.
        for (int i = 1; i <= 15; ++i)
            window.DiagSheet[1]->setText(1, i, longest(i <= 10 ? 60 : 80));
        window.diagnosisKind->setValue(1);
        window.onsetKind->setValue(2);
        // PrintCertificate asks to save first; Yes lets it store and print in one call.
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
        QVERIFY(window.PrintCertificate());
        const QString text = pdfText(printer.files.first()).simplified();
        // The printed phrase comes from onsetKind 2.
        QVERIFY2(text.contains(QStringLiteral("환자진술에 의함")), qPrintable(text));
        for (const QString &value : {longest(12), QString("M5456+"), QString("010-1234-5678")})
            QVERIFY2(text.contains(value), qPrintable(value));
        // The PDF is kept in the temp folder for viewing by eye; the copy's result is not checked.
        QFile::copy(printer.files.first(), QDir::temp().filePath("qam-longest-diagprint2.pdf"));
    }

    void theChartTabShowsTheHistoryOnceOpened()
    {
        ScriptedMessages messages;
        FrmDiagnose2 window;
        window.applyHandOff(m_chart);
        ChartHistoryPanel &panel = *window.chartHistory();
        // The history panel reads nothing until its tab is opened.
        QVERIFY(panel.ChtSp10Sheet.text(1, 1).isEmpty()); // nothing read before the tab opens
        window.SSTab1->setCurrentIndex(2);
        QCOMPARE(panel.ChtSp10Sheet.text(2, 1), QStringLiteral("NO"));
        QCOMPARE(panel.chtmonthSheet.text(13, 2), QStringLiteral("2026")); // this patient came in December
        QCOMPARE(panel.chtmonthSheet.format(12, 2).foreColour, 128);
        QCOMPARE(ChartHistoryPanel::historyMonth(), QStringLiteral("202612"));
        const QString firstKey = panel.ChtSp10Sheet.text(3, 1);
        QVERIFY(firstKey.startsWith(QStringLiteral("202612")));
        window.SSTab1->setCurrentIndex(0);
        panel.ChtSp10Sheet.setText(1, 1, "changed");
        // Opening the tab again for the same patient does not reload, so the edited cell survives
        // until SSCommand6_Click reads the history afresh.
        window.SSTab1->setCurrentIndex(2); // filled once per patient
        QCOMPARE(panel.ChtSp10Sheet.text(1, 1), QStringLiteral("changed"));
        panel.SSCommand6_Click(); // reload reads it again
        QVERIFY(panel.ChtSp10Sheet.text(1, 1) != QStringLiteral("changed"));
    }

    void reopeningRestoresBothOptionPairsAndTheHeadingSortToggles()
    {
        ScriptedMessages messages;
        RecordingPrinter printer(file("prints2"));
        FrmDiagnose2 window;
        window.applyHandOff(m_chart);
        const QString number = window.yearNumberField()->value();
        window.diagnosisKind->setValue(1);
        window.onsetKind->setValue(2);
        messages.expect("출력 합니다.", MessageAnswer::No);
        // Button 0 saves and then asks to print; answering No leaves the saved row but sends
        // nothing to the printer.
        window.DiagCom_Click(0);
        QCOMPARE(printer.printed.size(), 0); // No prints nothing; the certificate is saved
        QVERIFY(!row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {number + "02"}).isEmpty());

        IssuedListPanel &list = *window.issued();
        int listRow = 0;
        // The issued list shows year-numbers with a dash in column 4; if several rows match, the
        // last one is kept.
        for (int r = 1; r <= list.rowCount(); ++r)
            if (list.text(4, r) == number.left(4) + "-" + number.mid(4))
                listRow = r;
        QVERIFY(listRow > 0);
        // Double-clicking reloads the certificate with both option groups, and the title gains the
        // 수정 suffix marking an edit.
        window.issued()->DiagListSpread_DblClick(1, listRow);
        QCOMPARE(window.yearNumberField()->value(), number);
        QCOMPARE(window.diagnosisKind->value(), 1);
        QCOMPARE(window.onsetKind->value(), 2);
        QVERIFY(window.windowTitle().endsWith(QStringLiteral("     수정")));

        int filled = 0;
        // Filled rows are counted from the top until the first empty column-1 cell.
        while (!list.text(1, filled + 1).isEmpty())
            ++filled;
        QVERIFY(filled >= 2);
        // Sorting the same column twice toggles the order, descending first. The comparisons are
        // string comparisons between the first and last filled rows.
        window.issued()->SortListByColumn(2, 0);
        QVERIFY(list.text(2, 1) >= list.text(2, filled)); // descending first
        window.issued()->SortListByColumn(2, 0);
        QVERIFY(list.text(2, 1) <= list.text(2, filled)); // then ascending
    }

    // The issued list shows its lines through the grid's row model: the layout sheet keeps what its file gave it.
    void theIssuedListLeavesItsLayoutSheetAsLoaded()
    {
        ScriptedMessages messages;
        FrmDiagnose2 window;
        showActive(window);
        Sheet layout;
        QString error;
        QVERIFY2(loadTabFile(layout, file("ss_tab/diaglist.ss2"), &error), qPrintable(error));
        const int issued =
            row(file("db/Diagnose.mdb"), "select count(*) as n from diagnose where sw = '02'").value("n").toInt();
        QVERIFY(issued > 0);
        window.SSTab1->setCurrentIndex(1);

        auto *view = qobject_cast<SheetView *>(window.SSTab1->widget(1));
        QVERIFY(view);
        // The view shows each issued general certificate plus the default spare rows from
        // IssuedListColumns.
        const int shown = issued + IssuedListColumns{}.spareRows;
        QCOMPARE(view->model()->rowCount(), shown);
        QCOMPARE(window.issued()->rowCount(), shown);
        QVERIFY(!window.issued()->text(4, issued).isEmpty());
        QVERIFY(window.issued()->text(4, issued + 1).isEmpty());
        for (int col = 1; col <= layout.maxCols(); ++col)
            QCOMPARE(view->model()->headerData(col - 1, Qt::Horizontal).toString(), layout.columnHeading(col));
        // The layout sheet keeps the row count and every cell format it was loaded with and has no
        // filled row, so the list data lives only in the model.
        const Sheet &sheet = window.issued()->sheet();
        QCOMPARE(sheet.maxRows(), layout.maxRows());
        QCOMPARE(sheet.lastFilledRow(), 0);
        for (int col = 1; col <= layout.maxCols(); ++col)
            for (int line = 1; line <= layout.maxRows(); ++line)
                QVERIFY(sheet.format(col, line) == layout.format(col, line));
    }

    void deleteAsksAndAnEmptyChartAsksNothing()
    {
        ScriptedMessages messages;
        RecordingPrinter printer(file("prints3"));
        FrmDiagnose2 window;
        showActive(window);
        window.applyHandOff(m_chart);
        const QString number = window.yearNumberField()->value();
        messages.expect("출력 합니다.", MessageAnswer::No);
        window.DiagCom_Click(0);
        window.chartField()->setText(m_chart);
        window.yearNumberField()->setValue(number);
        // Loading the certificate first matters, because only a certificate the window shows can
        // be deleted.
        window.yearNumberEntered(); // shown: only a certificate the window shows is deleted
        messages.expect("를 지웁니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F12);
        QVERIFY(messages.allAnswered());
        // After Yes, the row with that key is gone from the diagnose table.
        QCOMPARE(messages.shown().last().title, QStringLiteral("자료 삭제"));
        QVERIFY(row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {number + "02"}).isEmpty());

        window.chartField()->clear();
        // With the chart field empty, delete only warns and asks nothing.
        messages.expect("삭제할 자료가 없습니다."); // nothing asked, nothing deleted
        window.DiagCom_Click(2);
        QVERIFY(messages.allAnswered());
    }

    void incompleteYearNumberIsRefused()
    {
        ScriptedMessages messages;
        RecordingPrinter printer(file("prints4"));
        FrmDiagnose2 window;
        window.applyHandOff(m_chart);
        // Six digits fall short of the eight a year-number takes, so saving is refused and the row
        // count stays the same.
        window.yearNumberField()->setValue("202612");
        const int before = row(file("db/Diagnose.mdb"), "select count(*) as n from diagnose").value("n").toInt();
        messages.expect("년번호를 정확히 입력하세요");
        window.DiagCom_Click(0);
        QVERIFY(messages.allAnswered());
        QCOMPARE(row(file("db/Diagnose.mdb"), "select count(*) as n from diagnose").value("n").toInt(), before);
    }

    void databaseErrorOnSaveIsReportedAndNothingPrinted()
    {
        ScriptedMessages messages;
        RecordingPrinter printer(file("prints5"));
        FrmDiagnose2 window;
        window.applyHandOff(m_chart);
        const QString saved = Setup::text(Setup::DiagnoseDbCode);
        // Pointing the Diagnose database setting at a missing file makes the save fail with
        // messages naming that file.
        Setup::setText(Setup::DiagnoseDbCode, "c:\\qam\\db\\Gone.mdb");
        messages.expect("Gone.mdb");
        messages.expect("c:\\qam\\db\\Gone.mdb 데이타베이스 확인");
        window.DiagCom_Click(0);
        // The setting is restored before the checks, because a failing QVERIFY returns early and
        // would otherwise leave later tests on the missing database.
        Setup::setText(Setup::DiagnoseDbCode, saved);
        QVERIFY(messages.allAnswered());
        QCOMPARE(printer.printed.size(), 0);
    }

    void thePatientSearchHandsAChartBack()
    {
        // Picker replaces the modal service. It checks that the patient search was requested with
        // start tab 3 and the clock's day, then hands back m_chart as the picked code.
        struct Picker final : ModalService {
            QString chart;
            int opened = 0;
            void open(ModalWindow which) override
            {
                ++opened;
                QCOMPARE(which, ModalWindow::PatientSearch);
                QCOMPARE(handOff().ListStartTab, 3);
                QCOMPARE(handOff().ListDate, QStringLiteral("20261212"));
                handOff().PickedCode = chart;
            }
        } picker;
        picker.chart = m_chart;
        setModalService(&picker);
        ScriptedMessages messages;
        FrmDiagnose2 window;
        showActive(window);
        // F1 opens the patient search; the picked code fills the chart field and loads the
        // patient.
        QTest::keyClick(&window, Qt::Key_F1);
        // The service is cleared at once, because picker is local to this test and goes out of
        // scope at its end.
        setModalService(nullptr);
        QCOMPARE(picker.opened, 1);
        QCOMPARE(window.chartField()->text(), m_chart);
        QVERIFY(!window.DiagText[0]->text().isEmpty());
    }
};

QTEST_MAIN(TestGeneralCertificate)
#include "tst_generalcertificate.moc"
