// The chart history "3. All" of a regular patient over the large clinic's 120 monthly charts, beside the same
// reads (per month: the diagnoses, the notes and the slips of the patient, the columns the history shows) done
// directly with SQLite:
// - ChartHistoryAll: a view repeated in one process; both keep their connections from one view to the next.
// - ChartHistoryFirstView: the first view of a fresh process (qam_chart_history_once), both sides paying the same
//   process start and configuration load.
#include "ChartHistoryFloor.h"
#include "LargeClinic.h"

#include "framework/chart/ChartHistory.h"
#include "framework/patient/PatientIdentification.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

const QVector<qam::Visit> &visits()
{
    static const QVector<qam::Visit> list = qam::LoadVisitHistory(bench::regularPatient());
    return list;
}

void chartHistoryAll(benchmark::State &state)
{
    const QString latest = bench::latestMonth(visits());
    for (auto _ : state) {
        const QVector<qam::HistoryRow> rows = qam::ChartHistoryRows(latest, bench::regularPatient(), visits(), {3, 0, 0});
        benchmark::DoNotOptimize(rows.size());
    }
    state.counters["months"] = double(bench::visitedMonths(visits()).size());
}

void directReads(benchmark::State &state)
{
    const std::vector<std::string> months = bench::visitedMonths(visits());
    bench::SqliteHistoryFloor floor(bench::localPath("chart").toStdString());
    for (auto _ : state)
        benchmark::DoNotOptimize(floor.read(months, bench::regularPatient().toStdString()));
}

// One history in a fresh process; the child's CPU time is reported beside the wall time.
void firstView(benchmark::State &state, const char *mode)
{
    bench::firstViewInChild(state, mode, "sqlite", visits());
}

} // namespace

BENCHMARK(chartHistoryAll)->Name("Pair/ChartHistoryAll/program")->Unit(benchmark::kMillisecond);
BENCHMARK(directReads)->Name("Pair/ChartHistoryAll/floor")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstView, program, "program")->Name("Pair/ChartHistoryFirstView/program")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(firstView, floor, "floor")->Name("Pair/ChartHistoryFirstView/floor")->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runOnLargeClinic(argc, argv);
}
