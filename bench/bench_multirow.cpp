// A certificate of several rows (a surgery record of 200 findings lines: ten rows of 20) saved and read back
// through the certificate store, beside the same work done directly with SQLite's C interface as a careful
// programmer would: the connection kept open, statements prepared once, one write transaction that deletes the
// record's rows and inserts the new ones (every column, as the store writes them), and one ordered select.
#include "LargeClinic.h"

#include "core/store/CertificateStore.h"
#include "data/catalogue/TableCatalogue.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

// Ten rows of twenty findings each: the loop in surgeryRows stops once block * 20 reaches 200, and
// both load benchmarks expect 200 / 20 = 10 rows back.
constexpr int lines = 200, linesPerRow = 20;
// One record's identity, shared by the store side and the SQLite side so both write and read the
// same rows; the store gets year and serial joined as "20310001".
const char *const year = "2031", *const serial = "0001", *const kind = "10";

// Each row carries a key suffix "^block", a tn1 equal to its block, the seven head values, then
// twenty findings in columns tt11 to tt30. For block 3 these are findings 61 to 80, under suffix
// "^3" with tn1 3.
QVector<qam::CertificateRow> surgeryRows()
{
    const QVector<qam::RowValue> head{{"tt1", "홍길동", {}},         {"tt10", "100001", {}},
                                      {"tt31", "급성 충수염", {}},   {"tt32", "복강경 충수절제술", {}},
                                      {"tt33", "전신마취", {}},      {"tt36", "8810281234567", {}},
                                      {"tt41", "2031-01-02", {}}};
    QVector<qam::CertificateRow> rows;
    for (int block = 0; block * linesPerRow < lines; ++block) {
        // The braces fill keySuffix, tn1 and values in that order, the fields that directSave
        // later reads by name.
        qam::CertificateRow row{QStringLiteral("^%1").arg(block), block, head};
        for (int k = 1; k <= linesPerRow; ++k)
            row.values.append({QStringLiteral("tt%1").arg(10 + k),
                               QStringLiteral("수술 소견 %1번째 줄: 복막염 소견 없음").arg(block * linesPerRow + k), {}});
        rows.append(row);
    }
    return rows;
}

// Every iteration saves the same ten rows under the same record, so each save replaces what the
// previous one wrote; a reported error marks the run as skipped.
void storeSave(benchmark::State &state)
{
    const QVector<qam::CertificateRow> rows = surgeryRows();
    for (auto _ : state) {
        const qam::CertificateSave saved = qam::SaveCertificateRows(QString::fromLatin1(year) + serial, kind, false, rows);
        if (saved.error)
            state.SkipWithError("save failed");
    }
}

// The single save before the loop makes sure the record exists, so each load should return exactly
// ten rows.
void storeLoad(benchmark::State &state)
{
    qam::SaveCertificateRows(QString::fromLatin1(year) + serial, kind, false, surgeryRows());
    for (auto _ : state) {
        const QVector<qam::StoredRow> rows = qam::LoadCertificateRows(QString::fromLatin1(year) + serial, kind);
        if (rows.size() != lines / linesPerRow)
            state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(rows);
    }
}

// Opens the clinic's Diagnose file with the caller's flags. The five-second busy timeout makes a
// locked database wait rather than fail at once. The destructor closes the connection, so
// statements from prepare must be finalized before it runs.
struct Direct {
    sqlite3 *db = nullptr;
    Direct(int flags) { sqlite3_open_v2(bench::localPath("db/Diagnose.mdb").toStdString().c_str(), &db, flags, nullptr); sqlite3_busy_timeout(db, 5000); }
    ~Direct() { sqlite3_close(db); }
    sqlite3_stmt *prepare(const std::string &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        return stmt;
    }
};

// SQLITE_TRANSIENT makes SQLite copy the text, which is needed because callers pass temporaries,
// such as std::string(year), that are gone before the statement is stepped.
void bindText(sqlite3_stmt *stmt, int index, const std::string &text)
{
    sqlite3_bind_text(stmt, index, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
}

void directSave(benchmark::State &state)
{
    // The rows as the store writes them: every column, blank texts as one space, numbers 0.
    const qam::TableLayout &layout = qam::TableCatalogue::instance().layout(qam::Table::Diagnose);
    std::vector<std::vector<std::string>> rows;
    for (const qam::CertificateRow &row : surgeryRows()) {
        std::vector<std::string> values;
        for (const qam::FieldSpec &field : layout.fields) {
            // Each column starts blank, then the identity columns are filled, then any row value
            // whose column matches the name without regard to case overrides it. For block 3 the
            // key becomes "2031" + "0001" + "10" + "^3" = "2031000110^3".
            std::string value = field.type == qam::FieldType::Str ? " " : "0";
            const QString name = field.name.toLower();
            if (name == "key")
                value = std::string(year) + serial + kind + row.keySuffix.toStdString();
            else if (name == "yy")
                value = year;
            else if (name == "no")
                value = serial;
            else if (name == "sw")
                value = kind;
            else if (name == "tn1")
                value = std::to_string(row.tn1);
            // If two values share a column, the later one wins, because each match overwrites the
            // last.
            for (const qam::RowValue &v : row.values)
                if (v.column.toLower() == name)
                    value = v.text.toStdString();
            values.push_back(value);
        }
        rows.push_back(values);
    }
    // Lists every catalogue field in brackets with one ? per field; three fields a, b, c give
    // "INSERT INTO Diagnose ([a],[b],[c]) VALUES (?,?,?)".
    std::string insert = "INSERT INTO Diagnose (";
    std::string marks;
    for (int f = 0; f < layout.fields.size(); ++f) {
        insert += (f ? ",[" : "[") + layout.fields.at(f).name.toStdString() + "]";
        marks += f ? ",?" : "?";
    }
    insert += ") VALUES (" + marks + ")";
    // The connection and both statements are built once, outside the timed loop; only binding,
    // stepping and the transaction are measured.
    Direct direct(SQLITE_OPEN_READWRITE);
    sqlite3_stmt *remove = direct.prepare("DELETE FROM Diagnose WHERE yy = ? AND [no] = ? AND sw = ?");
    sqlite3_stmt *add = direct.prepare(insert);
    for (auto _ : state) {
        // BEGIN IMMEDIATE takes the write lock up front, so the delete and all ten inserts commit
        // together as one transaction instead of eleven autocommits.
        sqlite3_exec(direct.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bindText(remove, 1, year);
        bindText(remove, 2, serial);
        bindText(remove, 3, kind);
        sqlite3_step(remove);
        // Resetting lets the same prepared statement run again on the next iteration.
        sqlite3_reset(remove);
        for (const std::vector<std::string> &values : rows) {
            for (size_t f = 0; f < values.size(); ++f) {
                // Text columns are bound as text and all others as 64-bit integers. The "0"
                // default keeps std::stoll from failing on numeric columns the row does not set.
                if (layout.fields.at(int(f)).type == qam::FieldType::Str)
                    bindText(add, int(f) + 1, values[f]);
                else
                    sqlite3_bind_int64(add, int(f) + 1, std::stoll(values[f]));
            }
            // A failed insert marks the run skipped, but the loop still resets, commits and
            // carries on.
            if (sqlite3_step(add) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            sqlite3_reset(add);
        }
        sqlite3_exec(direct.db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Finalized before the Direct destructor closes the connection.
    sqlite3_finalize(add);
    sqlite3_finalize(remove);
}

// The record is written through the store first, so the floor reads the same ten rows the program
// would; ORDER BY tn1 returns them in block order 0 to 9.
void directLoad(benchmark::State &state)
{
    qam::SaveCertificateRows(QString::fromLatin1(year) + serial, kind, false, surgeryRows());
    Direct direct(SQLITE_OPEN_READONLY);
    sqlite3_stmt *select = direct.prepare("SELECT * FROM Diagnose WHERE yy = ? AND [no] = ? AND sw = ? ORDER BY tn1");
    for (auto _ : state) {
        bindText(select, 1, year);
        bindText(select, 2, serial);
        bindText(select, 3, kind);
        std::vector<std::vector<std::string>> rows;
        while (sqlite3_step(select) == SQLITE_ROW) {
            std::vector<std::string> row;
            // Every column is copied as text, and a NULL becomes an empty string.
            for (int c = 0; c < sqlite3_column_count(select); ++c) {
                const unsigned char *text = sqlite3_column_text(select, c);
                row.emplace_back(text ? reinterpret_cast<const char *>(text) : "");
            }
            rows.push_back(std::move(row));
        }
        // The reset comes after the rows are read to the end, so the next iteration starts the
        // query over with fresh bindings.
        sqlite3_reset(select);
        if (rows.size() != lines / linesPerRow)
            state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(select);
}

} // namespace

// Each program and floor pair shares a workload name, so the two results sit side by side.
BENCHMARK(storeSave)->Name("Pair/SurgeryRecordSave/program")->Unit(benchmark::kMicrosecond);
BENCHMARK(directSave)->Name("Pair/SurgeryRecordSave/floor")->Unit(benchmark::kMicrosecond);
BENCHMARK(storeLoad)->Name("Pair/SurgeryRecordLoad/program")->Unit(benchmark::kMicrosecond);
BENCHMARK(directLoad)->Name("Pair/SurgeryRecordLoad/floor")->Unit(benchmark::kMicrosecond);
