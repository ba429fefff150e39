/*
 * Keeps the clinic's server connection string in one process-wide slot, trimmed when set, where an
 * empty value means local files. Connection strings are parsed with libpq either to show them with
 * secrets masked or to tell whether they carry a password. Configured paths are mapped to schema
 * names, with the configuration's own schema excluded from the server.
 */
#include "DatabaseServer.h"

#include "ClinicPaths.h"

#include <QDir>
#include <QStringList>
#include <libpq-fe.h>

namespace qam::DatabaseServer {

namespace {
QString &connectionStorage()
{
    // A function-local static is initialised on first use and shared by every caller.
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

namespace {
// The settings a connection string gives, as libpq reads it, each with whether it is a secret; false when libpq
// cannot read the string.
bool readSettings(const QString &connection, QList<QPair<QString, QString>> *settings, QList<bool> *secret)
{
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(connection.toUtf8().constData(), &error);
    // The parser's error text is not used; it is freed whether or not one was set.
    PQfreemem(error);
    if (!options)
        return false;
    // libpq's option array ends at the entry with a null keyword; options the string does not set
    // have no value and are skipped.
    for (const PQconninfoOption *option = options; option->keyword; ++option) {
        if (!option->val)
            continue;
        settings->append({QString::fromUtf8(option->keyword), QString::fromUtf8(option->val)});
        // libpq marks password-like options with a display character of "*".
        secret->append(option->dispchar && option->dispchar[0] == '*');
    }
    PQconninfoFree(options);
    return true;
}
} // namespace

QString shownConnection(const QString &connection)
{
    QList<QPair<QString, QString>> settings;
    QList<bool> secret;
    if (!readSettings(connection, &settings, &secret))
        return QStringLiteral("(읽을 수 없는 연결 문자열)");
    QStringList shown;
    for (qsizetype i = 0; i < settings.size(); ++i)
        shown.append(settings.at(i).first + u'=' + (secret.at(i) ? QStringLiteral("****") : settings.at(i).second));
    return shown.join(u' ');
}

bool namesPassword(const QString &connection)
{
    QList<QPair<QString, QString>> settings;
    QList<bool> secret;
    return readSettings(connection, &settings, &secret) && secret.contains(true);
}

bool serves(const QString &path)
{
    // The configuration maps to "setup" (for example "c:\qam\setup.mdb") and stays a local file.
    return isServer() && schemaFor(path) != QStringLiteral("setup");
}

QString schemaFor(const QString &path)
{
    QString relative = path.trimmed();
    relative.replace(u'\\', u'/');
    // Example: "C:\QAM\db\Person.mdb" becomes "C:/QAM/db/Person.mdb", loses the prefix to give
    // "db/Person.mdb", then "db/Person", then "db_person". The local root is matched
    // case-sensitively.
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
