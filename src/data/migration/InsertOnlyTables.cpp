/*
 * Hands chosen tables of a schema on a PostgreSQL server to the history-owner role, and leaves the
 * program's role with only SELECT and INSERT on them. It connects first as the program to learn
 * its role from current_user and closes that connection. It then connects as the admin and runs
 * one transaction, rolling back at the first error. Connections and results are held in
 * unique_ptrs with libpq's release functions, so each return frees them.
 */
#include "InsertOnlyTables.h"

#include <libpq-fe.h>

#include <memory>

namespace qam {

namespace {
using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

Connection connect(const QString &connection, QString *error)
{
    // PQconnectdb returns a handle even when it fails, so the status is checked; the failed handle
    // is freed as `handle` goes out of scope, and a null Connection is returned for the caller's
    // test.
    Connection handle(PQconnectdb(connection.toUtf8().constData()), &PQfinish);
    if (PQstatus(handle.get()) != CONNECTION_OK) {
        *error = QStringLiteral("서버에 연결할 수 없습니다: %1").arg(QString::fromUtf8(PQerrorMessage(handle.get())).trimmed());
        return Connection(nullptr, &PQfinish);
    }
    return handle;
}

QString quoted(PGconn *connection, const QString &name)
{
    const QByteArray bytes = name.toUtf8();
    // PQescapeIdentifier double-quotes the name, so a mixed-case role, schema or table name is
    // used as it stands; its buffer belongs to libpq and is freed with PQfreemem.
    char *escaped = PQescapeIdentifier(connection, bytes.constData(), size_t(bytes.size()));
    const QString text = QString::fromUtf8(escaped);
    PQfreemem(escaped);
    return text;
}

// Runs one statement; empty when it succeeded, else the server's words.
QString run(PGconn *connection, const QString &sql, QString *value = nullptr)
{
    const Result result(PQexec(connection, sql.toUtf8().constData()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    // Both command and row-returning results count as success; only the first column of the first
    // row is read into `value`.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        return QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    if (value && PQntuples(result.get()) > 0)
        *value = QString::fromUtf8(PQgetvalue(result.get(), 0, 0));
    return {};
}
} // namespace

QString MakeTablesInsertOnly(const QString &clinicConnection, const QString &adminConnection, const QString &schema,
                             const QStringList &tables, QString *programRole)
{
    QString error;
    QString role;
    {
        const Connection clinic = connect(clinicConnection, &error);
        if (!clinic)
            return error;
        if (const QString why = run(clinic.get(), QStringLiteral("SELECT current_user"), &role); !why.isEmpty())
            return why;
    }
    if (programRole)
        *programRole = role;
    const Connection admin = connect(adminConnection, &error);
    if (!admin)
        return error;
    PGconn *server = admin.get();
    const QString owner = quoted(server, historyOwnerRole);
    const QString program = quoted(server, role);
    // BEGIN first, so the ownership changes and grants of every table take effect together or not
    // at all; the role is created only when missing, so the function can run again.
    QStringList statements{
        QStringLiteral("BEGIN"),
        // Made once; a role without a login is never the one a workstation connects as.
        QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN CREATE ROLE %2 NOLOGIN; "
                       "END IF; END $$")
            .arg(historyOwnerRole, owner),
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(quoted(server, schema), owner)};
    for (const QString &table : tables) {
        const QString name = quoted(server, schema) + u'.' + quoted(server, table);
        // Per table, the history role takes ownership, PUBLIC and the program lose every
        // privilege, and the program gets back SELECT and INSERT.
        statements << QStringLiteral("ALTER TABLE %1 OWNER TO %2").arg(name, owner)
                   << QStringLiteral("REVOKE ALL ON %1 FROM PUBLIC").arg(name)
                   << QStringLiteral("REVOKE ALL ON %1 FROM %2").arg(name, program)
                   << QStringLiteral("GRANT SELECT, INSERT ON %1 TO %2").arg(name, program);
    }
    statements << QStringLiteral("COMMIT");
    for (const QString &statement : statements) {
        if (const QString why = run(server, statement); !why.isEmpty()) {
            // ROLLBACK undoes what ran since BEGIN; its own outcome is ignored, and the first
            // failure's message is returned.
            run(server, QStringLiteral("ROLLBACK"));
            return why;
        }
    }
    return {};
}

} // namespace qam
