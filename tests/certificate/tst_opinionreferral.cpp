/*
 * Tests the medical opinion window FrmDiagnose0 and the referral window FrmDiagnose1; the latter
 * is held through a FrmDiagnose0 pointer, so it derives from it. Once, a patient whose pid differs
 * from id is picked, so swapped resident fields would show up in the checks. Each test hands that
 * patient to a window, then checks the filled fields, the stored diagnose columns, the printed
 * cells and the PDF text. The local reopen helper finds a number in the issued list and
 * double-clicks its row, the path a user takes. Further tests cover fields at full length, an
 * unset visit kind, the insurer lookup, and switching the referral window to a surgery record.
 */
#include "CertificateTestSupport.h"
#include "core/KoreanText.h"
#include "core/SetupLoader.h"
#include "certificates/FrmDiagnose0.h"
#include "certificates/FrmDiagnose1.h"
#include "demo/DemoClinic.h"
#include "data/engine/ClinicPaths.h"
#include "framework/certificate/IssuedListPanel.h"
#include "core/seams/Clock.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/OptionGroup.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace qam;
using namespace certificatetest;

class TestOpinionReferral : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    // Delegates to the fixture, so every path points into the clinic created in initTestCase.
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QVariantMap m_person; // a patient insured through someone else

    // Reopens a certificate of the window's kind from its issued list.
    static void reopen(CertificateWindow &window, const QString &yearNumber)
    {
        // Column 4 shows the number split after the year; for example, "20250010" matches
        // "2025-0010". Each matching row is double-clicked.
        IssuedListPanel &list = *window.issued();
        for (int r = 1; r <= list.rowCount(); ++r)
            if (list.text(4, r) == yearNumber.left(4) + "-" + yearNumber.mid(4))
                window.issued()->DiagListSpread_DblClick(1, r);
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        // pid and id differ for this patient, so a check would catch the two resident fields being
        // swapped.
        m_person = row(file("db/Person.mdb"), "select * from person where pid <> id limit 1");
        QVERIFY(!m_person.isEmpty());
    }


    void medicalOpinionStoresAndPrintsTheInsurance()
    {
        RecordingPrinter printer(file("prints0"));
        ScriptedMessages messages;
        FrmDiagnose0 window;
        const QString chart = m_person.value("code").toString();
        // The window is never shown here; the hand-off and the save run on it regardless.
        window.applyHandOff(chart);
        QCOMPARE(window.DiagText[0]->text(), m_person.value("jh5").toString());
        QCOMPARE(window.DiagText[1]->text(), m_person.value("jhnm5").toString());
        QCOMPARE(window.DiagText[2]->text(), m_person.value("jhid5").toString());
        QCOMPARE(window.DiagText[3]->text(), m_person.value("pnm5").toString());
        QCOMPARE(window.residentField()->value(), m_person.value("pid").toString());
        QCOMPARE(window.DiagText[4]->text(), m_person.value("nm").toString());
        QCOMPARE(window.patientResident->value(), m_person.value("id").toString());
        QCOMPARE(window.DiagText[5]->text(), m_person.value("addr1").toString());
        const QString number = window.yearNumberField()->value();
        QCOMPARE(number.left(4), QStringLiteral("2026"));

        // Visit kind 2 is stored as tn1 2, fills the second circle and reads back as 2 on reopen.
        window.visitKind->setValue(2);
        window.DiagSheet[1]->setText(1, 17, "마지막 줄");
        messages.expect("진료소견서를 출력 합니다.", MessageAnswer::Yes);
        // DiagCom_Click(0) takes the save path and asks whether to print.
        window.DiagCom_Click(0);
        QVERIFY(messages.allAnswered());
        QCOMPARE(messages.shown().first().title, QStringLiteral("진료소견서 출력"));

        // The key ends in "00", and sw stores the same suffix.
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {number + "00"});
        QCOMPARE(stored.value("sw").toString(), QStringLiteral("00"));
        QCOMPARE(stored.value("tt1").toString(), m_person.value("pnm5").toString());
        QCOMPARE(stored.value("tt2").toString(), m_person.value("nm").toString());
        QCOMPARE(stored.value("tt35").toString(), QStringLiteral("마지막 줄"));
        QCOMPARE(stored.value("tt36").toString(), m_person.value("jh5").toString());
        QCOMPARE(stored.value("tt39").toString(), m_person.value("pid").toString());
        QCOMPARE(stored.value("tt40").toString(), m_person.value("id").toString());
        QCOMPARE(stored.value("tt43").toString(), QStringLiteral("2026-12-12"));
        QCOMPARE(stored.value("tn1").toInt(), 2);

        QCOMPARE(printer.cell(3, 3), m_person.value("jh5").toString());
        // Here pid prints as stored, without the dash that the medical-aid letter adds.
        QCOMPARE(printer.cell(4, 5), m_person.value("pid").toString()); // as typed, without the dash
        QCOMPARE(printer.cell(5, 3), m_person.value("nm").toString());
        QCOMPARE(printer.cell(13, 3), QStringLiteral("2026-12-12 ~"));
        QCOMPARE(printer.cell(13, 6), QStringLiteral("○ 1.입원   ● 2.외래"));
        QCOMPARE(printer.cell(30, 3), QStringLiteral("마지막 줄"));
        QCOMPARE(printer.cell(32, 4), QStringLiteral("발  행  일  자:2026-12-12"));
        QVERIFY(printer.cell(34, 3).startsWith(QStringLiteral("담당의사 : ")));
        // The printed cell is either empty or free of the chart code.
        QVERIFY(printer.cell(3, 1).isEmpty() || !printer.cell(3, 1).contains(chart)); // the chart number is not printed
        QVERIFY(pdfText(printer.files.first()).contains(m_person.value("nm").toString()));

        reopen(window, number);
        QCOMPARE(window.visitKind->value(), 2);
        QCOMPARE(window.DiagSheet[1]->text(1, 17), QStringLiteral("마지막 줄"));
        // A reopened certificate's title ends with the edit suffix.
        QVERIFY(window.windowTitle().endsWith(QStringLiteral("수정")));
    }

    void everyFieldAtItsLongestPrints_data()
    {
        QTest::addColumn<bool>("referral");
        QTest::newRow("진료소견서") << false;
        QTest::newRow("진료의뢰서") << true;
    }

    void everyFieldAtItsLongestPrints()
    {
        QFETCH(bool, referral);
        RecordingPrinter printer(file(referral ? "longest1" : "longest0"));
        ScriptedMessages messages;
        // The unique_ptr owns either window through the base type, so a single test body serves
        // both.
        std::unique_ptr<FrmDiagnose0> window(referral ? new FrmDiagnose1 : new FrmDiagnose0);
        window->applyHandOff(m_person.value("code").toString());
        // Appends syllables, with a space in every sixth place, while AnsiLength of the text plus
        // 2 stays within the limit, then trims. The result fills the byte limit to within one
        // character.
        const auto longest = [](int bytes) {
            const QString syllables = QStringLiteral("가나다라마바사아자차카타파하");
            QString text;
            for (int i = 0; AnsiLength(text) + 2 <= bytes; ++i)
                text += (i % 6 == 5) ? QStringLiteral(" ") : QString(syllables.at(i % syllables.size()));
            return text.trimmed();
        };
        window->DiagText[1]->setText(longest(30));
        window->DiagText[3]->setText(longest(12));
        window->DiagText[4]->setText(longest(12));
        window->DiagText[5]->setText(longest(60));
        window->DiagText[6]->setText(longest(60));
        for (int i = 1; i <= 6; ++i) {
            window->DiagSheet[0]->setText(1, i, "M5456+");
            window->DiagSheet[0]->setText(2, i, longest(60));
        }
        // Findings rows 1 to 12 get 60-byte text, and rows 13 to 17 get 80-byte text.
        for (int i = 1; i <= 17; ++i)
            window->DiagSheet[1]->setText(1, i, longest(i <= 12 ? 60 : 80));
        window->visitKind->setValue(1);
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
        QVERIFY(window->PrintCertificate());
        const QString text = pdfText(printer.files.first()).simplified();
        // The PDF must still contain a short full-length field, the diagnosis code and the filled
        // admission circle.
        for (const QString &value : {longest(12), QString("M5456+"), QStringLiteral("● 1.입원")})
            QVERIFY2(text.contains(value), qPrintable(value));
        // The PDF is copied to the temp directory under a name that tells the two windows apart.
        QFile::remove(QDir::temp().filePath(QStringLiteral("qam-longest-diagprint%1.pdf").arg(referral ? 1 : 0)));
        QFile::copy(printer.files.first(), QDir::temp().filePath(QStringLiteral("qam-longest-diagprint%1.pdf").arg(referral ? 1 : 0)));
    }

    void neitherVisitKindPrintsBothCirclesEmpty()
    {
        RecordingPrinter printer(file("prints0b"));
        ScriptedMessages messages;
        FrmDiagnose0 window;
        window.applyHandOff(m_person.value("code").toString());
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
        QVERIFY(window.PrintCertificate());
        // With visitKind untouched, both circles print empty; the footer is "/c".
        QCOMPARE(printer.cell(13, 6), QStringLiteral("○ 1.입원   ○ 2.외래"));
        QCOMPARE(window.PrintSpread.printFooter(), QStringLiteral("/c"));
    }

    void insurerNameFromItsCode()
    {
        ScriptedMessages messages;
        FrmDiagnose0 window;
        showActive(window);
        const QVariantMap insurer = row(file("db/Johap.mdb"), "select * from johap order by code desc limit 1");
        window.DiagText[0]->setFocus();
        // The code is typed in lower case, yet the insurer is still found.
        window.DiagText[0]->setText(insurer.value("code").toString().toLower());
        window.DiagText[1]->setText("그대로");
        QTest::keyClick(window.DiagText[0], Qt::Key_Return);
        QCOMPARE(window.DiagText[1]->text(), insurer.value("nm").toString());
        QCOMPARE(QApplication::focusWidget(), window.DiagText[1]);
        // An unknown code leaves the typed name as it was.
        window.DiagText[0]->setText("99999999");
        window.DiagText[1]->setText("그대로");
        window.DiagText[0]->setFocus();
        QTest::keyClick(window.DiagText[0], Qt::Key_Return);
        QCOMPARE(window.DiagText[1]->text(), QStringLiteral("그대로"));
    }

    void referralLetterPrintsAsASurgeryRecordAndReopensSo()
    {
        RecordingPrinter printer(file("prints1"));
        ScriptedMessages messages;
        FrmDiagnose1 window;
        window.applyHandOff(m_person.value("code").toString());
        // A new referral starts as a referral letter, not as a surgery record.
        QVERIFY(!window.surgeryRecord());
        // Setting Option1[1] switches the heading and the panel text at once, before anything is
        // saved.
        window.Option1[1]->setChecked(true);
        QCOMPARE(window.headTitle->text(), QStringLiteral("수 술 기 록 부"));
        QCOMPARE(window.SSPanel13->text(), QStringLiteral("수 술 기 록"));
        const QString number = window.yearNumberField()->value();
        messages.expect("수술기록부를 출력 합니다.", MessageAnswer::Yes);
        window.DiagCom_Click(0);
        QVERIFY(messages.allAnswered());
        QCOMPARE(messages.shown().first().title, QStringLiteral("수술기록부 출력"));
        QCOMPARE(printer.cell(2, 3), QStringLiteral("      수 술 기 록 부"));
        QCOMPARE(printer.cell(21, 2), QStringLiteral("수술기록"));
        QVERIFY(printer.cell(19, 2).isEmpty());
        QCOMPARE(printer.cell(32, 5), QStringLiteral("2026-12-12"));
        // In surgery mode the date moves from column 4 to column 5 on row 32.
        QVERIFY(printer.cell(32, 4).isEmpty() || !printer.cell(32, 4).contains(QStringLiteral("2026")));
        const QVariantMap stored = row(file("db/Diagnose.mdb"), "select * from diagnose where [key] = ?", {number + "01"});
        // tn10 1 stores the surgery-record mode with the letter.
        QCOMPARE(stored.value("tn10").toInt(), 1);

        // Resetting the option leaves unsaved input, so the reopen asks to discard it and then
        // restores surgery mode from tn10.
        window.Option1[0]->setChecked(true); // the next patient's default
        messages.expect("저장하지 않은 입력이 있습니다. 닫을까요?", MessageAnswer::Yes);
        reopen(window, number);
        QVERIFY(window.surgeryRecord());
        QCOMPARE(window.headTitle->text(), QStringLiteral("수 술 기 록 부"));

        window.Option1[0]->setChecked(true); // switching changes only what prints
        messages.expect("저장한 뒤 출력합니다.", MessageAnswer::Yes);
        QVERIFY(window.PrintCertificate());
        QCOMPARE(printer.cell(2, 3), QStringLiteral("      진 료 의 뢰 서"));
        QCOMPARE(printer.cell(19, 2), QStringLiteral("환자상태 및"));
        QCOMPARE(printer.cell(23, 2), QStringLiteral("진료소견"));
        QVERIFY(printer.cell(21, 2).isEmpty());
    }
};

QTEST_MAIN(TestOpinionReferral)
#include "tst_opinionreferral.moc"
