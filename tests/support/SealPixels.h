#pragma once

// Looking at a printed seal: a seal picture to print, the pages of a PDF as images (pdftoppm), where the red of the
// seal fell on them and where pdftotext finds a word.
#include <QColor>
#include <QFile>
#include <QDir>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <climits>

namespace sealpixels {

// A seal as a clinic scans one: a red ring and bar on a transparent ground, `width` x `height` pixels.
inline QImage sealPicture(int width, int height)
{
    QImage seal(width, height, QImage::Format_ARGB32);
    seal.fill(Qt::transparent);
    QPainter painter(&seal);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor red(220, 20, 30);
    const int pen = std::max(4, std::min(width, height) / 12);
    painter.setPen(QPen(red, pen));
    painter.drawEllipse(QRectF(pen / 2.0, pen / 2.0, width - pen, height - pen));
    painter.fillRect(QRectF(width * 0.3, height * 0.45, width * 0.4, height * 0.1), red);
    return seal;
}

// Red enough to be the seal's ink: not the black of the text, nor the grey of lines, nor the pale edges.
inline bool isSealRed(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

inline bool isDarkInk(QRgb pixel)
{
    return qGray(pixel) < 110 && !isSealRed(pixel);
}

// The pages of `pdf` at `dpi`, as images; empty when pdftoppm fails.
inline QList<QImage> pageImages(const QString &pdf, const QString &folder, int dpi)
{
    QProcess pdftoppm;
    const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefix});
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        return {};
    QList<QImage> pages;
    QStringList files = QDir(folder).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        pages.append(QImage(QDir(folder).filePath(file)));
        QFile::remove(QDir(folder).filePath(file));
    }
    return pages;
}

struct Ink {
    int count = 0;
    QRect bounds; // pixels
};

// The seal's red on a page (or in `within` of it).
inline Ink redOn(const QImage &page, QRect within = {})
{
    if (within.isNull())
        within = page.rect();
    within = within.intersected(page.rect());
    Ink ink;
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (isSealRed(page.pixel(x, y))) {
                ++ink.count;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (ink.count > 0)
        ink.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    return ink;
}

inline int darkIn(const QImage &page, const QRect &within)
{
    int count = 0;
    const QRect area = within.intersected(page.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += isDarkInk(page.pixel(x, y)) ? 1 : 0;
    return count;
}

// Where pdftotext finds each word that is exactly `word`, per page (from 1), in millimetres from the paper's
// top-left corner.
inline QList<std::pair<int, QRectF>> wordPlaces(const QString &pdf, const QString &word)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression item(QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                                                        "xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<std::pair<int, QRectF>> places;
    int page = 0;
    constexpr double mmPerPoint = 25.4 / 72;
    for (auto found = item.globalMatch(html); found.hasNext();) {
        const auto match = found.next();
        if (match.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        if (match.captured(5) != word)
            continue;
        const QPointF topLeft(match.captured(1).toDouble() * mmPerPoint, match.captured(2).toDouble() * mmPerPoint);
        const QPointF bottomRight(match.captured(3).toDouble() * mmPerPoint, match.captured(4).toDouble() * mmPerPoint);
        places.append({page, QRectF(topLeft, bottomRight)});
    }
    return places;
}

} // namespace sealpixels
