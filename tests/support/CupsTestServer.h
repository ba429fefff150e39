#pragma once

#include <QByteArray>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// A CUPS scheduler of the tests' own: `cupsd -f` with its configuration, spool, state and logs in a temporary
// folder, listening on 127.0.0.1 on a free port, with four raw queues printing into a capture backend of ours:
//   "clinic"     takes jobs; the backend keeps each job's bytes as captured/<job id>.pdf
//   "rejecting"  the same queue, rejecting jobs ("기기 점검 중")
//   "failing"    a backend that reports "ERROR: 용지가 걸렸습니다" and fails; the queue aborts the job
//   "stopped"    takes jobs but is disabled ("토너 없음"), so a job waits in it
// While it runs, $CUPS_SERVER points this process's libcups at it (and $LPDEST / $PRINTER are hidden); the
// destructor stops the scheduler and restores the environment.
class CupsTestServer {
public:
    CupsTestServer() = default;
    ~CupsTestServer();
    CupsTestServer(const CupsTestServer &) = delete;
    CupsTestServer &operator=(const CupsTestServer &) = delete;

    // Starts the scheduler and creates the queues; false with the reason when cupsd is missing or does not start.
    bool start(QString *error);
    // "127.0.0.1:<port>", as $CUPS_SERVER and `-h` take it.
    QString address() const;
    QString capturedFolder() const;
    // The captured documents' paths, by job id.
    QStringList captured() const;
    QString capturedFile(int jobId) const;
    // The arguments the backend was started with for a job (job id, user, title, copies, options, file).
    QStringList backendArguments(int jobId) const;
    // Makes a queue the server's default destination (lpadmin -d).
    bool setDefaultQueue(const QString &queue, QString *error = nullptr);

private:
    bool writeConfiguration(QString *error);
    bool mirrorServerBin(QString *error);
    bool launch(QString *error);
    bool waitUntilAnswering(QString *error);
    bool createQueues(QString *error);
    bool admin(const QString &program, const QStringList &arguments, QString *error);
    void pointClientsHere();
    void restoreClients();
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    int m_port = 0;
    bool m_clientsPointed = false;
    // The variables this process had before the server took over (nullopt: unset), restored when it stops.
    QHash<QByteArray, std::optional<QByteArray>> m_savedEnvironment;
};
