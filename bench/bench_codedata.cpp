// The code data window's "contains" searches on the large clinic (50,000 fee items, some 30,000 post codes)
// through the routines the tabs call, the fee search with the window's default options and without, beside the same work done directly with SQLite's C interface as a careful
// programmer would: the connection kept open, the statement prepared once, every shown column copied out.
#include "LargeClinic.h"

#include "codedata/FeeItems.h"
#include "codedata/PostCodes.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

const char *const feeName = "진찰료 1";    // about a tenth of the consultations, past the 500 shown
const char *const roadName = "희망로";     // one road of every area

// `ownOnly`: the window opens with "자기수가만" ticked, so a search first narrows to the clinic's own items.
void storeFeeContains(benchmark::State &state, bool ownOnly)
{
    qam::FeeSearch search;
    search.nameKo = QString::fromUtf8(feeName);
    search.ownOnly = ownOnly;
    std::size_t rows = 0;
    for (auto _ : state) {
        const qam::FeeSearchResult found = qam::SearchFeeItems(qam::FeeTrigger::NameKo, search, qam::FeeGrid::Items);
        rows = std::size_t(found.rows.size());
        benchmark::DoNotOptimize(found);
    }
    state.counters["rows"] = double(rows);
}

void storePostContains(benchmark::State &state)
{
    std::size_t rows = 0;
    for (auto _ : state) {
        const QVector<qam::PostRow> found = qam::SearchPostCodes(qam::PostField::Address, QString::fromUtf8(roadName));
        rows = std::size_t(found.size());
        benchmark::DoNotOptimize(found);
    }
    state.counters["rows"] = double(rows);
}

// Runs a prepared search with one bound pattern (and a row limit when given) and copies every column as text.
void direct(benchmark::State &state, const char *database, const std::string &sql, const std::string &pattern, int limit)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(bench::localPath(database).toStdString().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    std::size_t count = 0;
    for (auto _ : state) {
        sqlite3_bind_text(stmt, 1, pattern.c_str(), int(pattern.size()), SQLITE_STATIC);
        if (limit > 0)
            sqlite3_bind_int(stmt, 2, limit + 1);
        std::vector<std::vector<std::string>> rows;
        while (sqlite3_step(stmt) == SQLITE_ROW && (limit <= 0 || int(rows.size()) < limit)) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
                row.emplace_back(text ? text : "");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(stmt);
        count = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(count);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

void directFeeContains(benchmark::State &state, bool ownOnly)
{
    std::string columns = "code,ycode5,nmk5,nme5,br1,br2,br3,br4,br5,unit,tt1,tt2,tt3";
    for (int i = 1; i <= 5; ++i)
        columns += ",pcode" + std::to_string(i);
    for (int i = 1; i <= 5; ++i)
        columns += ",dcode" + std::to_string(i);
    columns += ",jk5,price15,price25,price35,price45,price55,tn1";
    if (ownOnly) {
        // A careful programmer indexes the own items in code order.
        sqlite3 *db = nullptr;
        sqlite3_open_v2(bench::localPath("db/Medi.mdb").toStdString().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "CREATE INDEX IF NOT EXISTS Medi_OwnCode ON Medi (Tn1, Code)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    direct(state, "db/Medi.mdb",
           "select " + columns + " from medi where nmk5 like ? escape '\\'" + (ownOnly ? " and tn1 = 1" : "")
               + " order by code limit ?",
           std::string("%") + feeName + "%", qam::feeSearchLimit);
}

void directPostContains(benchmark::State &state)
{
    direct(state, "db/Post.mdb", "select code,nm,tt2 from post where nm like ? escape '\\' order by code",
           std::string("%") + roadName + "%", 0);
}

} // namespace

BENCHMARK_CAPTURE(storeFeeContains, ownOnly, true)->Name("Pair/FeeSearchOwnOnly/program")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(directFeeContains, ownOnly, true)->Name("Pair/FeeSearchOwnOnly/floor")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(storeFeeContains, all, false)->Name("Pair/FeeSearch/program")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(directFeeContains, all, false)->Name("Pair/FeeSearch/floor")->Unit(benchmark::kMillisecond);
BENCHMARK(storePostContains)->Name("Pair/PostSearch/program")->Unit(benchmark::kMillisecond);
BENCHMARK(directPostContains)->Name("Pair/PostSearch/floor")->Unit(benchmark::kMillisecond);
