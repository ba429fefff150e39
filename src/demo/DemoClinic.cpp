/*
 * Builds a fictitious clinic folder with its databases, and holds the shared helpers of Generator.
 * createDemoClinic runs a Generator: run makes the folder tree, then calls the writers in a fixed
 * chain that stops at the first failure. fail keeps only the first message, which run hands back
 * to the caller. Each database is created and filled by createAndFill inside one transaction.
 * createSigningKey points ClinicPaths at the clinic only long enough to read its setup and make
 * the key.
 */
#include "DemoClinic.h"

#include "DemoContent.h"
#include "DemoGenerator.h"
#include "data/catalogue/Schema.h"
#include "data/engine/Database.h"
#include "core/Setup.h"
#include "core/SetupLoader.h"
#include "core/seams/Clock.h"
#include "core/verification/ClinicKey.h"
#include "data/engine/ClinicPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>

namespace qam::demo {

DemoSize DemoSize::standard()
{
    // Fields in declaration order: 360 patients, 2 list years, 3600 visits a year, 14 chart
    // months, 80 certificates, 25 roads per area, 3000 fee items.
    return {360, 2, 3600, 14, 80, 25, 3000};
}

DemoSize DemoSize::large()
{
    return {100000, 10, 100000, 120, 100000, 250, 50000};
}

bool clinicExists(const QString &root)
{
    return QFileInfo::exists(QDir(root).filePath(QString::fromLatin1(DemoPaths::setup)));
}

bool createDemoClinic(const QString &root, const DemoSize &size, QString *error, unsigned seed)
{
    Generator generator(root, size, seed);
    if (!generator.run(error))
        return false;
    // The clinic's folder passes its group to what is made in it (setgid), and is closed to other accounts.
    ::chmod(QFile::encodeName(root).constData(), 02770);
    return true;
}

bool createSigningKey(const QString &root, QString *error)
{
    const QString before = ClinicPaths::root();
    ClinicPaths::setRoot(root);
    const bool read = LoadSetupTable();
    const QString why = read ? ClinicKey::Init(Setup::text(Setup::InstitutionNumber), Setup::text(Setup::InstitutionName))
                             : QStringLiteral("데모 병원의 설정을 읽을 수 없습니다.");
    // The previous root is restored on both outcomes, so a caller's own clinic stays selected
    // after the key is made.
    ClinicPaths::setRoot(before);
    if (error)
        *error = why;
    return why.isEmpty();
}

QString ymd(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString isoDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

Generator::Generator(const QString &root_, const DemoSize &size_, unsigned seed)
    : root(QDir(root_).absolutePath()), size(size_), today(Clock::today()), m_rng(seed)
{
}

bool Generator::run(QString *errorOut)
{
    // The lambda lets every early return pass through the single hand-over of the first error
    // below.
    const bool ok = [&] {
        if (clinicExists(root))
            return fail(QStringLiteral("'%1' already holds a clinic").arg(root));
        for (const char *folder : {"db", "chart", "ss_tab", "pictures"}) {
            if (!QDir().mkpath(QDir(root).filePath(QString::fromLatin1(folder))))
                return fail(QStringLiteral("cannot create folders under '%1'").arg(root));
        }
        // && short-circuits, so a writer runs only when every writer before it succeeded, and the
        // first failure's message is the one kept.
        return writeLayouts() && writeSetup() && writeCodeTables() && writePatients() && writeLists() && writeCharts()
               && writeCertificates() && writeAppointments() && writeVaccinations() && writePictures();
    }();
    if (!ok && errorOut)
        *errorOut = error;
    return ok;
}

bool Generator::writeLayouts()
{
    // The layout files the program ships with, built into it.
    const QDir shipped(QStringLiteral(":/ss_tab"));
    const QDir target(QDir(root).filePath(QStringLiteral("ss_tab")));
    for (const QString &name : shipped.entryList(QDir::Files)) {
        if (!QFile::copy(shipped.filePath(name), target.filePath(name)))
            return fail(QStringLiteral("cannot write '%1'").arg(target.filePath(name)));
        // Owner and group may read and write, others get nothing, matching the group-shared
        // folder.
        QFile::setPermissions(target.filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                         | QFile::WriteGroup);
    }
    return true;
}

bool Generator::fail(const QString &message)
{
    // Only the first failure is kept, so a later call (for example createAndFill reporting after a
    // writer already failed) cannot overwrite the real cause.
    if (error.isEmpty())
        error = message;
    return false;
}

QString Generator::localPath(const QString &configured) const
{
    QString path = configured;
    path.replace('\\', '/');
    // Strips the 7 characters "c:/qam/": "c:\qam\db\List" becomes "db/List", then gets ".mdb" and
    // ends up as root/db/List.mdb.
    if (path.startsWith(QStringLiteral("c:/qam/"), Qt::CaseInsensitive))
        path = path.mid(7);
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".mdb");
    return QDir(root).filePath(path);
}

bool Generator::createAndFill(const QString &configured, const QString &databaseName,
                              const std::function<bool(Database &)> &fill)
{
    Database db;
    if (!Schema::createDatabase(db, localPath(configured), databaseName))
        return fail(db.error().description);
    if (!db.beginTransaction())
        return fail(db.error().description);
    if (!fill(db)) {
        // Rolled back before reporting, so a half-filled database keeps no rows; the database's
        // own error is preferred over the generic message.
        db.rollback();
        return fail(db.error().isSet() ? db.error().description : QStringLiteral("cannot fill ") + configured);
    }
    if (!db.commit())
        return fail(db.error().description);
    return true;
}

QString Generator::digits(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + uniform(0, 9));
    return text;
}

QString Generator::koreanName(const QString &surname)
{
    const auto syllables = ::demo::givenSyllables();
    // An empty surname draws one from the content; two given-name syllables follow either way.
    QString name = surname.isEmpty() ? QString::fromUtf8(pick(::demo::surnames())) : surname;
    name += QString::fromUtf8(pick(syllables));
    name += QString::fromUtf8(pick(syllables));
    return name;
}

QString Generator::residentNumber(const QDate &birth, bool male)
{
    // The 7th digit carries sex and century; the 13th is the check digit over the first twelve.
    const int centuryDigit = birth.year() >= 2000 ? (male ? 3 : 4) : (male ? 1 : 2);
    QString number = birth.toString(QStringLiteral("yyMMdd")) + QString::number(centuryDigit) + digits(5);
    // Example: "900101" + "1" + "23456" gives weighted sum 124, 124 % 11 = 3, 11 − 3 = 8, so the
    // number ends in 8; the % 10 turns remainders 0 and 1 (11 and 10) into 1 and 0.
    static constexpr int weights[] = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5};
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (number.at(i).unicode() - u'0') * weights[i];
    return number + QString::number((11 - sum % 11) % 10);
}

bool Generator::isWorkingDay(const QDate &date) const
{
    // Saturdays count as working days; only Sundays and listed holidays are excluded.
    if (date.dayOfWeek() == Qt::Sunday)
        return false;
    // Built once, on the first call, from the content's holiday list, and looked up by the date's
    // yyyyMMdd text.
    static const QSet<QString> holidayDates = [] {
        QSet<QString> set;
        for (const auto &holiday : ::demo::holidays())
            set.insert(QString::fromLatin1(holiday.ymd));
        return set;
    }();
    return !holidayDates.contains(ymd(date));
}

} // namespace qam::demo
