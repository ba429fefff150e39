/*
 * Caches one read-only SQLite connection per clinic file and one prepared statement per SQL text
 * on it, for the object's lifetime. read binds the text parameters, steps up to the limit and
 * copies every column of each row. count calls read and returns only the number of rows.
 */
#include "SqliteFloor.h"

#include "LargeClinic.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace bench {

SqliteFloor::~SqliteFloor()
{
    // Each file's statements are finalized before its connection closes.
    for (auto &[path, file] : m_files) {
        for (auto &[sql, statement] : file.statements)
            sqlite3_finalize(statement);
        sqlite3_close(file.db);
    }
}

sqlite3_stmt *SqliteFloor::statement(const std::string &relativePath, const std::string &sql)
{
    // Map lookups create file and statement entries on first use, so a path or SQL text seen again
    // reuses the cached handle.
    File &file = m_files[relativePath];
    if (!file.db) {
        const std::string path = localPath(QString::fromStdString(relativePath)).toStdString();
        sqlite3_open_v2(path.c_str(), &file.db, SQLITE_OPEN_READONLY, nullptr);
        // Waits up to 5000 ms on a locked file instead of failing at once.
        sqlite3_busy_timeout(file.db, 5000);
    }
    sqlite3_stmt *&prepared = file.statements[sql];
    if (!prepared)
        sqlite3_prepare_v2(file.db, sql.c_str(), int(sql.size()), &prepared, nullptr);
    return prepared;
}

SqliteFloor::Rows SqliteFloor::read(const std::string &relativePath, const std::string &sql,
                                    const std::vector<std::string> &values, int limit)
{
    sqlite3_stmt *stmt = statement(relativePath, sql);
    Rows rows;
    if (!stmt)
        return rows;
    for (size_t v = 0; v < values.size(); ++v)
        sqlite3_bind_text(stmt, int(v + 1), values[v].c_str(), int(values[v].size()), SQLITE_STATIC);
    const int columns = sqlite3_column_count(stmt);
    // The limit is checked before stepping, so a limit of 3 stops after the third row without
    // stepping a fourth.
    while ((limit <= 0 || int(rows.size()) < limit) && sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<std::string> &row = rows.emplace_back();
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            row.emplace_back(text ? text : "", size_t(sqlite3_column_bytes(stmt, c)));
        }
    }
    // Resetting makes the cached statement ready to be bound again on its next use.
    sqlite3_reset(stmt);
    return rows;
}

int SqliteFloor::count(const std::string &relativePath, const std::string &sql, const std::vector<std::string> &values,
                       int limit)
{
    const Rows rows = read(relativePath, sql, values, limit);
    benchmark::DoNotOptimize(rows.data());
    return int(rows.size());
}

} // namespace bench
