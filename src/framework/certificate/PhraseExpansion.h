#pragma once

#include <QString>

namespace qam {

class Sheet;

// Expands a text line typed as phrase codes: "ab cd" becomes the phrases of AB and CD joined by a comma, when
// every word is a code of the phrase list (column 1 code, column 3 phrase, read down to the first blank code).
// A line with an unknown word, or of more than 20 words, stays as typed (trimmed): nothing is lost.
QString ExpandPhraseCodes(const Sheet &phrases, const QString &text);

} // namespace qam
