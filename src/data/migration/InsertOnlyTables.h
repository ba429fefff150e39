#pragma once

#include <QString>
#include <QStringList>

namespace qam {

// On a server, tables the program may add rows to and read, and never change or remove rows of: they are given to
// the role "qam_history" (made without a login when missing), and the program's role keeps SELECT and INSERT on
// them and nothing else. `clinicConnection` is the program's own connection (its role is the one restricted);
// `adminConnection` a role that may make roles and give tables away (the server's superuser). The program's role
// still owns the schema, so it could drop such a table; that is what the history's last link, remembered outside
// the table, is for. Empty when done, else why not; `programRole` receives the role restricted.
QString MakeTablesInsertOnly(const QString &clinicConnection, const QString &adminConnection, const QString &schema,
                             const QStringList &tables, QString *programRole = nullptr);

// The role that owns the history tables on a server.
inline const QString historyOwnerRole = QStringLiteral("qam_history");

} // namespace qam
