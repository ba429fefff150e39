/*
 * Times one chart history view in a child process, and reads the same per-month rows directly from
 * SQLite chart files or from a PostgreSQL server. firstViewInChild starts qam_chart_history_once
 * with the mode, the backend, the latest month and every visit date, and reports the CPU time the
 * child used. Both floor classes walk the given months and run the three monthStatements queries
 * with the patient as their only parameter. They copy every column into strings and return the row
 * total. The SQLite floor caches a connection and statements per month file, and the server floor
 * prepares each month-rewritten text once.
 */
#include "ChartHistoryFloor.h"

#include "LargeClinic.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <set>

namespace bench {

namespace {
// Milliseconds of user plus system CPU used by the children that have ended so far. Seconds are
// multiplied by 1000 and microseconds divided by 1000, so 1 s of user time and 500000 µs of system
// time give 1500.
double childCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}
} // namespace

void firstViewInChild(benchmark::State &state, const char *mode, const char *backend, const QVector<qam::Visit> &visits)
{
    const QString once = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qam_chart_history_once"));
    const QStringList arguments =
        QStringList{QString::fromLatin1(mode), QString::fromLatin1(backend), latestMonth(visits)} + visitDates(visits);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QAM_BENCH_CLINIC"), largeClinicRoot());
    // Only a server run keeps QAM_BENCH_SERVER, so a sqlite child never sees the server setting.
    if (qstrcmp(backend, "server") != 0)
        environment.remove(QStringLiteral("QAM_BENCH_SERVER"));
    // RUSAGE_CHILDREN keeps adding up, so the counter is measured as the difference from this
    // baseline.
    const double cpuBefore = childCpuMs();
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(once, arguments);
        // A child that runs past 60 s, crashes or exits nonzero marks the benchmark as errored and
        // reports the child's standard error text.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            state.SkipWithError(qPrintable(QStringLiteral("the child failed: ") + QString::fromLocal8Bit(process.readAllStandardError())));
    }
    // Divided by the iteration count, so the counter is the child CPU time for each history view.
    state.counters["child_cpu_ms"] = benchmark::Counter((childCpuMs() - cpuBefore) / double(state.iterations()));
}

namespace {
// "<prefix>1,<prefix>2,...,<prefix><count>" after a comma.
std::string numbered(const char *prefix, int count)
{
    std::string columns;
    for (int i = 1; i <= count; ++i)
        columns += std::string(",") + prefix + std::to_string(i);
    return columns;
}

// A month's statement on the server: its table in the month's schema, "?" the first parameter, rowid the row
// number column.
std::string onServer(const std::string &sql, const std::string &month)
{
    std::string text;
    // Matches are case-sensitive and can fall anywhere in the text. For example, month "2403"
    // turns "FROM dis WHERE code = ?" into "FROM chart_cht2403.dis WHERE code = $1".
    for (size_t i = 0; i < sql.size(); ++i) {
        if (sql[i] == '?')
            text += "$1";
        else if (sql.compare(i, 5, "FROM ") == 0) {
            text += "FROM chart_cht" + month + ".";
            // Skipping four more characters, plus the loop's own ++i, consumes the whole
            // five-character match, and the same holds for "rowid" below.
            i += 4;
        } else if (sql.compare(i, 5, "rowid") == 0) {
            text += "qam_rowid";
            i += 4;
        } else
            text += sql[i];
    }
    return text;
}

std::string slipColumns()
{
    // Six fixed columns come first, then seven prefixes each numbered 1 to 30, for 216 columns in
    // all.
    std::string columns = "tn2,YMD,No,Gb4,Gb5,DefDay";
    for (const char *prefix : {"Code", "Bun", "Sw", "Nm", "Dos", "Day", "Yb"})
        columns += numbered(prefix, 30);
    return columns;
}
} // namespace

const QString &regularPatient()
{
    static const QString chart = QStringLiteral("100001");
    return chart;
}

QString latestMonth(const QVector<qam::Visit> &visits)
{
    return qam::LatestVisitMonth(QDate::currentDate().toString("yyyyMMdd"), visits);
}

std::vector<std::string> visitedMonths(const QVector<qam::Visit> &visits)
{
    // A descending set drops repeats within a month and orders the keys newest first.
    std::set<std::string, std::greater<>> months;
    for (const qam::Visit &v : visits)
        months.insert((v.date.mid(2, 2) + v.date.mid(5, 2)).toStdString());
    return {months.begin(), months.end()};
}

QStringList visitDates(const QVector<qam::Visit> &visits)
{
    QStringList dates;
    for (const qam::Visit &v : visits)
        dates << v.date;
    return dates;
}

QVector<qam::Visit> visitsOf(const QStringList &dates)
{
    QVector<qam::Visit> visits;
    for (const QString &date : dates) {
        qam::Visit visit;
        visit.date = date;
        visits.append(visit);
    }
    return visits;
}

const std::vector<std::string> &monthStatements()
{
    // Built once, and both floors read each month's rows in this order: diseases, notes, then
    // slips.
    static const std::vector<std::string> statements{
        "SELECT sw" + numbered("code", 12) + numbered("nm", 12) + numbered("day", 12)
            + " FROM dis WHERE code = ? ORDER BY sw",
        "SELECT YMD" + numbered("Pre", 30) + " FROM present WHERE code = ? ORDER BY code, rowid",
        "SELECT " + slipColumns() + " FROM slip WHERE code = ? ORDER BY code, rowid"};
    return statements;
}

SqliteHistoryFloor::~SqliteHistoryFloor()
{
    // Each statement is finalized before its connection is closed, because SQLite will not close a
    // connection that still has live statements.
    for (auto &[month, file] : m_files) {
        for (sqlite3_stmt *statement : file.statements)
            sqlite3_finalize(statement);
        sqlite3_close(file.db);
    }
}

SqliteHistoryFloor::MonthFile *SqliteHistoryFloor::open(const std::string &month)
{
    // operator[] adds an empty entry on a month's first lookup; if db is already set, the file was
    // opened earlier and is reused.
    MonthFile &file = m_files[month];
    if (file.db)
        return &file;
    const std::string path = m_folder + "/Cht" + month + ".mdb";
    if (sqlite3_open_v2(path.c_str(), &file.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return nullptr;
    for (const std::string &sql : monthStatements()) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(file.db, sql.c_str(), int(sql.size()), &statement, nullptr);
        file.statements.push_back(statement);
    }
    return &file;
}

int SqliteHistoryFloor::read(const std::vector<std::string> &months, const std::string &patient)
{
    int rows = 0;
    std::vector<std::string> row;
    for (const std::string &month : months) {
        MonthFile *file = open(month);
        // A month whose file cannot be opened is skipped and adds no rows.
        if (!file)
            continue;
        for (sqlite3_stmt *statement : file->statements) {
            // With SQLITE_STATIC, SQLite keeps the pointer, so `patient` must stay alive until the
            // statement is reset below.
            sqlite3_bind_text(statement, 1, patient.c_str(), int(patient.size()), SQLITE_STATIC);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                ++rows;
                row.clear();
                for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                    const unsigned char *text = sqlite3_column_text(statement, c);
                    row.emplace_back(text ? reinterpret_cast<const char *>(text) : "");
                }
                benchmark::DoNotOptimize(row);
            }
            // Resetting lets the same prepared statement be bound and stepped again on the next
            // month or the next read.
            sqlite3_reset(statement);
        }
    }
    return rows;
}

ServerHistoryFloor::ServerHistoryFloor(const std::string &connection) : m_connection(PQconnectdb(connection.c_str())) {}

ServerHistoryFloor::~ServerHistoryFloor()
{
    PQfinish(m_connection);
}

bool ServerHistoryFloor::connected() const
{
    return PQstatus(m_connection) == CONNECTION_OK;
}

int ServerHistoryFloor::read(const std::vector<std::string> &months, const std::string &patient)
{
    int rows = 0;
    std::vector<std::string> row;
    const char *values[] = {patient.c_str()};
    for (const std::string &month : months) {
        for (const std::string &statement : monthStatements()) {
            const std::string sql = onServer(statement, month);
            // The map is keyed by the rewritten text, so each month's three statements are
            // prepared once per connection, and a key seen for the first time starts with an empty
            // name.
            std::string &name = m_statements[sql];
            if (name.empty()) {
                // The name comes from the map size right after insertion: the first text gets "h1"
                // and the second "h2", so names never repeat.
                name = "h" + std::to_string(m_statements.size());
                PQclear(PQprepare(m_connection, name.c_str(), sql.c_str(), 1, nullptr));
            }
            // Passes one text parameter, the patient; the final 0 asks for results in text format.
            PGresult *result = PQexecPrepared(m_connection, name.c_str(), 1, values, nullptr, nullptr, 0);
            for (int r = 0; r < PQntuples(result); ++r) {
                ++rows;
                row.clear();
                for (int c = 0; c < PQnfields(result); ++c)
                    row.emplace_back(PQgetvalue(result, r, c), size_t(PQgetlength(result, r, c)));
                benchmark::DoNotOptimize(row);
            }
            PQclear(result);
        }
    }
    return rows;
}

} // namespace bench
