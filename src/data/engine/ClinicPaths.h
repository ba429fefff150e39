#pragma once

#include <QString>

namespace qam {

// Turns the paths a clinic's configuration holds ("c:\qam\db\Person.mdb") into local files under the clinic's
// root folder. The prefix "c:\qam" (any case) becomes the root, backslashes become slashes, and a file that does
// not exist under its exact name is looked up case-insensitively, folder by folder, as the configuration was
// written on a file system that ignores case.
class ClinicPaths {
public:
    static void setRoot(const QString &root);
    static QString root();

    // The local path for a configured one. Relative paths are taken from the root.
    static QString resolve(const QString &configured);

    // As resolve, and a file name without an extension gets ".mdb" (database paths are written without it).
    static QString resolveDatabase(const QString &configured);
};

} // namespace qam
