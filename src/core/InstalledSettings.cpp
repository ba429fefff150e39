/*
 * Decides which clinic folder and database server an installed program uses, and saves the user's
 * choice. findClinic tries the command line, then the environment, then the user's INI file, then
 * the system's. Only the files can supply a server, and a file counts only when it names a root.
 * rememberClinic writes only the user's file and refuses a server string that carries a password.
 */
#include "InstalledSettings.h"

#include "data/engine/DatabaseServer.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace qam::InstalledSettings {

namespace {
const QString rootKey = QStringLiteral("clinic/root");
const QString serverKey = QStringLiteral("clinic/server");

// An environment variable that is set but empty counts as unset, so the fallback applies.
QString fromEnvironment(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? fallback : value;
}

bool readFile(const QString &file, Source source, Clinic *clinic)
{
    // A missing file, or one without a root, returns false so that findClinic moves on to the next
    // source instead of stopping at an empty entry.
    if (!QFileInfo(file).isFile())
        return false;
    const QSettings settings(file, QSettings::IniFormat);
    const QString root = settings.value(rootKey).toString().trimmed();
    if (root.isEmpty())
        return false;
    *clinic = {root, settings.value(serverKey).toString().trimmed(), source};
    return true;
}
} // namespace

QString systemFile()
{
    return fromEnvironment("QAMCHART_SYSTEM_CONF", QStringLiteral("/etc/qamchart/qamchart.conf"));
}

QString userFile()
{
    // XDG_CONFIG_HOME is used if set, else ~/.config; QAMCHART_USER_CONF replaces the whole path,
    // not just the folder.
    const QString config = fromEnvironment("XDG_CONFIG_HOME", QDir::home().filePath(QStringLiteral(".config")));
    return fromEnvironment("QAMCHART_USER_CONF", config + QStringLiteral("/qamchart/qamchart.conf"));
}

Clinic findClinic(const QString &commandLineRoot, const QString &environmentRoot)
{
    if (!commandLineRoot.isEmpty())
        return {commandLineRoot, {}, Source::CommandLine};
    if (!environmentRoot.isEmpty())
        return {environmentRoot, {}, Source::Environment};
    Clinic clinic;
    if (readFile(userFile(), Source::UserFile, &clinic) || readFile(systemFile(), Source::SystemFile, &clinic))
        return clinic;
    return {};
}

bool rememberClinic(const QString &root, const QString &server, QString *error)
{
    if (DatabaseServer::namesPassword(server)) {
        *error = QStringLiteral("암호가 든 연결 문자열은 설정에 적지 않습니다. 암호는 ~/.pgpass 에 두십시오.");
        return false;
    }
    const QString file = userFile();
    if (!QDir().mkpath(QFileInfo(file).path())) {
        *error = QStringLiteral("설정 폴더 %1 을(를) 만들 수 없습니다.").arg(QFileInfo(file).path());
        return false;
    }
    QSettings settings(file, QSettings::IniFormat);
    // The root is stored as an absolute path, so a relative folder given from one working
    // directory still resolves when the program starts elsewhere.
    settings.setValue(rootKey, QDir(root).absolutePath());
    if (server.trimmed().isEmpty())
        settings.remove(serverKey);
    else
        settings.setValue(serverKey, server.trimmed());
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        *error = QStringLiteral("설정 파일 %1 에 쓸 수 없습니다.").arg(file);
        return false;
    }
    return true;
}

} // namespace qam::InstalledSettings
