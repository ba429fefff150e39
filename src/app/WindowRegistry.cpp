/*
 * Maps menu indices to window factories and to the windows already built, held in QPointer so that
 * a deleted window reads as null and is built again on the next show. closeAll and hasUnsavedInput
 * walk the built windows, handling certificate windows apart from the rest.
 */
#include "WindowRegistry.h"

#include "framework/certificate/CertificateWindow.h"

namespace qam {

void WindowRegistry::add(int index, Factory factory)
{
    m_factories.insert(index, std::move(factory));
}

QWidget *WindowRegistry::show(int index)
{
    const auto factory = m_factories.constFind(index);
    if (factory == m_factories.constEnd())
        return nullptr;
    // operator[] adds a null entry the first time an index is shown.
    QPointer<QWidget> &window = m_windows[index];
    if (!window)
        window = (*factory)();
    // A factory that returns null leaves the entry null, so the next show tries again.
    if (!window)
        return nullptr;
    window->show();
    // Clears only the minimized flag, so a minimized window comes back in its earlier state.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    return window;
}

void WindowRegistry::closeAll()
{
    for (const QPointer<QWidget> &window : std::as_const(m_windows)) {
        if (auto *certificate = qobject_cast<CertificateWindow *>(window.data()))
            certificate->closeWithoutAsking(); // the user agreed to end the program, input and all
        else if (window)
            window->close();
    }
}

bool WindowRegistry::hasUnsavedInput() const
{
    for (const QPointer<QWidget> &window : std::as_const(m_windows)) {
        auto *certificate = qobject_cast<CertificateWindow *>(window.data());
        // Only visible certificate windows count, so hidden ones with input do not block ending
        // the program.
        if (certificate && certificate->isVisible() && certificate->hasUnsavedInput())
            return true;
    }
    return false;
}

} // namespace qam
