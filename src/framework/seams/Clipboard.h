#pragma once

#include <QString>

namespace qam {

// The clipboard as this program uses it: the calling program's hand-off text is read at start-up, and the code
// data window writes a text when it ends the whole program. Behind a seam because on X11 a text needs a living
// owner, and tests have no clipboard to rely on.
class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
};

ClipboardService &clipboard();
void setClipboardService(ClipboardService *service);

} // namespace qam
