#pragma once

#include "data/catalogue/TableLayout.h"
#include "data/engine/EngineError.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace qam {

class TableRecordSet;

// The text buffer of one catalogue table: one value per field, as text, in table order. There is one buffer
// per table for the program's run; a window fills it and saves without handing control to another window.
class RecordBuffer {
public:
    explicit RecordBuffer(const TableLayout &layout);

    const TableLayout &layout() const { return *m_layout; }
    // The field's value, trimmed; empty for an unknown field.
    QString text(const QString &field) const;
    QString text(int field) const;
    double number(const QString &field) const;
    void set(const QString &field, const QString &value);
    void set(const QString &field, double value);
    void set(int field, const QString &value);
    // The caption the user knows a field by, for the messages that refuse its value (the field's name until set).
    void setCaption(const QString &field, const QString &caption);
    QString caption(int field) const;

    // Texts empty, numbers 0, captions back to the field names.
    void clear();

private:
    int requireField(const QString &field) const;

    const TableLayout *m_layout;
    QVector<QString> m_values;
    QVector<QString> m_captions;
};

// The buffer of a table number (1, 3, ..., 79).
RecordBuffer &Buffer(int table);

void ResetRecordBuffers();
void ClearRecordBuffer(int table);
// Copies the current row of an open record set into the table's buffer; texts trimmed.
void LoadRecordBuffer(int table, const TableRecordSet &rows);
// Writes the buffer into the row being added or edited. An empty text is written as one blank; a text longer
// than its field, or a number outside its field's range, is refused (the field is not written and the
// database's error is set, naming the field's caption), never cut or wrapped.
// With `onlyColumns`, only those fields are written (the others keep what the row holds).
void StoreRecordBuffer(int table, TableRecordSet &rows, const QStringList &onlyColumns = {});

// Finds the row whose chosen index (1-based index number) equals the key, else the row whose index "Code" does,
// and loads it into the buffer; false leaves the buffer cleared.
bool FindRecord(int table, const QString &key, const QString &databasePath, int indexNumber);
// Adds the row (new key) or overwrites every field of the found row with the buffer, in one transaction. Any
// error rolls it back and is shown as its description followed by its number. Returns the error number.
int SaveRecord(int table, const QString &key, const QString &databasePath, int indexNumber);
// SaveRecord for a row several programs write: an existing row gets only the named columns from the buffer and
// keeps every other column as stored; a new row is written whole.
int SaveRecordColumns(int table, const QString &key, const QString &databasePath, int indexNumber,
                      const QStringList &columns);
// Deletes the row of the key, if any, in one transaction; 0 also when nothing matched. No message.
int DeleteRecord(int table, const QString &key, const QString &databasePath, int indexNumber);

// The steps of SaveRecord for callers that hold their own transaction on an open table: seek the key, add or
// edit the row, store the buffer, update. Errors are set on the table's database.
void StoreRecord(TableRecordSet &rows, int table, const QString &key, int indexNumber);
// StoreRecord that, on an existing row, writes only the named columns (all of them when `columns` is empty).
void upsertNamedColumns(TableRecordSet &rows, int table, const QString &key, int indexNumber,
                        const QStringList &columns);
// Shows a record-layer error as SaveRecord does: its description followed by its number.
void ShowRecordError(const EngineError &error);

// Whether an error number is the record layer refusing a value (too long, out of range) rather than the database
// failing; the message already names the field.
bool isValueRefusal(int error);

// The error of the last FindRecord, SaveRecord or DeleteRecord (number 0 after success).
const EngineError &LastRecordError();

// The numeric value at the start of a text, as the record layer reads numbers ("12abc" gives 12, "" gives 0).
double leadingNumber(const QString &text);

} // namespace qam
