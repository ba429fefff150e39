/*
 * Keeps a PDF copy of each certificate print in the archive before the print counts as made, and
 * opens kept copies again. ArchivePrint stamps the copy with time, user, workstation and a digest
 * of the stored certificate. When the clinic has a signing key, it also adds a signed verification
 * code, and it adds a reissue note when earlier copies exist. It then renders the PDF, keeps it,
 * and records the print event. Any failed step refuses the print. OpenArchivedCopy checks that the
 * file still matches its recorded hash before it logs the opening and hands the file to the
 * viewer.
 */
#include "PrintArchive.h"

#include "core/SealImages.h"
#include "core/archive/CertificateEvents.h"
#include "core/Setup.h"
#include "core/seams/Clock.h"
#include "core/seams/Messages.h"
#include "core/store/CertificateDigest.h"
#include "core/verification/CertificateCheck.h"
#include "core/verification/ClinicKey.h"
#include "framework/seams/FileViewer.h"
#include "framework/sheet/SheetRenderer.h"
#include "framework/verification/QrCode.h"

#include <QDir>
#include <QFileInfo>

namespace qam {

QString verifiedNumber(const ArchivedCopy &copy)
{
    // Example: a blank year-number with chart " 1234" gives "C1234"; a year-number " 2024-17 "
    // gives "2024-17".
    return copy.yearNumber.trimmed().isEmpty() ? QStringLiteral("C") + copy.chart.trimmed() : copy.yearNumber.trimmed();
}

QString issueMark(const QVector<ArchivedCopy> &earlier, const QString &contentDigest)
{
    if (earlier.isEmpty())
        return {};
    // Compared with what was handed out first; a copy of an older version that kept no digest counts as the same.
    const QString first = earlier.first().contentDigest;
    // Example: earlier digests "ab", then "cd": now "ab" gives 재발급, now "ef" gives 정정 발급. Only the
    // first copy's digest is compared, not the latest.
    return first.isEmpty() || first == contentDigest ? QStringLiteral("재발급") : QStringLiteral("정정 발급");
}

bool OpenArchivedCopy(const ArchivedCopy &copy)
{
    const QString path = QDir(Archive::folder()).filePath(copy.file);
    if (!QFileInfo::exists(path)) {
        showMessage(QStringLiteral("보관된 사본 %1 이(가) 없습니다.").arg(path));
        return false;
    }
    // The hash is checked before anything is recorded, so a file that no longer matches is neither
    // opened nor logged as opened.
    if (Archive::fileHash(path) != copy.sha256) {
        showMessage(QStringLiteral("보관된 사본 %1 이(가) 기록과 다릅니다: 보관한 뒤 바뀌었습니다.").arg(path));
        return false;
    }
    // The opening is recorded before the viewer is asked, so it stays logged even when the viewer
    // then fails.
    CertificateEvents::Record(
        CertificateEvents::now(CertificateEvents::Action::CopyOpened, copy.kind, copy.yearNumber, copy.chart, copy.file));
    if (!openFileInViewer(path)) {
        showMessage(QStringLiteral("보관된 사본 %1 을(를) 열 수 없습니다.").arg(path));
        return false;
    }
    return true;
}

bool ArchivePrint(PrintDocument &document, ArchivedCopy copy, QString *error, QString *archivedPath, int codeCol,
                  int codeRow)
{
    // Every refusal returns false. `error` is filled only when the caller passed one, and its
    // first line says the print was withheld.
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = QStringLiteral("인쇄본을 보관하지 못해 출력하지 않았습니다.\n") + why;
        return false;
    };
    copy.printedAt = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    copy.user = Archive::currentUser();
    copy.workstation = Archive::workstation();
    copy.outcome.clear();
    const QString number = verifiedNumber(copy);
    // The digest is taken under the same number the verification code uses. Its hex form goes into
    // the record and into the issueMark comparison below.
    const QByteArray digest = StoredCertificateDigest(copy.kind, number);
    copy.contentDigest = QString::fromLatin1(digest.toHex());
    RenderOptions options;
    if (const QString seal = SealImages::ClinicDoctorSeal(); !seal.isEmpty())
        options.seal = QImage(seal); // the doctor's seal over the footer's "(인)"
    options.sealOwner = Setup::text(Setup::DoctorName);
    if (ClinicKey::HasPrivateKey()) {
        // A clinic that signs its certificates never hands one out unsigned: it would look forged.
        QString why;
        const std::optional<IssueStatement> statement =
            Verification::SignedStatement(copy.kind, number, copy.issueDate, copy.printedAt, digest, &why);
        if (!statement)
            return refuse(QStringLiteral("확인 코드를 만들 수 없습니다. %1").arg(why));
        // With `codeCol`/`codeRow` left at 0, the renderer chooses where the code goes. A null
        // image means the statement could not be encoded as a QR code.
        options.mark = {QrCode::encode(statement->text()), statement->shortCode(), codeCol, codeRow};
        if (options.mark.code.isNull())
            return refuse(QStringLiteral("확인 코드가 QR 코드에 들어가지 않습니다."));
        copy.verification = statement->text();
    }
    // Read before Keep, so this print is not yet among its own earlier copies. Its emptiness also
    // chooses between the Print and Reprint events.
    const QVector<ArchivedCopy> earlier = Archive::CopiesOfCertificate(copy.kind, number);
    copy.issueMark = issueMark(earlier, copy.contentDigest);
    if (!copy.issueMark.isEmpty())
        options.issueNote = copy.issueMark + u' ' + copy.printedAt.left(10);
    const bool printedBefore = !earlier.isEmpty();
    // Rendering fills `copy.pages` before Keep, so the kept record carries the page count.
    const QByteArray pdf = renderToPdfBytes(document, &copy.pages, options);
    if (pdf.isEmpty())
        return refuse(QStringLiteral("인쇄본을 PDF로 만들 수 없습니다."));
    copy.file = Archive::newFileName(copy.kind, copy.yearNumber, copy.chart);
    QString why;
    if (!Archive::Keep(pdf, copy, &why))
        return refuse(why);
    using namespace CertificateEvents;
    // A nonzero result from Record counts as failure, and the print is then refused even though
    // the PDF was already kept.
    if (Record(now(printedBefore ? Action::Reprint : Action::Print, copy.kind, copy.yearNumber, copy.chart, copy.file),
               &why)
        != 0)
        return refuse(QStringLiteral("출력 기록을 남길 수 없습니다. %1").arg(why));
    // Set only on full success; on any refusal the caller's path is left as it was.
    if (archivedPath)
        *archivedPath = QDir(Archive::folder()).absoluteFilePath(copy.file);
    return true;
}

} // namespace qam
