/*
 * Gives each test a throw-away clinic. The constructor saves the global clinic root and server
 * connection, then points them at a temporary folder and, on PostgreSQL, at a fresh database of
 * the test server. The destructor restores both and then drops that database. createDatabase()
 * builds catalogued databases at paths under the folder, and addEngineRows() with engineOfRow()
 * lets one case run once for each engine.
 */
#include "TempClinic.h"

#include "data/catalogue/Schema.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"
#include "data/engine/DatabaseServer.h"
#include "data/engine/PgConnections.h"
#include "PgTestServer.h"

#include <QDir>
#include <QTest>

TempClinic::TempClinic(Engine engine)
    : m_previousRoot(qam::ClinicPaths::root()), m_previousServer(qam::DatabaseServer::connection())
{
    qam::ClinicPaths::setRoot(m_dir.path());
    if (engine == Engine::Postgres) {
        PgTestServer &server = PgTestServer::instance();
        m_server = server.createDatabase();
        // An empty connection string from the server means failure, and the server's error
        // explains it.
        m_ready = !m_server.isEmpty();
        m_error = server.error();
    }
    // On SQLite m_server stays empty, so any previous server connection is cleared for this
    // clinic's lifetime.
    qam::DatabaseServer::setConnection(m_server);
}

TempClinic::~TempClinic()
{
    qam::ClinicPaths::setRoot(m_previousRoot);
    qam::DatabaseServer::setConnection(m_previousServer);
    if (!m_server.isEmpty()) {
        // Idle pooled connections hold sessions on the database, and the drop would fail while
        // they remain.
        qam::PgConnections::closeIdle();
        PgTestServer::instance().dropDatabase(m_server);
    }
}

QString TempClinic::path(const QString &relative) const
{
    return QDir(m_dir.path()).filePath(relative);
}

QString TempClinic::createDatabase(const QString &relative, const QString &databaseName) const
{
    const QString local = path(relative);
    QDir().mkpath(QFileInfo(local).path()); // the configuration's file, and the folder every file path names
    qam::Database db;
    if (!qam::Schema::createDatabase(db, local, databaseName))
        qWarning("cannot create %s: %s", qPrintable(local), qPrintable(db.error().description));
    return local;
}

void TempClinic::addEngineRows()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("SQLite") << false;
    QTest::newRow("PostgreSQL") << true;
}

TempClinic::Engine TempClinic::engineOfRow()
{
    QFETCH_GLOBAL(bool, server);
    return server ? Engine::Postgres : Engine::Sqlite;
}
