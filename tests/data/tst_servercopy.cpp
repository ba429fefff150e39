#include "codedata/DiseaseCodes.h"
#include "codedata/FeeItems.h"
#include "core/DatabaseCheck.h"
#include "core/Setup.h"
#include "core/store/CertificateStore.h"
#include "core/store/PhraseStore.h"
#include "data/engine/DatabaseServer.h"
#include "data/engine/PgConnections.h"
#include "data/migration/ServerCopy.h"
#include "framework/chart/ChartHistory.h"
#include "framework/patient/PatientIdentification.h"
#include "search/PatientSearches.h"
#include "support/DemoFixture.h"
#include "support/PgTestServer.h"
#include "support/ScriptedMessages.h"

#include <QDirIterator>
#include <QTest>
#include <libpq-fe.h>

using namespace qam;

namespace {
// What the windows read from a clinic, as texts: patients found, a patient's visits and chart history, the
// takings of a month, the disease and fee searches, the phrases and the next certificate number.
QStringList readings()
{
    QStringList read;
    for (const PatientListRow &row : NameIndex(PatientField::Name, QStringLiteral("김"), true))
        read << row.code + u' ' + row.name + u' ' + row.address;
    for (const PatientListRow &row : NameIndex(PatientField::Chart, QStringLiteral("10001"), false))
        read << row.code + u' ' + row.id;
    const QVector<Visit> visits = LoadVisitHistory(QStringLiteral("100001"));
    for (const Visit &visit : visits)
        read << visit.date + u' ' + QString::number(visit.tprice);
    for (const HistoryRow &row : ChartHistoryRows(QStringLiteral("202612"), QStringLiteral("100001"), visits, {1, 0, 0}))
        read << QStringList(row.text.begin(), row.text.end()).join(u'|');
    const Payments payments = PaymentsOf(QDate(2026, 11, 1), QDate(2026, 11, 30), {});
    read << QString::number(payments.rows.size()) + u' ' + QString::number(payments.received);
    DiseaseSearch diseases;
    diseases.nameKo = QStringLiteral("염");
    for (const DiseaseRow &row : SearchDiseases(DiseaseField::NameKo, diseases))
        read << row.code + u' ' + row.nameKo;
    FeeSearch fees;
    fees.code = QStringLiteral("aa1");
    for (const FeeRow &row : SearchFeeItems(FeeTrigger::Code, fees, FeeGrid::Items).rows)
        read << row.code + u' ' + row.nameKo + u' ' + row.prices.join(u',');
    for (const Phrase &phrase : LoadPhrases())
        read << phrase.code + u' ' + phrase.text;
    read << NextCertificateNumber(QStringLiteral("2026-12-13"), QStringLiteral("02"));
    return read;
}
} // namespace

// The demo clinic moved onto a PostgreSQL server: every database and row there, and the windows' reads the same
// as from the files.
class TestServerCopy : public QObject {
    Q_OBJECT

private slots:
    void demoClinicCopiedAndReadAlike()
    {
        DemoFixture clinic;
        QString error;
        QVERIFY2(clinic.create(&error), qPrintable(error));
        const QString server = PgTestServer::instance().createDatabase();
        QVERIFY2(!server.isEmpty(), qPrintable(PgTestServer::instance().error()));
        const QStringList fromFiles = readings();
        QVERIFY(fromFiles.size() > 100);

        int files = 0;
        for (QDirIterator it(clinic.root(), {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext(); it.next())
            ++files;
        const QVector<CopiedDatabase> copied = CopyClinicToServer(server);
        QCOMPARE(copied.size(), files - 1); // all but the configuration
        qint64 rows = 0;
        for (const CopiedDatabase &database : copied) {
            QVERIFY2(database.ok(), qPrintable(database.file + u' ' + database.problem));
            for (const CopiedTable &table : database.tables) {
                QCOMPARE(table.serverRows, table.fileRows);
                rows += table.serverRows;
            }
        }
        QVERIFY(rows > 10000);

        DatabaseServer::setConnection(server);
        QCOMPARE(readings(), fromFiles);
        QVERIFY(CheckDatabases().isEmpty());
        // A database missing on the server is named by the check.
        PGconn *admin = PgConnections::lease(server, &error);
        PQclear(PgConnections::run(admin, QStringLiteral("DROP SCHEMA db_holiday CASCADE")));
        PgConnections::release(admin);
        const QList<DatabaseProblem> problems = CheckDatabases();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().code, int(Setup::HolidayDbCode));
        QVERIFY2(problems.first().problem.contains(QStringLiteral("db_holiday")), qPrintable(problems.first().problem));

        // Copying again leaves what is on the server alone.
        ScriptedMessages messages;
        messages.allowUnexpected();
        const QVector<CopiedDatabase> again = CopyClinicToServer(server);
        QVERIFY(std::all_of(again.begin(), again.end(), [](const CopiedDatabase &database) {
            return database.file.endsWith(QStringLiteral("Holiday.mdb"), Qt::CaseInsensitive) ? database.ok() : !database.ok();
        }));
        DatabaseServer::setConnection(QString());
        PgConnections::closeIdle();
        PgTestServer::instance().dropDatabase(server);
    }
};

QTEST_GUILESS_MAIN(TestServerCopy)
#include "tst_servercopy.moc"
