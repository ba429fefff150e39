/*
 * Checks when each of the kinds 03, 08, 09 and 17 fills its first diagnosis line from a patient's
 * December chart: after the chart is entered, after a new year-number is entered, and after the
 * year-number of a stored certificate is entered. initTestCase picks one patient with a disease
 * code in that chart, and importSwitches runs the three steps for each kind from a data table.
 * theHearingCertificateTakesTheChartsNames compares kinds 09 and 08 on the names they write after
 * the chart's own name has been changed.
 */
#include "framework/widgets/MaskedField.h"
#include "CertificateTestSupport.h"
#include "KindWindows.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>

using namespace qam;
using namespace certificatetest;

// When each grid kind fills its diagnosis lines from the patient's chart of the month.
class TestChartImport : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    // A path inside the demo clinic's files, given relative to its root.
    QString file(const QString &relative) const { return m_clinic.file(relative); }
    QString m_chart;     // a patient with diagnoses in this month's chart
    QString m_chartCode; // the first of them


private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        // The first patient whose chart line holds a non-blank disease code; the code is trimmed
        // and upper-cased as the grid is expected to show it.
        const QVariantMap chart = row(file("chart/Cht2612.mdb"), "select code, code1 from dis where trim(code1) <> '' limit 1");
        m_chart = chart.value("code").toString();
        m_chartCode = chart.value("code1").toString().trimmed().toUpper();
        QVERIFY(!m_chart.isEmpty() && !m_chartCode.isEmpty());
    }

    void importSwitches_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("firstCode"); // "chart": the chart's first code; "" none; else as stored
        // Each kind with whether entering the chart alone fills the grid; for 09 it does not.
        const QList<QPair<QString, bool>> kinds{{"03", true}, {"08", true}, {"09", false}, {"17", true}};
        for (const auto &[kind, onChart] : kinds) {
            // Three rows per kind: the chart just entered, a new year-number, and a year-number
            // already stored.
            QTest::addRow("%s chart entered", qPrintable(kind)) << kind << "chart" << (onChart ? "chart" : "");
            QTest::addRow("%s new year-number", qPrintable(kind)) << kind << "new" << "chart";
            QTest::addRow("%s stored year-number", qPrintable(kind)) << kind << "stored" << "Z999";
        }
    }
    void importSwitches()
    {
        QFETCH(QString, kind);
        QFETCH(QString, step);
        QFETCH(QString, firstCode);
        ScriptedMessages messages;
        messages.allowUnexpected(); // a patient outside medical aid is warned about in kind 17
        std::unique_ptr<CertificateWindow> window(openKind(kind));
        showActive(*window);
        window->chartField()->setText(m_chart);
        window->chartEntered();
        if (step != "chart") {
            // The grid is emptied first, so a code found afterwards was placed by the year-number
            // step and not left over from the chart.
            window->DiagSheet[0]->clearBlockText(-1, -1, -1, -1);
            // A stored number is built from "202611" and the kind, e.g. "20261108" for kind 08;
            // "20261201" is the new one, whose grid the test expects filled from the chart.
            const QString yearNumber = step == "stored" ? "202611" + kind : "20261201";
            if (step == "stored")
                QVERIFY(insertCertificate(file("db/Diagnose.mdb"), kind, yearNumber, m_chart,
                                          {{"tt3", "Z999"}, {"tt13", "보관된 상병"}}));
            window->yearNumberField()->setValue(yearNumber);
            window->yearNumberEntered();
        }
        const QString code = window->DiagSheet[0]->text(1, 1);
        QCOMPARE(code, firstCode == "chart" ? m_chartCode : firstCode);
    }

    // Kind 09 writes the chart's own names, whatever name language is chosen; kind 08 follows the choice.
    void theHearingCertificateTakesTheChartsNames()
    {
        Database db;
        QVERIFY(db.open(file("chart/Cht2612.mdb"), Database::Mode::ReadWrite));
        // The chart's names are changed so the chart's own name can be told apart from a name
        // taken from elsewhere.
        QVERIFY(db.execute("update dis set nm1 = 'chart own name' where code = ?", {m_chart}) > 0);
        db.close();
        ScriptedMessages messages;
        FrmDiagnose9 hearing;
        FrmDiagnose8 military;
        // Both windows go through the same steps with the same chart and year-number.
        for (CertificateWindow *window : {static_cast<CertificateWindow *>(&hearing), static_cast<CertificateWindow *>(&military)}) {
            showActive(*window);
            QVERIFY(window->Option_Mode[1]->isChecked()); // Korean names chosen
            window->chartField()->setText(m_chart);
            window->chartEntered();
            window->yearNumberField()->setValue("20261202");
            window->yearNumberEntered();
        }
        // Kind 09 writes the chart's own name even with Korean names chosen.
        QCOMPARE(hearing.DiagSheet[0]->text(2, 1), QStringLiteral("chart own name"));
        QCOMPARE(military.DiagSheet[0]->text(1, 1), m_chartCode);
        // Kind 08 takes the chart's code but not the chart's own name.
        QVERIFY(military.DiagSheet[0]->text(2, 1) != QStringLiteral("chart own name"));
    }
};

// QTEST_MAIN gives the test program its main, which runs every private slot as a test.
QTEST_MAIN(TestChartImport)
#include "tst_chartimport.moc"
