#pragma once

#include "data/engine/Database.h"

#include <QHash>
#include <QString>

namespace qam {

// What a copy of a clinic onto its server has done, kept on the server itself (the table "journal" in a schema
// of its own, "qam_copy"): one line for each schema a copy made, naming the file it came from, the copy run,
// and when it was started and finished. A line is written before its schema is made and marked finished once
// every table is copied and counted, so a copy cut off at any point leaves a line unfinished. A resumed copy
// reads from it what it may keep, what it must redo and what is not its own to touch.
class ServerCopyJournal {
public:
    struct Line {
        QString schema;
        QString file;     // under the clinic's root
        QString run;      // the copy run that made the schema
        QString started;  // ISO date and time
        QString finished; // empty until every table was copied and counted
        QString problem;  // what the finished copy noted (values it could not take)

        bool isFinished() const { return !finished.isEmpty(); }
    };

    // Opens the journal on the current server (DatabaseServer), made when it is not there yet; false with
    // error() set.
    bool open();
    QString error() const { return m_db.error().description.trimmed(); }

    // The line of a schema; null when no copy made it.
    const Line *line(const QString &schema) const;
    // The schemas of lines a copy did not finish, in name order.
    QStringList unfinished() const;

    // Before a schema is made: a line for it, unfinished, replacing any earlier one.
    bool start(const QString &schema, const QString &file, const QString &run);
    // Once its every table is copied and counted.
    bool finish(const QString &schema, const QString &problem);

private:
    bool read();

    Database m_db;
    QHash<QString, Line> m_lines;
};

} // namespace qam
