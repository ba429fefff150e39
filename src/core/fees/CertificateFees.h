#pragma once

#include <QString>
#include <QVector>

#include <optional>

namespace qam {

// What a clinic charges for its certificates (제증명수수료): an item per kind, and per variant where the Ministry's
// caps differ (상해진단서 under three weeks or more, 사체검안서 beside 사망진단서, 장애진단서 physical or mental),
// plus each further copy printed at once. Each item keeps the clinic's own fee and, beside it, the cap the notice
// sets ("의료기관의 제증명수수료 항목 및 금액에 관한 기준", 2017); a fee above its cap is never stored. Table
// "certfee" of the certificate database, made with the notice's caps as the fees on first use.
struct CertificateFee {
    QString kind;     // "02"; "**" for a further copy of any certificate
    QString variant;  // "" for the kind's usual item; "3주이상", "검안서", "정신", "사본"
    QString name;     // what the front desk and the notice call it: "상해진단서(3주 이상)"
    qint64 fee = 0;   // won
    qint64 cap = -1;  // won; -1: the notice sets none
    bool operator==(const CertificateFee &) const = default;
};

// The kind of the item a further copy is charged by.
inline const QString furtherCopyKind = QStringLiteral("**");

// The items the table starts with: the notice's caps, each charged at its cap.
QVector<CertificateFee> StandardCertificateFees();
// Every item, in the order of the kinds; the standard ones when the table is new. Empty when it cannot be read.
QVector<CertificateFee> LoadCertificateFees(QString *error = nullptr);
// The items of one kind, its usual one first.
QVector<CertificateFee> CertificateFeesOf(const QString &kind);
// Why `item`'s fee may not be stored (above its cap, below nothing); empty when it may.
QString FeeRefusal(const CertificateFee &item);
// Stores the clinic's fees of `items` (kind and variant name the row; name and cap stay as they are). Refused as a
// whole, saying why, when any fee is above its cap. 0 when stored, else the record layer's error number.
int SaveFees(const QVector<CertificateFee> &items, QString *error = nullptr);

// The fee of one print, as the front desk chose it.
struct ChargedFee {
    qint64 fee = 0;
    QString note; // the item's name, "무료: <reason>", or "직접 입력"
};
// What a print of `copies` copies costs by `choice`: an item's name as offered, "무료 <reason>", or an amount
// typed ("15000", "15,000원"). A further copy adds the further-copy fee, but not to a free one. Nothing, with
// `error` saying why, for a free print without its reason, an amount above the kind's cap, or what is not one.
std::optional<ChargedFee> ChargeFor(const QString &kind, const QString &choice, int copies, QString *error = nullptr);
// How an item is offered: "20,000원 일반진단서".
QString offeredAs(const CertificateFee &item);
// Won as the front desk writes them: "20,000원".
QString wonText(qint64 won);

} // namespace qam
