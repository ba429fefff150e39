#pragma once

#include <QString>
#include <QStringList>

// The workstation's print queues, reached through libcups on its default server (cupsServer(): $CUPS_SERVER,
// client.conf, else the local scheduler). Printing sends the archived PDF itself: no conversion on our side, and
// the queue is expected to pass the file on as it is.
namespace qam::Cups {

struct QueueState {
    bool exists = false;
    bool stopped = false;    // printer-state 5 (stopped): jobs wait in the queue
    bool accepting = true;   // printer-is-accepting-jobs
    QString reason;          // printer-state-message / reasons, for a message; may be empty
};

// The server's default destination (or $LPDEST / $PRINTER); empty when there is none.
QString defaultQueue();
// Every destination's name, printers and classes.
QStringList queues();
// A queue's state; a queue the server does not know (or a server that does not answer) has exists == false and
// CUPS's error as its reason.
QueueState queueState(const QString &queue);

struct JobResult {
    enum Outcome { Completed, Pending, Held, Failed };
    // Completed: the job finished. Pending: still queued or printing when we stopped following it (it was taken).
    // Held: the queue is stopped and the job waits in it. Failed: refused at submission, or aborted/cancelled.
    Outcome outcome = Failed;
    int jobId = 0;
    QString reason;   // CUPS's own words (cupsLastErrorString, job-printer-state-message, job-state-reasons)
};

// Sends the file as it is (A4, `copies` copies, the job title `title`; document format application/pdf) to `queue`
// and follows the job for up to `followMs` milliseconds (polling job state through IPP Get-Job-Attributes).
JobResult printFile(const QString &queue, const QString &pdfPath, const QString &title, int copies, int followMs = 5000);

} // namespace qam::Cups
