/*
 * Checks certificate verification codes and makes the signed statements that are printed on
 * certificates. CheckText sends a short code to CheckShortCode, and only at the clinic. Any other
 * text is parsed as an IssueStatement, checked with CheckStatement, and then with CheckAtClinic
 * when atClinic is set. CheckStatement checks the signature and the institution number against the
 * given public key. CheckAtClinic works only on a statement whose signature held, and adds
 * archive, stored-content, link and history results as findings or refusals. SignedStatement
 * builds the statement the other way round, taking the archive's last link and signing signedPart.
 */
#include "CertificateCheck.h"

#include "core/CertificateKinds.h"
#include "core/Setup.h"
#include "core/archive/HistoryCheck.h"
#include "core/store/CertificateDigest.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>

namespace qam::Verification {

namespace {
// "이" after a syllable ending in a consonant, "가" after a vowel, as Korean writes the subject.
QString withSubjectParticle(const QString &name)
{
    // Hangul syllables run from U+AC00 to U+D7A3, and (c - 0xAC00) % 28 is the final consonant's
    // index, with 0 meaning none. Example: '원' is U+C6D0; 0x1AD0 = 6864, and 6864 % 28 = 4, so it
    // takes "이". An empty name or a last character outside Hangul gets "이(가)".
    const QChar last = name.isEmpty() ? QChar() : name.back();
    if (last.unicode() < 0xAC00 || last.unicode() > 0xD7A3)
        return name + QStringLiteral("이(가)");
    return name + ((last.unicode() - 0xAC00) % 28 == 0 ? QStringLiteral("가") : QStringLiteral("이"));
}

// Only what a QR code's alphanumeric set holds, so that the code stays small and reads back exactly.
QString plain(const QString &text)
{
    // Example: " 2026-0041a " becomes "2026-0041A". Anything that is not a digit, A–Z, '.' or '-'
    // is dropped.
    QString kept = text.trimmed().toUpper();
    kept.remove(QRegularExpression(QStringLiteral("[^0-9A-Z.\\-]")));
    // "-" stands in for a field left empty, so no field of the code is blank.
    return kept.isEmpty() ? QStringLiteral("-") : kept;
}

// Whether the archive's link at `seq` is the one the code carries.
bool linkHolds(qint64 seq, const QByteArray &link)
{
    Database db;
    Query query(db);
    // The stored rowhash text must begin with the hex of the link bytes, which SignedStatement
    // cuts to the hash's first 8 bytes. A failure to open, query or find the row counts as not
    // holding.
    return db.open(DiagnoseDb(), Database::Mode::ReadOnly)
           && query.exec(QStringLiteral("select rowhash from certarchive where seq = ?"), {seq}) && query.next()
           && query.text(0).startsWith(QString::fromLatin1(link.toHex()));
}
} // namespace

CertificateCheck CheckStatement(const IssueStatement &statement, const ClinicKey::PublicKey &key)
{
    CertificateCheck check;
    check.statement = statement;
    check.signatureHolds = ClinicKey::VerifySignature(statement.signedPart(), statement.signature, key.key);
    // On a bad signature no other check runs, and proves stays empty.
    if (!check.signatureHolds) {
        check.refusals.append(QStringLiteral("서명이 맞지 않습니다: 이 진료실의 키로 서명한 코드가 아니거나, 코드가 바뀌었습니다."));
        return check;
    }
    // The statement's institution was written through plain(), so the key's institution is passed
    // through plain() before the two are compared.
    if (statement.institution != plain(key.institution))
        check.refusals.append(QStringLiteral("코드의 기관번호 %1 이(가) 키의 기관번호 %2 와(과) 다릅니다.")
                                  .arg(statement.institution, key.institution));
    check.proves = QStringLiteral("%1 %2에 발급한 %3 %4")
                       .arg(withSubjectParticle(key.clinicName), statement.issueDate,
                            certificateKindName(statement.kind), statement.number);
    return check;
}

void CheckAtClinic(CertificateCheck &check)
{
    if (!check.signatureHolds || !check.statement)
        return;
    const IssueStatement &statement = *check.statement;
    const QString text = statement.text();
    // The copy whose recorded verification text is identical is kept; if several match, the last
    // one wins.
    for (const ArchivedCopy &copy : Archive::CopiesOfCertificate(statement.kind, statement.number)) {
        if (copy.verification == text)
            check.copy = copy;
    }
    if (!check.copy) {
        check.refusals.append(QStringLiteral("보관 기록에 이 코드로 출력한 사본이 없습니다."));
    } else {
        const QString path = QDir(Archive::folder()).filePath(check.copy->file);
        if (Archive::fileHash(path) != check.copy->sha256)
            check.refusals.append(QStringLiteral("보관 사본 %1 이(가) 없거나 기록과 다릅니다.").arg(check.copy->file));
        else
            check.findings.append(QStringLiteral("보관 사본: %1 (%2 출력, %3)").arg(path, check.copy->printedAt, check.copy->user));
    }
    const QByteArray stored = StoredCertificateDigest(statement.kind, statement.number);
    // Only the leading bytes of the stored digest are compared, as many as the statement carries
    // (16 when made by SignedStatement). An empty digest means no certificate is stored under that
    // number.
    if (stored.isEmpty())
        check.refusals.append(QStringLiteral("이 번호로 저장된 증명서가 없습니다: 지워졌습니다."));
    else if (stored.left(statement.contentDigest.size()) != statement.contentDigest)
        check.refusals.append(QStringLiteral("내용이 바뀌었습니다: 저장된 증명서가 출력한 때와 다릅니다."));
    else
        check.findings.append(QStringLiteral("저장된 증명서의 내용이 출력한 때와 같습니다."));
    // A linkSeq of 0 means the archive had no link when the code was signed, so there is nothing
    // to compare.
    if (statement.linkSeq > 0 && !linkHolds(statement.linkSeq, statement.link))
        check.refusals.append(QStringLiteral("보관 기록의 순서 %1 이(가) 이 증명서를 출력한 뒤 다시 쓰였습니다.").arg(statement.linkSeq));
    bool failed = false;
    // Every broken link in the archive's history is a refusal. A problem with no detail means its
    // table is missing.
    for (const Archive::Problem &problem : Archive::HistoryProblems(&failed))
        check.refusals.append(QStringLiteral("보관 기록(%1)의 연결이 끊겼습니다: %2")
                                  .arg(problem.table, problem.detail.isEmpty() ? QStringLiteral("표가 없습니다.") : problem.detail));
    // failed is set by HistoryProblems when the history itself could not be read.
    if (failed)
        check.refusals.append(QStringLiteral("보관 기록을 읽을 수 없습니다."));
}

CertificateCheck CheckShortCode(const ShortCode &code, const ClinicKey::PublicKey &key)
{
    for (const ArchivedCopy &copy : Archive::CopiesOfCertificate(code.kind, code.number)) {
        const std::optional<IssueStatement> statement = IssueStatement::parse(copy.verification);
        // A short code carries only the start of the signature in base32. The first archived copy
        // of that kind and number whose signature begins with it is checked in full.
        if (statement && base32(statement->signature).startsWith(code.signaturePrefix)) {
            CertificateCheck check = CheckStatement(*statement, key);
            CheckAtClinic(check);
            return check;
        }
    }
    // No archived copy matched the short code, so the only refusal names the kind and number.
    CertificateCheck check;
    check.refusals.append(QStringLiteral("%1 %2 을(를) 그 확인 코드로 출력한 기록이 없습니다.")
                              .arg(certificateKindName(code.kind), code.number));
    return check;
}

CertificateCheck CheckText(const QString &text, const ClinicKey::PublicKey &key, bool atClinic)
{
    // Short codes are tried first, so any text that parses as one is never read as a full
    // statement.
    if (const std::optional<ShortCode> code = ShortCode::parse(text)) {
        if (atClinic)
            return CheckShortCode(*code, key);
        CertificateCheck check;
        check.refusals.append(QStringLiteral("짧은 확인 코드는 발급한 진료실에서만 확인할 수 있습니다."));
        return check;
    }
    QString why;
    const std::optional<IssueStatement> statement = IssueStatement::parse(text, &why);
    if (!statement) {
        CertificateCheck check;
        // The parser's reason becomes the only refusal.
        check.refusals.append(why);
        return check;
    }
    CertificateCheck check = CheckStatement(*statement, key);
    if (atClinic)
        CheckAtClinic(check);
    return check;
}

std::optional<IssueStatement> SignedStatement(const QString &kind, const QString &number, const QString &issueDate,
                                              const QString &printedAt, const QByteArray &digest, QString *error)
{
    IssueStatement statement;
    statement.institution = plain(Setup::text(Setup::InstitutionNumber));
    statement.kind = plain(kind);
    statement.number = plain(number);
    // A form without an issue date of its own was issued the day it was printed.
    statement.issueDate = QDate::fromString(issueDate, Qt::ISODate).isValid() ? issueDate : printedAt.left(10);
    statement.printedAt = printedAt;
    // Only the first 16 bytes of the digest are signed, and CheckAtClinic compares that many.
    statement.contentDigest = digest.left(16);
    if (statement.contentDigest.isEmpty()) {
        if (error)
            *error = QStringLiteral("저장된 증명서를 읽을 수 없어 확인 코드를 만들 수 없습니다.");
        return std::nullopt;
    }
    const HistoryChain::Link link = Archive::LastLink();
    statement.linkSeq = link.seq;
    // The link holds the first 8 bytes of the last link's hash, decoded from hex. It is empty when
    // the archive has no link (seq 0).
    statement.link = link.seq > 0 ? QByteArray::fromHex(link.hash.toLatin1()).left(8) : QByteArray();
    // Sign sets error itself when the key is missing or unreadable; an empty signature then means
    // no statement.
    statement.signature = ClinicKey::Sign(statement.signedPart(), error);
    if (statement.signature.isEmpty())
        return std::nullopt;
    return statement;
}

} // namespace qam::Verification
