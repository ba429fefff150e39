#include "HandOff.h"

namespace qam {

QString chartFromClipboardText(const QString &text)
{
    static const QString prefix = QStringLiteral("DIAG");
    if (text.size() <= prefix.size() || !text.startsWith(prefix, Qt::CaseSensitive))
        return {};
    const QString chart = text.mid(prefix.size()).trimmed();
    if (chart.isEmpty() || chart.size() > 15)
        return {};
    for (const QChar c : chart) {
        if (!c.isPrint())
            return {};
    }
    return chart;
}

} // namespace qam
