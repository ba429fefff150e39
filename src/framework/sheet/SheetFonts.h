#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace qam {

class Sheet;
struct CellFormat;

// The installed family standing in for a family a layout names. The clinic's layouts name Windows fonts; the
// serif ones (바탕, 궁서 and their fixed-width forms) become NanumMyeongjo, every other NanumBarunGothic. Not
// NanumGothic: its PDF text layer holds U+0001 where the spaces are.
QString installedFontFamily(const QString &layoutFamily);

// The families installedFontFamily hands out; they must be installed (Debian package fonts-nanum).
QStringList requiredFontFamilies();

// The font a cell is shown in: its own family and size or the sheet's, mapped to an installed family.
QFont cellFont(const Sheet &sheet, const CellFormat &format);

} // namespace qam
