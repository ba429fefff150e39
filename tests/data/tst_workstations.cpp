#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "support/TempClinic.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <memory>

using namespace qam;

namespace {
constexpr int workstations = 4, certificatesEach = 250;
const QString kind = QStringLiteral("02");

struct Issued {
    QString yearNumber;
    QString chart;
};

// A workstation issuing `count` certificates tagged `tag` on the clinic.
std::unique_ptr<QProcess> startWorkstation(const TempClinic &clinic, int count, const QString &tag)
{
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral(CERTIFICATE_WRITER),
                   {clinic.root(), clinic.serverConnection(), QString::number(count), kind, tag});
    process->waitForStarted();
    return process;
}

// The saves a workstation reported so far (whole lines only).
void collect(QProcess &process, QVector<Issued> &issued)
{
    while (process.canReadLine()) {
        const QStringList parts = QString::fromUtf8(process.readLine()).trimmed().split(u' ');
        if (parts.size() == 2)
            issued.append({parts.at(0), parts.at(1)});
    }
}

// Every stored certificate of the kind: year-number -> chart.
QHash<QString, QString> stored(const TempClinic &clinic, int *rows)
{
    QHash<QString, QString> certificates;
    *rows = 0;
    Database db;
    Query query(db);
    if (!db.open(clinic.path(QStringLiteral("db/Diagnose.mdb")), Database::Mode::ReadOnly)
        || !query.exec(QStringLiteral("select yy, [no], tt10 from diagnose where sw = ?"), {kind}))
        return certificates;
    while (query.next()) {
        ++*rows;
        certificates.insert(query.text(0) + query.text(1), query.text(2));
    }
    return certificates;
}
} // namespace

// Workstations issuing certificates of one kind on one clinic at the same time: every number once, every
// certificate kept, none overwritten; on both engines (the server for a clinic's several workstations, WAL files
// for several programs on one machine).
class TestWorkstations : public QObject {
    Q_OBJECT

    static void verify(const TempClinic &clinic, const QVector<Issued> &issued, int expectedAtLeast)
    {
        QSet<QString> numbers;
        for (const Issued &save : issued) {
            QVERIFY2(!numbers.contains(save.yearNumber), qPrintable(QStringLiteral("given twice: ") + save.yearNumber));
            numbers.insert(save.yearNumber);
        }
        QVERIFY(issued.size() >= expectedAtLeast);
        int rows = 0;
        const QHash<QString, QString> certificates = stored(clinic, &rows);
        for (const Issued &save : issued)
            QCOMPARE(certificates.value(save.yearNumber), save.chart); // present, and still its own
        // A workstation killed between its commit and its report may leave one certificate it never reported.
        QVERIFY2(rows >= issued.size() && rows <= issued.size() + 1, qPrintable(QString::number(rows)));
        QCOMPARE(certificates.size(), rows);
    }

    // An empty certificate database, and every workstation set going on it.
    static std::vector<std::unique_ptr<QProcess>> startAllWorkstations(TempClinic &clinic)
    {
        clinic.createDatabase(QStringLiteral("db/Diagnose.mdb"), QStringLiteral("Diagnose"));
        std::vector<std::unique_ptr<QProcess>> running;
        for (int w = 0; w < workstations; ++w)
            running.push_back(startWorkstation(clinic, certificatesEach, QStringLiteral("w%1").arg(w)));
        return running;
    }

private slots:
    void initTestCase_data() { TempClinic::addEngineRows(); }

    void fourWorkstationsIssueDistinctNumbers()
    {
        ENGINE_CLINIC(clinic);
        std::vector<std::unique_ptr<QProcess>> running = startAllWorkstations(clinic);
        QVector<Issued> issued;
        for (auto &process : running) {
            QVERIFY(process->waitForFinished(300000));
            QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
            collect(*process, issued);
        }
        QCOMPARE(issued.size(), workstations * certificatesEach);
        verify(clinic, issued, workstations * certificatesEach);
        int rows = 0;
        stored(clinic, &rows);
        QCOMPARE(rows, workstations * certificatesEach);
    }

    // One workstation killed outright in the middle and started again: every save it had reported is there.
    void aKilledWorkstationLosesNoReportedSave()
    {
        ENGINE_CLINIC(clinic);
        std::vector<std::unique_ptr<QProcess>> running = startAllWorkstations(clinic);
        QVector<Issued> issued;
        QProcess &victim = *running.front();
        QElapsedTimer waited;
        waited.start();
        QVector<Issued> beforeKill;
        while (beforeKill.size() < 40 && waited.elapsed() < 120000 && victim.state() == QProcess::Running) {
            victim.waitForReadyRead(100);
            collect(victim, beforeKill);
        }
        QVERIFY2(beforeKill.size() >= 40, "the workstation did not get going");
        victim.kill(); // SIGKILL: no chance to finish the save under way
        QVERIFY(victim.waitForFinished(30000));
        collect(victim, beforeKill);
        issued += beforeKill;
        running.push_back(startWorkstation(clinic, certificatesEach - int(beforeKill.size()), QStringLiteral("r0")));
        for (size_t i = 1; i < running.size(); ++i) {
            QVERIFY(running[i]->waitForFinished(300000));
            QVERIFY2(running[i]->exitCode() == 0, running[i]->readAllStandardError().constData());
            collect(*running[i], issued);
        }
        verify(clinic, issued, workstations * certificatesEach);
    }
};

QTEST_GUILESS_MAIN(TestWorkstations)
#include "tst_workstations.moc"
