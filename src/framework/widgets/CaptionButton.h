#pragma once

#include <QPushButton>

namespace qam {

// A command button whose caption wraps onto a second line when it is wider than the button, as the clinic's
// menu buttons with long captions ("진료의뢰서(의료보호)") always did.
class CaptionButton : public QPushButton {
    Q_OBJECT
public:
    explicit CaptionButton(const QString &caption, QWidget *parent = nullptr);

    // The caption as drawn in `width` pixels: as it is when it fits, else on two lines.
    QString wrappedCaption(const QString &caption, int width) const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace qam
