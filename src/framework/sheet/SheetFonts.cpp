#include "framework/sheet/SheetFonts.h"

#include "framework/sheet/Sheet.h"

namespace qam {

namespace {

const QString Gothic = QStringLiteral("NanumBarunGothic");
const QString Myeongjo = QStringLiteral("NanumMyeongjo");

} // namespace

QString installedFontFamily(const QString &layoutFamily)
{
    static const QStringList serif{"바탕",      "바탕체",  "궁서",       "궁서체", "batang",
                                   "batangche", "gungsuh", "gungsuhche", "serif"};
    return serif.contains(layoutFamily.trimmed().toLower()) ? Myeongjo : Gothic;
}

QStringList requiredFontFamilies()
{
    return {Gothic, Myeongjo};
}

QFont cellFont(const Sheet &sheet, const CellFormat &format)
{
    QFont font(installedFontFamily(format.fontFamily.isEmpty() ? sheet.defaultFontFamily() : format.fontFamily));
    const double size = format.fontSize > 0 ? format.fontSize : sheet.defaultFontSize();
    font.setPointSizeF(size > 0 ? size : 10);
    font.setBold(format.bold);
    // The same glyph widths on screen, paper and PDF, so a text that fits in one fits in all.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace qam
