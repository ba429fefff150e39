#include "core/DatabaseCheck.h"
#include "core/Setup.h"
#include "core/SetupLoader.h"
#include "data/engine/ConnectionPool.h"
#include "data/engine/Database.h"
#include "data/engine/DatabaseServer.h"
#include "data/engine/Query.h"
#include "data/engine/TableRecordSet.h"
#include "support/DemoFixture.h"
#include "support/PgTestServer.h"
#include "support/ScriptedMessages.h"
#include "support/TempClinic.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace qam;

namespace {
struct ConfiguredDatabase {
    int code;
    const char *configured; // as a clinic writes it
    const char *file;       // under the root
    const char *database;   // the catalogue's logical database
};

// Every database the configuration names, at the paths a clinic writes (one without its extension).
const ConfiguredDatabase clinicDatabases[] = {
    {20, "c:\\qam\\db\\Post.mdb", "db/Post.mdb", "Post"},
    {21, "c:\\qam\\db\\Johap.mdb", "db/Johap.mdb", "Johap"},
    {22, "c:\\qam\\db\\Dis.mdb", "db/Dis.mdb", "Dis"},
    {23, "c:\\qam\\db\\Medi.mdb", "db/Medi.mdb", "Medi"},
    {24, "c:\\qam\\db\\Holiday.mdb", "db/Holiday.mdb", "Holiday"},
    {25, "c:\\qam\\db\\Select.mdb", "db/Select.mdb", "Select"},
    {26, "C:\\QAM\\DB\\PERSON.MDB", "db/Person.mdb", "Person"},
    {27, "c:\\qam\\db\\Reserve.mdb", "db/Reserve.mdb", "reserve"},
    {44, "c:\\qam\\db\\Vaccine", "db/Vaccine.mdb", "Vaccine"},
    {49, "c:\\qam\\db\\Diagnose.mdb", "db/Diagnose.mdb", "Diagnose"},
};

// A clinic with every configured database present with its tables, and the folders of the yearly lists and
// the monthly charts; returns the setup rows that name them, for a test to break before writing them.
QList<QPair<int, QString>> createClinic(const TempClinic &clinic)
{
    QList<QPair<int, QString>> rows{{28, "c:\\qam\\db\\List"}, {30, "c:\\qam\\chart\\Cht"}};
    for (const ConfiguredDatabase &d : clinicDatabases) {
        clinic.createDatabase(QString::fromLatin1(d.file), QString::fromLatin1(d.database));
        rows.append({d.code, QString::fromLatin1(d.configured)});
    }
    QDir().mkpath(clinic.path("chart"));
    return rows;
}

void writeSetup(const TempClinic &clinic, const QList<QPair<int, QString>> &rows)
{
    Database db;
    QVERIFY(db.open(clinic.createDatabase("setup.mdb", "Setup"), Database::Mode::ReadWrite));
    for (const auto &[code, value] : rows)
        QCOMPARE(db.execute("insert into setup (code, nm) values (?, ?)", {code, value}), 1);
}

void execute(const QString &path, const QString &sql)
{
    Database db;
    QVERIFY(db.open(path, Database::Mode::ReadWrite));
    QVERIFY2(db.execute(sql) >= 0, qPrintable(db.error().description));
}

// Overwrites the last page of a database file, as a failing disk does: the first page, which names the tables,
// stays whole.
void damageLastPage(const QString &path)
{
    constexpr qint64 page = 4096;
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.size() >= 4 * page);
    QVERIFY(file.seek(file.size() - page));
    QCOMPARE(file.write(QByteArray(page, char(0xA5))), page);
}

// `qamdb check` on the clinic: its exit code, with what it wrote in `output`.
int runCheck(const QString &root, QString *output)
{
    QProcess qamdb;
    qamdb.setProcessChannelMode(QProcess::MergedChannels);
    qamdb.start(QStringLiteral(QAMDB), {QStringLiteral("check"), QStringLiteral("--root"), root});
    if (!qamdb.waitForFinished(120000))
        return -1;
    *output = QString::fromUtf8(qamdb.readAll());
    return qamdb.exitStatus() == QProcess::NormalExit ? qamdb.exitCode() : -1;
}
} // namespace

class TestDatabaseCheck : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Setup::clear(); }

    void brokenSetups_data()
    {
        QTest::addColumn<int>("code");       // the setting to break
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("problem"); // empty: the check finds nothing

        QTest::newRow("all in place, paths in any case and without extension") << 0 << "" << "";
        QTest::newRow("setup row absent") << 26 << "no row" << "설정이 없습니다.";
        QTest::newRow("file missing") << 49 << "delete file" << "파일이 없습니다.";
        QTest::newRow("path names a folder") << 22 << "folder" << "파일이 아니라 폴더입니다.";
        QTest::newRow("not a database") << 26 << "garbage" << "데이타베이스 파일이 아닙니다. (오류 26)";
        QTest::newRow("a table missing") << 24 << "drop ps" << "테이블이 없습니다: ps";
        QTest::newRow("empty file has no tables") << 49 << "empty" << "테이블이 없습니다: Diagnose, sel";
        QTest::newRow("yearly lists' folder missing") << 28 << "c:\\qam\\lists\\List" << "폴더가 없습니다.";
        QTest::newRow("monthly charts' folder missing") << 30 << "c:\\qam\\nowhere\\Cht" << "폴더가 없습니다.";
        QTest::newRow("monthly charts' folder in another case") << 30 << "C:\\QAM\\CHART\\Cht" << "";
        QTest::newRow("a prefix that is a folder of its own") << 28 << "c:\\qam\\chart\\" << "";
    }

    void brokenSetups()
    {
        QFETCH(int, code);
        QFETCH(QString, breakage);
        QFETCH(QString, problem);
        TempClinic clinic;
        QList<QPair<int, QString>> rows = createClinic(clinic);
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto &r) { return r.first == code; });
        if (breakage == "no row") {
            rows.erase(row);
        } else if (breakage.startsWith("c:", Qt::CaseInsensitive)) {
            row->second = breakage;
        } else if (!breakage.isEmpty()) {
            const auto *d = std::find_if(std::begin(clinicDatabases), std::end(clinicDatabases),
                                         [&](const ConfiguredDatabase &c) { return c.code == code; });
            const QString file = clinic.path(QString::fromLatin1(d->file));
            if (breakage != "drop ps")
                QVERIFY(QFile::remove(file));
            if (breakage == "folder")
                QVERIFY(QDir().mkpath(file));
            if (breakage == "garbage" || breakage == "empty") {
                QFile text(file);
                QVERIFY(text.open(QIODevice::WriteOnly));
                if (breakage == "garbage")
                    text.write(QByteArray("Standard Jet DB, as the old program left it. ").repeated(40));
            }
            if (breakage == "drop ps")
                execute(file, "drop table ps");
        }
        writeSetup(clinic, rows);
        QVERIFY(LoadSetup());

        const QList<DatabaseProblem> problems = CheckDatabases();
        if (problem.isEmpty()) {
            QVERIFY2(problems.isEmpty(), qPrintable(DatabaseProblemsText(problems)));
            return;
        }
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().code, code);
        QCOMPARE(problems.first().problem, problem);
        QCOMPARE(problems.first().path, breakage == "no row" ? QString() : Setup::text(code));
    }

    void oneMessageListsEverySettingItsPathAndTheProblem()
    {
        TempClinic clinic;
        QList<QPair<int, QString>> rows = createClinic(clinic);
        rows.removeIf([](const auto &r) { return r.first == 21; });
        QVERIFY(QFile::remove(clinic.path("db/Person.mdb")));
        writeSetup(clinic, rows);
        QVERIFY(LoadSetup());

        ScriptedMessages messages;
        messages.allowUnexpected();
        QCOMPARE(ReportDatabaseProblems().size(), 2);
        QCOMPARE(messages.shown().size(), 1);
        const Message &shown = messages.shown().first();
        QCOMPARE(shown.icon, MessageIcon::Warning);
        const QString person = QStringLiteral("[26] 환자 자료 (PersonDb)\n    C:\\QAM\\DB\\PERSON.MDB → %1\n    파일이 없습니다.")
                                   .arg(clinic.path("DB/PERSON.MDB")); // the name looked for
        QVERIFY2(shown.text.contains(person), qPrintable(shown.text));
        QVERIFY2(shown.text.contains("[21] 보험자 (JohapDb)\n    (없음)\n    설정이 없습니다."), qPrintable(shown.text));
        QVERIFY(!shown.text.contains("[22]"));
    }

    void nothingWrongShowsNoMessage()
    {
        TempClinic clinic;
        writeSetup(clinic, createClinic(clinic));
        QVERIFY(LoadSetup());
        ScriptedMessages messages; // any message fails the test
        QVERIFY(ReportDatabaseProblems().isEmpty());
        QVERIFY(messages.shown().isEmpty());
    }

    // What the engine says when SQLite fails reaches the user: Korean, with SQLite's result code as number.
    void engineErrorsReadKoreanAndKeepTheirNumber_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("not a database") << "garbage" << 26 << "데이타베이스 파일이 아닙니다.";
        // Refused by the engine before SQLite runs it (the connection may be the one the program writes through).
        QTest::newRow("write on a read-only open") << "read-only" << int(EngineErrorNumber::ReadOnly)
                                                   << "읽기 전용 데이타베이스에는 쓸 수 없습니다.";
        QTest::newRow("database locked by another writer") << "locked" << 5 << "데이타베이스가 잠겨 있습니다.";
        QTest::newRow("no such table keeps the name") << "no table" << 1 << "'nowhere' 테이블을 찾을 수 없습니다.";
        QTest::newRow("no such column keeps the name") << "no column" << 1 << "'nocolumn' 필드를 찾을 수 없습니다.";
    }

    void engineErrorsReadKoreanAndKeepTheirNumber()
    {
        QFETCH(QString, failure);
        QFETCH(int, number);
        QFETCH(QString, description);
        TempClinic clinic;
        const QString path = clinic.createDatabase("db/Dis.mdb", "Dis");
        if (failure == "garbage") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        }
        Database writer; // holds the write lock for the "locked" row
        if (failure == "locked") {
            QVERIFY(writer.open(path, Database::Mode::ReadWrite));
            QVERIFY(writer.beginTransaction(true));
            QCOMPARE(writer.execute("insert into dis (code) values ('A1')"), 1);
        }
        Database db;
        QVERIFY(db.open(path, failure == "read-only" ? Database::Mode::ReadOnly : Database::Mode::ReadWrite));
        const QString sql = failure == "no table"    ? "select * from nowhere"
                            : failure == "no column" ? "select nocolumn from dis"
                                                     : "insert into dis (code) values ('B1')";
        QCOMPARE(db.execute(sql), -1);
        QCOMPARE(db.error().number, number);
        QVERIFY2(db.error().description.startsWith(description), qPrintable(db.error().description));
        // Messages append the number to the description; the blank keeps them apart.
        QVERIFY(db.error().description.endsWith(u' '));
    }

    // A file damaged past its first pages opens and shows every table: only SQLite's quick check, which reads
    // every page, finds it, for the fixed databases and for each file of the monthly charts alike.
    void damagedFilesAreFound_data()
    {
        QTest::addColumn<QString>("file"); // the file damaged, under the root; empty for none
        QTest::newRow("every file whole") << "";
        QTest::newRow("the patients' database") << "db/Person.mdb";
        QTest::newRow("a monthly chart") << "chart/Cht2611.mdb";
    }

    void damagedFilesAreFound()
    {
        QFETCH(QString, file);
        DemoFixture clinic;
        QString error;
        QVERIFY2(clinic.create(&error), qPrintable(error));
        ConnectionPool::closeIdle(); // the last connection to a file writes its log back into it
        if (!file.isEmpty()) {
            QVERIFY(QFile::exists(clinic.file(file)));
            QVERIFY(!QFile::exists(clinic.file(file + QStringLiteral("-wal"))));
            damageLastPage(clinic.file(file));
        }
        QVERIFY2(CheckDatabases().isEmpty(), qPrintable(DatabaseProblemsText(CheckDatabases())));

        QString output;
        const int exitCode = runCheck(clinic.root(), &output);
        if (file.isEmpty()) {
            QCOMPARE(exitCode, 0);
            QVERIFY2(output.contains(QStringLiteral("이상 없습니다.")), qPrintable(output));
            return;
        }
        QCOMPARE(exitCode, 1);
        const QString named = QStringLiteral("'%1' 파일이 손상되었습니다: ").arg(file);
        QVERIFY2(output.contains(named), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("문제 1건")), qPrintable(output));
        // SQLite's first finding follows, without its heading.
        const QString finding = output.section(named, 1).section(u'\n', 0, 0);
        QVERIFY2(!finding.trimmed().isEmpty() && !finding.contains(QStringLiteral("***")), qPrintable(output));
    }

    // On a server, a role that may not read a table is told so, not that the table is missing; the engine's
    // error for such a table is a refusal.
    void aRoleWithoutRightsIsToldFromAMissingTable_data()
    {
        QTest::addColumn<QString>("sql");     // run by the server's superuser after the role was given every right
        QTest::addColumn<QString>("refused"); // a table the engine must refuse to open
        QTest::addColumn<QString>("problem");
        QTest::newRow("no SELECT on a table") << "REVOKE SELECT ON db_diagnose.sel FROM %1" << "sel"
                                              << "권한이 없습니다: sel";
        QTest::newRow("no USAGE on the schema") << "REVOKE USAGE ON SCHEMA db_diagnose FROM %1" << "Diagnose"
                                                << "권한이 없습니다: Diagnose, sel";
        QTest::newRow("one table missing, one refused")
            << "DROP TABLE db_diagnose.sel; REVOKE SELECT ON db_diagnose.diagnose FROM %1" << "Diagnose"
            << "테이블이 없습니다: sel; 권한이 없습니다: Diagnose";
    }

    void aRoleWithoutRightsIsToldFromAMissingTable()
    {
        QFETCH(QString, sql);
        QFETCH(QString, refused);
        QFETCH(QString, problem);
        TempClinic clinic(TempClinic::Engine::Postgres);
        QVERIFY2(clinic.isReady(), qPrintable(clinic.error()));
        writeSetup(clinic, createClinic(clinic));
        QVERIFY(LoadSetup());
        static int roles = 0;
        const QString role = QStringLiteral("reader%1").arg(++roles);
        QString grants = QStringLiteral("CREATE ROLE %1 LOGIN;").arg(role);
        for (const ConfiguredDatabase &d : clinicDatabases) {
            const QString schema = DatabaseServer::schemaFor(QString::fromLatin1(d.configured));
            grants += QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2; GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2;")
                          .arg(schema, role);
        }
        PgTestServer &server = PgTestServer::instance();
        QVERIFY2(server.execute(clinic.serverConnection(), grants + sql.arg(role)), qPrintable(server.error()));
        QString asRole = clinic.serverConnection();
        asRole.replace(QStringLiteral("user=qam"), QStringLiteral("user=") + role);
        QVERIFY(asRole != clinic.serverConnection());
        DatabaseServer::setConnection(asRole);

        const QList<DatabaseProblem> problems = CheckDatabases();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().code, int(Setup::DiagnoseDbCode));
        QCOMPARE(problems.first().problem, problem);
        Database db;
        QVERIFY(db.open(Setup::text(Setup::DiagnoseDbCode), Database::Mode::ReadOnly));
        TableRecordSet rows(db);
        QVERIFY(!rows.open(refused));
        QCOMPARE(db.error().number, int(EngineErrorNumber::PermissionDenied));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseCheck)
#include "tst_databasecheck.moc"
