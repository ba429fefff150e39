// The demo clinic's patients and what happens to them: visits, appointments, vaccinations, certificates.
#include "BulkWriter.h"
#include "DemoContent.h"
#include "DemoGenerator.h"
#include "core/CommonRoutines.h"
#include "core/KoreanText.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/Database.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace qam::demo {

namespace {

// The patient master keeps a shorter insurer name than the insurer table: drop leading words until it fits.
QString shortInsurerName(const QString &name)
{
    // Leading words are dropped while the joined name is longer than 20 as AnsiLength measures it.
    // One word is always kept, even if it alone is too long; for example, a 25-unit name whose
    // first word takes 7 units shrinks to 18.
    QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    while (words.size() > 1 && AnsiLength(words.join(u' ')) > 20)
        words.removeFirst();
    return words.join(u' ');
}
} // namespace

// Fills the patients vector that writeLists, writeAppointments, writeVaccinations and
// writeCertificates index into, so it must run before them. It then writes that vector to the
// Person database.
bool Generator::writePatients()
{
    const auto areas = ::demo::areas();
    const auto insurers = ::demo::insurers();
    // Diagnoses come from the departments that fit the patient: paediatrics and ENT for children, the adult
    // departments otherwise, gynaecology or urology by sex.
    QHash<int, QVector<int>> byDepartment;
    // Maps each DiseaseEntry::department to the indexes of its diseases, ready for the draws
    // below.
    for (int d = 0; d < int(::demo::diseases().size()); ++d)
        byDepartment[::demo::diseases()[d].department].append(d);
    patients.reserve(size.patients);
    for (int i = 0; i < size.patients; ++i) {
        Patient p;
        // Codes run from 100001 upward, so patient i always has code 100001 + i.
        p.code = QString::number(100001 + i);
        // A family practice: children, working adults and many elderly patients.
        const int band = uniform(0, 99);
        // The age bands are 0 to 14 (15%), 15 to 29 (10%), 30 to 64 (45%) and 65 to 95 (30%).
        const int age = band < 15 ? uniform(0, 14) : band < 25 ? uniform(15, 29) : band < 70 ? uniform(30, 64)
                                                                                   : uniform(65, 95);
        p.birth = QDate(today.year() - age, uniform(1, 12), 1);
        // This picks a random day within a random month of the birth year.
        p.birth = p.birth.addDays(uniform(0, p.birth.daysInMonth() - 1));
        // An age of 0 can produce a birth date later this year; such dates are moved back 30 to
        // 300 days before today.
        if (p.birth > today)
            p.birth = today.addDays(-uniform(30, 300));
        p.male = chance(0.48);
        const QString surname = utf(pick(::demo::surnames()));
        p.name = koreanName(surname);
        p.id = residentNumber(p.birth, p.male);
        p.tel = chance(0.8) ? QStringLiteral("010-%1-%2").arg(digits(4), digits(4))
                            : QStringLiteral("02-%1-%2").arg(digits(3), digits(4));
        const auto &area = pick(areas);
        p.post = utf(area.postCode);
        p.addr1 = utf(area.city) + u' ' + utf(area.district) + u' ' + utf(area.dong);
        p.addr2 = utf(pick(::demo::streetParts()));
        p.insurer = uniform(0, int(insurers.size()) - 1);
        p.card = digits(11);
        // A parent is 25 to 40 years older. The father, chosen 60% of the time, shares the
        // patient's surname, and the sex passed to residentNumber follows that choice.
        if (age < 19) { // insured through a parent
            const QDate parentBirth = p.birth.addYears(-uniform(25, 40));
            const bool father = chance(0.6);
            p.insuredName = koreanName(father ? surname : QString());
            p.insuredId = residentNumber(parentBirth, father);
        } else if (chance(0.25)) { // through the spouse
            p.insuredName = koreanName();
            // The spouse is the opposite sex and born within five years of the patient.
            p.insuredId = residentNumber(p.birth.addYears(uniform(-5, 5)), !p.male);
        } else {
            // A self-insured patient repeats their own name and number; Fm5 later tests this
            // equality.
            p.insuredName = p.name;
            p.insuredId = p.id;
        }
        // Repeated numbers weight the draw. A 40-year-old woman, for example, draws from 1, 1, 3,
        // 4, 5, 6, 7, 8, 9.
        QVector<int> departments = age < 15 ? QVector<int>{2, 2, 5, 4, 6} : QVector<int>{1, 1, 3, 4, 5, 6, 7, 8};
        if (age >= 15)
            departments.append(p.male ? 10 : 9);
        // One to three draws are made. The same disease may be drawn twice, and an empty pool adds
        // nothing, so the list can be empty.
        for (int n = uniform(1, 3); n > 0; --n) {
            const QVector<int> &pool = byDepartment.value(departments.at(uniform(0, departments.size() - 1)));
            if (!pool.isEmpty())
                p.diseases.append(pool.at(uniform(0, pool.size() - 1)));
        }
        patients.append(p);
    }

    return createAndFill(DemoPaths::person, "Person", [&](Database &db) {
        BulkWriter person(db, TableCatalogue::instance().layout(Table::Person),
                          {"Code", "Ymd", "Nm", "Id", "Tel", "Post", "Addr1", "Addr2", "Gb1", "Jh5", "JhNm5", "JhId5",
                           "Pnm5", "PId", "Fm5", "tn1", "tn2"});
        for (const Patient &p : std::as_const(patients)) {
            const auto &insurer = insurers[p.insurer];
            // The registration date falls 30 to 365 * listYears days back, never before birth:
            // with listYears 3, it lies up to 1095 days ago.
            const QDate registered = std::max(p.birth, today.addDays(-uniform(30, 365 * size.listYears)));
            // Gb1 is the insurer class. Fm5 is 1 whenever someone other than the patient is the
            // insured.
            if (!person.add({p.code, ymd(registered), p.name, p.id, p.tel, p.post, p.addr1, p.addr2, insurer.cls,
                             utf(insurer.code), shortInsurerName(utf(insurer.name)), p.card, p.insuredName, p.insuredId,
                             p.insuredId == p.id ? 0 : 1, 0, 0}))
                return fail(person.error());
        }
        return true;
    });
}

// First builds visits day by day, then writes one List database per year from them.
bool Generator::writeLists()
{
    // Visits on working days from the first list year to today; regular patients come back often.
    const QDate first(today.year() - size.listYears + 1, 1, 1);
    // 290 is the divisor for working days per year: 29000 visits a year gives 100 on a weekday and
    // 50 on a Saturday.
    const double perDay = size.visitsPerYear / 290.0;
    // Regular patients are the first sixth of the patient list, at least one.
    const int regulars = std::max(1, size.patients / 6);
    QVector<bool> seen(size.patients, false);
    for (QDate date = first; date <= today; date = date.addDays(1)) {
        if (!isWorkingDay(date))
            continue;
        const double mean = date.dayOfWeek() == Qt::Saturday ? perDay / 2 : perDay;
        // Each day gets 70% to 130% of the mean, with at least one visit; a mean of 100 gives 70
        // to 130 draws.
        const int count = std::max(1, int(mean * uniform(70, 130) / 100.0));
        QSet<int> todays;
        QVector<Visit> day;
        // The clinic's first patient has a chronic illness and comes on the first working day of every month.
        const bool firstWorkingDay = [&] {
            for (QDate d = QDate(date.year(), date.month(), 1); d < date; d = d.addDays(1))
                if (isWorkingDay(d))
                    return false;
            return true;
        }();
        // On those days n starts at -1, so the extra first draw is always patient 0.
        for (int n = firstWorkingDay ? -1 : 0; n < count; ++n) {
            // 40% of draws come from the regulars.
            const int patient = n < 0 ? 0 : chance(0.4) ? uniform(0, regulars - 1) : uniform(0, size.patients - 1);
            // A repeat on the same day or a patient not yet born drops that draw, so a day can get
            // fewer visits than count.
            if (todays.contains(patient) || patients.at(patient).birth > date)
                continue;
            todays.insert(patient);
            Visit v;
            v.date = date;
            // Visit times range from 09:00 to 17:59, since 9 * 3600 - 60 seconds is 8 h 59 min.
            v.time = QTime(9, 0).addSecs(uniform(0, 9 * 3600 - 60));
            v.patient = patient;
            // Visit department 3 goes to patients under about 15 years (15 * 365 days); everyone
            // else gets 1 or 2.
            v.department = patients.at(patient).birth.daysTo(date) < 15 * 365 ? 3 : uniform(1, 2);
            v.room = uniform(1, 2);
            // Only today's visits can be unfinished: two of the seven choices are 1 and two are 9.
            v.state = date == today ? std::array{1, 1, 2, 3, 4, 9, 9}[uniform(0, 6)] : 9;
            // Days are processed in date order, so only a patient's earliest visit in the run is
            // marked first.
            v.firstVisit = !seen.at(patient);
            seen[patient] = true;
            v.hidden = chance(0.01);
            // The total ranges from 12000 to 65000 won, in steps of 100.
            v.total = uniform(120, 650) * 100;
            day.append(v);
        }
        // Sorting each day by time and appending the days in order keeps visits in date and time
        // order. The lower_bound below depends on that order.
        std::sort(day.begin(), day.end(), [](const Visit &a, const Visit &b) { return a.time < b.time; });
        visits += day;
    }

    const auto insurers = ::demo::insurers();
    for (int year = first.year(); year <= today.year(); ++year) {
        // This finds the first visit on or after January 1 of this year.
        const auto from = std::lower_bound(visits.cbegin(), visits.cend(), QDate(year, 1, 1),
                                           [](const Visit &v, const QDate &d) { return v.date < d; });
        // Each year's database path is the list prefix followed by the four-digit year.
        const bool ok = createAndFill(QString::fromLatin1(DemoPaths::listPrefix) + QString::number(year), "List",
                                      [&](Database &db) {
            BulkWriter list(db, TableCatalogue::instance().layout(Table::List),
                            {"Key", "Code", "Ymd", "Id", "Nm", "Gb1", "Gb2", "Gb3", "Gb4", "Gb5", "Nw", "Tme",
                             "TPrice", "TotPrice", "BPrice", "CPrice", "BiPrice", "SPrice", "AsCode", "Sw1", "Sw2",
                             "Sw3", "Sw4", "Sw5", "tn1", "tn2", "tn3", "tn4", "tn5", "SHPrice", "DC", "MPrice",
                             "HPrice", "IPrice"});
            int order = 0;
            // The loop stops at the first visit of the next year.
            for (auto v = from; v != visits.cend() && v->date.year() == year; ++v) {
                const Patient &p = patients.at(v->patient);
                // The patient's share is 30% of the total, rounded down to 100 won: 36500 gives
                // 109.5, truncated to 109, which is 10900.
                const qint32 own = qint32(v->total * 0.3 / 100) * 100;
                const bool paid = v->state == 9;
                // Only finished visits are paid, and 2% of those are left unpaid.
                const bool unpaid = paid && chance(0.02);
                const qint32 received = paid && !unpaid ? own : 0;
                // The key is the date plus the patient code; it is unique because a patient visits
                // at most once a day. tn1 is 0 on a first visit, tn3 runs through the whole year,
                // SHPrice holds the amount received and MPrice the amount owed.
                if (!list.add({ymd(v->date) + p.code, p.code, ymd(v->date), p.id, p.name, 0, v->department, 0,
                               uniform(0, 3), v->room, 0, v->time.toString(QStringLiteral("HH:mm:ss")), v->total,
                               v->total, own, v->total - own, 0, own, utf(insurers[p.insurer].code), v->state,
                               paid ? 1 : 0, 0, insurers[p.insurer].cls, 0, v->firstVisit ? 0 : 1, 0, ++order,
                               v->hidden ? 1 : 0, 0, received, 0, unpaid ? own : 0, 0, 0}))
                    return fail(list.error());
            }
            return true;
        });
        // The first year that fails stops the remaining years.
        if (!ok)
            return false;
    }
    return true;
}

// Writes appointments for the working days among the next 14 days, three to six draws each, with
// repeats per day dropped. Needs a non-empty patients vector.
bool Generator::writeAppointments()
{
    const QStringList memos{"정기검진", "예방접종 예약", "검사 결과 상담", "재진 예약"};
    return createAndFill("c:\\qam\\db\\Reserve.mdb", "reserve", [&](Database &db) {
        BulkWriter reserve(db, TableCatalogue::instance().layout(Table::Reserve),
                           {"key", "Code", "YMD", "Nm", "No", "tme", "mem", "gb1", "gb2", "gb3", "tn1", "tn2"});
        for (int offset = 0; offset < 14; ++offset) {
            const QDate date = today.addDays(offset);
            if (!isWorkingDay(date))
                continue;
            QSet<int> booked;
            for (int n = uniform(3, 6); n > 0; --n) {
                const int patient = uniform(0, size.patients - 1);
                if (booked.contains(patient))
                    continue;
                booked.insert(patient);
                const Patient &p = patients.at(patient);
                // Slots are on the half hour, from 09:00 to 17:00.
                const QString time = QTime(9, 0).addSecs(1800 * uniform(0, 16)).toString(QStringLiteral("HH:mm"));
                if (!reserve.add({ymd(date) + p.code + QStringLiteral("^01"), p.code, ymd(date), p.name, "01", time,
                                  memos.at(uniform(0, memos.size() - 1)), uniform(1, 3), uniform(1, 2), 0, 1, 0}))
                    return fail(reserve.error());
            }
        }
        return true;
    });
}

bool Generator::writeVaccinations()
{
    constexpr int maxDoses = 15;
    const auto vaccines = ::demo::vaccines();
    return createAndFill("c:\\qam\\db\\Vaccine.mdb", "Vaccine", [&](Database &db) {
        const TableCatalogue &catalogue = TableCatalogue::instance();
        BulkWriter setup(db, catalogue.layout(Table::VacSetup), {"Key", "code", "No", "nm"});
        for (int i = 0; i < int(vaccines.size()); ++i) {
            // Vaccines are numbered from "01" in list order.
            if (!setup.add({utf(vaccines[i].key), utf(vaccines[i].code), QStringLiteral("%1").arg(i + 1, 2, 10, QChar(u'0')),
                            utf(vaccines[i].name)}))
                return fail(setup.error());
        }
        // The row has seven fixed columns plus 15 ymd/chk pairs, 37 values in all.
        QStringList columns{"key", "code", "ymd", "vkey", "vcode", "vNo", "vnm"};
        for (int dose = 1; dose <= maxDoses; ++dose)
            columns << QStringLiteral("ymd%1").arg(dose) << QStringLiteral("chk%1").arg(dose);
        BulkWriter list(db, catalogue.layout(Table::VacList), columns);
        // Children get the first vaccines of the schedule: dose d about 2 * d months after birth, up to today.
        for (const Patient &p : std::as_const(patients)) {
            // Only patients up to about 12 years old get schedule rows.
            if (p.birth.daysTo(today) > 12 * 365)
                continue;
            // Children get up to the first six vaccines.
            for (int v = 0; v < std::min<int>(6, int(vaccines.size())); ++v) {
                QVariantList row{p.code + u'^' + utf(vaccines[v].key), p.code, ymd(p.birth), utf(vaccines[v].key),
                                 utf(vaccines[v].code), QStringLiteral("%1").arg(v + 1, 2, 10, QChar(u'0')),
                                 utf(vaccines[v].name)};
                bool any = false;
                for (int dose = 1; dose <= maxDoses; ++dose) {
                    // Dose d of vaccine v falls 2 * d + v months after birth plus 0 to 10 days;
                    // vaccine 1, dose 2, for example, is about 5 months.
                    const QDate date = p.birth.addMonths(2 * dose + v).addDays(uniform(0, 10));
                    // Only the first three doses can be given, and none later than today; the rest
                    // stay blank with chk 0.
                    const bool given = dose <= 3 && date <= today;
                    any = any || given;
                    row << (given ? ymd(date) : QStringLiteral(" ")) << (given ? 1 : 0);
                }
                // A child with no dose given yet gets no row.
                if (any && !list.add(row))
                    return fail(list.error());
            }
        }
        // Influenza, the autumn's work: a quarter of a small clinic's patients (some 6,500 of a large one's) come
        // most years, in October (a few in November); one row per patient, a dose for each of the last ten seasons.
        const int flu = int(vaccines.size()) > 10 ? 10 : -1;
        // The share of patients is 0.25 up to 26000 patients; with 40000 it is 6500 / 40000 =
        // 0.1625.
        const double fluShare = std::min(0.25, 6500.0 / std::max<qsizetype>(1, patients.size()));
        for (const Patient &p : std::as_const(patients)) {
            if (flu < 0 || !chance(fluShare))
                continue;
            QVariantList row{p.code + u'^' + utf(vaccines[flu].key), p.code, ymd(p.birth), utf(vaccines[flu].key),
                             utf(vaccines[flu].code), QStringLiteral("%1").arg(flu + 1, 2, 10, QChar(u'0')),
                             utf(vaccines[flu].name)};
            int doses = 0;
            for (int year = today.year() - 9; year <= today.year(); ++year) {
                const QDate date(year, chance(0.85) ? 10 : 11, uniform(1, 28));
                // Each season is kept with 90% chance, and skipped if it lies after today or
                // before the patient is six months old.
                if (!chance(0.9) || date > today || date < p.birth.addMonths(6))
                    continue;
                // Doses fill ymd1 onward without gaps; at most ten are taken, so they fit within
                // the 15 slots.
                row << ymd(date) << 1;
                ++doses;
            }
            if (doses == 0)
                continue;
            // The rest is padded with blanks, so the row matches the 37 columns.
            for (int dose = doses + 1; dose <= maxDoses; ++dose)
                row << QStringLiteral(" ") << 0;
            if (!list.add(row))
                return fail(list.error());
        }
        return true;
    });
}

// Writes the opinion phrases, then certificates drawn from recent visits, into the Diagnose
// database.
bool Generator::writeCertificates()
{
    const auto diseases = ::demo::diseases();
    const auto phrases = ::demo::phrases();
    return createAndFill(DemoPaths::diagnose, "Diagnose", [&](Database &db) {
        const TableCatalogue &catalogue = TableCatalogue::instance();
        BulkWriter sel(db, catalogue.layout(Table::Sel), {"Key", "Code", "Gp", "Nm", "Kwa", "tn1", "tn2"});
        for (const auto &phrase : phrases) {
            // The key is group^code: a heading "A" becomes "*^A", and a phrase "A1" becomes
            // "A^A1".
            if (!sel.add({utf(phrase.group) + u'^' + utf(phrase.code), utf(phrase.code), utf(phrase.group),
                          utf(phrase.text), 0, 0, 0}))
                return fail(sel.error());
        }

        // Certificates for visits of the recent months (all years in a large clinic), numbered per kind and year
        // in the order of their issue dates.
        const QDate since = size.certificates > 1000 ? QDate(1, 1, 1) : today.addMonths(-size.chartMonths);
        QVector<int> candidates;
        for (int i = 0; i < visits.size(); ++i) {
            if (visits.at(i).date >= since)
                candidates.append(i);
        }
        // Without candidate visits, the database keeps only the phrases.
        if (candidates.isEmpty())
            return true;
        QVector<int> chosen;
        // Visits are drawn with replacement, so one visit can receive several certificates.
        for (int n = 0; n < size.certificates; ++n)
            chosen.append(candidates.at(uniform(0, candidates.size() - 1)));
        // Visit indexes follow date order, so sorting them makes serials rise with the visit date.
        std::sort(chosen.begin(), chosen.end());

        // The 19 fixed columns come first, then tt3 to tt8, tt13 to tt18 and tt21 to tt23, 34 in
        // all, in the order the row below is built.
        QStringList columns{"Key", "Yy", "No", "Sw", "tt1", "tt2", "tt10", "tt11", "tt12", "tt36", "tt37", "tt39",
                            "tt41", "tt42", "tt43", "tt44", "tt45", "tn1", "tn2"};
        for (int i = 3; i <= 8; ++i)
            columns << QStringLiteral("tt%1").arg(i);
        for (int i = 13; i <= 18; ++i)
            columns << QStringLiteral("tt%1").arg(i);
        for (int i = 21; i <= 23; ++i)
            columns << QStringLiteral("tt%1").arg(i);
        BulkWriter diagnose(db, catalogue.layout(Table::Diagnose), columns);
        QHash<QString, int> serials; // kind + year -> last serial
        QVector<const ::demo::PhraseEntry *> opinions;
        for (const auto &phrase : phrases) {
            if (QByteArray(phrase.group) != "*")
                opinions.append(&phrase);
        }
        for (int index : std::as_const(chosen)) {
            const Visit &v = visits.at(index);
            const Patient &p = patients.at(v.patient);
            // Kind 2 results 55% of the time: half directly, plus a tenth of the rest.
            const int kindNumber = chance(0.5) ? 2 : uniform(0, 9);
            const QString kind = QStringLiteral("%1").arg(kindNumber, 2, 10, QChar(u'0'));
            const QString year = QString::number(v.date.year());
            // The counter still rises for skipped certificates, so once a kind and year pass 9999,
            // every further one is skipped.
            const int serial = ++serials[kind + year];
            if (serial > 9999)
                continue;
            // The key is year + four-digit serial + kind; serial 7 of kind "02" gives year +
            // "0007" + "02".
            const QString no = QStringLiteral("%1").arg(serial, 4, 10, QChar(u'0'));
            // The age is ComputeAge's text up to its first '.'. The onset date lies 1 to 20 days
            // before the visit.
            QVariantList row{year + no + kind, year, no, kind,
                             ComputeAge(v.date, p.id).section(u'.', 0, 0), p.name, p.code, p.addr1, p.addr2, p.tel,
                             QStringLiteral("회사 제출용"), p.id, isoDate(v.date.addDays(-uniform(1, 20))),
                             isoDate(v.date), isoDate(v.date), isoDate(p.birth),
                             p.male ? QStringLiteral("남") : QStringLiteral("여"), 2, 0};
            for (int slot = 0; slot < 6; ++slot)
                row << (slot < p.diseases.size() ? utf(diseases[p.diseases.at(slot)].code) : QStringLiteral(" "));
            for (int slot = 0; slot < 6; ++slot)
                row << (slot < p.diseases.size() ? utf(diseases[p.diseases.at(slot)].nameKo) : QStringLiteral(" "));
            for (int line = 0; line < 3; ++line)
                row << (line < 2 ? utf(opinions.at(uniform(0, opinions.size() - 1))->text) : QStringLiteral(" "));
            if (kindNumber != 2) {
                // Other kinds share only the name, chart number and issue date; their own columns stay blank.
                static const QSet<QString> shared{"Key", "Yy", "No", "Sw", "tt2", "tt10", "tt43"};
                for (int c = 0; c < columns.size(); ++c) {
                    if (!shared.contains(columns.at(c)))
                        row[c] = columns.at(c).startsWith(QStringLiteral("tn")) ? QVariant(0) : QVariant(" ");
                }
            }
            if (!diagnose.add(row))
                return fail(diagnose.error());
        }
        return true;
    });
}

} // namespace qam::demo
