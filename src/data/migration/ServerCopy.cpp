#include "ServerCopy.h"

#include "data/catalogue/Schema.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"
#include "data/engine/DatabaseServer.h"
#include "data/engine/Query.h"
#include "data/migration/ServerCopyJournal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace qam {

namespace {
// The catalogue's database whose tables the file holds (the one with the most tables, all of them present).
QString databaseNameOf(const QSet<QString> &tables)
{
    QString best;
    qsizetype bestCount = 0;
    QSet<QString> seen;
    for (const TableLayout &layout : TableCatalogue::instance().layouts()) {
        if (!layout.hasFields() || seen.contains(layout.databaseName))
            continue;
        seen.insert(layout.databaseName);
        const QList<int> numbers = TableCatalogue::instance().tablesOf(layout.databaseName);
        const bool all = std::all_of(numbers.begin(), numbers.end(), [&](int number) {
            return tables.contains(TableCatalogue::instance().layout(number).tableName.toLower());
        });
        if (all && numbers.size() > bestCount) {
            best = layout.databaseName;
            bestCount = numbers.size();
        }
    }
    return best;
}

qint64 countRows(Database &db, const QString &table)
{
    Query query(db);
    return query.exec(QStringLiteral("select count(*) from [%1]").arg(table)) && query.next()
               ? query.value(0).toLongLong()
               : -1;
}

// A column to copy and whether the server's column holds numbers.
struct Column {
    QString name;
    bool number = false;
};

// A file's value as the server's column takes it: a blank in a number column is no number (NULL); text that is
// no number there is counted as refused and copied as NULL.
QVariant serverValue(const Column &column, QVariant value, qint64 &refused)
{
    if (!column.number || value.isNull() || value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString().trimmed();
    bool ok = text.isEmpty();
    const double number = ok ? 0 : text.toDouble(&ok);
    if (!ok)
        ++refused;
    return text.isEmpty() || !ok ? QVariant() : QVariant(number);
}

// Copies a table's rows in the order they were added, in one transaction, and counts both sides.
CopiedTable copyRows(Database &file, Database &server, const QString &table, const QVector<Column> &columns,
                     qint64 &refused)
{
    CopiedTable copied;
    copied.table = table;
    QStringList list, marks;
    for (const Column &column : columns) {
        list.append(u'[' + column.name + u']');
        marks.append(QStringLiteral("?"));
    }
    // Rows go in batches of one statement each (as many as keep a statement's values under the server's limit):
    // a large clinic's millions of rows would otherwise take a round trip each.
    const int batch = std::max(1, 30000 / std::max(1, int(columns.size())));
    const QString values = u'(' + marks.join(u',') + u')';
    const auto insert = [&](int count) {
        return QStringLiteral("insert into [%1] (%2) values ").arg(table, list.join(u','))
               + QStringList(count, values).join(u',');
    };
    Query rows(file);
    if (!columns.isEmpty() && rows.exec(QStringLiteral("select %1 from [%2] order by rowid").arg(list.join(u','), table))) {
        const QString fullBatch = insert(batch);
        server.beginTransaction();
        QVariantList pending;
        int pendingRows = 0;
        bool more = true;
        while (!server.error().isSet() && more) {
            more = rows.next();
            if (more) {
                for (int i = 0; i < columns.size(); ++i)
                    pending.append(serverValue(columns.at(i), rows.value(i), refused));
                ++pendingRows;
            }
            if (pendingRows == batch || (!more && pendingRows > 0)) {
                server.execute(pendingRows == batch ? fullBatch : insert(pendingRows), pending);
                pending.clear();
                pendingRows = 0;
            }
        }
        server.finishTransaction();
    }
    copied.fileRows = countRows(file, table);
    copied.serverRows = server.error().isSet() ? -1 : countRows(server, table);
    return copied;
}

// A table no catalogue describes (another program's, such as the picture store): made on the server as the file
// declares it, with its indexes.
bool createAsInFile(Database &file, Database &server, const QString &table, QVector<Column> &columns)
{
    Query info(file);
    if (!info.exec(QStringLiteral("PRAGMA table_info([%1])").arg(table)))
        return false;
    QStringList definitions;
    while (info.next()) {
        const QString type = info.text(QStringLiteral("type")).toUpper();
        const bool integer = type.contains(QStringLiteral("INT")), real = type.contains(QStringLiteral("REAL"))
                                                                         || type.contains(QStringLiteral("FLOA"))
                                                                         || type.contains(QStringLiteral("DOUB"));
        columns.append({info.text(QStringLiteral("name")), integer || real});
        definitions.append(u'"' + columns.last().name.toLower() + QStringLiteral("\" ")
                           + (integer ? QStringLiteral("bigint") : real ? QStringLiteral("double precision")
                                                                        : QStringLiteral("citext")));
    }
    definitions.append(QStringLiteral("qam_rowid bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY"));
    if (server.execute(QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(table.toLower(), definitions.join(u','))) < 0)
        return false;
    Query indexes(file);
    if (indexes.exec(QStringLiteral("select sql from sqlite_master where type = 'index' and tbl_name = ? and sql is not null"),
                     {table}))
        while (indexes.next())
            if (server.execute(indexes.text(0).remove(QStringLiteral("COLLATE NOCASE"), Qt::CaseInsensitive)) < 0)
                return false;
    return true;
}

// The tables of a database file, opened read-only in `file`; false with the problem set when it cannot be read.
bool readTables(Database &file, const QString &localPath, QStringList &tables, CopiedDatabase &copied)
{
    DatabaseServer::setConnection(QString());
    Query names(file);
    if (!file.open(localPath, Database::Mode::ReadOnly)
        || !names.exec(QStringLiteral("select name from sqlite_master where type = 'table' order by name"))) {
        copied.problem = file.error().description;
        return false;
    }
    while (names.next())
        tables.append(names.text(0));
    QSet<QString> lowerNames;
    for (const QString &table : std::as_const(tables))
        lowerNames.insert(table.toLower());
    copied.databaseName = databaseNameOf(lowerNames);
    return true;
}

// The first table counted differently on the server, as the problem of the database; false when there is one.
bool countedAlike(CopiedDatabase &copied, const Database &server)
{
    for (const CopiedTable &table : std::as_const(copied.tables))
        if (table.serverRows != table.fileRows) {
            copied.problem = table.serverRows < 0 ? QStringLiteral("%1: %2").arg(table.table, server.error().description)
                                                  : QStringLiteral("%1: 파일 %2행, 서버 %3행")
                                                        .arg(table.table)
                                                        .arg(table.fileRows)
                                                        .arg(table.serverRows);
            return false;
        }
    return true;
}

// Makes the schema of a database file on the server and copies every table into it; true when every table was
// written and counted alike (a note on values the server could not take may still be the problem).
bool copyInto(Database &file, const QStringList &tables, const QString &localPath, CopiedDatabase &copied)
{
    Database server;
    const bool created = copied.databaseName.isEmpty() ? server.create(localPath)
                                                       : Schema::createDatabase(server, localPath, copied.databaseName);
    if (!created) {
        copied.problem = server.error().description;
        return false;
    }
    qint64 refused = 0;
    QSet<QString> done;
    for (int number : TableCatalogue::instance().tablesOf(copied.databaseName)) {
        const TableLayout &layout = TableCatalogue::instance().layout(number);
        // The columns both have, in the catalogue's order; a file of an older layout lacks some.
        const QStringList fileColumns = file.columnsOf(layout.tableName);
        QVector<Column> columns;
        for (const FieldSpec &field : layout.fields)
            if (fileColumns.contains(field.name, Qt::CaseInsensitive))
                columns.append({field.name, field.type != FieldType::Str});
        copied.tables.append(copyRows(file, server, layout.tableName, columns, refused));
        done.insert(layout.tableName.toLower());
    }
    for (const QString &table : tables) {
        if (done.contains(table.toLower()))
            continue;
        QVector<Column> columns;
        if (!createAsInFile(file, server, table, columns)) {
            copied.problem = QStringLiteral("%1: %2").arg(table, server.error().description);
            return false;
        }
        copied.tables.append(copyRows(file, server, table, columns, refused));
    }
    if (!countedAlike(copied, server))
        return false;
    if (refused > 0)
        copied.problem = QStringLiteral("숫자 필드의 숫자가 아닌 값 %1개는 비워서 옮겼습니다.").arg(refused);
    return true;
}

// Copies a database file into a new schema, its journal line written before the schema is made and finished
// once every table is counted alike.
void copyDatabase(const QString &localPath, const QString &connection, ServerCopyJournal &journal,
                  const QString &run, CopiedDatabase &copied)
{
    Database file;
    QStringList tables;
    if (!readTables(file, localPath, tables, copied))
        return;
    DatabaseServer::setConnection(connection);
    if (!journal.start(copied.schema, copied.file, run)) {
        copied.problem = journal.error();
        return;
    }
    if (copyInto(file, tables, localPath, copied) && !journal.finish(copied.schema, copied.problem)
        && copied.problem.isEmpty())
        copied.problem = journal.error();
}

// Counts again, on both sides, the tables of a database an earlier run copied.
void recount(const QString &localPath, const QString &connection, const ServerCopyJournal::Line &line,
             CopiedDatabase &copied)
{
    Database file;
    QStringList tables;
    if (!readTables(file, localPath, tables, copied))
        return;
    DatabaseServer::setConnection(connection);
    Database server;
    if (!server.open(localPath, Database::Mode::ReadOnly)) {
        copied.problem = server.error().description;
        return;
    }
    for (const QString &table : std::as_const(tables))
        copied.tables.append({table, countRows(file, table), countRows(server, table)});
    if (countedAlike(copied, server))
        copied.problem = line.problem;
}

// What becomes of one database file, by what the server and the journal hold of it.
void copyOrResume(const QString &localPath, const QString &connection, CopyMode mode, ServerCopyJournal &journal,
                  const QString &run, CopiedDatabase &copied)
{
    if (!QFileInfo(localPath).isFile()) {
        copied.way = CopiedDatabase::Way::NotCopied;
        copied.problem = QStringLiteral("파일이 없습니다.");
        return;
    }
    DatabaseServer::setConnection(connection);
    const ServerCopyJournal::Line *line = journal.line(copied.schema);
    if (!Database::exists(localPath)) {
        copyDatabase(localPath, connection, journal, run, copied);
        return;
    }
    if (mode == CopyMode::Fresh || !line) {
        copied.way = CopiedDatabase::Way::NotCopied;
        copied.problem = mode == CopyMode::Fresh
                             ? QStringLiteral("'%1' 데이타베이스가 이미 있습니다.").arg(localPath)
                             : QStringLiteral("옮기기 기록에 없는 스키마가 서버에 있어 손대지 않았습니다.");
        return;
    }
    if (line->isFinished()) {
        copied.way = CopiedDatabase::Way::Recounted;
        recount(localPath, connection, *line, copied);
        return;
    }
    copied.way = CopiedDatabase::Way::Redone;
    EngineError error;
    if (!Database::removeFromServer(localPath, &error)) {
        copied.problem = error.description;
        return;
    }
    copyDatabase(localPath, connection, journal, run, copied);
}

// The name a copy run goes by in the journal: when it started and the process.
QString runName()
{
    return QStringLiteral("%1-%2").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")))
        .arg(QCoreApplication::applicationPid());
}
} // namespace

QStringList ClinicCopy::notCopied() const
{
    QStringList files;
    for (const CopiedDatabase &database : databases)
        if (!database.ok())
            files.append(database.file);
    return files;
}

ClinicCopy CopyClinicToServer(const QString &connection, const QStringList &files, CopyMode mode,
                              const CopyProgress &progress)
{
    const QString previous = DatabaseServer::connection();
    DatabaseServer::setConnection(connection);
    ClinicCopy copy;
    ServerCopyJournal journal;
    if (!journal.open()) {
        copy.refused = QStringLiteral("서버에 옮기기 기록(qam_copy)을 둘 수 없습니다: %1").arg(journal.error());
    } else if (mode == CopyMode::Fresh && !journal.unfinished().isEmpty()) {
        copy.refused = QStringLiteral("서버에 끝나지 않은 옮기기가 있습니다 (%1). --resume 으로 이어서 옮기십시오.")
                           .arg(journal.unfinished().join(QStringLiteral(", ")));
    } else {
        const QDir root(ClinicPaths::root());
        const QString run = runName();
        QStringList seen;
        for (const QString &file : files) {
            if (seen.contains(file))
                continue;
            seen.append(file);
            CopiedDatabase database;
            database.file = root.relativeFilePath(file);
            database.schema = DatabaseServer::schemaFor(file);
            if (progress.started)
                progress.started(database.file);
            copyOrResume(file, connection, mode, journal, run, database);
            if (progress.done)
                progress.done(database);
            copy.databases.append(database);
        }
    }
    DatabaseServer::setConnection(previous);
    return copy;
}

} // namespace qam
