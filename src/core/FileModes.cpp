/*
 * Sets the process umask, and lists the paths under a folder that other accounts may read.
 */
#include "FileModes.h"

#include <QDirIterator>

#include <sys/stat.h>

namespace qam {

void KeepNewFilesFromOthers()
{
    // Removes every permission bit for others from the files and folders this process creates.
    umask(S_IRWXO);
}

QStringList WorldReadable(const QString &root, int limit)
{
    QStringList found;
    QDirIterator entries(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
    // Stops after `limit` finds in the iterator's order, then sorts only those.
    while (entries.hasNext() && found.size() < limit) {
        const QString path = entries.next();
        if (entries.fileInfo().permissions() & QFileDevice::ReadOther)
            found.append(path);
    }
    found.sort();
    return found;
}

} // namespace qam
