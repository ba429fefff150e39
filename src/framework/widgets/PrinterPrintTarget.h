#pragma once

#include "framework/seams/PrintTarget.h"

class QPrinter;

namespace qam {

// Prints on the workstation's printer through CUPS: a certificate's archived PDF is sent as it is, with the
// copies asked for, and the job is followed until the printer took it, refused it or holds it. A choice of "print
// to file" in the printer dialog writes that file instead. The QPrinter also serves the print preview.
class PrinterPrintTarget final : public PrintTarget {
public:
    explicit PrinterPrintTarget(QPrinter *printer) : m_printer(printer) {}
    bool printDocument(PrintDocument &document, const PrintJob &job, QString *error) override;
    PrintResult printArchivedCopy(PrintDocument &document, const QString &archivedPdf, const PrintJob &job,
                                  int copies) override;
    QPrinter *printer() const override { return m_printer; }

private:
    bool printsToFile() const;
    PrintResult sendFile(const QString &pdf, const QString &title, int copies) const;

    QPrinter *m_printer;
};

} // namespace qam
