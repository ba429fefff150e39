/*
 * Tests the second English certificate window, which adds a vaccination-history grid. It checks
 * the static sex mark, a cycle of hand-off, save, print and reopen, and that moving to another
 * patient or answering No loses nothing. initTestCase picks a child who has a third hepatitis B
 * dose date and, through a helper, a man with no vaccinations. Each test builds its own window
 * with scripted answers. Stored rows are keyed by the year-number followed by "16", and printed
 * cells come from a RecordingPrinter.
 */
#include "certificates/FrmDiagnose16.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "CertificateTestSupport.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace qam;
using namespace certificatetest;

class TestEnglishCertificate2 : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QString m_girl;  // a vaccinated child
    QString m_adult; // a man without vaccinations

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        // "ymd3 > ' '" keeps only rows whose third-dose text sorts above a single space, which
        // drops empty values.
        const QVariantMap vaccinated = row(file("db/Vaccine.mdb"), "select code from vac_list where vnm = 'B형간염' and ymd3 > ' ' limit 1");
        m_girl = vaccinated.value("code").toString();
        m_adult = unvaccinatedMan(file("db/Person.mdb"), file("db/Vaccine.mdb"));
        QVERIFY(!m_girl.isEmpty() && !m_adult.isEmpty());
    }

    void init() { IssuedListPanel::resetSortOrder(); }

    void sexMarks_data()
    {
        QTest::addColumn<bool>("male");
        QTest::addColumn<bool>("female");
        QTest::addColumn<QString>("mark");
        // Unticked marks are always "[ ]". When both boxes are ticked, only F gets "[V]".
        QTest::newRow("neither") << false << false << "([ ]M,[ ]F)";
        QTest::newRow("M") << true << false << "([V]M,[ ]F)";
        QTest::newRow("F") << false << true << "([ ]M,[V]F)";
        QTest::newRow("both: F wins") << true << true << "([ ]M,[V]F)";
    }
    void sexMarks()
    {
        QFETCH(bool, male);
        QFETCH(bool, female);
        QFETCH(QString, mark);
        QCOMPARE(FrmDiagnose16::sexMark(male, female), mark);
    }

    void handOffSavePrintReopen()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose16 window;
        showActive(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("영문진단서 (II)"));
        window.applyHandOff(m_girl);
        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {m_girl});
        const QString id = person.value("id").toString().trimmed();
        QCOMPARE(window.Text[2]->text(), person.value("nm").toString().trimmed());
        // An odd seventh id digit means male: '3' gives male and '4' gives female. The sex boxes
        // and tn2 are then checked against this.
        const bool male = QString(id.at(6)).toInt() % 2 == 1;
        QCOMPARE(window.Check[0]->isChecked(), male);
        QCOMPARE(window.Check[1]->isChecked(), !male);
        // The date's characters 2–3 and 5–6 must equal the first four id characters. For example,
        // "2015-03-04" gives "1503".
        QCOMPARE(window.SSDate[1]->text().mid(2, 2) + window.SSDate[1]->text().mid(5, 2), id.left(4));
        const QVariantMap hepb = row(file("db/Vaccine.mdb"), "select * from vac_list where code = ? and vnm = 'B형간염'", {m_girl});
        int hepbLine = 0;
        for (int r = 3; r <= window.s_Date().maxRows(); ++r)
            if (window.s_Date().text(1, r) == QStringLiteral("B형간염"))
                hepbLine = r;
        QVERIFY(hepbLine > 0);
        const QString third = hepb.value("ymd3").toString().trimmed();
        // The stored yyyymmdd value appears as yyyy-mm-dd: 20150304 shows as 2015-03-04.
        const QString thirdShown = third.left(4) + "-" + third.mid(4, 2) + "-" + third.mid(6, 2);
        QCOMPARE(window.s_Date().text(4, hepbLine), thirdShown);
        QCOMPARE(window.s_Date().text(4, 2), QStringLiteral("3rd"));
        const QString yearNumber = window.yearNumberField()->value();

        // Typed with keys, field after field by Enter.
        window.Text[0]->setFocus();
        // Each entry types into the focused field and presses Enter, which moves focus on, so the
        // eleven entries land in Text[0] to Text[10] in turn. A nullptr presses Enter only, which
        // leaves the handed-off name in Text[2], and Text[3], unchanged.
        for (const char *text : std::initializer_list<const char *>{"Embassy of Canada", "Immigration section", nullptr, nullptr, "negative", "A Rh+",
                                 "Asthma in 2019", "", "Father: hypertension", "", "Mother: none"}) {
            QWidget *focused = QApplication::focusWidget();
            if (text)
                QTest::keyClicks(focused, QString::fromUtf8(text));
            QTest::keyClick(focused, Qt::Key_Return);
        }
        QCOMPARE(window.Text[1]->text(), QStringLiteral("Immigration section"));
        QCOMPARE(window.Text[4]->text(), QStringLiteral("negative"));
        QCOMPARE(window.Text[10]->text(), QStringLiteral("Mother: none"));
        window.certifier().setText(1, 1, "Dr. Kim Hanbit");
        window.certifier().setText(1, 2, "Hanbit Clinic, Seoul");
        window.SSDate[0]->setText("2026-12-11");

        messages.expect("영문진단서 II 를 출력합니다", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        QCOMPARE(messages.shown().first().title, QStringLiteral("영문진단서출력"));
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {yearNumber + "16"});
        // tt10 holds the chart code. The remaining columns hold the typed lines, the certifier
        // lines and the issue date.
        const QList<QPair<const char *, QString>> columns{
            {"tt1", person.value("nm").toString().trimmed()}, {"tt2", "negative"}, {"tt3", "A Rh+"},
            {"tt10", m_girl}, {"tt16", "Dr. Kim Hanbit"}, {"tt17", "Hanbit Clinic, Seoul"},
            {"tt28", "Embassy of Canada"}, {"tt29", "Immigration section"}, {"tt31", "Asthma in 2019"},
            {"tt33", "Father: hypertension"}, {"tt35", "Mother: none"}, {"tt41", "2026-12-11"}};
        for (const auto &[column, value] : columns)
            QVERIFY2(stored.value(QString::fromLatin1(column)).toString() == value, column);
        // tn2 is 0 for male and 1 for female.
        QCOMPARE(stored.value("tn2").toInt(), male ? 0 : 1);

        QCOMPARE(printer.cell(5, 8), QStringLiteral("2026-12-11"));
        QCOMPARE(printer.cell(8, 6), FrmDiagnose16::sexMark(male, !male));
        QCOMPARE(printer.cell(16 + hepbLine - 2, 2), QStringLiteral("B형간염"));
        QCOMPARE(printer.cell(16 + hepbLine - 2, 5), thirdShown);
        QCOMPARE(printer.cell(37, 3), QStringLiteral("negative"));
        QCOMPARE(printer.cell(37, 8), QStringLiteral("A Rh+"));
        QCOMPARE(printer.cell(45, 3), QStringLiteral("Dr. Kim Hanbit"));
        QCOMPARE(printer.cell(2, 3), QStringLiteral("  MEDICAL CERTIFICATION"));
        QVERIFY(pdfText(printer.files.first()).contains(QStringLiteral("Vaccination History")));
        QVERIFY(keepPrint(printer.files.first(), "english2.pdf"));
        // The salutation as the form spells it, on paper and on screen.
        const QString salutation = QStringLiteral("To Whom It May Concern");
        QCOMPARE(printer.cell(5, 2), salutation);
        QVERIFY(pdfText(printer.files.first()).contains(salutation));
        const QList<QLabel *> labels = window.findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [&](QLabel *label) { return label->text() == salutation; }));

        // After the save: a new patient, the certifier's lines kept.
        QVERIFY(window.chartField()->text().isEmpty());
        QVERIFY(window.Text[0]->text().isEmpty());
        QCOMPARE(window.certifier().text(1, 1), QStringLiteral("Dr. Kim Hanbit"));

        // The issued list brings back every control, the issue date and sex included.
        window.certifier().setText(1, 1, "somebody else");
        window.SSDate[0]->setText("2026-12-13");
        messages.expect("저장하지 않은 입력이 있습니다. 닫을까요?", MessageAnswer::Yes);
        window.reopen(m_girl, yearNumber);
        QCOMPARE(window.Text[0]->text(), QStringLiteral("Embassy of Canada"));
        QCOMPARE(window.Text[5]->text(), QStringLiteral("A Rh+"));
        QCOMPARE(window.Text[8]->text(), QStringLiteral("Father: hypertension"));
        QCOMPARE(window.certifier().text(1, 1), QStringLiteral("Dr. Kim Hanbit"));
        QCOMPARE(window.SSDate[0]->text(), QStringLiteral("2026-12-11"));
        QCOMPARE(window.Check[1]->isChecked(), !male);
        QCOMPARE(window.s_Date().text(4, hepbLine), thirdShown);
    }

    // Another patient's Enter shows none of the first patient's doses; print-No and delete-No lose nothing.
    void nextPatientNoLossOnNo()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmDiagnose16 window;
        showActive(window);
        // The hand-off loads the child's doses, so at least one line has a second column that is
        // not empty.
        window.applyHandOff(m_girl);
        const QVector<QStringList> first = window.vaccinations().lines();
        QVERIFY(std::any_of(first.begin(), first.end(), [](const QStringList &line) { return !line.value(1).isEmpty(); }));
        window.chartField()->setText(m_adult);
        window.chartField()->setFocus();
        // Enter in the chart field loads the man. Every column after the first must then be empty,
        // with no dose left over from the child.
        QTest::keyClick(window.chartField(), Qt::Key_Return);
        for (const QStringList &line : window.vaccinations().lines())
            QVERIFY2(line.mid(1).join(QString()).isEmpty(), qPrintable(line.join(u' ')));

        window.Text[6]->setText("Typed before printing");
        // With No, nothing is saved or printed and the typed line stays.
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::No); // No: nothing stored, printed or lost
        window.DiagCom_Click(3);
        QCOMPARE(window.Text[6]->text(), QStringLiteral("Typed before printing"));

        window.yearNumberField()->clear();
        // With the year-number cleared, delete only shows this message, which needs no answer, and
        // deletes nothing.
        messages.expect("삭제할 환자를 선택해 주세요");
        window.DiagCom_Click(2);
        QVERIFY(messages.allAnswered());
        QCOMPARE(window.Text[6]->text(), QStringLiteral("Typed before printing"));
    }
};

QTEST_MAIN(TestEnglishCertificate2)
#include "tst_englishcertificate2.moc"
