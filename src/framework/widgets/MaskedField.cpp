#include "MaskedField.h"

#include <QTimer>

namespace qam {

namespace {
bool isPlace(QChar c)
{
    return c == u'#' || c == u'&';
}

// Qt's input mask for a clinic mask: places become optional digits or characters, literals are escaped.
QString qtMask(const QString &mask, QChar prompt)
{
    QString result;
    for (const QChar c : mask) {
        if (c == u'#')
            result += u'0';
        else if (c == u'&')
            result += u'x';
        else if (QStringLiteral("X0x9NnAaHhBbDd><!\\[]{}").contains(c))
            result += QString(u'\\') + c;
        else
            result += c;
    }
    return result + u';' + prompt;
}
} // namespace

MaskedField::MaskedField(const QString &mask, QWidget *parent, QChar prompt)
    : QLineEdit(parent), m_mask(mask), m_prompt(prompt)
{
    setInputMask(qtMask(mask, prompt));
}

void MaskedField::setMask(const QString &mask)
{
    m_mask = mask;
    setInputMask(qtMask(mask, m_prompt));
}

QString MaskedField::value() const
{
    const QString shown = displayText(); // every place in its position, with the prompt where nothing is typed
    QString typed;
    for (int i = 0; i < m_mask.size() && i < shown.size(); ++i) {
        if (isPlace(m_mask.at(i)) && shown.at(i) != u' ' && shown.at(i) != m_prompt)
            typed += shown.at(i);
    }
    return typed;
}

void MaskedField::setValue(const QString &value)
{
    setText(formatted(m_mask, value.trimmed()));
}

QString MaskedField::formatted(const QString &mask, const QString &value)
{
    QString result;
    int next = 0;
    for (const QChar c : mask) {
        if (isPlace(c)) {
            if (next >= value.size())
                break;
            result += value.at(next++);
        } else {
            if (next >= value.size())
                break;
            result += c;
            if (value.at(next) == c) // a value given in its shown form ("2026-0012") keeps its literal once
                ++next;
        }
    }
    return result + value.mid(next);
}

void MaskedField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

} // namespace qam
