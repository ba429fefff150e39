#include "DatabaseServer.h"

#include "ClinicPaths.h"

#include <QDir>

namespace qam::DatabaseServer {

namespace {
QString &connectionStorage()
{
    static QString connection;
    return connection;
}
} // namespace

void setConnection(const QString &connection)
{
    connectionStorage() = connection.trimmed();
}

QString connection()
{
    return connectionStorage();
}

bool isServer()
{
    return !connectionStorage().isEmpty();
}

bool serves(const QString &path)
{
    return isServer() && schemaFor(path) != QStringLiteral("setup");
}

QString schemaFor(const QString &path)
{
    QString relative = path.trimmed();
    relative.replace(u'\\', u'/');
    static const QString windowsRoot = QStringLiteral("c:/qam/");
    const QString root = QDir::cleanPath(ClinicPaths::root()) + u'/';
    if (relative.startsWith(windowsRoot, Qt::CaseInsensitive))
        relative = relative.mid(windowsRoot.size());
    else if (relative.startsWith(root))
        relative = relative.mid(root.size());
    if (relative.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
        relative.chop(4);
    QString schema;
    for (const QChar c : relative.toLower())
        schema += (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ? c : u'_';
    return schema;
}

} // namespace qam::DatabaseServer
