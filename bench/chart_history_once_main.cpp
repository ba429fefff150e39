// One chart history "3. All" of the large clinic's regular patient in a fresh process, for the first-view
// benchmarks: qam_chart_history_once program|floor sqlite|server MONTH VISIT-DATE...
// "program" runs the program's reading, "floor" the same reads done directly (SQLite, or libpq on the server
// QAM_BENCH_SERVER names). Both load the clinic's configuration first (QAM_BENCH_CLINIC). Exits 0 when rows were
// read.
#include "ChartHistoryFloor.h"
#include "LargeClinic.h"

#include "core/SetupLoader.h"
#include "data/engine/DatabaseServer.h"
#include "framework/chart/ChartHistory.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: qam_chart_history_once program|floor sqlite|server MONTH VISIT-DATE...\n");
        return 2;
    }
    const bool floor = arguments.at(0) == QStringLiteral("floor");
    const bool server = arguments.at(1) == QStringLiteral("server");
    const QByteArray connection = qgetenv("QAM_BENCH_SERVER");
    bench::largeClinicRoot();
    qam::LoadSetup();
    if (server)
        qam::DatabaseServer::setConnection(QString::fromLocal8Bit(connection));
    const QVector<qam::Visit> visits = bench::visitsOf(arguments.mid(3));
    const std::string patient = bench::regularPatient().toStdString();
    qsizetype rows = 0;
    if (!floor) {
        rows = qam::ChartHistoryRows(arguments.at(2), bench::regularPatient(), visits, {3, 0, 0}).size();
    } else if (!server) {
        bench::SqliteHistoryFloor direct(bench::localPath(QStringLiteral("chart")).toStdString());
        rows = direct.read(bench::visitedMonths(visits), patient);
    } else {
        bench::ServerHistoryFloor direct(connection.toStdString());
        rows = direct.connected() ? direct.read(bench::visitedMonths(visits), patient) : 0;
    }
    return rows > 0 ? 0 : 1;
}
