/*
 * Holds one text buffer per catalogue table and moves it to and from database rows. FindRecord
 * fills a buffer from the row found by key. SaveRecord, SaveRecordColumns and DeleteRecord each
 * open the database and run their step inside one write transaction. StoreRecordBuffer checks each
 * value against its field's width or range before writing it and sets the first refusal as the
 * database error. That error skips the row's update, rolls back the transaction, and is kept for
 * LastRecordError.
 */
#include "RecordLayer.h"

#include "KoreanText.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/Database.h"
#include "data/engine/TableRecordSet.h"
#include "core/seams/Messages.h"

#include <QRegularExpression>
#include <functional>
#include <cmath>
#include <limits>

namespace qam {

namespace {
// Shared by every call in the process; each FindRecord and each writeRow replaces it.
EngineError lastError;

QVector<RecordBuffer> &buffers()
{
    // Built once on first use, with one buffer per catalogue layout in catalogue order; Buffer()
    // maps table number n to position (n - 1) / 2 in this list.
    static QVector<RecordBuffer> all = [] {
        QVector<RecordBuffer> list;
        for (const TableLayout &layout : TableCatalogue::instance().layouts())
            list.append(RecordBuffer(layout));
        return list;
    }();
    return all;
}

bool isText(FieldType type)
{
    return type == FieldType::Str;
}

bool hasIndex(const TableLayout &layout, const QString &name)
{
    return std::any_of(layout.indexes.begin(), layout.indexes.end(),
                       [&](const IndexSpec &index) { return index.name.compare(name, Qt::CaseInsensitive) == 0; });
}

// Seeks the key on the chosen index, then on index "Code" where the table has one.
bool seekKey(TableRecordSet &rows, const TableLayout &layout, const QString &key, int indexNumber,
             TableRecordSet::Read read = TableRecordSet::Read::Values)
{
    static const QString code = QStringLiteral("Code");
    // The chosen index is tried first. Index "Code" is tried only when that index cannot be set or
    // the key is not on it, and only if the table has such an index.
    if (rows.setIndex(layout.indexName(indexNumber)) && rows.seek(key, read))
        return true;
    return hasIndex(layout, code) && rows.setIndex(code) && rows.seek(key, read);
}

// The first error of a store names the field the user must shorten; later ones do not replace it.
void raise(Database &db, int number, const QString &description)
{
    // StoreRecordBuffer carries on past a refused field, so without this check a later refusal
    // would overwrite the message about the first one.
    if (!db.error().isSet())
        db.setError(number, description);
}
} // namespace

RecordBuffer::RecordBuffer(const TableLayout &layout)
    : m_layout(&layout), m_values(layout.fields.size()), m_captions(layout.fields.size())
{
    clear();
}

int RecordBuffer::requireField(const QString &field) const
{
    const int index = m_layout->fieldIndex(field);
    // The assertion only runs in debug builds; when it is compiled out, -1 reaches set(int), which
    // ignores it.
    Q_ASSERT_X(index >= 0, "RecordBuffer", qPrintable(m_layout->tableName + QStringLiteral(" has no field ") + field));
    return index;
}

QString RecordBuffer::text(const QString &field) const
{
    return text(m_layout->fieldIndex(field));
}

QString RecordBuffer::text(int field) const
{
    return field >= 0 && field < m_values.size() ? m_values.at(field).trimmed() : QString();
}

double RecordBuffer::number(const QString &field) const
{
    return leadingNumber(text(field));
}

void RecordBuffer::set(const QString &field, const QString &value)
{
    set(requireField(field), value);
}

void RecordBuffer::set(const QString &field, double value)
{
    set(requireField(field), QString::number(value, 'g', 15));
}

void RecordBuffer::set(int field, const QString &value)
{
    if (field >= 0 && field < m_values.size())
        m_values[field] = value;
}

void RecordBuffer::setCaption(const QString &field, const QString &caption)
{
    const int index = m_layout->fieldIndex(field);
    if (index >= 0)
        m_captions[index] = caption;
}

QString RecordBuffer::caption(int field) const
{
    const QString caption = m_captions.value(field);
    // An empty caption falls back to the field's name, so clear() restores the names by emptying
    // the captions.
    return caption.isEmpty() ? m_layout->fields.at(field).name : caption;
}

void RecordBuffer::clear()
{
    m_captions.fill(QString());
    for (int i = 0; i < m_values.size(); ++i)
        m_values[i] = isText(m_layout->fields.at(i).type) ? QString() : QStringLiteral("0");
}

RecordBuffer &Buffer(int table)
{
    Q_ASSERT(TableCatalogue::isTableNumber(table));
    // Table numbers are odd: 1 maps to 0, 3 to 1, and 79 to 39.
    return buffers()[(table - 1) / 2];
}

void ResetRecordBuffers()
{
    for (RecordBuffer &buffer : buffers())
        buffer.clear();
}

void ClearRecordBuffer(int table)
{
    Buffer(table).clear();
}

namespace {
// The record set's field of each catalogue field. A table made by the schema routine has its columns in catalogue
// order, so the fields are matched by position (one comparison each, no lookup by name per row); a table laid
// out otherwise by another program is matched by name.
QVector<int> fieldPositions(const QVector<FieldSpec> &fields, const TableRecordSet &rows)
{
    const QStringList &columns = rows.fieldNames();
    QVector<int> positions(fields.size());
    for (int i = 0; i < fields.size(); ++i)
        positions[i] = i < columns.size() && columns.at(i).compare(fields.at(i).name, Qt::CaseInsensitive) == 0
                           ? i
                           : rows.fieldIndex(fields.at(i).name);
    return positions;
}
} // namespace

void LoadRecordBuffer(int table, const TableRecordSet &rows)
{
    RecordBuffer &buffer = Buffer(table);
    const QVector<FieldSpec> &fields = buffer.layout().fields;
    const QVector<int> positions = fieldPositions(fields, rows);
    for (int i = 0; i < fields.size(); ++i) {
        bool isNull = false;
        const QString value = rows.text(positions.at(i), &isNull);
        // Text fields are trimmed; a NULL numeric column becomes "0", the same value a cleared
        // buffer holds.
        if (isText(fields.at(i).type))
            buffer.set(i, value.trimmed());
        else
            buffer.set(i, isNull ? QStringLiteral("0") : value);
    }
}

double leadingNumber(const QString &text)
{
    // Most stored numbers are plain; only the rest need the pattern.
    bool plain = false;
    // The fast path handles a text that parses whole, such as "12.5"; a text that parses to an
    // infinity or NaN still goes on to the pattern.
    const double value = text.toDouble(&plain);
    if (plain && std::isfinite(value))
        return value;
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    // " 12abc" matches " 12" and gives 12; "1e5x" gives 100000; "abc" finds no match and gives 0.
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

namespace {
// The range a numeric field holds: 16-bit for two-byte integers, 32-bit for wider ones, single precision for
// floating fields. A value outside it would be stored wrapped or undefined.
bool inRange(const FieldSpec &field, double value)
{
    if (!std::isfinite(value))
        return false;
    switch (field.type) {
    case FieldType::Int:
        if (field.width <= 2)
            return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
        return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
    case FieldType::Lng:
        return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
    case FieldType::Sin:
        return std::abs(value) <= std::numeric_limits<float>::max();
    case FieldType::Str:
        break;
    }
    return true;
}
} // namespace

void StoreRecordBuffer(int table, TableRecordSet &rows, const QStringList &onlyColumns)
{
    const RecordBuffer &buffer = Buffer(table);
    const QVector<FieldSpec> &fields = buffer.layout().fields;
    const QVector<int> positions = fieldPositions(fields, rows);
    for (int i = 0; i < fields.size(); ++i) {
        const FieldSpec &field = fields.at(i);
        // Fields not named are skipped, so the row keeps what it holds for them; names are
        // compared case-insensitively.
        if (!onlyColumns.isEmpty() && !onlyColumns.contains(field.name, Qt::CaseInsensitive))
            continue;
        const QString text = buffer.text(i);
        if (field.type == FieldType::Str) {
            const int bytes = AnsiLength(text);
            if (bytes > field.width) {
                raise(rows.database(), EngineErrorNumber::FieldTooSmall,
                      QStringLiteral("'%1' 항목은 %2바이트까지 넣을 수 있습니다 (입력 %3바이트). ")
                          .arg(buffer.caption(i))
                          .arg(field.width)
                          .arg(bytes));
                continue;
            }
            // Width is counted in CP949 bytes, so "홍길동" needs 6. An empty text is stored as one
            // blank.
            rows.setValue(positions.at(i), bytes > 0 ? text : QStringLiteral(" "));
            continue;
        }
        const double number = leadingNumber(text);
        // Lng rounds to the nearest whole number (2.7 gives 3), Int truncates (2.7 gives 2, -2.7
        // gives -2), and Sin keeps the fraction. The range is checked after this step.
        const double value = field.type == FieldType::Sin ? number : std::trunc(field.type == FieldType::Lng ? std::nearbyint(number) : number);
        if (!inRange(field, value)) {
            raise(rows.database(), EngineErrorNumber::Overflow,
                  QStringLiteral("'%1' 항목의 값 %2은(는) 넣을 수 있는 범위를 벗어납니다. ").arg(buffer.caption(i), text));
            continue;
        }
        if (field.type == FieldType::Sin)
            rows.setValue(positions.at(i), double(float(value)));
        else
            rows.setValue(positions.at(i), qint64(value));
    }
}

bool isValueRefusal(int error)
{
    return error == EngineErrorNumber::FieldTooSmall || error == EngineErrorNumber::Overflow;
}

bool FindRecord(int table, const QString &key, const QString &databasePath, int indexNumber)
{
    // The buffer is cleared before the search, so a miss leaves it cleared rather than holding the
    // previous row.
    ClearRecordBuffer(table);
    const TableLayout &layout = TableCatalogue::instance().layout(table);
    Database db;
    TableRecordSet rows(db);
    // A failure to open, to find the table or to seek gives false; whatever error the database
    // holds becomes lastError.
    const bool found = db.open(databasePath, Database::Mode::ReadOnly) && rows.open(layout.tableName)
                       && seekKey(rows, layout, key, indexNumber);
    if (found)
        LoadRecordBuffer(table, rows);
    lastError = db.error();
    return found;
}

namespace {
// Opens the table for writing inside one write transaction (so two workstations saving the same new key cannot
// both add it), lets `work` seek and change the row, then commits, or rolls back when any step set an error.
// Keeps the error as the last one of the record layer and returns its number.
int writeRow(int table, const QString &databasePath, const std::function<void(TableRecordSet &, const TableLayout &)> &work)
{
    const TableLayout &layout = TableCatalogue::instance().layout(table);
    Database db;
    TableRecordSet rows(db);
    // When the open, the table or the transaction's start fails, work never runs and that
    // failure's error is returned.
    if (db.open(databasePath, Database::Mode::ReadWrite) && rows.open(layout.tableName) && db.beginTransaction(true)) {
        work(rows, layout);
        db.finishTransaction();
    }
    lastError = db.error();
    return lastError.number;
}
} // namespace

void upsertNamedColumns(TableRecordSet &rows, int table, const QString &key, int indexNumber,
                        const QStringList &columns)
{
    const TableLayout &layout = TableCatalogue::instance().layout(table);
    if (seekKey(rows, layout, key, indexNumber, TableRecordSet::Read::PlaceOnly)) {
        // Only the named columns are written to an existing row; an empty list writes every
        // column.
        rows.edit();
        StoreRecordBuffer(table, rows, columns);
    } else {
        rows.addNew();
        StoreRecordBuffer(table, rows); // a new row starts from the cleared buffer in every column
    }
    // When a value was refused, the row is not updated, and writeRow then finds the error on the
    // database.
    if (!rows.database().error().isSet())
        rows.update();
}

void StoreRecord(TableRecordSet &rows, int table, const QString &key, int indexNumber)
{
    upsertNamedColumns(rows, table, key, indexNumber, {});
}

void ShowRecordError(const EngineError &error)
{
    // The record layer's descriptions end in a blank, so the number follows after a space.
    showMessage(error.description + QString::number(error.number));
}

int SaveRecord(int table, const QString &key, const QString &databasePath, int indexNumber)
{
    const int error = writeRow(table, databasePath, [&](TableRecordSet &rows, const TableLayout &) {
        StoreRecord(rows, table, key, indexNumber);
    });
    // Only nonzero errors are shown; DeleteRecord shows none.
    if (error)
        ShowRecordError(lastError);
    return error;
}

int SaveRecordColumns(int table, const QString &key, const QString &databasePath, int indexNumber,
                      const QStringList &columns)
{
    const int error = writeRow(table, databasePath, [&](TableRecordSet &rows, const TableLayout &) {
        upsertNamedColumns(rows, table, key, indexNumber, columns);
    });
    if (error)
        ShowRecordError(lastError);
    return error;
}

int DeleteRecord(int table, const QString &key, const QString &databasePath, int indexNumber)
{
    return writeRow(table, databasePath, [&](TableRecordSet &rows, const TableLayout &layout) {
        // A key with no row is not an error: nothing is removed, and 0 is returned unless some
        // other step failed.
        if (seekKey(rows, layout, key, indexNumber, TableRecordSet::Read::PlaceOnly))
            rows.remove();
    });
}

const EngineError &LastRecordError()
{
    return lastError;
}

} // namespace qam
