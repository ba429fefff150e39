#pragma once

#include <QByteArray>
#include <QString>

namespace qam {

// Texts in the Korean code page (CP949, the extended Wansung of Windows): the byte widths of table fields, the
// raw text sent to receipt printers and display units.

// Bytes of the text in the Korean code page: 1 for each ASCII character, 2 for every other character.
int AnsiLength(const QString &text);

// The longest start of the text that takes at most `bytes` bytes, cut between characters (never inside a
// two-byte character).
QString LeftBytes(const QString &text, int bytes);

// Encodes to CP949; a character the code page lacks becomes "?".
QByteArray toCp949(const QString &text);
QString fromCp949(const QByteArray &bytes);

} // namespace qam
