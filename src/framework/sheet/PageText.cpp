/*
 * Splits a header or footer line into left, centre and right texts, switching the target at /l, /c
 * and /r and inserting the page number at /p.
 */
#include "framework/sheet/PageText.h"

namespace qam {

PageTextParts expandPageText(const QString &pageText, int pageNumber)
{
    PageTextParts parts;
    QString *target = &parts.left;
    for (qsizetype i = 0; i < pageText.size(); ++i) {
        // The code letter is matched case-insensitively, and a slash at the end has a null code
        // and is kept as text. With page 3, "a/cP/p" gives left "a" and centre "P3".
        const QChar code = i + 1 < pageText.size() ? pageText[i + 1].toLower() : QChar();
        if (pageText[i] != QLatin1Char('/') || !QStringLiteral("lcrp").contains(code)) {
            *target += pageText[i]; // any other slash is just a slash
            continue;
        }
        ++i;
        if (code == QLatin1Char('l'))
            target = &parts.left;
        else if (code == QLatin1Char('c'))
            target = &parts.centre;
        else if (code == QLatin1Char('r'))
            target = &parts.right;
        else
            *target += QString::number(pageNumber);
    }
    return parts;
}

} // namespace qam
