#pragma once

#include <QByteArray>
#include <QString>

namespace qam {

// The digest of what a stored certificate says: SHA-256 over every row of it in key order, each row's columns
// that hold anything as "name=value" lines sorted by name, in UTF-8. A column added to the table later, empty,
// leaves the digest as it was; any value changed, added or removed changes it. Empty when nothing is stored
// under the number (or the certificates cannot be read).
// `number` is the year-number, with or without its dash ("2026-0041"), or for a record kept per patient "C" and
// its chart number.
QByteArray StoredCertificateDigest(const QString &kind, const QString &number);

} // namespace qam
