// Chart number Enter in the general certificate on the large clinic: the window's whole fill (patient, ten years
// of visits, the next number, the chart's diagnoses and their names) beside the same reads done directly with
// SQLite's C interface.
#include "ChartEnter.h"
#include "LargeClinic.h"

#include "certificates/FrmDiagnose2.h"
#include "core/seams/Clock.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

namespace {



// Runs one query on a database opened for it, reading every column of every row.
int readAll(const std::string &file, const char *sql, const std::vector<std::string> &values)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return 0;
    }
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    for (size_t v = 0; v < values.size(); ++v)
        sqlite3_bind_text(stmt, int(v + 1), values[v].c_str(), -1, SQLITE_TRANSIENT);
    int rows = 0;
    std::vector<std::string> row;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const unsigned char *text = sqlite3_column_text(stmt, c);
            row.emplace_back(text ? reinterpret_cast<const char *>(text) : "");
        }
        benchmark::DoNotOptimize(row);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

void directReads(benchmark::State &state)
{
    const QDate today = qam::Clock::today();
    const std::string person = bench::localPath("db/Person.mdb").toStdString();
    const std::string diagnose = bench::localPath("db/Diagnose.mdb").toStdString();
    const std::string dis = bench::localPath("db/Dis.mdb").toStdString();
    const std::string chart = bench::localPath("chart/Cht" + today.toString("yyMM") + ".mdb").toStdString();
    const std::string year = std::to_string(today.year());
    std::vector<std::string> lists;
    for (int y = today.year() - 9; y <= today.year(); ++y)
        lists.push_back(bench::localPath(QStringLiteral("db/List%1.mdb").arg(y)).toStdString());
    int i = 0;
    for (auto _ : state) {
        const std::string code = bench::sampleCharts().at(i++ % bench::sampleCharts().size()).toStdString();
        readAll(person, "SELECT * FROM person WHERE code = ?", {code});
        for (const std::string &list : lists)
            readAll(list, "SELECT code,ymd,sprice,dc,mprice,hprice,iprice,gb1,ascode,tprice,gb3,tn1,tn2,tn4 FROM list "
                          "WHERE code = ? AND tn4 <> 1 ORDER BY ymd", {code});
        readAll(diagnose, "SELECT [no] FROM diagnose WHERE [key] >= ? AND [key] < ? AND sw = '02' AND yy = ? "
                          "ORDER BY [no] DESC LIMIT 1", {year, std::to_string(today.year() + 1), year});
        if (readAll(chart, "SELECT * FROM dis WHERE [key] = ?", {code + "^02"}) == 0)
            readAll(chart, "SELECT * FROM dis WHERE [key] = ?", {code + "^01"});
        readAll(dis, "SELECT nmk FROM dis WHERE code = ?", {"J00"});
    }
}

// Opening the general certificate window: its controls, layouts, phrase list and the list of every general
// certificate issued (tens of thousands on a clinic of ten years).
void windowOpen(benchmark::State &state)
{
    for (auto _ : state) {
        qam::FrmDiagnose2 window;
        benchmark::DoNotOptimize(&window);
    }
}

// A floor's query, prepared once on a connection kept open: each run binds the value, copies every column of
// every row into strings and resets. `beside` runs along in each iteration (an empty window of the same size).
void directRows(benchmark::State &state, const char *file, const char *sql, const char *value,
                const std::function<void()> &beside = {})
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(bench::localPath(QString::fromLatin1(file)).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    for (auto _ : state) {
        if (beside)
            beside();
        sqlite3_bind_text(stmt, 1, value, -1, SQLITE_STATIC);
        std::vector<std::string> rows;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const unsigned char *text = sqlite3_column_text(stmt, c);
                rows.emplace_back(text ? reinterpret_cast<const char *>(text) : "");
            }
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// The floor of opening a window: the issued list read directly and an empty window of the same size.
void directWindowOpen(benchmark::State &state)
{
    directRows(state, "db/Diagnose.mdb", "SELECT tt43, tt10, tt2, yy, [no] FROM diagnose WHERE sw = ? ORDER BY tt10",
               "02", [] {
                   QWidget window;
                   window.resize(1018, 741);
               });
}

} // namespace

BENCHMARK(bench::windowFill)->Name("windowFill")->Unit(benchmark::kMillisecond);
BENCHMARK(directReads)->Unit(benchmark::kMillisecond);
BENCHMARK(windowOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(directWindowOpen)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::runOnLargeClinic(argc, argv);
}
