#pragma once

#include <QObject>

namespace qam {

// Watches for Esc while a long read lets the window answer between its steps: an Esc pressed anywhere in the
// program is taken (no window closes on it) and remembered, so the read can stop and show what it has.
class EscapeWatch final : public QObject {
public:
    EscapeWatch();
    ~EscapeWatch() override;

    bool pressed() const { return m_pressed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_pressed = false;
};

} // namespace qam
