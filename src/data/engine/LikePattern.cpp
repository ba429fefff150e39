/*
 * Builds a LIKE pattern character by character, escaping with a backslash and turning "*" into
 * "%".
 */
#include "LikePattern.h"

namespace qam {

QString likePattern(const QString &userText)
{
    QString pattern;
    pattern.reserve(userText.size() + 4);
    for (const QChar c : userText) {
        // For example, 50%* becomes 50\%%.
        if (c == u'\\' || c == u'%' || c == u'_') {
            pattern += u'\\';
            pattern += c;
        } else if (c == u'*') {
            pattern += u'%';
        } else {
            pattern += c;
        }
    }
    return pattern;
}

} // namespace qam
