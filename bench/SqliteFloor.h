#pragma once

#include <map>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

// Reads as a careful programmer writes them with SQLite's C interface: each file's connection opened once and
// kept, each statement prepared once, then reset and re-bound; every column of every row copied into strings.
class SqliteFloor {
public:
    SqliteFloor() = default;
    SqliteFloor(const SqliteFloor &) = delete;
    SqliteFloor &operator=(const SqliteFloor &) = delete;
    ~SqliteFloor();

    using Rows = std::vector<std::vector<std::string>>;
    // The rows of `sql` on the clinic file `relativePath` (under the large clinic) with text parameters, at most
    // `limit` of them (0: all).
    Rows read(const std::string &relativePath, const std::string &sql, const std::vector<std::string> &values,
              int limit = 0);
    // The same, counting the rows only (each is still copied out).
    int count(const std::string &relativePath, const std::string &sql, const std::vector<std::string> &values,
              int limit = 0);

private:
    sqlite3_stmt *statement(const std::string &relativePath, const std::string &sql);

    struct File {
        sqlite3 *db = nullptr;
        std::map<std::string, sqlite3_stmt *> statements;
    };
    std::map<std::string, File> m_files;
};

} // namespace bench
