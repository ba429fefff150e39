/*
 * Walks one table's rows in the order of a chosen index through a prepared Statement, and writes
 * rows with addNew() or edit(), then setValue() and update(). open() loads the column layout and
 * must come first, and setIndex() must come before seek(). Each walk selects the rowid, a match
 * flag and, when asked, every column. On a server connection it reads in pages: a small first
 * page, then larger ones by OFFSET. Row values are copied only when read, and read again by rowid
 * if the connection's change count moved since the step. Edits keep pending values per field, and
 * update() builds its INSERT or UPDATE from the fields set.
 */
#include "TableRecordSet.h"

#include "Database.h"

#include <QStringBuilder>

#include <utility>

namespace qam {

namespace {
QString bracket(const QString &name)
{
    return u'[' % name % u']';
}
} // namespace

TableRecordSet::TableRecordSet(Database &db) : m_db(db) {}

bool TableRecordSet::open(const QString &table)
{
    // close() runs first, so a failed open leaves no earlier table name, walk or pending edit
    // behind.
    close();
    if (!m_db.isOpen()) {
        m_db.setError(EngineErrorNumber::NotOpen, QStringLiteral("데이타베이스가 열려 있지 않습니다."));
        return false;
    }
    // The layout is read once per connection and file; the copies share it.
    bool failed = false;
    // `failed` tells a read error apart from an empty layout; an empty layout without a failure is
    // taken below as a missing table.
    const TableColumns columns = m_db.tableColumns(table, &failed);
    if (failed) {
        m_db.setSqliteError();
        return false;
    }
    m_columns = columns.names;
    m_columnByName = columns.byLowerName;
    m_updateAll = columns.updateAll;
    m_insertAll = columns.insertAll;
    if (m_columns.isEmpty()) {
        m_db.setError(EngineErrorNumber::TableNotFound, QStringLiteral("'%1' 테이블을 찾을 수 없습니다.").arg(table));
        return false;
    }
    m_table = table;
    return true;
}

void TableRecordSet::close()
{
    // Clearing the kept SQL texts along with the statements makes the next walk prepare afresh
    // rather than reuse a statement written for another table.
    m_walk.finalize();
    m_walkSql.clear();
    m_laterPages.finalize();
    m_laterPagesPrepared.clear();
    m_onLaterPages = false;
    m_table.clear();
    m_columns.clear();
    m_columnByName.clear();
    m_indexName.clear();
    m_indexColumns.clear();
    m_current = false;
    // noMatch stays true until a seek lands on its key.
    m_noMatch = true;
    m_editMode = EditMode::None;
    clearPending();
}

bool TableRecordSet::setIndex(const QString &name)
{
    // An empty column list is taken to mean there is no such index; on failure the index already
    // chosen is kept.
    const QStringList columns = m_db.indexColumns(m_table, name);
    if (columns.isEmpty()) {
        m_db.setError(EngineErrorNumber::NotAnIndex,
                      QStringLiteral("'%1'은(는) '%2' 테이블의 인덱스가 아닙니다.").arg(name, m_table));
        return false;
    }
    m_indexName = name;
    m_indexColumns = columns;
    return true;
}

bool TableRecordSet::walkFrom(const QString &matchExpression, const QString &whereClause, const QVariantList &values,
                              Read read)
{
    // The order is the index columns and then rowid, so rows equal on the index keep a fixed order
    // from page to page; for an index on (Name, Date) it is "[Name],[Date],rowid", and with no
    // index rowid alone.
    QString order;
    for (const QString &column : std::as_const(m_indexColumns))
        order += bracket(column) % u',';
    order += QStringLiteral("rowid");
    m_walkHasValues = read == Read::Values;
    // A server sends a whole result at once: the walk there goes in pages (a seek mostly wants its one row).
    m_paged = m_db.serverConnection() != nullptr;
    // Column 0 is the rowid and column 1 the match expression (seek's "[first] = ?" or moveFirst's
    // constant 0); with Values, "*" follows, so field i sits at column i + 2.
    const QString walk = QStringLiteral("SELECT rowid, ") % matchExpression
                         % (m_walkHasValues ? QStringLiteral(", * FROM ") : QStringLiteral(" FROM ")) % bracket(m_table)
                         % whereClause % QStringLiteral(" ORDER BY ") % order;
    // On a server the first page is "… LIMIT 2" and later pages are "… LIMIT 64 OFFSET ?", with
    // the offset bound to the number of rows already walked.
    const QString sql = m_paged ? walk % QStringLiteral(" LIMIT %1").arg(firstPageRows) : walk;
    m_laterPagesSql = m_paged ? walk % QStringLiteral(" LIMIT %1 OFFSET ?").arg(laterPageRows) : QString();
    // A walk that had moved on to the later-pages statement resets it here, so page() goes back to
    // m_walk for the new walk.
    if (m_onLaterPages) {
        m_laterPages.reset();
        m_onLaterPages = false;
    }
    // Seeks repeat with other keys (a loop over fee rows, a walk per month): the statement is prepared once.
    if (sql == m_walkSql && m_walk.isPrepared()) {
        m_walk.reset();
    } else {
        // The kept text is cleared before preparing, so a failed prepare never leaves that text
        // paired with a statement that does not hold it.
        m_walkSql.clear();
        if (!m_walk.prepare(m_db, sql)) {
            m_db.setSqliteError();
            m_walk.finalize();
            m_current = false;
            return false;
        }
        m_walkSql = sql;
    }
    m_walkValues = values;
    m_walked = 0;
    m_pageEnd = 0;
    // With m_walked at 0, bindPage() binds the walk's own values to the first-page statement.
    if (!bindPage()) {
        m_db.setSqliteError();
        m_current = false;
        return false;
    }
    return readRow();
}

bool TableRecordSet::bindPage()
{
    // Unpaged, on SQLite, the whole walk is one statement; m_pageEnd is set but only compared in
    // readRow() when the walk is paged.
    if (!m_paged || m_walked == 0) {
        m_onLaterPages = false;
        m_pageEnd = m_walked + firstPageRows;
        return m_walk.bind(m_walkValues);
    }
    // The later-pages statement is prepared again only when its text changed, for example after a
    // walk with another read mode or match.
    if (m_laterPagesPrepared != m_laterPagesSql || !m_laterPages.isPrepared()) {
        m_laterPagesPrepared.clear();
        if (!m_laterPages.prepare(m_db, m_laterPagesSql))
            return false;
        m_laterPagesPrepared = m_laterPagesSql;
    }
    m_onLaterPages = true;
    m_pageEnd = m_walked + laterPageRows;
    // The offset is the last parameter. After a first page of 2 rows, the values {key, key, 2}
    // give "LIMIT 64 OFFSET 2"; after a further full page the offset is 66.
    return m_laterPages.bind(m_walkValues + QVariantList{m_walked});
}

bool TableRecordSet::readRow()
{
    // Stepping ends any edit in progress and drops the copied row.
    m_editMode = EditMode::None;
    clearPending();
    m_rowLoaded = false;
    Statement::Step step = page().step();
    // Done with exactly m_pageEnd rows walked means the page was filled and more may follow, while
    // Done earlier is the true end. With exactly 2 matching rows, the third step binds OFFSET 2,
    // gets no row and ends the walk.
    if (step == Statement::Step::Done && m_paged && m_walked == m_pageEnd) {
        // The page was full: the walk goes on with the next one.
        page().reset();
        step = bindPage() ? page().step() : Statement::Step::Error;
    }
    m_current = step == Statement::Step::Row;
    if (!m_current) {
        if (step == Statement::Step::Error)
            m_db.setSqliteError();
        // At the end or on an error the page is reset; m_current false makes eof() true, and
        // moveNext() then reports NoCurrentRecord.
        page().reset();
        return false;
    }
    ++m_walked;
    m_rowId = page().int64(0);
    m_rowMatchesKey = page().int64(1) == 1;
    // The connection's change count at this step lets loadRow() tell whether the walk's copy of
    // the row may be out of date.
    m_changesAtStep = m_db.changeCount();
    return true;
}

bool TableRecordSet::walkStillCurrent() const
{
    return m_walkHasValues && m_db.changeCount() == m_changesAtStep;
}

void TableRecordSet::loadRow() const
{
    // m_rowLoaded is set before reading, so a row that fails to read again by rowid counts as
    // loaded, with every field Null.
    m_row.resize(m_columns.size());
    m_rowLoaded = true;
    if (walkStillCurrent()) {
        for (int i = 0; i < m_columns.size(); ++i)
            m_row[i] = page().value(i + 2);
        return;
    }
    // Otherwise the row is read by rowid in a statement of its own; a row no longer there gives
    // Null in every field.
    Statement row;
    const bool found = row.prepare(m_db, QStringLiteral("SELECT * FROM ") % bracket(m_table)
                                                      % QStringLiteral(" WHERE rowid = ?"))
                       && row.bind({m_rowId}) && row.step() == Statement::Step::Row;
    for (int i = 0; i < m_columns.size(); ++i)
        m_row[i] = found ? row.value(i) : QVariant();
}

void TableRecordSet::clearPending()
{
    m_pending.clear();
    m_pendingSet.clear();
    m_pendingCount = 0;
}

bool TableRecordSet::seek(const QVariant &key, Read read)
{
    // Set at once, so every early return below leaves noMatch true.
    m_noMatch = true;
    if (m_indexColumns.isEmpty()) {
        m_db.setError(EngineErrorNumber::NotAnIndex, QStringLiteral("인덱스가 선택되지 않았습니다."));
        m_current = false;
        return false;
    }
    // Walk from the first row not below the key; it matches when its first index column equals the key under
    // the column's own collation, which SQLite decides in the same statement.
    const QString first = bracket(m_indexColumns.first());
    // The key is bound twice: once for the match flag and once for the WHERE. For "kim" on an
    // index starting with Name, the first row with Name >= "kim" becomes current. The seek returns
    // false when its Name is not "kim", yet that row stays current for moveNext().
    if (!walkFrom(first % QStringLiteral(" = ?"), QStringLiteral(" WHERE ") % first % QStringLiteral(" >= ?"),
                  {key, key}, read))
        return false;
    m_noMatch = !m_rowMatchesKey;
    return !m_noMatch;
}

bool TableRecordSet::moveFirst()
{
    // A constant 0 as the match flag, with no WHERE and no values, walks every row in index order.
    return walkFrom(QStringLiteral("0"), QString(), {});
}

bool TableRecordSet::moveNext()
{
    if (!m_current) {
        noCurrentRecord();
        return false;
    }
    return readRow();
}

int TableRecordSet::fieldIndex(const QString &name) const
{
    return m_columnByName.value(name.toLower(), -1);
}

QVariant TableRecordSet::value(int field) const
{
    // No current row or an out-of-range field gives an invalid QVariant, with no error set.
    if (!m_current || field < 0 || field >= m_columns.size())
        return {};
    if (!m_rowLoaded)
        loadRow();
    return m_row.at(field);
}

QString TableRecordSet::text(int field, bool *isNull) const
{
    *isNull = true;
    if (!m_current || field < 0 || field >= m_columns.size())
        return {};
    // A row not yet copied is read as text straight from the walk, with no variant per field;
    // otherwise the text comes through value(), which may load the row.
    if (!m_rowLoaded && walkStillCurrent())
        return page().text(field + 2, isNull);
    const QVariant value = TableRecordSet::value(field);
    *isNull = value.isNull();
    return value.toString();
}

QVariant TableRecordSet::value(const QString &name) const
{
    return value(fieldIndex(name));
}

void TableRecordSet::noCurrentRecord()
{
    m_db.setError(EngineErrorNumber::NoCurrentRecord, QStringLiteral("현재 레코드가 없습니다."));
}

void TableRecordSet::addNew()
{
    m_editMode = EditMode::Add;
    // addNew() needs no current row; clearing the pending values keeps earlier setValue() calls
    // from carrying over.
    clearPending();
}

bool TableRecordSet::edit()
{
    if (!m_current) {
        noCurrentRecord();
        return false;
    }
    m_editMode = EditMode::Edit;
    clearPending();
    return true;
}

bool TableRecordSet::setValue(const QString &name, const QVariant &value)
{
    const int field = fieldIndex(name);
    if (field < 0) {
        m_db.setError(EngineErrorNumber::ItemNotFound,
                      QStringLiteral("'%1' 테이블에 '%2' 항목이 없습니다.").arg(m_table, name));
        return false;
    }
    return setValue(field, value);
}

bool TableRecordSet::setValue(int field, const QVariant &value)
{
    // Both a missing edit mode and an out-of-range field are reported as ItemNotFound.
    if (m_editMode == EditMode::None || field < 0 || field >= m_columns.size()) {
        m_db.setError(EngineErrorNumber::ItemNotFound, QStringLiteral("AddNew 또는 Edit 없이 값을 쓸 수 없습니다."));
        return false;
    }
    // The buffers are sized on the first set after clearPending(), with every flag false.
    if (m_pending.isEmpty()) {
        m_pending.resize(m_columns.size());
        m_pendingSet.fill(false, m_columns.size());
    }
    m_pending[field] = value;
    // std::exchange returns the old flag, so setting a field again replaces its value but counts
    // it once: setting a, then b, then a leaves a count of 2.
    if (!std::exchange(m_pendingSet[field], true))
        ++m_pendingCount;
    return true;
}

// The statement text for the fields set; a row written whole (the record layer's saves) takes the text kept
// with the table's columns.
QString TableRecordSet::updateSql() const
{
    // The kept statement is used only when every field was set; its parameters (every column, then
    // the rowid) match the values update() builds in field order.
    if (m_pendingCount == m_columns.size())
        return m_updateAll;
    QString assignments;
    // For columns [a],[b],[c] with b and c set, this gives "UPDATE [t] SET [b]=?,[c]=? WHERE rowid
    // = ?".
    for (int field = 0; field < m_pendingSet.size(); ++field)
        if (m_pendingSet.at(field))
            assignments += (assignments.isEmpty() ? QString() : QStringLiteral(",")) % bracket(m_columns.at(field))
                           % QStringLiteral("=?");
    return QStringLiteral("UPDATE ") % bracket(m_table) % QStringLiteral(" SET ") % assignments
           % QStringLiteral(" WHERE rowid = ?");
}

QString TableRecordSet::insertSql() const
{
    // A new row with no field set is inserted with the table's defaults.
    if (m_pendingCount == 0)
        return QStringLiteral("INSERT INTO ") % bracket(m_table) % QStringLiteral(" DEFAULT VALUES");
    if (m_pendingCount == m_columns.size())
        return m_insertAll;
    QString names;
    QString marks;
    for (int field = 0; field < m_pendingSet.size(); ++field) {
        if (!m_pendingSet.at(field))
            continue;
        names += (names.isEmpty() ? QString() : QStringLiteral(",")) % bracket(m_columns.at(field));
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
    }
    return QStringLiteral("INSERT INTO ") % bracket(m_table) % u'(' % names % QStringLiteral(") VALUES (") % marks
           % u')';
}

bool TableRecordSet::update()
{
    if (m_editMode == EditMode::None) {
        m_db.setError(EngineErrorNumber::ItemNotFound, QStringLiteral("AddNew 또는 Edit 없이 Update 할 수 없습니다."));
        return false;
    }
    if (m_db.isReadOnly()) {
        m_db.setError(EngineErrorNumber::ReadOnly, QStringLiteral("읽기 전용 데이타베이스에는 쓸 수 없습니다."));
        return false;
    }
    // An edit with nothing set succeeds without running a statement and leaves edit mode.
    if (m_editMode == EditMode::Edit && m_pendingCount == 0) {
        m_editMode = EditMode::None;
        return true;
    }
    QVariantList values;
    values.reserve(m_pendingCount + 1);
    // Values go in field order, the order of the placeholders updateSql() and insertSql() build;
    // for Edit the rowid comes last and fills the WHERE.
    for (int field = 0; field < m_pendingSet.size(); ++field)
        if (m_pendingSet.at(field))
            values.append(m_pending.at(field));
    if (m_editMode == EditMode::Edit)
        values.append(m_rowId);
    const bool ok = m_db.execute(m_editMode == EditMode::Add ? insertSql() : updateSql(), values) >= 0;
    // If the row had already been copied, the written fields are patched into that copy, so
    // value() shows them without reading the row again.
    if (ok && m_editMode == EditMode::Edit && m_rowLoaded) {
        for (int field = 0; field < m_pendingSet.size(); ++field)
            if (m_pendingSet.at(field))
                m_row[field] = m_pending.at(field);
    }
    // Edit mode and the pending values end whether the write worked or not, so a failed update
    // must start again with addNew() or edit().
    m_editMode = EditMode::None;
    clearPending();
    return ok;
}

bool TableRecordSet::remove()
{
    if (!m_current) {
        noCurrentRecord();
        return false;
    }
    if (m_db.isReadOnly()) {
        m_db.setError(EngineErrorNumber::ReadOnly, QStringLiteral("읽기 전용 데이타베이스에는 쓸 수 없습니다."));
        return false;
    }
    // Removal does not move the walk; moveNext() goes on from this row.
    return m_db.execute(QStringLiteral("DELETE FROM ") % bracket(m_table) % QStringLiteral(" WHERE rowid = ?"),
                        {m_rowId}) >= 0;
}

} // namespace qam
