#include "PrintArchive.h"

#include "core/seams/Clock.h"
#include "framework/sheet/SheetRenderer.h"

#include <QDir>

namespace qam {

bool ArchivePrint(PrintDocument &document, ArchivedCopy copy, QString *error, QString *archivedPath)
{
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = QStringLiteral("인쇄본을 보관하지 못해 출력하지 않았습니다.\n") + why;
        return false;
    };
    const QByteArray pdf = renderToPdfBytes(document, &copy.pages);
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
