/*
 * Tests the English certificate window against a demo clinic database. The tests cover its static
 * pair-mark helper, a hand-off/save/print/reopen cycle, how an addressee is kept and moved, and
 * the length limits on text lines. initTestCase picks one man and one woman by a single id
 * character, and each test then builds its own window with scripted message answers. Stored rows
 * are read from Diagnose.mdb under the year-number followed by "15", and printed cells come from a
 * RecordingPrinter.
 */
#include "certificates/FrmDiagnose15.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "CertificateTestSupport.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using namespace qam;
using namespace certificatetest;

class TestEnglishCertificate : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QString m_man, m_woman;

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        // substr counts from 1, so this tests the id's seventh character. The hand-off test relies
        // on the woman ticking Check[1].
        m_man = row(file("db/Person.mdb"), "select code from person where substr(id, 7, 1) = '1' limit 1").value("code").toString();
        m_woman = row(file("db/Person.mdb"), "select code from person where substr(id, 7, 1) = '4' limit 1").value("code").toString();
        // Both charts must exist, or every later query by code would return nothing.
        QVERIFY(!m_man.isEmpty() && !m_woman.isEmpty());
    }

    void init() { IssuedListPanel::resetSortOrder(); }

    // A ticked item is always marked "[V]". An unticked one gets "[]", except that the optional
    // fifth argument replaces the second item's unticked mark: for neither ticked that gives
    // "([]Impression,[ ]Conclusion)".
    void pairMarks_data()
    {
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("second");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("diagnosis");
        QTest::newRow("neither") << false << false << "([]M,[]F)" << "([]Impression,[ ]Conclusion)";
        QTest::newRow("first") << true << false << "([V]M,[]F)" << "([V]Impression,[ ]Conclusion)";
        QTest::newRow("second") << false << true << "([]M,[V]F)" << "([]Impression,[V]Conclusion)";
        QTest::newRow("both") << true << true << "([V]M,[V]F)" << "([V]Impression,[V]Conclusion)";
    }
    void pairMarks()
    {
        QFETCH(bool, first);
        QFETCH(bool, second);
        QFETCH(QString, sex);
        QFETCH(QString, diagnosis);
        QCOMPARE(FrmDiagnose15::pairMark(first, "M", second, "F"), sex);
        QCOMPARE(FrmDiagnose15::pairMark(first, "Impression", second, "Conclusion", "[ ]"), diagnosis);
    }

    void handOffSavePrintReopen()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose15 window;
        showActive(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("영 문 진 단 서"));
        window.applyHandOff(m_woman);
        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {m_woman});
        QCOMPARE(window.Text[0]->text(), person.value("nm").toString().trimmed());
        QVERIFY(!window.Check[0]->isChecked() && window.Check[1]->isChecked());
        const QString id = person.value("id").toString();
        // The birth date is built from the first six id characters with "20" in front. For
        // example, an id starting "150304" gives "2015-03-04".
        QCOMPARE(window.SSDate[1]->text(), "20" + id.left(2) + "-" + id.mid(2, 2) + "-" + id.mid(4, 2));
        const QString yearNumber = window.yearNumberField()->value();

        window.Text[1]->setText("Dr. Smith");
        window.SSDate[2]->setText("2026-12-10");
        window.Text[5]->setText("Acute bronchitis");
        window.Text[8]->setText("Medication and rest");
        window.Text[11]->setText("Two weeks");
        window.examiner().setText(1, 1, "Dr. Kim Hanbit");
        // The three clicks come back as tn2 and tn4 set to 1 and as the two [V] pair marks printed
        // for diagnosis and treatment.
        QTest::mouseClick(window.Check[3], Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(window.Check[4], Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(window.Check[5], Qt::LeftButton, {}, QPoint(5, 5));

        messages.expect("영문진단서를 출력합니다", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        // Only the first message shown is checked here, and both its title and its text must
        // match.
        QCOMPARE(messages.shown().first().title, QStringLiteral("영문진단서출력"));
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {yearNumber + "15"});
        QCOMPARE(stored.value("tt12").toString(), QStringLiteral("Dr. Smith"));
        // The addressee is stored in tt12, and its older place tt2 is left blank.
        QCOMPARE(stored.value("tt2").toString().trimmed(), QString());
        QCOMPARE(stored.value("tt13").toString(), QStringLiteral("Acute bronchitis"));
        QCOMPARE(stored.value("tt16").toString(), QStringLiteral("Dr. Kim Hanbit"));
        QCOMPARE(stored.value("tt43").toString(), QStringLiteral("2026-12-10"));
        QCOMPARE(stored.value("tn2").toInt(), 1);
        QCOMPARE(stored.value("tn4").toInt(), 1);

        QCOMPARE(printer.cell(8, 6), QStringLiteral("([]M,[V]F)"));
        QCOMPARE(printer.cell(15, 4), QStringLiteral("([]Impression,[V]Conclusion)"));
        QCOMPARE(printer.cell(23, 4), QStringLiteral("([V]Done,[V]Proposed)"));
        QCOMPARE(printer.cell(9, 4), QStringLiteral("Dr. Smith"));
        QCOMPARE(printer.cell(12, 3), QStringLiteral("2026-12-10"));
        QCOMPARE(printer.cell(28, 3), QStringLiteral("Dr. Kim Hanbit"));
        const QString pdf = pdfText(printer.files.first());
        for (const char *words : {"To Whom It May Concern", "examined on", "with the following results", "Acute bronchitis"})
            QVERIFY2(pdf.contains(QString::fromLatin1(words)), words);
        // Keeps a copy of the printed PDF under a fixed file name.
        QVERIFY(keepPrint(printer.files.first(), "english.pdf"));

        // After the save the chart number is empty; the examiner's lines stay for the next certificate.
        QVERIFY(window.chartField()->text().isEmpty());
        QCOMPARE(window.examiner().text(1, 1), QStringLiteral("Dr. Kim Hanbit"));

        // Enter on a typed year-number does not load it; the issued list does, every field included.
        window.applyHandOff(m_man);
        window.yearNumberField()->setValue(yearNumber);
        window.yearNumberField()->setFocus();
        QTest::keyClick(window.yearNumberField(), Qt::Key_Return);
        QVERIFY(window.Text[5]->text().isEmpty());
        // Enter on the year-number moves focus to the first text line instead of loading the
        // certificate.
        QCOMPARE(QApplication::focusWidget(), window.Text[0]);
        // Reopening from the issued list loads every field, the sex boxes included. Check[1] is
        // ticked again even though the man was handed off last.
        window.reopen(m_woman, yearNumber);
        QCOMPARE(window.Text[5]->text(), QStringLiteral("Acute bronchitis"));
        QCOMPARE(window.Text[1]->text(), QStringLiteral("Dr. Smith"));
        QCOMPARE(window.SSDate[2]->text(), QStringLiteral("2026-12-10"));
        QVERIFY(window.Check[3]->isChecked() && window.Check[5]->isChecked() && window.Check[1]->isChecked());
    }

    // The addressee is typed, stored, printed and shown again whole up to its column's 60 bytes.
    void aLongAddresseeIsKeptWhole()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose15 window;
        showActive(window);
        window.applyHandOff(m_man);
        const QString yearNumber = window.yearNumberField()->value();
        const QString addressee = QStringLiteral("The Consular Section, Embassy of New Zealand in Seoul, Korea");
        // Exactly 60 ASCII characters, so characters and bytes match the column width.
        QCOMPARE(addressee.size(), 60);
        window.Text[1]->setFocus();
        // The seven extra characters of " (copy)" must be refused by the field itself.
        QTest::keyClicks(window.Text[1], addressee + QStringLiteral(" (copy)"));
        QCOMPARE(window.Text[1]->text(), addressee); // stops at the column's width

        messages.expect("영문진단서를 출력합니다", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        QCOMPARE(printer.cell(9, 4), addressee);
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {yearNumber + "15"});
        QCOMPARE(stored.value("tt12").toString(), addressee);
        window.reopen(m_man, yearNumber);
        QCOMPARE(window.Text[1]->text(), addressee);

        // Cleared and saved again, it stays cleared.
        window.Text[1]->clear();
        // Declining the print still saves. The reopen below finds the addressee cleared, not the
        // earlier value.
        messages.expect("영문진단서를 출력합니다", MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        window.reopen(m_man, yearNumber);
        QVERIFY(window.Text[1]->text().isEmpty());
    }

    // A certificate stored with the addressee in its old 12-byte place shows it from there, and a save moves it.
    void anOldCertificateShowsItsOldAddressee()
    {
        // The addressee is put only in tt2, its old 12-byte column, and tt12 is left unset.
        QVERIFY(insertCertificate(file("db/Diagnose.mdb"), "15", "20268801", m_woman,
                                  {{"tt1", "Old Patient"}, {"tt2", "Dr. Brown"}, {"tt13", "Old diagnosis"}}));
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose15 window;
        showActive(window);
        window.reopen(m_woman, "20268801");
        QCOMPARE(window.Text[5]->text(), QStringLiteral("Old diagnosis"));
        QCOMPARE(window.Text[1]->text(), QStringLiteral("Dr. Brown"));
        messages.expect("영문진단서를 출력합니다", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        QCOMPARE(printer.cell(9, 4), QStringLiteral("Dr. Brown"));
        // Saving rewrites the row under "20268801" + "15": the addressee now sits in tt12 and tt2
        // is blank.
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {"2026880115"});
        QCOMPARE(stored.value("tt12").toString(), QStringLiteral("Dr. Brown"));
        QCOMPARE(stored.value("tt2").toString().trimmed(), QString());
    }

    // Diagnosis and treatment lines stop at 60 characters, duration lines at 80.
    void linesStopAtTheirLengths()
    {
        ScriptedMessages messages;
        FrmDiagnose15 window;
        showActive(window);
        window.Text[5]->setFocus();
        // 70 typed characters are cut to 60.
        QTest::keyClicks(window.Text[5], QString(70, u'a'));
        QCOMPARE(window.Text[5]->text().size(), 60);
        window.Text[12]->setFocus();
        // 90 typed characters are cut to 80.
        QTest::keyClicks(window.Text[12], QString(90, u'b'));
        QCOMPARE(window.Text[12]->text().size(), 80);
    }
};

QTEST_MAIN(TestEnglishCertificate)
#include "tst_englishcertificate.moc"
