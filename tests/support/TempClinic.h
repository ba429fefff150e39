#pragma once

#include <QString>
#include <QTemporaryDir>

// A throw-away clinic folder for tests: the clinic root points at it while it lives, and it creates empty
// catalogued databases on request. On the PostgreSQL engine the clinic's databases are schemas of a database of
// its own on the tests' server (the configuration stays a file in the folder).
class TempClinic {
public:
    enum class Engine { Sqlite, Postgres };
    explicit TempClinic(Engine engine = Engine::Sqlite);
    ~TempClinic();

    // False when the engine could not be given (no server could be started); `error()` says why.
    bool isReady() const { return m_ready; }
    QString error() const { return m_error; }
    QString serverConnection() const { return m_server; }

    QString root() const { return m_dir.path(); }
    QString path(const QString &relative) const;
    // Creates a catalogued database ("Person", "Diagnose", ...) at a path relative to the root; returns the path.
    QString createDatabase(const QString &relative, const QString &databaseName) const;

    // Cases that run on both engines: `initTestCase_data()` adds the two rows, and a case takes its engine from
    // the row it runs for.
    static void addEngineRows();
    static Engine engineOfRow();
    static bool onServer() { return engineOfRow() == Engine::Postgres; }

private:
    QTemporaryDir m_dir;
    QString m_previousRoot;
    QString m_previousServer;
    QString m_server;
    bool m_ready = true;
    QString m_error;
};

// A clinic on the engine of the row the case runs for; the case fails when it cannot be given.
#define ENGINE_CLINIC(clinic)                                                                                        \
    TempClinic clinic(TempClinic::engineOfRow());                                                                    \
    QVERIFY2(clinic.isReady(), qPrintable(clinic.error()))
