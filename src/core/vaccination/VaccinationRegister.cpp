/*
 * Builds a month's vaccination register in two passes. The first pass makes one read-only query on
 * the vaccination database, selecting every vac_list row with any ymd column beginning with
 * "YYYYMM", and keeps only that row's doses dated in the month. The lines are then sorted. The
 * second pass, readPatients, fills in each line's particulars from the patient database by chart
 * number. It reports progress every 100 lines and once at the end, and a false reply stops it and
 * sets cancelled.
 */
#include "VaccinationRegister.h"

#include "VaccinationHistory.h"
#include "core/Setup.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"

#include <algorithm>
#include <tuple>

namespace qam {

namespace {
// "select code,vnm,ymd1,...,ymd15 from vac_list where ymd1 like ? or ... ymd15 like ?": the month as one bound
// pattern, given once per dose column.
QString monthQuery()
{
    QString columns, condition;
    for (int dose = 1; dose <= maxDoses; ++dose) {
        columns += QStringLiteral(",ymd%1").arg(dose);
        // The first condition gets no " or " prefix, giving "ymd1 like ? or ymd2 like ? ... or
        // ymd15 like ?".
        condition += QStringLiteral("%1ymd%2 like ?").arg(dose == 1 ? QString() : QStringLiteral(" or ")).arg(dose);
    }
    return QStringLiteral("select code,vnm") + columns + QStringLiteral(" from vac_list where ") + condition;
}

bool readPatients(VaccinationRegister &result, const RegisterProgress &progress)
{
    Database db;
    if (!db.open(PersonDb(), Database::Mode::ReadOnly)) {
        result.error = db.error();
        return false;
    }
    Query person(db);
    // Progress is counted in register lines, one patient lookup each.
    const int total = int(result.lines.size());
    for (int i = 0; i < total; ++i) {
        RegisterLine &line = result.lines[i];
        if (!person.exec(QStringLiteral("select nm,id,addr1,addr2,tel,pnm5 from person where code = ?"), {line.chart})) {
            result.error = db.error();
            return false;
        }
        // A chart with no patient row leaves that line's particulars blank.
        if (person.next()) {
            line.name = person.text(0);
            line.residentNumber = person.text(1);
            // Trimming after the join keeps a missing part from leaving a stray space.
            line.address = (person.text(2) + u' ' + person.text(3)).trimmed();
            line.telephone = person.text(4);
            line.guardian = person.text(5);
        }
        // Example: with 250 lines, progress is called at 100 and 200, then once with (250, 250).
        // That final call's return value is ignored.
        if (progress && (i + 1) % 100 == 0 && !progress(i + 1, total)) {
            result.cancelled = true;
            return false;
        }
    }
    if (progress)
        progress(total, total);
    return true;
}
} // namespace

VaccinationRegister LoadVaccinationRegister(int year, int month, const RegisterProgress &progress)
{
    VaccinationRegister result;
    // A year or month out of range returns an empty register with no error set.
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        return result;
    // Example: year 2024, month 3 gives "202403", bound as the pattern "202403%".
    const QString prefix = QStringLiteral("%1%2").arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
    {
        Database db;
        if (!db.open(VaccineDb(), Database::Mode::ReadOnly)) {
            result.error = db.error();
            return result;
        }
        Query query(db);
        // The same pattern is bound once for each of the maxDoses placeholders.
        if (!query.exec(monthQuery(), QVariantList(maxDoses, prefix + u'%'))) {
            result.error = db.error();
            return result;
        }
        while (query.next()) {
            RegisterLine line{.chart = query.text(0), .vaccine = query.text(1)};
            for (int dose = 1; dose <= maxDoses; ++dose) {
                const QString date = query.text(1 + dose);
                // The SQL matched the row through any one of its columns, so each column is
                // checked again here, and only the doses dated in the month are kept.
                if (date.startsWith(prefix)) {
                    line.doses << dose;
                    line.dates << doseDate(date);
                }
            }
            // Only lines with at least one date are kept, which keeps dates.first() in the sort
            // valid.
            if (!line.dates.isEmpty())
                result.lines.append(std::move(line));
        }
        if (db.error().number) {
            result.error = db.error();
            return result;
        }
    }
    std::stable_sort(result.lines.begin(), result.lines.end(), [](const RegisterLine &a, const RegisterLine &b) {
        // Lines are ordered by their first in-month date text, then by chart number as text. The
        // stable sort keeps query order for equal pairs.
        return std::tie(a.dates.first(), a.chart) < std::tie(b.dates.first(), b.chart);
    });
    // The result of readPatients is not checked here; its failure shows through result.error or
    // cancelled.
    readPatients(result, progress);
    return result;
}

} // namespace qam
