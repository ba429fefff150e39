#include "PrinterPrintTarget.h"

#include "framework/sheet/SheetRenderer.h"

#include <QPrinter>

namespace qam {

bool PrinterPrintTarget::printDocument(PrintDocument &document, const PrintJob &job, QString *error)
{
    if (!m_printer) {
        if (error)
            *error = QStringLiteral("프린터가 선택되지 않았습니다.");
        return false;
    }
    m_printer->setDocName(job.reference.isEmpty() ? job.document : job.document + u' ' + job.reference);
    m_printer->setCopyCount(1); // one job per copy, as the certificate windows count them
    return renderToDevice(document, *m_printer, error);
}

} // namespace qam
