// An installed program finds its clinic through the settings files, asks the user when there is none, keeps to one
// program per desktop, keeps patient data from other accounts, and lets the clinic's settings be changed with qamdb.
#include "app/FirstStartWindow.h"
#include "app/SingleInstance.h"
#include "core/FileModes.h"
#include "core/InstalledSettings.h"
#include "core/archive/CertificateArchive.h"
#include "data/engine/ClinicPaths.h"
#include "support/DemoFixture.h"
#include "support/ScriptedMessages.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace qam;
using Source = InstalledSettings::Source;

namespace {
// Writes the clinic's root, and its server when one is given, to an INI file; QSettings writes the
// values out when it goes out of scope.
void writeRoot(const QString &file, const QString &root, const QString &server = {})
{
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(QStringLiteral("clinic/root"), root);
    if (!server.isEmpty())
        settings.setValue(QStringLiteral("clinic/server"), server);
}

struct QamdbRun {
    // -1 until a run has set it.
    int exitCode = -1;
    QString output;
};

QamdbRun qamdb(const QStringList &arguments)
{
    QProcess process;
    // Standard error is merged into the output, so the refusal messages can be checked in it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(QAMDB), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}
} // namespace

class TestInstalledClinic : public QObject {
    Q_OBJECT

    QTemporaryDir m_settings;
    QString systemFile() const { return m_settings.filePath(QStringLiteral("system.conf")); }
    QString userFile() const { return m_settings.filePath(QStringLiteral("user/qamchart.conf")); }

private slots:
    // Points both settings-file variables at files in m_settings before any test runs; the tests
    // write those files and expect findClinic to read them.
    void initTestCase()
    {
        qputenv("QAMCHART_SYSTEM_CONF", systemFile().toUtf8());
        qputenv("QAMCHART_USER_CONF", userFile().toUtf8());
    }

    // Removes both files after each test, so no row or test sees settings left over from the one
    // before.
    void cleanup()
    {
        QFile::remove(systemFile());
        QFile::remove(userFile());
    }

    void theClinicIsFoundInOrder_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("root");
        QTest::addColumn<int>("source");
        // The order is command line, environment, user file, system file; each row sets the
        // sources from one step down and expects the highest one set to win.
        QTest::newRow("command line over all") << "/c" << "/e" << "/u" << "/s" << "/c" << int(Source::CommandLine);
        QTest::newRow("environment over files") << "" << "/e" << "/u" << "/s" << "/e" << int(Source::Environment);
        QTest::newRow("user file over system file") << "" << "" << "/u" << "/s" << "/u" << int(Source::UserFile);
        QTest::newRow("system file alone") << "" << "" << "" << "/s" << "/s" << int(Source::SystemFile);
        QTest::newRow("nothing configured") << "" << "" << "" << "" << "" << int(Source::Nothing);
    }

    void theClinicIsFoundInOrder()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, environment);
        QFETCH(QString, user);
        QFETCH(QString, system);
        QFETCH(QString, root);
        QFETCH(int, source);
        // Only the user file is given a server, so the server is expected only when the clinic was
        // found there.
        if (!user.isEmpty())
            writeRoot(userFile(), user, QStringLiteral("service=user"));
        if (!system.isEmpty())
            writeRoot(systemFile(), system);
        const InstalledSettings::Clinic found = InstalledSettings::findClinic(commandLine, environment);
        QCOMPARE(found.root, root);
        QCOMPARE(int(found.source), source);
        QCOMPARE(found.server, found.source == Source::UserFile ? QStringLiteral("service=user") : QString());
    }

    void theUsersChoiceIsRememberedWithoutAPassword()
    {
        QString error;
        // A connection string with a password is refused, the error points to ~/.pgpass, and no
        // user file is written.
        QVERIFY(!InstalledSettings::rememberClinic(QStringLiteral("/srv/clinic"), QStringLiteral("host=db password=x"), &error));
        QVERIFY(error.contains(QStringLiteral("~/.pgpass")));
        QVERIFY(!QFile::exists(userFile()));
        QVERIFY2(InstalledSettings::rememberClinic(QStringLiteral("/srv/clinic"), QStringLiteral("service=qam"), &error),
                 qPrintable(error));
        // With empty command line and environment, the remembered choice is what findClinic finds.
        const InstalledSettings::Clinic found = InstalledSettings::findClinic({}, {});
        QCOMPARE(found.root, QStringLiteral("/srv/clinic"));
        QCOMPARE(found.server, QStringLiteral("service=qam"));
    }

    void theFirstStartWindowOffersTheDemoAFolderAndAServer()
    {
        QTemporaryDir place;
        const QString demo = place.filePath(QStringLiteral("demo"));
        ScriptedMessages messages;
        {
            FirstStartWindow window(demo);
            QCOMPARE(window.demoButton->text(), QStringLiteral("데모 병원으로 시작"));
            QCOMPARE(window.folderButton->text(), QStringLiteral("병원 폴더 선택"));
            QCOMPARE(window.serverButton->text(), QStringLiteral("서버에 연결"));
            // A folder without a clinic is refused; a password is never written.
            window.askFolder = [&] { return place.path(); };
            messages.expect(QStringLiteral("병원 설정(setup.mdb)이 없습니다"));
            QTest::mouseClick(window.folderButton, Qt::LeftButton);
            window.askServer = [] { return QStringLiteral("host=db password=x"); };
            messages.expect(QStringLiteral("암호가 든 연결 문자열"));
            QTest::mouseClick(window.serverButton, Qt::LeftButton);
            QVERIFY(messages.allAnswered());
            // After both refusals the window is still unanswered and nothing has been remembered.
            QCOMPARE(window.result(), int(QDialog::Rejected));
            QVERIFY(!QFile::exists(userFile()));

            // The demo button makes the clinic in demo and accepts the window.
            QTest::mouseClick(window.demoButton, Qt::LeftButton);
            QCOMPARE(window.result(), int(QDialog::Accepted));
            QCOMPARE(window.chosen().root, demo);
        }
        // Checked after the window is gone: the demo clinic exists and is remembered as the
        // clinic.
        QVERIFY(QFile::exists(demo + QStringLiteral("/setup.mdb")));
        QCOMPARE(InstalledSettings::findClinic({}, {}).root, demo);
        struct stat folder {};
        QCOMPARE(stat(QFile::encodeName(demo).constData(), &folder), 0);
        // 02770 is the set-group-ID bit with read, write and search for owner and group and
        // nothing for other accounts.
        QCOMPARE(folder.st_mode & 07777, mode_t(02770));

        // The clinic's folder, once made, is a choice of its own.
        QFile::remove(userFile());
        // The folder picked is the demo made above, which now has setup.mdb, so it is accepted
        // even though the window was given another demo path.
        FirstStartWindow again(place.filePath(QStringLiteral("unused")));
        again.askFolder = [&] { return demo; };
        QTest::mouseClick(again.folderButton, Qt::LeftButton);
        QCOMPARE(again.result(), int(QDialog::Accepted));
        QCOMPARE(InstalledSettings::findClinic({}, {}).root, demo);
    }

    void aSecondStartHandsItsPatientOverAndLeaves()
    {
        QTemporaryDir place;
        // A desktop of the test's own, so that no program the developer runs answers.
        qputenv("WAYLAND_DISPLAY", QByteArray("qam-test-") + QByteArray::number(QCoreApplication::applicationPid()));
        // The running side listens first, so the second qamchart finds it on start.
        SingleInstance running;
        QVERIFY(running.listen());
        QSignalSpy handed(&running, &SingleInstance::handedOver);
        QProcess second;
        second.start(QStringLiteral(QAMCHART), {QStringLiteral("--root"), place.path(), QStringLiteral("--chart"),
                                                QStringLiteral("100001")});
        // The second start must pass its --chart value, 100001, as the first argument of
        // handedOver within ten seconds, then exit with code 0.
        QVERIFY(handed.wait(10000));
        QCOMPARE(handed.first().first().toString(), QStringLiteral("100001"));
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
    }

    void newFilesAreTheClinicsOnly()
    {
        // After KeepNewFilesFromOthers, the demo clinic, a file made in it and an archived copy
        // must all be closed to other accounts.
        KeepNewFilesFromOthers();
        DemoFixture clinic;
        QString error;
        QVERIFY2(clinic.create(&error), qPrintable(error));
        // WorldReadable lists the files other accounts can read; on failure they are printed.
        QVERIFY2(WorldReadable(clinic.root()).isEmpty(), qPrintable(WorldReadable(clinic.root()).join(u' ')));
        QFile made(clinic.file(QStringLiteral("made.txt")));
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.close();
        // Neither reading nor writing is open to other accounts.
        QCOMPARE(made.permissions() & (QFile::ReadOther | QFile::WriteOther), QFileDevice::Permissions());

        ArchivedCopy copy;
        copy.file = QStringLiteral("2026/modes.pdf");
        copy.kind = QStringLiteral("02");
        copy.yearNumber = QStringLiteral("2026-0999");
        // A small PDF byte string is enough for Keep to store a copy under the archive folder.
        QVERIFY2(Archive::Keep(QByteArray("%PDF-1.4\n%%EOF\n"), copy, &error), qPrintable(error));
        const QFile kept(QDir(Archive::folder()).filePath(copy.file));
        QCOMPARE(kept.permissions() & QFile::ReadOther, QFileDevice::Permissions());

        // A clinic made before, open to every account, is told so by the check.
        QFile::setPermissions(clinic.file(QStringLiteral("db/Person.mdb")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        // The check must name the problem and the file, here Person.mdb.
        const QamdbRun check = qamdb({QStringLiteral("check"), QStringLiteral("--root"), clinic.root()});
        QVERIFY2(check.output.contains(QStringLiteral("다른 계정도 읽을 수 있는 파일이 있습니다")), qPrintable(check.output));
        QVERIFY2(check.output.contains(QStringLiteral("Person.mdb")), qPrintable(check.output));
    }

    void theSettingsAreReadAndWrittenWithQamdb()
    {
        DemoFixture clinic;
        QString error;
        QVERIFY2(clinic.create(&error), qPrintable(error));
        const QString root = clinic.root();
        // The listing is tab-separated, as in "의사 면허번호\t54321".
        const QamdbRun list = qamdb({QStringLiteral("setup"), QStringLiteral("list"), QStringLiteral("--root"), root});
        QCOMPARE(list.exitCode, 0);
        QVERIFY2(list.output.contains(QStringLiteral("의사 면허번호\t54321")), qPrintable(list.output));
        QVERIFY2(list.output.contains(QStringLiteral("환자 자료 (PersonDb)")), qPrintable(list.output));

        // Code 391 is set to a path and read back as code, label and value separated by tabs.
        const QamdbRun set = qamdb({QStringLiteral("setup"), QStringLiteral("set"), QStringLiteral("391"),
                                    QStringLiteral("/srv/archive"), QStringLiteral("--root"), root});
        QCOMPARE(set.exitCode, 0);
        const QamdbRun get = qamdb({QStringLiteral("setup"), QStringLiteral("get"), QStringLiteral("391"),
                                    QStringLiteral("--root"), root});
        QCOMPARE(get.output.trimmed(), QStringLiteral("391\t인쇄본 보관 폴더\t/srv/archive"));

        struct Refused {
            QStringList arguments;
            int exitCode;
            QString says;
        };
        // Each refused command must exit with code 2 and say the given text: two connection
        // strings with passwords, a code above 400, a code that is not a number, and remove.
        const Refused refused[] = {
            {{QStringLiteral("set"), QStringLiteral("390"), QStringLiteral("host=db password=s3cret")}, 2,
             QStringLiteral("암호가 든 연결 문자열")},
            {{QStringLiteral("set"), QStringLiteral("390"), QStringLiteral("postgresql://u:s3cret@db/qam")}, 2,
             QStringLiteral("암호가 든 연결 문자열")},
            {{QStringLiteral("set"), QStringLiteral("401"), QStringLiteral("x")}, 2, QStringLiteral("설정 코드는 1에서 400까지")},
            {{QStringLiteral("get"), QStringLiteral("abc")}, 2, QStringLiteral("설정 코드는")},
            {{QStringLiteral("remove"), QStringLiteral("391")}, 2, QStringLiteral("qamdb setup list")},
        };
        for (const Refused &each : refused) {
            const QamdbRun run = qamdb(QStringList{QStringLiteral("setup")} + each.arguments
                                       + QStringList{QStringLiteral("--root"), root});
            QCOMPARE(run.exitCode, each.exitCode);
            QVERIFY2(run.output.contains(each.says), qPrintable(run.output));
        }
        // After the refusals, no password text reached the stored settings.
        QVERIFY(!qamdb({QStringLiteral("setup"), QStringLiteral("list"), QStringLiteral("--root"), root})
                     .output.contains(QStringLiteral("s3cret")));
    }
};

// A full application is made, since FirstStartWindow's buttons are clicked.
QTEST_MAIN(TestInstalledClinic)
#include "tst_installedclinic.moc"
