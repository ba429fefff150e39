/*
 * Runs the patient search window's queries against the person, yearly list and reserve databases,
 * and writes appointments and waiting-list changes back. Each search builds a where-clause with ?
 * placeholders and binds the user's values in the same order. It then hands the clause to one of
 * three readers: readPatients for the person table, visitsOverYears, which repeats one statement
 * over each year's list file in the range, and readAppointments for the reserve table.
 * readPatients and readAppointments clear a shared last error before each run and set it on
 * failure, and LastSearchError exposes it; visitsOverYears skips failing years silently.
 */
#include "PatientSearches.h"

#include "core/RecordLayer.h"
#include "core/Setup.h"
#include "data/catalogue/Schema.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/Database.h"
#include "data/engine/LikePattern.h"
#include "data/engine/Query.h"
#include "data/engine/TableRecordSet.h"
#include "framework/patient/PatientIdentification.h"


namespace qam {

namespace {
// Row cap that NameIndex passes to readPatients; FindPatients passes 0, which readPatients takes
// as no cap.
constexpr int nameIndexLimit = 301;

// Indexed by the PatientField's underlying value, so the order must follow the enum: Chart, Name,
// ResidentNumber, InsuredName, InsuredResidentNumber.
const char *const columnOf[] = {"code", "nm", "[id]", "pnm5", "[pid]"};

// A function-local static, so both readers and LastSearchError share one object across calls; it
// holds the outcome of whichever patient or appointment search ran last.
EngineError &lastSearchError()
{
    static EngineError error;
    return error;
}

// Opens the person file read-only and appends the caller's condition after "where". Each row
// becomes a PatientListRow, with the two address columns joined by one space. On a failed open or
// exec, the database's error is stored and an empty list is returned.
QVector<PatientListRow> readPatients(const QString &condition, const QVariantList &values, int limit)
{
    QVector<PatientListRow> rows;
    Database db;
    Query query(db);
    lastSearchError() = {};
    if (!db.open(PersonDb(), Database::Mode::ReadOnly)
        || !query.exec(QStringLiteral("select code,nm,id,pnm5,pid,tel,addr1,addr2 from person where ") + condition,
                       values)) {
        lastSearchError() = db.error();
        return rows;
    }
    // The columns in the order the statement names them.
    while ((limit <= 0 || rows.size() < limit) && query.next()) {
        rows.append({query.text(0), query.text(1), query.text(2), query.text(3), query.text(4), query.text(5),
                     query.text(6) + u' ' + query.text(7)});
    }
    return rows;
}

bool isName(PatientField field)
{
    return field == PatientField::Name || field == PatientField::InsuredName;
}

// The insured person's name has no catalogued index; older clinics' files get one.
void indexField(PatientField field)
{
    if (field == PatientField::InsuredName)
        Schema::addSpeedIndexesOnce(Table::Person, PersonDb());
}

// Dates are bound as yyyyMMdd text, so comparing ymd columns as strings follows calendar order.
QString ymd(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

// Reads a list row by column name; numeric columns go through toLongLong, and the classification
// columns are then narrowed to int.
ListVisit visitOf(const Query &query)
{
    const auto number = [&](const char *column) { return query.value(QString::fromLatin1(column)).toLongLong(); };
    ListVisit v;
    v.code = query.text(QStringLiteral("code"));
    v.name = query.text(QStringLiteral("nm"));
    v.id = query.text(QStringLiteral("id"));
    v.time = query.text(QStringLiteral("tme"));
    v.ymd = query.text(QStringLiteral("ymd"));
    v.state = int(number("sw1"));
    v.visitType = int(number("gb1"));
    v.specialGroup = int(number("gb3"));
    v.department = int(number("gb2"));
    v.room = int(number("gb5"));
    v.extendedClass = int(number("gb4"));
    v.totPrice = number("totprice");
    v.bPrice = number("bprice");
    v.cPrice = number("cprice");
    v.biPrice = number("biprice");
    v.sPrice = number("sprice");
    v.dc = number("dc");
    v.mPrice = number("mprice");
    v.hPrice = number("hprice");
    v.iPrice = number("iprice");
    return v;
}

// Runs one query over the yearly lists from `start` to `end`, skipping years without a list.
QVector<ListVisit> visitsOverYears(const QDate &start, const QDate &end, const QString &sql, const QVariantList &values)
{
    // A range that crosses a year end opens each year's list in turn with the same statement and
    // bindings. The order by therefore holds only within a year, and the years follow in ascending
    // order.
    QVector<ListVisit> visits;
    for (int year = start.year(); year <= end.year(); ++year) {
        // A year without a list fails to open (never creating one) and is skipped; asking first would look the
        // file up twice.
        Database db;
        Query query(db);
        if (!db.open(listDatabase(year), Database::Mode::ReadOnly) || !query.exec(sql, values))
            continue;
        while (query.next())
            visits.append(visitOf(query));
    }
    return visits;
}
} // namespace

// Name fields match exactly, or as a substring when similarNames is set; number fields use a text
// range scan. InsuredName first gets its speed index.
QVector<PatientListRow> NameIndex(PatientField field, const QString &text, bool similarNames)
{
    indexField(field);
    const QString t = text.trimmed();
    const QString column = QString::fromLatin1(columnOf[int(field)]);
    QString condition;
    QVariantList values;
    if (isName(field)) {
        condition = similarNames ? column + QStringLiteral(" like ?") + QString::fromLatin1(likeEscapeClause)
                                 : column + QStringLiteral(" = ?");
        values << (similarNames ? u'%' + likePattern(t) + u'%' : t);
    } else {
        // Numbers from their start: from the typed digits up to the same digits followed by a 9.
        condition = column + QStringLiteral(" >= ? and ") + column + QStringLiteral(" <= ?");
        // Typed 123 binds 123 and 1239, so 1234 and 12305 fall inside the range, while 124 sorts
        // above the upper bound.
        values << t << t + u'9';
    }
    // Sorted by the searched column and capped at nameIndexLimit rows.
    return readPatients(condition + QStringLiteral(" order by ") + column, values, nameIndexLimit);
}

// Unlike NameIndex, every field uses like: names match anywhere, numbers from their start, and
// there is no row cap.
QVector<PatientListRow> FindPatients(PatientField field, const QString &text)
{
    indexField(field);
    const QString t = text.trimmed();
    const QString column = QString::fromLatin1(columnOf[int(field)]);
    const QString pattern = isName(field) ? u'%' + likePattern(t) + u'%' : likePattern(t) + u'%';
    return readPatients(column + QStringLiteral(" like ?") + QString::fromLatin1(likeEscapeClause)
                            + QStringLiteral(" order by ") + column,
                        {pattern}, 0);
}

// State 0 takes every entry except states 0 and 9, 5 takes only state 9, and any other value is
// bound as the state itself. Each optional filter is added only when its position is 0 or more, so
// -1 leaves that column open.
QVector<ListVisit> WaitingList(const QDate &start, const QDate &end, const WaitingFilters &filters)
{
    QString conditions;
    // The two dates are bound first because the statement's first two placeholders are the ymd
    // range; each added condition appends its value after them, in the order the text is built.
    QVariantList values{ymd(start), ymd(end)};
    if (filters.state == 0)
        conditions += QStringLiteral(" and sw1 <> 0 and sw1 <> 9");
    else if (filters.state == 5)
        conditions += QStringLiteral(" and sw1 = 9");
    else {
        conditions += QStringLiteral(" and sw1 = ?");
        values << filters.state;
    }
    const QList<QPair<const char *, int>> optional{{"gb1", filters.visitType},    {"gb3", filters.specialGroup},
                                                   {"gb2", filters.department},   {"gb5", filters.room},
                                                   {"gb4", filters.extendedClass}};
    for (const auto &[column, position] : optional) {
        if (position >= 0) {
            conditions += QStringLiteral(" and %1 = ?").arg(QString::fromLatin1(column));
            values << position;
        }
    }
    return visitsOverYears(start, end,
                           QStringLiteral("select * from list where ymd >= ? and ymd <= ?") + conditions
                               + QStringLiteral(" order by gb4 desc,tme asc"),
                           values);
}

// Chart and name filter only when not blank after trimming, and department and room only when
// above 0. Only visits with an amount above 0 in sprice, totprice, mprice, hprice or iprice are
// read.
Payments PaymentsOf(const QDate &start, const QDate &end, const PaymentFilters &filters)
{
    QString conditions;
    QVariantList values{ymd(start), ymd(end)};
    if (!filters.chart.trimmed().isEmpty()) {
        conditions += QStringLiteral(" and code = ?");
        values << filters.chart.trimmed();
    }
    if (!filters.name.trimmed().isEmpty()) {
        conditions += QStringLiteral(" and [nm] = ?");
        values << filters.name.trimmed();
    }
    if (filters.department > 0) {
        conditions += QStringLiteral(" and gb2 = ?");
        values << filters.department;
    }
    if (filters.room > 0) {
        conditions += QStringLiteral(" and gb5 = ?");
        values << filters.room;
    }
    if (!filters.allReceipts)
        conditions += QStringLiteral(" and tn4 <> 1");
    if (filters.outpatientOnly)
        conditions += QStringLiteral(" and gb1 >= 0 and gb1 <= 5");
    // When setup text 197 reads YES, rows with gb1 = 0 are hidden too, unless all receipts are
    // asked for.
    if (Setup::text(197) == QStringLiteral("YES") && !filters.allReceipts)
        conditions += QStringLiteral(" and gb1 <> 0");
    conditions += QStringLiteral(" and (sprice > 0 or totprice > 0 or mprice > 0 or hprice > 0 or iprice > 0)");
    Payments payments;
    for (const ListVisit &visit : visitsOverYears(start, end,
                                                  QStringLiteral("select * from list where ymd >= ? and ymd <= ?")
                                                      + conditions + QStringLiteral(" order by ymd asc,tn3 asc,tme asc"),
                                                  values)) {
        // With allReceipts the receipt counts sPrice; otherwise a visit of type 0 counts totPrice
        // and any other type bPrice. E.g. type 2 with totPrice 10000 and bPrice 3000 counts 3000.
        PaymentRow row{visit, filters.allReceipts ? visit.sPrice : visit.visitType == 0 ? visit.totPrice : visit.bPrice};
        // The qint64 visit amounts are summed into the double totals that income() combines.
        payments.received += row.received;
        payments.dc += visit.dc;
        payments.mPrice += visit.mPrice;
        payments.hPrice += visit.hPrice;
        payments.iPrice += visit.iPrice;
        payments.totPrice += visit.totPrice;
        payments.bPrice += visit.bPrice;
        payments.cPrice += visit.cPrice;
        payments.biPrice += visit.biPrice;
        payments.rows.append(row);
    }
    return payments;
}

namespace {
// Adds the reserve table's speed indexes before reading, then reads by column name; a failed open
// or exec stores the error and returns an empty list, as in readPatients.
QVector<Appointment> readAppointments(const QString &sql, const QVariantList &values)
{
    Schema::addSpeedIndexesOnce(Table::Reserve, ReserveDb());
    QVector<Appointment> rows;
    Database db;
    Query query(db);
    lastSearchError() = {};
    if (!db.open(ReserveDb(), Database::Mode::ReadOnly) || !query.exec(sql, values)) {
        lastSearchError() = db.error();
        return rows;
    }
    while (query.next()) {
        rows.append({query.text(QStringLiteral("key")), query.text(QStringLiteral("code")),
                     query.text(QStringLiteral("nm")), query.text(QStringLiteral("ymd")),
                     query.text(QStringLiteral("tme")), query.text(QStringLiteral("mem")),
                     query.value(QStringLiteral("gb1")).toInt(), query.value(QStringLiteral("gb2")).toInt(),
                     query.value(QStringLiteral("gb3")).toInt()});
    }
    return rows;
}
} // namespace

QVector<Appointment> Appointments(const QDate &start, const QDate &end, int department, int room, int examRoom)
{
    QString conditions;
    QVariantList values{ymd(start), ymd(end)};
    // Here a position must be above 0 to filter, so 0 and negatives both mean every entry, unlike
    // the waiting list's -1.
    const QList<QPair<const char *, int>> filters{{"gb1", department}, {"gb2", room}, {"gb3", examRoom}};
    for (const auto &[column, position] : filters) {
        if (position > 0) {
            conditions += QStringLiteral(" and %1 = ?").arg(QString::fromLatin1(column));
            values << position;
        }
    }
    return readAppointments(QStringLiteral("select * from reserve where ymd >= ? and ymd <= ?") + conditions
                                + QStringLiteral(" order by ymd desc,tme asc"),
                            values);
}

QVector<Appointment> WaitingAppointments(const QDate &start, const QDate &end)
{
    // tn1 = 1 is the flag SaveAppointment writes on every save.
    return readAppointments(QStringLiteral("select * from reserve where ymd >= ? and ymd <= ? and tn1 = 1 "
                                           "order by tme asc"),
                            {ymd(start), ymd(end)});
}

int SaveAppointment(const Appointment &appointment)
{
    // A blank key makes a new one from ymd, the trimmed chart and ^01; e.g. chart 123 gives the
    // ymd text followed by 123^01.
    const QString key = appointment.key.trimmed().isEmpty()
                            ? appointment.ymd + appointment.code.trimmed() + QStringLiteral("^01")
                            : appointment.key.trimmed();
    // Read first, so that columns the suite's other programs keep in the row survive this save.
    FindRecord(Table::Reserve, key, ReserveDb(), 1);
    // FindRecord has just filled this buffer, the set calls overwrite only the columns named here,
    // and SaveRecord writes it. The three steps must stay in this order.
    RecordBuffer &reserve = Buffer(Table::Reserve);
    reserve.set(QStringLiteral("key"), key);
    reserve.set(QStringLiteral("Code"), appointment.code.trimmed());
    reserve.set(QStringLiteral("YMD"), appointment.ymd);
    reserve.set(QStringLiteral("Nm"), appointment.name.trimmed());
    // Always 01, matching the ^01 suffix of new keys.
    reserve.set(QStringLiteral("No"), QStringLiteral("01"));
    reserve.set(QStringLiteral("tme"), appointment.time.trimmed());
    reserve.set(QStringLiteral("mem"), appointment.memo.trimmed());
    reserve.set(QStringLiteral("gb1"), double(appointment.department));
    reserve.set(QStringLiteral("gb2"), double(appointment.room));
    reserve.set(QStringLiteral("gb3"), double(appointment.examRoom));
    // Marks the row as one that WaitingAppointments returns.
    reserve.set(QStringLiteral("tn1"), 1.0);
    return SaveRecord(Table::Reserve, key, ReserveDb(), 1);
}

int DeleteAppointment(const QString &key)
{
    // The key is trimmed as SaveAppointment trims it.
    return DeleteRecord(Table::Reserve, key.trimmed(), ReserveDb(), 1);
}

bool RemoveFromWaitingList(const QString &chart, const QString &visitDate)
{
    // Takes the date with or without dashes. Its first four characters pick the year's list file,
    // and the whole date followed by the trimmed chart is the key that is sought.
    const QString date = QString(visitDate).remove(u'-').trimmed();
    const QString file = listDatabase(date.left(4).toInt());
    // An empty file name or a blank chart returns false before anything is opened.
    if (file.isEmpty() || chart.trimmed().isEmpty())
        return false;
    Database db;
    TableRecordSet list(db);
    // The table must be open on its key index, and a transaction begun, before the seek.
    if (!db.open(file, Database::Mode::ReadWrite) || !list.open(QStringLiteral("list"))
        || !list.setIndex(QStringLiteral("key")) || !db.beginTransaction(true))
        return false;
    const bool found = list.seek(date + chart.trimmed());
    if (found && list.edit())
        list.setValue(QStringLiteral("sw1"), 0) && list.update();
    // The transaction is finished whether or not the row was found.
    db.finishTransaction();
    // True only when the row was found and the database reports no error afterwards.
    return found && !db.error().isSet();
}

const EngineError &LastSearchError()
{
    return lastSearchError();
}

} // namespace qam
