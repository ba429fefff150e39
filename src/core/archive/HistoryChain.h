#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace qam {

class Database;
struct TableLayout;

// A table whose rows are only ever added, each carrying the hash of the row before it and its own hash over both:
// a row changed, deleted, inserted or moved afterwards breaks the chain at that row. The rows a table held before
// its chain began are sealed into the first link's "previous" hash, so they cannot change unseen either.
//
// The hashes need no secret: whoever can write the table can also compute a new chain. What keeps such a rewrite
// from going unseen is outside the table: the last link remembered in the archive folder, the links printed in the
// verification codes of certificates already handed out, and, on a server, a program role that may not update or
// delete these rows at all.
namespace HistoryChain {

struct Link {
    qint64 seq = 0; // 1 for the first chained row; 0 for the seal of a chain not begun
    QString hash;   // SHA-256 in lower-case hex
};

// The columns a chained table carries besides its own: "seq", "prevhash", "rowhash".
void addLinkColumns(TableLayout &layout);

// Makes the table on its first use, or gives it the columns an older version did not make.
bool ensureTable(Database &db, const TableLayout &layout);

// The hash of a row at `seq` after `previous`, over its `values` (texts compared trimmed, a blank counting as none).
QString linkHash(const QString &table, qint64 seq, const QString &previous, const QVariantList &values);

// The table's last link, or the seal of its rows when no row is chained yet. Read inside the write transaction
// that appends, so that two workstations never chain onto the same link. Nothing when the table cannot be read.
std::optional<Link> last(Database &db, const QString &table, const QStringList &columns);

// Adds one row of `values` for `columns` with its link, in `db`'s open write transaction. False on a database
// error (the database holds it); `appended` receives the new link.
bool append(Database &db, const QString &table, const QStringList &columns, const QVariantList &values,
            Link *appended = nullptr);

// What walking a chain found.
struct Walk {
    int links = 0;   // chained rows that hold
    int sealed = 0;  // rows from before the chain, sealed into its first link
    Link last;       // the last link that holds
    bool failed = false; // the table could not be read
    // The first broken link: the chain position where it breaks (1-based among the table's rows in the order
    // recorded) and why, in words.
    qint64 brokenAt = 0;
    QString broken;
    QVariantList brokenRow; // that row's `columns`
};
// Walks the chain of `columns` from its first row to its last.
Walk walk(Database &db, const QString &table, const QStringList &columns);

// The last link, remembered beside the archive's copies after every append: a chain cut short at its end, or
// dropped with its table, still differs from it. `folder` is the archive folder.
void remember(const QString &folder, const QString &table, const Link &link);
std::optional<Link> remembered(const QString &folder, const QString &table);
// The file it is remembered in, relative to the folder.
QString rememberedFileName();

} // namespace HistoryChain
} // namespace qam
