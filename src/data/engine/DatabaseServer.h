#pragma once

#include <QString>

namespace qam {

// Where a clinic's databases live: local SQLite files under the clinic's root (the default, one workstation), or
// one PostgreSQL server that several workstations share. With a server, every database path of the clinic names
// a schema on it, made from the path under the root ("c:\qam\db\Person.mdb" is "db_person", the chart of
// October 2025 "db_chart_2025_c202510"), so the paths the program builds keep their meaning. The clinic's
// configuration (setup.mdb) stays a local file on each workstation: it names the server.
namespace DatabaseServer {

// A libpq connection string ("postgresql://host/qam", "service=qam", "host=... dbname=..."); empty for the
// local files.
void setConnection(const QString &connection);
QString connection();
bool isServer();
// A connection string as it may be shown: its settings as libpq reads them, any password replaced by "****".
// A string libpq cannot read is shown as "(읽을 수 없는 연결 문자열)", never as typed.
QString shownConnection(const QString &connection);
// Whether a connection string holds a password (a setting that shows as "****"), as libpq reads it.
bool namesPassword(const QString &connection);
// Whether the server holds the database of a path: every one but the configuration itself.
bool serves(const QString &path);

// The schema for a configured path (or a local one under the root): lower case, letters and digits kept,
// everything else "_", without the ".mdb".
QString schemaFor(const QString &path);

} // namespace DatabaseServer

} // namespace qam
