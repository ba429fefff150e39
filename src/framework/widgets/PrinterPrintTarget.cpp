/*
 * Prints on the QPrinter's CUPS queue, or into the file named in the QPrinter when one is set.
 * printDocument renders straight to a printer that writes a file. Otherwise it renders into a PDF
 * in a temporary folder and passes that file to sendFile. printArchivedCopy sends the stored PDF
 * with the copies asked for. sendFile checks that the queue exists and accepts jobs before
 * submitting, then maps the job's outcome onto a PrintResult with a Korean message.
 */
#include "PrinterPrintTarget.h"

#include "core/printing/CupsQueue.h"
#include "framework/sheet/SheetRenderer.h"

#include <QPrinter>
#include <QTemporaryDir>

namespace qam {

namespace {
QString jobTitle(const PrintJob &job)
{
    // The document and reference are joined by one space; an empty reference leaves just the
    // document.
    return job.reference.isEmpty() ? job.document : job.document + u' ' + job.reference;
}
} // namespace

bool PrinterPrintTarget::printsToFile() const
{
    // A non-empty output file name means print-to-file was chosen rather than a queue.
    return m_printer && !m_printer->outputFileName().isEmpty();
}

PrintResult PrinterPrintTarget::sendFile(const QString &pdf, const QString &title, int copies) const
{
    const QString queue = m_printer->printerName();
    const Cups::QueueState state = Cups::queueState(queue);
    if (!state.exists)
        return {PrintOutcome::Failed,
                QStringLiteral("프린터 '%1' 을(를) 찾을 수 없습니다. 프린터설정에서 프린터를 고르세요.").arg(queue)};
    if (!state.accepting)
        return {PrintOutcome::Failed, QStringLiteral("프린터 '%1' 이(가) 작업을 받지 않습니다. %2").arg(queue, state.reason).trimmed()};
    const Cups::JobResult job = Cups::printFile(queue, pdf, title, copies);
    switch (job.outcome) {
    case Cups::JobResult::Completed:
    // A pending job counts as printed, since the queue has taken it.
    case Cups::JobResult::Pending:
        return {PrintOutcome::Printed, {}};
    case Cups::JobResult::Held:
        return {PrintOutcome::Held, QStringLiteral("프린터가 멈춰 있습니다. 작업은 대기 중입니다.")};
    case Cups::JobResult::Failed:
        break;
    }
    return {PrintOutcome::Failed, QStringLiteral("프린터 '%1' 에서 출력하지 못했습니다. %2").arg(queue, job.reason).trimmed()};
}

bool PrinterPrintTarget::printDocument(PrintDocument &document, const PrintJob &job, QString *error)
{
    // error may be null; the failure is then reported only by the false return.
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!m_printer)
        return fail(QStringLiteral("프린터가 선택되지 않았습니다."));
    if (printsToFile()) {
        m_printer->setDocName(jobTitle(job));
        m_printer->setCopyCount(1); // one job per copy, as the certificate windows count them
        return renderToDevice(document, *m_printer, error);
    }
    // Lists and receipts go to the printer as the PDF they are drawn into, followed as a certificate is.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("print.pdf"));
    // When renderToPdf has set its own error, that error is kept; only an empty or absent error
    // gets the generic message. The temporary folder and its PDF are removed on return, after
    // sendFile has finished with them.
    if (!folder.isValid() || !renderToPdf(document, pdf, error))
        return error && !error->isEmpty() ? false : fail(QStringLiteral("출력할 파일을 만들 수 없습니다."));
    const PrintResult result = sendFile(pdf, jobTitle(job), 1);
    // A held job is reported as a failure here, carrying the held message.
    if (result.outcome == PrintOutcome::Printed)
        return true;
    return fail(result.message);
}

PrintResult PrinterPrintTarget::printArchivedCopy(PrintDocument &document, const QString &archivedPdf,
                                                  const PrintJob &job, int copies)
{
    if (!m_printer)
        return {PrintOutcome::Failed, QStringLiteral("프린터가 선택되지 않았습니다.")};
    // To-file printing is left to the base class's handling of archived copies.
    if (printsToFile())
        return PrintTarget::printArchivedCopy(document, archivedPdf, job, copies);
    return sendFile(archivedPdf, jobTitle(job), copies);
}

} // namespace qam
