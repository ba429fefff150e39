#pragma once

#include <QString>

#include <memory>

class QThread;
class PgProxyWorker;

// A TCP door to the tests' PostgreSQL server that a test can break the way a network breaks: every connection is
// passed on to the server's socket, until the test has the answer to the next COMMIT dropped (the server has
// committed, the program never hears it) or the door shut (the server's host gone). The door keeps a thread of
// its own, since the program waits on the server in the test's thread.
class PgProxy {
public:
    explicit PgProxy(const QString &serverSocket);
    ~PgProxy();

    // A connection string for a database of the server reached through the door.
    QString connection(const QString &serverConnection) const;
    // The connection that sends the next COMMIT is cut when the server answers it; with `thenShut`, the door is
    // also shut at that moment.
    void dropAnswerToNextCommit(bool thenShut = false);
    bool commitAnswerDropped() const;
    // Shut: new connections are refused and open ones cut. Open again on the same port.
    void shut();
    void open();

private:
    std::unique_ptr<QThread> m_thread;
    PgProxyWorker *m_worker = nullptr;
    quint16 m_port = 0;
};
