#include "core/CodePick.h"
#include "core/RecordLayer.h"
#include "core/Setup.h"
#include "core/SetupLoader.h"
#include "data/catalogue/TableCatalogue.h"
#include "certificates/FrmDiagnose2.h"
#include "codedata/DiseaseTab.h"
#include "codedata/frmdata.h"
#include "demo/DemoClinic.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "core/seams/Clock.h"
#include "framework/seams/Modals.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/InputLanguage.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace qam;

class TestCodeData : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;

    static int countOf(const QString &code)
    {
        Database db;
        db.open(DisDb(), Database::Mode::ReadOnly);
        Query query(db);
        return query.exec("select count(*) from dis where code = ?", {code}) && query.next() ? query.value(0).toInt() : -1;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
    }


    void questionMarkPicksADiseaseThroughTheCodeDataWindow()
    {
        ScriptedMessages messages;
        bool sawDiseaseTab = false;
        bool pick = true;
        registerModalOpener(ModalWindow::CodeData, [&] {
            frmdata window;
            QTimer::singleShot(0, &window, [&] {
                sawDiseaseTab = window.SSTab1->currentIndex() == 2 && handOff().PickMode == 3;
                DiseaseTab &tab = *window.diseases();
                if (!pick) {
                    window.reject();
                    return;
                }
                tab.Text21->setText(QStringLiteral("고혈압"));
                tab.search(DiseaseField::NameKo);
                tab.vaSpread2_DblClick(1, 1);
            });
            window.exec();
        });
        FrmDiagnose2 window;
        window.DiagSheet[0]->setText(1, 2, "?");
        window.EnterDiagnosisCode(2);
        QVERIFY(sawDiseaseTab);
        const QString code = window.DiagSheet[0]->text(1, 2);
        QVERIFY(!code.isEmpty());
        QCOMPARE(window.DiagSheet[0]->text(2, 2), DiseaseName(code));
        QVERIFY(DiseaseName(code).contains(QStringLiteral("고혈압")));
        QCOMPARE(window.DiagSheet[0]->activeRow(), 3);

        pick = false; // closing without a pick clears the line
        window.DiagSheet[0]->setText(1, 2, "?");
        window.EnterDiagnosisCode(2);
        QVERIFY(window.DiagSheet[0]->text(1, 2).isEmpty());
        QVERIFY(window.DiagSheet[0]->text(2, 2).isEmpty());
        registerModalOpener(ModalWindow::CodeData, {});
    }

    void codesTypedInTheGridAndTheInputLanguage()
    {
        ScriptedMessages messages;
        FrmDiagnose2 window;
        Setup::setText(132, "00");
        window.DiagSheet[0]->setText(1, 1, "j00-");
        window.EnterDiagnosisCode(1);
        QCOMPARE(window.DiagSheet[0]->text(1, 1), QStringLiteral("J00-"));
        QVERIFY(window.DiagSheet[0]->text(2, 1).startsWith(QStringLiteral("(좌측)")));
        window.DiagSheet[0]->setText(1, 6, "j00");
        window.EnterDiagnosisCode(6); // the last line stays the active one
        QCOMPARE(window.DiagSheet[0]->activeRow(), 6);
        QVERIFY(!asksHangulInput(window.DiagSpread[0])); // codes are typed in English
        emit window.DiagSpread[0]->LeaveCell(1, 1, 2, 1);
        QVERIFY(asksHangulInput(window.DiagSpread[0]));
        emit window.DiagSpread[0]->LeaveCell(2, 1, 1, 2);
        QVERIFY(!asksHangulInput(window.DiagSpread[0]));
        emit window.DiagSpread[1]->LeaveCell(1, 1, 1, 2);
        QVERIFY(asksHangulInput(window.DiagSpread[1]));
        Setup::setText(132, "03");
    }

    void openingOnTheDiseaseTab()
    {
        ClearCodePick();
        handOff().PickMode = 3;
        Setup::setText(110, "YES");
        frmdata window;
        window.show();
        QCOMPARE(window.SSTab1->currentIndex(), 2);
        QTRY_COMPARE(window.focusWidget(), window.diseases()->Text21);
        ClearCodePick();
    }

    void closeTabWhileAPickIsPendingLeavesNothingPicked()
    {
        ClearCodePick();
        handOff().PickMode = 3;
        frmdata window;
        int ended = 0;
        window.setProgramEnd([&] { ++ended; });
        window.SSTab1->setCurrentIndex(8);
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QVERIFY(handOff().PickedCode.isEmpty());
        QCOMPARE(ended, 0);
        ClearCodePick();
        frmdata plain;
        plain.setProgramEnd([&] { ++ended; });
        plain.SSTab1->setCurrentIndex(8); // without a pick the close tab ends the program
        QCOMPARE(ended, 1);
    }

    void browsingTheClassification()
    {
        ClearCodePick();
        handOff().PickMode = 3;
        frmdata window;
        DiseaseTab &tab = *window.diseases();
        QVERIFY(tab.chapters.text(2, 10).startsWith(QStringLiteral("10 "))); // chapter X: diseases of breathing
        tab.vaSpread9_Click(1, 10);
        QCOMPARE(tab.ranges.activeRow(), 10);
        const QString firstBlock = tab.blocks.text(3, 1);
        QCOMPARE(firstBlock, QStringLiteral("J00-J06"));
        QVERIFY(!tab.blocks.text(1, 2).isEmpty());
        tab.vaSpread4_Click(1, 1);
        QVERIFY(tab.results.text(1, 1).startsWith(QStringLiteral("J0")));
        for (int r = 1; !tab.results.text(1, r).isEmpty(); ++r)
            QVERIFY2(tab.results.text(1, r) >= "J00" && tab.results.text(1, r) < "J07", qPrintable(tab.results.text(1, r)));
        tab.blocks.setText(3, 2, "J00-J0"); // a range that is not seven characters searches nothing
        tab.results.setText(1, 1, "kept");
        tab.vaSpread4_Click(1, 2);
        QCOMPARE(tab.results.text(1, 1), QStringLiteral("kept"));
        ClearCodePick();
    }

    void maintainingDiseases()
    {
        ScriptedMessages messages;
        ClearCodePick();
        frmdata window;
        DiseaseTab &tab = *window.diseases();
        tab.Text7->setText("Q99");
        tab.Text7_Enter();
        QCOMPARE(tab.SSPanel1->text(), QStringLiteral("신규"));
        tab.Text9->setText(QStringLiteral("시험용 병명 O'Brien"));
        tab.save(); // no English name: not saved
        QCOMPARE(countOf("Q99"), 0);
        tab.Text8->setText("Test disease 100%");
        tab.Combo3->setCurrentIndex(23);
        tab.Text10->setText("tst");
        tab.save();
        QCOMPARE(countOf("Q99"), 1);

        tab.Text7->setText("q99");
        tab.Text7_GotFocus();
        tab.Text7->setText("q99");
        tab.Text7_Enter(); // found whatever the case
        QCOMPARE(tab.SSPanel1->text(), QStringLiteral("수정"));
        QCOMPARE(tab.Text9->text(), QStringLiteral("시험용 병명 O'Brien"));
        QCOMPARE(tab.Combo3->currentIndex(), 23);
        tab.Text9->setText(QStringLiteral("바뀐 병명"));
        tab.Text7->setText("Q99");
        tab.save();
        QVERIFY(FindRecord(Table::Dis, "Q99", DisDb(), 1));
        QCOMPARE(Buffer(Table::Dis).text("Nmk"), QStringLiteral("바뀐 병명"));

        tab.Text20->setText("100%");
        tab.search(DiseaseField::NameEn); // typed wildcards match literally
        QCOMPARE(tab.results.text(1, 1), QStringLiteral("Q99"));
        QVERIFY(tab.results.text(1, 2).isEmpty());

        tab.Text7->setText("Q99");
        tab.Text8->setText("Test disease 100%");
        messages.expect("자료를 지웁니다.", MessageAnswer::Yes);
        tab.remove();
        QCOMPARE(countOf("Q99"), 0);
    }
};

QTEST_MAIN(TestCodeData)
#include "tst_frmdata.moc"
