/*
 * Exercises the birth certificate window against a demo clinic whose databases are built once for
 * the whole class. Each test opens a fresh window with scripted message answers and, where
 * printing is checked, a recording printer writing into the fixture's prints folder. A mother's
 * chart is handed off to fill the form, input is saved with Ins or printed with F7, and the stored
 * diagnose row, the printed sheet cells and the PDF text are compared with what was typed. The
 * tests also check what the window keeps after printing, what it restores on reopen, the attending
 * person's fallback and how the father's age is recalculated.
 */
#include "certificates/FrmDiagnose5.h"
#include "core/Setup.h"
#include "core/seams/Clock.h"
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

class TestBirthCertificate : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QString mother() const { return motherWithFather(file("db/Person.mdb")); }

private slots:
    // The fixture's databases must exist, and the person table must yield a chart from mother()
    // before any test runs.
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        QVERIFY(!mother().isEmpty());
    }

    // Resets the issued-list sort order before each test, so no test depends on the order an
    // earlier one left behind.
    void init() { IssuedListPanel::resetSortOrder(); }

    // Every option and check box shows its whole caption.
    void everyCaptionFitsItsBox()
    {
        // Declared before the window, so any message box raised while the window is built or shown
        // goes through the script.
        ScriptedMessages messages;
        FrmDiagnose5 window;
        showActive(window);
        const QStringList clipped = clippedCaptions(window);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
    }

    void handOffSavePrintAndReopen()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose5 window;
        showActive(window);
        QVERIFY(window.windowTitle().startsWith(QStringLiteral("출 생 증 명 서")));
        QCOMPARE(window.Txtfooter[0]->text(), Setup::text(3).trimmed());
        QCOMPARE(window.Txtfooter[1]->text(), Setup::text(11).trimmed());
        const QString chart = mother();
        window.applyHandOff(chart);
        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {chart});
        QCOMPARE(window.DiagText[0]->text(), person.value("pnm5").toString().trimmed());
        QCOMPARE(window.DiagText[2]->text(), person.value("nm").toString().trimmed());
        QCOMPARE(window.DiagText[9]->text(), Setup::text(6).trimmed());
        // Hand-off picks one of these two options from the mother's stored data, so either is
        // accepted.
        QVERIFY(window.groups[0]->index() == 1 || window.groups[0]->index() == 2);
        // Read before saving because printing clears the form and the stored row is keyed by this
        // number.
        const QString yearNumber = window.yearNumberField()->value();

        window.DiagOption[7]->click(); // 여
        window.childName->setText(QStringLiteral("김하늘"));
        window.eventDate->setText("2026-12-10");
        window.eventTime->setValue("0905");
        window.gestation->setValue("39");
        window.weight->setValue("325");
        // Four digits, one count each: 1100 prints as 1 born, 1 alive, 0 dead, 0 stillborn.
        window.children->setValue("1100");
        window.Txtfooter[0]->setText("77");
        window.Txtfooter[1]->setText(QStringLiteral("박조산"));

        messages.expect("출생증명서를 출력 합니다.", MessageAnswer::Yes);
        // Ins saves the row and then asks whether to print; the Yes answer also prints.
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        QCOMPARE(messages.shown().first().title, QStringLiteral("출생증명서 출력"));
        // Rows are keyed by the year number with the kind code "05" appended.
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {yearNumber + "05"});
        QCOMPARE(stored.value("tt5").toString(), QStringLiteral("김하늘"));
        QCOMPARE(stored.value("tt46").toString(), QStringLiteral("325"));
        QCOMPARE(stored.value("tt48").toString(), QStringLiteral("0905"));
        QCOMPARE(stored.value("tt49").toString(), QStringLiteral("77"));
        QCOMPARE(stored.value("tt50").toString(), QStringLiteral("박조산"));
        // DiagOption[7] belongs to groups[1]; its index is stored in tn2 and restored on reopen.
        QCOMPARE(stored.value("tn2").toInt(), 7);
        QCOMPARE(stored.value("tn3").toInt(), -1); // no multiple birth: none, not "①쌍태"

        QCOMPARE(printer.cell(13, 4), QStringLiteral("2026년12월10일09시 05분"));
        QCOMPARE(printer.cell(13, 8), QStringLiteral("○남     ●여 ○불상"));
        QCOMPARE(printer.cell(15, 5), QStringLiteral("39 주"));
        QCOMPARE(printer.cell(15, 8), QStringLiteral("김하늘 "));
        QCOMPARE(printer.cell(16, 4), QStringLiteral("○①쌍태"));
        QCOMPARE(printer.cell(18, 4), QStringLiteral("○③태"));
        QCOMPARE(printer.cell(20, 4), QStringLiteral(" 1명중, 생존자 1명, 사망자 0명, 사산자 0태"));
        // Weight is typed in units of 10 g: 325 prints as 3.25kg.
        QCOMPARE(printer.cell(21, 10), QStringLiteral(" 3.25kg"));
        QCOMPARE(printer.cell(26, 4), QStringLiteral("2026년 12월 12일"));
        QCOMPARE(printer.cell(32, 3), QStringLiteral("조산의사 면허번호:제   77호 조산(의사,한의사,조산사)성명:     박조산(서명또는인)"));
        const QString text = pdfText(printer.files.first());
        QVERIFY2(text.contains(QStringLiteral("김하늘")), qPrintable(text));

        // The attending person stays for the next patient; the rest is cleared.
        QCOMPARE(window.Txtfooter[1]->text(), QStringLiteral("박조산"));
        QVERIFY(window.childName->text().isEmpty() && window.groups[1]->index() == -1);

        window.reopen(chart, yearNumber);
        QCOMPARE(window.groups[1]->index(), 7);
        QCOMPARE(window.weight->value(), QStringLiteral("325"));
        QCOMPARE(window.childName->text(), QStringLiteral("김하늘"));
        QCOMPARE(QApplication::focusWidget(), window.DiagText[0]);
    }

    // A certificate stored without the attending person shows the issuing doctor; long values print whole.
    void attendingPersonDefaultsAndWidths()
    {
        // The stored row leaves both the licence number and the attending name empty, so reopening
        // has to fill them in.
        QVERIFY(insertCertificate(file("db/Diagnose.mdb"), "05", "20269001", mother(), {{"tt49", ""}, {"tt50", ""}}));
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose5 window;
        showActive(window);
        window.Txtfooter[1]->setText(QStringLiteral("다른사람"));
        // The typed attending name counts as unsaved input, so reopening asks before dropping it.
        messages.expect("저장하지 않은 입력이 있습니다. 닫을까요?", MessageAnswer::Yes); // what this window showed before goes
        window.reopen(mother(), "20269001");
        // The empty stored values fall back to the same setup texts a new window shows.
        QCOMPARE(window.Txtfooter[0]->text(), Setup::text(3).trimmed());
        QCOMPARE(window.Txtfooter[1]->text(), Setup::text(11).trimmed());
        window.Txtfooter[0]->setText("1234567");
        window.Txtfooter[1]->setText(QStringLiteral("ABCDEFGHIJ"));
        // The footer changed after reopen, so F7 first asks to store the certificate again.
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes); // changed since stored: stored again first
        QTest::keyClick(&window, Qt::Key_F7);
        // A seven-digit number and a ten-letter name print in full, not cut to the field width.
        QCOMPARE(printer.cell(32, 3), QStringLiteral("조산의사 면허번호:제1234567호 조산(의사,한의사,조산사)성명:ABCDEFGHIJ(서명또는인)"));
        QVERIFY(printer.cell(34, 3).contains(QStringLiteral("교부의사 면허번호:제") + Setup::text(3).trimmed() + QStringLiteral("호")));
    }

    // The father's age follows his chosen birth date (century and all) when a calendar closes or Enter leaves
    // the birth date; the mother's age stays as her resident number gave it.
    void fatherAgeFromTheChosenBirthDate()
    {
        ScriptedMessages messages;
        FrmDiagnose5 window;
        showActive(window);
        window.applyHandOff(mother());
        const QString motherAge = window.motherAge->value();
        window.fatherBirth->setText("2005-03-01");
        window.fatherBirth->editor()->setFocus();
        // Enter leaving the birth date recalculates the age and moves focus to the age field.
        QTest::keyClick(window.fatherBirth->editor(), Qt::Key_Return);
        QCOMPARE(window.fatherAge->value().trimmed(), QStringLiteral("21"));
        QCOMPARE(QApplication::focusWidget(), window.fatherAge);
        window.issued->setText("2027-03-01");
        // The signal stands in for a date picked from the calendar; the age is then counted to the
        // new issue date, so 2005-03-01 to 2027-03-01 gives 22.
        emit window.issued->calendarClosed(); // the issue date picked from its calendar
        QCOMPARE(window.fatherAge->value().trimmed(), QStringLiteral("22"));
        QCOMPARE(window.motherAge->value(), motherAge);
    }
};

QTEST_MAIN(TestBirthCertificate)
#include "tst_birthcertificate.moc"
