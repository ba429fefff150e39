#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace qam {

// One program per desktop: the first start listens on a local socket named for the user and the display; a later
// start hands the running program its patient (a chart number, or nothing) and leaves.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &name = defaultName(), QObject *parent = nullptr);

    static QString defaultName();

    // True when a running program answered and took the chart, asked for only once one answers (reading the
    // clipboard may wait on another program).
    bool handToRunning(const std::function<QString()> &chart, int waitMs = 3000);
    // Listens for later starts (a socket left by a program that crashed is taken over).
    bool listen();

signals:
    void handedOver(const QString &chart);

private:
    void readHandOver();

    QString m_name;
    QLocalServer *m_server = nullptr;
};

} // namespace qam
