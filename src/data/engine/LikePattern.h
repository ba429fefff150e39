#pragma once

#include <QString>

namespace qam {

// The escape clause to put after every "like ?" whose pattern comes from likePattern().
inline constexpr char likeEscapeClause[] = " ESCAPE '\\'";

// Turns a search text into a LIKE pattern: "*" typed by the user is the wildcard, "%", "_" and the escape
// character stand for themselves. The caller adds its own leading or trailing "%".
QString likePattern(const QString &userText);

} // namespace qam
