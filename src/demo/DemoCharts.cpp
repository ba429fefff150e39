// The demo clinic's monthly chart databases: the diagnoses, order slips and notes of each visit.
#include "BulkWriter.h"
#include "DemoContent.h"
#include "DemoGenerator.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/Database.h"

#include <QMap>
#include <algorithm>

namespace qam::demo {

namespace {

// Columns in the order writeCharts builds a slip row: nine leading, seven for each drug line and
// ten trailing, so 6 lines give 9 + 42 + 10 = 61.
QStringList slipColumns(int lines)
{
    QStringList columns{"Key", "Code", "YMD", "No", "Gb1", "Gb2", "Gb3", "Gb4", "Gb5"};
    for (int i = 1; i <= lines; ++i) {
        for (const char *part : {"Code", "Nm", "Dos", "Day", "Yb", "Sw", "Bun"})
            columns << QString::fromLatin1(part) + QString::number(i);
    }
    columns << "tn1" << "tn2" << "DefDay" << "JoHap" << "JuMin" << "nm" << "pnm" << "tot" << "bu" << "cho";
    return columns;
}

// Three leading columns, three for each slot and two trailing: 4 slots give 17 columns.
QStringList disColumns(int slotCount)
{
    QStringList columns{"Key", "Code", "Sw"};
    for (int i = 1; i <= slotCount; ++i)
        columns << QStringLiteral("Code%1").arg(i) << QStringLiteral("Nm%1").arg(i) << QStringLiteral("Day%1").arg(i);
    columns << "tn1" << "tn2";
    return columns;
}
} // namespace

bool Generator::writeCharts()
{
    constexpr int maxSlipLines = 6;
    constexpr int maxPresentLines = 5;
    constexpr int disSlots = 4;
    const auto diseases = ::demo::diseases();
    const auto drugs = ::demo::drugs();
    const auto symptoms = ::demo::symptomLines();
    const auto insurers = ::demo::insurers();
    const QString departments[] = {QString(), "가정의학과", "내과", "소아과"};
    const TableCatalogue &catalogue = TableCatalogue::instance();

    QStringList presentColumns{"Key", "Code", "YMD"};
    for (int i = 1; i <= maxPresentLines; ++i)
        presentColumns << QStringLiteral("Pre%1").arg(i);
    presentColumns << "tn1" << "tn2";

    // Counts back chartMonths - 1 months from the first of this month. With 3 the loop covers the
    // two months before this one and this one, since each month's first day is still not after
    // today.
    const QDate firstMonth = QDate(today.year(), today.month(), 1).addMonths(-(size.chartMonths - 1));
    for (QDate month = firstMonth; month <= today; month = month.addMonths(1)) {
        // visits must be sorted by date for these searches; [from, to) is this month's run of
        // them.
        const auto from = std::lower_bound(visits.cbegin(), visits.cend(), month,
                                           [](const Visit &v, const QDate &d) { return v.date < d; });
        const auto to = std::lower_bound(from, visits.cend(), month.addMonths(1),
                                         [](const Visit &v, const QDate &d) { return v.date < d; });
        // The prefix plus the month's yyMM names one chart database for each month.
        const QString configured = QString::fromLatin1(DemoPaths::chartPrefix) + month.toString(QStringLiteral("yyMM"));
        const bool ok = createAndFill(configured, "Chart", [&](Database &db) {
            BulkWriter slip(db, catalogue.layout(Table::ChartSlip), slipColumns(maxSlipLines));
            BulkWriter present(db, catalogue.layout(Table::ChartPresent), presentColumns);
            BulkWriter dis(db, catalogue.layout(Table::ChartDis), disColumns(disSlots));
            QMap<int, QDate> firstVisitInMonth; // in patient order: the random draws below must not follow a hash order
            for (auto v = from; v != to; ++v) {
                const Patient &p = patients.at(v->patient);
                // Visits arrive in date order, so the first one seen for a patient is that
                // patient's first visit of the month.
                if (!firstVisitInMonth.contains(v->patient))
                    firstVisitInMonth.insert(v->patient, v->date);
                const QString date = ymd(v->date);
                // The patient's share is 30% of the total cut down to hundreds, and the rest goes
                // in the last column. A total of 12345 gives 3703.5, which is cut to 3700 and
                // leaves 8645.
                const qint32 own = qint32(v->total * 0.3 / 100) * 100;
                QVariantList row{p.code + u'^' + date + QStringLiteral("^1"), p.code, date, "1", 0, v->department, 0,
                                 v->department, v->room};
                // The number of drug lines filled for this visit. The remaining lines of the six
                // are padded with blanks and zeros, so every row keeps all its columns.
                const int lines = uniform(2, maxSlipLines);
                for (int i = 0; i < maxSlipLines; ++i) {
                    if (i < lines) {
                        const auto &drug = pick(drugs);
                        row << utf(drug.code) << utf(drug.name) << drug.dose << drug.days << utf(drug.usage)
                            << (chance(0.2) ? 1 : 0) << drug.bun;
                    } else {
                        row << " " << " " << 0 << 0 << " " << 0 << 0;
                    }
                }
                // tn1 holds how many lines are filled. Department index 0 has an empty name, so
                // its text starts with a space.
                row << lines << (chance(0.02) ? 1 : 0)
                    << (departments[v->department] + (v->firstVisit ? " 초진" : " 재진"))
                    << utf(insurers[p.insurer].code) << p.id << p.name << p.insuredName << v->total << own
                    << (v->total - own);
                // The first row a writer refuses ends this month's fill with that writer's error.
                if (!slip.add(row))
                    return fail(slip.error());

                QVariantList notes{p.code + u'^' + date + QStringLiteral("^1"), p.code, date};
                // The number of note lines filled; the others of the five hold a single space.
                const int noteLines = uniform(1, maxPresentLines);
                for (int i = 0; i < maxPresentLines; ++i)
                    notes << (i < noteLines ? utf(pick(symptoms)) : QStringLiteral(" "));
                notes << 0 << 0;
                if (!present.add(notes))
                    return fail(present.error());
            }
            // One diagnosis row per patient of the month ("01"), and for some a second list ("02").
            for (auto it = firstVisitInMonth.cbegin(); it != firstVisitInMonth.cend(); ++it) {
                const Patient &p = patients.at(it.key());
                for (const char *sw : {"01", "02"}) {
                    // The chance draw is made only for "02", so about one patient in ten gets a
                    // second list.
                    if (QByteArray(sw) == "02" && !chance(0.1))
                        continue;
                    QVariantList row{p.code + u'^' + sw, p.code, sw};
                    for (int i = 0; i < disSlots; ++i) {
                        // Takes up to four of the patient's diseases, each dated at the patient's
                        // first visit of the month. Fewer are padded with spaces and more are left
                        // out.
                        if (i < p.diseases.size()) {
                            const auto &d = diseases[p.diseases.at(i)];
                            row << utf(d.code) << utf(d.nameKo) << ymd(it.value());
                        } else {
                            row << " " << " " << " ";
                        }
                    }
                    row << 0 << 0;
                    if (!dis.add(row))
                        return fail(dis.error());
                }
            }
            return true;
        });
        // A month that fails stops the loop, so later months are not written.
        if (!ok)
            return false;
    }
    return true;
}

} // namespace qam::demo
