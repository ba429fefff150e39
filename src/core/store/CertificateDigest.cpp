/*
 * Computes a SHA-256 digest of a stored certificate's rows, read from table diagnose of the
 * certificate database. A leading 'C' selects rows kept per patient, by chart number in tt10. Any
 * other number is split into year and serial. Columns are taken in lower-case name order, so the
 * digest does not depend on the column order the server returns.
 */
#include "CertificateDigest.h"

#include "core/Setup.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"

#include <QCryptographicHash>

#include <algorithm>
#include <numeric>

namespace qam {

QByteArray StoredCertificateDigest(const QString &kind, const QString &number)
{
    Database db;
    Query query(db);
    const QString trimmed = number.trimmed();
    const bool perPatient = trimmed.startsWith(u'C');
    // Removing the dash turns '2026-0041' into '20260041', which splits into year '2026' and
    // serial '0041'.
    const QString digits = QString(trimmed).remove(u'-');
    const bool read = db.open(DiagnoseDb(), Database::Mode::ReadOnly)
                      && (perPatient ? query.exec(QStringLiteral("select * from diagnose where tt10 = ? and sw = ? order by [key]"),
                                                  {trimmed.mid(1), kind})
                                     : query.exec(QStringLiteral("select * from diagnose where yy = ? and [no] = ? and sw = ? order by [key]"),
                                                  {digits.left(4), digits.mid(4), kind}));
    if (!read)
        return {};
    QStringList names = query.columnNames();
    for (QString &name : names)
        name = name.toLower();
    QList<int> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&names](int a, int b) { return names.at(a) < names.at(b); });
    QCryptographicHash hash(QCryptographicHash::Sha256);
    int rows = 0;
    while (query.next()) {
        QByteArray row = "row\n";
        for (const int column : order) {
            const QString text = query.text(column);
            // Empty columns are skipped, so an empty column added later leaves every row's bytes,
            // and the digest, unchanged.
            if (text.isEmpty())
                continue;
            const QByteArray value = text.toUtf8();
            // The byte count before each value keeps a value that holds '=' or a newline from
            // reading as another column.
            row += names.at(column).toUtf8() + '=' + QByteArray::number(value.size()) + ':' + value + '\n';
        }
        hash.addData(row);
        ++rows;
    }
    // No rows, or an error during the read, gives an empty result instead of the hash of nothing.
    if (rows == 0 || db.error().isSet())
        return {};
    return hash.result();
}

} // namespace qam
