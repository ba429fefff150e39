// The name index of the patient search on the large clinic's 100,000 patients beside the same query done
// directly with SQLite's C interface: an exact name and a similar-name search, each read to its 301-row stop.
#include "LargeClinic.h"

#include "search/PatientSearches.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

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

void direct(benchmark::State &state, bool similar)
{
    const std::string path = bench::localPath("db/Person.mdb").toStdString();
    const std::string value = similar ? "%" + commonName().mid(1).toStdString() + "%" : commonName().toStdString();
    const char *sql = similar ? "SELECT code,nm,id,pnm5,pid,tel,addr1,addr2 FROM person WHERE nm LIKE ? ESCAPE '\\' "
                                "ORDER BY nm"
                              : "SELECT code,nm,id,pnm5,pid,tel,addr1,addr2 FROM person WHERE nm = ? ORDER BY nm";
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, value.c_str(), -1, SQLITE_TRANSIENT);
        int rows = 0;
        while (rows < 301 && sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < 8; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
}

} // namespace

BENCHMARK_CAPTURE(nameIndex, exact, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(direct, exact, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(nameIndex, similar, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(direct, similar, true)->Unit(benchmark::kMillisecond);
