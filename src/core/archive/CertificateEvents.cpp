/*
 * Stores each certificate event as one row of table "certevents" in the certificate database,
 * appended through HistoryChain so that every row carries a sequence number and a hash linking it
 * to the row before. Record makes or widens the table, appends the row and commits in one
 * transaction, then remembers the new head beside the archive folder. EventsOf and Outcomes read
 * rows back in seq order, and Walk hands the table to HistoryChain::walk for checking.
 * chainedColumns fixes both the table's layout and the order of the hashed values, so valuesOf,
 * readEvent and fromValues must follow that same order.
 */
#include "CertificateEvents.h"

#include "CertificateArchive.h"
#include "core/Setup.h"
#include "core/seams/Clock.h"
#include "data/catalogue/TableLayout.h"
#include "data/engine/Database.h"
#include "data/engine/EngineError.h"
#include "data/engine/Query.h"

namespace qam::CertificateEvents {

namespace {
// Built once, on the first call. Each chained column is a string of 40 characters, except
// "filename" at 255. The chain's link columns and their index are added after them.
const TableLayout &eventLayout()
{
    static const TableLayout layout = [] {
        TableLayout table;
        table.databaseName = QStringLiteral("Diagnose");
        table.tableName = tableName;
        for (const QString &column : chainedColumns())
            table.fields.append({FieldType::Str, column == QStringLiteral("filename") ? 255 : 40, column});
        table.indexes.append({QStringLiteral("certevents_kindnumber"),
                              {QStringLiteral("kind"), QStringLiteral("yearnumber")}});
        HistoryChain::addLinkColumns(table);
        return table;
    }();
    return layout;
}

// Must list the fields in the order of chainedColumns. append pairs values with columns by
// position and hashes them in that order.
QVariantList valuesOf(const Event &event)
{
    return {event.at, event.action, event.kind, event.yearNumber, event.chart, event.file, event.detail, event.user,
            event.workstation};
}

QString selectEvents()
{
    return QStringLiteral("select %1 from certevents").arg(chainedColumns().join(QStringLiteral(", ")));
}

// Reads the first chainedColumns().size() columns of a selectEvents row, which are the chained
// columns in order.
Event readEvent(const Query &query)
{
    QVariantList values;
    for (int i = 0; i < chainedColumns().size(); ++i)
        values.append(query.value(i));
    return fromValues(values);
}
} // namespace

const QStringList &chainedColumns()
{
    static const QStringList columns{QStringLiteral("eventtime"), QStringLiteral("eventaction"), QStringLiteral("kind"),
                                     QStringLiteral("yearnumber"), QStringLiteral("chart"),  QStringLiteral("filename"),
                                     QStringLiteral("detail"),   QStringLiteral("username"), QStringLiteral("workstation")};
    return columns;
}

// QVariantList::value gives an empty value past the end, so a shorter list still yields an Event
// with the remaining fields blank. Every value is trimmed.
Event fromValues(const QVariantList &values)
{
    const auto at = [&values](int i) { return values.value(i).toString().trimmed(); };
    return {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8)};
}

// The time is taken to the millisecond from the Clock seam. yearNumber and chart are trimmed so
// that they match the trimmed lookups in EventsOf.
Event now(const QString &action, const QString &kind, const QString &yearNumber, const QString &chart,
          const QString &file, const QString &detail)
{
    return {Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
            action,
            kind,
            yearNumber.trimmed(),
            chart.trimmed(),
            file,
            detail,
            Archive::currentUser(),
            Archive::workstation()};
}

// The table is made or widened, the last link is read and the next row is inserted, all inside one
// write transaction. Nothing is kept unless commit succeeds.
int Record(const Event &event, QString *error)
{
    Database db;
    HistoryChain::Link link;
    const bool recorded = db.open(DiagnoseDb(), Database::Mode::ReadWrite) && db.beginTransaction(true)
                          && HistoryChain::ensureTable(db, eventLayout())
                          && HistoryChain::append(db, tableName, chainedColumns(), valuesOf(event), &link)
                          && db.commit();
    if (recorded) {
        // The head is remembered only after the commit, so the file never names a link the table
        // lacks.
        HistoryChain::remember(Archive::folder(), tableName, link);
        return 0;
    }
    // An error number of 0 or below is reported as Unknown, so that a failure never returns 0, the
    // value that means recorded.
    const int number = db.error().number > 0 ? db.error().number : EngineErrorNumber::Unknown;
    if (error)
        *error = QStringLiteral("%1 (%2)").arg(db.error().description).arg(number);
    if (db.inTransaction())
        db.rollback();
    return number;
}

QVector<Event> EventsOf(const QString &kind, const QString &yearNumber, const QString &chart)
{
    QVector<Event> events;
    Database db;
    // A database that cannot be opened, or one with no certevents table, yields an empty list
    // rather than an error.
    if (!db.open(DiagnoseDb(), Database::Mode::ReadOnly) || db.columnsOf(tableName).isEmpty())
        return events;
    Query query(db);
    // A certificate with a year-number is found by kind and number. A record kept per patient has
    // no number, so kind and chart are used instead.
    const bool byNumber = !yearNumber.trimmed().isEmpty();
    if (!query.exec(selectEvents() + (byNumber ? QStringLiteral(" where kind = ? and yearnumber = ? order by seq")
                                               : QStringLiteral(" where kind = ? and chart = ? order by seq")),
                    {kind, byNumber ? yearNumber.trimmed() : chart.trimmed()}))
        return events;
    while (query.next())
        events.append(readEvent(query));
    return events;
}

// Rows arrive in seq order and insert overwrites a file's earlier entry, so the last outcome wins.
// For example, "failed" and then "printed" for the same file leaves "printed". An empty yearNumber
// drops the number condition and covers the whole kind.
QHash<QString, QString> Outcomes(const QString &kind, const QString &yearNumber)
{
    QHash<QString, QString> outcomes;
    Database db;
    if (!db.open(DiagnoseDb(), Database::Mode::ReadOnly) || db.columnsOf(tableName).isEmpty())
        return outcomes;
    Query query(db);
    const bool one = !yearNumber.isEmpty();
    if (!query.exec(QStringLiteral("select filename, detail from certevents where kind = ?%1 and eventaction = ? order by seq")
                        .arg(one ? QStringLiteral(" and yearnumber = ?") : QString()),
                    one ? QVariantList{kind, yearNumber, Action::Outcome} : QVariantList{kind, Action::Outcome}))
        return outcomes;
    while (query.next())
        outcomes.insert(query.text(0), query.text(1));
    return outcomes;
}

bool EnsureTable(Database &db)
{
    return HistoryChain::ensureTable(db, eventLayout());
}

// Both pointers are always written, so neither may be null. A database that will not open sets
// failed and clears present. A missing table leaves failed false and present false, and both cases
// return an empty Walk.
HistoryChain::Walk Walk(bool *present, bool *failed)
{
    Database db;
    *failed = !db.open(DiagnoseDb(), Database::Mode::ReadOnly);
    *present = !*failed && !db.columnsOf(tableName).isEmpty();
    if (!*present)
        return {};
    HistoryChain::Walk walked = HistoryChain::walk(db, tableName, chainedColumns());
    *failed = walked.failed;
    return walked;
}

} // namespace qam::CertificateEvents
