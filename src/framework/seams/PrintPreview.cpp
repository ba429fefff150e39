/*
 * Stores the preview pointer as it is given; it is nullptr until one is set.
 */
#include "PrintPreview.h"

namespace qam {

namespace {
PrintPreview *installed = nullptr;
}

PrintPreview *printPreview()
{
    return installed;
}

void setPrintPreview(PrintPreview *preview)
{
    installed = preview;
}

} // namespace qam
