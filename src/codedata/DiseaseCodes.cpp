/*
 * Builds the SQL searches on the disease table "dis" and its writes through the record layer. Each
 * search collects its conditions in a Conditions value, which is appended to "where 1 = 1" with
 * every typed text bound as a parameter. run executes the statement read-only against DisDb and
 * turns each result row into a DiseaseRow. SaveDisease fills the shared Dis record buffer column
 * by column and saves it under the trimmed code. LoadClassification reads the numbered
 * classification rows for the finder's browser.
 */
#include "DiseaseCodes.h"

#include "core/RecordLayer.h"
#include "core/Setup.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/Database.h"
#include "data/engine/LikePattern.h"
#include "data/engine/Query.h"

#include <algorithm>

namespace qam {

namespace {
// A disease's stored department is its position in this list, not the number in its caption:
// "55.치과" is stored as position 26.
const char *const departments[] = {"00.All",     "01.내과",       "02.신경과",       "03.정신과",     "04.일반외과",
                                   "05.정형외과", "06.신경외과",   "07.흉부외과",     "08.성형외과",   "09.마취과",
                                   "10.산부인과", "11.소아과",     "12.안과",         "13.이비인후과", "14.피부과",
                                   "15.비뇨기과", "16.진단방사선과", "17.치료방사선과", "18.해부병리과", "19.임상병리과",
                                   "20.결핵과",   "21.재활의학과", "22.핵의학과",     "23.가정의학과", "24.응급의학과",
                                   "25.산업의학과", "55.치과"};

// Conditions and their bound values, built up in the order the tab appends them.
struct Conditions {
    QString sql;
    QVariantList values;
    void add(const QString &condition, const QVariant &value)
    {
        // Every condition begins with " and ", which is why the statements start from "where 1 =
        // 1". Values are appended in the same order as their placeholders.
        sql += QStringLiteral(" and ") + condition;
        values.append(value);
    }
};

QString startsWith(const QString &text)
{
    // Code pattern: the typed text through likePattern, then "%", so "J0" matches every code
    // beginning with it.
    return likePattern(text.trimmed()) + u'%';
}

QString contains(const QString &text)
{
    // Names match anywhere, with "%" on both sides.
    return u'%' + likePattern(text.trimmed()) + u'%';
}

// The narrowing conditions of "복합조건": every other filled field, in the tab's order.
void addCombined(Conditions &conditions, const DiseaseSearch &search, int skip)
{
    const QString escape = QString::fromLatin1(likeEscapeClause);
    // skip leaves out the field the main search already uses; DiseasesOfDepartment passes -1 so
    // every filled field narrows. Both codes narrow by ordering, from the typed value upward, not
    // by prefix.
    if (skip != int(DiseaseField::Code) && !search.code.trimmed().isEmpty())
        conditions.add(QStringLiteral("code >= ?"), search.code.trimmed());
    if (skip != int(DiseaseField::MyCode) && !search.myCode.trimmed().isEmpty())
        conditions.add(QStringLiteral("mycode >= ?"), search.myCode.trimmed());
    if (skip != int(DiseaseField::NameKo) && !search.nameKo.trimmed().isEmpty())
        conditions.add(QStringLiteral("nmk like ?") + escape, contains(search.nameKo));
    if (skip != int(DiseaseField::NameEn) && !search.nameEn.trimmed().isEmpty())
        conditions.add(QStringLiteral("nme like ?") + escape, contains(search.nameEn));
}

QVector<DiseaseRow> run(const QString &sql, const QVariantList &values)
{
    QVector<DiseaseRow> rows;
    Database db;
    Query query(db);
    // A failed open or query gives an empty list, the same as no match.
    if (!db.open(DisDb(), Database::Mode::ReadOnly) || !query.exec(sql, values))
        return rows;
    while (query.next())
        rows.append({query.text(QStringLiteral("code")), query.text(QStringLiteral("mycode")),
                     query.text(QStringLiteral("nmk")), query.text(QStringLiteral("nme")),
                     query.value(QStringLiteral("kwa")).toInt()});
    return rows;
}
} // namespace

QStringList departmentChoices()
{
    QStringList list;
    for (const char *name : departments)
        list << QString::fromUtf8(name);
    return list;
}

QStringList departmentFilterChoices()
{
    QStringList list = departmentChoices();
    // Only the caption at position 13 differs, so positions, and the departments stored as them,
    // mean the same in both lists.
    list[13] = QStringLiteral("13.이빈인후과");
    return list;
}

QVector<DiseaseRow> SearchDiseases(DiseaseField field, const DiseaseSearch &search)
{
    const QString escape = QString::fromLatin1(likeEscapeClause);
    Conditions conditions;
    switch (field) {
    case DiseaseField::Code: conditions.add(QStringLiteral("code like ?") + escape, startsWith(search.code)); break;
    case DiseaseField::MyCode: conditions.add(QStringLiteral("mycode like ?") + escape, startsWith(search.myCode)); break;
    case DiseaseField::NameKo: conditions.add(QStringLiteral("nmk like ?") + escape, contains(search.nameKo)); break;
    case DiseaseField::NameEn: conditions.add(QStringLiteral("nme like ?") + escape, contains(search.nameEn)); break;
    }
    // Example: a Korean-name search for "감기", combined with code "J", gives "nmk like ?" plus the
    // escape clause, then " and code >= ?", bound to the contains pattern and "J". The department
    // narrows only in combined mode, and only for a position above 0.
    if (search.combined) {
        addCombined(conditions, search, int(field));
        if (search.department > 0)
            conditions.add(QStringLiteral("kwa = ?"), search.department);
    }
    return run(QStringLiteral("select * from dis where 1 = 1") + conditions.sql + QStringLiteral(" order by code"),
               conditions.values);
}

QVector<DiseaseRow> DiseasesOfDepartment(const DiseaseSearch &search)
{
    Conditions conditions;
    // Position 0 lists every row except those whose kwa is 99.
    if (search.department > 0)
        conditions.add(QStringLiteral("kwa = ?"), search.department);
    else
        conditions.add(QStringLiteral("kwa <> ?"), 99);
    if (search.combined)
        addCombined(conditions, search, -1);
    return run(QStringLiteral("select * from dis where 1 = 1") + conditions.sql + QStringLiteral(" order by code"),
               conditions.values);
}

QVector<DiseaseRow> DiseasesInRange(const QString &low, const QString &high)
{
    // Every code that begins with the last code of the block: "J02.9" as well as "J029" ("~" sorts after
    // digits, letters and the point).
    return run(QStringLiteral("select * from dis where code >= ? and code <= ?"), {low, high + u'~'});
}

int SaveDisease(const DiseaseRow &row)
{
    // Clearing first keeps columns of the last found or saved record out of this one.
    ClearRecordBuffer(Table::Dis);
    RecordBuffer &dis = Buffer(Table::Dis);
    const auto set = [&dis](const QString &column, const QString &value, const QString &caption) {
        // Each text is trimmed, and each column carries the caption of its field on the tab.
        dis.set(column, value.trimmed());
        dis.setCaption(column, caption);
    };
    set(QStringLiteral("Code"), row.code, QStringLiteral("병명코드"));
    set(QStringLiteral("Nme"), row.nameEn, QStringLiteral("영문명칭"));
    set(QStringLiteral("Nmk"), row.nameKo, QStringLiteral("한글명칭"));
    set(QStringLiteral("MyCode"), row.myCode, QStringLiteral("자기코드"));
    dis.set(QStringLiteral("Kwa"), double(row.department));
    // The key is the trimmed code, so a code typed with surrounding spaces overwrites the same
    // record.
    return SaveRecord(Table::Dis, row.code.trimmed(), DisDb(), 1);
}

QVector<ClassificationBlock> LoadClassification()
{
    QVector<ClassificationBlock> blocks;
    // Text bounds from "1" to before "A" take rows whose code starts with a digit. The checks
    // below keep whole numbers 1 to 303 without a point: "12" is kept, "12.5" and "304" are not.
    for (const DiseaseRow &row : run(QStringLiteral("select * from dis where code >= ? and code < ?"),
                                     {QStringLiteral("1"), QStringLiteral("A")})) {
        bool ok = false;
        const int number = row.code.toInt(&ok);
        if (ok && !row.code.contains(u'.') && number >= 1 && number <= 303)
            blocks.append({number, row.nameKo, row.nameEn, row.myCode});
    }
    // Sorted by number because the query sets no order, and as text "10" would come before "2".
    // vaSpread3_Click in the finder stops at the first block past its range, so it depends on this
    // order.
    std::sort(blocks.begin(), blocks.end(),
              [](const ClassificationBlock &a, const ClassificationBlock &b) { return a.number < b.number; });
    return blocks;
}

} // namespace qam
