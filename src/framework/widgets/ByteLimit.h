#pragma once

#include <QValidator>

class QLineEdit;

namespace qam {

// Typing limited to a number of bytes in the Korean code page (a Hangul syllable takes 2), the unit the
// clinic's tables measure their text columns in.
class ByteLengthValidator : public QValidator {
    Q_OBJECT
public:
    ByteLengthValidator(int bytes, QObject *parent);
    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    int m_bytes;
};

// Limits what the user types into the field to `bytes`, and cuts a longer text the program puts there (a
// lookup, a loaded value) at that width, where the user sees it before saving.
void limitToBytes(QLineEdit *edit, int bytes);

} // namespace qam
