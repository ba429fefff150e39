// The clinic's PostgreSQL server (QAM_BENCH_SERVER: a connection to a copy of the large clinic made with
// "qamdb copy"): the record layer, chart number Enter in the general certificate and the chart history over
// every month (repeated in one process, and the first view of a fresh process), each beside the same reads done
// directly with libpq as a careful programmer would: one connection kept, each statement prepared once, every
// column of every row copied into strings.
#include "ChartEnter.h"
#include "ChartHistoryFloor.h"
#include "LargeClinic.h"

#include "core/RecordLayer.h"
#include "core/seams/Clock.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/DatabaseServer.h"
#include "framework/chart/ChartHistory.h"
#include "framework/patient/PatientIdentification.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The floor's connection and its statements, prepared at first use.
class Direct {
public:
    Direct() : m_connection(PQconnectdb(qgetenv("QAM_BENCH_SERVER").constData())) {}
    ~Direct() { PQfinish(m_connection); }

    int read(const std::string &sql, const std::vector<std::string> &values)
    {
        std::string &name = m_statements[sql];
        if (name.empty()) {
            name = "s" + std::to_string(m_statements.size());
            PQclear(PQprepare(m_connection, name.c_str(), sql.c_str(), 0, nullptr));
        }
        std::vector<const char *> pointers;
        for (const std::string &value : values)
            pointers.push_back(value.c_str());
        PGresult *result = PQexecPrepared(m_connection, name.c_str(), int(pointers.size()), pointers.data(), nullptr,
                                          nullptr, 0);
        const int rows = PQntuples(result);
        std::vector<std::string> row;
        for (int r = 0; r < rows; ++r) {
            row.clear();
            for (int c = 0; c < PQnfields(result); ++c)
                row.emplace_back(PQgetvalue(result, r, c), size_t(PQgetlength(result, r, c)));
            benchmark::DoNotOptimize(row);
        }
        PQclear(result);
        return rows;
    }

private:
    PGconn *m_connection;
    std::map<std::string, std::string> m_statements;
};


// --- the record layer: a row found by its key

void serverFind(benchmark::State &state, int table, const char *file, const char *tableName, const char *column)
{
    const QStringList keys = bench::sampleKeys(file, tableName, column, 1000);
    const QString path = bench::localPath(file);
    int i = 0;
    for (auto _ : state)
        if (!qam::FindRecord(table, keys.at(i++ % keys.size()), path, 1))
            state.SkipWithError("not found");
}

void directFind(benchmark::State &state, const char *file, const char *tableName, const char *column)
{
    const QStringList keys = bench::sampleKeys(file, tableName, column, 1000);
    const std::string sql = "SELECT * FROM " + qam::DatabaseServer::schemaFor(file).toStdString() + "."
                            + QString::fromLatin1(tableName).toLower().toStdString() + " WHERE "
                            + QString::fromLatin1(column).toLower().toStdString() + " = $1";
    Direct direct;
    int i = 0;
    for (auto _ : state)
        if (direct.read(sql, {keys.at(i++ % keys.size()).toStdString()}) == 0)
            state.SkipWithError("not found");
}

// --- chart number Enter in the general certificate


void directWindowReads(benchmark::State &state)
{
    const QDate today = qam::Clock::today();
    const std::string chart = "chart_cht" + today.toString("yyMM").toStdString();
    const std::string year = std::to_string(today.year()), next = std::to_string(today.year() + 1);
    std::vector<std::string> lists;
    for (int y = today.year() - 9; y <= today.year(); ++y)
        lists.push_back("db_list" + std::to_string(y));
    Direct direct;
    int i = 0;
    for (auto _ : state) {
        const std::string code = bench::sampleCharts().at(i++ % bench::sampleCharts().size()).toStdString();
        direct.read("SELECT * FROM db_person.person WHERE code = $1", {code});
        for (const std::string &list : lists)
            direct.read("SELECT code,ymd,sprice,dc,mprice,hprice,iprice,gb1,ascode,tprice,gb3,tn1,tn2,tn4 FROM " + list
                            + ".list WHERE code = $1 AND tn4 <> 1 ORDER BY ymd",
                        {code});
        direct.read("SELECT no FROM db_diagnose.diagnose WHERE key >= $1 AND key < $2 AND sw = '02' AND yy = $3 "
                    "ORDER BY no DESC LIMIT 1",
                    {year, next, year});
        if (direct.read("SELECT * FROM " + chart + ".dis WHERE key = $1", {code + "^02"}) == 0)
            direct.read("SELECT * FROM " + chart + ".dis WHERE key = $1", {code + "^01"});
        direct.read("SELECT nmk FROM db_dis.dis WHERE code = $1", {"J00"});
    }
}

// --- the chart history "3. All" of a patient who comes every month

const QVector<qam::Visit> &visits()
{
    static const QVector<qam::Visit> list = qam::LoadVisitHistory(bench::regularPatient());
    return list;
}

void chartHistoryAll(benchmark::State &state)
{
    const QString latest = bench::latestMonth(visits());
    for (auto _ : state)
        benchmark::DoNotOptimize(qam::ChartHistoryRows(latest, bench::regularPatient(), visits(), {3, 0, 0}).size());
}

void directChartHistory(benchmark::State &state)
{
    const std::vector<std::string> months = bench::visitedMonths(visits());
    bench::ServerHistoryFloor direct(qgetenv("QAM_BENCH_SERVER").toStdString());
    for (auto _ : state)
        benchmark::DoNotOptimize(direct.read(months, bench::regularPatient().toStdString()));
}

// One history in a fresh process (a new connection included); the child's CPU time is reported beside the wall
// time, the server's own is in neither.
void firstView(benchmark::State &state, const char *mode)
{
    bench::firstViewInChild(state, mode, "server", visits());
}

} // namespace

BENCHMARK_CAPTURE(serverFind, person, qam::Table::Person, "db/Person.mdb", "Person", "Code")->Name("Pair/ServerFindPerson/program");
BENCHMARK_CAPTURE(directFind, person, "db/Person.mdb", "Person", "Code")->Name("Pair/ServerFindPerson/floor");
BENCHMARK_CAPTURE(serverFind, diagnose, qam::Table::Diagnose, "db/Diagnose.mdb", "Diagnose", "Key")->Name("Pair/ServerFindDiagnose/program");
BENCHMARK_CAPTURE(directFind, diagnose, "db/Diagnose.mdb", "Diagnose", "Key")->Name("Pair/ServerFindDiagnose/floor");
BENCHMARK(bench::windowFill)->Name("Pair/ServerChartEnter/program")->Unit(benchmark::kMillisecond);
BENCHMARK(directWindowReads)->Name("Pair/ServerChartEnter/floor")->Unit(benchmark::kMillisecond);
BENCHMARK(chartHistoryAll)->Name("Pair/ServerChartHistoryAll/program")->Unit(benchmark::kMillisecond);
BENCHMARK(directChartHistory)->Name("Pair/ServerChartHistoryAll/floor")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstView, program, "program")->Name("Pair/ServerChartHistoryFirstView/program")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(firstView, floor, "floor")->Name("Pair/ServerChartHistoryFirstView/floor")->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("QAM_BENCH_SERVER")) {
        fprintf(stderr, "qam_bench_server: set QAM_BENCH_SERVER to a server holding the large clinic "
                        "(qamdb copy --root %s --server CONNECTION)\n",
                qPrintable(bench::largeClinicRoot()));
        return 2;
    }
    return bench::runOnLargeClinic(argc, argv, [] {
        qam::DatabaseServer::setConnection(QString::fromLocal8Bit(qgetenv("QAM_BENCH_SERVER")));
    });
}
