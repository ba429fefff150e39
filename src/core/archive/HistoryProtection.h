#pragma once

#include <QString>

namespace qam::Archive {

// On a clinic that uses a server: the issuing history (the archive's rows and the events) made insert-only for the
// program's role, its tables made first when the clinic never printed. `adminConnection` is a role that may make
// roles and give tables away. Empty when done, else why not; `programRole` receives the role restricted.
QString ProtectHistoryOnServer(const QString &adminConnection, QString *programRole = nullptr);

} // namespace qam::Archive
