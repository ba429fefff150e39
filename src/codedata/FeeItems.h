#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

namespace qam {

// Fee items and drugs (table "medi"): up to five price generations (the fifth the current one), five dosage rows,
// five linked fee codes and disease codes, five classifications and the claim settings.

// The drop-down lists of the classifications Br1 .. Br5 (the stored value is the position in the list).
QStringList feeClassChoices();     // Br1 "00.All" .. "55.캐스트재료(합성수지)"
QStringList feeExtensionChoices(); // Br2
QStringList feeGeneralChoices();   // Br3
QStringList feeTypeChoices();      // Br4 "0.구분없슴." .. "8.일반재료대"
QStringList feeNarcoticChoices();  // Br5

enum class FeeGrid { Items = 7, Favourites = 11, OwnItems = 16 };

// One line of a fee search, with what the result grids show.
struct FeeRow {
    QString code, insuranceCode, nameKo, nameEn; // the current generation's names and insurance code
    std::array<int, 5> classes{};                // Br1 .. Br5
    QString unit;
    QStringList claim;                           // tt1 .. tt3
    QStringList linkedFees, linkedDiseases;      // PCode1..5, DCode1..5
    QString date;                                // Jk5
    QStringList prices;                          // price15 .. price55
    bool own = false;                            // tn1 = 1: one of the clinic's own fee items
    QString standardCode;                        // tt4: the standard item an own item derives from
};
// A found item as a result grid shows it: 27 columns on the fee tab (and the favourites), 30 on the own-fee tab
// (all five prices and the standard code).
QStringList feeRowCells(const FeeRow &row, FeeGrid grid);
// The items marked as the clinic's own, by code.
QVector<FeeRow> LoadOwnFeeItems();

struct FeeSearch {
    QString code, insuranceCode, nameKo, nameEn;
    int cls = 0;  // Br1 filter position (0: every class)
    int type = 0; // Br4 filter position (0: every type)
    bool combined = false;
    bool ownOnly = false;
};
enum class FeeTrigger { Code = 1, InsuranceCode, NameKo, NameEn, Class, Type };

constexpr int feeSearchLimit = 500;
struct FeeSearchResult {
    QVector<FeeRow> rows; // by code, at most feeSearchLimit
    bool more = false;    // more items matched than are shown
};
// The fee search the fee tab, the favourite collection and the own fee items share. The own-only box narrows to
// the clinic's own items except on the own-fee grid, which lists standard items.
FeeSearchResult SearchFeeItems(FeeTrigger trigger, const FeeSearch &search, FeeGrid grid);

// One fee item as the fee tab edits it. Price generation rows: date ("YYYY-MM-DD" as shown), Korean name,
// English name, insurance code, five prices. Dosage rows: limit, dose, days, Jg.
struct FeeItem {
    QString code, unit;
    std::array<int, 5> classes{};
    std::array<QStringList, 5> generations; // 9 texts each
    std::array<QStringList, 5> dosages;     // 4 texts each
    QStringList linkedFees, linkedDiseases; // 5 each
    bool own = false, customary = false;    // tn1, tn2
    QStringList claim;                      // tt1 .. tt4
};
bool LoadFeeItem(const QString &code, FeeItem &item);
// Saves every column the tab shows; an existing row keeps the columns other programs write (Br6, Br7, Nc, Fixs,
// tt5). The record layer's error number, 0 on success. A refused code is named by `codeCaption`, the caption of
// the field or grid column the user typed it in.
int SaveFeeItem(const FeeItem &item, const QString &codeCaption = QStringLiteral("약가코드"));
int DeleteFeeItem(const QString &code);

// A generation row whose date is not a full "YYYY-MM-DD" is emptied (its date one blank); then the rows go in
// date order, undated ones first, so the latest generation is the fifth, the current one.
void normaliseGenerations(std::array<QStringList, 5> &generations);
// A limit of value 0 (blank included) becomes "0"; the rows go from the highest limit down.
void normaliseDosages(std::array<QStringList, 5> &dosages);
// The Korean name of a fee item's current generation, of a disease; empty when not on file.
QString feeItemName(const QString &code);
QString diseaseName(const QString &code);

} // namespace qam
