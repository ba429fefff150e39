#pragma once

#include <QPointer>
#include <QWidget>

namespace qam {

// Gives the keyboard focus back to the window and control that had it when a modal window opened, once that
// modal window has closed. A window manager usually does this; without one (a kiosk, a bare X server) the
// window that opened the modal one would be left without focus and deaf to the keyboard.
class FocusReturn {
public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn &) = delete;
    FocusReturn &operator=(const FocusReturn &) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

} // namespace qam
