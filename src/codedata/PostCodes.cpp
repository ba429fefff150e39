/*
 * Finds, loads, saves and deletes rows of the post code table and the insurer table. Every search
 * builds SQL with bound values and goes through run, which opens the path PostDb or JohapDb gives
 * read-only and maps each result row with a reader. A failed open or query gives an empty list,
 * the same as no match. Saves fill the table's record buffer with the tab's columns and captions
 * and write only those columns. Saves and deletes return the record layer's error number.
 */
#include "PostCodes.h"

#include "core/RecordLayer.h"
#include "core/Setup.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/Database.h"
#include "data/engine/LikePattern.h"
#include "data/engine/Query.h"

namespace qam {

namespace {
// Appended right after every `like ?` condition, so that the escape clause belongs to that
// comparison.
const QString escape = QString::fromLatin1(likeEscapeClause);

// A code search matches from the start only, so '%' goes after the pattern; contains puts '%' on
// both sides, for address, own code and insurer name.
QString startsWith(const QString &text)
{
    return likePattern(text.trimmed()) + u'%';
}

QString contains(const QString &text)
{
    return u'%' + likePattern(text.trimmed()) + u'%';
}

// Row must be named at each call because it appears only in the return type; Read turns the
// current Query row into a Row.
template <typename Row, typename Read>
QVector<Row> run(const QString &path, const QString &sql, const QVariantList &values, Read read)
{
    QVector<Row> rows;
    Database db;
    Query query(db);
    if (!db.open(path, Database::Mode::ReadOnly) || !query.exec(sql, values))
        return rows;
    while (query.next())
        rows.append(read(query));
    return rows;
}

// Reads by position, so every select that uses it lists code, nm, tt2 in that order; readInsurer
// needs code, nm, gb.
PostRow readPost(const Query &query)
{
    return {query.text(0), query.text(1), query.text(2)};
}

InsurerRow readInsurer(const Query &query)
{
    return {query.text(0), query.text(1), query.value(2).toInt()};
}
} // namespace

// The conditions are indexed by int(field), so their order must follow PostField: Code, Address,
// MyCode. A code search drops the dash first, so "123-4" finds codes starting "1234".
QVector<PostRow> SearchPostCodes(PostField field, const QString &text)
{
    static const char *const conditions[] = {"code like ?", "nm like ?", "tt2 like ?"};
    const QString order = field == PostField::MyCode ? QStringLiteral("tt2") : QStringLiteral("code");
    return run<PostRow>(PostDb(),
                        QStringLiteral("select code,nm,tt2 from post where ") + QString::fromLatin1(conditions[int(field)])
                            + escape + QStringLiteral(" order by ") + order,
                        {field == PostField::Code ? startsWith(storedPostCode(text)) : contains(text)}, readPost);
}

QString shownPostCode(const QString &code)
{
    // The old six-digit codes take their dash; the five-digit road-address codes are written without one.
    const QString trimmed = code.trimmed();
    return trimmed.size() == 6 ? trimmed.left(3) + u'-' + trimmed.mid(3) : trimmed;
}

// Only a dash at index 3 is dropped: "123-456" gives "123456", while "12345" and "12-345" come
// back trimmed and otherwise as given.
QString storedPostCode(const QString &shown)
{
    const QString trimmed = shown.trimmed();
    return trimmed.size() > 3 && trimmed.at(3) == u'-' ? trimmed.left(3) + trimmed.mid(4) : trimmed;
}

// Exact match on the trimmed code; `row` is left untouched when nothing is found, and the first
// row is taken if several are.
bool LoadPostCode(const QString &code, PostRow &row)
{
    const QVector<PostRow> found = run<PostRow>(PostDb(), QStringLiteral("select code,nm,tt2 from post where code = ?"),
                                                {code.trimmed()}, readPost);
    if (found.isEmpty())
        return false;
    row = found.first();
    return true;
}

// The buffer is cleared, then filled with the three columns keyed by the trimmed code; the
// captions name a value the record layer refuses.
int SavePostCode(const PostRow &row)
{
    ClearRecordBuffer(Table::Post);
    RecordBuffer &post = Buffer(Table::Post);
    post.set(QStringLiteral("Code"), row.code.trimmed());
    post.setCaption(QStringLiteral("Code"), QStringLiteral("우편번호"));
    post.set(QStringLiteral("Nm"), row.address.trimmed());
    post.setCaption(QStringLiteral("Nm"), QStringLiteral("주    소"));
    post.set(QStringLiteral("tt2"), row.myCode.trimmed());
    post.setCaption(QStringLiteral("tt2"), QStringLiteral("자기코드"));
    return SaveRecordColumns(Table::Post, row.code.trimmed(), PostDb(), 1,
                             {QStringLiteral("Code"), QStringLiteral("Nm"), QStringLiteral("tt2")});
}

int DeletePostCode(const QString &code)
{
    return DeleteRecord(Table::Post, code.trimmed(), PostDb(), 1);
}

QStringList insurerClasses()
{
    return {QStringLiteral("0.구분없슴."), QStringLiteral("1.연 합 회."), QStringLiteral("2.의료보호."),
            QStringLiteral("3.관리공단"), QStringLiteral("4.")};
}

// Same length as insurerClasses with only the last entry renamed, so a filter position and a
// stored class share their numbers.
QStringList insurerFilterClasses()
{
    QStringList classes = insurerClasses();
    classes.last() = QStringLiteral("4.All");
    return classes;
}

// "where 1 = 1" lets every condition join with " and ", and add appends a condition and its bound
// value together, keeping them in step. A condition is used only when its field is filled and it
// is the trigger's own, or combined is set. Example: trigger Name, fromCode "A1", name "kim", cls
// 2: only the name condition without combined, all three with it.
QVector<InsurerRow> SearchInsurers(InsurerTrigger trigger, const InsurerSearch &search)
{
    QString sql = QStringLiteral("select code,nm,gb from johap where 1 = 1");
    QVariantList values;
    const auto add = [&](InsurerTrigger which, bool filled, const QString &condition, const QVariant &value) {
        if (!filled || (which != trigger && !search.combined))
            return;
        sql += QStringLiteral(" and ") + condition;
        values << value;
    };
    add(InsurerTrigger::Code, !search.fromCode.trimmed().isEmpty(), QStringLiteral("code >= ?"), search.fromCode.trimmed());
    add(InsurerTrigger::Name, !search.name.trimmed().isEmpty(), QStringLiteral("nm like ?") + escape, contains(search.name));
    // "4.All" lists every insurer, class 4 included.
    add(InsurerTrigger::Class, search.cls != allInsurerClasses, QStringLiteral("gb = ?"), search.cls);
    return run<InsurerRow>(JohapDb(), sql + QStringLiteral(" order by code"), values, readInsurer);
}

// Goes by the trimmed length: "1234" gives 1, an eight-character code 3, and "123" keeps
// `current`.
int proposedInsurerClass(const QString &code, int current)
{
    switch (code.trimmed().size()) {
    case 4: return 1;
    case 5: return 2;
    case 8: return 3;
    default: return current;
    }
}

bool LoadInsurer(const QString &code, InsurerRow &row)
{
    const QVector<InsurerRow> found = run<InsurerRow>(
        JohapDb(), QStringLiteral("select code,nm,gb from johap where code = ?"), {code.trimmed()}, readInsurer);
    if (found.isEmpty())
        return false;
    row = found.first();
    return true;
}

// Built as in SavePostCode; the class goes in as a number, and Gb gets no caption.
int SaveInsurer(const InsurerRow &row)
{
    ClearRecordBuffer(Table::Johap);
    RecordBuffer &johap = Buffer(Table::Johap);
    johap.set(QStringLiteral("Code"), row.code.trimmed());
    johap.setCaption(QStringLiteral("Code"), QStringLiteral("조합기호"));
    johap.set(QStringLiteral("Gb"), double(row.cls));
    johap.set(QStringLiteral("Nm"), row.name.trimmed());
    johap.setCaption(QStringLiteral("Nm"), QStringLiteral("조합명칭"));
    return SaveRecordColumns(Table::Johap, row.code.trimmed(), JohapDb(), 1,
                             {QStringLiteral("Code"), QStringLiteral("Gb"), QStringLiteral("Nm")});
}

int DeleteInsurer(const QString &code)
{
    return DeleteRecord(Table::Johap, code.trimmed(), JohapDb(), 1);
}

} // namespace qam
