#pragma once

#include "framework/seams/PrintTarget.h"

class QPrinter;

namespace qam {

// Prints on the printer chosen in the main menu's printer dialog: one job per copy, A4, the whole sheet.
class PrinterPrintTarget final : public PrintTarget {
public:
    explicit PrinterPrintTarget(QPrinter *printer) : m_printer(printer) {}
    bool printDocument(PrintDocument &document, const PrintJob &job, QString *error) override;
    QPrinter *printer() const override { return m_printer; }

private:
    QPrinter *m_printer;
};

} // namespace qam
