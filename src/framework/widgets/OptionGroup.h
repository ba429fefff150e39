#pragma once

#include <QButtonGroup>
#include <QList>
#include <QObject>
#include <QRadioButton>

namespace qam {

// Option buttons of which at most one is chosen, and which may also all be left unchosen (a clinic leaves a
// question open). The group's value is the 1-based position of the chosen option, 0 for none.
//
// Forms whose options are numbered across the whole window (option 6 to 8 the sex, 9 and 10 the multiple
// pregnancy) give the group its first number: index() is then the chosen option's number, -1 for none.
class OptionGroup : public QObject {
    Q_OBJECT
public:
    explicit OptionGroup(const QList<QRadioButton *> &options, QObject *parent = nullptr, int firstIndex = 0);

    int value() const;
    void setValue(int position); // 0 (or out of range) chooses none
    void clear() { setValue(0); }
    const QList<QRadioButton *> &options() const { return m_options; }

    int index() const { return value() == 0 ? -1 : m_firstIndex + value() - 1; }
    void setIndex(int index) { setValue(index - m_firstIndex + 1); } // outside the group's numbers: none
    int firstIndex() const { return m_firstIndex; }
    // A right-button press on an option leaves the question open again.
    void clearOnRightClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QRadioButton *> m_options;
    int m_firstIndex = 0;
    bool m_clearOnRightClick = false;
};

// An option as a form prints it: "●" chosen or "○", then its caption.
QString optionMark(const QRadioButton *option);

// Option buttons of which exactly one is chosen (a form choice, the name language), grouped on their own:
// option buttons that merely share a parent widget would otherwise act as one group.
QButtonGroup *exclusiveGroup(const QList<QRadioButton *> &options, QObject *parent);

} // namespace qam
