#include "CodeCheck.h"

#include "core/archive/CertificateArchive.h"
#include "core/archive/CertificateEvents.h"
#include "core/seams/Messages.h"
#include "core/verification/CertificateCheck.h"
#include "core/verification/ClinicKey.h"
#include "framework/seams/FileViewer.h"

#include <QDir>

namespace qam {

QString CheckCertificateCode(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    QString error;
    const std::optional<ClinicKey::PublicKey> key = ClinicKey::ClinicPublicKey(&error);
    if (!key) {
        showMessage(QStringLiteral("확인할 수 없습니다. %1").arg(error));
        return {};
    }
    const CertificateCheck check = Verification::CheckText(text, *key, true);
    QStringList lines;
    lines.append(check.trusted() ? QStringLiteral("확인됨: ") + check.proves
                                 : QStringLiteral("확인되지 않음") + (check.proves.isEmpty() ? QString() : QStringLiteral(": ") + check.proves));
    for (const QString &refusal : check.refusals)
        lines.append(QStringLiteral("- ") + refusal);
    for (const QString &finding : check.findings)
        lines.append(finding);
    if (!check.copy) {
        showMessage(lines.join(u'\n'));
        return {};
    }
    const ArchivedCopy &copy = *check.copy;
    const QString path = QDir(Archive::folder()).filePath(copy.file);
    const bool readable = Archive::fileHash(path) == copy.sha256;
    if (!readable) {
        showMessage(lines.join(u'\n'));
    } else if (askYes(lines.join(u'\n') + QStringLiteral("\n\n그때 출력한 보관 사본을 엽니다."), QStringLiteral("진위확인"))) {
        CertificateEvents::Record(CertificateEvents::now(CertificateEvents::Action::CopyOpened, copy.kind,
                                                         copy.yearNumber, copy.chart, copy.file));
        if (!openFileInViewer(path))
            showMessage(QStringLiteral("보관된 사본 %1 을(를) 열 수 없습니다.").arg(path));
    }
    return copy.chart;
}

} // namespace qam
