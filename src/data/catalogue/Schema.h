#pragma once

#include "TableLayout.h"

#include <QString>

namespace qam {

class Database;

// Creates the tables of catalogued databases: columns in catalogue order, texts compared without regard to case
// (a code typed in lower case finds the stored upper-case one), and one SQLite index "<table>_<index>" per
// catalogued index, plus the indexes that keep long reads quick (the certificates of one kind, the own fees).
namespace Schema {

// `server`: in the PostgreSQL server's dialect (Database::serverConnection), else SQLite's.
QString createTableSql(const TableLayout &layout, bool server = false);
QStringList createIndexSql(const TableLayout &layout, bool ifMissing = false, bool server = false);

bool createTable(Database &db, const TableLayout &layout);
// Creates the catalogued indexes a table of an older database lacks (other programs of the clinic do not mind an
// extra index); the existing ones are left as they are.
bool addMissingIndexes(Database &db, const TableLayout &layout);
// The indexes that keep the long reads of `table` quick, added once per run to the database at `path` (older
// clinics' files lack them); a database that cannot be written is read without them.
void addSpeedIndexesOnce(int table, const QString &path);
// Adds the catalogued columns a table of an older database lacks, empty on its rows.
bool addMissingColumns(Database &db, const TableLayout &layout);

// Creates a new database (a file, or a schema on the clinic's server) holding every catalogued table of the logical database ("Person", "Chart", ...).
// Fails, with the handle's error set, when the file exists or cannot be written.
bool createDatabase(Database &db, const QString &localPath, const QString &databaseName);

} // namespace Schema

} // namespace qam
