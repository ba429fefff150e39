/*
 * Records the active window and the focus widget on construction, and restores both in the
 * destructor.
 */
#include "FocusReturn.h"

#include <QApplication>

namespace qam {

FocusReturn::FocusReturn() : m_window(QApplication::activeWindow()), m_focus(QApplication::focusWidget()) {}

FocusReturn::~FocusReturn()
{
    // The QPointers become null if those widgets were destroyed; hidden widgets are also left
    // alone.
    if (!m_window || !m_window->isVisible())
        return;
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window);
    if (m_focus && m_focus->isVisible())
        m_focus->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace qam
