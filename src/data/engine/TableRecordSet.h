#pragma once

#include "Statement.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace qam {

class Database;

// A table-type record set: rows of one table in the order of a chosen index, positioned by a seek on a key and
// walked forward from there. Text comparisons ignore case, as the columns are created with NOCASE. Failures set
// the database's current error.
class TableRecordSet {
public:
    explicit TableRecordSet(Database &db);

    bool open(const QString &table);
    void close();
    const QString &tableName() const { return m_table; }
    Database &database() { return m_db; }

    // Selects an index by its name (case-insensitive). The index's SQLite name is "<table>_<name>".
    bool setIndex(const QString &name);
    const QString &indexName() const { return m_indexName; }

    // Positions on the first row, in index order, whose first index column equals the key; noMatch() tells
    // whether one was found. The walk goes on from there with moveNext().
    // A seek for a row about to be changed or removed reads only its place; its values, if asked for, are then
    // read by rowid.
    enum class Read { Values, PlaceOnly };
    bool seek(const QVariant &key, Read read = Read::Values);
    bool noMatch() const { return m_noMatch; }
    // Positions on the first row in index order (table order without an index).
    bool moveFirst();
    bool moveNext();
    bool eof() const { return !m_current; }

    int fieldCount() const { return m_columns.size(); }
    const QStringList &fieldNames() const { return m_columns; }
    int fieldIndex(const QString &name) const;
    QVariant value(int field) const;
    QVariant value(const QString &name) const;
    // A field as text (a number in its shortest form), empty with `isNull` set for NULL: a row read whole into
    // texts needs no variant per field.
    QString text(int field, bool *isNull) const;

    // Editing: addNew() or edit() (on the current row), setValue() for the fields to write, then update().
    // Fields left unset keep their value on edit and are Null on a new row.
    void addNew();
    bool edit();
    bool setValue(const QString &name, const QVariant &value);
    bool setValue(int field, const QVariant &value);
    bool update();
    bool remove();

private:
    bool walkFrom(const QString &matchExpression, const QString &whereClause, const QVariantList &values,
                  Read read = Read::Values);
    bool readRow();
    void loadRow() const;
    bool walkStillCurrent() const;
    void clearPending();
    QString updateSql() const;
    QString insertSql() const;
    void noCurrentRecord();

    Database &m_db;
    QString m_table;
    QStringList m_columns;
    QHash<QString, int> m_columnByName; // lower-case name -> field
    QString m_updateAll;
    QString m_insertAll;
    QString m_indexName;
    QStringList m_indexColumns;
    bool bindPage();

    // The statement the walk is reading now: its first page (or the whole walk on SQLite), or a later page.
    Statement &page() { return m_onLaterPages ? m_laterPages : m_walk; }
    const Statement &page() const { return m_onLaterPages ? m_laterPages : m_walk; }

    Statement m_walk;
    QString m_walkSql;
    QVariantList m_walkValues;
    // Paged walks (on a server): rows walked so far, and where the current page ends. The page sizes are written
    // into the statements: a limit the server's planner cannot see makes it plan the statement again on each run.
    static constexpr int firstPageRows = 2, laterPageRows = 64;
    Statement m_laterPages;
    QString m_laterPagesSql;     // the later pages' statement of the current walk
    QString m_laterPagesPrepared; // what m_laterPages holds
    bool m_onLaterPages = false;
    bool m_paged = false;
    int m_walked = 0;
    int m_pageEnd = 0;
    bool m_current = false;
    bool m_noMatch = true;
    qint64 m_rowId = 0;
    bool m_rowMatchesKey = false;
    // The current row's values are copied from the walk only when asked for (a save seeks without reading the
    // row); a write on the connection since the step may have moved the walk's values, so they are then read
    // afresh by rowid.
    mutable QVector<QVariant> m_row;
    mutable bool m_rowLoaded = false;
    bool m_walkHasValues = true;
    qint64 m_changesAtStep = 0;

    enum class EditMode { None, Add, Edit };
    EditMode m_editMode = EditMode::None;
    QVector<QVariant> m_pending; // by field, written when its flag is set
    QVector<bool> m_pendingSet;
    int m_pendingCount = 0;
};

} // namespace qam
