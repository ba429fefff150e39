/*
 * Keeps a list of option buttons to at most one checked while still allowing none, and reads or
 * sets the choice as a 1-based position. The constructor turns off Qt's auto-exclusivity and
 * unchecks the other buttons whenever one turns on. value and setValue walk the list in order, and
 * clearOnRightClick makes this object the buttons' event filter so that a right press clears the
 * group. The two free functions format an option for printing and build a strictly exclusive
 * QButtonGroup.
 */
#include "OptionGroup.h"

#include <QMouseEvent>

#include <utility>

namespace qam {

OptionGroup::OptionGroup(const QList<QRadioButton *> &options, QObject *parent, int firstIndex)
    : QObject(parent), m_options(options), m_firstIndex(firstIndex)
{
    for (QRadioButton *option : m_options) {
        // Auto-exclusive buttons that share a parent could not all be unchecked again, so the
        // lambda below enforces the one-of rule instead.
        option->setAutoExclusive(false);
        connect(option, &QRadioButton::toggled, this, [this, option](bool on) {
            // A button turning off is ignored, so the setChecked(false) calls below do not cascade
            // back into this handler.
            if (!on)
                return;
            for (QRadioButton *other : std::as_const(m_options)) {
                if (other != option)
                    other->setChecked(false);
            }
        });
    }
}

int OptionGroup::value() const
{
    // The first checked button wins. For example, a checked third option gives 3, and no checked
    // option gives 0.
    for (int i = 0; i < m_options.size(); ++i) {
        if (m_options.at(i)->isChecked())
            return i + 1;
    }
    return 0;
}

void OptionGroup::setValue(int position)
{
    // Each button is set explicitly, so position 0 or any position past the size unchecks all of
    // them. For example, setValue(2) on three options checks only the second.
    for (int i = 0; i < m_options.size(); ++i)
        m_options.at(i)->setChecked(i + 1 == position);
}

void OptionGroup::clearOnRightClick()
{
    // std::exchange turns a second call into a no-op, so the filter is never installed twice on a
    // button.
    if (std::exchange(m_clearOnRightClick, true))
        return;
    for (QRadioButton *option : std::as_const(m_options))
        option->installEventFilter(this);
}

bool OptionGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (m_clearOnRightClick && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        clear();
        // Returning true consumes the press, so the button does not also react to it.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QString optionMark(const QRadioButton *option)
{
    return (option->isChecked() ? QStringLiteral("●") : QStringLiteral("○")) + option->text();
}

QButtonGroup *exclusiveGroup(const QList<QRadioButton *> &options, QObject *parent)
{
    auto *group = new QButtonGroup(parent);
    group->setExclusive(true);
    for (QRadioButton *option : options)
        group->addButton(option);
    return group;
}

} // namespace qam
