#include "TempClinic.h"

#include "data/catalogue/Schema.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"

#include <QDir>
#include <QTest>

TempClinic::TempClinic() : m_previousRoot(qam::ClinicPaths::root())
{
    qam::ClinicPaths::setRoot(m_dir.path());
}

TempClinic::~TempClinic()
{
    qam::ClinicPaths::setRoot(m_previousRoot);
}

QString TempClinic::path(const QString &relative) const
{
    return QDir(m_dir.path()).filePath(relative);
}

QString TempClinic::createDatabase(const QString &relative, const QString &databaseName) const
{
    const QString local = path(relative);
    QDir().mkpath(QFileInfo(local).path());
    qam::Database db;
    if (!qam::Schema::createDatabase(db, local, databaseName))
        qWarning("cannot create %s: %s", qPrintable(local), qPrintable(db.error().description));
    return local;
}
