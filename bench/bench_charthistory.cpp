// The chart history "3. All" of a regular patient over the large clinic's 120 monthly charts, beside the same
// reads (per month: the diagnoses, the notes and the slips of the patient) done directly with SQLite. Both keep
// their connections from one view to the next.
#include "LargeClinic.h"

#include "framework/chart/ChartHistory.h"
#include "framework/patient/PatientIdentification.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <set>
#include <string>
#include <vector>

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

// One month's file with its three statements, opened and prepared at the first read and kept.
struct MonthFile {
    sqlite3 *db = nullptr;
    sqlite3_stmt *statements[3] = {};
};

int readAll(sqlite3_stmt *stmt, const std::string &code)
{
    sqlite3_bind_text(stmt, 1, code.c_str(), int(code.size()), SQLITE_STATIC);
    int rows = 0;
    std::vector<std::string> row;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        row.clear();
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const unsigned char *text = sqlite3_column_text(stmt, c);
            row.emplace_back(text ? reinterpret_cast<const char *>(text) : "");
        }
        benchmark::DoNotOptimize(row);
    }
    sqlite3_reset(stmt);
    return rows;
}

// The same reads as a careful programmer writes them: each month's connection kept, its statements prepared
// once, reset and re-bound, every column copied into strings.
void directReads(benchmark::State &state)
{
    static const char *const sql[3] = {"SELECT * FROM dis WHERE code = ? ORDER BY sw",
                                       "SELECT * FROM present WHERE code = ? ORDER BY code, rowid",
                                       "SELECT * FROM slip WHERE code = ? ORDER BY code, rowid"};
    std::set<std::string, std::greater<>> months; // the visited months, newest first
    for (const qam::Visit &v : visits())
        months.insert((v.date.mid(2, 2) + v.date.mid(5, 2)).toStdString());
    const std::string code = regular().toStdString();
    const std::string folder = bench::localPath("chart").toStdString();
    std::map<std::string, MonthFile> files;
    for (auto _ : state) {
        for (const std::string &month : months) {
            MonthFile &file = files[month];
            if (!file.db) {
                const std::string path = folder + "/Cht" + month + ".mdb";
                if (sqlite3_open_v2(path.c_str(), &file.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
                    continue;
                for (int s = 0; s < 3; ++s)
                    sqlite3_prepare_v2(file.db, sql[s], -1, &file.statements[s], nullptr);
            }
            for (sqlite3_stmt *statement : file.statements)
                readAll(statement, code);
        }
    }
    for (auto &[month, file] : files) {
        for (sqlite3_stmt *statement : file.statements)
            sqlite3_finalize(statement);
        sqlite3_close(file.db);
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
