#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace qam {

// A table's columns in order and by lower-case name, with the statements that write a whole row: what a table
// record set needs of a table, read once per connection.
struct TableColumns {
    QStringList names;
    QHash<QString, int> byLowerName;
    QString updateAll; // UPDATE of every column of the row with a given rowid (the last parameter)
    QString insertAll; // INSERT of every column

    static TableColumns of(const QString &table, const QStringList &names);
};

} // namespace qam
