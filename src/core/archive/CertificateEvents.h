#pragma once

#include "HistoryChain.h"

#include <QHash>
#include <QString>
#include <QVector>

namespace qam {

class Database;

// Who did what to which certificate, and when: every save, overwrite, delete, opening and print of a stored
// certificate, and how each print ended. Kept in table "certevents" of the certificate database beside the
// archive's rows, chained the same way, only ever added to: the access record an electronic medical record keeps.
namespace CertificateEvents {

// The actions as stored.
namespace Action {
inline const QString Save = QStringLiteral("save");           // a new certificate stored
inline const QString Overwrite = QStringLiteral("overwrite"); // a stored certificate stored again, changed
inline const QString Delete = QStringLiteral("delete");
inline const QString Open = QStringLiteral("open");           // a stored certificate shown in its window
inline const QString Print = QStringLiteral("print");         // the first print of a certificate
inline const QString Reprint = QStringLiteral("reprint");     // a later print of the same certificate
inline const QString Outcome = QStringLiteral("outcome");     // how a print ended: detail "printed", "failed", ...
inline const QString CopyOpened = QStringLiteral("copy-open"); // an archived copy opened to be read
} // namespace Action

struct Event {
    QString at;         // "yyyy-MM-dd HH:mm:ss.zzz"
    QString action;
    QString kind;
    QString yearNumber; // "2026-0012"; empty for a record kept per patient
    QString chart;
    QString file;       // the archived copy the event concerns, relative to the archive folder
    QString detail;
    QString user;
    QString workstation;
};

// An event of now, by this workstation's user.
Event now(const QString &action, const QString &kind, const QString &yearNumber, const QString &chart,
          const QString &file = {}, const QString &detail = {});
// Adds the event to the chain. 0 when recorded, else the record layer's error number with `error` in words.
int Record(const Event &event, QString *error = nullptr);
// The events of one certificate, oldest first.
QVector<Event> EventsOf(const QString &kind, const QString &yearNumber, const QString &chart);
// The last outcome recorded for each archived copy of a kind (of one certificate when `yearNumber` is given), by
// its file.
QHash<QString, QString> Outcomes(const QString &kind, const QString &yearNumber = {});

inline const QString tableName = QStringLiteral("certevents");
// The columns the chain covers, in order.
const QStringList &chainedColumns();
// Makes the events' table in `db` (in its write transaction) when it is not there.
bool EnsureTable(Database &db);
// Walks the chain; `present` receives whether the table is there at all.
HistoryChain::Walk Walk(bool *present, bool *failed);
// A broken row's values as an event.
Event fromValues(const QVariantList &values);

} // namespace CertificateEvents
} // namespace qam
