/*
 * Maps configured paths to local files through one process-wide root, which starts as the working
 * folder until setRoot replaces it; resolveDatabase only adds ".mdb" and then hands the path to
 * resolve.
 */
#include "ClinicPaths.h"

#include <QDir>
#include <QFileInfo>

namespace qam {

namespace {
QString &rootStorage()
{
    static QString root = QDir::currentPath();
    return root;
}

// Finds an existing path whose components match ignoring case; returns the input when nothing matches.
QString caseInsensitiveLookup(const QString &path)
{
    // An empty path, or one that already exists as written, is returned unchanged without scanning
    // folders.
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith('/');
    const QStringList parts = path.split('/', Qt::SkipEmptyParts);
    // A relative walk starts at ".", giving "./db/x", which cleanPath at the end turns back into
    // "db/x".
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    for (const QString &part : parts) {
        const QString exact = QDir(current).filePath(part);
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // find_if takes the first entry whose name differs only in case.
        auto match = std::find_if(entries.begin(), entries.end(), [&](const QString &entry) {
            return entry.compare(part, Qt::CaseInsensitive) == 0;
        });
        // One unmatched component returns the whole input, never a partly corrected path.
        if (match == entries.end())
            return path;
        current = QDir(current).filePath(*match);
    }
    return absolute ? current : QDir::cleanPath(current);
}
} // namespace

void ClinicPaths::setRoot(const QString &root)
{
    rootStorage() = QDir(root).absolutePath();
}

QString ClinicPaths::root()
{
    return rootStorage();
}

QString ClinicPaths::resolve(const QString &configured)
{
    QString path = configured.trimmed();
    if (path.isEmpty())
        return path;
    path.replace('\\', '/');
    static const QString windowsRoot = QStringLiteral("c:/qam");
    // The slash test rejects "c:/qamx": "C:\QAM\db\P.mdb" becomes root + "/db/P.mdb".
    if (path.startsWith(windowsRoot, Qt::CaseInsensitive)
        && (path.size() == windowsRoot.size() || path.at(windowsRoot.size()) == '/'))
        path = root() + path.mid(windowsRoot.size());
    else if (QDir::isRelativePath(path))
        path = QDir(root()).filePath(path);
    return caseInsensitiveLookup(QDir::cleanPath(path));
}

QString ClinicPaths::resolveDatabase(const QString &configured)
{
    QString path = configured.trimmed();
    if (path.isEmpty())
        return path;
    path.replace('\\', '/');
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".mdb");
    return resolve(path);
}

} // namespace qam
