#pragma once

#include "DemoFixture.h"
#include "PgProxy.h"

#include <QString>

#include <memory>

// The demo clinic copied onto a database of the tests' server and reached through a door the test can break
// (PgProxy). While it lives the program uses that server; it drops the database when it goes.
class ServerDemoClinic {
public:
    ~ServerDemoClinic();
    bool create(QString *error);
    // After a case that stopped the server or shut the door: both as they were.
    bool restore();

    DemoFixture &files() { return m_clinic; }
    PgProxy &door() { return *m_door; }

private:
    DemoFixture m_clinic;
    QString m_server;
    std::unique_ptr<PgProxy> m_door;
};
