/*
 * Keeps one running program per user and display through a named local socket. A new start first
 * calls handToRunning, which connects, sends "chart <number>\n" and expects exactly "ok\n" back.
 * When no program answers, the start calls listen() to become the running program itself; each
 * connection it accepts is read one line at a time, answered, and turned into a handedOver signal
 * carrying the chart text.
 */
#include "SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace qam {

namespace {
// A line "chart <number>" answered by "ok": anything else is not this program.
const QByteArray handOverWord = "chart ";
const QByteArray answer = "ok\n";
} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent) : QObject(parent), m_name(name) {}

// The name carries the effective user id and the display, with slashes replaced, so each user and
// display get their own socket: user id 1000 on DISPLAY ":0" gives "qamchart-1000-:0".
QString SingleInstance::defaultName()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    display.replace(u'/', u'_');
    return QStringLiteral("qamchart-%1-%2").arg(geteuid()).arg(display);
}

bool SingleInstance::handToRunning(const std::function<QString()> &chart, int waitMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(waitMs))
        return false;
    // chart() is called only after the connection succeeded.
    socket.write(handOverWord + chart().trimmed().toUtf8() + '\n');
    if (!socket.waitForBytesWritten(waitMs))
        return false;
    // Waits until at least the length of the answer has arrived or a wait times out; anything
    // other than exactly "ok\n" counts as no running program.
    while (socket.bytesAvailable() < answer.size() && socket.waitForReadyRead(waitMs)) {
    }
    return socket.readAll() == answer;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    // UserAccessOption restricts the socket to the user who created it.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readHandOver);
    if (m_server->listen(m_name))
        return true;
    // Nobody answered handToRunning, so a socket of that name is a crashed program's.
    QLocalServer::removeServer(m_name);
    return m_server->listen(m_name);
}

void SingleInstance::readHandOver()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Each accepted socket deletes itself once the other end disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine().trimmed();
            // The word is matched without its space, so a line of just "chart" is accepted and
            // hands over an empty chart; "chart 123" hands over "123".
            if (!line.startsWith(handOverWord.trimmed()))
                return;
            socket->write(answer);
            socket->flush();
            emit handedOver(QString::fromUtf8(line.mid(handOverWord.trimmed().size()).trimmed()));
        });
    }
}

} // namespace qam
