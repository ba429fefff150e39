// The name index of the patient search on the large clinic's 100,000 patients beside the same query done
// directly with SQLite's C interface as a careful programmer would: an exact name and a similar-name search,
// each read to its 301-row stop.
#include "LargeClinic.h"

#include "search/PatientSearches.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

const QString &commonName()
{
    static const QString name = bench::sampleKeys("db/Person.mdb", "Person", "Nm", 10).first();
    return name;
}

void nameIndex(benchmark::State &state, bool similar)
{
    const QString text = similar ? commonName().mid(1) : commonName();
    for (auto _ : state)
        benchmark::DoNotOptimize(qam::NameIndex(qam::PatientField::Name, text, similar).size());
}

// As a careful programmer writes it: the connection kept, the statement prepared once, reset and re-bound,
// every column copied into strings.
void direct(benchmark::State &state, bool similar)
{
    const std::string path = bench::localPath("db/Person.mdb").toStdString();
    const std::string value = similar ? "%" + commonName().mid(1).toStdString() + "%" : commonName().toStdString();
    const char *sql = similar ? "SELECT code,nm,id,pnm5,pid,tel,addr1,addr2 FROM person WHERE nm LIKE ? ESCAPE '\\' "
                                "ORDER BY nm"
                              : "SELECT code,nm,id,pnm5,pid,tel,addr1,addr2 FROM person WHERE nm = ? ORDER BY nm";
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    std::vector<std::string> row;
    for (auto _ : state) {
        sqlite3_bind_text(stmt, 1, value.c_str(), int(value.size()), SQLITE_STATIC);
        int rows = 0;
        while (rows < 301 && sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            row.clear();
            for (int c = 0; c < 8; ++c) {
                const unsigned char *text = sqlite3_column_text(stmt, c);
                row.emplace_back(text ? reinterpret_cast<const char *>(text) : "");
            }
            benchmark::DoNotOptimize(row);
        }
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

} // namespace

BENCHMARK_CAPTURE(nameIndex, exact, false)->Name("Pair/NameIndexExact/program")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(direct, exact, false)->Name("Pair/NameIndexExact/floor")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(nameIndex, similar, true)->Name("Pair/NameIndexSimilar/program")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(direct, similar, true)->Name("Pair/NameIndexSimilar/floor")->Unit(benchmark::kMillisecond);
