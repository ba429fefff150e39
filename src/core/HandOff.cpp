#include "HandOff.h"

#include "KoreanText.h"

namespace qam {

QString chartFromClipboardText(const QString &text)
{
    static const QString prefix = QStringLiteral("DIAG");
    if (text.size() <= prefix.size() || !text.startsWith(prefix, Qt::CaseSensitive))
        return {};
    const QString chart = text.mid(prefix.size()).trimmed();
    // The chart field holds 15 bytes of the Korean code page, where a Hangul syllable takes two.
    if (chart.isEmpty() || AnsiLength(chart) > 15)
        return {};
    for (const QChar c : chart) {
        if (!c.isPrint())
            return {};
    }
    return chart;
}

} // namespace qam
