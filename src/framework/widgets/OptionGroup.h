#pragma once

#include <QButtonGroup>
#include <QList>
#include <QObject>
#include <QRadioButton>

namespace qam {

// Option buttons of which at most one is chosen, and which may also all be left unchosen (a clinic leaves a
// question open). The group's value is the 1-based position of the chosen option, 0 for none.
class OptionGroup : public QObject {
    Q_OBJECT
public:
    explicit OptionGroup(const QList<QRadioButton *> &options, QObject *parent = nullptr);

    int value() const;
    void setValue(int position); // 0 (or out of range) chooses none
    void clear() { setValue(0); }
    const QList<QRadioButton *> &options() const { return m_options; }

private:
    QList<QRadioButton *> m_options;
};

// Option buttons of which exactly one is chosen (a form choice, the name language), grouped on their own:
// option buttons that merely share a parent widget would otherwise act as one group.
QButtonGroup *exclusiveGroup(const QList<QRadioButton *> &options, QObject *parent);

} // namespace qam
