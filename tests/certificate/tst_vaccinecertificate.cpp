/*
 * Drives the vaccination certificate window through keystrokes and button clicks against a demo
 * clinic's databases. It then checks the patient fields, the dose grid, the diagnose row saved
 * under the year number plus "18", the recorded print and the issued list. initTestCase picks two
 * charts once: m_child, who has a BCG row with a second dose, and m_adult, who has no vac_list row
 * at all. Each test opens its own window with scripted message answers and, where it prints, a
 * recording printer. Expected dose dates come straight from the database through storedDates, so
 * no demo values are fixed in the tests.
 */
#include "core/CodePick.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/seams/Modals.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "vaccination/FrmVaccine.h"
#include "CertificateTestSupport.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace qam;
using namespace certificatetest;

class TestVaccineCertificate : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    // Resolves a path inside the clinic that initTestCase creates, so it is only usable after
    // m_clinic.create has succeeded.
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QString m_child;  // a patient with vaccinations
    QString m_adult;  // one without

    // Types the chart number with keys and presses Enter, as at the reception.
    static void enterChart(FrmVaccine &window, const QString &chart)
    {
        // Clearing first keeps a chart left from an earlier call from being extended by the new
        // keys. The tests rely on the Return key, not on the typing, to load the patient.
        window.chartField()->clear();
        window.chartField()->setFocus();
        QTest::keyClicks(window.chartField(), chart);
        QTest::keyClick(window.chartField(), Qt::Key_Return);
    }
    // The dates the vaccination database holds for the chart's row of a vaccine (blank doses left out).
    QStringList storedDates(const QString &chart, const QString &vaccineName)
    {
        // For a chart with no matching row the map is empty, so every ymd value below reads as
        // blank and the list comes back empty.
        const QVariantMap stored = row(file("db/Vaccine.mdb"), "select * from vac_list where code = ? and vnm = ?", {chart, vaccineName});
        QStringList dates;
        // Doses sit in seven columns ymd1 to ymd7 as yyyymmdd text, and each non-blank one is
        // reformatted: "20250102" becomes "2025-01-02". Blank columns are skipped rather than kept
        // as gaps, so a blank ymd2 would move ymd3's date to index 1.
        for (int dose = 1; dose <= 7; ++dose) {
            const QString date = stored.value(QStringLiteral("ymd%1").arg(dose)).toString().trimmed();
            if (!date.isEmpty())
                dates << date.left(4) + "-" + date.mid(4, 2) + "-" + date.mid(6, 2);
        }
        return dates;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        // The condition ymd2 > ' ' picks a chart whose second BCG dose is filled in, which the
        // first test's bcg.size() >= 2 check needs.
        m_child = row(file("db/Vaccine.mdb"), "select code from vac_list where vnm = 'BCG(피내용)' and ymd2 > ' ' limit 1").value("code").toString();
        QVERIFY(!m_child.isEmpty());
        m_adult = unvaccinatedMan(file("db/Person.mdb"), file("db/Vaccine.mdb"));
        QVERIFY(!m_adult.isEmpty());
        // m_adult must have no vac_list row at all, so the second patient in the first test can
        // prove that the previous doses were cleared.
        QVERIFY(!row(file("db/Vaccine.mdb"), "select code from vac_list where code = ?", {m_adult}).contains("code"));
    }

    // Runs before every test through a static call, so each test's issued-list row numbers start
    // from the same sort order.
    void init() { IssuedListPanel::resetSortOrder(); }

    // The window does not take the main menu's chart number; the chart entered shows the patient and the doses,
    // and the next patient shows none of them.
    void chartShowsPatientAndDosesAndTheNextPatientNone()
    {
        ScriptedMessages messages;
        FrmVaccine window;
        showActive(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("예방접종 확인서"));
        // The main menu's chart is handed over here, but the field stays empty because this window
        // does not take it.
        window.applyHandOff(m_child);
        QVERIFY(window.chartField()->text().isEmpty());

        enterChart(window, m_child);
        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {m_child});
        // DiagText entries 4, 0 and 3 show the person's nm, jh5 and pnm5. The stored values are
        // trimmed because the window shows them without padding.
        QCOMPARE(window.DiagText[4]->text(), person.value("nm").toString().trimmed());
        QCOMPARE(window.DiagText[0]->text(), person.value("jh5").toString().trimmed());
        QCOMPARE(window.DiagText[3]->text(), person.value("pnm5").toString().trimmed());
        QCOMPARE(window.insuredResident->value(), person.value("pid").toString().trimmed());
        QCOMPARE(window.residentField()->value(), person.value("id").toString().trimmed());
        QCOMPARE(window.yearNumberField()->value().left(4), QStringLiteral("2026"));
        const QStringList bcg = storedDates(m_child, "BCG(피내용)");
        QVERIFY(bcg.size() >= 2);
        // In s_Date the first argument is the column and the second the row: BCG sits in row 3
        // with its doses from column 2 on, and row 2 holds the dose headings.
        QCOMPARE(window.s_Date().text(1, 3), QStringLiteral("BCG(피내용)"));
        for (int dose = 0; dose < bcg.size(); ++dose)
            QCOMPARE(window.s_Date().text(2 + dose, 3), bcg.at(dose));
        QCOMPARE(window.s_Date().text(1, 1), QStringLiteral("Vaccines"));
        QCOMPARE(window.s_Date().text(2, 2), QStringLiteral("1번"));

        enterChart(window, m_adult);
        // Column 0 of each line is the vaccine name and the rest are doses. Every dose must be
        // blank for the unvaccinated patient, while the names (BCG in row 3) stay listed.
        for (const QStringList &line : window.vaccinations().lines())
            for (int dose = 1; dose < line.size(); ++dose)
                QVERIFY2(line.at(dose).isEmpty(), qPrintable(line.join(u' ')));
        QCOMPARE(window.s_Date().text(1, 3), QStringLiteral("BCG(피내용)"));
    }

    void saveReopenAndDeleteWithTheQuestion()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmVaccine window;
        showActive(window);
        enterChart(window, m_child);
        // The year number is read before the save, because the save starts a new patient and
        // clears the form. The diagnose key is this number with "18" appended, the same value the
        // row stores in sw.
        const QString yearNumber = window.yearNumberField()->value();
        window.txtPPD->setFocus();
        QTest::keyClicks(window.txtPPD, "negative (3 mm)");
        window.issueDate->setText("2026-12-11");

        messages.expect("예방접종 확인서를 출력합니다", MessageAnswer::Yes);
        // The Insert key asks the print question; answering Yes stores the certificate and prints
        // it.
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        QCOMPARE(messages.shown().first().title, QStringLiteral("예방접종확인서출력"));
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {yearNumber + "18"});
        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {m_child});
        QCOMPARE(stored.value("sw").toString(), QStringLiteral("18"));
        QCOMPARE(stored.value("tt1").toString(), person.value("nm").toString().trimmed());
        QCOMPARE(stored.value("tt10").toString(), m_child);
        QCOMPARE(stored.value("tt31").toString(), QStringLiteral("negative (3 mm)"));
        QCOMPARE(stored.value("tt40").toString(), person.value("id").toString().trimmed());
        QCOMPARE(stored.value("tt41").toString(), QStringLiteral("2026-12-11"));

        // The print: identity, the first vaccine's doses from column 4, the PPD line, the issuer.
        const QString id = person.value("id").toString().trimmed();
        QCOMPARE(printer.cell(7, 4), person.value("nm").toString().trimmed());
        // Unlike s_Date, printer.cell takes the row first. The resident number's seventh character
        // picks the bracket: a 3 gives 3 % 2 = 1 and the first label, while a 4 gives 0 and the
        // second.
        QCOMPARE(printer.cell(7, 7), QString(id.at(6)).toInt() % 2 ? QStringLiteral("[남자]") : QStringLiteral("[여자]"));
        // The printed number puts a hyphen after the sixth character.
        QCOMPARE(printer.cell(7, 9), id.left(6) + "-" + id.mid(6));
        QCOMPARE(printer.cell(15, 2), QStringLiteral("BCG(피내용)"));
        QCOMPARE(printer.cell(15, 4), storedDates(m_child, "BCG(피내용)").first());
        QCOMPARE(printer.cell(36, 3), QStringLiteral("negative (3 mm)"));
        QCOMPARE(printer.cell(38, 4), QStringLiteral("2026-12-11"));
        QVERIFY(printer.cell(39, 3).startsWith(QStringLiteral("담당의사 : ")));
        // The template's heading at row 14 is left in place, not replaced by the window grid's own
        // dose heading.
        QCOMPARE(printer.cell(14, 4), QStringLiteral("1번째")); // the form's own heading stays
        // The extracted PDF text shows that the words reach the file itself, not only the recorded
        // cells.
        const QString pdf = pdfText(printer.files.first());
        for (const char *words : {"예방접종 확인서", "위와 같이 확인함.", "BCG(피내용)", "negative"})
            QVERIFY2(pdf.contains(QString::fromUtf8(words)), words);
        QVERIFY(keepPrint(printer.files.first(), "vaccine.pdf"));

        // The save started a new patient; the issued list brings the certificate back with its PPD text.
        QVERIFY(window.txtPPD->text().isEmpty());
        IssuedListPanel &list = *window.issued();
        int listed = 0;
        // Column 4 of the issued list shows the year number split after four characters, so
        // "20260012" would show as "2026-0012". The last matching row wins.
        for (int r = 1; r <= list.rowCount(); ++r)
            if (list.text(4, r) == yearNumber.left(4) + "-" + yearNumber.mid(4))
                listed = r;
        QVERIFY(listed > 0);
        QCOMPARE(list.text(2, listed), m_child);
        // A double-click on column 1 of the row reloads the stored certificate, including the PPD
        // text and the dose grid.
        window.issued()->DiagListSpread_DblClick(1, listed);
        QCOMPARE(window.txtPPD->text(), QStringLiteral("negative (3 mm)"));
        QCOMPARE(window.yearNumberField()->value(), yearNumber);
        QCOMPARE(window.s_Date().text(2, 3), storedDates(m_child, "BCG(피내용)").first());

        // Delete asks first; No keeps the row, Yes removes it.
        messages.expect("를 지웁니다.", MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_F12);
        QVERIFY(row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {yearNumber + "18"}).contains("tt31"));
        messages.expect("를 지웁니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F12);
        QVERIFY(messages.allAnswered());
        QVERIFY(!row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {yearNumber + "18"}).contains("tt31"));

        // Nothing chosen: said so, nothing asked.
        window.chartField()->clear();
        window.yearNumberField()->clear();
        messages.expect("선택된 사람이 없습니다. 다시 확인해 주세요.");
        // With both chart and year number cleared, this button shows only the nobody-chosen
        // message and asks no question.
        window.DiagCom_Click(2);
        QVERIFY(messages.allAnswered());
    }

    void incompleteYearNumberCopiesAndNo()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmVaccine window;
        showActive(window);
        enterChart(window, m_child);
        // A seven-character year number is incomplete, so the save on button 0 is refused with a
        // message.
        window.yearNumberField()->setValue("2026001");
        messages.expect("년번호를 정확히 입력하세요");
        window.DiagCom_Click(0);
        QVERIFY(messages.allAnswered());

        // Printing stores first: No prints nothing; Yes with the number still incomplete stores and prints nothing.
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::No);
        // Button 3 asks to save before printing. No stops there, and Yes still stops at the
        // year-number check, so no job reaches the printer.
        window.DiagCom_Click(3);
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
        messages.expect("년번호를 정확히 입력하세요");
        window.DiagCom_Click(3);
        QVERIFY(messages.allAnswered());
        QVERIFY(printer.jobs.isEmpty());
        // Entering the chart again gives the form a complete year number. With p_Combo1 at index
        // 2, the one print makes the three jobs the final compare expects.
        enterChart(window, m_child);
        window.p_Combo1->setCurrentIndex(2);
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
        window.DiagCom_Click(3);
        QVERIFY(messages.allAnswered());
        QCOMPARE(printer.jobs.size(), 3);
    }

    // A patient with more vaccinations than the print block has lines: the block ends in a "외 N건" line and
    // the PPD line below stays the form's.
    void manyVaccinationsEndInACountLine()
    {
        // m_adult starts with no vaccinations, so only the 24 inserted ones can appear. Each gets
        // a vac_setup entry and one vac_list dose keyed chart^key, and every insert must touch
        // exactly one row.
        const QString chart = m_adult;
        {
            Database db;
            QVERIFY(db.open(file("db/Vaccine.mdb"), Database::Mode::ReadWrite));
            for (int i = 1; i <= 24; ++i) {
                const QString key = QStringLiteral("TRAVEL%1").arg(i), code = QStringLiteral("TV%1").arg(i);
                QCOMPARE(db.execute("insert into vac_setup ([key], code, nm) values (?,?,?)", {key, code, QStringLiteral("여행자 백신 %1").arg(i)}), 1);
                QCOMPARE(db.execute("insert into vac_list ([key], code, vcode, vnm, ymd1) values (?,?,?,?,?)",
                                    {chart + "^" + key, chart, code, QStringLiteral("여행자 백신 %1").arg(i), "20250102"}),
                         1);
            }
        }
        // The inner block above ends the Database's life before the window opens the same file.
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmVaccine window;
        showActive(window);
        enterChart(window, chart);
        window.txtPPD->setText("PPD line");
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
        window.DiagCom_Click(3);
        QVERIFY(messages.allAnswered());
        // 24 given in 21 lines: 20 vaccines and "외 4건"; the demo's vaccines never given are left out.
        const int last = FrmVaccine::blockFirstRow + FrmVaccine::blockRows - 1;
        QCOMPARE(printer.cell(FrmVaccine::blockFirstRow, 2), QStringLiteral("여행자 백신 1"));
        QCOMPARE(printer.cell(last - 1, 2), QStringLiteral("여행자 백신 20"));
        QCOMPARE(printer.cell(last - 1, 4), QStringLiteral("2025-01-02"));
        QCOMPARE(printer.cell(last, 2), QStringLiteral("외 4건"));
        QCOMPARE(printer.cell(36, 2), QStringLiteral("*PPD Test :"));
        QCOMPARE(printer.cell(36, 3), QStringLiteral("PPD line"));
        QVERIFY(keepPrint(printer.files.first(), "vaccine-many.pdf"));
    }
};

QTEST_MAIN(TestVaccineCertificate)
#include "tst_vaccinecertificate.moc"
