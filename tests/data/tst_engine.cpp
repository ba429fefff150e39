#include "data/catalogue/TableCatalogue.h"
#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"
#include "data/engine/LikePattern.h"
#include "data/engine/Query.h"
#include "data/engine/TableRecordSet.h"
#include "support/TempClinic.h"

#include <QFileInfo>
#include <QTest>

using namespace qam;

class TestEngine : public QObject {
    Q_OBJECT

    // A disease-code database holding the given (code, Korean name) rows.
    QString diseaseDb(TempClinic &clinic, const QList<QPair<QString, QString>> &rows)
    {
        const QString path = clinic.createDatabase(QStringLiteral("db/Dis.mdb"), QStringLiteral("Dis"));
        Database db;
        if (!db.open(path, Database::Mode::ReadWrite))
            return {};
        for (const auto &[code, name] : rows)
            db.execute(QStringLiteral("insert into dis (code, nmk, kwa) values (?, ?, 1)"), {code, name});
        return path;
    }

private slots:
    void missingFileIsAnErrorAndNeverCreated()
    {
        TempClinic clinic;
        Database db;
        QVERIFY(!db.open(QStringLiteral("c:\\qam\\db\\Nowhere.mdb"), Database::Mode::ReadWrite));
        QCOMPARE(db.error().number, EngineErrorNumber::FileNotFound);
        QVERIFY(db.error().description.contains(QStringLiteral("Nowhere")));
        QVERIFY(!QFileInfo::exists(clinic.path(QStringLiteral("db/Nowhere.mdb"))));
    }

    void configuredPathsMapToTheClinicRoot()
    {
        TempClinic clinic;
        diseaseDb(clinic, {});
        Database db;
        // Windows prefix, backslashes, other case and no extension, as a clinic's configuration writes them.
        QVERIFY2(db.open(QStringLiteral("C:\\QAM\\DB\\dis"), Database::Mode::ReadOnly), qPrintable(db.error().description));
        QCOMPARE(QFileInfo(db.localPath()).canonicalFilePath(),
                 QFileInfo(clinic.path(QStringLiteral("db/Dis.mdb"))).canonicalFilePath());
    }

    void seekIgnoresCaseAndWalksForwardInIndexOrder()
    {
        TempClinic clinic;
        const QString path = diseaseDb(clinic, {{"C1", "셋"}, {"B2", "둘b"}, {"A1", "하나"}, {"B1", "둘a"}});
        Database db;
        QVERIFY(db.open(path, Database::Mode::ReadOnly));
        TableRecordSet rows(db);
        QVERIFY(rows.open(QStringLiteral("dis")));
        QVERIFY(rows.setIndex(QStringLiteral("code")));

        QVERIFY(rows.seek(QStringLiteral("b1")));
        QVERIFY(!rows.noMatch());
        QStringList walked;
        for (; !rows.eof(); rows.moveNext())
            walked << rows.value(QStringLiteral("CODE")).toString();
        QCOMPARE(walked, (QStringList{"B1", "B2", "C1"}));

        QVERIFY(!rows.seek(QStringLiteral("B3")));
        QVERIFY(rows.noMatch());
        QCOMPARE(rows.value(QStringLiteral("Code")).toString(), QStringLiteral("C1")); // the walk starts there
        QVERIFY(!rows.seek(QStringLiteral("Z9")));
        QVERIFY(rows.eof());
    }

    void unknownIndexSetsTheError()
    {
        TempClinic clinic;
        const QString path = diseaseDb(clinic, {{"A1", "하나"}});
        Database db;
        QVERIFY(db.open(path, Database::Mode::ReadOnly));
        TableRecordSet rows(db);
        QVERIFY(rows.open(QStringLiteral("Dis")));
        QVERIFY(!rows.setIndex(QStringLiteral("Nowhere")));
        QCOMPARE(db.error().number, EngineErrorNumber::NotAnIndex);
        db.clearError();
        QVERIFY(!rows.open(QStringLiteral("NoTable")));
        QCOMPARE(db.error().number, EngineErrorNumber::TableNotFound);
    }

    void editWritesOnlyTheFieldsSet()
    {
        TempClinic clinic;
        const QString path = diseaseDb(clinic, {{"A1", "하나"}});
        Database db;
        QVERIFY(db.open(path, Database::Mode::ReadWrite));
        TableRecordSet rows(db);
        QVERIFY(rows.open(QStringLiteral("Dis")) && rows.setIndex(QStringLiteral("Code")) && rows.seek("A1"));
        QVERIFY(rows.edit());
        QVERIFY(rows.setValue(QStringLiteral("Nme"), QStringLiteral("One")));
        QVERIFY(rows.update());
        QVERIFY(rows.seek("A1"));
        QCOMPARE(rows.value("Nmk").toString(), QStringLiteral("하나"));
        QCOMPARE(rows.value("Nme").toString(), QStringLiteral("One"));
        QVERIFY(rows.remove());
        QVERIFY(!rows.seek("A1"));
    }

    void boundValuesAndLikePatterns_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("apostrophe") << "O'Brien" << QStringList{"O'Brien 증후군"};
        QTest::newRow("percent is literal") << "100%" << QStringList{"100% 화상"};
        QTest::newRow("underscore is literal") << "a_b" << QStringList{"a_b 염"};
        QTest::newRow("star is the wildcard") << "a*b" << QStringList{"a_b 염", "axb 염"};
        QTest::newRow("backslash is literal") << "c\\d" << QStringList{"c\\d 증"};
        QTest::newRow("injection stays text") << "' or 1=1 --" << QStringList{};
        QTest::newRow("ascii ignores case") << "O'BRIEN" << QStringList{"O'Brien 증후군"};
    }

    void boundValuesAndLikePatterns()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        TempClinic clinic;
        const QString path = diseaseDb(clinic, {{"X1", "O'Brien 증후군"},
                                                {"X2", "100% 화상"},
                                                {"X3", "1000 화상"},
                                                {"X4", "a_b 염"},
                                                {"X5", "axb 염"},
                                                {"X6", "c\\d 증"}});
        Database db;
        QVERIFY(db.open(path, Database::Mode::ReadOnly));
        Query query(db);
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
        TempClinic clinic;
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
        TempClinic clinic;
        const QString path = diseaseDb(clinic, {});
        Database db;
        QVERIFY(db.open(path, Database::Mode::ReadWrite));
        QVERIFY(db.beginTransaction(true));
        QCOMPARE(db.execute(QStringLiteral("insert into dis (code) values (?)"), {QStringLiteral("A1")}), 1);
        QVERIFY(db.rollback());
        Query query(db);
        QVERIFY(query.exec(QStringLiteral("select count(*) as n from dis")) && query.next());
        QCOMPARE(query.value(QStringLiteral("n")).toInt(), 0);

        QCOMPARE(db.execute(QStringLiteral("select * from nowhere")), -1);
        QVERIFY(db.error().number > 0);
        QVERIFY(db.error().description.contains(QStringLiteral("nowhere")));
    }

    void readOnlyHandleRefusesWrites()
    {
        TempClinic clinic;
        const QString path = diseaseDb(clinic, {{"A1", "하나"}});
        Database db;
        QVERIFY(db.open(path, Database::Mode::ReadOnly));
        TableRecordSet rows(db);
        QVERIFY(rows.open(QStringLiteral("Dis")) && rows.setIndex("Code") && rows.seek("A1"));
        QVERIFY(rows.edit());
        rows.setValue(QStringLiteral("Nmk"), QStringLiteral("바뀜"));
        QVERIFY(!rows.update());
        QCOMPARE(db.error().number, EngineErrorNumber::ReadOnly);
        QVERIFY(db.execute(QStringLiteral("delete from dis")) < 0);
    }
};

QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
