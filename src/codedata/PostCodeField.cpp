#include "PostCodeField.h"

#include <QKeyEvent>

namespace qam {

namespace {
const QString roadMask = QStringLiteral("#####");
const QString oldMask = QStringLiteral("###-###");

const QString &maskFor(int digits)
{
    return digits > roadMask.size() ? oldMask : roadMask;
}
} // namespace

PostCodeField::PostCodeField(QWidget *parent) : MaskedField(roadMask, parent)
{
    // Erasing the sixth digit of an old code brings back the road code's mask.
    connect(this, &QLineEdit::textEdited, this, [this] {
        const QString digits = value();
        if (maskFor(int(digits.size())) != mask())
            fitMask(digits, digitsBeforeCursor());
    });
}

void PostCodeField::setCode(const QString &code)
{
    const QString digits = code.trimmed().remove(u'-');
    setMask(maskFor(int(digits.size())));
    setValue(digits);
}

void PostCodeField::keyPressEvent(QKeyEvent *event)
{
    // A sixth digit typed into a full road code: the old code's mask takes it where the cursor is.
    const QString digits = value();
    const bool digitKey = event->text().size() == 1 && event->text().at(0).isDigit();
    if (digitKey && mask() == roadMask && digits.size() == roadMask.size() && !hasSelectedText()) {
        const int at = digitsBeforeCursor();
        fitMask(digits.left(at) + event->text() + digits.mid(at), at + 1);
        event->accept();
        return;
    }
    MaskedField::keyPressEvent(event);
}

void PostCodeField::fitMask(const QString &digits, int digitsBeforeCursor)
{
    const QString &wanted = maskFor(int(digits.size()));
    if (wanted != mask())
        setMask(wanted);
    setValue(digits);
    // The cursor stays after the same number of digits.
    int position = 0;
    for (int seen = 0; position < wanted.size() && seen < digitsBeforeCursor; ++position)
        if (wanted.at(position) == u'#')
            ++seen;
    setCursorPosition(position);
}

int PostCodeField::digitsBeforeCursor() const
{
    int count = 0;
    const QString shown = displayText();
    for (int i = 0; i < cursorPosition() && i < mask().size() && i < shown.size(); ++i)
        if (mask().at(i) == u'#' && shown.at(i).isDigit())
            ++count;
    return count;
}

} // namespace qam
