/*
 * Limits a line edit by byte length in the Korean code page, measured with AnsiLength. The
 * validator refuses typing beyond m_bytes, and fixup cuts the text with LeftBytes. limitToBytes
 * attaches the validator and also cuts text the program sets, through a textChanged handler.
 */
#include "ByteLimit.h"

#include "core/KoreanText.h"

#include <QLineEdit>

namespace qam {

ByteLengthValidator::ByteLengthValidator(int bytes, QObject *parent) : QValidator(parent), m_bytes(bytes) {}

QValidator::State ByteLengthValidator::validate(QString &input, int &) const
{
    return AnsiLength(input) <= m_bytes ? Acceptable : Invalid;
}

void ByteLengthValidator::fixup(QString &input) const
{
    input = LeftBytes(input, m_bytes);
}

void limitToBytes(QLineEdit *edit, int bytes)
{
    // A zero or negative width leaves the field unlimited.
    if (bytes <= 0)
        return;
    delete const_cast<QValidator *>(edit->validator());
    edit->setValidator(new ByteLengthValidator(bytes, edit));
    // setText() bypasses the validator: cut what the program places.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, bytes](const QString &text) {
        if (AnsiLength(text) > bytes)
            edit->setText(LeftBytes(text, bytes));
    });
    if (AnsiLength(edit->text()) > bytes)
        edit->setText(LeftBytes(edit->text(), bytes));
}

} // namespace qam
