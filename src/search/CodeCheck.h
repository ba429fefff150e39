#pragma once

#include <QString>

namespace qam {

// The front desk's check of a certificate someone asks about (an insurer on the telephone, a paper brought in):
// the short code printed under its QR code, or the code's whole text, checked against the clinic's key, archive
// and history. Says what it proves or why it is refused, offers the archived copy of that print to be opened, and
// gives the chart number of the certificate's patient (empty when no certificate was found).
QString CheckCertificateCode(const QString &typed);

} // namespace qam
