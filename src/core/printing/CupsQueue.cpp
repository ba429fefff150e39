#include "core/printing/CupsQueue.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cups/cups.h>

#include <memory>
#include <optional>

namespace qam::Cups {
namespace {

struct IppDelete {
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

constexpr int PollMs = 100;

QString lastError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// A printer or job URI on the default server. The scheduler takes the object from the path, so the host is the
// conventional "localhost" whatever server answers.
QByteArray objectUri(const char *path)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), path);
    return uri;
}

QByteArray printerUri(const QString &queue)
{
    return objectUri(("/printers/" + queue.toUtf8()).constData());
}

QByteArray jobUri(int jobId)
{
    return objectUri(("/jobs/" + QByteArray::number(jobId)).constData());
}

// An IPP request about one object, asking for the named attributes; no response when the server refused or did not
// answer (cupsLastErrorString() says why).
template <int N>
Ipp ask(ipp_op_t operation, const char *uriAttribute, const QByteArray &uri, const char *const (&wanted)[N])
{
    ipp_t *request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, uriAttribute, nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", N, nullptr, wanted);
    Ipp response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    if (cupsLastError() > IPP_STATUS_OK_CONFLICTING)
        response.reset();
    return response;
}

QStringList texts(ipp_t *response, const char *name)
{
    QStringList values;
    ipp_attribute_t *attribute = ippFindAttribute(response, name, IPP_TAG_ZERO);
    for (int i = 0; i < ippGetCount(attribute); ++i)
        values << QString::fromUtf8(ippGetString(attribute, i, nullptr));
    return values;
}

// CUPS's words for a state: the state message, then the reason keywords that tell something. "none" does not, nor
// "processing-to-stop-point", which an ended job keeps reading while the scheduler lets go of it.
QString describe(ipp_t *response, const char *messageName, const char *reasonsName)
{
    const QString message = texts(response, messageName).value(0).trimmed();
    QStringList reasons = texts(response, reasonsName);
    reasons.removeAll(QStringLiteral("none"));
    reasons.removeAll(QStringLiteral("processing-to-stop-point"));
    if (reasons.isEmpty())
        return message;
    if (message.isEmpty())
        return reasons.join(QStringLiteral(", "));
    return message + QStringLiteral(" (") + reasons.join(QStringLiteral(", ")) + QLatin1Char(')');
}

struct JobState {
    bool known = false;   // false: the server no longer answers about the job
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    QString reason;
};

JobState jobState(int jobId)
{
    static const char *const wanted[] = {"job-state", "job-state-reasons", "job-printer-state-message"};
    const Ipp response = ask(IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", jobUri(jobId), wanted);
    if (!response)
        return {false, IPP_JSTATE_PENDING, lastError()};
    const auto state = ippGetInteger(ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM), 0);
    return {true, static_cast<ipp_jstate_t>(state),
            describe(response.get(), "job-printer-state-message", "job-state-reasons")};
}

JobResult result(JobResult::Outcome outcome, int jobId, const QString &reason)
{
    JobResult job;
    job.outcome = outcome;
    job.jobId = jobId;
    job.reason = reason;
    return job;
}

// Why a queue cannot take a job now, empty when it can.
QString refusal(const QString &queue, const QueueState &state)
{
    if (!state.exists)
        return state.reason.isEmpty() ? QStringLiteral("The printer or class does not exist.") : state.reason;
    if (!state.accepting)
        return state.reason.isEmpty() ? QStringLiteral("Destination \"%1\" is not accepting jobs.").arg(queue)
                                      : state.reason;
    return {};
}

// Sends the bytes as the job's one document, unconverted. A document whose bytes did not all go out is never
// finished, so the scheduler cannot take part of it for the whole.
bool sendDocument(const QByteArray &queue, int jobId, const QByteArray &documentName, const QByteArray &bytes)
{
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), jobId, documentName.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE)
        return false;
    return cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) == HTTP_STATUS_CONTINUE
           && cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData()) <= IPP_STATUS_OK_CONFLICTING;
}

// Creates the job and sends the document; the job's id, or 0 with CUPS's reason. A job whose document did not
// arrive whole is cancelled rather than left waiting for it.
int submit(const QString &queue, const QString &documentName, const QByteArray &bytes, const QString &title,
           int copies, QString *reason)
{
    const QByteArray name = queue.toUtf8();
    cups_option_t *options = nullptr;
    int count = cupsAddOption("copies", QByteArray::number(copies).constData(), 0, &options);
    count = cupsAddOption("media", "iso_a4_210x297mm", count, &options);
    const int jobId = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    if (jobId == 0) {
        *reason = lastError();
        return 0;
    }
    if (!sendDocument(name, jobId, documentName.toUtf8(), bytes)) {
        *reason = lastError();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), jobId, 0);
        return 0;
    }
    return jobId;
}

// The outcome a job's state decides; none while the job may still print.
std::optional<JobResult::Outcome> decided(ipp_jstate_t state)
{
    switch (state) {
    case IPP_JSTATE_COMPLETED:
        return JobResult::Completed;
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED:
        return JobResult::Failed;
    case IPP_JSTATE_HELD:
        return JobResult::Held;
    default:
        return std::nullopt;
    }
}

// Polls the job until it ends, waits in a stopped queue, or the time is up.
JobResult follow(const QString &queue, int jobId, int followMs)
{
    const QDeadlineTimer deadline(followMs);
    for (;;) {
        const JobState job = jobState(jobId);
        if (!job.known)
            return result(JobResult::Pending, jobId, job.reason);
        if (const std::optional<JobResult::Outcome> outcome = decided(job.state))
            return result(*outcome, jobId, job.reason);
        if (job.state == IPP_JSTATE_PENDING || job.state == IPP_JSTATE_STOPPED) {
            const QueueState state = queueState(queue);
            if (state.stopped)
                return result(JobResult::Held, jobId, state.reason);
        }
        if (deadline.hasExpired())
            return result(JobResult::Pending, jobId, job.reason);
        QThread::msleep(qMin<qint64>(PollMs, deadline.remainingTime()));
    }
}

} // namespace

QString defaultQueue()
{
    return QString::fromUtf8(cupsGetDefault2(CUPS_HTTP_DEFAULT));
}

QStringList queues()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(dests[i].name);
        if (!names.contains(name))   // lpoptions instances repeat their queue's name
            names << name;
    }
    cupsFreeDests(count, dests);
    return names;
}

QueueState queueState(const QString &queue)
{
    static const char *const wanted[] = {"printer-state", "printer-is-accepting-jobs", "printer-state-message",
                                         "printer-state-reasons"};
    QueueState state;
    const Ipp response = ask(IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", printerUri(queue), wanted);
    if (!response) {
        state.reason = lastError();
        return state;
    }
    state.exists = true;
    state.stopped = ippGetInteger(ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM), 0)
                    == IPP_PSTATE_STOPPED;
    if (ipp_attribute_t *accepting = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        state.accepting = ippGetBoolean(accepting, 0);
    state.reason = describe(response.get(), "printer-state-message", "printer-state-reasons");
    return state;
}

JobResult printFile(const QString &queue, const QString &pdfPath, const QString &title, int copies, int followMs)
{
    const QString refused = refusal(queue, queueState(queue));
    if (!refused.isEmpty())
        return result(JobResult::Failed, 0, refused);
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly))
        return result(JobResult::Failed, 0, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return result(JobResult::Failed, 0, file.errorString());
    QString reason;
    const int jobId = submit(queue, QFileInfo(pdfPath).fileName(), bytes, title, copies, &reason);
    if (jobId == 0)
        return result(JobResult::Failed, 0, reason);
    return follow(queue, jobId, followMs);
}

} // namespace qam::Cups
