#pragma once

#include <QString>

namespace qam {

class PrintDocument;

// Shows a print job's pages before they go to paper; the user goes on or cancels. Windows offer it on Shift+F7,
// or before every print when the workstation's setting asks for it.
class PrintPreview {
public:
    virtual ~PrintPreview() = default;
    // True when the user chose to print.
    virtual bool confirm(PrintDocument &document, const QString &title) = 0;
};

// The installed preview; none (nullptr) prints without one.
PrintPreview *printPreview();
void setPrintPreview(PrintPreview *preview);

} // namespace qam
