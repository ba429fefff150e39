/*
 * Runs the setup command: list prints every configuration code that has a value, get prints one,
 * and set writes one, each shown as a line of code, name and value, with the database server's
 * password kept out of what is shown. The setup table is loaded only after the command line is
 * checked, and it is reloaded after a write so the printed line shows what was stored.
 */
#include "QamdbSetup.h"

#include "core/Setup.h"
#include "core/SetupCodeNames.h"
#include "core/SetupLoader.h"
#include "data/engine/DatabaseServer.h"

#include <QTextStream>

using namespace qam;

namespace {
// A value as it may be shown: the server's connection string without its password.
QString shownValue(int code, const QString &value)
{
    return code == Setup::DatabaseServerCode && !value.isEmpty() ? DatabaseServer::shownConnection(value) : value;
}

QString line(int code)
{
    const QString name = SetupCodeName(code);
    // The code is right-aligned in three places (7 prints as "  7"), and a code without a name
    // shows "-".
    return QStringLiteral("%1\t%2\t%3").arg(code, 3).arg(name.isEmpty() ? QStringLiteral("-") : name,
                                                         shownValue(code, Setup::text(code)));
}

bool readCode(const QString &text, int *code, QTextStream &out)
{
    bool ok = false;
    *code = text.toInt(&ok);
    // A non-number fails through ok and a number outside firstCode..lastCode fails the range; both
    // print the allowed range, and the caller exits with 2.
    if (ok && *code >= Setup::firstCode && *code <= Setup::lastCode)
        return true;
    out << QStringLiteral("설정 코드는 %1에서 %2까지의 숫자입니다: %3").arg(Setup::firstCode).arg(Setup::lastCode).arg(text)
        << Qt::endl;
    return false;
}
} // namespace

int runSetupCommand(const QStringList &arguments, QTextStream &out)
{
    const QString verb = arguments.value(0);
    const bool list = verb == QStringLiteral("list") && arguments.size() == 1;
    const bool get = verb == QStringLiteral("get") && arguments.size() == 2;
    const bool set = verb == QStringLiteral("set") && arguments.size() == 3;
    if (!list && !get && !set) {
        out << "qamdb setup list | setup get CODE | setup set CODE VALUE" << Qt::endl;
        return 2;
    }
    if (!LoadSetupTable()) {
        out << "설정 파일을 읽을 수 없습니다: " << setupDatabasePath() << Qt::endl;
        return 1;
    }
    if (list) {
        for (int code = Setup::firstCode; code <= Setup::lastCode; ++code)
            if (!Setup::text(code).isEmpty())
                out << line(code) << Qt::endl;
        return 0;
    }
    int code = 0;
    if (!readCode(arguments.at(1), &code, out))
        return 2;
    if (get) {
        out << line(code) << Qt::endl;
        return 0;
    }
    // Surrounding spaces are trimmed before both the password check and the write.
    const QString value = arguments.at(2).trimmed();
    // The configuration keeps the connection in the clear: a password belongs in ~/.pgpass (or a service file).
    if (code == Setup::DatabaseServerCode && DatabaseServer::namesPassword(value)) {
        out << "암호가 든 연결 문자열은 설정에 적지 않습니다. 암호는 ~/.pgpass 에 두십시오." << Qt::endl;
        return 2;
    }
    QString error;
    if (!WriteSetupValue(code, value, &error)) {
        out << "설정을 바꾸지 못했습니다: " << error << Qt::endl;
        return 1;
    }
    LoadSetupTable();
    out << line(code) << Qt::endl;
    return 0;
}
