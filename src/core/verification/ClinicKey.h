#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qam {

// The clinic's signing key: an Ed25519 pair made once per clinic. The private half signs the verification code of
// every printed certificate and stays in the clinic's folder, readable by the program's group only; the public
// half is handed to whoever checks a certificate (an insurer, an employer, an office), with the clinic's name and
// institution number, so that a check needs nothing else.
namespace ClinicKey {

struct PublicKey {
    QByteArray key;      // 32 bytes
    QString institution; // the institution number the key signs for
    QString clinicName;
    // The key's SHA-256, first 16 bytes in hex groups of four: read out over the telephone to compare.
    QString fingerprint() const;
    bool isValid() const { return key.size() == 32; }
};

// The folder of the key files: "key" in the clinic's root.
QString folder();
QString privateKeyPath();
QString publicKeyPath();

// Makes the clinic's key pair for `institution` and `clinicName`. Refused (never replaced: certificates already
// handed out carry codes of the old key) when a private key is there. Empty when made, else why not.
QString Init(const QString &institution, const QString &clinicName);

// The public key file's text, and back. The file is plain text to be mailed or printed.
QString publicKeyText(const PublicKey &key);
std::optional<PublicKey> parsePublicKey(const QString &text, QString *error = nullptr);
std::optional<PublicKey> ReadPublicKey(const QString &path, QString *error = nullptr);
// The clinic's own public key (publicKeyPath()); nothing when the clinic has no key.
std::optional<PublicKey> ClinicPublicKey(QString *error = nullptr);

// Whether the clinic has a private key to sign with.
bool HasPrivateKey();
// The Ed25519 signature (64 bytes) of `message` by the clinic's private key; empty, with `error` set, when there
// is no key or it cannot be read.
QByteArray Sign(const QByteArray &message, QString *error = nullptr);
// Whether `signature` is `publicKey`'s signature of `message`.
bool VerifySignature(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey);

} // namespace ClinicKey
} // namespace qam
