#pragma once

#include <QString>

#include <functional>

namespace qam {

// Opens a file (an archived PDF) in the desktop's viewer for it. Tests install a recorder.
bool openFileInViewer(const QString &path);
// Installs the opener; an empty function restores the desktop's.
void setFileViewer(std::function<bool(const QString &)> viewer);

} // namespace qam
