#include "Schema.h"

#include "TableCatalogue.h"
#include "data/engine/Database.h"

#include <QStringBuilder>

namespace qam::Schema {

namespace {
QString columnType(FieldType type)
{
    switch (type) {
    case FieldType::Str: return QStringLiteral("TEXT COLLATE NOCASE");
    case FieldType::Sin: return QStringLiteral("REAL");
    case FieldType::Int:
    case FieldType::Lng: return QStringLiteral("INTEGER");
    }
    return {};
}
} // namespace

QString createTableSql(const TableLayout &layout)
{
    QStringList columns;
    for (const FieldSpec &field : layout.fields)
        columns.append(u'[' % field.name % QStringLiteral("] ") % columnType(field.type));
    return QStringLiteral("CREATE TABLE [") % layout.tableName % QStringLiteral("] (") % columns.join(u',') % u')';
}

namespace {
// Indexes for reading speed that are no catalogued index (the index numbers the program seeks by stay as they
// are): the issued lists read every certificate of one kind.
QList<IndexSpec> speedIndexes(const TableLayout &layout)
{
    if (layout.tableName.compare(QStringLiteral("Diagnose"), Qt::CaseInsensitive) == 0)
        return {IndexSpec{QStringLiteral("Sw"), {QStringLiteral("Sw")}}};
    return {};
}
} // namespace

QStringList createIndexSql(const TableLayout &layout, bool ifMissing)
{
    QStringList statements;
    for (const IndexSpec &index : layout.indexes + speedIndexes(layout)) {
        QStringList fields;
        for (const QString &field : index.fields)
            fields.append(u'[' % field % u']');
        statements.append((ifMissing ? QStringLiteral("CREATE INDEX IF NOT EXISTS [") : QStringLiteral("CREATE INDEX ["))
                          % layout.tableName % u'_' % index.name % QStringLiteral("] ON [") % layout.tableName
                          % QStringLiteral("] (") % fields.join(u',') % u')');
    }
    return statements;
}

bool createTable(Database &db, const TableLayout &layout)
{
    if (db.execute(createTableSql(layout)) < 0)
        return false;
    for (const QString &sql : createIndexSql(layout)) {
        if (db.execute(sql) < 0)
            return false;
    }
    return true;
}

bool addMissingIndexes(Database &db, const TableLayout &layout)
{
    for (const QString &sql : createIndexSql(layout, true))
        if (db.execute(sql) < 0)
            return false;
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
