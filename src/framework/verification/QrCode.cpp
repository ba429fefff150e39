/*
 * Draws and reads QR codes. encode builds the symbol with libqrencode and paints it one grey pixel
 * per module inside a white border. decode turns any image into tightly packed 8-bit grey and
 * scans it with zbar, set to find QR codes only. pdfPages renders each PDF page in grey through
 * poppler, and toImage copies each buffer into a QImage. decodeFile looks at a file's first bytes
 * to choose between the PDF path at 200 dpi and a plain image read, then hands the images to
 * decode.
 */
#include "QrCode.h"

#include <QFile>
#include <QImageReader>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>
#include <qrencode.h>
#include <zbar.h>

#include <memory>

namespace qam::QrCode {

namespace {
// White border in modules on each side: a code 21 modules wide gives an image 21 + 2 * 4 = 29
// pixels square.
constexpr int quietZone = 4;

QImage toImage(const poppler::image &page)
{
    if (!page.is_valid())
        return {};
    // Only these three poppler formats map to a QImage format; any other gives a null image, which
    // decode later passes over as empty.
    const QImage::Format format = page.format() == poppler::image::format_argb32 ? QImage::Format_ARGB32
                                : page.format() == poppler::image::format_rgb24  ? QImage::Format_RGB888
                                : page.format() == poppler::image::format_gray8  ? QImage::Format_Grayscale8
                                                                                 : QImage::Format_Invalid;
    if (format == QImage::Format_Invalid)
        return {};
    // The QImage only wraps poppler's buffer. copy() makes it own its pixels, because the
    // poppler::image is a temporary in pdfPages.
    return QImage(reinterpret_cast<const uchar *>(page.const_data()), page.width(), page.height(),
                  page.bytes_per_row(), format)
        .copy();
}
} // namespace

QImage encode(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library pick the smallest symbol that holds the bytes, and 8-bit mode
    // stores the UTF-8 bytes as they are. The result is null when the text is too long for any
    // version.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code)
        return {};
    const int side = code->width + 2 * quietZone;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Only the lowest bit of a module byte means dark; the other bits are library flags.
            if (code->data[y * code->width + x] & 1)
                image.setPixel(x + quietZone, y + quietZone, qRgb(0, 0, 0));
        }
    }
    return image;
}

QStringList decode(const QImage &image)
{
    QStringList texts;
    if (image.isNull())
        return texts;
    // Converting first lets decode take an image in any format.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // zbar wants the rows without the padding a QImage keeps at their ends.
    QByteArray pixels;
    // width * height bytes, one per pixel, with no row padding.
    pixels.reserve(qsizetype(grey.width()) * grey.height());
    for (int y = 0; y < grey.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());
    std::unique_ptr<zbar::zbar_image_scanner_t, decltype(&zbar::zbar_image_scanner_destroy)> scanner(
        zbar::zbar_image_scanner_create(), &zbar::zbar_image_scanner_destroy);
    // Turns off every symbology, then the next line turns QR back on, so other barcodes on a scan
    // are not returned.
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    std::unique_ptr<zbar::zbar_image_t, decltype(&zbar::zbar_image_destroy)> scanned(zbar::zbar_image_create(),
                                                                                       &zbar::zbar_image_destroy);
    // Y800 is single-channel 8-bit grey, which matches the packed bytes.
    zbar::zbar_image_set_format(scanned.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(scanned.get(), unsigned(grey.width()), unsigned(grey.height()));
    // No cleanup handler: the bytes stay owned by `pixels`. That array is declared before
    // `scanned`, so it outlives the zbar image.
    zbar::zbar_image_set_data(scanned.get(), pixels.constData(), unsigned(pixels.size()), nullptr);
    // Zero means no symbol was found and a negative value means an error; both give an empty list.
    if (zbar::zbar_scan_image(scanner.get(), scanned.get()) <= 0)
        return texts;
    for (const zbar::zbar_symbol_t *symbol = zbar::zbar_image_first_symbol(scanned.get()); symbol;
         symbol = zbar::zbar_symbol_next(symbol)) {
        // The length is passed explicitly, so the text does not depend on a terminating zero.
        texts.append(QString::fromUtf8(zbar::zbar_symbol_get_data(symbol),
                                       int(zbar::zbar_symbol_get_data_length(symbol))));
    }
    return texts;
}

QList<QImage> pdfPages(const QString &path, double dpi, QString *error)
{
    QList<QImage> pages;
    const QByteArray name = QFile::encodeName(path);
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(name.toStdString()));
    // A password-locked document is refused in the same way as one that cannot be parsed.
    if (!document || document->is_locked()) {
        if (error)
            *error = QStringLiteral("%1 을(를) PDF로 읽을 수 없습니다.").arg(path);
        return pages;
    }
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_gray8);
    for (int index = 0; index < document->pages(); ++index) {
        std::unique_ptr<poppler::page> page(document->create_page(index));
        // A page poppler cannot create is skipped. A page that renders invalid adds a null image,
        // which gives no texts.
        if (page)
            pages.append(toImage(renderer.render_page(page.get(), dpi, dpi)));
    }
    return pages;
}

QStringList decodeFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 을(를) 읽을 수 없습니다.").arg(path);
        return {};
    }
    // peek() does not consume bytes. The PDF signature decides the path, whatever the file's
    // extension.
    const bool pdf = file.peek(5) == "%PDF-";
    file.close();
    QStringList texts;
    if (pdf) {
        // An unreadable PDF sets `error` inside pdfPages, and the loop then gives no texts.
        for (const QImage &page : pdfPages(path, 200, error))
            texts += decode(page);
        return texts;
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    // The reader's own error string is added to the message as the reason.
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("%1 을(를) 그림으로 읽을 수 없습니다: %2").arg(path, reader.errorString());
        return {};
    }
    return decode(image);
}

} // namespace qam::QrCode
