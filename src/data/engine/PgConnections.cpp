#include "PgConnections.h"

#include <QHash>
#include <QSet>
#include <libpq-fe.h>
#include <poll.h>

#include <chrono>
#include <memory>
#include <vector>

namespace qam::PgConnections {

namespace {
constexpr int busyTimeoutMs = 5000;
// The SQLite result codes the engine's numbers and descriptions follow, for the same failures on the server.
constexpr int sqliteError = 1, sqlitePerm = 3, sqliteBusy = 5, sqliteReadOnly = 8, sqliteFull = 13,
              sqliteCantOpen = 14, sqliteConstraint = 19, sqliteMismatch = 20;

struct Connection {
    PGconn *handle = nullptr;
    QString connection;
    bool leased = false;
    QString schema;
    // Prepared per schema: "select *" of a table of the same name in another schema has other columns.
    QHash<QByteArray, Prepared> statements;
    QHash<QByteArray, QStringList> described; // the columns of a prepared statement, by its name
    QHash<QString, TableColumns> tables;  // by schema and lower-case table name
    QHash<QString, QStringList> indexes; // by schema and lower-case index name
    QSet<QString> schemas;               // known to exist (a missing one is asked again: it may come)
    // Tables found missing, and when: asked again after a second (another workstation may create one), at once
    // inside a transaction, or after this program changed a layout.
    QHash<QString, std::chrono::steady_clock::time_point> missingTables;
    ServerError error;
    qint64 writes = 0;
};

std::vector<std::unique_ptr<Connection>> &pool()
{
    static std::vector<std::unique_ptr<Connection>> connections;
    return connections;
}

Connection *find(PGconn *handle)
{
    for (const auto &connection : pool())
        if (connection->handle == handle)
            return connection.get();
    return nullptr;
}

void ignoreNotice(void *, const char *) {}

// The name in double quotes of a server message ('relation "dis" does not exist').
QString quotedName(const QString &message)
{
    const qsizetype first = message.indexOf(u'"'), last = message.indexOf(u'"', first + 1);
    return first >= 0 && last > first ? message.mid(first + 1, last - first - 1) : message;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// libpq's reasons run over several indented lines; a message shows them as one.
QString oneLine(const char *message)
{
    return QString::fromUtf8(message).simplified();
}

// SQLSTATE classes and codes of a connection that is gone: connection exceptions, and the server shutting down
// or not yet accepting connections.
bool meansConnectionLost(const QString &state)
{
    return state.startsWith(QStringLiteral("08")) || state == QStringLiteral("57P01") || state == QStringLiteral("57P02")
           || state == QStringLiteral("57P03");
}
} // namespace

bool closedByServer(PGconn *handle)
{
    // Between answers the server has nothing to say: input or a hang-up on the socket is it closing the session
    // (a restart, an administrator's shutdown).
    pollfd socket{PQsocket(handle), POLLIN, 0};
    return socket.fd < 0 || poll(&socket, 1, 0) != 0;
}

PGconn *lease(const QString &connection, QString *error)
{
    for (auto it = pool().begin(); it != pool().end(); ++it) {
        Connection &kept = **it;
        if (kept.leased || kept.connection != connection)
            continue;
        // Found here, a session the server closed is not the next statement's failure.
        if (PQstatus(kept.handle) == CONNECTION_OK && PQtransactionStatus(kept.handle) == PQTRANS_IDLE
            && !closedByServer(kept.handle)) {
            kept.leased = true;
            kept.error = {};
            return kept.handle;
        }
        // The server went away or restarted: the connection is opened anew.
        PQfinish(kept.handle);
        pool().erase(it);
        break;
    }
    // A server host that is off would otherwise hold the program for the system's TCP timeout (minutes); a
    // connect_timeout the clinic's connection string gives wins, being read after this one.
    const QByteArray conninfo = connection.toUtf8();
    const char *keywords[] = {"connect_timeout", "dbname", nullptr};
    const char *values[] = {"5", conninfo.constData(), nullptr};
    PGconn *handle = PQconnectdbParams(keywords, values, 1);
    if (PQstatus(handle) != CONNECTION_OK) {
        *error = oneLine(PQerrorMessage(handle));
        PQfinish(handle);
        return nullptr;
    }
    PQsetClientEncoding(handle, "UTF8");
    PQsetNoticeProcessor(handle, ignoreNotice, nullptr);
    PQclear(PQexec(handle, QStringLiteral("SET lock_timeout = %1").arg(busyTimeoutMs).toUtf8().constData()));
    auto kept = std::make_unique<Connection>();
    kept->handle = handle;
    kept->connection = connection;
    kept->leased = true;
    pool().push_back(std::move(kept));
    return handle;
}

void release(PGconn *handle)
{
    if (Connection *connection = find(handle))
        connection->leased = false;
}

PGresult *run(PGconn *handle, const QString &sql, const QStringList &values)
{
    std::vector<QByteArray> texts;
    std::vector<const char *> pointers;
    for (const QString &value : values)
        texts.push_back(value.toUtf8());
    for (const QByteArray &text : texts)
        pointers.push_back(text.constData());
    PGresult *result = PQexecParams(handle, sql.toUtf8().constData(), int(pointers.size()), nullptr,
                                    pointers.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    const QString head = sql.trimmed().left(6).toUpper();
    if (head == QStringLiteral("CREATE") || head.startsWith(QStringLiteral("DROP")) || head == QStringLiteral("ALTER "))
        forgetLayoutsEverywhere();
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        return result;
    keepError(handle, result);
    PQclear(result);
    return nullptr;
}

bool schemaExists(PGconn *handle, const QString &schema)
{
    Connection *connection = find(handle);
    if (connection && connection->schemas.contains(schema))
        return true;
    // One question learns every schema of the database: a chart history over ten years opens 120 of them.
    PGresult *result = run(handle, QStringLiteral("SELECT nspname FROM pg_namespace"));
    bool exists = false;
    for (int row = 0; result && row < PQntuples(result); ++row) {
        const QString name = QString::fromUtf8(PQgetvalue(result, row, 0));
        exists = exists || name == schema;
        if (connection)
            connection->schemas.insert(name);
    }
    PQclear(result);
    return exists;
}

bool useSchema(PGconn *handle, const QString &schema)
{
    Connection *connection = find(handle);
    if (!connection)
        return false;
    if (connection->schema == schema)
        return true;
    if (!schemaExists(handle, schema)) {
        keepError(handle, sqliteCantOpen, QStringLiteral("no such schema: ") + schema);
        return false;
    }
    // The statements name their tables with the schema (translate): switching costs no round trip.
    connection->schema = schema;
    return true;
}

QString rowidColumn()
{
    return QStringLiteral("qam_rowid");
}

namespace {
// The words after which the engine's SQL names a table (or, after DROP INDEX, an index).
bool namesTableNext(const QString &previousWords)
{
    static const QStringList before{QStringLiteral("FROM"), QStringLiteral("JOIN"), QStringLiteral("INTO"),
                                    QStringLiteral("UPDATE"), QStringLiteral("TABLE"), QStringLiteral("ON"),
                                    QStringLiteral("DROP INDEX")};
    for (const QString &word : before)
        if (previousWords.endsWith(word) && (previousWords.size() == word.size()
                                             || previousWords.at(previousWords.size() - word.size() - 1) == u' '))
            return true;
    return false;
}

QString translateCounting(const QString &sql, int *parameters, const QString &schema = {})
{
    QString out;
    out.reserve(sql.size() + 16);
    int parameter = 0;
    QString words; // the last two words seen, upper case, for the table names that follow them
    const auto qualified = [&](const QString &name) {
        const bool table = !schema.isEmpty() && namesTableNext(words);
        return table ? u'"' + schema + QStringLiteral("\".") + name : name;
    };
    const auto remember = [&](const QString &word) {
        words = (words.section(u' ', -1) + u' ' + word.toUpper()).trimmed();
    };
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'') { // a literal, '' inside it included, as it stands
            const qsizetype end = sql.indexOf(u'\'', i + 1);
            qsizetype stop = end < 0 ? sql.size() - 1 : end;
            while (stop + 1 < sql.size() && sql.at(stop + 1) == u'\'') {
                const qsizetype next = sql.indexOf(u'\'', stop + 2);
                stop = next < 0 ? sql.size() - 1 : next;
            }
            out += sql.mid(i, stop - i + 1);
            i = stop;
        } else if (c == u'?') {
            out += u'$' + QString::number(++parameter);
        } else if (c == u'[' || c == u'"') {
            const qsizetype end = sql.indexOf(c == u'[' ? u']' : u'"', i + 1);
            const QString name = sql.mid(i + 1, (end < 0 ? sql.size() : end) - i - 1).toLower();
            out += qualified(u'"' + (name == QStringLiteral("rowid") ? rowidColumn() : name) + u'"');
            remember(QStringLiteral("\"name\""));
            i = end < 0 ? sql.size() : end;
        } else if (isWordChar(c) && (i == 0 || !isWordChar(sql.at(i - 1)))) {
            qsizetype end = i;
            while (end < sql.size() && isWordChar(sql.at(end)))
                ++end;
            const QString word = sql.mid(i, end - i);
            const bool followedByDot = end < sql.size() && sql.at(end) == u'.';
            if (word.compare(QStringLiteral("rowid"), Qt::CaseInsensitive) == 0)
                out += rowidColumn();
            else if (followedByDot || word.compare(QStringLiteral("IF"), Qt::CaseInsensitive) == 0)
                out += word; // already qualified; "IF NOT EXISTS" comes before the name
            else
                out += qualified(word);
            if (word.compare(QStringLiteral("IF"), Qt::CaseInsensitive) != 0
                && word.compare(QStringLiteral("NOT"), Qt::CaseInsensitive) != 0
                && word.compare(QStringLiteral("EXISTS"), Qt::CaseInsensitive) != 0)
                remember(word);
            i = end - 1;
        } else if (c == u'(') {
            out += c;
            remember(QStringLiteral("("));
        } else {
            out += c;
        }
    }
    *parameters = parameter;
    return out;
}
} // namespace

namespace {
// SQLite's write-lock transactions: the server's engine takes its lock itself (Database::beginTransaction).
bool isLockingBegin(const QString &head)
{
    return head.startsWith(QStringLiteral("BEGIN IMMEDIATE")) || head.startsWith(QStringLiteral("BEGIN EXCLUSIVE"));
}
} // namespace

QString translate(const QString &sql)
{
    int parameters = 0;
    if (isLockingBegin(sql.simplified().toUpper()))
        return QStringLiteral("BEGIN");
    return translateCounting(sql, &parameters);
}

Prepared prepared(PGconn *handle, const QString &sql)
{
    Connection *connection = find(handle);
    if (!connection)
        return {};
    const QByteArray key = connection->schema.toUtf8() + '\n' + sql.toUtf8();
    if (const auto kept = connection->statements.constFind(key); kept != connection->statements.cend())
        return *kept;
    Prepared statement;
    const QString head = sql.trimmed().left(24).toUpper().simplified();
    const QString translated = isLockingBegin(head) ? QStringLiteral("BEGIN")
                                            : translateCounting(sql, &statement.parameters, connection->schema);
    const QByteArray name = "qam" + QByteArray::number(connection->statements.size() + 1);
    PGresult *result = PQprepare(handle, name.constData(), translated.toUtf8().constData(), 0, nullptr);
    if (PQresultStatus(result) != PGRES_COMMAND_OK) {
        keepError(handle, result);
        PQclear(result);
        return {};
    }
    PQclear(result);
    statement.name = name;
    connection->statements.insert(key, statement);
    return statement;
}

QStringList describedColumns(PGconn *handle, const QByteArray &name, const PGresult *rows)
{
    Connection *connection = find(handle);
    if (!connection)
        return {};
    if (const auto kept = connection->described.constFind(name); kept != connection->described.cend())
        return *kept;
    PGresult *description = rows ? nullptr : PQdescribePrepared(handle, name.constData());
    const PGresult *result = rows ? rows : description;
    QStringList columns;
    for (int column = 0; column < PQnfields(result); ++column)
        columns.append(QString::fromUtf8(PQfname(result, column)));
    const bool described = rows || PQresultStatus(description) == PGRES_COMMAND_OK;
    PQclear(description);
    if (described)
        connection->described.insert(name, columns);
    return columns;
}

void keepError(PGconn *handle, int code, const QString &detail)
{
    if (Connection *connection = find(handle))
        connection->error = {code, detail, PQstatus(handle) != CONNECTION_OK, {}};
}

void keepError(PGconn *handle, const PGresult *result)
{
    const QString state = QString::fromLatin1(result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : "");
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QString message = oneLine(primary ? primary : PQerrorMessage(handle));
    int code = sqliteError;
    QString detail = message;
    if (state == QStringLiteral("42P01")) {
        detail = QStringLiteral("no such table: ") + quotedName(message);
    } else if (state == QStringLiteral("42703")) {
        detail = QStringLiteral("no such column: ") + quotedName(message);
    } else if (state == QStringLiteral("23505")) {
        code = sqliteConstraint;
        detail = QStringLiteral("UNIQUE constraint failed: ") + message;
    } else if (state.startsWith(QStringLiteral("23"))) {
        code = sqliteConstraint;
    } else if (state == QStringLiteral("55P03") || state == QStringLiteral("40P01") || state == QStringLiteral("40001")
               || state == QStringLiteral("57014")) {
        code = sqliteBusy;
    } else if (state == QStringLiteral("25006")) {
        code = sqliteReadOnly;
    } else if (state.startsWith(QStringLiteral("22"))) {
        code = sqliteMismatch;
    } else if (state == QStringLiteral("42501")) {
        code = sqlitePerm;
    } else if (state == QStringLiteral("53100")) {
        code = sqliteFull;
    } else if (meansConnectionLost(state) || PQstatus(handle) != CONNECTION_OK) {
        code = sqliteCantOpen;
    }
    keepError(handle, code, detail);
    if (Connection *connection = find(handle)) {
        connection->error.connectionLost = code == sqliteCantOpen;
        connection->error.state = state;
    }
}

ServerError lastError(PGconn *handle)
{
    const Connection *connection = find(handle);
    return connection ? connection->error : ServerError{sqliteCantOpen, QStringLiteral("no connection"), true, {}};
}

void forgetLayoutsEverywhere()
{
    for (const auto &connection : pool()) {
        connection->tables.clear();
        connection->indexes.clear();
        connection->schemas.clear();
        connection->described.clear();
        connection->missingTables.clear();
    }
}

qint64 writeCount(PGconn *handle)
{
    const Connection *connection = find(handle);
    return connection ? connection->writes : 0;
}

void countWrite(PGconn *handle)
{
    if (Connection *connection = find(handle))
        ++connection->writes;
}

namespace {
// A role's refusal, in the server's own words for it, kept as the connection's error.
void keepRefusal(PGconn *handle, bool usage, const QString &schema, const QString &table)
{
    keepError(handle, sqlitePerm,
              usage ? QStringLiteral("permission denied for table ") + table
                    : QStringLiteral("permission denied for schema ") + schema);
}

// The layouts of every table of the connection's schema in one question to the catalogue (a window opens several
// tables of a database; the server's information_schema takes tens of milliseconds a table): the columns in
// order, the row number column left out, and which tables the role may not read, lacking the schema's USAGE or
// the table's SELECT (the catalogue shows them; reading them would be refused). False when the server could not
// be asked.
bool readSchemaLayouts(Connection &connection, QHash<QString, bool> *refusedUsage)
{
    PGresult *result =
        run(connection.handle,
            QStringLiteral("SELECT c.relname, has_schema_privilege(n.oid, 'USAGE'), has_table_privilege(c.oid, 'SELECT'), "
                           "a.attname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                           "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                           "WHERE n.nspname = $1 AND c.relkind IN ('r', 'p', 'v', 'm', 'f') AND a.attname <> $2 "
                           "ORDER BY c.relname, a.attnum"),
            {connection.schema, rowidColumn()});
    if (!result)
        return false;
    const auto keep = [&](const QString &table, const QStringList &names) {
        if (!table.isEmpty() && !names.isEmpty())
            connection.tables.insert(connection.schema + u'.' + table, TableColumns::of(table, names));
    };
    QString table;
    QStringList names;
    for (int row = 0; row < PQntuples(result); ++row) {
        const QString name = QString::fromUtf8(PQgetvalue(result, row, 0));
        const bool usage = *PQgetvalue(result, row, 1) == 't', select = *PQgetvalue(result, row, 2) == 't';
        if (!usage || !select) {
            refusedUsage->insert(name, usage);
            continue;
        }
        if (name != table) {
            keep(table, names);
            table = name;
            names.clear();
        }
        names.append(QString::fromUtf8(PQgetvalue(result, row, 3)));
    }
    keep(table, names);
    PQclear(result);
    return true;
}
} // namespace

TableColumns tableColumns(PGconn *handle, const QString &table, bool *failed)
{
    *failed = false;
    Connection *connection = find(handle);
    if (!connection)
        return {};
    const QString name = table.toLower();
    const QString key = connection->schema + u'.' + name;
    if (const auto kept = connection->tables.constFind(key); kept != connection->tables.cend())
        return *kept;
    const auto now = std::chrono::steady_clock::now();
    if (const auto missing = connection->missingTables.constFind(key);
        missing != connection->missingTables.cend() && now - *missing < std::chrono::seconds(1)
        && PQtransactionStatus(handle) == PQTRANS_IDLE)
        return {};
    // Not known yet, or missing when last asked (it may have come since): the schema is asked again.
    QHash<QString, bool> refusedUsage;
    if (!readSchemaLayouts(*connection, &refusedUsage)) {
        *failed = true;
        return {};
    }
    if (const auto refused = refusedUsage.constFind(name); refused != refusedUsage.cend()) {
        keepRefusal(handle, *refused, connection->schema, name);
        *failed = true;
        return {};
    }
    const TableColumns columns = connection->tables.value(key);
    if (columns.names.isEmpty())
        connection->missingTables.insert(key, now);
    return columns;
}

QStringList indexColumns(PGconn *handle, const QString &table, const QString &index)
{
    Connection *connection = find(handle);
    const QString name = (table + u'_' + index).toLower();
    const QString key = (connection ? connection->schema : QString()) + u'.' + name;
    if (connection && connection->indexes.contains(key))
        return connection->indexes.value(key);
    PGresult *result = run(handle,
                           QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                                          "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
                                          "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                          "WHERE n.nspname = $2 AND c.relname = $1 AND a.attname <> $3 "
                                          "ORDER BY array_position(i.indkey::int2[], a.attnum)"),
                           {name, connection ? connection->schema : QString(), rowidColumn()});
    QStringList columns;
    for (int row = 0; result && row < PQntuples(result); ++row)
        columns.append(QString::fromUtf8(PQgetvalue(result, row, 0)));
    PQclear(result);
    if (connection && !columns.isEmpty())
        connection->indexes.insert(key, columns);
    return columns;
}

void closeIdle()
{
    auto &connections = pool();
    for (auto it = connections.begin(); it != connections.end();) {
        if ((*it)->leased) {
            ++it;
            continue;
        }
        PQfinish((*it)->handle);
        it = connections.erase(it);
    }
}

int openCount()
{
    return int(pool().size());
}

} // namespace qam::PgConnections
