/*
 * Runs qamdb's backup and restore commands, printing each step through say, which Backup::Create
 * and Backup::Restore also take as their progress callback. A backup sets ClinicPaths' root and
 * loads that clinic's setup before writing one file; the scheduled form takes its folder and root
 * from the machine's configuration and prunes old backups only after a new one is written. A
 * restore refuses a connection string with a password or a non-empty folder, verifies the backup
 * before restoring it, then runs the caller's clinic check on the new root.
 */
#include "QamdbBackup.h"

#include "core/SetupLoader.h"
#include "core/backup/ClinicBackup.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/DatabaseServer.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

namespace qam {

namespace {
const QString rootOption = QStringLiteral("root");
const QString toOption = QStringLiteral("to");
const QString verifyOption = QStringLiteral("verify");
const QString scheduledOption = QStringLiteral("scheduled");
const QString fromOption = QStringLiteral("from");
const QString serverOption = QStringLiteral("server");

void say(const QString &line)
{
    // One stream serves the whole run, and Qt::endl flushes after each line, so progress shows
    // while a long backup or restore is still working.
    static QTextStream stream(stdout);
    stream << line << Qt::endl;
}

int backupClinic(const QString &root, const QString &file)
{
    // The root is set first, and a failed LoadSetup returns 1 before Backup::Create is called, so
    // no backup file is begun.
    ClinicPaths::setRoot(root);
    say(QStringLiteral("백업합니다: %1").arg(ClinicPaths::root()));
    if (!LoadSetup()) {
        say(QStringLiteral("백업하지 못했습니다: 진료실의 설정을 읽을 수 없습니다."));
        return 1;
    }
    const Backup::Outcome written = Backup::Create(file, say);
    if (!written.ok()) {
        say(QStringLiteral("백업하지 못했습니다: %1").arg(written.error));
        return 1;
    }
    say(QStringLiteral("백업했습니다: %1 (파일 %2개, %3바이트)").arg(file).arg(written.files).arg(written.bytes));
    return 0;
}

int scheduledBackup(const QCommandLineParser &parser)
{
    const Backup::Schedule schedule = Backup::ReadSchedule();
    // Off until the machine's administrator names a folder: the timer runs on every installation.
    if (schedule.folder.isEmpty()) {
        say(QStringLiteral("백업 폴더가 설정되지 않았습니다. %1 의 [backup] folder 를 적으십시오.")
                .arg(Backup::systemConfigPath()));
        return 0;
    }
    // A --root given on the command line wins over the configuration's root; an empty result fails
    // with 1, unlike a missing folder, which gives 0.
    const QString root = parser.isSet(rootOption) ? parser.value(rootOption) : schedule.root;
    if (root.isEmpty()) {
        say(QStringLiteral("진료실 폴더가 설정되지 않았습니다. %1 의 [clinic] root 를 적으십시오.")
                .arg(Backup::systemConfigPath()));
        return 1;
    }
    // Pruning happens only after the new backup succeeded, so a failing backup never leaves the
    // folder with fewer copies; each removed file is reported.
    if (const int failed = backupClinic(root, Backup::ScheduledFile(schedule.folder)); failed != 0)
        return failed;
    for (const QString &removed : Backup::RemoveOldBackups(schedule.folder, schedule.keep))
        say(QStringLiteral("  오래된 백업을 지웠습니다: %1").arg(removed));
    return 0;
}

// Prints what the check of a backup found; whether it is sound.
bool reportCheck(const Backup::Check &check, const QString &file)
{
    say(QStringLiteral("백업을 확인합니다: %1").arg(file));
    if (!check.error.isEmpty()) {
        say(check.error);
        return false;
    }
    for (const QString &problem : check.problems)
        say(QStringLiteral("  ") + problem);
    say(check.ok() ? QStringLiteral("이상 없습니다: 파일 %1개").arg(check.files)
                   : QStringLiteral("문제 %1건").arg(check.problems.size()));
    return check.ok();
}

int verifyBackup(const QString &file)
{
    Backup::Unpacked unpacked;
    return reportCheck(Backup::Verify(file, unpacked), file) ? 0 : 1;
}

// Unpacks and checks the backup inside the new root (so its files are moved, not copied), then restores it.
Backup::Outcome verifiedRestore(const QString &file, const QString &newRoot, const QString &server)
{
    Backup::Unpacked unpacked(newRoot);
    if (!reportCheck(Backup::Verify(file, unpacked), file))
        return {QStringLiteral("문제가 있는 백업은 복원하지 않습니다.")};
    say(QStringLiteral("복원합니다: %1").arg(newRoot));
    return Backup::Restore(unpacked, newRoot, server, say);
}

int restore(const QString &file, const QString &newRoot, const QString &server, const std::function<int()> &checkClinic)
{
    // As for qamdb copy --switch: the configuration keeps the connection in the clear.
    if (DatabaseServer::namesPassword(server)) {
        say(QStringLiteral("암호가 든 연결 문자열은 설정에 적지 않습니다. 암호는 ~/.pgpass 에 두십시오."));
        return 2;
    }
    if (!Backup::isEmptyOrMissing(newRoot)) {
        say(QStringLiteral("복원할 폴더가 비어 있지 않습니다: %1").arg(newRoot));
        return 2;
    }
    // This is noted before mkpath so that a failed restore removes only a folder this run created;
    // QDir::rmdir removes only an empty directory, so a folder still holding unpacked files stays.
    const bool made = !QFileInfo::exists(newRoot);
    if (!QDir().mkpath(newRoot)) {
        say(QStringLiteral("'%1' 폴더를 만들 수 없습니다.").arg(newRoot));
        return 1;
    }
    const Backup::Outcome restored = verifiedRestore(file, newRoot, server);
    if (!restored.ok()) {
        say(restored.error);
        if (made)
            QDir().rmdir(newRoot);
        return 1;
    }
    say(QStringLiteral("복원했습니다: %1 (파일 %2개)").arg(newRoot).arg(restored.files));
    // The new root becomes current so that checkClinic runs against the restored clinic; its
    // result is the command's exit code.
    ClinicPaths::setRoot(newRoot);
    return checkClinic();
}
} // namespace

void AddBackupOptions(QCommandLineParser &parser)
{
    parser.addOption({toOption, QStringLiteral("backup: 진료실을 백업할 새 파일. ledger: 발급대장의 마지막 날(연-월-일)."),
                      QStringLiteral("FILE")});
    parser.addOption({verifyOption, QStringLiteral("backup: 백업 파일을 풀어 목록과 데이타베이스를 확인합니다."),
                      QStringLiteral("FILE")});
    parser.addOption({scheduledOption,
                      QStringLiteral("backup: 시스템 설정의 백업 폴더에 백업하고 오래된 백업을 지웁니다.")});
    parser.addOption({fromOption,
                      QStringLiteral("restore: 복원할 백업 파일. 빈 새 폴더(--root)로 복원하고, 서버 진료실의 백업은 "
                                     "--server 의 빈 데이타베이스로 복원합니다. ledger: 발급대장의 첫날(연-월-일)."),
                      QStringLiteral("FILE")});
}

int RunBackupCommand(QCommandLineParser &parser, const std::function<int()> &checkClinic)
{
    const QStringList commands = parser.positionalArguments();
    // Positional arguments must match exactly, so "backup" followed by anything else is not this
    // command and gets -1; within backup, --verify is tried before --scheduled, and both before
    // --root with --to.
    if (commands == QStringList{QStringLiteral("backup")}) {
        if (parser.isSet(verifyOption))
            return verifyBackup(parser.value(verifyOption));
        if (parser.isSet(scheduledOption))
            return scheduledBackup(parser);
        if (parser.isSet(rootOption) && parser.isSet(toOption))
            return backupClinic(parser.value(rootOption), parser.value(toOption));
    } else if (commands == QStringList{QStringLiteral("restore")}) {
        if (parser.isSet(fromOption) && parser.isSet(rootOption))
            return restore(parser.value(fromOption), parser.value(rootOption), parser.value(serverOption), checkClinic);
    } else {
        return -1;
    }
    // This is reached when backup or restore lacks the options it needs; showHelp prints the usage
    // and exits the process with code 2, so no value is returned.
    parser.showHelp(2);
}

} // namespace qam
