#pragma once

#include "data/catalogue/TableLayout.h"
#include "data/engine/Statement.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace qam {
class Database;
}

namespace qam::demo {

// Adds many rows to one catalogued table with a single prepared statement; the caller holds the transaction.
// Texts are checked against their field widths, so generated data always fits the tables it goes into.
class BulkWriter {
public:
    BulkWriter(Database &db, const TableLayout &layout, const QStringList &columns);

    // One value per column given to the constructor, in that order.
    bool add(const QVariantList &values);
    QString error() const { return m_error; }

private:
    Database &m_db;
    Statement m_insert;
    QVector<int> m_textWidths; // -1 for numeric columns
    QStringList m_columns;
    QString m_table;
    QString m_error;
};

} // namespace qam::demo
