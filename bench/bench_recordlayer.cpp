// The record layer beside the same reads and writes done directly with SQLite's C interface as a careful
// programmer would: the connection kept open, each statement prepared once, reset and re-bound, every column
// copied into strings.
#include "LargeClinic.h"

#include "core/RecordLayer.h"
#include "data/catalogue/TableCatalogue.h"

#include <QHash>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

// Describes one table for both sides: the catalogue's table id for the record layer, and the file,
// table and key column that the direct SQL is built from.
struct Target {
    int table;
    const char *file;
    const char *tableName;
    const char *keyColumn;
};

const Target person{qam::Table::Person, "db/Person.mdb", "Person", "Code"};
const Target diagnose{qam::Table::Diagnose, "db/Diagnose.mdb", "Diagnose", "Key"};

// Samples 1000 keys the first time a file is asked for and caches them by file, so every benchmark
// on a table cycles through the same keys and the sampling is never timed twice.
const QStringList &keysOf(const Target &target)
{
    static QHash<QString, QStringList> cache;
    QStringList &keys = cache[target.file];
    if (keys.isEmpty())
        keys = bench::sampleKeys(target.file, target.tableName, target.keyColumn, 1000);
    return keys;
}

// Cycles through the keys with i % size, so iteration 1000 reuses key 0. A miss marks the run
// skipped.
void recordLayerFind(benchmark::State &state, const Target &target)
{
    const QStringList &keys = keysOf(target);
    const QString path = bench::localPath(target.file);
    int i = 0;
    for (auto _ : state) {
        const bool found = qam::FindRecord(target.table, keys.at(i++ % keys.size()), path, 1);
        if (!found)
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(found);
    }
}

// The keys are converted to std::string once, before the loop, so the conversion stays out of the
// timing. For person the query reads "SELECT * FROM [Person] WHERE [Code] = ?".
void directFind(benchmark::State &state, const Target &target)
{
    const QStringList &keys = keysOf(target);
    std::vector<std::string> keyTexts;
    for (const QString &key : keys)
        keyTexts.push_back(key.toStdString());
    const std::string path = bench::localPath(target.file).toStdString();
    const std::string sql = std::string("SELECT * FROM [") + target.tableName + "] WHERE [" + target.keyColumn + "] = ?";
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    int i = 0;
    for (auto _ : state) {
        const std::string &key = keyTexts[i++ % keyTexts.size()];
        // SQLITE_STATIC is enough here because keyTexts outlives every step of the statement.
        sqlite3_bind_text(stmt, 1, key.c_str(), int(key.size()), SQLITE_STATIC);
        std::vector<std::string> row;
        // Only the first matching row is read; the reset below discards any further ones.
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const unsigned char *text = sqlite3_column_text(stmt, c);
                row.emplace_back(text ? reinterpret_cast<const char *>(text) : "");
            }
        } else {
            state.SkipWithError("not found");
        }
        benchmark::DoNotOptimize(row);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// Rewrites rows with the values they hold: found first (not timed), then saved.
void recordLayerSave(benchmark::State &state, const Target &target)
{
    const QStringList &keys = keysOf(target);
    const QString path = bench::localPath(target.file);
    int i = 0;
    for (auto _ : state) {
        const QString &key = keys.at(i++ % keys.size());
        state.PauseTiming();
        qam::FindRecord(target.table, key, path, 1);
        state.ResumeTiming();
        const int error = qam::SaveRecord(target.table, key, path, 1);
        if (error != 0)
            state.SkipWithError("save failed");
    }
}

// The program finds a row, the user edits it, then it is saved: the find is outside the timing on both sides
// (with the same pause, whose own cost is not small), the save re-finds the row in its write transaction.
void directSave(benchmark::State &state, const Target &target)
{
    const QStringList &keys = keysOf(target);
    const qam::TableLayout &layout = qam::TableCatalogue::instance().layout(target.table);
    const std::string path = bench::localPath(target.file).toStdString();
    // Sets every catalogue field by position, then adds the rowid as the last parameter; three
    // fields give "UPDATE [Person] SET [a]=?,[b]=?,[c]=? WHERE rowid = ?", which takes four
    // parameters.
    std::string update = std::string("UPDATE [") + target.tableName + "] SET ";
    for (int f = 0; f < layout.fields.size(); ++f)
        update += (f ? ",[" : "[") + layout.fields.at(f).name.toStdString() + "]=?";
    update += " WHERE rowid = ?";
    // select reads the whole row outside the timing; locate fetches only the rowid inside the
    // timed transaction.
    const std::string select = std::string("SELECT * FROM [") + target.tableName + "] WHERE [" + target.keyColumn + "] = ?";
    const std::string locate =
        std::string("SELECT rowid FROM [") + target.tableName + "] WHERE [" + target.keyColumn + "] = ?";
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt *find = nullptr;
    sqlite3_prepare_v2(db, select.c_str(), -1, &find, nullptr);
    sqlite3_stmt *seek = nullptr;
    sqlite3_prepare_v2(db, locate.c_str(), -1, &seek, nullptr);
    sqlite3_stmt *write = nullptr;
    sqlite3_prepare_v2(db, update.c_str(), -1, &write, nullptr);
    int i = 0;
    std::vector<std::string> values;
    for (auto _ : state) {
        const std::string key = keys.at(i++ % keys.size()).toStdString();
        state.PauseTiming();
        // The values as texts, as a program holding a row in memory has them.
        values.clear();
        sqlite3_bind_text(find, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(find) != SQLITE_ROW)
            state.SkipWithError("not found");
        // Copies columns by position, so this relies on SELECT * returning the table's columns in
        // the catalogue's field order.
        for (int f = 0; f < layout.fields.size(); ++f) {
            const unsigned char *text = sqlite3_column_text(find, f);
            values.emplace_back(text ? reinterpret_cast<const char *>(text) : "");
        }
        sqlite3_reset(find);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(seek, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(seek) != SQLITE_ROW)
            state.SkipWithError("not found");
        for (int f = 0; f < layout.fields.size(); ++f)
            sqlite3_bind_text(write, f + 1, values[size_t(f)].c_str(), int(values[size_t(f)].size()), SQLITE_STATIC);
        // The rowid found by seek goes into parameter fields + 1, the WHERE of the update.
        sqlite3_bind_int64(write, int(layout.fields.size()) + 1, sqlite3_column_int64(seek, 0));
        if (sqlite3_step(write) != SQLITE_DONE)
            state.SkipWithError("update failed");
        sqlite3_reset(write);
        sqlite3_reset(seek);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Every statement is finalized before sqlite3_close, which refuses to close a connection that
    // still has unfinalized statements.
    sqlite3_finalize(write);
    sqlite3_finalize(seek);
    sqlite3_finalize(find);
    sqlite3_close(db);
}

} // namespace

// BENCHMARK_CAPTURE passes the Target to the function as an extra argument; Name then replaces the
// generated name with the program and floor pair.
BENCHMARK_CAPTURE(recordLayerFind, person, person)->Name("Pair/FindPerson/program")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(directFind, person, person)->Name("Pair/FindPerson/floor")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(recordLayerFind, diagnose, diagnose)->Name("Pair/FindDiagnose/program")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(directFind, diagnose, diagnose)->Name("Pair/FindDiagnose/floor")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(recordLayerSave, person, person)->Name("Pair/SaveRecordPerson/program")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(directSave, person, person)->Name("Pair/SaveRecordPerson/floor")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(recordLayerSave, diagnose, diagnose)->Name("Pair/SaveRecordDiagnose/program")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(directSave, diagnose, diagnose)->Name("Pair/SaveRecordDiagnose/floor")->Unit(benchmark::kMicrosecond);
