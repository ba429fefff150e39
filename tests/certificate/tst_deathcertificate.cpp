/*
 * Tests the death-certificate window against a demo clinic database that is built once for the
 * whole run. The tests check that captions fit, how stored unknown dates load and print, and a
 * full cycle of hand-off, save, print and reset. Each test builds its own window with scripted
 * answers to message boxes. Tests that print also use a RecordingPrinter, which keeps cells and
 * PDF files under the fixture's prints folder. Stored results are read back straight from
 * Person.mdb and Diagnose.mdb.
 */
#include "certificates/FrmDiagnose4.h"
#include "core/Setup.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/OptionGroup.h"
#include "CertificateTestSupport.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace qam;
using namespace certificatetest;

class TestDeathCertificate : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    // Picks the lowest chart code among persons whose id has 13 characters. The ordering makes
    // every call return the same chart, so the inserted certificate and the later reopen refer to
    // one patient.
    QString patient() const
    {
        return row(file("db/Person.mdb"), "select code from person where length(id) = 13 order by code limit 1")
            .value("code")
            .toString();
    }

private slots:
    void initTestCase()
    {
        QString error;
        // A failure in initTestCase makes QtTest skip every test function, and the fixture's error
        // text becomes the failure message.
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
    }

    // Runs before each test function and each data row. It resets a sort order set through a
    // static call, so no earlier test decides which row the issued list shows.
    void init() { IssuedListPanel::resetSortOrder(); }

    // Every option and check box shows its whole caption.
    void everyCaptionFitsItsBox()
    {
        ScriptedMessages messages;
        FrmDiagnose4 window;
        showActive(window);
        // Any caption that does not fit is listed one per line in the failure message.
        const QStringList clipped = clippedCaptions(window);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
    }

    // What a stored certificate's "미상" columns and report box show, and what prints: a stored "미상" ticks its
    // box and empties the date; a date clears the box (nothing sticks from the certificate shown before).
    void unknownDatesAndTheReportBox_data()
    {
        // The first three columns are what gets stored in Diagnose.mdb. The last three are the
        // title, onset and accident cells expected on the printout. A tt1 of "1" switches the
        // title to the report form, and an empty row prints blanks under the certificate title.
        QTest::addColumn<QString>("tt1");
        QTest::addColumn<QString>("tt3");
        QTest::addColumn<QString>("tt7");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("onset");
        QTest::addColumn<QString>("accident");
        QTest::newRow("report, both unknown") << "1" << "미상" << "미상" << "  사 체 검 안 서" << "미  상" << "미  상";
        QTest::newRow("certificate, both known") << "0" << "20261201" << "1430" << "  사 망 진 단 서"
                                                 << "2026년12월01일" << "14시 30분(24시각제에 한함.)";
        QTest::newRow("nothing stored") << "" << "" << "" << "  사 망 진 단 서" << "" << "";
    }
    void unknownDatesAndTheReportBox()
    {
        QFETCH(QString, tt1);
        QFETCH(QString, tt3);
        QFETCH(QString, tt7);
        QFETCH(QString, title);
        QFETCH(QString, onset);
        QFETCH(QString, accident);
        // A static counter gives each data row its own key: the first row gets "2026" + "9101" =
        // "20269101", then "20269102", so rows never insert over each other within a run.
        static int number = 9100;
        const QString yearNumber = QStringLiteral("2026%1").arg(++number);
        QVERIFY(insertCertificate(file("db/Diagnose.mdb"), "04", yearNumber, patient(),
                                  {{"tt1", tt1}, {"tt3", tt3}, {"tt7", tt7}}));
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose4 window;
        showActive(window);
        // Ticking every box and typing a date first proves that the reopen overwrites them. These
        // edits also leave unsaved input, which is why the close prompt must be answered Yes.
        for (QCheckBox *box : {window.Check1, window.Check2, window.Check3})
            box->setChecked(true); // as a certificate shown before left them
        window.DiagMask[3]->setValue("19990101");
        messages.expect("저장하지 않은 입력이 있습니다. 닫을까요?", MessageAnswer::Yes); // what this window showed before goes
        window.reopen(patient(), yearNumber);
        QCOMPARE(window.Check1->isChecked(), tt1 == "1");
        QCOMPARE(window.Check2->isChecked(), tt3 == "미상");
        QCOMPARE(window.Check3->isChecked(), tt7 == "미상");
        // An unknown onset leaves the date field empty. A known one is shown as stored, for
        // example "20261201".
        QCOMPARE(window.DiagMask[3]->value(), tt3 == "미상" ? QString() : tt3);
        messages.expect("사망진단서를 출력 합니다.", MessageAnswer::Yes);
        // F7 prints straight from the reopened certificate, after its confirmation prompt.
        QTest::keyClick(&window, Qt::Key_F7);
        QCOMPARE(printer.cell(1, 5), title);
        QCOMPARE(printer.cell(11, 4), onset);
        QCOMPARE(printer.cell(24, 6), accident);
    }

    void handOffSavePrintAndReset()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose4 window;
        showActive(window);
        QVERIFY(window.windowTitle().startsWith(QStringLiteral("사망진단서")));
        const QString chart = patient();
        // The hand-off fills the name from the person row and DiagText[5] from two Setup texts
        // joined together. It also sets a valid date.
        window.applyHandOff(chart);
        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {chart});
        QCOMPARE(window.DiagText[0]->text(), person.value("nm").toString().trimmed());
        QCOMPARE(window.DiagText[5]->text(), Setup::text(8).trimmed() + Setup::text(9).trimmed());
        QVERIFY(window.DiagCombo[0]->date().isValid());
        // Read before saving because the save clears the window for the next patient. The stored
        // key is this year-number followed by the form code "04".
        const QString yearNumber = window.yearNumberField()->value();

        window.Check1->click();
        window.Check2->click();
        window.DiagOption[8]->click();  // 외인사
        window.DiagOption[14]->click(); // 자살
        // A right click on the chosen option empties its group again, so this group is stored as
        // -1 and prints with every mark open.
        QTest::mouseClick(window.DiagOption[14], Qt::RightButton); // left open again
        window.DiagOption[21]->click();
        window.DiagText[13]->setText("method");
        window.DiagText[7]->setText("cause A");
        window.DiagMask[4]->setValue("202612110930");

        messages.expect("사망진단서를 출력 합니다.", MessageAnswer::Yes);
        // One Insert both saves and prints, so only the print prompt is expected.
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {yearNumber + "04"});
        QCOMPARE(stored.value("tt1").toString(), QStringLiteral("1"));
        QCOMPARE(stored.value("tt3").toString(), QStringLiteral("미상"));
        QCOMPARE(stored.value("tt4").toString(), QStringLiteral("202612110930"));
        QCOMPARE(stored.value("tt12").toString(), QStringLiteral("cause A"));
        QCOMPARE(stored.value("tt18").toString(), QStringLiteral("method"));
        // Option groups are stored as tn columns holding the chosen index. A group never touched
        // and the group that was right-clicked both come back as -1.
        QCOMPARE(stored.value("tn1").toInt(), -1);
        QCOMPARE(stored.value("tn2").toInt(), 8);
        QCOMPARE(stored.value("tn3").toInt(), -1);
        QCOMPARE(stored.value("tn4").toInt(), 21);

        // The twelve digits 202612110930 typed into DiagMask[4] print as year, month, day, hour
        // and minute.
        QCOMPARE(printer.cell(12, 4), QStringLiteral("2026년12월11일 09시30분"));
        QCOMPARE(printer.cell(14, 5), QStringLiteral("  ○①주택내  ○②의료기관  ○③시설기관(양로원,고아원등)  ○④D.O.A"));
        QCOMPARE(printer.cell(16, 4), QStringLiteral("  ○①병사  ●②외인사"));
        QCOMPARE(printer.cell(17, 7), QStringLiteral("  ○㉱불의의 익사  ○㉲자살  ○㉳타살  ○㉴기타 사고사"));
        QCOMPARE(printer.cell(26, 5), QStringLiteral("  ●⑤자살(방법기술)(method)"));
        QCOMPARE(printer.cell(44, 8), window.DiagPanel[6]->text().trimmed());
        // Spaces are removed before searching, which is why the check looks for "causeA". The
        // report title appears because Check1 was ticked, as in the first data row.
        const QString text = pdfText(printer.files.first()).remove(u' ');
        QVERIFY2(text.contains(QStringLiteral("사체검안서")) && text.contains(QStringLiteral("causeA")), qPrintable(text));

        // The next patient starts with every box clear.
        QVERIFY(!window.Check1->isChecked() && !window.Check2->isChecked() && !window.Check3->isChecked());
        // A reset option group reports -1, the same value stored for an unchosen group.
        QCOMPARE(window.groups[1]->index(), -1);
        QVERIFY(window.DiagText[7]->text().isEmpty());
    }
};

QTEST_MAIN(TestDeathCertificate)
#include "tst_deathcertificate.moc"
