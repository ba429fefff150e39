/*
 * Checks a typed certificate code against the clinic's public key, reports the result to the user
 * and returns the chart number of the certificate's patient. Blank input returns empty without a
 * message, and a missing key shows its error and returns empty. The report lists the verdict, each
 * refusal after a dash, then each finding. When the check carries an archived copy, the user is
 * offered to open it only if the archived file's hash still matches the recorded one.
 */
#include "CodeCheck.h"

#include "core/archive/CertificateArchive.h"
#include "core/seams/Messages.h"
#include "core/verification/CertificateCheck.h"
#include "core/verification/ClinicKey.h"
#include "framework/certificate/PrintArchive.h"

#include <QDir>

namespace qam {

QString CheckCertificateCode(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    QString error;
    // Without the clinic's public key nothing can be checked, so the error is shown and the caller
    // gets an empty chart number.
    const std::optional<ClinicKey::PublicKey> key = ClinicKey::ClinicPublicKey(&error);
    if (!key) {
        showMessage(QStringLiteral("확인할 수 없습니다. %1").arg(error));
        return {};
    }
    const CertificateCheck check = Verification::CheckText(text, *key, true);
    QStringList lines;
    // The verdict line: a trusted check always adds what it proves, an untrusted one adds it after
    // a colon only when it is not empty.
    lines.append(check.trusted() ? QStringLiteral("확인됨: ") + check.proves
                                 : QStringLiteral("확인되지 않음") + (check.proves.isEmpty() ? QString() : QStringLiteral(": ") + check.proves));
    for (const QString &refusal : check.refusals)
        lines.append(QStringLiteral("- ") + refusal);
    for (const QString &finding : check.findings)
        lines.append(finding);
    // With no archived copy there is no chart number to give, so the report is only shown.
    if (!check.copy) {
        showMessage(lines.join(u'\n'));
        return {};
    }
    const ArchivedCopy &copy = *check.copy;
    // The copy is offered only when it is the file recorded; else the refusal above says so.
    if (Archive::fileHash(QDir(Archive::folder()).filePath(copy.file)) != copy.sha256)
        showMessage(lines.join(u'\n'));
    else if (askYes(lines.join(u'\n') + QStringLiteral("\n\n그때 출력한 보관 사본을 엽니다."), QStringLiteral("진위확인")))
        OpenArchivedCopy(copy);
    // The chart number is returned whether the copy was opened, declined or its file no longer
    // matched.
    return copy.chart;
}

} // namespace qam
