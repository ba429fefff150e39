/*
 * Stores the queue chosen at this workstation under "printer/queue" in the user's INI settings
 * file; the queue used for printing is that one while CUPS still reports it, otherwise the CUPS
 * default.
 */
#include "WorkstationPrinter.h"

#include "core/InstalledSettings.h"
#include "core/printing/CupsQueue.h"

#include <QSettings>

namespace qam {

namespace {
const QString printerKey = QStringLiteral("printer/queue");

QSettings userSettings()
{
    return QSettings(InstalledSettings::userFile(), QSettings::IniFormat);
}
} // namespace

QString rememberedPrinter()
{
    return userSettings().value(printerKey).toString();
}

void rememberPrinter(const QString &queue)
{
    // QSettings writes the value to the file at the latest when settings is destroyed at the end
    // of the function.
    QSettings settings = userSettings();
    settings.setValue(printerKey, queue);
}

QString workstationPrinter()
{
    const QString remembered = rememberedPrinter();
    if (!remembered.isEmpty() && Cups::queueState(remembered).exists)
        return remembered;
    return Cups::defaultQueue();
}

} // namespace qam
