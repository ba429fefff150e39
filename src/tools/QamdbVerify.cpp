/*
 * Runs the key and verify commands. key init creates the clinic's signing key from its institution
 * number and name; both init and export then read the public key back, init showing its path and
 * fingerprint and export printing the key itself. verify takes its key from --key, or from the
 * clinic when it is checked there. It reads the codes from an image file's QR codes, or takes the
 * argument itself as the code, and reports each one.
 */
#include "QamdbVerify.h"

#include "core/Setup.h"
#include "core/SetupLoader.h"
#include "core/verification/CertificateCheck.h"
#include "core/verification/ClinicKey.h"
#include "framework/verification/QrCode.h"

#include <QFileInfo>
#include <QTextStream>

using namespace qam;

namespace {
void report(const CertificateCheck &check, QTextStream &out)
{
    // There are three verdicts: trusted; a signature that holds but is not trusted, which still
    // shows what it proves; or neither, with nothing proved shown.
    if (check.trusted())
        out << "확인됨: " << check.proves << Qt::endl;
    else if (check.signatureHolds)
        out << "확인되지 않음: " << check.proves << Qt::endl;
    else
        out << "확인되지 않음" << Qt::endl;
    for (const QString &refusal : check.refusals)
        out << "  거부: " << refusal << Qt::endl;
    for (const QString &finding : check.findings)
        out << "  " << finding << Qt::endl;
    if (check.statement)
        out << "  확인 코드: " << check.statement->shortCode() << " (" << check.statement->printedAt << " 출력)" << Qt::endl;
}
} // namespace

int runKeyCommand(const QStringList &arguments, QTextStream &out)
{
    // Any other argument list returns 2 without printing a usage line.
    if (arguments != QStringList{QStringLiteral("init")} && arguments != QStringList{QStringLiteral("export")})
        return 2;
    if (!LoadSetup())
        return 1;
    if (arguments.first() == QStringLiteral("init")) {
        if (const QString why = ClinicKey::Init(Setup::text(Setup::InstitutionNumber), Setup::text(Setup::InstitutionName));
            !why.isEmpty()) {
            out << why << Qt::endl;
            return 1;
        }
        out << "서명 키를 만들었습니다: " << ClinicKey::privateKeyPath() << " (진료실 그룹만 읽을 수 있습니다)" << Qt::endl;
    }
    QString error;
    const std::optional<ClinicKey::PublicKey> key = ClinicKey::ClinicPublicKey(&error);
    if (!key) {
        out << error << Qt::endl;
        return 1;
    }
    if (arguments.first() == QStringLiteral("init"))
        out << "공개 키: " << ClinicKey::publicKeyPath() << "\n지문: " << key->fingerprint() << Qt::endl;
    else
        out << ClinicKey::publicKeyText(*key) << Qt::flush;
    return 0;
}

int runVerifyCommand(const QString &what, const QString &keyFile, bool atClinic, QTextStream &out)
{
    if (atClinic && !LoadSetup())
        return 1;
    QString error;
    const std::optional<ClinicKey::PublicKey> key =
        keyFile.isEmpty() ? (atClinic ? ClinicKey::ClinicPublicKey(&error) : std::nullopt)
                          : ClinicKey::ReadPublicKey(keyFile, &error);
    if (!key) {
        out << (error.isEmpty() ? QStringLiteral("확인할 공개 키를 --key 로 주십시오.") : error) << Qt::endl;
        return 1;
    }
    QStringList texts{what};
    if (QFileInfo(what).isFile()) {
        texts = QrCode::decodeFile(what, &error);
        if (texts.isEmpty()) {
            out << (error.isEmpty() ? QStringLiteral("%1 에서 QR 코드를 찾지 못했습니다.").arg(what) : error) << Qt::endl;
            return 1;
        }
    }
    // A page carries the same code in every copy of it; each different code is checked once.
    texts.removeDuplicates();
    // texts holds at least one code here, and the exit code is 0 only when every distinct code is
    // trusted.
    bool allTrusted = true;
    for (const QString &text : texts) {
        const CertificateCheck check = Verification::CheckText(text, *key, atClinic);
        report(check, out);
        allTrusted = allTrusted && check.trusted();
    }
    return allTrusted ? 0 : 1;
}
