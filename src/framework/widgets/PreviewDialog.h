#pragma once

#include "framework/seams/PrintPreview.h"

namespace qam {

// The print preview on the screen: Qt's preview of the pages as the chosen printer gets them (A4, the printer's
// own margins), zoomed to the page's width, with 출력 to go on and 취소 to stop.
class DialogPrintPreview final : public PrintPreview {
public:
    bool confirm(PrintDocument &document, const QString &title) override;
};

} // namespace qam
