#include "ConnectionPool.h"

#include <QFile>
#include <QHash>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>

#include <algorithm>
#include <memory>
#include <vector>

namespace qam::ConnectionPool {

namespace {
constexpr int busyTimeoutMs = 5000;
// Idle connections beyond the cap are closed, least recently used first, and any left unused for a while: the
// chart history alone reads up to 120 monthly files, and each connection holds three file handles (the file,
// its log and its shared index) and about 400 KB (its schema and page cache).
constexpr int wantedIdle = 160;
constexpr auto idleLifetime = std::chrono::minutes(10);
// How long a file found in place is taken to stay the same file: looking it up again on every lease cost as
// much as the read itself on a hot path. A file removed or replaced under the program is noticed this much later.
constexpr auto identityLifetime = std::chrono::seconds(1);
// How long a table found missing is taken to stay missing outside a transaction: a program asks on every chart
// number Enter whether the archive's table is there yet.
constexpr auto missingTableLifetime = std::chrono::seconds(1);

// The cap the process's file handles allow: the soft limit is raised to the hard one where needed, and a
// margin is left for the rest of the program.
int idleCap()
{
    static const int cap = [] {
        constexpr rlim_t perConnection = 3, margin = 128;
        rlimit limit{};
        if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
            return 24;
        const rlim_t wanted = wantedIdle * perConnection + margin;
        if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
            limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
            setrlimit(RLIMIT_NOFILE, &limit);
            getrlimit(RLIMIT_NOFILE, &limit);
        }
        if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted)
            return wantedIdle;
        return int(std::max<rlim_t>(limit.rlim_cur, margin + 8 * perConnection) - margin) / int(perConnection);
    }();
    return cap;
}

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

bool identify(const QString &path, FileIdentity *identity)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    *identity = {info.st_dev, info.st_ino};
    return true;
}

struct Connection {
    sqlite3 *handle = nullptr;
    QString path;
    bool readOnly = true;
    FileIdentity identity;
    bool leased = false;
    bool stale = false; // its file went away while it was leased: closed when given back
    quint64 lastUse = 0;
    std::chrono::steady_clock::time_point releasedAt;
    QHash<QByteArray, sqlite3_stmt *> statements;
    QHash<QString, QStringList> pragmas;
    QHash<QString, TableColumns> tables;
    // Tables found missing, and when: asked again after a second (another program may create one), or at once
    // inside a transaction, or after this program changed the file's layout.
    QHash<QString, std::chrono::steady_clock::time_point> missingTables;
};

// A file found in place, and when it was looked at.
struct FileCheck {
    FileIdentity identity;
    std::chrono::steady_clock::time_point at;
};

struct Pool {
    std::vector<std::unique_ptr<Connection>> connections;
    QHash<QString, FileCheck> checks; // by path
    quint64 clock = 0;

    ~Pool()
    {
        for (auto &connection : connections)
            close(*connection);
    }

    static void close(Connection &connection)
    {
        for (sqlite3_stmt *statement : std::as_const(connection.statements))
            sqlite3_finalize(statement);
        connection.statements.clear();
        sqlite3_close_v2(connection.handle); // a statement still in use keeps it until it is finalized
        connection.handle = nullptr;
    }

    Connection *find(sqlite3 *handle)
    {
        for (auto &connection : connections)
            if (connection->handle == handle)
                return connection.get();
        return nullptr;
    }

    void remove(Connection *gone)
    {
        close(*gone);
        connections.erase(std::remove_if(connections.begin(), connections.end(),
                                         [gone](const auto &c) { return c.get() == gone; }),
                          connections.end());
    }

    void trimIdle()
    {
        const auto now = std::chrono::steady_clock::now();
        std::vector<Connection *> unused;
        for (auto &connection : connections)
            if (!connection->leased && now - connection->releasedAt > idleLifetime)
                unused.push_back(connection.get());
        for (Connection *connection : unused)
            remove(connection);
        for (;;) {
            Connection *oldest = nullptr;
            int idle = 0;
            for (auto &connection : connections) {
                if (connection->leased)
                    continue;
                ++idle;
                if (!oldest || connection->lastUse < oldest->lastUse)
                    oldest = connection.get();
            }
            if (idle <= idleCap() || !oldest)
                return;
            remove(oldest);
        }
    }
};

Pool &pool()
{
    static Pool instance;
    return instance;
}
} // namespace

sqlite3 *lease(const QString &localPath, bool readOnly, int *rc, QString *message, bool *missing)
{
    Pool &p = pool();
    const auto now = std::chrono::steady_clock::now();
    FileIdentity identity;
    bool exists = true;
    if (const auto checked = p.checks.constFind(localPath);
        checked != p.checks.cend() && now - checked->at < identityLifetime) {
        identity = checked->identity;
    } else {
        exists = identify(localPath, &identity);
        if (exists)
            p.checks.insert(localPath, {identity, now});
        else
            p.checks.remove(localPath); // a missing file is looked for again at once
    }
    *missing = !exists;
    // Connections to a file that is gone or is another file now are of no use any more.
    std::vector<Connection *> outdated;
    for (auto &connection : p.connections)
        if (connection->path == localPath && (!exists || !(connection->identity == identity)))
            outdated.push_back(connection.get());
    for (Connection *connection : outdated) {
        if (connection->leased)
            connection->stale = true;
        else
            p.remove(connection);
    }
    if (!exists) {
        *rc = SQLITE_CANTOPEN;
        return nullptr; // opening never creates a file
    }
    // A reader takes the file's idle read-write connection first: reads and writes then share one page cache,
    // which a write does not invalidate. The caller keeps a read-only open from writing.
    Connection *idle = nullptr;
    for (auto &connection : p.connections) {
        if (connection->leased || connection->stale || connection->path != localPath
            || (!readOnly && connection->readOnly))
            continue;
        if (!idle || (idle->readOnly && !connection->readOnly))
            idle = connection.get();
    }
    if (idle) {
        idle->leased = true;
        idle->lastUse = ++p.clock;
        *rc = SQLITE_OK;
        return idle->handle;
    }
    sqlite3 *handle = nullptr;
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    *rc = sqlite3_open_v2(QFile::encodeName(localPath).constData(), &handle, flags, nullptr);
    if (*rc != SQLITE_OK) {
        *message = QString::fromUtf8(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(*rc));
        sqlite3_close(handle);
        return nullptr;
    }
    sqlite3_extended_result_codes(handle, 0);
    sqlite3_busy_timeout(handle, busyTimeoutMs);
    auto connection = std::make_unique<Connection>();
    connection->handle = handle;
    connection->path = localPath;
    connection->readOnly = readOnly;
    connection->identity = identity;
    connection->leased = true;
    connection->lastUse = ++p.clock;
    p.connections.push_back(std::move(connection));
    return handle;
}

void release(sqlite3 *handle)
{
    if (!handle)
        return;
    Pool &p = pool();
    Connection *connection = p.find(handle);
    if (!connection) {
        sqlite3_close_v2(handle);
        return;
    }
    connection->leased = false;
    connection->releasedAt = std::chrono::steady_clock::now();
    if (connection->stale || !sqlite3_get_autocommit(handle))
        p.remove(connection); // never hand on a connection still inside a transaction
    else
        p.trimIdle();
}

sqlite3_stmt *takeStatement(sqlite3 *handle, const QByteArray &sql)
{
    Connection *connection = pool().find(handle);
    return connection ? connection->statements.take(sql) : nullptr;
}

void keepStatement(sqlite3 *handle, const QByteArray &sql, sqlite3_stmt *statement)
{
    sqlite3_reset(statement); // ends its read, so the next use sees other programs' commits
    sqlite3_clear_bindings(statement);
    Connection *connection = pool().find(handle);
    if (!connection || connection->statements.contains(sql)) {
        sqlite3_finalize(statement);
        return;
    }
    connection->statements.insert(sql, statement);
}

QStringList pragmaColumn(sqlite3 *handle, const QString &pragma, int column, bool *failed)
{
    if (failed)
        *failed = false;
    Connection *connection = pool().find(handle);
    if (connection) {
        const auto kept = connection->pragmas.constFind(pragma);
        if (kept != connection->pragmas.cend())
            return *kept;
    }
    QStringList values;
    sqlite3_stmt *statement = nullptr;
    const QByteArray sql = pragma.toUtf8();
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK || !statement) {
        if (failed)
            *failed = true;
        return values; // the error stays on the connection for the caller to report
    }
    while (sqlite3_step(statement) == SQLITE_ROW)
        values.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column))));
    sqlite3_finalize(statement);
    if (connection && !values.isEmpty())
        connection->pragmas.insert(pragma, values);
    return values;
}

namespace {
// The columns a "select *" of the table gives, in order, as SQLite prepares it; empty when there is no such
// table, `failed` when the file could not be read (the connection then holds the error). The statement is stepped
// (it reads no row): a step sees a layout another connection changed and prepares the statement again, where the
// connection's copy of the schema would still show the old one.
QStringList selectedColumns(sqlite3 *handle, const QString &table, bool *failed)
{
    QStringList names;
    const QByteArray sql = QStringLiteral("select * from [%1] limit 0").arg(table).toUtf8();
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr);
    if (rc == SQLITE_OK && statement)
        rc = sqlite3_step(statement);
    *failed = rc != SQLITE_DONE && rc != SQLITE_ROW;
    if (*failed) {
        *failed = !(rc == SQLITE_ERROR && qstrncmp(sqlite3_errmsg(handle), "no such table", 13) == 0);
        sqlite3_finalize(statement);
        return names;
    }
    const int count = sqlite3_column_count(statement);
    names.reserve(count);
    for (int column = 0; column < count; ++column)
        names.append(QString::fromUtf8(sqlite3_column_name(statement, column)));
    sqlite3_finalize(statement);
    return names;
}
} // namespace

TableColumns tableColumns(sqlite3 *handle, const QString &table, bool *failed)
{
    Connection *connection = pool().find(handle);
    if (connection) {
        const auto kept = connection->tables.constFind(table);
        if (kept != connection->tables.cend()) {
            *failed = false;
            return *kept;
        }
    }
    const auto now = std::chrono::steady_clock::now();
    if (connection && sqlite3_get_autocommit(handle)) {
        const auto missing = connection->missingTables.constFind(table);
        if (missing != connection->missingTables.cend() && now - *missing < missingTableLifetime) {
            *failed = false;
            return {};
        }
    }
    const QStringList names = selectedColumns(handle, table, failed);
    if (connection && names.isEmpty() && !*failed)
        connection->missingTables.insert(table, now);
    // Files of one kind (the monthly charts) lay a table out alike: they share one copy of its layout, which also
    // lets a reader tell at once that a layout is the one it has seen.
    for (const auto &other : pool().connections) {
        const auto same = other->tables.constFind(table);
        if (same != other->tables.cend() && same->names == names && !names.isEmpty()) {
            if (connection)
                connection->tables.insert(table, *same);
            return *same;
        }
    }
    const TableColumns columns = TableColumns::of(table, names);
    if (connection && !columns.names.isEmpty())
        connection->tables.insert(table, columns);
    return columns;
}

void forgetLayouts(sqlite3 *handle)
{
    const Connection *changed = pool().find(handle);
    for (auto &connection : pool().connections) {
        if (connection.get() == changed || (changed && connection->path == changed->path)) {
            connection->tables.clear();
            connection->pragmas.clear();
            connection->missingTables.clear();
        }
    }
}

void closeIdle()
{
    Pool &p = pool();
    p.checks.clear();
    std::vector<Connection *> idle;
    for (auto &connection : p.connections)
        if (!connection->leased)
            idle.push_back(connection.get());
    for (Connection *connection : idle)
        p.remove(connection);
}

int openCount()
{
    return int(pool().connections.size());
}

} // namespace qam::ConnectionPool
