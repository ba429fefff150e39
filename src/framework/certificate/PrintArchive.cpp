#include "PrintArchive.h"

#include "core/seams/Clock.h"
#include "framework/sheet/SheetRenderer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qam {

bool ArchivePrint(PrintDocument &document, ArchivedCopy copy, QString *error)
{
    const auto refuse = [error](const QString &why) {
        if (error)
            *error = QStringLiteral("인쇄본을 보관하지 못해 출력하지 않았습니다.\n") + why;
        return false;
    };
    const QDir root(Archive::folder());
    copy.file = Archive::newFileName(copy.kind, copy.yearNumber, copy.chart);
    const QString path = root.filePath(copy.file);
    if (!QDir().mkpath(QFileInfo(path).path()))
        return refuse(QStringLiteral("보관 폴더 %1 을(를) 만들 수 없습니다.").arg(QFileInfo(path).path()));
    QString renderError;
    if (!renderToPdf(document, path, &renderError, {}, &copy.pages) || !QFileInfo::exists(path)) {
        QFile::remove(path);
        return refuse(QStringLiteral("보관 폴더 %1 에 쓸 수 없습니다.").arg(QFileInfo(path).path()));
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    copy.sha256 = Archive::fileHash(path);
    copy.printedAt = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    copy.user = Archive::currentUser();
    QString recordError;
    if (copy.sha256.isEmpty() || Archive::Record(copy, &recordError) != 0) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(path);
        return refuse(QStringLiteral("보관 기록을 저장할 수 없습니다. %1").arg(recordError));
    }
    return true;
}

} // namespace qam
