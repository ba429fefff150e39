/*
 * Keeps each doctor's seal picture as a PNG in the seal folder under the clinic root, named by the
 * digits of the licence number, and installs or removes it. Install and Remove return an empty
 * string on success and a Korean message otherwise.
 */
#include "SealImages.h"

#include "core/Setup.h"
#include "data/engine/ClinicPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace qam::SealImages {

namespace {
const QLatin1String Folder("seal");
}

QString LicenceDigits(const QString &licence)
{
    QString digits;
    for (const QChar c : licence)
        if (c.isDigit())
            digits.append(QChar(u'0' + c.digitValue()));
    return digits;
}

QString PathFor(const QString &licence)
{
    const QString digits = LicenceDigits(licence);
    if (digits.isEmpty())
        return {};
    return QDir(ClinicPaths::root()).filePath(Folder + u'/' + digits + QLatin1String(".png"));
}

QString ClinicDoctorSeal()
{
    const QString path = PathFor(Setup::text(Setup::LicenceNumber));
    // Returns the path only when the file exists, else an empty string.
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

QString Install(const QString &licence, const QString &source, QString *installed)
{
    const QString target = PathFor(licence);
    if (target.isEmpty())
        return QStringLiteral("면허번호에 숫자가 없습니다: %1").arg(licence);
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: 파일을 읽을 수 없습니다.").arg(source);
    // The whole source is read before the target folder is touched.
    const QByteArray bytes = input.readAll();
    const QString folder = QFileInfo(target).path();
    if (!QDir().mkpath(folder))
        return QStringLiteral("%1: 폴더를 만들 수 없습니다.").arg(folder);
    // Written beside the seal under another name and renamed over it: a print never finds half a picture, and a
    // link left at the seal's name is replaced, not followed.
    QTemporaryFile staged(folder + QLatin1String("/.seal-XXXXXX"));
    if (!staged.open() || staged.write(bytes) != bytes.size() || !staged.flush()
        || !staged.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup))
        return QStringLiteral("%1: 도장 파일을 쓸 수 없습니다.").arg(target);
    staged.close();
    // std::rename replaces an existing target; if it fails, the temporary file is still
    // auto-removed when staged goes out of scope.
    if (std::rename(QFile::encodeName(staged.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return QStringLiteral("%1: 도장 파일을 둘 수 없습니다.").arg(target);
    // After the rename the temporary name is gone, so auto-removal is turned off and the
    // destructor does not try to delete under it.
    staged.setAutoRemove(false);
    if (installed)
        *installed = target;
    return {};
}

QString Remove(const QString &licence, QString *removed)
{
    const QString target = PathFor(licence);
    if (target.isEmpty())
        return QStringLiteral("면허번호에 숫자가 없습니다: %1").arg(licence);
    // exists() follows links, so a link to a missing file is caught by isSymLink instead;
    // QFile::remove then removes the link itself.
    if (!QFileInfo(target).exists() && !QFileInfo(target).isSymLink())
        return QStringLiteral("%1: 도장이 없습니다.").arg(target);
    if (!QFile::remove(target))
        return QStringLiteral("%1: 도장을 지울 수 없습니다.").arg(target);
    if (removed)
        *removed = target;
    return {};
}

} // namespace qam::SealImages
