/*
 * Exercises the eyesight disability certificate window, FrmEyesight, against a demo clinic built
 * once in initTestCase. Each test plays the receptionist's path: it loads or hands off a patient,
 * types or sets fields, and presses the window's keys. ScriptedMessages answers each expected
 * dialog. RecordingPrinter captures printed cells and PDF files, and the stored diagnose row is
 * then read back. init resets the issued list's sort order before every test, so one test's
 * sorting does not carry into the next. Year-numbers are chosen per data row so stored
 * certificates do not collide.
 */
#include "certificates/FrmEyesight.h"
#include "framework/certificate/IssuedListPanel.h"
#include "framework/chart/ChartHistoryPanel.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/OptionGroup.h"
#include "CertificateTestSupport.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace qam;
using namespace certificatetest;

class TestEyesightCertificate : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    // m_patient's resident number has '2' as its seventh character and starts between 50 and 90,
    // which the hand-off test reads as female, born in the 1900s. m_other has '1' there and is
    // only used to show a different patient before a reload.
    QString m_patient, m_other;

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        // substr is 1-based, so positions 1–2 are the birth year digits and position 7 is the
        // digit after the six-digit birth part; the comparisons are string comparisons on those
        // digits.
        m_patient = row(file("db/Person.mdb"), "select code from person where substr(id, 1, 2) between '50' and '90' "
                                               "and substr(id, 7, 1) = '2' limit 1").value("code").toString();
        m_other = row(file("db/Person.mdb"), "select code from person where substr(id, 7, 1) = '1' limit 1").value("code").toString();
        QVERIFY(!m_patient.isEmpty() && !m_other.isEmpty());
    }

    void init() { IssuedListPanel::resetSortOrder(); }

    // The stored cause: a code chooses its option, any other text chooses "기타" with the text beside it.
    void storedCauseReadsBack_data()
    {
        // stored goes into column tt17. option and other are what the cause group and Text[4] must
        // show after loading. printedOther is the check-box cell for 기타. yearNumber differs per
        // row so each inserted certificate has its own key.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("printedOther");
        QTest::addColumn<QString>("yearNumber");
        QTest::newRow("traffic") << "1" << 1 << "" << "[ ]기타" << "20260771";
        QTest::newRow("congenital") << "5" << 5 << "" << "[ ]기타" << "20260772";
        QTest::newRow("other text") << "낙상 후 망막박리" << 6 << "낙상 후 망막박리" << "[V]기타" << "20260773";
        QTest::newRow("none") << "" << 0 << "" << "[ ]기타" << "20260774";
    }
    void storedCauseReadsBack()
    {
        QFETCH(QString, stored);
        QFETCH(int, option);
        QFETCH(QString, other);
        QFETCH(QString, printedOther);
        QFETCH(QString, yearNumber);
        // Kind code "19" is appended to the year-number to form the diagnose key, as the lookup in
        // the next test does. tt18 "2" is read back as purpose option 2 and printed as the 보장구지급
        // box.
        QVERIFY(insertCertificate(file("db/Diagnose.mdb"), "19", yearNumber, m_patient, {{"tt17", stored}, {"tt18", "2"}}));
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmEyesight window;
        showActive(window);
        window.yearNumberField()->setValue(yearNumber);
        window.yearNumberField()->setFocus();
        // Enter in the year-number field loads the stored certificate; the test then expects focus
        // on the name field, DiagText[0].
        QTest::keyClick(window.yearNumberField(), Qt::Key_Return);
        QCOMPARE(window.cause->value(), option);
        QCOMPARE(window.Text[4]->text(), other);
        QCOMPARE(window.purpose->value(), 2);
        QCOMPARE(QApplication::focusWidget(), window.DiagText[0]);
        messages.expect("심신장애자진단서를 출력합니다.", MessageAnswer::Yes);
        // Button 3 prints; the expected question is answered Yes, so the recording printer
        // receives the page.
        window.DiagCom_Click(3);
        QCOMPARE(printer.cell(17, 7), printedOther);
        QCOMPARE(printer.cell(17, 8), other);
        // Only stored code "1" ticks the traffic-accident box; every other row expects it blank.
        QCOMPARE(printer.cell(14, 7), option == 1 ? QStringLiteral("[V]교통사고") : QStringLiteral("[ ]교통사고"));
        QCOMPARE(printer.cell(20, 6), QStringLiteral("[V]보장구지급"));
    }

    void handOffSaveReopenWithEveryControl()
    {
        RecordingPrinter printer(file("prints"));
        ScriptedMessages messages;
        FrmEyesight window;
        showActive(window);
        QCOMPARE(window.SSTab1->currentIndex(), 1); // the issued list after a reset
        window.applyHandOff(m_patient);
        const QVariantMap person = row(file("db/Person.mdb"), "select * from person where code = ?", {m_patient});
        const QString id = person.value("id").toString().trimmed();
        QCOMPARE(window.DiagText[0]->text(), person.value("nm").toString().trimmed());
        QCOMPARE(window.DiagText[1]->text(), QStringLiteral("여"));
        // The expected birth date is "19" plus the first six resident digits split as year, month
        // and day, which holds because m_patient was chosen with a '2' seventh digit.
        QCOMPARE(window.birthDate->text(), "19" + id.left(2) + "-" + id.mid(2, 2) + "-" + id.mid(4, 2));
        QVERIFY(!window.age->value().isEmpty());
        QCOMPARE(window.MaskYear1->value(), QStringLiteral("20261212")); // today, after the reset
        const QString yearNumber = window.yearNumberField()->value();

        // The acuity lines and on, typed with keys and Enter as the form orders them.
        window.Text1[0]->setFocus();
        // Each of the eight texts is typed into whatever has focus, and Enter moves on in the
        // form's order. After the last entry, focus must have reached MaskYear1, so a change in
        // tab order fails here.
        for (const char *text : {"0.1", "0.2", "0.5", "0.6", "10도 이내", "15도 이내", "없음", "당뇨망막병증"}) {
            QWidget *focused = QApplication::focusWidget();
            typeText(focused, QString::fromUtf8(text));
            QTest::keyClick(focused, Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget(), window.MaskYear1);
        // Choosing Option[6], the 기타 cause, moves focus to its text box. The typed text is then
        // stored in tt17 in place of a code, and a reload maps it back to option 6.
        QTest::mouseClick(window.Option[6], Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(QApplication::focusWidget(), window.Text[4]);
        typeText(window.Text[4], "외상성 시신경병증");
        QTest::keyClick(window.Text[4], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.MaskYear1);
        window.MaskYear1->setValue("20190315");
        window.Text[16]->setText("63");
        window.MaskYear2->setValue("20200401");
        window.Text[18]->setText("64");
        // Option[7] sets the purpose stored as tt18 "1" and printed as the 장애상태개선 box.
        QTest::mouseClick(window.Option[7], Qt::LeftButton, {}, QPoint(5, 5));
        window.Text[5]->setText("2");
        window.Text[6]->setText("1,500,000");
        window.Text[11]->setText("양안 시력 저하로 일상생활에 상당한 제한이 있음");
        window.Text[13]->setText("3");
        window.Text[14]->setText("1");

        // Insert saves and then prints, so the save confirmation comes first and the print
        // question second; the title of the second shown message is checked below.
        messages.expect("성공적으로 저장되었습니다.");
        messages.expect("심신장애자진단서를 출력합니다.", MessageAnswer::Yes);
        QTest::keyClick(&window, Qt::Key_Insert);
        QVERIFY(messages.allAnswered());
        QCOMPARE(messages.shown().at(1).title, QStringLiteral("심신장애자진단서출력"));
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {yearNumber + "19"});
        // Dates typed as eight digits into MaskYear1 and MaskYear2 are expected in ISO form with
        // dashes; the chart code goes to tt10.
        const QList<QPair<const char *, QString>> columns{
            {"tt2", "여"}, {"tt3", "0.1"}, {"tt4", "0.2"}, {"tt5", "0.5"}, {"tt6", "0.6"}, {"tt14", "10도 이내"},
            {"tt15", "15도 이내"}, {"tt13", "없음"}, {"tt16", "당뇨망막병증"}, {"tt17", "외상성 시신경병증"},
            {"tt18", "1"}, {"tt42", "2019-03-15"}, {"tt27", "63"}, {"tt43", "2020-04-01"}, {"tt28", "64"},
            {"tt19", "2"}, {"tt20", "1,500,000"}, {"tt25", "3"}, {"tt26", "1"}, {"tt10", m_patient}};
        // Each mismatch fails with the column name, so a wrong mapping points straight at its
        // column.
        for (const auto &[column, value] : columns)
            QVERIFY2(stored.value(QString::fromLatin1(column)).toString() == value, column);

        QCOMPARE(printer.cell(5, 3), m_patient);
        // The resident number prints with a dash after its sixth digit, though the field value
        // holds digits only.
        QCOMPARE(printer.cell(8, 7), id.left(6) + "-" + id.mid(6));
        QCOMPARE(printer.cell(11, 3), QStringLiteral("0.1"));
        QCOMPARE(printer.cell(12, 6), QStringLiteral("15도 이내"));
        QCOMPARE(printer.cell(17, 7), QStringLiteral("[V]기타"));
        QCOMPARE(printer.cell(17, 8), QStringLiteral("외상성 시신경병증"));
        QCOMPARE(printer.cell(19, 4), QStringLiteral("(나이 : 63 세)"));
        QCOMPARE(printer.cell(20, 4), QStringLiteral("[V]장애상태개선"));
        QCOMPARE(printer.cell(34, 3), QStringLiteral("발 행 일 자"));
        QVERIFY(printer.cell(35, 3).startsWith(QStringLiteral("의 료  기 관 : ")));
        QVERIFY(printer.cell(38, 3).startsWith(QStringLiteral("면 허 번 호")));
        QVERIFY(pdfText(printer.files.first()).contains(QStringLiteral("심신장애자진단서")));
        QVERIFY(keepPrint(printer.files.first(), "eyesight.pdf"));
        // The caption of the cause as the form spells it, on paper and on screen.
        const QString cause = QStringLiteral("장애원인이 된 질병, 외상명");
        QCOMPARE(printer.cell(14, 2).trimmed(), cause);
        QVERIFY(pdfText(printer.files.first()).contains(QStringLiteral("장애원인이 된 질병")));
        const QList<QLabel *> labels = window.findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [&](QLabel *label) { return label->text() == cause; }));
        // An empty first acuity box shows the window was cleared for a new certificate after
        // saving.
        QVERIFY(window.Text1[0]->text().isEmpty()); // the save started a new certificate

        // Another patient shown, then the certificate loaded by its year-number: every control back, and the
        // resident number its own patient's (it is not stored).
        window.chartField()->setText(m_other);
        // Showing m_other first means the reload below must overwrite the chart field and resident
        // number with the stored patient's own values.
        window.chartEntered();
        window.yearNumberField()->setValue(yearNumber);
        window.yearNumberField()->setFocus();
        QTest::keyClick(window.yearNumberField(), Qt::Key_Return);
        QCOMPARE(window.chartField()->text(), m_patient);
        QCOMPARE(window.residentField()->value(), id);
        QCOMPARE(window.Text1[5]->text(), QStringLiteral("15도 이내"));
        QCOMPARE(window.cause->value(), 6);
        QCOMPARE(window.Text[4]->text(), QStringLiteral("외상성 시신경병증"));
        QCOMPARE(window.MaskYear2->value(), QStringLiteral("20200401"));
        QCOMPARE(window.purpose->value(), 1);
        QCOMPARE(window.Text[11]->text(), QStringLiteral("양안 시력 저하로 일상생활에 상당한 제한이 있음"));

        // The other cause's text stops at its column's 60 bytes (30 Korean characters).
        window.Text[4]->clear();
        window.Text[4]->setFocus();
        // Forty syllables are typed and thirty kept, so input beyond the column's limit is dropped
        // rather than truncated at save.
        typeText(window.Text[4], QString(40, u'가'));
        QCOMPARE(window.Text[4]->text().size(), 30);

        // The chart tab stays empty in this window.
        window.SSTab1->setCurrentIndex(2);
        // The click handler is called after changing the tab, so the history panel gets its chance
        // to fill; the empty first cell shows it does not.
        window.SSTab1_Click(2);
        QVERIFY(window.chartHistory()->ChtSp10Sheet.text(1, 1).isEmpty());

        // Delete: the question, then the row is gone and the list refreshed.
        messages.expect("를 지웁니다.", MessageAnswer::Yes);
        // F12 asks before deleting. After Yes, the row lookup has no tt1 column, which means no
        // row was found.
        QTest::keyClick(&window, Qt::Key_F12);
        QVERIFY(messages.allAnswered());
        QVERIFY(!row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {yearNumber + "19"}).contains("tt1"));
        // With the year-number cleared, delete button 2 has no certificate to act on and only
        // shows a warning.
        window.yearNumberField()->clear();
        messages.expect("삭제할 환자를 선택해 주세요");
        window.DiagCom_Click(2);
        QVERIFY(messages.allAnswered());
    }
};

QTEST_MAIN(TestEyesightCertificate)
#include "tst_eyesightcertificate.moc"
