/*
 * Checks each row's texts against the catalogued field widths before binding the row to the one
 * INSERT prepared in the constructor. A refused row leaves its reason in m_error, and a database
 * failure also leaves the database's error set.
 */
#include "BulkWriter.h"

#include "core/KoreanText.h"
#include "data/engine/Database.h"


namespace qam::demo {

BulkWriter::BulkWriter(Database &db, const TableLayout &layout, const QStringList &columns)
    : m_db(db), m_columns(columns), m_table(layout.tableName)
{
    QStringList names;
    QStringList marks;
    for (const QString &column : columns) {
        const int field = layout.fieldIndex(column);
        Q_ASSERT_X(field >= 0, "BulkWriter", qPrintable(layout.tableName + "." + column));
        const FieldSpec &layoutField = layout.fields.at(field);
        // -1 marks the non-text fields, which add() does not measure.
        m_textWidths.append(layoutField.type == FieldType::Str ? layoutField.width : -1);
        names.append('[' + layoutField.name + ']');
        marks.append(QStringLiteral("?"));
    }
    // A failed prepare is left on the database, and every add() then fails at isPrepared().
    if (!m_insert.prepare(db, QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                                           .arg(layout.tableName, names.join(','), marks.join(','))))
        db.setSqliteError();
}

bool BulkWriter::add(const QVariantList &values)
{
    Q_ASSERT(values.size() == m_textWidths.size());
    for (int i = 0; i < values.size(); ++i) {
        if (m_textWidths.at(i) >= 0) {
            const QString text = values.at(i).toString();
            // The width is compared with AnsiLength, the length that the message reports in bytes.
            if (AnsiLength(text) > m_textWidths.at(i)) {
                m_error = QStringLiteral("%1.%2: '%3' is longer than %4 bytes")
                              .arg(m_table, m_columns.at(i), text)
                              .arg(m_textWidths.at(i));
                return false;
            }
        }
    }
    const bool ok = m_insert.isPrepared() && m_insert.bind(values) && m_insert.step() == Statement::Step::Done;
    if (!ok) {
        m_db.setSqliteError();
        m_error = m_table + QStringLiteral(": ") + m_db.error().description;
    }
    // Reset after every row, failed or not, so the next add() binds afresh.
    m_insert.reset();
    return ok;
}

} // namespace qam::demo
