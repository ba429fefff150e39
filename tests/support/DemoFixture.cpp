/*
 * Builds a demo clinic in a temporary folder with the clock fixed at 2026-12-12 10:00. It then
 * sets the clinic root to that folder and calls LoadSetup. copyToServer takes the configured
 * database files' local paths and copies them onto a server database.
 */
#include "DemoFixture.h"

#include "core/DatabaseCheck.h"
#include "core/SetupLoader.h"
#include "data/migration/ServerCopy.h"
#include "demo/DemoClinic.h"
#include "data/engine/ClinicPaths.h"
#include "core/seams/Clock.h"

#include <QDir>

DemoFixture::~DemoFixture()
{
    qam::Clock::setFixed({});
}

bool DemoFixture::create(QString *error)
{
    // The clock is fixed before the clinic is generated, so everything generated is dated from
    // that moment.
    qam::Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    if (!qam::demo::createDemoClinic(m_dir.path(), qam::demo::DemoSize::standard(), error))
        return false;
    qam::ClinicPaths::setRoot(m_dir.path());
    qam::LoadSetup();
    return true;
}

QString DemoFixture::file(const QString &relative) const
{
    return QDir(m_dir.path()).filePath(relative);
}

bool DemoFixture::copyToServer(const QString &server, QString *error) const
{
    QStringList files;
    for (const qam::ConfiguredFile &configured : qam::ConfiguredDatabaseFiles())
        files.append(configured.local);
    // Only the first database that failed is reported, as its file name, a space, then its
    // problem.
    for (const qam::CopiedDatabase &copied : qam::CopyClinicToServer(server, files).databases) {
        if (!copied.ok()) {
            *error = copied.file + u' ' + copied.problem;
            return false;
        }
    }
    return true;
}
