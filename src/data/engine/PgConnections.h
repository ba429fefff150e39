#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "TableColumns.h"

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace qam::PgConnections {

// The connections of the program's run to the clinic's PostgreSQL server, kept like the SQLite ones: a routine
// that opens a database leases an idle connection (or a new one) and gives it back when it closes. Kept with
// each connection are its prepared statements, the schema it is set to and its last error. Internal to the
// engine.

// A connection to the server, or null with `error` set (libpq's reason, on one line). New connections speak UTF-8 and wait for a lock no
// longer than the busy timeout.
PGconn *lease(const QString &connection, QString *error);
void release(PGconn *connection);
// Whether the server has closed the session (or said something unasked) since its last answer.
bool closedByServer(PGconn *connection);

// Sets the connection's schema (and the shared extensions after it) when it is another one; false with the
// error kept when the schema does not exist.
bool useSchema(PGconn *connection, const QString &schema);
bool schemaExists(PGconn *connection, const QString &schema);

// The connection's prepared statement for the SQL text (in the engine's dialect), prepared on first use: its
// name (empty with the error kept when the server refuses it) and the number of its values.
struct Prepared {
    QByteArray name;
    int parameters = 0;
};
Prepared prepared(PGconn *connection, const QString &sql);
// The names of the columns a prepared statement gives, learnt once per connection: from `rows`, a result of the
// statement, or asked of the server (a reader may look at them before the first row).
QStringList describedColumns(PGconn *connection, const QByteArray &name, const PGresult *rows = nullptr);

// The engine's dialect in the server's: "?" becomes "$1", "$2", ..., "[name]" the quoted lower-case name, and
// rowid the row number column every table has.
QString translate(const QString &sql);
// The name of the row number column ("qam_rowid").
QString rowidColumn();

// The last error on the connection as the engine numbers it (the SQLite result code of the same failure) with
// the server's detail, in the words the SQLite engine's descriptions start from.
struct ServerError {
    int code = 0;
    QString detail;
    bool connectionLost = false; // the server went away (or could not be reached) rather than refused the statement
    QString state;               // the server's SQLSTATE; empty when no answer came
};
void keepError(PGconn *connection, const PGresult *result);
void keepError(PGconn *connection, int code, const QString &detail);
ServerError lastError(PGconn *connection);
// After a change of a layout (CREATE, DROP, ALTER, a schema dropped): every connection of the program asks
// again for the schemas, tables and indexes it knew, as another one may hold the changed table's layout.
void forgetLayoutsEverywhere();
// Writes run on the connection since it was opened: a walk's values are still current when none ran since.
qint64 writeCount(PGconn *connection);
void countWrite(PGconn *connection);

// A table of the connection's schema: its columns in order (the row number column left out), learnt with those
// of every table of the schema in one question; empty when there is no such table, `failed` when the server
// could not be asked or the role may not read the table (the refusal is then the connection's error).
TableColumns tableColumns(PGconn *connection, const QString &table, bool *failed);
// The columns of the index "<table>_<index>" in order; empty when there is none.
QStringList indexColumns(PGconn *connection, const QString &table, const QString &index);

// A query with text values; the result (owned by the caller) or null with the error kept.
PGresult *run(PGconn *connection, const QString &sql, const QStringList &values = {});

void closeIdle();
int openCount();

} // namespace qam::PgConnections
