#pragma once

#include "ClinicKey.h"
#include "IssueStatement.h"
#include "core/archive/CertificateArchive.h"

#include <QStringList>

#include <optional>

namespace qam {

// What checking a certificate's verification code found.
struct CertificateCheck {
    bool signatureHolds = false; // the code was signed by the key it was checked against
    QString proves;              // what it proves, in words: "한빛가정의학과의원이 2026-12-13에 발급한 일반진단서 2026-0041"
    QStringList refusals;        // why it is not to be trusted, each in words
    QStringList findings;        // what else was found at the clinic (the archived copy, the stored certificate)
    std::optional<ArchivedCopy> copy; // the archived copy of that very print, at the clinic
    std::optional<IssueStatement> statement;
    bool trusted() const { return signatureHolds && refusals.isEmpty(); }
};

namespace Verification {
// The statement against a clinic's public key: the signature, and that the key is the issuing institution's.
CertificateCheck CheckStatement(const IssueStatement &statement, const ClinicKey::PublicKey &key);
// At the clinic, after CheckStatement: the print is in the archive's history under this very code, the stored
// certificate still says what was printed, the archived copy is the one recorded and the history's chain holds,
// the link the code carries included.
void CheckAtClinic(CertificateCheck &check);
// A short code ("02-2026-0041-K7QF2M4A") at the clinic: the print it names, checked as its whole code would be.
CertificateCheck CheckShortCode(const ShortCode &code, const ClinicKey::PublicKey &key);
// The text of a verification code, or a short code, checked against `key` (and at the clinic when `atClinic`).
CertificateCheck CheckText(const QString &text, const ClinicKey::PublicKey &key, bool atClinic);

// The statement to print on a stored certificate now, signed with the clinic's key: `digest` is the certificate's
// StoredCertificateDigest. Nothing, with `error` set, when the clinic has no key or the digest is empty.
std::optional<IssueStatement> SignedStatement(const QString &kind, const QString &number, const QString &issueDate,
                                              const QString &printedAt, const QByteArray &digest,
                                              QString *error = nullptr);
} // namespace Verification

} // namespace qam
