/*
 * Keeps the installed opener in a function-local static; while it is empty, files open as
 * local-file URLs through QDesktopServices.
 */
#include "FileViewer.h"

#include <QDesktopServices>
#include <QUrl>

namespace qam {

namespace {
std::function<bool(const QString &)> &installed()
{
    static std::function<bool(const QString &)> viewer;
    return viewer;
}
} // namespace

bool openFileInViewer(const QString &path)
{
    // The installed opener's answer is returned as the result.
    if (installed())
        return installed()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setFileViewer(std::function<bool(const QString &)> viewer)
{
    installed() = std::move(viewer);
}

} // namespace qam
