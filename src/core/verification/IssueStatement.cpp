/*
 * Turns an issue statement into the slash-separated line its QR code carries, and back, using the
 * unpadded base32 its byte fields need. signedPart joins the fields in a fixed order, with dates
 * squeezed to digits and bytes in base32; text adds the signature as a tenth field. parse splits
 * the line, checks each field's form and size, and decodes the fields. It then rebuilds text from
 * the result and accepts only when that equals the input. shortCode and ShortCode::parse handle
 * the shorter form that is read aloud.
 */
#include "IssueStatement.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

namespace qam {

namespace {
const QString magic = QStringLiteral("QAM1");
// A character's position here is its 5-bit value; fromBase32 finds values by searching this
// string.
const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
// Eight characters carry the signature's first 40 bits.
constexpr int shortSignatureLength = 8;

QString compact(const QString &dateTime)
{
    // "2026-03-05 14:07:09" becomes "20260305140709"; a date alone becomes 8 digits. expanded
    // reads either back.
    return QString(dateTime).remove(u'-').remove(u' ').remove(u':');
}

// "yyyyMMdd[HHmmss]" back to "yyyy-MM-dd[ HH:mm:ss]"; empty when it is no real date and time.
QString expanded(const QString &digits, bool withTime)
{
    if (withTime) {
        const QDateTime at = QDateTime::fromString(digits, QStringLiteral("yyyyMMddHHmmss"));
        // Requiring exactly 14 digits as well as a real time keeps parse's rebuilt text equal to
        // the input only for this one spelling.
        return digits.size() == 14 && at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
    }
    const QDate day = QDate::fromString(digits, QStringLiteral("yyyyMMdd"));
    return digits.size() == 8 && day.isValid() ? day.toString(Qt::ISODate) : QString();
}

// A field may not hold the separator, nor anything the QR code would have to hold as bytes.
bool plainField(const QString &field)
{
    // Only digits, upper-case letters, '.' and '-' are allowed, so a field can never hold '/' and
    // shift the positions parse splits at.
    static const QRegularExpression plain(QStringLiteral("^[0-9A-Z.\\-]+$"));
    return plain.match(field).hasMatch();
}
} // namespace

QString base32(const QByteArray &bytes)
{
    QString text;
    // Five bits per character, rounded up: 16 bytes are 128 bits, and (128 + 4) / 5 gives 26
    // characters.
    text.reserve((bytes.size() * 8 + 4) / 5);
    quint32 buffer = 0;
    int bits = 0;
    for (const char byte : bytes) {
        // Only the low `bits` bits are still pending; older bits pushed out of the top are never
        // read again.
        buffer = (buffer << 8) | quint8(byte);
        bits += 8;
        while (bits >= 5) {
            // Takes the five oldest pending bits.
            text += QLatin1Char(alphabet[(buffer >> (bits - 5)) & 31]);
            bits -= 5;
        }
    }
    // A last partial group is padded with zero bits on the right: one byte 0xFF gives 11111 ('7'),
    // then 111 padded to 11100 ('4'), so "74".
    if (bits > 0)
        text += QLatin1Char(alphabet[(buffer << (5 - bits)) & 31]);
    return text;
}

std::optional<QByteArray> fromBase32(const QString &text)
{
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar c : text) {
        // strchr also matches the string's terminator, so NUL is refused explicitly on the next
        // line.
        const char *at = c.unicode() < 128 ? strchr(alphabet, char(c.unicode())) : nullptr;
        if (!at || c.unicode() == 0)
            return std::nullopt;
        // The character's offset in the alphabet is its 5-bit value.
        buffer = (buffer << 5) | quint32(at - alphabet);
        bits += 5;
        if (bits >= 8) {
            // A byte is complete once 8 bits are pending. For "74": 31, then 28, gives 10 bits;
            // 0xFF is emitted and 2 zero bits are left over, which passes the padding check.
            bytes += char((buffer >> (bits - 8)) & 0xff);
            bits -= 8;
        }
    }
    // Left-over bits are the padding of the last character and must be zero.
    if (bits >= 5 || (buffer & ((1u << bits) - 1)) != 0)
        return std::nullopt;
    return bytes;
}

QByteArray IssueStatement::signedPart() const
{
    const QStringList fields{magic,
                             institution,
                             kind,
                             number,
                             compact(issueDate),
                             compact(printedAt),
                             base32(contentDigest),
                             QString::number(linkSeq),
                             base32(link)};
    // parse reads fields 1 to 9 at these same positions, so the order here is part of the format.
    return fields.join(u'/').toUtf8();
}

QString IssueStatement::text() const
{
    // Ten fields in all, which is the count parse demands.
    return QString::fromUtf8(signedPart()) + u'/' + base32(signature);
}

QString IssueStatement::shortCode() const
{
    return QStringLiteral("%1-%2-%3").arg(kind, number, base32(signature).left(shortSignatureLength));
}

std::optional<IssueStatement> IssueStatement::parse(const QString &text, QString *why)
{
    // Returning nullopt lets each refusal convert to either optional type.
    const auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // An empty field stays in the list, so a missing value fails a later check instead of shifting
    // the following fields.
    const QStringList fields = text.trimmed().split(u'/');
    if (fields.size() != 10 || fields.first() != magic)
        return refuse(QStringLiteral("이 진료실 프로그램의 확인 코드가 아닙니다."));
    IssueStatement statement;
    statement.institution = fields.at(1);
    statement.kind = fields.at(2);
    statement.number = fields.at(3);
    statement.issueDate = expanded(fields.at(4), false);
    statement.printedAt = expanded(fields.at(5), true);
    bool seqRead = false;
    statement.linkSeq = fields.at(7).toLongLong(&seqRead);
    const auto digest = fromBase32(fields.at(6));
    const auto link = fromBase32(fields.at(8));
    const auto signature = fromBase32(fields.at(9));
    // Byte sizes: digest 16, link either empty or 8, signature 64; a negative or unreadable link
    // sequence is refused.
    const bool whole = plainField(statement.institution) && plainField(statement.kind) && plainField(statement.number)
                       && !statement.issueDate.isEmpty() && !statement.printedAt.isEmpty() && seqRead
                       && statement.linkSeq >= 0 && digest && digest->size() == 16 && link
                       && (link->isEmpty() || link->size() == 8) && signature && signature->size() == 64;
    if (!whole)
        return refuse(QStringLiteral("확인 코드가 손상되었거나 바뀌었습니다."));
    statement.contentDigest = *digest;
    statement.link = *link;
    statement.signature = *signature;
    // The text read must be exactly the one signed: no second spelling of the same statement.
    if (statement.text() != text.trimmed())
        return refuse(QStringLiteral("확인 코드가 손상되었거나 바뀌었습니다."));
    return statement;
}

std::optional<ShortCode> ShortCode::parse(const QString &text)
{
    // The kind is two digits; the number is either "2026-0041" or "C" plus a chart number; then 8
    // base32 characters. The input is upper-cased first, so a code typed in lower case still
    // matches.
    static const QRegularExpression form(QStringLiteral("^([0-9]{2})-([0-9]{4}-[0-9]{4}|C[0-9A-Z]+)-([A-Z2-7]{8})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed().toUpper());
    if (!match.hasMatch())
        return std::nullopt;
    return ShortCode{match.captured(1), match.captured(2), match.captured(3)};
}

} // namespace qam
