#include "SetupLoader.h"

#include "RecordLayer.h"
#include "Setup.h"
#include "data/engine/Database.h"
#include "data/engine/DatabaseServer.h"
#include "data/engine/Query.h"
#include "data/engine/TableRecordSet.h"
#include "core/seams/Messages.h"

#include <QElapsedTimer>

#include <array>

namespace qam {

namespace {
constexpr int firstFee = 40;
constexpr int lastFee = 100;
constexpr int generations = 5;

using FeeTable = std::array<std::array<double, generations>, lastFee - firstFee + 1>;
FeeTable feePrices{};
FeeTable feeStarts{};
// The fee rows could not be read because the server did not answer: they are read again when first asked for.
bool feesAwaitServer = false;

QString &setupPath()
{
    static QString path = QStringLiteral("c:\\qam\\setup.mdb");
    return path;
}

bool validFee(int fee, int generation)
{
    return fee >= firstFee && fee <= lastFee && generation >= 1 && generation <= generations;
}

bool readSetupTable()
{
    Database db;
    if (!db.open(setupDatabasePath(), Database::Mode::ReadOnly))
        return false;
    Query rows(db);
    if (!rows.exec(QStringLiteral("select code, nm from setup where code <= ? order by code, rowid"), {Setup::lastCode}))
        return false;
    // Rows come in code order, so of two rows with one code the later one wins.
    while (rows.next()) {
        const int code = rows.value(0).toInt();
        if (code >= Setup::firstCode && code <= Setup::lastCode)
            Setup::setText(code, rows.text(1));
    }
    return true;
}

// The special fee rows; the database's error when they cannot be read.
EngineError readSpecialFees()
{
    // One range read over the "zx" codes instead of a seek per fee number: the same rows, one statement.
    Database db;
    Query rows(db);
    if (!db.open(MediDb(), Database::Mode::ReadOnly)
        || !rows.exec(QStringLiteral("select code, jk1, jk2, jk3, jk4, jk5, price11, price12, price13, price14, price15 "
                                     "from medi where code >= 'zx' and code < 'zy'")))
        return db.error();
    while (rows.next()) {
        const QString code = rows.text(0);
        bool ok = false;
        const int fee = code.mid(2).toInt(&ok);
        if (!ok || fee < firstFee || fee > lastFee || code.compare(QStringLiteral("zx%1").arg(fee), Qt::CaseInsensitive))
            continue;
        for (int j = 1; j <= generations; ++j) {
            feeStarts[fee - firstFee][j - 1] = leadingNumber(rows.text(j));
            feePrices[fee - firstFee][j - 1] = rows.value(generations + j).toDouble();
        }
    }
    return db.error();
}

void readFeesOnceServerAnswers()
{
    // Asked at most every few seconds: a fee is looked up many times over, and each try waits for the server.
    static QElapsedTimer lastTry;
    if (!feesAwaitServer || (lastTry.isValid() && lastTry.elapsed() < 10000))
        return;
    lastTry.start();
    feesAwaitServer = isServerUnreachable(readSpecialFees().number);
}
} // namespace

namespace {
QString &workstationServer()
{
    static QString server;
    return server;
}
} // namespace

bool LoadSetupTable()
{
    Setup::clear();
    return readSetupTable();
}

bool WriteSetupValue(int code, const QString &value, QString *error)
{
    if (code < Setup::firstCode || code > Setup::lastCode) {
        *error = QStringLiteral("설정 코드는 %1에서 %2까지입니다: %3").arg(Setup::firstCode).arg(Setup::lastCode).arg(code);
        return false;
    }
    Database setup;
    TableRecordSet rows(setup);
    if (setup.open(setupDatabasePath(), Database::Mode::ReadWrite) && rows.open(QStringLiteral("setup"))
        && setup.beginTransaction(true)) {
        setup.execute(QStringLiteral("delete from setup where code = ?"), {code});
        if (!value.isEmpty()) {
            rows.addNew();
            rows.setValue(QStringLiteral("Code"), code);
            rows.setValue(QStringLiteral("Nm"), value);
            rows.update();
        }
        setup.finishTransaction();
    }
    if (setup.error().isSet())
        *error = setup.error().description.trimmed();
    return !setup.error().isSet();
}

void setWorkstationServer(const QString &connection)
{
    workstationServer() = connection.trimmed();
}

QString setupDatabasePath()
{
    return setupPath();
}

void setSetupDatabasePath(const QString &configuredPath)
{
    setupPath() = configuredPath;
}

bool LoadSetup()
{
    Setup::clear();
    feePrices = {};
    feeStarts = {};
    feesAwaitServer = false;
    if (!readSetupTable()) {
        showMessage(QStringLiteral("'C:\\QAM\\SETUP.MDB'를 확인 하세요."));
        return false;
    }
    // A clinic of several workstations names its database server; every database but this configuration is
    // then read and written there.
    // A workstation's settings file may name the server instead.
    const QString server = workstationServer().isEmpty() ? Setup::text(Setup::DatabaseServerCode) : workstationServer();
    if (!server.isEmpty())
        DatabaseServer::setConnection(server);
    // A clinic without a fee database configured has no special fee rows to read; one configured but missing
    // or unreadable is worth the message. A server that does not answer is named once, by the start-up check of
    // the databases, and the fees are read when it answers.
    if (!MediDb().isEmpty()) {
        const EngineError error = readSpecialFees();
        feesAwaitServer = isServerUnreachable(error.number);
        if (error.isSet() && !feesAwaitServer)
            showMessage(QStringLiteral("'수가자료'를 확인 하세요."));
    }
    return true;
}

double FeePrice(int fee, int generation)
{
    readFeesOnceServerAnswers();
    return validFee(fee, generation) ? feePrices[fee - firstFee][generation - 1] : 0.0;
}

double FeeGenerationStart(int fee, int generation)
{
    readFeesOnceServerAnswers();
    return validFee(fee, generation) ? feeStarts[fee - firstFee][generation - 1] : 0.0;
}

} // namespace qam
