// The small things a receptionist meets in every certificate window: resident numbers kept with their dash,
// grids that take another line after a certificate is opened again, and diagnosis lines that all show.
#include "CertificateTestSupport.h"
#include "KindWindows.h"
#include "certificates/FrmDiagnose11.h"
#include "certificates/FrmDiagnose3.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/MaskedField.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <memory>

using namespace qam;
using namespace certificatetest;

namespace {
const QString dashedResident = QStringLiteral("800101-1234567");
const QString residentDigits = QStringLiteral("8001011234567");

// Lines of a grid that do not show whole in its viewport without scrolling.
int hiddenLines(SheetView *grid)
{
    const int shown = grid->viewport()->height();
    int hidden = 0;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        if (grid->verticalHeader()->sectionPosition(row) + grid->verticalHeader()->sectionSize(row) > shown)
            ++hidden;
    return hidden;
}
} // namespace

class TestEntryDetails : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QString m_chart;

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        m_chart = row(file("db/Person.mdb"), "select code from person order by code limit 1").value("code").toString();
        QVERIFY(!m_chart.isEmpty());
    }

    // A value given as the field shows it keeps each literal once; digits alone are laid into the mask.
    void masksTakeAValueInItsShownForm_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits") << "######-#######" << residentDigits << dashedResident;
        QTest::newRow("with its dash") << "######-#######" << dashedResident << dashedResident;
        QTest::newRow("any character places") << "&&&&&&-&&&&&&&" << dashedResident << dashedResident;
        QTest::newRow("year-number as printed") << "####-####" << "2026-0012" << "2026-0012";
        QTest::newRow("short") << "####-##-##" << "202612" << "2026-12";
    }
    void masksTakeAValueInItsShownForm()
    {
        QFETCH(QString, mask);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(MaskedField::formatted(mask, value), shown);
        MaskedField field(mask);
        field.setValue(value);
        QCOMPARE(MaskedField::formatted(mask, field.value()), shown);
    }

    // Some patient records keep the resident number with its dash: every window shows and prints it whole.
    void aResidentNumberKeptWithItsDashShowsWhole_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : allKinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }
    void aResidentNumberKeptWithItsDashShowsWhole()
    {
        QFETCH(QString, kind);
        Database db;
        QVERIFY(db.open(file("db/Person.mdb"), Database::Mode::ReadWrite));
        const QVariantMap before = row(file("db/Person.mdb"), "select id, pid from person where code = ?", {m_chart});
        QCOMPARE(db.execute("update person set id = ?, pid = ? where code = ?", {dashedResident, dashedResident, m_chart}), 1);
        ScriptedMessages messages;
        messages.allowUnexpected();
        std::unique_ptr<CertificateWindow> window(openKind(kind));
        showActive(*window);
        window->chartField()->setText(m_chart);
        window->chartField()->setFocus();
        pressKeyInFocus(Qt::Key_Return);
        db.execute("update person set id = ?, pid = ? where code = ?", {before.value("id"), before.value("pid"), m_chart});
        QList<MaskedField *> residents;
        for (MaskedField *field : window->findChildren<MaskedField *>())
            if (field->mask().size() == 14 && field->isVisibleTo(window.get()) && !field->value().isEmpty())
                residents.append(field);
        for (MaskedField *field : residents) {
            QCOMPARE(field->displayText(), dashedResident);
            QCOMPARE(field->value(), residentDigits);
        }
    }

    // Once a certificate is stored and printed, the next patient's chart number is typed over the last one.
    void theNextChartNumberIsTypedOverTheLast()
    {
        ScriptedMessages messages;
        FrmDiagnose3 window;
        showActive(window);
        window.applyHandOff(m_chart);
        messages.expect(QStringLiteral("상해진단서를 출력 합니다."), MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_Insert);
        settle();
        QVERIFY(messages.allAnswered());
        QVERIFY(window.chartField()->hasFocus());
        typeKeys(QStringLiteral("100002"));
        QCOMPARE(window.chartField()->text(), QStringLiteral("100002"));
    }

    // A sequela certificate opened again has the blank lines of a new one below what it stored, and its
    // treatment grid takes one more on Enter on its last line, as the other growing grids do.
    void aReopenedSequelaCertificateTakesNewLines()
    {
        ScriptedMessages messages;
        messages.allowUnexpected();
        FrmDiagnose11 window;
        showActive(window);
        window.applyHandOff(m_chart);
        const QString yearNumber = window.yearNumberField()->value();
        window.treatment().setText(1, 1, QStringLiteral("치료경과"));
        window.motion().setText(1, 1, QStringLiteral("운동범위"));
        messages.expect(QStringLiteral("후유장애진단서를 출력 합니다."), MessageAnswer::No);
        QTest::keyClick(&window, Qt::Key_Insert);
        settle();
        window.reopen(m_chart, MaskedField::formatted("####-####", yearNumber));
        QCOMPARE(window.motion().text(1, 1), QStringLiteral("운동범위"));
        QCOMPARE(window.motion().maxRows(), FrmDiagnose11::printedLines);
        QCOMPARE(window.diagnoses().maxRows(), FrmDiagnose11::printedLines);
        Sheet &treatment = window.treatment();
        QCOMPARE(treatment.maxRows(), FrmDiagnose11::linesPerBlock);
        window.DiagSpread[1]->setFocus();
        treatment.setActiveCell(1, treatment.maxRows());
        typeKeys(QStringLiteral("끝줄"));
        pressKeyInFocus(Qt::Key_Return);
        QCOMPARE(treatment.maxRows(), FrmDiagnose11::linesPerBlock + 1);
        QCOMPARE(window.DiagSpread[1]->activeRow(), FrmDiagnose11::linesPerBlock + 1);
        QCOMPARE(treatment.text(1, FrmDiagnose11::linesPerBlock), QStringLiteral("끝줄"));
    }

    // Every diagnosis line a kind takes shows without scrolling, so nothing prints that the user did not see.
    void everyDiagnosisLineShows_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : allKinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }
    void everyDiagnosisLineShows()
    {
        QFETCH(QString, kind);
        ScriptedMessages messages;
        messages.allowUnexpected();
        std::unique_ptr<CertificateWindow> window(openKind(kind));
        showActive(*window);
        window->applyHandOff(m_chart);
        if (window->DiagSpread.isEmpty() || !window->DiagSpread[0]->isVisibleTo(window.get()))
            QSKIP("this kind has no diagnosis grid");
        SheetView *grid = window->DiagSpread[0];
        QCOMPARE(hiddenLines(grid), 0);
    }
};

QTEST_MAIN(TestEntryDetails)
#include "tst_entrydetails.moc"
