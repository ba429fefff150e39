/*
 * Checks the two chained issuing histories, the archive's rows and the certificate events, in a
 * read-only connection to the diagnosis database. Each table that exists is walked through
 * HistoryChain::walk. The first broken link becomes one problem. When the chain holds, its end is
 * compared with the last link remembered in the archive folder. The caller's `failed` flag is only
 * ever set to true, never cleared, so the caller starts it false.
 */
#include "HistoryCheck.h"

#include "CertificateEvents.h"
#include "core/Setup.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"

namespace qam::Archive {

namespace {
// Gives an event row the same shape as an archive row, so a broken link in the events is reported
// like one in the archive; the event's time stands as the time of printing.
ArchivedCopy copyOfEvent(const CertificateEvents::Event &event)
{
    ArchivedCopy copy;
    copy.kind = event.kind;
    copy.yearNumber = event.yearNumber;
    copy.chart = event.chart;
    copy.file = event.file;
    copy.printedAt = event.at;
    copy.user = event.user;
    copy.workstation = event.workstation;
    return copy;
}

// The history compared with its last link remembered in the archive folder: rows removed from its end, or the
// whole history written anew, differ from it.
std::optional<QString> cutShort(Database &db, const QString &table, const HistoryChain::Walk &walked)
{
    // With no remembered link, or only the seal of a chain not yet begun (seq 0), there is no end
    // to compare with, so nothing is reported.
    const std::optional<HistoryChain::Link> head = HistoryChain::remembered(folder(), table);
    if (!head || head->seq <= 0)
        return std::nullopt;
    // Example: remembered seq 40 and a walk that holds to seq 37 reports "ends at 37, last
    // remembered 40": three rows were removed from the end.
    if (head->seq > walked.last.seq)
        return QStringLiteral("기록이 순서 %1 에서 끝나는데, 마지막으로 남겨 둔 연결은 순서 %2 입니다: 끝의 행이 지워졌습니다.")
            .arg(walked.last.seq)
            .arg(head->seq);
    Query query(db);
    // The row at the remembered position must still carry the remembered hash; a chain rebuilt
    // from scratch holds on its own but differs here. A failed read reports nothing.
    if (!query.exec(QStringLiteral("select rowhash from %1 where seq = ?").arg(table), {head->seq}) || !query.next())
        return std::nullopt;
    if (query.text(0) != head->hash)
        return QStringLiteral("순서 %1 이(가) 남겨 둔 연결과 다릅니다: 기록이 다시 쓰였습니다.").arg(head->seq);
    return std::nullopt;
}

// One history's problems: the first broken link, else a cut end.
void checkHistory(Database &db, const QString &table, const QStringList &columns,
                  const std::function<ArchivedCopy(const QVariantList &)> &described, QVector<Problem> &problems,
                  bool *failed)
{
    const HistoryChain::Walk walked = HistoryChain::walk(db, table, columns);
    // A table that could not be read yields no problem of its own; the caller learns of it only
    // through `failed`.
    if (walked.failed) {
        *failed = true;
        return;
    }
    // Only the first break is reported, and no end check follows it, since every link after a
    // break is suspect anyway.
    if (!walked.broken.isEmpty()) {
        problems.append({Problem::BrokenLink, described(walked.brokenRow), table,
                         QStringLiteral("%1번째 행: %2").arg(walked.brokenAt).arg(walked.broken)});
        return;
    }
    if (const std::optional<QString> why = cutShort(db, table, walked))
        problems.append({Problem::CutShort, ArchivedCopy(), table, *why});
}
} // namespace

QVector<Problem> HistoryProblems(bool *failed)
{
    QVector<Problem> problems;
    Database db;
    if (!db.open(DiagnoseDb(), Database::Mode::ReadOnly)) {
        *failed = true;
        return problems;
    }
    // A table with no columns was never made, because nothing was printed, so it has no chain to
    // check.
    if (!db.columnsOf(QStringLiteral("certarchive")).isEmpty())
        checkHistory(db, QStringLiteral("certarchive"), chainedColumns(), fromChainedValues, problems, failed);
    const QString events = CertificateEvents::tableName;
    if (!db.columnsOf(events).isEmpty()) {
        checkHistory(db, events, CertificateEvents::chainedColumns(),
                     [](const QVariantList &values) { return copyOfEvent(CertificateEvents::fromValues(values)); },
                     problems, failed);
    } else if (HistoryChain::remembered(folder(), events)) {
        problems.append({Problem::NoTable, ArchivedCopy(), events, {}});
    }
    return problems;
}

} // namespace qam::Archive
