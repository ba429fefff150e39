#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include "TableColumns.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qam::ConnectionPool {

// The connections of the program's run: a routine that opens a database file leases an idle connection to that
// file kept from earlier use (a reader preferring the read-write one, so reads and writes share a page cache;
// the read-only mode is then kept by the caller), or a new one, and gives it back when it closes. Kept with each
// connection are its prepared statements and the table layouts read through it, so a routine that runs a
// thousand times prepares and reads its layout once. A file removed or replaced under the program (another
// inode) has its kept connections closed, noticed within a second: the next lease opens the file anew. A read outside a transaction
// still begins its own snapshot, so other programs' commits are seen.

// A connection to the local file, or null with `rc` and `message` set (`missing` when there is no such file, or
// it is a folder: never created). New connections get the busy timeout.
sqlite3 *lease(const QString &localPath, bool readOnly, int *rc, QString *message, bool *missing);
// Gives a leased connection back (its transaction must have ended); one not leased from the pool is closed.
void release(sqlite3 *handle);

// A kept statement of the SQL text on a leased connection, reset and unbound, or null when none is kept.
sqlite3_stmt *takeStatement(sqlite3 *handle, const QByteArray &sql);
// Keeps a statement for the next use of the same SQL on the connection; finalizes it when the connection is not
// pooled or one is kept already.
void keepStatement(sqlite3 *handle, const QByteArray &sql, sqlite3_stmt *statement);

// One column of a PRAGMA's rows (an index's fields), read once per connection. `failed` tells
// a PRAGMA SQLite could not run (the file is no database); the connection then holds the error.
QStringList pragmaColumn(sqlite3 *handle, const QString &pragma, int column, bool *failed = nullptr);

// A table's columns as "select *" gives them, told by the prepared statement (nothing is read), once per
// connection; empty when there is no such table, `failed` when SQLite could not read the file.
TableColumns tableColumns(sqlite3 *handle, const QString &table, bool *failed);

// After a change of the file's layout (CREATE, DROP, ALTER) through `handle`: every connection to the file reads
// its tables and indexes again.
void forgetLayouts(sqlite3 *handle);
// Closes every idle connection (at the end of the run, or before a file is moved away).
void closeIdle();
// How many connections are open (leased and idle).
int openCount();

} // namespace qam::ConnectionPool
