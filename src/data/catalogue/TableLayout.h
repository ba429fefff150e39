#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace qam {

enum class FieldType { Str, Int, Sin, Lng };

struct FieldSpec {
    FieldType type = FieldType::Str;
    int width = 0; // bytes in the Korean code page for texts; 2 or 4 (nominal) for numbers
    QString name;
};

struct IndexSpec {
    QString name;
    QStringList fields;
};

// The layout of one clinic table: its number in the catalogue, its logical database, its fields in table order
// and its indexes in the order the index numbers of the record layer count them (1-based).
struct TableLayout {
    int number = 0;
    QString databaseName;
    QString tableName;
    QVector<FieldSpec> fields;
    QVector<IndexSpec> indexes;
    QHash<QString, int> positionsByName; // each field's position by its name as spelt; see indexFieldNames

    int fieldIndex(const QString &name) const; // case-insensitive; -1 when absent
    // Makes a look-up by a field's exact name one hash probe (the record buffers look fields up on every value).
    void indexFieldNames();
    bool hasFields() const { return !fields.isEmpty(); }
    // The index that an index number chooses; past the last index, the last one.
    QString indexName(int indexNumber) const;
};

} // namespace qam
