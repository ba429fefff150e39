#pragma once

#include <QString>
#include <QTemporaryDir>

// A throw-away clinic folder for tests: the clinic root points at it while it lives, and it creates empty
// catalogued databases on request.
class TempClinic {
public:
    TempClinic();
    ~TempClinic();

    QString root() const { return m_dir.path(); }
    QString path(const QString &relative) const;
    // Creates a catalogued database ("Person", "Diagnose", ...) at a path relative to the root; returns the path.
    QString createDatabase(const QString &relative, const QString &databaseName) const;

private:
    QTemporaryDir m_dir;
    QString m_previousRoot;
};
