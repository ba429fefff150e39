/*
 * Exercises the data engine on both back ends: each case runs once for every row
 * TempClinic::addEngineRows adds, and ENGINE_CLINIC gives a clinic for that engine. Database opens
 * a file or schema, Query runs bound SQL, and TableRecordSet seeks and walks a table through a
 * named index; the cases check what these see and what they refuse. Helpers make a disease-code
 * database, read one name through a fresh read-only handle, and write through a separate libpq or
 * sqlite3 connection. The engine's kept connections must therefore notice changes they did not
 * make. Cases about files on disk skip on the server.
 */
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"
#include "data/engine/LikePattern.h"
#include "data/engine/Query.h"
#include "data/engine/TableRecordSet.h"
#include "data/catalogue/Schema.h"
#include "data/engine/ConnectionPool.h"
#include "data/engine/DatabaseServer.h"
#include "data/engine/PgConnections.h"
#include "support/TempClinic.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <libpq-fe.h>
#include <sqlite3.h>

using namespace qam;

// Every case runs on both engines: the clinic's SQLite files and a PostgreSQL server of the tests' own.
class TestEngine : public QObject {
    Q_OBJECT

    static bool onServer() { return TempClinic::onServer(); }

    // A disease-code database holding the given (code, Korean name) rows.
    QString diseaseDb(TempClinic &clinic, const QList<QPair<QString, QString>> &rows)
    {
        // Makes db/Dis.mdb with the Dis schema and inserts each pair with kwa set to 1. The
        // results of the inserts are not checked, and a failed open gives an empty path.
        const QString path = clinic.createDatabase(QStringLiteral("db/Dis.mdb"), QStringLiteral("Dis"));
        Database db;
        if (!db.open(path, Database::Mode::ReadWrite))
            return {};
        for (const auto &[code, name] : rows)
            db.execute(QStringLiteral("insert into dis (code, nmk, kwa) values (?, ?, 1)"), {code, name});
        return path;
    }

    static QString nameOf(const QString &path, const QString &code)
    {
        Database db;
        TableRecordSet rows(db);
        if (!db.open(path, Database::Mode::ReadOnly) || !rows.open("dis") || !rows.setIndex("Code") || !rows.seek({code}))
            return QStringLiteral("<none>");
        return rows.value("nmk").toString();
    }

    // Another program's write, through a connection of its own.
    static void writeAsAnotherProgram(const QString &path, const char *sql)
    {
        if (DatabaseServer::isServer()) {
            // Opens a libpq connection of its own and sets the search path to the schema the
            // engine maps this path to, so the bare table names in sql reach the same tables. Only
            // statements that return no rows pass the PGRES_COMMAND_OK check.
            PGconn *other = PQconnectdb(DatabaseServer::connection().toUtf8().constData());
            QCOMPARE(PQstatus(other), CONNECTION_OK);
            const QByteArray statements = "SET search_path TO " + DatabaseServer::schemaFor(path).toUtf8() + ", public; " + sql;
            PGresult *result = PQexec(other, statements.constData());
            QCOMPARE(PQresultStatus(result), PGRES_COMMAND_OK);
            PQclear(result);
            PQfinish(other);
            return;
        }
        sqlite3 *other = nullptr;
        // A raw sqlite3 handle outside the engine's pool. The 5000 ms busy timeout lets it wait
        // out a lock the engine still holds instead of failing at once.
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_busy_timeout(other, 5000);
        QCOMPARE(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }

private slots:
    void initTestCase_data() { TempClinic::addEngineRows(); }

    // Connections and their statements are kept between opens, yet every read sees the file as it is now.
    void keptConnectionsSeeOtherProgramsCommits()
    {
        ENGINE_CLINIC(clinic);
        const QString path = diseaseDb(clinic, {{"J00", "감기"}});
        QCOMPARE(nameOf(path, "J00"), QStringLiteral("감기"));
        // The count of open connections after the first read; the second read must reuse a
        // connection and leave the count unchanged.
        const int open = onServer() ? PgConnections::openCount() : ConnectionPool::openCount();
        QCOMPARE(nameOf(path, "J00"), QStringLiteral("감기"));
        QCOMPARE(onServer() ? PgConnections::openCount() : ConnectionPool::openCount(), open); // served again
        // The other connection's commit must reach a read that a kept connection serves.
        writeAsAnotherProgram(path, "update dis set nmk = '급성 비인두염' where code = 'J00'");
        QCOMPARE(nameOf(path, "J00"), QStringLiteral("급성 비인두염"));
        // A query left open on one handle does not hide the commit from the next open.
        Database reader;
        QVERIFY(reader.open(path, Database::Mode::ReadOnly));
        // This query is stepped once and left unfinished while the insert below commits elsewhere.
        Query query(reader);
        QVERIFY(query.exec("select nmk from dis") && query.next());
        writeAsAnotherProgram(path, "insert into dis (code, nmk, kwa) values ('I10', '고혈압', 1)");
        QCOMPARE(nameOf(path, "I10"), QStringLiteral("고혈압"));
    }

    void aFileCreatedLaterIsFoundAndAReplacedOneReadAfresh()
    {
        // The case renames and removes database files, which the server does not have.
        if (onServer())
            QSKIP("files on a disk");
        ENGINE_CLINIC(clinic);
        const QString path = clinic.path("chart/Cht2701.mdb");
        Database db;
        QVERIFY(!db.open(path, Database::Mode::ReadOnly)); // next month's chart: not there yet
        QCOMPARE(db.error().number, EngineErrorNumber::FileNotFound);
        // The chart folder may not exist in a fresh clinic; mkpath makes it.
        QVERIFY(QFileInfo::exists(QFileInfo(path).path()) || QDir().mkpath(QFileInfo(path).path()));
        // Only Schema::createDatabase makes the file. Open never creates one, as
        // missingFileIsAnErrorAndNeverCreated checks.
        QVERIFY(Schema::createDatabase(db, path, "Dis"));
        db.close();
        QVERIFY(db.open(path, Database::Mode::ReadWrite));
        QCOMPARE(db.execute("insert into dis (code, nmk, kwa) values ('J00', '감기', 1)"), 1);
        db.close();
        QCOMPARE(nameOf(path, "J00"), QStringLiteral("감기"));

        // Restored from a backup: another file under the same name.
        const QString replacement = clinic.path("chart/restored.mdb");
        Database other;
        QVERIFY(Schema::createDatabase(other, replacement, "Dis"));
        other.close();
        // The replacement holds J00 under another name, so the name read back shows whether the
        // old file or the new one is served.
        writeAsAnotherProgram(replacement, "insert into dis (code, nmk, kwa) values ('J00', '복원된 이름', 1)");
        // A restore takes the old file's write-ahead log with it; the program still holds the old file open.
        QVERIFY(QFile::remove(path));
        // Results not checked, since either file may be absent.
        QFile::remove(path + "-wal");
        QFile::remove(path + "-shm");
        QVERIFY(QFile::rename(replacement, path));
        // The file is looked at again at most once a second, not on every read.
        QTRY_COMPARE_WITH_TIMEOUT(nameOf(path, "J00"), QStringLiteral("복원된 이름"), 3000);

        QVERIFY(QFile::remove(path)); // and removed: an error, not the old contents any more
        QTRY_COMPARE_WITH_TIMEOUT(nameOf(path, "J00"), QStringLiteral("<none>"), 3000);
    }

    void missingFileIsAnErrorAndNeverCreated()
    {
        ENGINE_CLINIC(clinic);
        Database db;
        // A configured c:\qam\db path maps to the clinic's db folder. The file is not there, and
        // the failed open must not create it.
        QVERIFY(!db.open(QStringLiteral("c:\\qam\\db\\Nowhere.mdb"), Database::Mode::ReadWrite));
        QCOMPARE(db.error().number, EngineErrorNumber::FileNotFound);
        QVERIFY(db.error().description.contains(QStringLiteral("Nowhere")));
        QVERIFY(!QFileInfo::exists(clinic.path(QStringLiteral("db/Nowhere.mdb"))));
    }

    void configuredPathsMapToTheClinicRoot()
    {
        ENGINE_CLINIC(clinic);
        diseaseDb(clinic, {});
        Database db;
        // Windows prefix, backslashes, other case and no extension, as a clinic's configuration writes them.
        QVERIFY2(db.open(QStringLiteral("C:\\QAM\\DB\\dis"), Database::Mode::ReadOnly), qPrintable(db.error().description));
        if (onServer()) {
            // On the server the path names a schema instead: here the folder and the file,
            // lower-cased and joined by an underscore, give db_dis.
            QCOMPARE(DatabaseServer::schemaFor(QStringLiteral("C:\\QAM\\DB\\dis")), QStringLiteral("db_dis"));
            return;
        }
        // canonicalFilePath settles case and links, so both sides name the same file.
        QCOMPARE(QFileInfo(db.localPath()).canonicalFilePath(),
                 QFileInfo(clinic.path(QStringLiteral("db/Dis.mdb"))).canonicalFilePath());
    }

    void seekIgnoresCaseAndWalksForwardInIndexOrder()
    {
        ENGINE_CLINIC(clinic);
        // The rows are added out of order; the Code index orders them A1, B1, B2, C1.
        const QString path = diseaseDb(clinic, {{"C1", "셋"}, {"B2", "둘b"}, {"A1", "하나"}, {"B1", "둘a"}});
        Database db;
        QVERIFY(db.open(path, Database::Mode::ReadOnly));
        TableRecordSet rows(db);
        QVERIFY(rows.open(QStringLiteral("dis")));
        QVERIFY(rows.setIndex(QStringLiteral("code")));

        // The lower-case b1 finds B1, and the walk from there goes on in index order to the end.
        QVERIFY(rows.seek(QStringLiteral("b1")));
        QVERIFY(!rows.noMatch());
        QStringList walked;
        for (; !rows.eof(); rows.moveNext())
            walked << rows.value(QStringLiteral("CODE")).toString();
        QCOMPARE(walked, (QStringList{"B1", "B2", "C1"}));

        // A missing key fails the seek yet leaves the row on the next greater key, with noMatch
        // set. A key past every row leaves eof.
        QVERIFY(!rows.seek(QStringLiteral("B3")));
        QVERIFY(rows.noMatch());
        QCOMPARE(rows.value(QStringLiteral("Code")).toString(), QStringLiteral("C1")); // the walk starts there
        QVERIFY(!rows.seek(QStringLiteral("Z9")));
        QVERIFY(rows.eof());
    }

    // A walk longer than the server's pages goes on page after page in index order, with equal keys in the order
    // added; a new seek in the middle of a later page starts afresh.
    void longWalksCrossPagesInIndexOrder()
    {
        ENGINE_CLINIC(clinic);
        QList<QPair<QString, QString>> diseases;
        for (int i = 200; i >= 1; --i)
            diseases.append({QStringLiteral("K%1").arg(i / 2, 3, 10, QChar('0')), QString::number(i)});
        const QString path = diseaseDb(clinic, diseases);
        Database db;
        QVERIFY(db.open(path, Database::Mode::ReadOnly));
        TableRecordSet rows(db);
        QVERIFY(rows.open(QStringLiteral("dis")) && rows.setIndex(QStringLiteral("code")));

        QVERIFY(rows.seek(QStringLiteral("k000")));
        QStringList walked;
        for (; !rows.eof(); rows.moveNext())
            walked << rows.value(QStringLiteral("code")).toString() + u'/' + rows.value(QStringLiteral("nmk")).toString();
        QCOMPARE(walked.size(), 200);
        QCOMPARE(walked.first(), QStringLiteral("K000/1"));
        QCOMPARE(walked.at(1), QStringLiteral("K001/3")); // added before K001/2
        QCOMPARE(walked.at(2), QStringLiteral("K001/2"));
        // Each Knnn for n from 1 to 99 sits at places 2n − 1 and 2n, so place 150 is the second
        // K075 row, named 150.
        QCOMPARE(walked.at(150), QStringLiteral("K075/150"));
        QCOMPARE(walked.last(), QStringLiteral("K100/200"));

        // K010 is at place 19; a hundred moves reach place 119, the first K060 row.
        QVERIFY(rows.seek(QStringLiteral("K010")));
        for (int i = 0; i < 100; ++i)
            rows.moveNext();
        QCOMPARE(rows.value(QStringLiteral("code")).toString(), QStringLiteral("K060"));
        // K099 was added as 199 and then 198, and K100/200 follows them.
        QVERIFY(rows.seek(QStringLiteral("K099")));
        walked.clear();
        for (; !rows.eof(); rows.moveNext())
            walked << rows.value(QStringLiteral("nmk")).toString();
        QCOMPARE(walked, (QStringList{"199", "198", "200"}));
    }

    void unknownIndexSetsTheError()
    {
        ENGINE_CLINIC(clinic);
        const QString path = diseaseDb(clinic, {{"A1", "하나"}});
        Database db;
        QVERIFY(db.open(path, Database::Mode::ReadOnly));
        TableRecordSet rows(db);
        QVERIFY(rows.open(QStringLiteral("Dis")));
        // An unknown index or table fails and leaves its number in the Database's error.
        // clearError empties the error between the two checks.
        QVERIFY(!rows.setIndex(QStringLiteral("Nowhere")));
        QCOMPARE(db.error().number, EngineErrorNumber::NotAnIndex);
        db.clearError();
        QVERIFY(!rows.open(QStringLiteral("NoTable")));
        QCOMPARE(db.error().number, EngineErrorNumber::TableNotFound);
    }

    void editWritesOnlyTheFieldsSet()
    {
        ENGINE_CLINIC(clinic);
        const QString path = diseaseDb(clinic, {{"A1", "하나"}});
        Database db;
        QVERIFY(db.open(path, Database::Mode::ReadWrite));
        TableRecordSet rows(db);
        QVERIFY(rows.open(QStringLiteral("Dis")) && rows.setIndex(QStringLiteral("Code")) && rows.seek("A1"));
        // Only Nme is set between edit and update, so the update must leave Nmk as stored.
        QVERIFY(rows.edit());
        QVERIFY(rows.setValue(QStringLiteral("Nme"), QStringLiteral("One")));
        QVERIFY(rows.update());
        QVERIFY(rows.seek("A1"));
        QCOMPARE(rows.value("Nmk").toString(), QStringLiteral("하나"));
        QCOMPARE(rows.value("Nme").toString(), QStringLiteral("One"));
        // remove deletes the current row, so the same seek then fails.
        QVERIFY(rows.remove());
        QVERIFY(!rows.seek("A1"));
    }

    void boundValuesAndLikePatterns_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // Each typed text goes through likePattern with a % added after it, which makes it a
        // prefix search. Only the star keeps a wildcard meaning, here matching both the _ and the
        // x, and 100% must not reach 1000 화상.
        QTest::newRow("apostrophe") << "O'Brien" << QStringList{"O'Brien 증후군"};
        QTest::newRow("percent is literal") << "100%" << QStringList{"100% 화상"};
        QTest::newRow("underscore is literal") << "a_b" << QStringList{"a_b 염"};
        QTest::newRow("star is the wildcard") << "a*b" << QStringList{"a_b 염", "axb 염"};
        QTest::newRow("backslash is literal") << "c\\d" << QStringList{"c\\d 증"};
        // Bound as a value, the text with its quotes stays text and matches nothing.
        QTest::newRow("injection stays text") << "' or 1=1 --" << QStringList{};
        QTest::newRow("ascii ignores case") << "O'BRIEN" << QStringList{"O'Brien 증후군"};
    }

    void boundValuesAndLikePatterns()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        ENGINE_CLINIC(clinic);
        const QString path = diseaseDb(clinic, {{"X1", "O'Brien 증후군"},
                                                {"X2", "100% 화상"},
                                                {"X3", "1000 화상"},
                                                {"X4", "a_b 염"},
                                                {"X5", "axb 염"},
                                                {"X6", "c\\d 증"}});
        Database db;
        QVERIFY(db.open(path, Database::Mode::ReadOnly));
        Query query(db);
        // The escape clause must follow the LIKE operand directly, so it is appended right after
        // the placeholder. order by nmk gives the expected lists their order.
        QVERIFY2(query.exec(QStringLiteral("select nmk from dis where nmk like ?") + likeEscapeClause
                                + QStringLiteral(" order by nmk"),
                            {likePattern(typed) + QStringLiteral("%")}),
                 qPrintable(db.error().description));
        QStringList names;
        while (query.next())
            names << query.text(QStringLiteral("NMK"));
        QCOMPARE(names, found);
    }

    void equalityIgnoresCase()
    {
        ENGINE_CLINIC(clinic);
        const QString path = diseaseDb(clinic, {{"J00", "급성 비인두염"}});
        Database db;
        QVERIFY(db.open(path, Database::Mode::ReadOnly));
        Query query(db);
        QVERIFY(query.exec(QStringLiteral("select * from dis where code = ?"), {QStringLiteral("j00")}));
        QVERIFY(query.next());
        QCOMPARE(query.text(QStringLiteral("nmk")), QStringLiteral("급성 비인두염"));
    }

    void rollbackDiscardsAndErrorsCarryNumbers()
    {
        ENGINE_CLINIC(clinic);
        const QString path = diseaseDb(clinic, {});
        Database db;
        QVERIFY(db.open(path, Database::Mode::ReadWrite));
        // true asks for a write transaction. The rollback must discard the insert made in it and
        // leave the count at 0.
        QVERIFY(db.beginTransaction(true));
        QCOMPARE(db.execute(QStringLiteral("insert into dis (code) values (?)"), {QStringLiteral("A1")}), 1);
        QVERIFY(db.rollback());
        Query query(db);
        QVERIFY(query.exec(QStringLiteral("select count(*) as n from dis")) && query.next());
        QCOMPARE(query.value(QStringLiteral("n")).toInt(), 0);

        // A failing statement returns -1 and leaves a positive error number and a description that
        // names the table.
        QCOMPARE(db.execute(QStringLiteral("select * from nowhere")), -1);
        QVERIFY(db.error().number > 0);
        QVERIFY(db.error().description.contains(QStringLiteral("nowhere")));
    }

    // Another workstation holding the write lock: the wait ends after the busy timeout with a clear message.
    void aHeldWriteLockEndsInTheBusyMessage()
    {
        ENGINE_CLINIC(clinic);
        const QString path = diseaseDb(clinic, {});
        PGconn *server = nullptr;
        sqlite3 *file = nullptr;
        // A connection outside the engine holds the lock. On the server it is an open transaction
        // with an advisory lock keyed on hashtext of db_dis, the schema the Dis database maps to.
        // On SQLite it is a BEGIN IMMEDIATE that keeps the file's write lock.
        if (onServer()) {
            server = PQconnectdb(DatabaseServer::connection().toUtf8().constData());
            PQclear(PQexec(server, "BEGIN"));
            PQclear(PQexec(server, "SELECT pg_advisory_xact_lock(hashtext('db_dis'))"));
        } else {
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &file, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_exec(file, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        Database db;
        QVERIFY(db.open(path, Database::Mode::ReadWrite));
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!db.beginTransaction(true));
        // The wait must last between 4 and 10 seconds: the engine waits out its busy timeout
        // rather than failing at once, and stops before the upper bound.
        QVERIFY2(waited.elapsed() >= 4000 && waited.elapsed() < 10000, qPrintable(QString::number(waited.elapsed())));
        // Both engines report the same number 5 and a message that the database is locked. The
        // failed begin must leave no transaction open.
        QCOMPARE(db.error().number, 5);
        QVERIFY2(db.error().description.contains(QStringLiteral("잠겨 있습니다")), qPrintable(db.error().description));
        QVERIFY(!db.inTransaction());
        // Ending the other session, or closing the handle, drops its transaction and the lock with
        // it, so the next begin succeeds.
        if (server)
            PQfinish(server);
        if (file)
            sqlite3_close(file);
        QVERIFY(db.beginTransaction(true)); // free again
        QVERIFY(db.commit());
    }

    void readOnlyHandleRefusesWrites()
    {
        ENGINE_CLINIC(clinic);
        const QString path = diseaseDb(clinic, {{"A1", "하나"}});
        Database db;
        QVERIFY(db.open(path, Database::Mode::ReadOnly));
        TableRecordSet rows(db);
        QVERIFY(rows.open(QStringLiteral("Dis")) && rows.setIndex("Code") && rows.seek("A1"));
        // edit itself is allowed on a read-only handle. Only update is refused, with ReadOnly, and
        // a plain execute of a delete fails too.
        QVERIFY(rows.edit());
        rows.setValue(QStringLiteral("Nmk"), QStringLiteral("바뀜"));
        QVERIFY(!rows.update());
        QCOMPARE(db.error().number, EngineErrorNumber::ReadOnly);
        QVERIFY(db.execute(QStringLiteral("delete from dis")) < 0);
    }

    // The current row's values are what the table holds now: read by rowid after a seek that read only the
    // place, and again after a write on the connection changed them under the walk.
    void currentRowValuesFollowWritesOnTheConnection()
    {
        ENGINE_CLINIC(clinic);
        const QString path = diseaseDb(clinic, {{"A1", "하나"}, {"B2", "둘"}});
        Database db;
        QVERIFY(db.open(path, Database::Mode::ReadWrite));
        TableRecordSet rows(db);
        QVERIFY(rows.open(QStringLiteral("Dis")) && rows.setIndex("Code"));
        // PlaceOnly seeks without reading the row, yet value still gives B2's name, read from the
        // table when asked.
        QVERIFY(rows.seek(QStringLiteral("b2"), TableRecordSet::Read::PlaceOnly));
        QCOMPARE(rows.value(QStringLiteral("Nmk")).toString(), QStringLiteral("둘"));

        QVERIFY(rows.seek(QStringLiteral("A1")));
        // This update goes through the same Database rather than the record set, while the record
        // set stands on A1.
        QVERIFY(db.execute(QStringLiteral("update dis set nmk = '바뀜' where code = 'A1'")) == 1);
        bool isNull = true;
        // text with an isNull out-parameter reads the new value and clears the flag.
        QCOMPARE(rows.text(rows.fieldIndex(QStringLiteral("Nmk")), &isNull), QStringLiteral("바뀜"));
        QVERIFY(!isNull);

        // After a place-only seek, edit, setValue and update, the written value reads back at once
        // and the row stays A1.
        QVERIFY(rows.seek(QStringLiteral("A1"), TableRecordSet::Read::PlaceOnly) && rows.edit());
        QVERIFY(rows.setValue(QStringLiteral("Nmk"), QStringLiteral("셋")) && rows.update());
        QCOMPARE(rows.value(QStringLiteral("Nmk")).toString(), QStringLiteral("셋"));
        QCOMPARE(rows.value(QStringLiteral("Code")).toString(), QStringLiteral("A1"));
        QVERIFY(rows.moveNext()); // the walk goes on in index order
        QCOMPARE(rows.value(QStringLiteral("Code")).toString(), QStringLiteral("B2"));
    }

    // A read-only open may be served by the connection the program writes the file through; it still writes
    // nothing, by any route.
    void readOnlyOpenSharingTheWritersConnectionRefusesWrites()
    {
        ENGINE_CLINIC(clinic);
        const QString path = diseaseDb(clinic, {{"A1", "하나"}});
        const void *writer = nullptr;
        {
            Database db;
            QVERIFY(db.open(path, Database::Mode::ReadWrite));
            // The connection that served the write, kept by pointer. The read-only open below must
            // get the same one, so the engine keeps it after this Database goes out of scope.
            writer = onServer() ? static_cast<const void *>(db.serverConnection()) : db.handle();
            QVERIFY(db.execute(QStringLiteral("update dis set nmk = '둘' where code = 'A1'")) == 1);
        }
        Database db;
        QVERIFY(db.open(path, Database::Mode::ReadOnly));
        QCOMPARE(onServer() ? static_cast<const void *>(db.serverConnection()) : db.handle(), writer);
        // Writes in several shapes: data changes, two kinds of begin (the second with odd spacing
        // and case) and schema changes. Each must fail through execute with ReadOnly, and through
        // Query::exec too.
        const QStringList writes{"delete from dis", "insert into dis (code) values ('B1')", "BEGIN IMMEDIATE",
                                 "  begin   exclusive", "create table t (a)", "drop index dis_code"};
        for (const QString &sql : writes) {
            db.clearError();
            QVERIFY2(db.execute(sql) < 0, qPrintable(sql));
            QCOMPARE(db.error().number, EngineErrorNumber::ReadOnly);
            Query query(db);
            QVERIFY2(!query.exec(sql), qPrintable(sql));
        }
        // A write transaction is refused as well, yet the update made earlier through the shared
        // connection reads back.
        QVERIFY(!db.beginTransaction(true));
        Query rows(db);
        QVERIFY(rows.exec(QStringLiteral("select nmk from dis where code = 'A1'")) && rows.next());
        QCOMPARE(rows.text(QStringLiteral("nmk")), QStringLiteral("둘"));
        QVERIFY(db.beginTransaction(false)); // a plain read transaction is allowed
        QVERIFY(db.commit());
    }
    // A table's layout is what its own database gives for it: a database laid out otherwise is not taken for one
    // alike, a column another connection adds is seen at the next open, and the row number never shows as a
    // field. A query names its columns before its first row.
    void layoutsAreReadFromTheTableItself()
    {
        ENGINE_CLINIC(clinic);
        // Both files start from the same Dis schema; only wider gains a column.
        const QString plain = clinic.createDatabase(QStringLiteral("db/Plain.mdb"), QStringLiteral("Dis"));
        const QString wider = clinic.createDatabase(QStringLiteral("db/Wider.mdb"), QStringLiteral("Dis"));
        {
            Database db;
            QVERIFY(db.open(wider, Database::Mode::ReadWrite));
            QVERIFY(db.execute(QStringLiteral("alter table dis add column extra text")) >= 0);
        }
        // Names are compared lower-cased, so only the names and their order count, not their case.
        const auto lowered = [](const QStringList &names) {
            QStringList lower;
            for (const QString &name : names)
                lower << name.toLower();
            return lower;
        };
        const auto fieldsOf = [&](Database &db) {
            TableRecordSet rows(db);
            return rows.open(QStringLiteral("Dis")) ? lowered(rows.fieldNames()) : QStringList{QStringLiteral("<none>")};
        };
        Database plainDb, widerDb;
        QVERIFY(plainDb.open(plain, Database::Mode::ReadOnly) && widerDb.open(wider, Database::Mode::ReadOnly));
        const QStringList plainFields = fieldsOf(plainDb);
        QVERIFY2(plainFields.contains(QStringLiteral("nmk")) && !plainFields.contains(QStringLiteral("extra")),
                 qPrintable(plainFields.join(u',')));
        // The wider table reads as the plain one with extra appended, so its layout came from its
        // own file and not from the table opened first.
        QCOMPARE(fieldsOf(widerDb), plainFields + QStringList{QStringLiteral("extra")});
        for (const QStringList &fields : {plainFields, fieldsOf(widerDb)})
            QVERIFY(!fields.contains(QStringLiteral("rowid")) && !fields.contains(PgConnections::rowidColumn()));

        // Another connection to the same database changes the table while this one holds its layout.
        Database writer;
        QVERIFY(writer.open(plain, Database::Mode::ReadWrite));
        // The writer must be a separate connection, so the change comes from outside the handle
        // that holds the layout.
        QVERIFY(onServer() ? writer.serverConnection() != plainDb.serverConnection() : writer.handle() != plainDb.handle());
        QVERIFY(writer.execute(QStringLiteral("alter table dis add column later text")) >= 0);
        // The next record set opened on plainDb sees the added column at the end.
        QCOMPARE(fieldsOf(plainDb), plainFields + QStringList{QStringLiteral("later")});
        Query query(plainDb);
        QVERIFY(query.exec(QStringLiteral("select * from dis")));
        // columnNames is filled right after exec, before any next. column finds LATER in another
        // case, at the last place, whose index equals the plain field count.
        QCOMPARE(lowered(query.columnNames()), plainFields + QStringList{QStringLiteral("later")});
        QCOMPARE(query.column(QStringLiteral("LATER")), int(plainFields.size()));
    }
};

QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
