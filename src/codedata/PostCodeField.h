#pragma once

#include "framework/widgets/MaskedField.h"

namespace qam {

// A post code entry that takes both kinds of code: the old six-digit codes in "###-###" and the five-digit road
// codes in "#####". The mask follows the code's length: a loaded code gets its own mask, and while the user types
// the field stays at five places until a sixth digit asks for the old form (and goes back when it is erased), so a
// five-digit code never shows as a half-filled old mask.
class PostCodeField : public MaskedField {
    Q_OBJECT
public:
    explicit PostCodeField(QWidget *parent = nullptr);

    // Shows a stored code ("12345" or "123456") in the mask of its length.
    void setCode(const QString &code);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Re-lays the typed digits into the mask of their count, keeping the cursor after the same digit.
    void fitMask(const QString &digits, int digitsBeforeCursor);
    int digitsBeforeCursor() const;
};

} // namespace qam
