// A month of the vaccination register (an October of the large clinic: about 5,000 influenza doses and the
// children's vaccinations) read through the register routine, beside the same work done directly with SQLite's
// C interface as a careful programmer would: both databases kept open, the month's query and the patient
// look-up prepared once, every row's texts copied out, the lines sorted by date and chart number.
#include "LargeClinic.h"

#include "core/vaccination/VaccinationRegister.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <tuple>
#include <string>
#include <vector>

namespace {

// The previous calendar year, so the October read is a finished month whatever today's date is.
int registerYear()
{
    return QDate::currentDate().addYears(-1).year(); // last October: a whole season
}

// Times the program's own register routine; the line count of the last iteration becomes the
// "lines" counter, to compare with the direct version's count.
void storeRegister(benchmark::State &state)
{
    std::size_t lines = 0;
    for (auto _ : state) {
        const qam::VaccinationRegister month = qam::LoadVaccinationRegister(registerYear(), 10);
        if (month.error.number)
            state.SkipWithError("register failed");
        lines = std::size_t(month.lines.size());
        benchmark::DoNotOptimize(month);
    }
    state.counters["lines"] = double(lines);
}

// A NULL column reads as empty, and leading and trailing spaces are cut: "  A12 " gives "A12", and
// a column of spaces only gives an empty string.
std::string columnText(sqlite3_stmt *stmt, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    std::string value = text ? text : "";
    const auto first = value.find_first_not_of(' '), last = value.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
}

// One register line: the chart and vaccine come from the month query, and the patient fields are
// filled later from the person table; doses and dates are parallel, one entry per dose column
// given in the month.
struct Line {
    std::string chart, vaccine, name, id, address, tel, guardian;
    std::vector<int> doses;
    std::vector<std::string> dates;
};

// Both databases are opened read-only and both statements prepared before the timed loop, so only
// the querying, copying, sorting and look-ups are measured.
void directRegister(benchmark::State &state)
{
    sqlite3 *vaccine = nullptr, *person = nullptr;
    sqlite3_open_v2(bench::localPath("db/Vaccine.mdb").toStdString().c_str(), &vaccine, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(bench::localPath("db/Person.mdb").toStdString().c_str(), &person, SQLITE_OPEN_READONLY, nullptr);
    std::string columns, condition;
    // Builds the column list ",ymd1,...,ymd15" and a condition that any of the fifteen dose
    // columns is LIKE the bound pattern.
    for (int dose = 1; dose <= 15; ++dose) {
        columns += ",ymd" + std::to_string(dose);
        condition += (dose == 1 ? "" : " or ") + std::string("ymd") + std::to_string(dose) + " like ?";
    }
    sqlite3_stmt *month = nullptr, *patient = nullptr;
    sqlite3_prepare_v2(vaccine, ("select code,vnm" + columns + " from vac_list where " + condition).c_str(), -1, &month, nullptr);
    sqlite3_prepare_v2(person, "select nm,id,addr1,addr2,tel,pnm5 from person where code = ?", -1, &patient, nullptr);
    // The prefix is the four-digit year followed by "10", and the pattern adds "%" so LIKE matches
    // any day of that October.
    const std::string prefix = std::to_string(registerYear()) + "10";
    const std::string pattern = prefix + "%";
    std::size_t count = 0;
    for (auto _ : state) {
        std::vector<Line> lines;
        for (int i = 1; i <= 15; ++i)
            sqlite3_bind_text(month, i, pattern.c_str(), int(pattern.size()), SQLITE_STATIC);
        while (sqlite3_step(month) == SQLITE_ROW) {
            Line line{columnText(month, 0), columnText(month, 1), {}, {}, {}, {}, {}, {}, {}};
            for (int dose = 1; dose <= 15; ++dose) {
                std::string date = columnText(month, 1 + dose);
                // A row matches when any one column is in the month, so each column is checked
                // again; a date shorter than the prefix compares fewer characters and does not
                // match.
                if (date.compare(0, prefix.size(), prefix) == 0) {
                    line.doses.push_back(dose);
                    // A stored date of the form yyyymmdd becomes yyyy-mm-dd.
                    line.dates.push_back(date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2));
                }
            }
            // Rows without a date in the month are dropped, which also keeps dates.front() valid
            // in the sort below.
            if (!line.dates.empty())
                lines.push_back(std::move(line));
        }
        // Reset after the last row so the next iteration can bind and step the statement again.
        sqlite3_reset(month);
        // Orders by the first dose date in the month, then by chart number; the stable sort keeps
        // query order among equal keys.
        std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
            return std::tie(a.dates.front(), a.chart) < std::tie(b.dates.front(), b.chart);
        });
        for (Line &line : lines) {
            // One look-up per line after sorting; when the chart has no person row, the patient
            // fields stay empty.
            sqlite3_bind_text(patient, 1, line.chart.c_str(), int(line.chart.size()), SQLITE_STATIC);
            if (sqlite3_step(patient) == SQLITE_ROW) {
                line.name = columnText(patient, 0);
                line.id = columnText(patient, 1);
                line.address = columnText(patient, 2) + " " + columnText(patient, 3);
                line.tel = columnText(patient, 4);
                line.guardian = columnText(patient, 5);
            }
            sqlite3_reset(patient);
        }
        count = lines.size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = double(count);
    // The statements are finalized before their databases are closed.
    sqlite3_finalize(month);
    sqlite3_finalize(patient);
    sqlite3_close(vaccine);
    sqlite3_close(person);
}

} // namespace

BENCHMARK(storeRegister)->Name("Pair/VaccinationRegisterMonth/program")->Unit(benchmark::kMillisecond);
BENCHMARK(directRegister)->Name("Pair/VaccinationRegisterMonth/floor")->Unit(benchmark::kMillisecond);
