/*
 * Keeps the copy journal's lines in two places, the journal table on the server and a hash keyed
 * by schema. open() makes or opens the journal schema and its table, and read() then loads every
 * line. start() and finish() write to the server first and change the hash only once that write
 * succeeded, so the hash never holds a line the server lacks.
 */
#include "ServerCopyJournal.h"

#include "data/engine/Query.h"

#include <QDateTime>
#include <algorithm>

namespace qam {

namespace {
// The journal's schema on the server, named as a database path is ("qam_copy" is the schema "qam_copy").
const QString journalDatabase = QStringLiteral("qam_copy");

QString now()
{
    return QDateTime::currentDateTime().toString(Qt::ISODate);
}
} // namespace

bool ServerCopyJournal::open()
{
    // An existing journal schema is opened read-write and a missing one is made; if either fails,
    // false returns with m_db's error left for error().
    if (Database::exists(journalDatabase) ? !m_db.open(journalDatabase, Database::Mode::ReadWrite)
                                          : !m_db.create(journalDatabase))
        return false;
    // No columns is taken to mean no table, so the table is made on the first open only.
    if (m_db.columnsOf(QStringLiteral("journal")).isEmpty()
        && m_db.execute(QStringLiteral("CREATE TABLE journal (schemaname text PRIMARY KEY, file text, run text, "
                                       "started text, finished text, problem text)"))
               < 0)
        return false;
    return read();
}

bool ServerCopyJournal::read()
{
    // Cleared first, so that reading again replaces the lines rather than merging them.
    m_lines.clear();
    Query rows(m_db);
    if (!rows.exec(QStringLiteral("select schemaname, file, run, started, finished, problem from journal")))
        return false;
    while (rows.next()) {
        const Line line{rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.text(4), rows.text(5)};
        m_lines.insert(line.schema, line);
    }
    // The loop also ends when a read fails, so the database error is checked rather than trusting
    // the loop's end.
    return !m_db.error().isSet();
}

const ServerCopyJournal::Line *ServerCopyJournal::line(const QString &schema) const
{
    const auto found = m_lines.constFind(schema);
    // A pointer into the hash, so a later start() that inserts may invalidate it.
    return found == m_lines.cend() ? nullptr : &*found;
}

QStringList ServerCopyJournal::unfinished() const
{
    QStringList schemas;
    for (const Line &line : m_lines)
        if (!line.isFinished())
            schemas.append(line.schema);
    // The hash keeps no order, so the names are sorted.
    std::sort(schemas.begin(), schemas.end());
    return schemas;
}

bool ServerCopyJournal::start(const QString &schema, const QString &file, const QString &run)
{
    const Line line{schema, file, run, now(), {}, {}};
    // The single statements are not checked one by one. Clearing first lets the one check after
    // the transaction see only their errors, and the hash changes only if none was set.
    m_db.clearError();
    m_db.beginTransaction();
    // Deleting first lets a redone schema reuse its name, which the primary key would otherwise
    // refuse.
    m_db.execute(QStringLiteral("delete from journal where schemaname = ?"), {schema});
    m_db.execute(QStringLiteral("insert into journal (schemaname, file, run, started) values (?, ?, ?, ?)"),
                 {line.schema, line.file, line.run, line.started});
    m_db.finishTransaction();
    if (m_db.error().isSet())
        return false;
    m_lines.insert(schema, line);
    return true;
}

bool ServerCopyJournal::finish(const QString &schema, const QString &problem)
{
    const QString finished = now();
    m_db.clearError();
    // Exactly one row must change. A schema that start() never wrote gives 0 and false and leaves
    // the hash alone, so finish() only works after start().
    if (m_db.execute(QStringLiteral("update journal set finished = ?, problem = ? where schemaname = ?"),
                     {finished, problem, schema})
        != 1)
        return false;
    m_lines[schema].finished = finished;
    m_lines[schema].problem = problem;
    return true;
}

} // namespace qam
