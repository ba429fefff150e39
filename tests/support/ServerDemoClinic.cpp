/*
 * Copies the demo clinic onto a database of its own on the test server and points the program at
 * that database through a PgProxy door. The destructor undoes these steps in reverse order.
 */
#include "ServerDemoClinic.h"

#include "PgTestServer.h"
#include "data/engine/DatabaseServer.h"
#include "data/engine/PgConnections.h"

ServerDemoClinic::~ServerDemoClinic()
{
    qam::DatabaseServer::setConnection(QString());
    // PostgreSQL refuses to drop a database that still has open sessions, so idle pooled
    // connections are closed first.
    qam::PgConnections::closeIdle();
    m_door.reset();
    if (!m_server.isEmpty())
        PgTestServer::instance().dropDatabase(m_server);
}

bool ServerDemoClinic::create(QString *error)
{
    if (!m_clinic.create(error))
        return false;
    m_server = PgTestServer::instance().createDatabase();
    if (m_server.isEmpty()) {
        *error = PgTestServer::instance().error();
        return false;
    }
    if (!m_clinic.copyToServer(m_server, error))
        return false;
    m_door = std::make_unique<PgProxy>(PgTestServer::instance().socketPath());
    qam::DatabaseServer::setConnection(m_door->connection(m_server));
    return true;
}

bool ServerDemoClinic::restore()
{
    // The door is reopened before the server restarts.
    m_door->open();
    return PgTestServer::instance().start();
}
