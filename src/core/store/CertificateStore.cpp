/*
 * Reads and writes certificates in table diagnose of the certificate database, opening a new
 * Database for each call. New serials count both sources: the highest serial stored in diagnose
 * and the highest printed in certarchive. A number once printed is therefore not handed out again.
 * Single-row certificates go through the shared record buffer of the diagnose table. Multi-row
 * ones are written row by row through a TableRecordSet inside one write transaction. A save
 * re-checks its proposed number inside that transaction before writing, and shows any database
 * error through ShowRecordError.
 */
#include "CertificateStore.h"

#include "core/KoreanText.h"
#include "core/RecordLayer.h"
#include "core/Setup.h"
#include "core/seams/Clock.h"
#include "data/catalogue/Schema.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "data/engine/TableRecordSet.h"

namespace qam {

namespace {
// Serials have four digits, so 9999 is the last a year can give, and nothing wraps past it.
constexpr int lastSerial = 9999;

// Only exactly four digits pass: '2026' is accepted, while '26' or '202A' is refused before any
// query runs.
bool isYear(const QString &text)
{
    return text.size() == 4 && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// Zero-pads to four digits: 41 gives '0041'.
QString serialText(int serial)
{
    return QStringLiteral("%1").arg(serial, 4, 10, QChar(u'0'));
}

// The highest serial of a kind in a year among the stored certificates; 0 when there is none.
int highestStoredSerial(Database &db, const QString &year, const QString &kind)
{
    // For year '2026' the keys compared run from '2026' up to, but not including, '2027', as text.
    // Serials are stored zero-padded, so descending order puts the highest first.
    Query query(db);
    // Keys begin with the year, so the key index narrows the search to that year's certificates. One row: a server
    // sends every row a query finds, not just the one read.
    if (!query.exec(QStringLiteral("select [no] from diagnose where [key] >= ? and [key] < ? and [sw] = ? and [yy] = ? "
                                   "order by [no] desc limit 1"),
                    {year, QString::number(year.toInt() + 1), kind, year})
        || !query.next())
        return 0;
    return int(leadingNumber(query.text(QStringLiteral("no"))));
}

// The highest serial of a kind in a year among the printed copies the archive keeps ("2026-0012"); 0 when none.
int highestArchivedSerial(Database &db, const QString &year, const QString &kind)
{
    // A clinic that has printed nothing has no archive table yet.
    if (db.columnsOf(QStringLiteral("certarchive")).isEmpty())
        return 0;
    Query query(db);
    // '.' follows '-': the range holds exactly the year's numbers.
    if (!query.exec(QStringLiteral("select max(yearnumber) from certarchive where kind = ? and yearnumber >= ? and yearnumber < ?"),
                    {kind, year + u'-', year + u'.'})
        || !query.next())
        return 0;
    // The archive stores '2026-0012'. The text from position 5 is the serial, 12. Zero padding
    // makes max() on the text also the highest number.
    return query.text(0).mid(5).toInt();
}

// The highest serial of a kind in a year on an open certificate database, stored or printed: a number that was
// printed stays spent after its certificate is deleted. 0 when there is none.
int highestSerial(Database &db, const QString &year, const QString &kind)
{
    // Stored up to 40 but printed up to 41 gives 41, so the next number is 42 even after
    // certificate 41 was deleted.
    return std::max(highestStoredSerial(db, year, kind), highestArchivedSerial(db, year, kind));
}

// A proposed number at or below one the archive holds was spent meanwhile (printed, perhaps deleted since).
bool printedBefore(Database &db, const QString &yearNumber, const QString &kind)
{
    // '20260041' gives year '2026' and serial 41. This is true when the archive of that year and
    // kind already reached 41 or beyond.
    return highestArchivedSerial(db, yearNumber.left(4), kind) >= yearNumber.mid(4).toInt();
}

bool exists(Database &db, const QString &key)
{
    // Matches the whole key only, so rows saved with a key suffix after it are not found here.
    Query query(db);
    return query.exec(QStringLiteral("select 1 from diagnose where [key] = ?"), {key}) && query.next();
}

bool rowsExist(Database &db, const QString &yearNumber, const QString &kind)
{
    // Matches on year, serial and kind, so rows under any key suffix count.
    Query query(db);
    return query.exec(QStringLiteral("select 1 from diagnose where yy = ? and [no] = ? and sw = ? limit 1"),
                      {yearNumber.left(4), yearNumber.mid(4), kind})
           && query.next();
}
} // namespace

QString BlankToSpace(const QVariant &value)
{
    // Null, empty and whitespace-only values all become a single space. Other values lose their
    // surrounding whitespace.
    const QString text = value.isNull() ? QString() : value.toString().trimmed();
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

QString certificateKey(const QString &yearNumber, const QString &kind)
{
    // Only the year-number is trimmed before the kind is appended: '20260012' and '02' give
    // '2026001202'.
    return yearNumber.trimmed() + kind;
}

QString NextCertificateNumber(const QString &issueDate, const QString &kind, bool *exhausted, EngineError *failure)
{
    // Reset first, so the flag never keeps a value from an earlier call.
    if (exhausted)
        *exhausted = false;
    // '2026-03-05' gives '2026'.
    const QString year = issueDate.trimmed().left(4);
    if (!isYear(year))
        return {};
    Schema::addSpeedIndexesOnce(Table::Diagnose, DiagnoseDb());
    Database db;
    // A failed open leaves highest at 0. The error check that follows is what stops that 0 from
    // turning into a first number.
    const int highest = db.open(DiagnoseDb(), Database::Mode::ReadOnly) ? highestSerial(db, year, kind) : 0;
    if (db.error().isSet()) {
        if (failure)
            *failure = db.error();
        return {};
    }
    if (highest >= lastSerial) {
        if (exhausted)
            *exhausted = true;
        return {};
    }
    // A highest serial of 41 in 2026 gives '20260042'; none stored or printed gives '20260001'.
    return year + serialText(highest + 1);
}

CertificateSave SaveCertificate(const QString &yearNumber, const QString &kind, bool renumberIfTaken,
                                const QStringList &onlyColumns)
{
    CertificateSave result;
    result.yearNumber = yearNumber.trimmed();
    Database db;
    TableRecordSet rows(db);
    const TableLayout &layout = TableCatalogue::instance().layout(Table::Diagnose);
    // Everything below runs only when the database, the table and the write transaction all
    // opened. Otherwise the result carries the trimmed number and the database error.
    if (db.open(DiagnoseDb(), Database::Mode::ReadWrite) && rows.open(layout.tableName) && db.beginTransaction(true)) {
        // The number counts as taken when a row has this exact key or the archive already printed
        // it or a later one. Both checks run inside the transaction that writes.
        if (renumberIfTaken && (exists(db, certificateKey(result.yearNumber, kind)) || printedBefore(db, result.yearNumber, kind))) {
            // The year's highest stored or printed serial plus one is used, not the proposed
            // serial plus one.
            const int next = highestSerial(db, result.yearNumber.left(4), kind) + 1;
            // With 9999 already used, next is 10000, and the save writes nothing.
            result.exhausted = next > lastSerial;
            result.renumbered = !result.exhausted;
            result.yearNumber = result.yearNumber.left(4) + serialText(next);
        }
        if (!result.exhausted) {
            const QString key = certificateKey(result.yearNumber, kind);
            RecordBuffer &buffer = Buffer(Table::Diagnose);
            buffer.set(QStringLiteral("Key"), key);
            buffer.set(QStringLiteral("Yy"), result.yearNumber.left(4));
            buffer.set(QStringLiteral("No"), result.yearNumber.mid(4));
            buffer.set(QStringLiteral("Sw"), kind);
            QStringList columns = onlyColumns;
            // A non-empty list gets the four key columns added, so they are written even when the
            // caller names only data columns.
            if (!columns.isEmpty())
                columns += {QStringLiteral("Key"), QStringLiteral("Yy"), QStringLiteral("No"), QStringLiteral("Sw")};
            upsertNamedColumns(rows, Table::Diagnose, key, 1, columns);
        }
        // A save that found no serial left wrote nothing, and the open transaction is rolled back.
        if (result.exhausted)
            db.rollback();
        else
            db.finishTransaction();
    }
    // The error number is read whether or not the opening succeeded, and any non-zero one is shown
    // before returning.
    result.error = db.error().number;
    if (result.error)
        ShowRecordError(db.error());
    return result;
}

CertificateSave SaveCertificateRows(const QString &yearNumber, const QString &kind, bool renumberIfTaken,
                                    const QVector<CertificateRow> &rows)
{
    CertificateSave result;
    result.yearNumber = yearNumber.trimmed();
    Database db;
    TableRecordSet table(db);
    const TableLayout &layout = TableCatalogue::instance().layout(Table::Diagnose);
    if (db.open(DiagnoseDb(), Database::Mode::ReadWrite) && table.open(layout.tableName) && db.beginTransaction(true)) {
        // Checks by year, serial and kind rather than by key, since each row's key carries a
        // suffix.
        if (renumberIfTaken && (rowsExist(db, result.yearNumber, kind) || printedBefore(db, result.yearNumber, kind))) {
            const int next = highestSerial(db, result.yearNumber.left(4), kind) + 1;
            result.exhausted = next > lastSerial;
            result.renumbered = !result.exhausted;
            result.yearNumber = result.yearNumber.left(4) + serialText(next);
        }
        if (!result.exhausted) {
            const QString year = result.yearNumber.left(4), serial = result.yearNumber.mid(4);
            // The old rows of this number are deleted first, so a shorter new version leaves none
            // of the earlier rows behind.
            db.execute(QStringLiteral("delete from diagnose where yy = ? and [no] = ? and sw = ?"), {year, serial, kind});
            RecordBuffer &buffer = Buffer(Table::Diagnose);
            for (const CertificateRow &row : rows) {
                // After the first error the remaining rows are not attempted.
                if (db.error().isSet())
                    break;
                // The shared buffer is cleared for each row, so no value of the previous row
                // carries over.
                ClearRecordBuffer(Table::Diagnose);
                // Key suffix '^201' with year-number '20260012' and kind '02' gives the row key
                // '2026001202^201'.
                buffer.set(QStringLiteral("Key"), certificateKey(result.yearNumber, kind) + row.keySuffix);
                buffer.set(QStringLiteral("Yy"), year);
                buffer.set(QStringLiteral("No"), serial);
                buffer.set(QStringLiteral("Sw"), kind);
                buffer.set(QStringLiteral("tn1"), QString::number(row.tn1));
                for (const RowValue &value : row.values) {
                    buffer.set(value.column, value.text);
                    if (!value.caption.isEmpty())
                        buffer.setCaption(value.column, value.caption);
                }
                table.addNew();
                StoreRecordBuffer(Table::Diagnose, table);
                // The row is written only when filling the record raised no error, such as a
                // refused value.
                if (!db.error().isSet())
                    table.update();
            }
        }
        if (result.exhausted)
            db.rollback();
        else
            db.finishTransaction();
    }
    result.error = db.error().number;
    if (result.error)
        ShowRecordError(db.error());
    return result;
}

QVector<StoredRow> LoadCertificateRows(const QString &yearNumber, const QString &kind)
{
    QVector<StoredRow> rows;
    Database db;
    Query query(db);
    // A failed open or query returns no rows, the same as a certificate that is not stored.
    if (!db.open(DiagnoseDb(), Database::Mode::ReadOnly)
        || !query.exec(QStringLiteral("select * from diagnose where yy = ? and [no] = ? and sw = ? order by tn1"),
                       {yearNumber.trimmed().left(4), yearNumber.trimmed().mid(4), kind}))
        return rows;
    // One name-to-position map, keyed by lower-case name, is shared by every row of this read.
    auto columns = std::make_shared<QHash<QString, int>>();
    const QStringList names = query.columnNames();
    columns->reserve(names.size());
    for (int i = 0; i < names.size(); ++i)
        columns->insert(names.at(i).toLower(), i);
    while (query.next()) {
        QStringList texts;
        texts.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            texts.append(query.text(i)); // trimmed by the query
        rows.append(StoredRow(columns, std::move(texts)));
    }
    return rows;
}

int DeleteCertificateRows(const QString &yearNumber, const QString &kind)
{
    Database db;
    // Deleting by year, serial and kind removes the rows under every key suffix. The database's
    // error number is returned.
    if (db.open(DiagnoseDb(), Database::Mode::ReadWrite) && db.beginTransaction(true)) {
        db.execute(QStringLiteral("delete from diagnose where yy = ? and [no] = ? and sw = ?"),
                   {yearNumber.trimmed().left(4), yearNumber.trimmed().mid(4), kind});
        db.finishTransaction();
    }
    return db.error().number;
}

bool CertificateRowsExist(const QString &yearNumber, const QString &kind)
{
    Database db;
    return db.open(DiagnoseDb(), Database::Mode::ReadOnly) && rowsExist(db, yearNumber.trimmed(), kind);
}

int SaveChartRecord(const QString &chart, const QString &kind)
{
    const QDate today = Clock::today();
    RecordBuffer &buffer = Buffer(Table::Diagnose);
    // The key is the chart number plus the kind, with no year, so each save of a chart and kind
    // goes under the same key.
    const QString key = chart.trimmed() + kind;
    buffer.set(QStringLiteral("Key"), key);
    buffer.set(QStringLiteral("Yy"), today.toString(QStringLiteral("yyyy")));
    buffer.set(QStringLiteral("No"), QStringLiteral("0001"));
    buffer.set(QStringLiteral("Sw"), kind);
    buffer.set(QStringLiteral("tt10"), chart.trimmed());
    buffer.set(QStringLiteral("tt43"), today.toString(Qt::ISODate));
    return SaveRecord(Table::Diagnose, key, DiagnoseDb(), 1);
}

bool LoadChartRecord(const QString &chart, const QString &kind)
{
    return FindRecord(Table::Diagnose, chart.trimmed() + kind, DiagnoseDb(), 1);
}

int DeleteChartRecords(const QString &chart, const QString &kind)
{
    Database db;
    if (db.open(DiagnoseDb(), Database::Mode::ReadWrite) && db.beginTransaction(true)) {
        // Matches on tt10 and kind, so every row stored for that chart and kind is removed, not
        // only the row under the chart key.
        db.execute(QStringLiteral("delete from diagnose where tt10 = ? and sw = ?"), {chart.trimmed(), kind});
        db.finishTransaction();
    }
    return db.error().number;
}

bool CertificateExists(const QString &yearNumber, const QString &kind)
{
    Database db;
    return db.open(DiagnoseDb(), Database::Mode::ReadOnly) && exists(db, certificateKey(yearNumber, kind));
}

bool LoadCertificate(const QString &yearNumber, const QString &kind)
{
    return FindRecord(Table::Diagnose, certificateKey(yearNumber, kind), DiagnoseDb(), 1);
}

int DeleteCertificate(const QString &yearNumber, const QString &kind)
{
    return DeleteRecord(Table::Diagnose, certificateKey(yearNumber, kind), DiagnoseDb(), 1);
}

void ReadIssuedCertificates(const QString &kind, const IssuedListColumns &columns,
                            const std::function<void(IssuedCertificate &&)> &each)
{
    // The column names come from the kinds' declarations; only names of the table are put into the query.
    const TableLayout &layout = TableCatalogue::instance().layout(Table::Diagnose);
    const IssuedListColumns standard;
    // A column the layout knows is used in the catalogue's own spelling; any other is replaced by
    // the default, so only the table's names reach the SQL text.
    const auto known = [&layout](const QString &column, const QString &fallback) {
        return layout.fieldIndex(column) >= 0 ? layout.fields.at(layout.fieldIndex(column)).name : fallback;
    };
    const QString dateColumn = known(columns.dateColumn, standard.dateColumn);
    const QString nameColumn = known(columns.nameColumn, standard.nameColumn);
    // Casting the serial orders by number within each year rather than by text.
    const QString order = columns.byNumber ? QStringLiteral("yy, cast([no] as integer)") : QStringLiteral("tt10");
    // For certificates of several rows only the row with tn1 = 0 is listed, one line per
    // certificate.
    const QString filter = columns.firstRowsOnly ? QStringLiteral(" and tn1 = 0") : QString();
    Schema::addSpeedIndexesOnce(Table::Diagnose, DiagnoseDb());
    Database db;
    if (!db.open(DiagnoseDb(), Database::Mode::ReadOnly))
        return;
    Query query(db);
    // arg fills %1 to %4 with date, name, order and filter in turn, so the filter comes before
    // 'order by'.
    if (!query.exec(QStringLiteral("select %1, tt10, %2, yy, [no] from diagnose where sw = ?%4 order by %3")
                        .arg(dateColumn, nameColumn, order, filter),
                    {kind}))
        return;
    while (query.next())
        each({query.text(0), query.text(1), query.text(2), query.text(3) + u'-' + query.text(4)});
}

QVector<IssuedCertificate> LoadIssuedCertificates(const QString &kind, const IssuedListColumns &columns)
{
    QVector<IssuedCertificate> list;
    // Each certificate handed over is moved into the list, in the order read.
    ReadIssuedCertificates(kind, columns, [&list](IssuedCertificate &&certificate) { list.append(std::move(certificate)); });
    return list;
}

int SaveDiagnoseRow(const QString &chart, const QString &key, const QString &databasePath,
                    const DiagnoseRowTexts &texts)
{
    // The key's parts fill year, serial and kind: '2026001202' gives '2026', '0012' and '02'.
    const QList<QPair<const char *, QString>> columns{
        {"Key", key},       {"Yy", key.left(4)},         {"No", key.mid(4, 4)},
        {"Sw", key.right(2)}, {"tt1", texts.name},       {"tt2", texts.insuredName},
        {"tt10", chart},    {"tt11", texts.address1},    {"tt12", texts.address2},
        {"tt36", texts.insurerCode}, {"tt37", texts.insurerName}, {"tt38", texts.cardNumber},
        {"tt31", texts.ppd}, {"tt41", texts.issueDate},  {"tt39", texts.insuredId},
        {"tt40", texts.patientId}};
    // Clearing first keeps values left by an earlier use of the shared buffer out of this row.
    ClearRecordBuffer(Table::Diagnose);
    RecordBuffer &buffer = Buffer(Table::Diagnose);
    QStringList named;
    for (const auto &[column, value] : columns) {
        named.append(QString::fromLatin1(column));
        buffer.set(named.last(), BlankToSpace(value));
    }
    // Only the listed columns are saved. A blank value is written as a single space.
    return SaveRecordColumns(Table::Diagnose, key, databasePath, 1, named);
}

} // namespace qam
