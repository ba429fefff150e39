/*
 * Hands out the installed clipboard service, or else a built-in one backed by Qt's clipboard. The
 * built-in one works only when the application is a QGuiApplication: otherwise text() returns
 * empty and setText() does nothing.
 */
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace qam {

namespace {
class SystemClipboard final : public ClipboardService {
public:
    QString text() const override
    {
        // A bare QCoreApplication has no clipboard, so this check keeps
        // QGuiApplication::clipboard() from being called there.
        return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard()->text()
                                                                             : QString();
    }
    void setText(const QString &text) override
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::clipboard()->setText(text);
    }
};

SystemClipboard systemClipboard;
ClipboardService *installed = nullptr;
} // namespace

ClipboardService &clipboard()
{
    // Passing nullptr to setClipboardService brings back the system clipboard.
    return installed ? *installed : systemClipboard;
}

void setClipboardService(ClipboardService *service)
{
    installed = service;
}

} // namespace qam
