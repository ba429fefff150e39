#include "framework/sheet/WindowLayout.h"

#include "core/seams/Messages.h"
#include "data/engine/ClinicPaths.h"
#include "framework/sheet/SheetFile.h"

#include <QFileInfo>
#include <QSet>

namespace qam {

namespace {
QString layoutPath(const QString &file)
{
    const QString clinicCopy = ClinicPaths::resolve(QStringLiteral("c:\\qam\\ss_tab\\") + file);
    return QFileInfo::exists(clinicCopy) ? clinicCopy : QStringLiteral(":/ss_tab/") + file;
}

// A window loads the same file for several grids, and may be opened many times: one message is enough.
void reportOnce(const QString &path, const QString &error)
{
    static QSet<QString> reported;
    if (reported.contains(path))
        return;
    reported.insert(path);
    showMessage(error);
}
} // namespace

bool loadWindowLayout(Sheet &sheet, const QString &file)
{
    const QString path = layoutPath(file);
    QString error;
    if (loadTabFile(sheet, path, &error))
        return true;
    if (!error.isEmpty())
        reportOnce(path, error);
    return false;
}

} // namespace qam
