/*
 * Reads and writes fee items in the medi table of the fee database and supplies the text choices
 * for their five class fields. SearchFeeItems builds one select with bound values and reads at
 * most feeSearchLimit rows through readRow; feeRowCells turns each row into the cells of a results
 * grid. LoadFeeItem and SaveFeeItem move a whole item through the medi record buffer. That item
 * holds five price generations of nine entries each (date, Korean and English names, insurance
 * code, five prices) and five dosage rows of four. Dates are stored as eight digits and shown with
 * dashes.
 */
#include "FeeItems.h"

#include "core/RecordLayer.h"
#include "core/Setup.h"
#include "data/catalogue/Schema.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/Database.h"
#include "data/engine/LikePattern.h"
#include "data/engine/Query.h"

#include <algorithm>

namespace qam {

namespace {
// Appended after every like condition, to go with the escaping likePattern applies to the typed
// text.
const QString escape = QString::fromLatin1(likeEscapeClause);

QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

// The columns a fee search reads, in this order.
QString searchColumns()
{
    // Positions as readRow reads them: 0 code, 1 ycode5, 2 nmk5, 3 nme5, 4 to 8 br1 to br5, 9
    // unit, 10 to 12 tt1 to tt3, 13 to 17 pcode, 18 to 22 dcode, 23 jk5, 24 to 28 price15 to
    // price55, 29 tn1, 30 tt4.
    QString columns = QStringLiteral("code,ycode5,nmk5,nme5,br1,br2,br3,br4,br5,unit,tt1,tt2,tt3");
    for (int i = 1; i <= 5; ++i)
        columns += QStringLiteral(",pcode%1").arg(i);
    for (int i = 1; i <= 5; ++i)
        columns += QStringLiteral(",dcode%1").arg(i);
    columns += QStringLiteral(",jk5");
    for (int i = 1; i <= 5; ++i)
        columns += QStringLiteral(",price%1").arg(i) + u'5'; // the current generation's prices
    return columns + QStringLiteral(",tn1,tt4");
}

// Reads by position only, so any change to searchColumns must be matched here. tn1 equal to 1
// marks an own item, and tt4 fills standardCode.
FeeRow readRow(const Query &query)
{
    FeeRow row;
    row.code = query.text(0);
    row.insuranceCode = query.text(1);
    row.nameKo = query.text(2);
    row.nameEn = query.text(3);
    for (int i = 0; i < 5; ++i)
        row.classes[i] = query.value(4 + i).toInt();
    row.unit = query.text(9);
    row.claim = {query.text(10), query.text(11), query.text(12)};
    for (int i = 0; i < 5; ++i) {
        row.linkedFees << query.text(13 + i);
        row.linkedDiseases << query.text(18 + i);
        row.prices << query.text(24 + i);
    }
    row.date = query.text(23);
    row.own = query.value(29).toInt() == 1;
    row.standardCode = query.text(30);
    return row;
}

// A blank code, a database that will not open, a failed query or no matching row each give an
// empty name; otherwise the result is the first column of the first row.
QString nameOf(const QString &path, const QString &sql, const QString &code)
{
    if (code.trimmed().isEmpty())
        return {};
    Database db;
    Query query(db);
    if (!db.open(path, Database::Mode::ReadOnly) || !query.exec(sql, {code.trimmed()}) || !query.next())
        return {};
    return query.text(0);
}

// Checks only the trimmed length, the ten characters of yyyy-mm-dd.
bool isFullDate(const QString &text)
{
    return text.trimmed().size() == 10;
}
} // namespace

// A choice's position in the list is its stored class value, so feeRowCells looks values up with
// QStringList::value. The lists below work the same way.
QStringList feeClassChoices()
{
    return texts({"00.All", "01.일반적용", "02.진찰료", "03.입원료", "04.식대", "05.투약료", "06.조제료", "07.주사료",
                  "08.마취료", "09.물리치료", "10.정신요법", "11.처치", "12.수술", "13.일반검사", "14.기능검사",
                  "15.영상진단", "16.방사선치료", "17.CT", "18.MRI", "19.초음파", "20.내시경", "21.혈액검사",
                  "22.재활치료", "23.한방", "24.치과", "25.보철", "26.교정", "27.안과처치", "28.이비인후과처치",
                  "29.산부인과처치", "30.소아가산", "31.응급", "32.중환자실", "33.신생아실", "34.투석",
                  "35.수탁검사", "36.내복약", "37.외용약", "38.주사약", "39.마약", "40.향정신성의약품",
                  "41.희귀의약품", "42.치료재료", "43.봉합사", "44.카테터", "45.인공관절", "46.스텐트",
                  "47.인공수정체", "48.보조기", "49.붕대", "50.거즈", "51.소독재료", "52.산소", "53.혈액제제",
                  "54.캐스트재료(석고)", "55.캐스트재료(합성수지)"});
}

QStringList feeExtensionChoices()
{
    return texts({"00.구분없슴", "01.행위료산정않함.", "02.수탁검사(30%,10%)", "03.수탁검사(23%,7%)",
                  "04.수탁검사(15%,5%)", "05.수탁검사(10%,3%)", "06.수탁검사기타", "07.수탁검사 재료대",
                  "08.Splint Cast,석고 Splint Roll", "09.합성수지 Splint", "10.Cast 절할 사용료", "11.Cast 수리료",
                  "12.Cast 제거료", "13.불임수술", "14.야간공휴가산않함."});
}

QStringList feeGeneralChoices()
{
    return texts({"00.구분없슴", "01.진찰료", "02.입원료", "03.내복약", "04.외용약", "05.주사제", "06.마취",
                  "07.재활,물리", "08.신경요법", "09.처치", "10.수술", "11.수혈", "12.캐스트", "13.기능검사",
                  "14.기타검사", "15.방사선", "16.CT", "17.MRI", "18.식대", "19.안치료", "20.보조기장착료",
                  "21.병실차액", "22.지정진료료", "23.보철,교정료", "24.전화료", "25.제증명료", "26.확인수수료",
                  "27.기타"});
}

QStringList feeTypeChoices()
{
    return texts({"0.구분없슴.", "1.수가", "2.준용", "3.국산보험등제약", "4.수입.원료.조(제)제약", "7.협약재료대",
                  "8.일반재료대"});
}

QStringList feeNarcoticChoices()
{
    return texts({"0.구분없슴", "1.마약", "2.습관성약"});
}

// A field joins the where clause when it is the trigger, even if it is blank, or when the search
// is combined and the field is filled. Values are bound in the order their conditions are added,
// with the row limit last.
FeeSearchResult SearchFeeItems(FeeTrigger trigger, const FeeSearch &search, FeeGrid grid)
{
    QString sql = QStringLiteral("select ") + searchColumns() + QStringLiteral(" from medi where 1 = 1");
    QVariantList values;
    const auto add = [&](FeeTrigger which, bool filled, const QString &condition, const QVariant &value) {
        if (which == trigger || (search.combined && filled)) {
            sql += QStringLiteral(" and ") + condition;
            values << value;
        }
    };
    const auto startsWith = [](const QString &text) { return likePattern(text.trimmed()) + u'%'; };
    const auto contains = [](const QString &text) { return u'%' + likePattern(text.trimmed()) + u'%'; };
    add(FeeTrigger::Code, !search.code.trimmed().isEmpty(), QStringLiteral("code like ?") + escape, startsWith(search.code));
    // The insurance code's trigger finds codes from their start; as a further condition it is a lower bound.
    if (trigger == FeeTrigger::InsuranceCode)
        add(FeeTrigger::InsuranceCode, true, QStringLiteral("ycode5 like ?") + escape, startsWith(search.insuranceCode));
    else
        add(FeeTrigger::InsuranceCode, !search.insuranceCode.trimmed().isEmpty(), QStringLiteral("ycode5 >= ?"),
            search.insuranceCode.trimmed());
    add(FeeTrigger::NameKo, !search.nameKo.trimmed().isEmpty(), QStringLiteral("nmk5 like ?") + escape, contains(search.nameKo));
    add(FeeTrigger::NameEn, !search.nameEn.trimmed().isEmpty(), QStringLiteral("nme5 like ?") + escape, contains(search.nameEn));
    // A filter on its first entry takes every class (type).
    add(FeeTrigger::Class, search.cls > 0, search.cls > 0 ? QStringLiteral("br1 = ?") : QStringLiteral("br1 <> ?"),
        search.cls > 0 ? search.cls : -1);
    // As with the class, a type of 0 used as the trigger gives br4 <> -1, which keeps every row
    // whose br4 is not -1; a type of 3 gives br4 = 3.
    add(FeeTrigger::Type, search.type > 0, search.type > 0 ? QStringLiteral("br4 = ?") : QStringLiteral("br4 <> ?"),
        search.type > 0 ? search.type : -1);
    // The own-items grid skips this filter even when ownOnly is set.
    if (grid != FeeGrid::OwnItems && search.ownOnly)
        sql += QStringLiteral(" and tn1 = 1");
    sql += QStringLiteral(" order by code limit ?");
    // One row more than the limit is asked for, so its arrival shows there are more: with a limit
    // of N, N + 1 rows give N rows kept and more set.
    values << feeSearchLimit + 1;

    FeeSearchResult result;
    Schema::addSpeedIndexesOnce(Table::Medi, MediDb());
    Database db;
    Query query(db);
    if (!db.open(MediDb(), Database::Mode::ReadOnly) || !query.exec(sql, values))
        return result;
    while (query.next()) {
        if (result.rows.size() == feeSearchLimit) {
            result.more = true;
            break;
        }
        result.rows.append(readRow(query));
    }
    return result;
}

// Cell order is code, insurance code, the two names, the texts of classes 1, 4, 3, 2 and 5, unit,
// three claim fields, five linked fees, five linked diseases, date, then prices. With three prices
// that makes 10 + 3 + 5 + 5 + 1 + 3 = 27 cells; the own-items grid shows five prices plus the
// standard code, 30 cells. A class value outside its list gives an empty cell.
QStringList feeRowCells(const FeeRow &item, FeeGrid grid)
{
    const QStringList lists[] = {feeClassChoices(), feeExtensionChoices(), feeGeneralChoices(), feeTypeChoices(),
                                 feeNarcoticChoices()};
    const int shownPrices = grid == FeeGrid::OwnItems ? 5 : 3;
    QStringList cells = QStringList{item.code, item.insuranceCode, item.nameKo, item.nameEn,
                                    lists[0].value(item.classes[0]), lists[3].value(item.classes[3]),
                                    lists[2].value(item.classes[2]), lists[1].value(item.classes[1]),
                                    lists[4].value(item.classes[4]), item.unit}
                        + item.claim + item.linkedFees + item.linkedDiseases + QStringList{item.date}
                        + item.prices.mid(0, shownPrices);
    if (grid == FeeGrid::OwnItems)
        cells << item.standardCode;
    return cells;
}

QVector<FeeRow> LoadOwnFeeItems()
{
    QVector<FeeRow> rows;
    Schema::addSpeedIndexesOnce(Table::Medi, MediDb());
    Database db;
    Query query(db);
    if (!db.open(MediDb(), Database::Mode::ReadOnly)
        || !query.exec(QStringLiteral("select ") + searchColumns() + QStringLiteral(" from medi where tn1 = 1 order by code")))
        return rows;
    while (query.next())
        rows.append(readRow(query));
    return rows;
}

// When the code is not found, returns false and leaves item untouched; otherwise item is reset
// first, so nothing from an earlier item remains.
bool LoadFeeItem(const QString &code, FeeItem &item)
{
    if (!FindRecord(Table::Medi, code.trimmed(), MediDb(), 1))
        return false;
    const RecordBuffer &medi = Buffer(Table::Medi);
    const auto t = [&medi](const QString &field) { return medi.text(field); };
    item = {};
    item.code = t(QStringLiteral("Code"));
    item.unit = t(QStringLiteral("Unit"));
    for (int i = 0; i < 5; ++i)
        item.classes[i] = int(medi.number(QStringLiteral("Br%1").arg(i + 1)));
    for (int n = 1; n <= 5; ++n) {
        item.linkedFees << t(QStringLiteral("PCode%1").arg(n));
        item.linkedDiseases << t(QStringLiteral("DCode%1").arg(n));
        item.dosages[n - 1] = {t(QStringLiteral("age%1").arg(n)), t(QStringLiteral("Dos%1").arg(n)),
                               t(QStringLiteral("Day%1").arg(n)), t(QStringLiteral("Jg%1").arg(n))};
        const QString date = t(QStringLiteral("Jk%1").arg(n));
        // An eight-digit yyyymmdd date is shown as yyyy-mm-dd; a date of any other length is kept
        // as read.
        QStringList generation{date.size() == 8 ? date.left(4) + u'-' + date.mid(4, 2) + u'-' + date.mid(6, 2) : date,
                               t(QStringLiteral("Nmk%1").arg(n)), t(QStringLiteral("Nme%1").arg(n)),
                               t(QStringLiteral("YCode%1").arg(n))};
        for (int p = 1; p <= 5; ++p)
            generation << t(QStringLiteral("price%1%2").arg(p).arg(n));
        item.generations[n - 1] = generation;
    }
    item.own = medi.number(QStringLiteral("tn1")) == 1;
    item.customary = medi.number(QStringLiteral("tn2")) == 1;
    item.claim = {t(QStringLiteral("tt1")), t(QStringLiteral("tt2")), t(QStringLiteral("tt3")), t(QStringLiteral("tt4"))};
    return true;
}

// The buffer is cleared first. Each column is then set trimmed, given its caption where one is
// passed, and added to the list that SaveRecordColumns receives with the trimmed code; this
// function returns what that call returns.
int SaveFeeItem(const FeeItem &item, const QString &codeCaption)
{
    ClearRecordBuffer(Table::Medi);
    RecordBuffer &medi = Buffer(Table::Medi);
    QStringList columns;
    const auto set = [&](const QString &column, const QString &value, const QString &caption) {
        medi.set(column, value.trimmed());
        if (!caption.isEmpty())
            medi.setCaption(column, caption);
        columns << column;
    };
    set(QStringLiteral("Code"), item.code, codeCaption);
    set(QStringLiteral("Unit"), item.unit, QStringLiteral("단위"));
    for (int i = 0; i < 5; ++i)
        set(QStringLiteral("Br%1").arg(i + 1), QString::number(item.classes[i]), {});
    for (int n = 1; n <= 5; ++n) {
        const QStringList &dosage = item.dosages[n - 1];
        const QStringList &generation = item.generations[n - 1];
        set(QStringLiteral("PCode%1").arg(n), item.linkedFees.value(n - 1), QStringLiteral("연결수가 %1행").arg(n));
        set(QStringLiteral("DCode%1").arg(n), item.linkedDiseases.value(n - 1), QStringLiteral("연결병명 %1행").arg(n));
        const QStringList dosageNames{QStringLiteral("age"), QStringLiteral("Dos"), QStringLiteral("Day"), QStringLiteral("Jg")};
        for (int c = 0; c < 4; ++c)
            set(dosageNames.at(c) + QString::number(n), dosage.value(c), QStringLiteral("용법 %1행 %2열").arg(n).arg(c + 1));
        // A ten-character date loses its dashes, back to the eight digits LoadFeeItem expects; any
        // other value is stored as typed, trimmed.
        const QString date = generation.value(0).trimmed();
        set(QStringLiteral("Jk%1").arg(n), isFullDate(date) ? QString(date).remove(u'-') : date,
            QStringLiteral("가격 %1행 적용일자").arg(n));
        set(QStringLiteral("Nmk%1").arg(n), generation.value(1), QStringLiteral("가격 %1행 한글명칭").arg(n));
        set(QStringLiteral("Nme%1").arg(n), generation.value(2), QStringLiteral("가격 %1행 영문명칭").arg(n));
        set(QStringLiteral("YCode%1").arg(n), generation.value(3), QStringLiteral("가격 %1행 보험코드").arg(n));
        // Generation entries 4 to 8 are the five prices; QStringList::value makes a missing entry
        // an empty column.
        for (int p = 1; p <= 5; ++p)
            set(QStringLiteral("price%1%2").arg(p).arg(n), generation.value(3 + p), QStringLiteral("가격 %1행 가격%2").arg(n).arg(p));
    }
    set(QStringLiteral("tn1"), item.own ? QStringLiteral("1") : QStringLiteral("0"), {});
    set(QStringLiteral("tn2"), item.customary ? QStringLiteral("1") : QStringLiteral("0"), {});
    for (int i = 0; i < 4; ++i)
        set(QStringLiteral("tt%1").arg(i + 1), item.claim.value(i), {});
    return SaveRecordColumns(Table::Medi, item.code.trimmed(), MediDb(), 1, columns);
}

int DeleteFeeItem(const QString &code)
{
    return DeleteRecord(Table::Medi, code.trimmed(), MediDb(), 1);
}

// A row without a full date becomes nine empty entries with a single space as its date, and every
// row is padded to nine. The stable sort by trimmed date puts these blank rows first and dated
// rows in date order, since yyyy-mm-dd sorts correctly as text. For example, dates only in rows 2
// and 4 end as three blank rows, then the earlier date, then the later one.
void normaliseGenerations(std::array<QStringList, 5> &generations)
{
    for (QStringList &row : generations) {
        if (!isFullDate(row.value(0))) {
            row = QStringList(9, QString());
            row[0] = QStringLiteral(" ");
        }
        while (row.size() < 9)
            row << QString();
    }
    std::stable_sort(generations.begin(), generations.end(), [](const QStringList &a, const QStringList &b) {
        return a.value(0).trimmed() < b.value(0).trimmed();
    });
}

// Pads each row to four entries and writes 0 into a first cell whose leading number is 0. It then
// orders rows by that number, highest first; rows with equal numbers keep their order, so the zero
// rows end up last.
void normaliseDosages(std::array<QStringList, 5> &dosages)
{
    for (QStringList &row : dosages) {
        while (row.size() < 4)
            row << QString();
        if (leadingNumber(row.at(0)) == 0)
            row[0] = QStringLiteral("0");
    }
    std::stable_sort(dosages.begin(), dosages.end(), [](const QStringList &a, const QStringList &b) {
        return leadingNumber(a.at(0)) > leadingNumber(b.at(0));
    });
}

// The Korean name of a fee item from the fee database; the disease lookup below works the same way
// on the disease database.
QString feeItemName(const QString &code)
{
    return nameOf(MediDb(), QStringLiteral("select nmk5 from medi where code = ?"), code);
}

QString diseaseName(const QString &code)
{
    return nameOf(DisDb(), QStringLiteral("select nmk from dis where code = ?"), code);
}

} // namespace qam
