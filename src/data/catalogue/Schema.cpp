#include "Schema.h"

#include "TableCatalogue.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"
#include "data/engine/DatabaseServer.h"

#include <QSet>

#include <QStringBuilder>

namespace qam::Schema {

namespace {
// On the server texts are citext (compared without regard to case, as NOCASE), singles double precision (as
// SQLite's REAL), and every table numbers its rows itself: the row number column keeps the order rows were
// added in, which SQLite's rowid gives.
QString columnType(FieldType type, bool server)
{
    switch (type) {
    case FieldType::Str: return server ? QStringLiteral("citext") : QStringLiteral("TEXT COLLATE NOCASE");
    case FieldType::Sin: return server ? QStringLiteral("double precision") : QStringLiteral("REAL");
    case FieldType::Int: return QStringLiteral("INTEGER");
    case FieldType::Lng: return server ? QStringLiteral("bigint") : QStringLiteral("INTEGER");
    }
    return {};
}

// Names as the server folds them: the program's SQL writes them in any case, unquoted.
QString name(const QString &text, bool server)
{
    return server ? u'"' % text.toLower() % u'"' : u'[' % text % u']';
}
} // namespace

QString createTableSql(const TableLayout &layout, bool server)
{
    QStringList columns;
    for (const FieldSpec &field : layout.fields)
        columns.append(name(field.name, server) % u' ' % columnType(field.type, server));
    if (server)
        columns.append(QStringLiteral("qam_rowid bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY"));
    return QStringLiteral("CREATE TABLE ") % name(layout.tableName, server) % QStringLiteral(" (") % columns.join(u',')
           % u')';
}

namespace {
IndexSpec index(const char *name, std::initializer_list<const char *> fields)
{
    IndexSpec made{QString::fromLatin1(name), {}};
    for (const char *field : fields)
        made.fields.append(QString::fromLatin1(field));
    return made;
}

// Indexes for reading speed that are no catalogued index (the index numbers the program seeks by stay as they
// are): the issued lists read every certificate of one kind, and the next number is the highest of a kind's year
// (the standard issued list, by chart number, reads from its index alone, in its order, with no sort and no
// look-up of each row); the fee searches narrow to the clinic's own items, a class or a type in code order; the
// patient search finds an insured person's exact name; the appointment lists read a period.
QList<IndexSpec> speedIndexes(const TableLayout &layout)
{
    switch (layout.number) {
    case Table::Diagnose:
        return {index("Sw", {"Sw"}), index("SwYearNo", {"Sw", "Yy", "No"}),
                index("SwChart", {"Sw", "tt10", "tt43", "tt2", "Yy", "No"})};
    case Table::Medi:
        return {index("OwnCode", {"Tn1", "Code"}), index("ClassCode", {"Br1", "Code"}), index("TypeCode", {"Br4", "Code"})};
    case Table::Person: return {index("InsuredName", {"Pnm5"})};
    case Table::Reserve: return {index("Date", {"Ymd", "Tme"})};
    default: return {};
    }
}
} // namespace

QStringList createIndexSql(const TableLayout &layout, bool ifMissing, bool server)
{
    QStringList statements;
    for (const IndexSpec &index : layout.indexes + speedIndexes(layout)) {
        QStringList fields;
        for (const QString &field : index.fields)
            fields.append(name(field, server));
        // On the server the row number ends every index: a seek's walk (index order, then the order rows were
        // added in) reads the index as it lies, with no sort.
        if (server)
            fields.append(QStringLiteral("qam_rowid"));
        statements.append((ifMissing ? QStringLiteral("CREATE INDEX IF NOT EXISTS ") : QStringLiteral("CREATE INDEX "))
                          % name(layout.tableName % u'_' % index.name, server) % QStringLiteral(" ON ")
                          % name(layout.tableName, server) % QStringLiteral(" (") % fields.join(u',') % u')');
    }
    return statements;
}

bool createTable(Database &db, const TableLayout &layout)
{
    const bool server = db.serverConnection() != nullptr;
    if (db.execute(createTableSql(layout, server)) < 0)
        return false;
    for (const QString &sql : createIndexSql(layout, false, server)) {
        if (db.execute(sql) < 0)
            return false;
    }
    return true;
}

bool addMissingIndexes(Database &db, const TableLayout &layout)
{
    for (const QString &sql : createIndexSql(layout, true, db.serverConnection() != nullptr))
        if (db.execute(sql) < 0)
            return false;
    return true;
}

void addSpeedIndexesOnce(int table, const QString &path)
{
    // Once per database and run: the file under the clinic's root, or the schema on the clinic's server.
    static QSet<QString> done;
    const QString database = ClinicPaths::root() + u'\n' + path + u'\n' + DatabaseServer::connection();
    if (done.contains(database))
        return;
    done.insert(database);
    Database db;
    if (db.open(path, Database::Mode::ReadWrite))
        addMissingIndexes(db, TableCatalogue::instance().layout(table));
}

bool addMissingColumns(Database &db, const TableLayout &layout)
{
    const bool server = db.serverConnection() != nullptr;
    QStringList present;
    for (const QString &column : db.columnsOf(layout.tableName))
        present.append(column.toLower());
    for (const FieldSpec &field : layout.fields) {
        if (present.contains(field.name.toLower()))
            continue;
        if (db.execute(QStringLiteral("alter table %1 add column %2 %3")
                           .arg(name(layout.tableName, server), name(field.name, server), columnType(field.type, server)))
            < 0)
            return false;
    }
    return true;
}

bool createDatabase(Database &db, const QString &localPath, const QString &databaseName)
{
    if (!db.create(localPath))
        return false;
    if (!db.beginTransaction())
        return false;
    for (int number : TableCatalogue::instance().tablesOf(databaseName)) {
        if (!createTable(db, TableCatalogue::instance().layout(number))) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

} // namespace qam::Schema
