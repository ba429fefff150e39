#include "PhraseStore.h"

#include "core/RecordLayer.h"
#include "core/Setup.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "data/engine/TableRecordSet.h"

#include <algorithm>

namespace qam {

namespace {
QString phraseKey(const QString &group, const QString &code)
{
    return group + u'^' + code;
}
} // namespace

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
    std::stable_sort(phrases.begin(), phrases.end(), [](const Phrase &a, const Phrase &b) { return a.code < b.code; });
    return phrases;
}

int SavePhraseRow(const Phrase &old, const Phrase &edited)
{
    const QString oldCode = old.code.trimmed();
    const QString code = edited.code.trimmed();
    const QString group = edited.group.trimmed();
    const bool keyChanged = oldCode != code || old.group.trimmed() != group;
    Database db;
    TableRecordSet rows(db);
    if (db.open(DiagnoseDb(), Database::Mode::ReadWrite) && rows.open(QStringLiteral("sel"))
        && db.beginTransaction(true)) {
        if (keyChanged && !oldCode.isEmpty() && rows.setIndex(QStringLiteral("Key"))
            && rows.seek(phraseKey(old.group.trimmed(), oldCode)))
            rows.remove();
        if (!code.isEmpty() && !group.isEmpty() && !db.error().isSet()) {
            const QString key = phraseKey(group, code);
            ClearRecordBuffer(Table::Sel);
            RecordBuffer &sel = Buffer(Table::Sel);
            sel.set(QStringLiteral("Key"), key);
            sel.set(QStringLiteral("Code"), code);
            sel.set(QStringLiteral("Gp"), group);
            sel.set(QStringLiteral("Nm"), edited.text.trimmed());
            StoreRecord(rows, Table::Sel, key, 1);
        }
        db.finishTransaction();
    }
    if (db.error().isSet())
        ShowRecordError(db.error());
    return db.error().number;
}

} // namespace qam
