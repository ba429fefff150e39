/*
 * Converts between Unicode text and the Korean code page through iconv, and measures text in that
 * code page's bytes. Both directions go through one converter that keeps going past characters it
 * cannot convert and puts "?" in their place, so one bad character never empties the whole result.
 */
#include "KoreanText.h"

#include <QList>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace qam {

namespace {
// Runs iconv over the whole input; an unconvertible input character is replaced and skipped.
QByteArray convert(const char *to, const char *from, const QByteArray &input, int inputUnit, const char *replacement)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // Starts with twice the input plus some spare room; E2BIG below grows the buffer and restores
    // the write pointer from its offset, since a resize can move the data.
    QByteArray output(input.size() * 2 + 16, Qt::Uninitialized);
    char *in = const_cast<char *>(input.constData());
    size_t inLeft = size_t(input.size());
    char *out = output.data();
    size_t outLeft = size_t(output.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            const qsizetype used = out - output.data();
            output.resize(output.size() * 2);
            out = output.data() + used;
            outLeft = size_t(output.size() - used);
        } else if (errno == EILSEQ || errno == EINVAL) {
            const size_t skip = std::min<size_t>(size_t(inputUnit), inLeft);
            in += skip;
            inLeft -= skip;
            const size_t length = strlen(replacement);
            // The replacement is copied by hand, so room for it is made first.
            if (outLeft < length + 8) {
                const qsizetype used = out - output.data();
                output.resize(output.size() * 2 + 16);
                out = output.data() + used;
                outLeft = size_t(output.size() - used);
            }
            memcpy(out, replacement, length);
            out += length;
            outLeft -= length;
        } else {
            break;
        }
    }
    output.resize(out - output.data());
    iconv_close(cd);
    return output;
}
} // namespace

int AnsiLength(const QString &text)
{
    int bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        bytes += c.unicode() < 0x80 ? 1 : 2;
        // A surrogate pair is one character worth 2 bytes; "가a" gives 3.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    return bytes;
}

QString LeftBytes(const QString &text, int bytes)
{
    int used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        used += c.unicode() < 0x80 ? 1 : 2;
        // With "a가b" and 2 bytes: "a" uses 1, "가" brings the total to 3, which is over the limit,
        // so "a" is returned.
        if (used > bytes)
            return text.left(i);
        if (pair)
            ++i;
    }
    return text;
}

QByteArray toCp949(const QString &text)
{
    // UTF-32 input lets an unconvertible character be skipped as one 4-byte unit.
    const QList<uint> ucs4 = text.toUcs4();
    const QByteArray input(reinterpret_cast<const char *>(ucs4.constData()), ucs4.size() * 4);
    #if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    return convert("CP949", "UTF-32LE", input, 4, "?");
#else
    return convert("CP949", "UTF-32BE", input, 4, "?");
#endif
}

QString fromCp949(const QByteArray &bytes)
{
    const QByteArray utf8 = convert("UTF-8", "CP949", bytes, 1, "?");
    return QString::fromUtf8(utf8);
}

} // namespace qam
