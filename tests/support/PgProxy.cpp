/*
 * Relays PostgreSQL traffic from a local TCP port to the server's Unix socket, on a thread of its
 * own. PgProxyWorker lives on m_thread and owns the listening server and every socket pair.
 * PgProxy reaches it with blocking queued calls for listen and shut, so those run on the worker's
 * thread. The three atomic flags are written and read directly from the test's thread. Each
 * accepted client is paired with a local socket to the server, and bytes are copied both ways as
 * they arrive.
 */
#include "PgProxy.h"

#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <memory>

class PgProxyWorker : public QObject {
public:
    explicit PgProxyWorker(const QString &serverSocket) : m_serverSocket(serverSocket) {}

    // The first call listens with m_port 0, which takes any free port; calls after shut() ask for
    // the remembered port again. If listening fails, serverPort() gives 0, so the next call asks
    // for any free port.
    quint16 listen()
    {
        if (!m_door) {
            m_door = new QTcpServer(this);
            connect(m_door, &QTcpServer::newConnection, this, &PgProxyWorker::takeConnections);
        }
        if (!m_door->isListening())
            m_door->listen(QHostAddress::LocalHost, m_port);
        m_port = m_door->serverPort();
        return m_port;
    }

    void shut()
    {
        if (m_door)
            m_door->close();
        // The shared_ptrs keep each Pair alive for the lambdas that captured it after m_pairs is
        // cleared. Its QPointer fields turn null once the sockets are deleted.
        for (const std::shared_ptr<Pair> &pair : std::as_const(m_pairs))
            cut(*pair);
        m_pairs.clear();
    }

    std::atomic<bool> dropArmed{false};
    std::atomic<bool> shutAfterDrop{false};
    std::atomic<bool> dropped{false};

private:
    struct Pair {
        QPointer<QTcpSocket> client;
        QPointer<QLocalSocket> server;
        bool commitSent = false;
    };

    static void cut(const Pair &pair)
    {
        if (pair.client)
            pair.client->abort();
        if (pair.server)
            pair.server->abort();
    }

    void takeConnections()
    {
        while (QTcpSocket *client = m_door->nextPendingConnection()) {
            // The server socket is parented to the client, so the client's deleteLater on
            // disconnect removes both.
            auto *server = new QLocalSocket(client);
            const auto pair = std::make_shared<Pair>(Pair{client, server, false});
            m_pairs.append(pair);
            connect(client, &QTcpSocket::readyRead, this, [this, pair] { fromClient(*pair); });
            connect(server, &QLocalSocket::readyRead, this, [this, pair] { fromServer(*pair); });
            connect(client, &QTcpSocket::disconnected, server, &QLocalSocket::abort);
            connect(server, &QLocalSocket::disconnected, client, &QTcpSocket::abort);
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            server->connectToServer(m_serverSocket);
            // This blocks the worker's thread for up to 5 s. If the server socket does not accept,
            // the client is aborted.
            if (!server->waitForConnected(5000))
                client->abort();
        }
    }

    void fromClient(Pair &pair)
    {
        if (!pair.client || !pair.server)
            return;
        const QByteArray data = pair.client->readAll();
        // The data is forwarded either way, so the server still receives and runs the COMMIT; only
        // its answer is intercepted.
        if (dropArmed && data.contains("COMMIT"))
            pair.commitSent = true;
        pair.server->write(data);
    }

    void fromServer(Pair &pair)
    {
        if (!pair.client || !pair.server)
            return;
        const QByteArray data = pair.server->readAll();
        if (!pair.commitSent) {
            pair.client->write(data);
            return;
        }
        // The server has answered the COMMIT, so it has committed: the answer is lost on the way.
        dropArmed = false;
        dropped = true;
        pair.commitSent = false;
        if (shutAfterDrop)
            shut();
        else
            cut(pair);
    }

    QString m_serverSocket;
    QTcpServer *m_door = nullptr;
    quint16 m_port = 0;
    QVector<std::shared_ptr<Pair>> m_pairs;
};

PgProxy::PgProxy(const QString &serverSocket) : m_thread(std::make_unique<QThread>())
{
    // The worker has no parent so that it can move to the thread; it is deleted on that thread
    // once the thread finishes.
    m_worker = new PgProxyWorker(serverSocket);
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    open();
}

PgProxy::~PgProxy()
{
    // Sockets are torn down on the thread that owns them before the thread is quit and joined.
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->shut(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

QString PgProxy::connection(const QString &serverConnection) const
{
    QString through = serverConnection;
    through.replace(QRegularExpression(QStringLiteral("host=\\S+")),
                    QStringLiteral("host=127.0.0.1 port=%1").arg(m_port));
    return through;
}

void PgProxy::dropAnswerToNextCommit(bool thenShut)
{
    // The outcome flags are reset before arming, so a worker that sees dropArmed also sees the
    // fresh values.
    m_worker->dropped = false;
    m_worker->shutAfterDrop = thenShut;
    m_worker->dropArmed = true;
}

bool PgProxy::commitAnswerDropped() const
{
    return m_worker->dropped;
}

void PgProxy::shut()
{
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->shut(); }, Qt::BlockingQueuedConnection);
}

void PgProxy::open()
{
    quint16 port = 0;
    // Capturing port by reference works because the blocking call returns only after the lambda
    // has run.
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, &port] { port = worker->listen(); },
                              Qt::BlockingQueuedConnection);
    m_port = port;
}
