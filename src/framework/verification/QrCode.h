#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace qam {

// QR codes drawn and read: the verification code printed on a certificate, and the same code read back off a
// scanned page, an image file or a PDF.
namespace QrCode {

// The code of `text` as a black-and-white image of one pixel per module, with the quiet zone of four modules the
// standard asks around it; a null image when the text does not fit a code. Error correction is at level M: a
// code still reads with a fold or a stain across it.
QImage encode(const QString &text);
// Every QR code found in the image, its text as read.
QStringList decode(const QImage &image);
// The pages of a PDF file as images at `dpi`; none, with `error` set, when the file cannot be read as a PDF.
QList<QImage> pdfPages(const QString &path, double dpi, QString *error = nullptr);
// Every QR code in a file: a PDF (every page), or an image a scanner or a telephone writes (PNG, JPEG, ...).
QStringList decodeFile(const QString &path, QString *error = nullptr);

} // namespace QrCode
} // namespace qam
