/*
 * Reads and saves the certificate phrase list held in table "sel" of the DiagnoseDb database.
 * LoadPhrases returns an empty list when the database or the query cannot be opened. SavePhraseRow
 * maps each phrase onto a GroupedRow with no department and passes it to SaveGroupedRow through
 * phraseTable.
 */
#include "PhraseStore.h"

#include "core/Setup.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"

#include <algorithm>

namespace qam {

QVector<Phrase> LoadPhrases()
{
    QVector<Phrase> phrases;
    Database db;
    Query query(db);
    if (!db.open(DiagnoseDb(), Database::Mode::ReadOnly) || !query.exec(QStringLiteral("select * from sel")))
        return phrases;
    while (query.next())
        phrases.append({query.text(QStringLiteral("code")), query.text(QStringLiteral("gp")),
                        query.text(QStringLiteral("nm"))});
    // The stable sort keeps phrases that share a code in the order the query returned them.
    std::stable_sort(phrases.begin(), phrases.end(), [](const Phrase &a, const Phrase &b) { return a.code < b.code; });
    return phrases;
}

GroupedTable phraseTable()
{
    // The last field, groupFirst, is true, so phrase keys read group^code.
    return {DiagnoseDb(), Table::Sel, QStringLiteral("sel"), true};
}

int SavePhraseRow(const Phrase &old, const Phrase &edited)
{
    return SaveGroupedRow(phraseTable(), {old.code, old.group, old.text, {}}, {edited.code, edited.group, edited.text, {}});
}

} // namespace qam
