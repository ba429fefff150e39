// Chart number Enter in the general certificate on the large clinic: the window's whole fill (patient, ten years
// of visits, the next number, the chart's diagnoses and their names, every field shown) beside the same reads done
// directly with SQLite's C interface, connections kept and statements prepared once.
#include "ChartEnter.h"
#include "LargeClinic.h"
#include "SqliteFloor.h"

#include "certificates/FrmDiagnose2.h"
#include "core/seams/Clock.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {



// The same reads as a careful programmer writes them: each file's connection kept, each statement prepared once,
// every column of every row copied out.
void directReads(benchmark::State &state)
{
    const QDate today = qam::Clock::today();
    const std::string chart = "chart/Cht" + today.toString("yyMM").toStdString() + ".mdb";
    const std::string year = std::to_string(today.year()), next = std::to_string(today.year() + 1);
    std::vector<std::string> lists;
    for (int y = today.year() - 9; y <= today.year(); ++y)
        lists.push_back("db/List" + std::to_string(y) + ".mdb");
    bench::SqliteFloor floor;
    int i = 0;
    for (auto _ : state) {
        const std::string code = bench::sampleCharts().at(i++ % bench::sampleCharts().size()).toStdString();
        floor.count("db/Person.mdb", "SELECT * FROM person WHERE code = ?", {code});
        for (const std::string &list : lists)
            floor.count(list, "SELECT code,ymd,sprice,dc,mprice,hprice,iprice,gb1,ascode,tprice,gb3,tn1,tn2,tn4 FROM list "
                              "WHERE code = ? AND tn4 <> 1 ORDER BY ymd", {code});
        floor.count("db/Diagnose.mdb", "SELECT [no] FROM diagnose WHERE [key] >= ? AND [key] < ? AND sw = '02' AND yy = ? "
                                       "ORDER BY [no] DESC LIMIT 1", {year, next, year});
        // The chart's diagnoses (the six lines of the window's grid, the codes first) and each one's name.
        const char *const chartRow = "SELECT code1,code2,code3,code4,code5,code6,* FROM dis WHERE [key] = ?";
        bench::SqliteFloor::Rows diagnoses = floor.read(chart, chartRow, {code + "^02"});
        if (diagnoses.empty())
            diagnoses = floor.read(chart, chartRow, {code + "^01"});
        for (int line = 0; !diagnoses.empty() && line < 6; ++line) {
            const std::string &disease = diagnoses.front().at(size_t(line));
            if (disease.find_first_not_of(' ') != std::string::npos
                && floor.count("db/Dis.mdb", "SELECT nmk FROM dis WHERE code = ?", {disease}) == 0)
                floor.count("db/Dis.mdb", "SELECT nmk FROM dis WHERE mycode = ?", {disease});
        }
    }
}

// Opening the general certificate window: its controls, layouts and phrase list (the issued list is read when its
// tab is first shown). No careful floor does the same work, so it is a measure, not a pair.
void windowOpen(benchmark::State &state)
{
    for (auto _ : state) {
        qam::FrmDiagnose2 window;
        benchmark::DoNotOptimize(&window);
    }
}

} // namespace

BENCHMARK(bench::windowFill)->Name("Pair/ChartEnter/program")->Unit(benchmark::kMillisecond);
BENCHMARK(directReads)->Name("Pair/ChartEnter/floor")->Unit(benchmark::kMillisecond);
BENCHMARK(windowOpen)->Name("Measure/CertificateWindowOpen")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runOnLargeClinic(argc, argv);
}
