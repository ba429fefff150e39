#pragma once

#include "framework/patient/PatientIdentification.h"

#include <QStringList>
#include <QVector>

#include <map>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
typedef struct pg_conn PGconn;
namespace benchmark {
class State;
}

// The chart history "3. All" of the large clinic's regular patient (who comes every month), and the same reads
// done directly as a careful programmer writes them, for the benchmarks' floors.
namespace bench {

const QString &regularPatient();

// The month (YYYYMM) the history opens on: the latest visit's.
QString latestMonth(const QVector<qam::Visit> &visits);
// The visited months ("YYMM", as the chart files and schemas name them), newest first.
std::vector<std::string> visitedMonths(const QVector<qam::Visit> &visits);
// Visits written as their dates on a command line, and back.
QStringList visitDates(const QVector<qam::Visit> &visits);
QVector<qam::Visit> visitsOf(const QStringList &dates);

// One history "3. All" in a fresh process (qam_chart_history_once beside the benchmark), as the program reads it
// (`mode` "program") or as the floor does ("floor"), on the large clinic's files (`backend` "sqlite") or its
// server ("server", QAM_BENCH_SERVER). The child's CPU time is reported as the counter child_cpu_ms.
void firstViewInChild(benchmark::State &state, const char *mode, const char *backend, const QVector<qam::Visit> &visits);

// Per month, the diseases, the notes and the slips of a patient ("?"), with the columns the history shows.
const std::vector<std::string> &monthStatements();

// Each month's chart file opened read-only and its statements prepared at the first read, kept until the end;
// every column of every row is copied into strings.
class SqliteHistoryFloor {
public:
    explicit SqliteHistoryFloor(std::string chartFolder) : m_folder(std::move(chartFolder)) {}
    ~SqliteHistoryFloor();
    SqliteHistoryFloor(const SqliteHistoryFloor &) = delete;
    SqliteHistoryFloor &operator=(const SqliteHistoryFloor &) = delete;

    // The rows read over the months.
    int read(const std::vector<std::string> &months, const std::string &patient);

private:
    struct MonthFile {
        sqlite3 *db = nullptr;
        std::vector<sqlite3_stmt *> statements;
    };
    MonthFile *open(const std::string &month);

    std::string m_folder;
    std::map<std::string, MonthFile> m_files;
};

// The same on the clinic's server: one connection kept, each month's statements (on its schema) prepared at the
// first read, every column of every row copied into strings.
class ServerHistoryFloor {
public:
    explicit ServerHistoryFloor(const std::string &connection);
    ~ServerHistoryFloor();
    ServerHistoryFloor(const ServerHistoryFloor &) = delete;
    ServerHistoryFloor &operator=(const ServerHistoryFloor &) = delete;

    bool connected() const;
    int read(const std::vector<std::string> &months, const std::string &patient);

private:
    PGconn *m_connection;
    std::map<std::string, std::string> m_statements; // text -> prepared name
};

} // namespace bench
