/*
 * Runs the qamdb tool as a separate process against demo clinics to test whole-clinic backup,
 * verification and restore. initTestCase makes one demo clinic and a good backup, which the damage
 * and refusal cases copy. The main case backs up a clinic while a Writer process keeps saving
 * certificates, then verifies and restores the file. It checks that every save reported before the
 * backup began is in the restored database. Damage helpers corrupt either the compressed bytes or
 * the unpacked tree, which tar then repacks, and each case expects a matching refusal line.
 */
#include "core/DatabaseCheck.h"
#include "core/Setup.h"
#include "core/SetupLoader.h"
#include "core/archive/CertificateArchive.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"
#include "data/engine/DatabaseServer.h"
#include "data/engine/PgConnections.h"
#include "data/engine/Query.h"
#include "support/DemoFixture.h"
#include "support/PgTestServer.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qam;

namespace {
// The kind the Writer issues and storedCertificates reads back; the two must agree.
const QString kind = QStringLiteral("02");

struct Run {
    // Stays -1 when the tool crashed or did not finish in time, so a hung run never passes as exit
    // code 0.
    int exitCode = -1;
    QString output;
};

// The real qamdb, as a clinic's administrator runs it.
Run qamdb(const QStringList &arguments, const QString &systemConf = {})
{
    QProcess process;
    // Error lines are merged into the output, so the output checks see them too.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set only when a configuration is given; the scheduled-backup cases use it to hand qamdb
    // their own configuration file.
    if (!systemConf.isEmpty())
        environment.insert(QStringLiteral("QAMCHART_SYSTEM_CONF"), systemConf);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QAMDB), arguments);
    Run run;
    // Waits up to ten minutes (600000 ms).
    if (process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    // The output is read even after a failure, so assertion messages can show it.
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

bool tar(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("tar"), arguments);
    // True only when tar exits normally with status 0 within two minutes.
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString sha256(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Returns the hex SHA-256 of a file, or empty if the file cannot be opened or read. This is
    // the hash form that relist writes into manifest lines.
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? QString::fromLatin1(hash.result().toHex()) : QString();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are created first. The result is true only when every byte was written.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, which looks the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A workstation issuing certificates on the clinic until it is stopped; the saves it reported, in order.
class Writer {
public:
    // The server argument is empty for a file clinic, because backupVerifyRestoreWhileWriting sets
    // it only on the server row.
    Writer(const QString &root, const QString &server)
    {
        m_process.start(QStringLiteral(CERTIFICATE_WRITER), {root, server, QStringLiteral("100000"), kind, QStringLiteral("bk")});
        // Only waits for the start; reported saves are picked up later by waitFor.
        m_process.waitForStarted();
    }
    // Kills the process on scope exit, so the writer never outlives the block that made it.
    ~Writer() { stop(); }
    // Waits until at least `count` saves were reported; all of them so far.
    QHash<QString, QString> waitFor(int count)
    {
        // Polls in 100 ms steps and stops at the count, after two minutes, or when the writer
        // exits. It returns what it has even if that is short, so callers check the size.
        QElapsedTimer waited;
        waited.start();
        while (m_saves.size() < count && waited.elapsed() < 120000 && m_process.state() == QProcess::Running) {
            m_process.waitForReadyRead(100);
            collect();
        }
        // A final collect picks up lines that arrived as the loop ended.
        collect();
        return m_saves;
    }
    void stop()
    {
        // Killed rather than asked to stop. Only saves already reported are checked later.
        m_process.kill();
        m_process.waitForFinished(30000);
    }

private:
    void collect()
    {
        // Only complete lines are read. Each should be a year-number and a chart; a line without
        // exactly two words is skipped, and a repeated year-number keeps its last chart.
        while (m_process.canReadLine()) {
            const QStringList parts = QString::fromUtf8(m_process.readLine()).trimmed().split(u' ');
            if (parts.size() == 2)
                m_saves.insert(parts.at(0), parts.at(1));
        }
    }
    QProcess m_process;
    QHash<QString, QString> m_saves;
};

// Every stored certificate of the kind in the current clinic: year-number -> chart.
QHash<QString, QString> storedCertificates()
{
    // Opens the certificate database by its clinic-style path, so it reads whichever clinic
    // ClinicPaths and the connection currently point to. A failed open or query gives an empty
    // map.
    QHash<QString, QString> stored;
    Database db;
    Query query(db);
    if (db.open(QStringLiteral("c:\\qam\\db\\Diagnose.mdb"), Database::Mode::ReadOnly)
        && query.exec(QStringLiteral("select yy, [no], tt10 from diagnose where sw = ?"), {kind}))
        while (query.next())
            stored.insert(query.text(0) + query.text(1), query.text(2));
    return stored;
}

// Sets one setting in the current clinic's configuration.
bool storeSetting(int code, const QString &value)
{
    Database setup;
    // Replaces the setting by deleting and then inserting. The result is true only when exactly
    // one row was inserted.
    return setup.open(QStringLiteral("c:\\qam\\setup.mdb"), Database::Mode::ReadWrite)
           && setup.execute(QStringLiteral("delete from setup where code = ?"), {code}) >= 0
           && setup.execute(QStringLiteral("insert into setup (Code, Nm) values (?, ?)"), {code, value}) == 1;
}

// Ways a backup file gets damaged: on the disk (the compressed bytes), or unpacked, changed and packed again.
enum class Damage { ByteChanged, CutInHalf, TrailerCut, FileChanged, FileRemoved, FileAdded, DatabaseBroken, NoManifest };

// The single top-level folder inside each backup, which repacking must keep.
const QString top = QStringLiteral("qamchart-backup");
// The database the file-level damages alter, relative to that folder.
const QString person = QStringLiteral("root/db/Person.mdb");

// The manifest's line for a file, written again for its present content (as one who forges a backup would).
bool relist(const QString &topFolder, const QString &file)
{
    // Rewrites each manifest line that ends in two spaces and the file name with the file's
    // present hash, so the manifest matches the altered file.
    const QString manifest = QDir(topFolder).filePath(QStringLiteral("MANIFEST.sha256"));
    QStringList lines = QString::fromUtf8(readFile(manifest)).split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : lines)
        if (line.endsWith(QStringLiteral("  ") + file))
            line = sha256(QDir(topFolder).filePath(file)) + QStringLiteral("  ") + file;
    // Empty lines were dropped on reading. The lines are joined again with a final newline.
    return writeFile(manifest, (lines.join(u'\n') + u'\n').toUtf8());
}

bool changeUnpacked(Damage damage, const QString &topFolder)
{
    const QString database = QDir(topFolder).filePath(person);
    QFile file(database);
    switch (damage) {
    case Damage::FileChanged:
        // Overwrites seven bytes ten from the end. The size stays the same, so only the hash
        // differs.
        return file.open(QIODevice::ReadWrite) && file.seek(file.size() - 10) && file.write("changed") == 7;
    case Damage::FileRemoved:
        return QFile::remove(QDir(topFolder).filePath(QStringLiteral("root/db/Holiday.mdb")));
    case Damage::FileAdded:
        return writeFile(QDir(topFolder).filePath(QStringLiteral("root/extra.txt")), "not backed up");
    case Damage::DatabaseBroken:
        // Pages 2 to 4 overwritten: the tables there no longer read, and the manifest agrees with the file.
        return file.open(QIODevice::ReadWrite) && file.seek(4096) && file.write(QByteArray(3 * 4096, '\xab')) == 3 * 4096
               && (file.close(), relist(topFolder, person));
    case Damage::NoManifest:
        return QFile::remove(QDir(topFolder).filePath(QStringLiteral("MANIFEST.sha256")));
    // damageBackup handles the byte-level damages itself, so they never reach this switch.
    default:
        return false;
    }
}

// `damaged`: a copy of the backup `good` with the damage done.
bool damageBackup(Damage damage, const QString &good, const QString &damaged)
{
    QByteArray bytes = readFile(good);
    switch (damage) {
    case Damage::ByteChanged:
        // XOR with 0x55 changes bits in the middle byte, so that byte always differs from the
        // original.
        bytes[bytes.size() / 2] = char(bytes.at(bytes.size() / 2) ^ 0x55);
        return writeFile(damaged, bytes);
    case Damage::CutInHalf:
        return writeFile(damaged, bytes.left(bytes.size() / 2));
    case Damage::TrailerCut:
        // Drops the last four bytes of the file.
        return writeFile(damaged, bytes.left(bytes.size() - 4));
    default:
        break;
    }
    // Unpacked into a temporary folder that is removed on return. Repacking with -C again stores
    // only the top folder.
    QTemporaryDir unpacked;
    return tar({QStringLiteral("-xzf"), good, QStringLiteral("-C"), unpacked.path()})
           && changeUnpacked(damage, unpacked.filePath(top))
           && tar({QStringLiteral("-czf"), damaged, QStringLiteral("-C"), unpacked.path(), top});
}

QStringList filesIn(const QString &folder)
{
    // Lists every entry, hidden and system ones included, sorted by name, so comparisons also see
    // leftovers.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

// Registers Damage so it can be used as a QTest data column.
Q_DECLARE_METATYPE(Damage)

// A clinic's backup with qamdb: one file that holds every database (copied while a workstation writes), the
// archive folder and the layout files, checked against its manifest, and restored into a clinic that passes its
// check; damaged backups refused; the daily backup of the machine's configuration.
class TestClinicBackup : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    QTemporaryDir m_work;
    // The good backup made once in initTestCase. Later cases copy it but never change it.
    QString m_backup;

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        m_backup = m_work.filePath(QStringLiteral("clinic.tar.gz"));
        // Made from m_clinic while nothing writes to it.
        const Run made = qamdb({QStringLiteral("backup"), QStringLiteral("--root"), m_clinic.root(), QStringLiteral("--to"), m_backup});
        QVERIFY2(made.exitCode == 0, qPrintable(made.output));
    }

    void backupVerifyRestoreWhileWriting_data()
    {
        QTest::addColumn<bool>("onServer");
        QTest::newRow("SQLite") << false;
        QTest::newRow("PostgreSQL") << true;
    }
    void backupVerifyRestoreWhileWriting()
    {
        QFETCH(bool, onServer);
        DemoFixture clinic;
        QString error;
        QVERIFY2(clinic.create(&error), qPrintable(error));
        QString server, restoredServer;
        if (onServer) {
            // Two fresh server databases: the first for the clinic being backed up, the second to
            // restore into.
            server = PgTestServer::instance().createDatabase();
            restoredServer = PgTestServer::instance().createDatabase();
            QVERIFY2(!server.isEmpty() && !restoredServer.isEmpty(), qPrintable(PgTestServer::instance().error()));
            // Runs qamdb copy with --switch toward the first server database before any writing
            // starts.
            const Run switched = qamdb({QStringLiteral("copy"), QStringLiteral("--root"), clinic.root(),
                                        QStringLiteral("--server"), server, QStringLiteral("--switch")});
            QVERIFY2(switched.exitCode == 0, qPrintable(switched.output));
        }
        const QByteArray archived = "%PDF-1.4 an issued certificate's copy %%EOF";
        // An archive file placed in the clinic so the restore can be compared byte for byte.
        QVERIFY(writeFile(clinic.file(QStringLiteral("archive/2026/02_2026-0001_20261212-100000-000.pdf")), archived));

        QTemporaryDir target;
        const QString file = target.filePath(QStringLiteral("backup.tar.gz"));
        QHash<QString, QString> before;
        Run backup;
        {
            // The scope ends the writer before the backup is checked.
            Writer writer(clinic.root(), server);
            // At least 20 saves are reported before the backup starts. These are the saves the
            // restored clinic must hold.
            before = writer.waitFor(20);
            QVERIFY2(before.size() >= 20, "the workstation did not get going");
            backup = qamdb({QStringLiteral("backup"), QStringLiteral("--root"), clinic.root(), QStringLiteral("--to"), file});
            QVERIFY(writer.waitFor(before.size() + 1).size() > before.size()); // it wrote while the backup ran, or after
        }
        QVERIFY2(backup.exitCode == 0, qPrintable(backup.output));
        QVERIFY2(backup.output.contains(QStringLiteral("백업했습니다: %1 (파일 ").arg(file)), qPrintable(backup.output));
        QCOMPARE(filesIn(target.path()), QStringList{QStringLiteral("backup.tar.gz")}); // nothing left beside it
        // A mask of the owner, group and other bits, so the comparison looks at nothing else.
        const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                            | QFile::ExeOther;
        // The backup is readable and writable by its owner, readable by its group, and closed to
        // others.
        QCOMPARE(QFile::permissions(file) & everyone, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

        const Run verified = qamdb({QStringLiteral("backup"), QStringLiteral("--verify"), file});
        QVERIFY2(verified.exitCode == 0 && verified.output.contains(QStringLiteral("이상 없습니다: 파일 ")),
                 qPrintable(verified.output));

        const QString newRoot = target.filePath(QStringLiteral("restored"));
        QStringList restoring{QStringLiteral("restore"), QStringLiteral("--from"), file, QStringLiteral("--root"), newRoot};
        if (onServer)
            restoring << QStringLiteral("--server") << restoredServer;
        const Run restored = qamdb(restoring);
        QVERIFY2(restored.exitCode == 0, qPrintable(restored.output));
        QVERIFY2(restored.output.contains(QStringLiteral("복원했습니다: ") + newRoot)
                     && restored.output.endsWith(QStringLiteral("이상 없습니다.\n")),
                 qPrintable(restored.output));

        // Cleared so the connection compared below can only come from the restored clinic's setup.
        DatabaseServer::setConnection({});
        ClinicPaths::setRoot(newRoot);
        QVERIFY(LoadSetup());
        QCOMPARE(DatabaseServer::connection(), restoredServer);
        // The restored databases must pass CheckDatabases with no problem listed.
        const QList<DatabaseProblem> problems = CheckDatabases();
        QVERIFY2(problems.isEmpty(), qPrintable(DatabaseProblemsText(problems)));
        const QHash<QString, QString> stored = storedCertificates();
        // Each save reported before the backup must be present with the same chart. Later saves
        // may or may not be present.
        for (auto saved = before.cbegin(); saved != before.cend(); ++saved)
            QCOMPARE(stored.value(saved.key()), saved.value());
        QCOMPARE(readFile(QDir(newRoot).filePath(QStringLiteral("archive/2026/02_2026-0001_20261212-100000-000.pdf"))),
                 archived);
        // The ss_tab folder came back and is not empty.
        QVERIFY(!filesIn(QDir(newRoot).filePath(QStringLiteral("ss_tab"))).isEmpty());

        // The connection is cleared and idle server connections are closed before dropping,
        // because PostgreSQL refuses to drop a database that still has connections.
        DatabaseServer::setConnection({});
        PgConnections::closeIdle();
        if (onServer) {
            PgTestServer::instance().dropDatabase(server);
            PgTestServer::instance().dropDatabase(restoredServer);
        }
    }

    // An archive folder outside the clinic's folder is backed up too, and comes back inside the restored one: a
    // restored clinic never writes into the archive of the clinic it was taken from.
    void archiveOutsideTheRootComesBackInside()
    {
        DemoFixture clinic;
        QString error;
        QVERIFY2(clinic.create(&error), qPrintable(error));
        QTemporaryDir outside;
        // Points the archive setting at a folder outside the clinic root.
        QVERIFY(storeSetting(Setup::ArchiveFolderCode, outside.path()));
        const QByteArray archived = "%PDF-1.4 kept outside %%EOF";
        QVERIFY(writeFile(outside.filePath(QStringLiteral("2026/02_2026-0002.pdf")), archived));
        QTemporaryDir target;
        const QString file = target.filePath(QStringLiteral("backup.tar.gz"));
        const Run backup = qamdb({QStringLiteral("backup"), QStringLiteral("--root"), clinic.root(), QStringLiteral("--to"), file});
        QVERIFY2(backup.exitCode == 0 && backup.output.contains(QStringLiteral("보관 사본: 1개")), qPrintable(backup.output));

        const QString newRoot = target.filePath(QStringLiteral("restored"));
        const Run restored = qamdb({QStringLiteral("restore"), QStringLiteral("--from"), file, QStringLiteral("--root"), newRoot});
        QVERIFY2(restored.exitCode == 0, qPrintable(restored.output));
        QCOMPARE(readFile(QDir(newRoot).filePath(QStringLiteral("archive/2026/02_2026-0002.pdf"))), archived);
        ClinicPaths::setRoot(newRoot);
        QVERIFY(LoadSetup());
        // The restored setup no longer names the outside folder, so Archive::folder resolves to
        // archive inside the new root.
        QCOMPARE(Setup::text(Setup::ArchiveFolderCode), QString());
        QCOMPARE(Archive::folder(), QDir(newRoot).filePath(QStringLiteral("archive")));
        // The original outside copy is left as it was.
        QCOMPARE(readFile(outside.filePath(QStringLiteral("2026/02_2026-0002.pdf"))), archived);
    }

    void damagedBackupRefused_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("said");
        // One message covers all three byte-level damages, which make the file unreadable as an
        // archive.
        const QString unreadable = QStringLiteral("백업 파일을 풀 수 없습니다: ");
        QTest::newRow("a byte changed inside") << Damage::ByteChanged << unreadable;
        QTest::newRow("cut in half") << Damage::CutInHalf << unreadable;
        QTest::newRow("its last bytes cut") << Damage::TrailerCut << unreadable;
        QTest::newRow("a database changed") << Damage::FileChanged << QStringLiteral("  바뀜: ") + person;
        QTest::newRow("a database removed") << Damage::FileRemoved << QStringLiteral("  없음: root/db/Holiday.mdb");
        QTest::newRow("a file added") << Damage::FileAdded << QStringLiteral("  목록에 없는 파일: root/extra.txt");
        // The manifest agrees with the broken file here, so only opening the database can catch
        // it. The expected text ends after the file name and a colon, before the reason.
        QTest::newRow("a broken database listed as it is")
            << Damage::DatabaseBroken << QStringLiteral("  손상됨: ") + person + QStringLiteral(": ");
        QTest::newRow("no manifest") << Damage::NoManifest << QStringLiteral("백업 파일에 MANIFEST.sha256 이(가) 없습니다.");
    }
    void damagedBackupRefused()
    {
        QFETCH(Damage, damage);
        QFETCH(QString, said);
        QTemporaryDir folder;
        const QString damaged = folder.filePath(QStringLiteral("damaged.tar.gz"));
        QVERIFY(damageBackup(damage, m_backup, damaged));
        const Run verified = qamdb({QStringLiteral("backup"), QStringLiteral("--verify"), damaged});
        // Exactly 1 is expected for a damaged backup.
        QCOMPARE(verified.exitCode, 1);
        QVERIFY2(verified.output.contains(said), qPrintable(verified.output));
        // The all-clear text must be absent even when the damage line is present.
        QVERIFY2(!verified.output.contains(QStringLiteral("이상 없습니다")), qPrintable(verified.output));
    }

    void restoreRefused_data()
    {
        QTest::addColumn<bool>("folderHasFile");
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("said");
        QTest::newRow("into a folder that is not empty")
            << true << false << QStringLiteral("복원할 폴더가 비어 있지 않습니다: ");
        QTest::newRow("a damaged backup") << false << true << QStringLiteral("문제가 있는 백업은 복원하지 않습니다.");
    }
    void restoreRefused()
    {
        QFETCH(bool, folderHasFile);
        QFETCH(bool, damaged);
        QFETCH(QString, said);
        QTemporaryDir folder;
        const QString newRoot = folder.filePath(QStringLiteral("clinic"));
        // A file written into the target makes it non-empty before the restore.
        if (folderHasFile)
            QVERIFY(writeFile(QDir(newRoot).filePath(QStringLiteral("memo.txt")), "the clinic's own"));
        QString backup = m_backup;
        if (damaged) {
            backup = folder.filePath(QStringLiteral("damaged.tar.gz"));
            // A changed database makes the backup fail verification, which restore must respect.
            QVERIFY(damageBackup(Damage::FileChanged, m_backup, backup));
        }
        const Run restored = qamdb({QStringLiteral("restore"), QStringLiteral("--from"), backup, QStringLiteral("--root"), newRoot});
        // Any positive exit code counts as a refusal.
        QVERIFY(restored.exitCode > 0);
        QVERIFY2(restored.output.contains(said), qPrintable(restored.output));
        // A refused restore leaves a non-empty folder as it was, and creates no folder otherwise.
        if (folderHasFile)
            QCOMPARE(filesIn(newRoot), QStringList{QStringLiteral("memo.txt")});
        else
            QVERIFY2(!QFileInfo::exists(newRoot), qPrintable(filesIn(newRoot).join(u' ')));
    }

    void scheduledBackupOffUntilConfigured()
    {
        const QString conf = m_work.filePath(QStringLiteral("unconfigured.conf"));
        // A configuration with a clinic root but no [backup] section.
        QVERIFY(writeFile(conf, QStringLiteral("[clinic]\nroot=%1\n").arg(m_clinic.root()).toUtf8()));
        const Run run = qamdb({QStringLiteral("backup"), QStringLiteral("--scheduled")}, conf);
        // An unconfigured schedule exits with 0, not as an error. Its whole output is the one line
        // naming the configuration file.
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.output, QStringLiteral("백업 폴더가 설정되지 않았습니다. %1 의 [backup] folder 를 적으십시오.\n").arg(conf));
    }

    void scheduledBackupKeepsTheNewest()
    {
        const QString folder = m_work.filePath(QStringLiteral("daily"));
        QVERIFY(QDir().mkpath(folder));
        const QString conf = m_work.filePath(QStringLiteral("qamchart.conf"));
        // keep=2, while the loop below runs three times.
        QVERIFY(writeFile(conf, QStringLiteral("[clinic]\nroot=%1\n[backup]\nfolder=%2\nkeep=2\n")
                                    .arg(m_clinic.root(), folder)
                                    .toUtf8()));
        QStringList made;
        // Names are gathered across runs in the order they first appear, so made lists the backups
        // oldest first.
        for (int run = 0; run < 3; ++run) {
            const Run scheduled = qamdb({QStringLiteral("backup"), QStringLiteral("--scheduled")}, conf);
            QVERIFY2(scheduled.exitCode == 0, qPrintable(scheduled.output));
            const QStringList now = filesIn(folder);
            for (const QString &name : now)
                if (!made.contains(name))
                    made.append(name);
        }
        QCOMPARE(made.size(), 3);
        for (const QString &name : std::as_const(made))
            QVERIFY2(QRegularExpression(QStringLiteral("^qamchart-\\d{8}-\\d{6}\\.tar\\.gz$")).match(name).hasMatch(),
                     qPrintable(name));
        // The name-sorted listing must equal the two newest in creation order.
        QCOMPARE(filesIn(folder), made.mid(1)); // the oldest went
        // The newest backup kept still passes verification.
        const Run verified = qamdb({QStringLiteral("backup"), QStringLiteral("--verify"), QDir(folder).filePath(made.last())});
        QVERIFY2(verified.exitCode == 0, qPrintable(verified.output));
    }
};

QTEST_GUILESS_MAIN(TestClinicBackup)
#include "tst_clinicbackup.moc"
