/*
 * Drives the FrmDiagnose7 certificate window against a demo clinic database that initTestCase
 * builds once. Each test makes its own window together with ScriptedMessages, which answers the
 * prompts the test expects, and often a RecordingPrinter that captures printed cells by row and
 * column. A record is either inserted straight into Diagnose.mdb and loaded with reopen, or
 * started from a mother's chart through applyHandOff. It is then saved with Insert or printed with
 * F7, and the test checks option states, stored columns and printed cells.
 */
#include "certificates/FrmDiagnose7.h"
#include "core/Setup.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/OptionGroup.h"
#include "CertificateTestSupport.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace qam;
using namespace certificatetest;

class TestStillbirthCertificate : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    // Queries Person.mdb through motherWithFather on every call, so each test relies on it
    // returning the same chart every time.
    QString mother() const { return motherWithFather(file("db/Person.mdb")); }
private slots:
    void initTestCase()
    {
        QString error;
        // Every test needs the fixture's databases, so a failed create stops the run here, with
        // its error text as the message.
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        // Later tests hand this chart off or insert records under it; an empty result fails here
        // once rather than in every test.
        QVERIFY(!mother().isEmpty());
    }

    // Runs before each test function and each data row, so a sort order one test changes cannot
    // alter the listing another test sees.
    void init() { IssuedListPanel::resetSortOrder(); }

    // Every option and check box shows its whole caption.
    void everyCaptionFitsItsBox()
    {
        // Declared before the window, so the window is destroyed first and any prompt it raises
        // while closing is still handled.
        ScriptedMessages messages;
        FrmDiagnose7 window;
        showActive(window);
        // Each entry describes one clipped caption; they are joined into the failure text, so a
        // failure names every offender.
        const QStringList clipped = clippedCaptions(window);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
    }

    // An option group's stored number, what it shows and what it prints: -1 is none, an old 0 is the form's
    // first option, a number outside the group's own is none.
    void optionGroupsStoredShownPrinted_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("chosen"); // the option shown chosen, -1 none
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("printed");
        // Example: tn1 stored 0 marks DiagOption[0] as chosen, and printed row 11, column 4
        // carries ● before ①.
        QTest::newRow("place: old 0 is the first") << "tn1" << 0 << 0 << 11 << 4
                                                  << "  ●①자가  ○②병원  ○③의원  ○④모자보건센타  ○⑤조산소";
        QTest::newRow("place: -1 is none") << "tn1" << -1 << -1 << 11 << 4
                                           << "  ○①자가  ○②병원  ○③의원  ○④모자보건센타  ○⑤조산소";
        QTest::newRow("place: 5 is 기타") << "tn1" << 5 << 5 << 12 << 4 << "⑥(②~⑤의명칭:)  ●⑦기타";
        QTest::newRow("sex: -1 is none") << "tn2" << -1 << -1 << 13 << 8 << "○남   ○여   ○불상";
        // Stored numbers are indexes into DiagOption across the whole form, not positions within a
        // group: 7 is the second option printed in tn2's line.
        QTest::newRow("sex: 7 is 여") << "tn2" << 7 << 7 << 13 << 8 << "○남   ●여   ○불상";
        // Index 0 belongs to tn1's options, so tn2 holds it but shows and prints no choice.
        QTest::newRow("sex: 0 lies outside it") << "tn2" << 0 << -1 << 13 << 8 << "○남   ○여   ○불상";
        QTest::newRow("blood test: 16") << "tn5" << 16 << 16 << 15 << 8 << "  ○① 수   ●②불수";
        QTest::newRow("reason: 22, no disease") << "tn7" << 22 << 22 << 22 << 4 << "●①의학적 이유에 의한것(병명)()";
    }
    void optionGroupsStoredShownPrinted()
    {
        QFETCH(QString, column);
        QFETCH(int, stored);
        QFETCH(int, chosen);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, printed);
        // Static, so it keeps counting across data rows: the first row uses "20269001", the next
        // "20269002", and inserted records never share a key.
        static int number = 9000;
        const QString yearNumber = QStringLiteral("2026%1").arg(++number);
        // Only the one column under test is set; "07" is the same kind code that
        // handOffSavePrintAndReopen appends to the year-number to form the key.
        QVERIFY(insertCertificate(file("db/Diagnose.mdb"), "07", yearNumber, mother(), {{column, stored}}));
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose7 window;
        showActive(window);
        window.reopen(mother(), yearNumber);
        QCOMPARE(window.windowTitle(), QStringLiteral("사산(사태)증명서     수정"));
        for (int i = 0; i < window.DiagOption.size(); ++i) {
            // "tn5".mid(2) gives 5, so groups[4] is used; options outside that group are skipped
            // because their state does not depend on this row.
            const bool inGroup = window.groups[column.mid(2).toInt() - 1]->options().contains(window.DiagOption[i]);
            if (inGroup)
                QCOMPARE(window.DiagOption[i]->isChecked(), i == chosen);
        }
        // The record already exists, so F7 asks only to print; answering Yes lets the printed cell
        // be compared.
        messages.expect("사산증명서를 출력 합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F7);
        QCOMPARE(printer.cell(row, col), printed);
    }

    // The licence number prints whole, however long.
    void theLicenceNumberPrintsWhole()
    {
        // Keep the current value so it can be put back before any assertion runs.
        const QString licence = Setup::text(3);
        Setup::setText(3, "123456789");
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose7 window;
        // Restored right after construction, yet the print still shows 123456789, so the window
        // has read the setting by the time it is constructed.
        Setup::setText(3, licence);
        showActive(window);
        window.applyHandOff(mother());
        // A handed-off certificate is not yet saved, so F7 asks to save first; Yes saves and then
        // prints.
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F7);
        QVERIFY(messages.allAnswered());
        QVERIFY2(printer.cell(33, 3).contains(QStringLiteral("제 123456789호")), qPrintable(printer.cell(33, 3)));
    }

    // The father's age follows his chosen birth date (century and all) when a calendar closes or Enter leaves
    // the birth date, and prints so; the mother's age stays as her resident number gave it.
    void fatherAgeFromTheChosenBirthDate()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose7 window;
        showActive(window);
        window.applyHandOff(mother());
        const QString motherAge = window.motherAge->value();
        // Example: born 2005-03-01 gives 21 against the default issue date, then 22 once the issue
        // date becomes 2027-03-01, since full years count from that anniversary.
        window.fatherBirth->setText("2005-03-01");
        window.fatherBirth->editor()->setFocus();
        QTest::keyClick(window.fatherBirth->editor(), Qt::Key_Return);
        QCOMPARE(window.fatherAge->value().trimmed(), QStringLiteral("21"));
        // Enter in the birth date moves focus on to the father's age field.
        QCOMPARE(QApplication::focusWidget(), window.fatherAge);
        window.issued->setText("2027-03-01");
        // The signal is emitted directly to stand for the calendar closing; this alone must
        // trigger the recalculation.
        emit window.issued->calendarClosed(); // the issue date picked from its calendar
        QCOMPARE(window.fatherAge->value().trimmed(), QStringLiteral("22"));
        // The mother's age is not recalculated from the new issue date.
        QCOMPARE(window.motherAge->value(), motherAge);
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_F7);
        QVERIFY(messages.allAnswered());
        QCOMPARE(printer.cell(7, 8), QStringLiteral("2005년 03월 01일생 (만 22세)"));
    }

    void handOffSavePrintAndReopen()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose7 window;
        showActive(window);
        const QString chart = mother();
        window.applyHandOff(chart);
        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {chart});
        QCOMPARE(window.DiagText[2]->text(), person.value("nm").toString().trimmed());
        QCOMPARE(window.DiagText[0]->text(), person.value("pnm5").toString().trimmed());
        QCOMPARE(window.DiagText[8]->text(), Setup::text(6).trimmed());
        // Example: a setting starting "02" gives 2, so option 1 is chosen; "05", or text that
        // toInt reads as 0, gives option 2.
        const int institution = Setup::text(13).trimmed().left(2).toInt();
        QCOMPARE(window.groups[0]->index(), institution >= 1 && institution <= 3 ? 1 : 2);
        QVERIFY(window.DiagCombo[0]->date().isValid() && window.DiagCombo[1]->date().isValid());
        QVERIFY(!window.DiagMask[2]->value().trimmed().isEmpty());
        // The year-number proposed at hand-off becomes the stored key once the certificate is
        // saved with "07" appended.
        const QString yearNumber = window.yearNumberField()->value();

        // Right-click leaves a question open again.
        QTest::mouseClick(window.DiagOption[7], Qt::LeftButton);
        QVERIFY(window.DiagOption[7]->isChecked());
        // A right-click clears the whole group, not just that option, so index() returns -1.
        QTest::mouseClick(window.DiagOption[7], Qt::RightButton);
        QCOMPARE(window.groups[1]->index(), -1);
        QTest::mouseClick(window.DiagOption[16], Qt::LeftButton);
        window.DiagMask[4]->setValue("1430");
        window.DiagMask[5]->setValue("28");
        window.DiagMask[8]->setValue("1100");
        window.DiagCombo[2]->setText("2026-12-01");

        messages.expect("사산증명서를 출력 합니다.", MessageAnswer::Yes);
        // Insert saves first and then asks whether to print; Yes produces the pages checked below.
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {yearNumber + "07"});
        QCOMPARE(stored.value("tt2").toString(), person.value("nm").toString().trimmed());
        QCOMPARE(stored.value("tt48").toString(), QStringLiteral("1430"));
        QCOMPARE(stored.value("tt47").toString(), QStringLiteral("28"));
        QCOMPARE(stored.value("tt44").toString(), QStringLiteral("2026-12-01"));
        // tn2 was cleared by the right-click, so -1 is stored, not 0, which would be read back as
        // tn1's first option.
        QCOMPARE(stored.value("tn2").toInt(), -1); // none, not the first option
        QCOMPARE(stored.value("tn5").toInt(), 16);
        // tn3 was never answered and stays -1 too.
        QCOMPARE(stored.value("tn3").toInt(), -1);

        QCOMPARE(printer.cell(4, 4), chart);
        // The date "2026-12-01" and the mask value "1430" print together as one cell: day, then
        // "14시 30분".
        QCOMPARE(printer.cell(13, 4), QStringLiteral("2026년12월01일14시 30분"));
        QCOMPARE(printer.cell(15, 5), QStringLiteral("28주"));
        QCOMPARE(printer.cell(18, 4), QStringLiteral("○③태"));
        QCOMPARE(printer.cell(19, 8), QStringLiteral("사산 1태(남 1태, 여 0태, 불상 0태)"));
        // The father's line is built from the stored tt42 date and the tt1 age, the same way
        // fatherAgeFromTheChosenBirthDate checks it.
        QCOMPARE(printer.cell(8, 8), stored.value("tt42").toDate().toString("yyyy년 MM월 dd일") + "생 (만 "
                                         + stored.value("tt1").toString().trimmed() + "세)");
        QVERIFY2(printer.cell(33, 3).contains(Setup::text(11).trimmed()), qPrintable(printer.cell(33, 3) + "|" + Setup::text(11)));
        const QString text = pdfText(printer.files.first());
        QVERIFY2(text.contains(person.value("nm").toString().trimmed()), qPrintable(text));

        // Reloading must restore the right-click's -1, the chosen option 16 and the mask, and put
        // focus on the first text field.
        window.reopen(chart, yearNumber);
        QCOMPARE(window.groups[1]->index(), -1);
        QCOMPARE(window.groups[4]->index(), 16);
        QCOMPARE(window.DiagMask[4]->value(), QStringLiteral("1430"));
        QCOMPARE(QApplication::focusWidget(), window.DiagText[0]);
    }
};

QTEST_MAIN(TestStillbirthCertificate)
#include "tst_stillbirthcertificate.moc"
