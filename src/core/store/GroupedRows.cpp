/*
 * Builds the "^"-joined key of a grouped row and saves an edited row inside one transaction on the
 * table's database. The row under its old key is found through the "Key" index and removed when
 * the trimmed code or group changed. Then, if the database reports no error so far, the record
 * buffer of the table's catalogue number is cleared, filled and stored under the new key. The
 * database's error number is returned, and it is shown to the user when set.
 */
#include "GroupedRows.h"

#include "core/RecordLayer.h"
#include "data/engine/Database.h"
#include "data/engine/TableRecordSet.h"

namespace qam {

QString GroupedTable::key(const QString &code, const QString &group) const
{
    // Example: code "A01" and group "*" give "*^A01" when groupFirst is set, and "A01^*"
    // otherwise.
    return groupFirst ? group + u'^' + code : code + u'^' + group;
}

int SaveGroupedRow(const GroupedTable &table, const GroupedRow &old, const GroupedRow &edited)
{
    const QString oldCode = old.code.trimmed(), oldGroup = old.group.trimmed();
    const QString code = edited.code.trimmed(), group = edited.group.trimmed();
    // The comparison is made after trimming, so an edit that only adds or drops surrounding spaces
    // keeps the row under its key.
    const bool keyChanged = oldCode != code || oldGroup != group;
    Database db;
    TableRecordSet rows(db);
    if (db.open(table.databasePath, Database::Mode::ReadWrite) && rows.open(table.tableName)
        && db.beginTransaction(true)) {
        if (keyChanged && !oldCode.isEmpty() && rows.setIndex(QStringLiteral("Key"))
            && rows.seek(table.key(oldCode, oldGroup)))
            rows.remove();
        // Writing is skipped when the removal left an error. A blank code or group gets only the
        // removal, so blanking an edited row deletes it.
        if (!code.isEmpty() && !group.isEmpty() && !db.error().isSet()) {
            const QString key = table.key(code, group);
            ClearRecordBuffer(table.table);
            RecordBuffer &buffer = Buffer(table.table);
            buffer.set(QStringLiteral("Key"), key);
            buffer.set(QStringLiteral("Code"), code);
            buffer.set(QStringLiteral("Gp"), group);
            buffer.set(QStringLiteral("Nm"), edited.name.trimmed());
            // Kwa is set only when a department is given; otherwise it keeps whatever the cleared
            // buffer holds.
            if (edited.department)
                buffer.set(QStringLiteral("Kwa"), double(*edited.department));
            StoreRecord(rows, table.table, key, 1);
        }
        db.finishTransaction();
    }
    if (db.error().isSet())
        ShowRecordError(db.error());
    return db.error().number;
}

} // namespace qam
