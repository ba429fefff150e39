/*
 * Keeps tables append-only and tamper-evident. Each appended row stores a seq, the previous row's
 * hash and its own hash, taken over the table name, seq, previous hash and values. Rows from
 * before chaining began carry no hash; they are folded in order into one seal, which acts as the
 * previous hash of seq 1. append reads the last link (or the seal) and inserts the next row, and
 * walk re-reads the rows in rowid order, recomputes each link and reports the first break.
 * remember and remembered keep the newest known link per table in a file, so that removed last
 * rows can be noticed.
 */
#include "HistoryChain.h"

#include "data/catalogue/Schema.h"
#include "data/catalogue/TableLayout.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace qam::HistoryChain {

namespace {
const QString seqColumn = QStringLiteral("seq");
const QString previousColumn = QStringLiteral("prevhash");
const QString hashColumn = QStringLiteral("rowhash");

// Null reads as empty. Every integer type goes through toLongLong, so a number hashes the same
// whichever integer type the driver returns. Any other value is trimmed text, so padding blanks
// never change a hash.
QString valueText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return QString::number(value.toLongLong());
    default:
        return value.toString().trimmed();
    }
}

// Each value with its length, so that no two rows of different values read the same. Blanks at the end count as
// none: a column a later version adds to the chain, blank in the rows before it, leaves their links as they were.
QByteArray canonical(const QVariantList &values)
{
    qsizetype count = values.size();
    // For example, ("ab", "", "x", "") drops only the final blank and gives "=2:ab\n-\n=1:x\n".
    while (count > 0 && valueText(values.at(count - 1)).isEmpty())
        --count;
    QByteArray bytes;
    for (const QVariant &value : values.mid(0, count)) {
        const QByteArray text = valueText(value).toUtf8();
        // An empty value inside the list is written as "-\n", which cannot match any "=n:" entry.
        // The length counts UTF-8 bytes, not characters.
        bytes += text.isEmpty() ? QByteArray("-\n") : '=' + QByteArray::number(text.size()) + ':' + text + '\n';
    }
    return bytes;
}

QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString listed(const QStringList &columns)
{
    return columns.join(QStringLiteral(", "));
}

QVariantList rowValues(const Query &query, int first, int count)
{
    QVariantList values;
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append(query.value(first + i));
    return values;
}

// A row belongs to the chain exactly when its rowhash is not empty. append always writes a hex
// SHA-256 there.
bool chained(const Query &query, int hashAt)
{
    return !query.text(hashAt).isEmpty();
}

// The seal of the rows recorded before the chain began, in the order recorded.
class Seal {
public:
    // The fixed tag and the table name come first, so the same pre-chain rows give different seals
    // in different tables. Rows then follow in order, so changing, removing or reordering any of
    // them changes result().
    explicit Seal(const QString &table) : m_hash(QCryptographicHash::Sha256)
    {
        m_hash.addData(QByteArray("qam-history-seal 1\n") + table.toUtf8() + '\n');
    }
    void add(const QVariantList &values) { m_hash.addData(canonical(values)); }
    QString result() const { return QString::fromLatin1(m_hash.result().toHex()); }

private:
    QCryptographicHash m_hash;
};

QString headPath(const QString &folder)
{
    return QDir(folder).filePath(rememberedFileName());
}
} // namespace

// prevhash and rowhash hold 64 characters, the length of a SHA-256 in hex. The seq index serves
// the max(seq) lookup in last.
void addLinkColumns(TableLayout &layout)
{
    layout.fields.append({FieldType::Lng, 4, seqColumn});
    layout.fields.append({FieldType::Str, 64, previousColumn});
    layout.fields.append({FieldType::Str, 64, hashColumn});
    layout.indexes.append({layout.tableName + QStringLiteral("_seq"), {seqColumn}});
}

// A missing table is created. An existing one only gains the columns it lacks, and its older rows
// stay unchained until walk seals them.
bool ensureTable(Database &db, const TableLayout &layout)
{
    return db.columnsOf(layout.tableName).isEmpty() ? Schema::createTable(db, layout)
                                                    : Schema::addMissingColumns(db, layout);
}

// The hash covers the table name and seq as well as the values, so a row copied to another table
// or another position does not verify there.
QString linkHash(const QString &table, qint64 seq, const QString &previous, const QVariantList &values)
{
    return sha256(QByteArray("qam-history-link 1\n") + table.toUtf8() + '\n' + QByteArray::number(seq) + '\n'
                  + previous.toLatin1() + '\n' + canonical(values));
}

// Returns the chained row with the highest seq. When no such row has a hash, it returns the seal
// of all rows as link 0, so the first append gets seq 1 with the seal as its prevhash. Any query
// error gives nullopt.
std::optional<Link> last(Database &db, const QString &table, const QStringList &columns)
{
    Query query(db);
    if (!query.exec(QStringLiteral("select seq, rowhash from %1 where seq = (select max(seq) from %1)").arg(table)))
        return std::nullopt;
    if (query.next() && !query.text(1).isEmpty())
        return Link{query.value(0).toLongLong(), query.text(1)};
    // next() returning false can mean no row or a failed read, and this check tells the two apart.
    if (db.error().isSet())
        return std::nullopt;
    // No row chained yet: the first link seals the rows of the versions before the chain.
    Seal seal(table);
    Query rows(db);
    // The rows are read in rowid order, as walk reads them, so the seal made here equals the one
    // walk computes over the same rows.
    if (!rows.exec(QStringLiteral("select %1 from %2 order by rowid").arg(listed(columns), table)))
        return std::nullopt;
    while (rows.next())
        seal.add(rowValues(rows, 0, int(columns.size())));
    if (db.error().isSet())
        return std::nullopt;
    return Link{0, seal.result()};
}

bool append(Database &db, const QString &table, const QStringList &columns, const QVariantList &values,
            Link *appended)
{
    const std::optional<Link> previous = last(db, table, columns);
    if (!previous)
        return false;
    // For example, after link {0, seal} the new row gets seq 1 and a hash over the table name, 1,
    // the seal and the values.
    const Link link{previous->seq + 1, linkHash(table, previous->seq + 1, previous->hash, values)};
    QStringList marks;
    // One placeholder for each value, plus three for seq, prevhash and rowhash, in the order they
    // are appended to row.
    for (qsizetype i = 0; i < columns.size() + 3; ++i)
        marks.append(QStringLiteral("?"));
    const QVariantList row = values + QVariantList{link.seq, previous->hash, link.hash};
    // Any result other than exactly one inserted row counts as failure, and *appended is then left
    // untouched.
    if (db.execute(QStringLiteral("insert into %1 (%2, seq, prevhash, rowhash) values (%3)")
                       .arg(table, listed(columns), listed(marks)),
                   row)
        != 1)
        return false;
    if (appended)
        *appended = link;
    return true;
}

// Leading unchained rows are sealed and counted. After the first chained row, each row must have
// seq one above the last, a prevhash equal to the last hash and a rowhash equal to the recomputed
// hash. The first row that fails stops the walk and records its position, reason and values, and
// walked.last keeps the last link that verified.
Walk walk(Database &db, const QString &table, const QStringList &columns)
{
    Walk walked;
    Query query(db);
    if (!query.exec(QStringLiteral("select seq, prevhash, rowhash, %1 from %2 order by rowid").arg(listed(columns), table))) {
        walked.failed = true;
        return walked;
    }
    Seal seal(table);
    Link previous;
    bool begun = false;
    qint64 position = 0;
    QVariantList values;
    const auto breakAt = [&walked, &position, &values](const QString &why) {
        walked.brokenAt = position;
        walked.broken = why;
        walked.brokenRow = values;
    };
    while (query.next()) {
        ++position;
        values = rowValues(query, 3, int(columns.size()));
        // A row without a hash after chaining began cannot have come from append, so it is
        // reported as inserted.
        if (!chained(query, 2)) {
            if (begun) {
                breakAt(QStringLiteral("연결 없이 끼워 넣은 행입니다."));
                break;
            }
            seal.add(values);
            ++walked.sealed;
            continue;
        }
        if (!begun) {
            begun = true;
            // The seal of the rows before stands as link 0, just as last gave it to the first
            // append.
            previous = Link{0, seal.result()};
        }
        const qint64 seq = query.value(0).toLongLong();
        // For example, after seq 5 a row with seq 5 or 4 is reported as repeated, and seq 7 as
        // rows removed in between.
        if (seq != previous.seq + 1) {
            breakAt(seq <= previous.seq ? QStringLiteral("순서 %1 이(가) 다시 나옵니다: 행이 끼워 넣어졌거나 순서가 바뀌었습니다.").arg(seq)
                                        : QStringLiteral("순서 %1 다음이 %2 입니다: 그 사이의 행이 지워졌습니다.").arg(previous.seq).arg(seq));
            break;
        }
        if (query.text(1) != previous.hash) {
            breakAt(previous.seq == 0 ? QStringLiteral("기록이 연결되기 전의 행이 바뀌었거나 지워졌습니다.")
                                      : QStringLiteral("앞 행(순서 %1)과 이어지지 않습니다: 행이 지워졌거나 끼워 넣어졌거나 순서가 바뀌었습니다.")
                                            .arg(previous.seq));
            break;
        }
        const QString hash = linkHash(table, seq, previous.hash, values);
        if (query.text(2) != hash) {
            breakAt(QStringLiteral("순서 %1 의 내용이 기록한 뒤 바뀌었습니다.").arg(seq));
            break;
        }
        previous = Link{seq, hash};
        ++walked.links;
    }
    // A read error during the loop marks the walk failed, even though the rows seen so far were
    // checked.
    walked.failed = db.error().isSet();
    walked.last = previous;
    return walked;
}

QString rememberedFileName()
{
    return QStringLiteral(".history-head");
}

// Writes one "table seq hash" line per table, replacing this table's line and keeping every other
// table's. An equal seq does overwrite. QSaveFile makes a reader see either the old file or the
// new one whole. A failure to make the folder or write the file is silent.
void remember(const QString &folder, const QString &table, const Link &link)
{
    QStringList lines;
    bool replaced = false;
    QFile current(headPath(folder));
    if (current.open(QIODevice::ReadOnly)) {
        for (const QString &line : QString::fromLatin1(current.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(u' ');
            if (parts.size() == 3 && parts.first() == table) {
                // Another workstation may have gone further meanwhile: the head never moves back.
                if (parts.at(1).toLongLong() > link.seq)
                    return;
                replaced = true;
                lines.append(QStringLiteral("%1 %2 %3").arg(table).arg(link.seq).arg(link.hash));
            } else {
                lines.append(line);
            }
        }
        current.close();
    }
    if (!replaced)
        lines.append(QStringLiteral("%1 %2 %3").arg(table).arg(link.seq).arg(link.hash));
    if (!QDir().mkpath(folder))
        return;
    QSaveFile file(headPath(folder));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(lines.join(u'\n').toLatin1() + '\n');
        file.commit();
    }
}

// Returns nullopt when the file cannot be read or has no line for the table. The first matching
// line wins.
std::optional<Link> remembered(const QString &folder, const QString &table)
{
    QFile file(headPath(folder));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QString &line : QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u' ');
        if (parts.size() == 3 && parts.first() == table)
            return Link{parts.at(1).toLongLong(), parts.at(2)};
    }
    return std::nullopt;
}

} // namespace qam::HistoryChain
