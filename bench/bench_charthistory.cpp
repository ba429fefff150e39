// The chart history "3. All" of a regular patient over the large clinic's 120 monthly charts, beside the same
// reads (per month: the diagnoses, the notes and the slips of the patient) done directly with SQLite.
#include "LargeClinic.h"

#include "framework/chart/ChartHistory.h"
#include "framework/patient/PatientIdentification.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <set>
#include <string>

namespace {

// A generated clinic's first patient comes every month.
const QString &regular()
{
    static const QString chart = QStringLiteral("100001");
    return chart;
}

const QVector<qam::Visit> &visits()
{
    static const QVector<qam::Visit> list = qam::LoadVisitHistory(regular());
    return list;
}

void chartHistoryAll(benchmark::State &state)
{
    const QString latest = qam::LatestVisitMonth(QDate::currentDate().toString("yyyyMMdd"), visits());
    for (auto _ : state) {
        const QVector<qam::HistoryRow> rows = qam::ChartHistoryRows(latest, regular(), visits(), {3, 0, 0});
        benchmark::DoNotOptimize(rows.size());
    }
    std::set<QString> months;
    for (const qam::Visit &v : visits())
        months.insert(v.date.left(7));
    state.counters["months"] = double(months.size());
}

int readAll(sqlite3 *db, const char *sql, const std::string &code)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, code.c_str(), -1, SQLITE_TRANSIENT);
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
    }
    sqlite3_finalize(stmt);
    return rows;
}

void directReads(benchmark::State &state)
{
    std::set<std::string, std::greater<>> months; // the visited months, newest first
    for (const qam::Visit &v : visits())
        months.insert((v.date.mid(2, 2) + v.date.mid(5, 2)).toStdString());
    const std::string code = regular().toStdString();
    const std::string folder = bench::localPath("chart").toStdString();
    for (auto _ : state) {
        for (const std::string &month : months) {
            sqlite3 *db = nullptr;
            const std::string file = folder + "/Cht" + month + ".mdb";
            if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
                readAll(db, "SELECT * FROM dis WHERE code = ? ORDER BY sw", code);
                readAll(db, "SELECT * FROM present WHERE code = ? ORDER BY code, rowid", code);
                readAll(db, "SELECT * FROM slip WHERE code = ? ORDER BY code, rowid", code);
            }
            sqlite3_close(db);
        }
    }
}

} // namespace

BENCHMARK(chartHistoryAll)->Unit(benchmark::kMillisecond);
BENCHMARK(directReads)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runOnLargeClinic(argc, argv);
}
