#pragma once

#include <QPushButton>

namespace qam {

// A command button whose caption wraps onto a second line when it is wider than the button, as the clinic's
// menu buttons with long captions ("진료의뢰서(의료보호)") always did.
class CaptionButton : public QPushButton {
    Q_OBJECT
public:
    explicit CaptionButton(const QString &caption, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace qam
