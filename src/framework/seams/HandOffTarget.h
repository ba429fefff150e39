#pragma once

#include <QString>

namespace qam {

// A window that takes the patient the calling program handed over, each time the main menu opens it or brings
// it to the front (not when it merely regains the focus from its own dialogs).
class HandOffTarget {
public:
    virtual ~HandOffTarget() = default;
    virtual void applyHandOff(const QString &chart) = 0;
    // Opened or brought to the front with no patient to hand over: the first thing the user does is type one in.
    virtual void openWithoutPatient() = 0;
};

} // namespace qam
