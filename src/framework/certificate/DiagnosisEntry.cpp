/*
 * Turns a typed diagnosis code into the code to show and its name by searching the disease table,
 * first the whole text by the byCode index and then, for a trailing "+", "-" or "*", the text
 * without it. The suffix goes back onto the shown code, and result() turns it into a side word
 * placed before the name. The name comes from the table's record buffer, so result() must follow
 * the successful find.
 */
#include "DiagnosisEntry.h"

#include "core/RecordLayer.h"
#include "core/Setup.h"
#include "data/catalogue/TableCatalogue.h"

namespace qam {

namespace {
constexpr int byCode = 1, byMyCode = 4;

bool find(const QString &code, int index)
{
    return FindRecord(Table::Dis, code, DisDb(), index);
}

QString sideWord(const QString &shownCode)
{
    if (shownCode.endsWith(u'+'))
        return QStringLiteral("(우측)");
    if (shownCode.endsWith(u'-'))
        return QStringLiteral("(좌측)");
    if (shownCode.endsWith(u'*'))
        return QStringLiteral("(양측)");
    return {};
}

DiagnosisLookup result(const QString &shownCode)
{
    const QString code = shownCode.toUpper();
    return {true, code, sideWord(code) + Buffer(Table::Dis).text(QStringLiteral("Nmk"))};
}
} // namespace

DiagnosisLookup LookUpDiagnosisCode(const QString &typed, bool typedCodeVariant)
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    // Text that does not start with a number reads as 0 and takes the default branch below.
    const int mode = Setup::text(132).left(2).trimmed().toInt();
    // A whole-text match wins before any suffix is looked at.
    if (find(text, byCode))
        return result(typedCodeVariant && mode == 2 ? text : Buffer(Table::Dis).text(QStringLiteral("Code")));
    const QChar last = text.back();
    if (last != u'+' && last != u'-' && last != u'*') {
        if (find(text, byMyCode))
            return result(Buffer(Table::Dis).text(QStringLiteral("Code")));
        return {};
    }
    const QString typedCode = text.toUpper();
    text.chop(1);
    switch (mode) {
    case 2:
        return find(text, byMyCode) ? result(typedCode) : DiagnosisLookup{};
    case 3:
        if (find(text, byCode) || find(text, byMyCode))
            return result(Buffer(Table::Dis).text(QStringLiteral("Code")) + last);
        return {};
    default:
        // For example, "J20+" searches "J20" by byCode and shows the stored code with "+"
        // appended.
        return find(text, byCode) ? result(Buffer(Table::Dis).text(QStringLiteral("Code")) + last) : DiagnosisLookup{};
    }
}

} // namespace qam
