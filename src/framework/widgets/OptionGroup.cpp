#include "OptionGroup.h"

namespace qam {

OptionGroup::OptionGroup(const QList<QRadioButton *> &options, QObject *parent) : QObject(parent), m_options(options)
{
    for (QRadioButton *option : m_options) {
        option->setAutoExclusive(false);
        connect(option, &QRadioButton::toggled, this, [this, option](bool on) {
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
    for (int i = 0; i < m_options.size(); ++i) {
        if (m_options.at(i)->isChecked())
            return i + 1;
    }
    return 0;
}

void OptionGroup::setValue(int position)
{
    for (int i = 0; i < m_options.size(); ++i)
        m_options.at(i)->setChecked(i + 1 == position);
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
