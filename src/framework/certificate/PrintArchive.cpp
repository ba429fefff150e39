#include "PrintArchive.h"

#include "core/seams/Clock.h"
#include "framework/sheet/PrintDocument.h"
#include "framework/sheet/Sheet.h"
#include "framework/sheet/SheetRenderer.h"

#include <QBuffer>
#include <QDir>
#include <QPdfWriter>

namespace qam {

namespace {
// The document as PDF bytes, drawn as renderToPdf draws a file; empty when it could not be drawn.
QByteArray pdfOf(PrintDocument &document, int *pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(document.sheetCount() > 0 ? document.sheet(0).title() : QString());
        writer.setCreator(QStringLiteral("QamChart"));
        QString ignored;
        if (!renderToDevice(document, writer, &ignored, {}, pages))
            return {};
    } // the writer ends the file when it goes
    return bytes;
}
} // namespace

bool ArchivePrint(PrintDocument &document, ArchivedCopy copy, QString *error, QString *archivedPath)
{
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = QStringLiteral("인쇄본을 보관하지 못해 출력하지 않았습니다.\n") + why;
        return false;
    };
    const QByteArray pdf = pdfOf(document, &copy.pages);
    if (pdf.isEmpty())
        return refuse(QStringLiteral("인쇄본을 PDF로 만들 수 없습니다."));
    copy.file = Archive::newFileName(copy.kind, copy.yearNumber, copy.chart);
    copy.printedAt = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    copy.user = Archive::currentUser();
    copy.outcome.clear();
    QString why;
    if (!Archive::Keep(pdf, copy, &why))
        return refuse(why);
    if (archivedPath)
        *archivedPath = QDir(Archive::folder()).absoluteFilePath(copy.file);
    return true;
}

} // namespace qam
