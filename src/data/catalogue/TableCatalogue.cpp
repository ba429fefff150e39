/*
 * Builds the single catalogue from the parsed built-in layouts, giving each one name look-ups and
 * a slot in a vector computed from its odd table number. Look-ups by number and by logical
 * database read that vector. TableLayout's field and index look-ups are defined here too.
 */
#include "TableCatalogue.h"

namespace qam {

QVector<TableLayout> builtInLayouts(); // TableLayouts.cpp

int TableLayout::fieldIndex(const QString &name) const
{
    // Either the exact spelling or its lower case is one hash probe; any other case, such as
    // "CODE", falls back to a case-insensitive scan.
    if (const auto found = positionsByName.constFind(name); found != positionsByName.cend())
        return *found;
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TableLayout::indexFieldNames()
{
    positionsByName.clear();
    for (int i = 0; i < fields.size(); ++i) {
        positionsByName.insert(fields.at(i).name, i);
        positionsByName.insert(fields.at(i).name.toLower(), i); // as the program's SQL mostly writes them
    }
}

QString TableLayout::indexName(int indexNumber) const
{
    if (indexes.isEmpty())
        return {};
    // Index numbers are 1-based and clamped: 0 or a negative number gives the first index, and
    // with 3 indexes, 5 gives the third.
    return indexes.at(std::clamp(indexNumber, 1, int(indexes.size())) - 1).name;
}

TableCatalogue::TableCatalogue()
{
    // (79 - 1) / 2 + 1 = 40 slots; table 77 goes to slot 38.
    m_layouts.resize((lastTable - firstTable) / 2 + 1);
    for (TableLayout &layout : builtInLayouts()) {
        Q_ASSERT(isTableNumber(layout.number));
        layout.indexFieldNames();
        m_layouts[(layout.number - 1) / 2] = std::move(layout);
    }
}

const TableCatalogue &TableCatalogue::instance()
{
    static const TableCatalogue catalogue;
    return catalogue;
}

const TableLayout &TableCatalogue::layout(int number) const
{
    // Numbers outside the catalogue get this shared empty layout, which has no fields.
    static const TableLayout none;
    return isTableNumber(number) ? m_layouts.at((number - 1) / 2) : none;
}

QList<int> TableCatalogue::tablesOf(const QString &databaseName) const
{
    QList<int> numbers;
    for (const TableLayout &layout : m_layouts) {
        // Layouts without fields are skipped even when their database name matches.
        if (layout.hasFields() && layout.databaseName.compare(databaseName, Qt::CaseInsensitive) == 0)
            numbers.append(layout.number);
    }
    return numbers;
}

} // namespace qam
