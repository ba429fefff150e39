#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qam {

// What a printed certificate's verification code states, signed by the clinic's key: who issued which certificate
// when, and a digest of what it said. It holds no name, resident number or diagnosis, only the digest of the
// stored certificate, so a code read off a page tells a stranger nothing of the patient.
//
// As text (the QR code's content) it is one line of fields separated by "/", every one in the QR code's
// alphanumeric set so that the code stays small:
//   QAM1/<institution>/<kind>/<number>/<issued yyyyMMdd>/<printed yyyyMMddHHmmss>/<digest>/<link seq>/<link>/<signature>
// where digest, link and signature are unpadded base32. The signature is over everything before its own "/".
struct IssueStatement {
    QString institution;    // setup code 2
    QString kind;           // "02"
    QString number;         // the year-number "2026-0041"; a record kept per patient: "C" and the chart number
    QString issueDate;      // "yyyy-MM-dd"
    QString printedAt;      // "yyyy-MM-dd HH:mm:ss"
    QByteArray contentDigest; // the first 16 bytes of the stored certificate's digest
    qint64 linkSeq = 0;       // the last link of the archive's history when the certificate was printed
    QByteArray link;          // the first 8 bytes of that link's hash (empty: a history not begun)
    QByteArray signature;     // 64 bytes

    // The bytes signed: the text up to the signature.
    QByteArray signedPart() const;
    // The whole statement, as the QR code holds it.
    QString text() const;
    // What is read over the telephone: kind, number and the signature's first 8 base32 characters,
    // "02-2026-0041-K7QF2M4A".
    QString shortCode() const;

    // The statement a text holds; nothing, with `why` set, when it is not one.
    static std::optional<IssueStatement> parse(const QString &text, QString *why = nullptr);
};

// A short code's parts.
struct ShortCode {
    QString kind;
    QString number;
    QString signaturePrefix; // 8 base32 characters
    static std::optional<ShortCode> parse(const QString &text);
};

// RFC 4648 base32, upper case, without padding.
QString base32(const QByteArray &bytes);
// Empty when `text` is not base32.
std::optional<QByteArray> fromBase32(const QString &text);

} // namespace qam
