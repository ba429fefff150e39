/*
 * Replaces a line of space-separated phrase codes with their phrases. Each upper-cased word is
 * compared with the upper-cased codes of the phrase sheet, scanned from row 1 down to the first
 * blank code.
 */
#include "PhraseExpansion.h"

#include "framework/sheet/Sheet.h"

#include <QStringList>

namespace qam {

QString ExpandPhraseCodes(const Sheet &phrases, const QString &text)
{
    constexpr int maxWords = 20;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return trimmed;
    // Splitting on single spaces turns a doubled space into an empty word, which matches no code
    // and so leaves the whole line as typed.
    const QStringList words = trimmed.toUpper().split(u' ');
    if (words.size() > maxWords)
        return trimmed;
    QStringList expanded;
    for (const QString &word : words) {
        const QString wanted = word.trimmed();
        bool hit = false;
        for (int row = 1; row <= phrases.maxRows(); ++row) {
            const QString code = phrases.text(1, row).trimmed();
            if (code.isEmpty())
                break;
            if (code.toUpper() == wanted) {
                expanded.append(phrases.text(3, row).trimmed());
                hit = true;
                break;
            }
        }
        // One unknown word returns the trimmed line, so a line is never partly expanded.
        if (!hit)
            return trimmed;
    }
    return expanded.join(u',');
}

} // namespace qam
