/*
 * Keeps the clinic's certificate fees in table "certfee" of the Diagnose database. The table is
 * made the first time it is read or saved, and it is filled with the standard items then. Every
 * read goes through LoadCertificateFees, which opens the database anew, reads rows in insertion
 * order and sorts them by kind. SaveFees checks each item with FeeRefusal before it opens
 * anything, then updates fees in one transaction. ChargeFor turns the front desk's choice into an
 * amount: a free print, a listed item, or a typed amount held to the kind's highest cap, with
 * further copies added.
 */
#include "CertificateFees.h"

#include "core/Setup.h"
#include "data/catalogue/Schema.h"
#include "data/catalogue/TableLayout.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace qam {

namespace {
const QString tableName = QStringLiteral("certfee");

// Built once on first call; "cap" is a nullable column, so a cap of -1 is stored as NULL.
const TableLayout &feeLayout()
{
    static const TableLayout layout = [] {
        TableLayout table;
        table.databaseName = QStringLiteral("Diagnose");
        table.tableName = tableName;
        table.fields = {{FieldType::Str, 2, QStringLiteral("kind")},
                        {FieldType::Str, 20, QStringLiteral("variant")},
                        {FieldType::Str, 60, QStringLiteral("itemname")},
                        {FieldType::Lng, 4, QStringLiteral("fee")},
                        {FieldType::Lng, 4, QStringLiteral("cap")}};
        table.indexes.append({QStringLiteral("certfee_kindvariant"), {QStringLiteral("kind"), QStringLiteral("variant")}});
        return table;
    }();
    return layout;
}

// Made on first use, holding the standard items.
bool ensureTable(Database &db)
{
    // A table that already has columns is taken as made and filled. Creation and the standard rows
    // share one transaction, committed only after every insert changed exactly one row.
    if (!db.columnsOf(tableName).isEmpty())
        return true;
    if (!db.beginTransaction(true) || !Schema::createTable(db, feeLayout()))
        return false;
    for (const CertificateFee &item : StandardCertificateFees()) {
        // A cap of -1 goes in as NULL; LoadCertificateFees reads NULL back as -1.
        if (db.execute(QStringLiteral("insert into certfee (kind, variant, itemname, fee, cap) values (?, ?, ?, ?, ?)"),
                       {item.kind, item.variant, item.name, item.fee, item.cap < 0 ? QVariant() : QVariant(item.cap)})
            != 1)
            return false;
    }
    return db.commit();
}

// The kinds in their order, a further copy last.
bool before(const CertificateFee &a, const CertificateFee &b)
{
    // "**" sorts after every other kind; the rest compare as strings, which orders the two-digit
    // codes numerically. For a = "**" and b = "05": aCopy is true and bCopy false, so it returns
    // false and the copy item goes after.
    const bool aCopy = a.kind == furtherCopyKind, bCopy = b.kind == furtherCopyKind;
    return aCopy != bCopy ? bCopy : a.kind < b.kind;
}

std::optional<qint64> typedAmount(const QString &text)
{
    // Commas may follow the first digit anywhere, and a trailing 원 and spaces are allowed:
    // "15,000원" gives 15000, and "1,2,3" gives 123. A sign or a decimal point does not match.
    static const QRegularExpression amount(QStringLiteral("^\\s*([0-9][0-9,]*)\\s*원?\\s*$"));
    const QRegularExpressionMatch match = amount.match(text);
    bool read = false;
    // With no match, or a number too large for qint64, `read` stays false and the result is empty.
    const qint64 won = match.hasMatch() ? QString(match.captured(1)).remove(u',').toLongLong(&read) : 0;
    return read ? std::optional<qint64>(won) : std::nullopt;
}
} // namespace

QVector<CertificateFee> StandardCertificateFees()
{
    // The notice's caps; an item it sets none for starts at nothing, for the clinic to set.
    return {
        {QStringLiteral("00"), {}, QStringLiteral("진료소견서"), 0, -1},
        {QStringLiteral("01"), {}, QStringLiteral("진료의뢰서"), 0, -1},
        {QStringLiteral("02"), {}, QStringLiteral("일반진단서"), 20000, 20000},
        {QStringLiteral("03"), {}, QStringLiteral("상해진단서(3주 미만)"), 100000, 100000},
        {QStringLiteral("03"), QStringLiteral("3주이상"), QStringLiteral("상해진단서(3주 이상)"), 150000, 150000},
        {QStringLiteral("04"), {}, QStringLiteral("사망진단서"), 10000, 10000},
        {QStringLiteral("04"), QStringLiteral("검안서"), QStringLiteral("사체검안서"), 30000, 30000},
        {QStringLiteral("05"), {}, QStringLiteral("출생증명서"), 3000, 3000},
        {QStringLiteral("06"), {}, QStringLiteral("건강진단서"), 20000, 20000},
        {QStringLiteral("07"), {}, QStringLiteral("사산(사태)증명서"), 10000, 10000},
        {QStringLiteral("08"), {}, QStringLiteral("병사용진단서"), 20000, 20000},
        {QStringLiteral("09"), {}, QStringLiteral("장애진단서(신체적 장애)"), 15000, 15000},
        {QStringLiteral("09"), QStringLiteral("정신"), QStringLiteral("장애진단서(정신적 장애)"), 40000, 40000},
        {QStringLiteral("10"), {}, QStringLiteral("수술기록 사본"), 1000, 1000},
        {QStringLiteral("11"), {}, QStringLiteral("후유장애진단서"), 100000, 100000},
        {QStringLiteral("12"), {}, QStringLiteral("입퇴원확인서"), 3000, 3000},
        {QStringLiteral("13"), {}, QStringLiteral("정신과 챠트"), 0, -1},
        {QStringLiteral("14"), {}, QStringLiteral("진료확인서"), 3000, 3000},
        {QStringLiteral("15"), {}, QStringLiteral("영문진단서"), 20000, 20000},
        {QStringLiteral("16"), {}, QStringLiteral("영문진단서(II)"), 20000, 20000},
        {QStringLiteral("17"), {}, QStringLiteral("진료의뢰서(의료보호)"), 0, -1},
        {QStringLiteral("18"), {}, QStringLiteral("예방접종 확인서"), 0, -1},
        {QStringLiteral("19"), {}, QStringLiteral("장애진단서(시각 장애)"), 15000, 15000},
        {furtherCopyKind, QStringLiteral("사본"), QStringLiteral("제증명서 사본(1매 더)"), 1000, 1000},
    };
}

QVector<CertificateFee> LoadCertificateFees(QString *error)
{
    QVector<CertificateFee> items;
    Database db;
    Query query(db);
    if (!db.open(DiagnoseDb(), Database::Mode::ReadWrite) || !ensureTable(db)
        || !query.exec(QStringLiteral("select kind, variant, itemname, fee, cap from certfee order by rowid"))) {
        if (error)
            *error = db.error().description;
        return items;
    }
    while (query.next())
        items.append({query.text(0), query.text(1), query.text(2), query.value(3).toLongLong(),
                      query.value(4).isNull() ? -1 : query.value(4).toLongLong()});
    // A stable sort keeps rowid order within a kind, so the standard order of variants survives.
    std::stable_sort(items.begin(), items.end(), before);
    return items;
}

QVector<CertificateFee> CertificateFeesOf(const QString &kind)
{
    QVector<CertificateFee> items;
    for (const CertificateFee &item : LoadCertificateFees())
        if (item.kind == kind)
            items.append(item);
    // The usual item (no variant) first.
    std::stable_sort(items.begin(), items.end(), [](const CertificateFee &a, const CertificateFee &b) {
        return a.variant.isEmpty() && !b.variant.isEmpty();
    });
    return items;
}

QString FeeRefusal(const CertificateFee &item)
{
    // A cap of -1 means there is no upper bound, so only the floor of zero is checked.
    if (item.fee < 0)
        return QStringLiteral("%1의 수수료는 0원보다 적을 수 없습니다.").arg(item.name);
    if (item.cap >= 0 && item.fee > item.cap)
        return QStringLiteral("%1의 수수료 %2이(가) 상한 %3을(를) 넘습니다.").arg(item.name, wonText(item.fee), wonText(item.cap));
    return {};
}

int SaveFees(const QVector<CertificateFee> &items, QString *error)
{
    for (const CertificateFee &item : items) {
        if (const QString why = FeeRefusal(item); !why.isEmpty()) {
            if (error)
                *error = why;
            return -1;
        }
    }
    Database db;
    // Each step runs only if the one before it succeeded. An item whose kind and variant match no
    // row updates nothing and still counts as stored, because only a negative count fails.
    bool saved = db.open(DiagnoseDb(), Database::Mode::ReadWrite) && ensureTable(db) && db.beginTransaction(true);
    for (const CertificateFee &item : items) {
        if (!saved)
            break;
        saved = db.execute(QStringLiteral("update certfee set fee = ? where kind = ? and variant = ?"),
                           {item.fee, item.kind, item.variant})
                >= 0;
    }
    if (saved && db.commit())
        return 0;
    if (error)
        *error = db.error().description;
    if (db.inTransaction())
        db.rollback();
    // Falls back to -1 so that a failure with no record-layer number is never read as 0, which
    // means stored.
    return db.error().number > 0 ? db.error().number : -1;
}

std::optional<ChargedFee> ChargeFor(const QString &kind, const QString &choice, int copies, QString *error)
{
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QVector<CertificateFee> all = LoadCertificateFees();
    QVector<CertificateFee> items;
    qint64 further = 0;
    for (const CertificateFee &item : all) {
        if (item.kind == kind)
            items.append(item);
        else if (item.kind == furtherCopyKind)
            further = item.fee;
    }
    const QString chosen = choice.trimmed();
    // Checked before any item or amount. An ASCII or full-width colon after "무료" is dropped: "무료:
    // 보훈대상" gives "보훈대상". A free print returns before further copies are counted, so it costs
    // nothing.
    if (chosen.startsWith(QStringLiteral("무료"))) {
        const QString reason = chosen.mid(2).trimmed().remove(QRegularExpression(QStringLiteral("^[:：]\\s*")));
        if (reason.isEmpty())
            return refuse(QStringLiteral("무료로 발급하는 까닭을 '무료' 뒤에 적으십시오 (예: 무료 보훈대상)."));
        return ChargedFee{0, QStringLiteral("무료: ") + reason};
    }
    // For example, 3 copies at a further fee of 1000 add 2000; 0 or 1 copy adds nothing.
    const qint64 furtherCopies = further * std::max(0, copies - 1);
    for (const CertificateFee &item : items)
        if (chosen == offeredAs(item) || chosen == item.name)
            return ChargedFee{item.fee + furtherCopies, item.name};
    const std::optional<qint64> typed = typedAmount(chosen);
    if (!typed)
        return refuse(QStringLiteral("수수료 '%1'을(를) 알 수 없습니다: 항목을 고르거나 금액을 적으십시오.").arg(chosen));
    // A typed amount is held to the highest cap of the kind: the variant is not known.
    qint64 cap = -1;
    // Caps of -1 are skipped. For kind "03", caps 100000 and 150000 give 150000; when no item has
    // a cap, no limit applies.
    for (const CertificateFee &item : items)
        cap = item.cap < 0 ? cap : std::max(cap, item.cap);
    if (cap >= 0 && *typed > cap)
        return refuse(QStringLiteral("수수료 %1이(가) 상한 %2을(를) 넘습니다.").arg(wonText(*typed), wonText(cap)));
    return ChargedFee{*typed + furtherCopies, QStringLiteral("직접 입력")};
}

QString offeredAs(const CertificateFee &item)
{
    // Fees are grouped in the Korean locale, so 20000 becomes "20,000원 일반진단서".
    return wonText(item.fee) + u' ' + item.name;
}

QString wonText(qint64 won)
{
    return QLocale(QLocale::Korean).toString(won) + QStringLiteral("원");
}

} // namespace qam
