/*
 * Builds, from a table's column names in order, a lookup by lower-case name and the two statements
 * that write a whole row, with every name put in brackets.
 */
#include "TableColumns.h"

namespace qam {

TableColumns TableColumns::of(const QString &table, const QStringList &names)
{
    TableColumns columns;
    columns.names = names;
    QString assignments;
    QString list;
    QString marks;
    // For names a and b the loop gives "[a]=?,[b]=?", "[a],[b]" and "?,?"; when two names match
    // once lowered, the later index wins.
    for (int i = 0; i < names.size(); ++i) {
        columns.byLowerName.insert(names.at(i).toLower(), i);
        const QString column = u'[' + names.at(i) + u']';
        assignments += (i ? QStringLiteral(",") : QString()) + column + QStringLiteral("=?");
        list += (i ? QStringLiteral(",") : QString()) + column;
        marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    }
    columns.updateAll = QStringLiteral("UPDATE [%1] SET %2 WHERE rowid = ?").arg(table, assignments);
    columns.insertAll = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, list, marks);
    return columns;
}

} // namespace qam
