/*
 * Runs the CUPS print wrapper against a private CUPS server from the test support, with the queues
 * clinic, failing, rejecting and stopped. If that server cannot start, the whole case is skipped.
 * initTestCase writes one binary document under a Hangul file name, and every print test sends
 * that file, checking the outcome, the job id, the reason text and, for printed jobs, the exact
 * bytes and arguments the backend received. The slots run in declaration order, so defaultQueue
 * sees the server before any default is set. Its last step leaves stopped as the default, and
 * later tests always name their queue.
 */
#include "core/printing/CupsQueue.h"
#include "support/CupsTestServer.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qam;
using Outcome = Cups::JobResult::Outcome;

// Needed so the outcome enum can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Cups::JobResult::Outcome)

namespace {
// Short follow times where the scheduler settles the job at once (refused, waiting in a stopped queue); longer
// where a backend has to run.
constexpr int ImmediateMs = 1000;
constexpr int BackendMs = 10000;

// A document with every byte value, line ends of both kinds and a header like a PDF's: any conversion or
// re-encoding on the way would change it.
QByteArray documentBytes()
{
    // The header and trailer make 23 bytes; with the 256 single values and 200000 random bytes the
    // document is 200279 bytes long.
    QByteArray bytes = "%PDF-1.4\r\n%\xe2\xe3\xcf\xd3\n";
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value));
    // A fixed seed gives the same bytes on every run, so a failure can be reproduced.
    QRandomGenerator random(20240315);
    for (int i = 0; i < 200000; ++i)
        bytes.append(char(random.bounded(256)));
    return bytes + "\n%%EOF\n";
}
} // namespace

class TestCupsQueue : public QObject {
    Q_OBJECT

    std::unique_ptr<CupsTestServer> m_server;
    // The temporary directory, and the document in it, is removed when the test object is
    // destroyed.
    QTemporaryDir m_files;
    QString m_document;
    QByteArray m_bytes;

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<CupsTestServer>();
        QString error;
        // Skipping in initTestCase skips every test of the case, not just this one.
        if (!m_server->start(&error))
            QSKIP(qPrintable(QStringLiteral("no private CUPS server: ") + error));
        QVERIFY(m_files.isValid());
        m_bytes = documentBytes();
        // A Hangul file name checks that non-ASCII paths reach the scheduler intact.
        m_document = m_files.filePath(QStringLiteral("진단서.pdf"));
        QFile file(m_document);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(m_bytes), m_bytes.size());
    }

    // Releases the server explicitly at the end of the case.
    void cleanupTestCase() { m_server.reset(); }

    // The server starts without a default; the one set last with lpadmin -d is named.
    void defaultQueue()
    {
        QCOMPARE(Cups::defaultQueue(), QString());
        for (const QString &queue : {QStringLiteral("clinic"), QStringLiteral("stopped")}) {
            QString error;
            QVERIFY2(m_server->setDefaultQueue(queue, &error), qPrintable(error));
            QCOMPARE(Cups::defaultQueue(), queue);
        }
    }

    void queues()
    {
        QStringList names = Cups::queues();
        names.sort();
        // Sorted first so the check does not depend on the order queues() lists them in.
        QCOMPARE(names, QStringList({"clinic", "failing", "rejecting", "stopped"}));
    }

    void queueState_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<bool>("accepting");
        // An empty expected part passes for any reason, since every string contains the empty
        // string.
        QTest::addColumn<QString>("reason");   // a part of the reason; empty: any
        QTest::newRow("clinic") << "clinic" << true << false << true << "";
        QTest::newRow("rejecting") << "rejecting" << true << false << false << "기기 점검 중";
        QTest::newRow("failing") << "failing" << true << false << true << "";
        QTest::newRow("stopped") << "stopped" << true << true << true << "토너 없음";
        // An unknown queue reports not existing, not stopped and accepting, and must still carry a
        // reason, checked below.
        QTest::newRow("missing") << "nowhere" << false << false << true << "";
    }
    void queueState()
    {
        QFETCH(QString, queue);
        QFETCH(bool, exists);
        QFETCH(bool, stopped);
        QFETCH(bool, accepting);
        QFETCH(QString, reason);
        const Cups::QueueState state = Cups::queueState(queue);
        QCOMPARE(state.exists, exists);
        QCOMPARE(state.stopped, stopped);
        QCOMPARE(state.accepting, accepting);
        QVERIFY2(state.reason.contains(reason), qPrintable(state.reason));
        if (!exists)
            QVERIFY(!state.reason.isEmpty());
    }

    void printFile_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("followMs");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("reason");   // a part of the reason; empty: any
        QTest::addColumn<bool>("printed");     // the backend received the document
        QTest::newRow("clinic") << "clinic" << 1 << BackendMs << Outcome::Completed << "" << true;
        QTest::newRow("two copies") << "clinic" << 2 << BackendMs << Outcome::Completed << "" << true;
        QTest::newRow("rejecting") << "rejecting" << 1 << ImmediateMs << Outcome::Failed << "기기 점검 중" << false;
        QTest::newRow("jammed") << "failing" << 1 << BackendMs << Outcome::Failed << "용지가 걸렸습니다" << false;
        // A stopped queue takes the job and keeps it, so the outcome is Held rather than Failed,
        // with the queue's reason attached.
        QTest::newRow("stopped") << "stopped" << 1 << ImmediateMs << Outcome::Held << "토너 없음" << false;
        QTest::newRow("missing") << "nowhere" << 1 << ImmediateMs << Outcome::Failed << "" << false;
    }
    void printFile()
    {
        QFETCH(QString, queue);
        QFETCH(int, copies);
        QFETCH(int, followMs);
        QFETCH(Outcome, outcome);
        QFETCH(QString, reason);
        QFETCH(bool, printed);
        const QString title = QStringLiteral("진단서 홍길동");
        // Counting the captures already made lets each row check only its own job, whatever
        // earlier rows printed.
        const int capturedBefore = m_server->captured().size();

        const Cups::JobResult job = Cups::printFile(queue, m_document, title, copies, followMs);

        // The outcome is printed as a number in the message, since the enum has no text form here.
        QVERIFY2(job.outcome == outcome, qPrintable(QStringLiteral("outcome %1: %2").arg(int(job.outcome)).arg(job.reason)));
        QVERIFY2(job.reason.contains(reason), qPrintable(job.reason));
        if (outcome == Outcome::Failed)
            QVERIFY(!job.reason.isEmpty());
        // A printed job adds exactly one capture; a refused, held or failed job adds none.
        QCOMPARE(m_server->captured().size(), capturedBefore + (printed ? 1 : 0));
        if (!printed)
            return;
        QVERIFY(job.jobId > 0);
        QFile paper(m_server->capturedFile(job.jobId));
        QVERIFY2(paper.open(QIODevice::ReadOnly), qPrintable(paper.fileName()));
        // A byte-for-byte match shows the file reached the backend with no conversion.
        QVERIFY(paper.readAll() == m_bytes);
        // The backend's arguments: job id, user, title, copies, options, file.
        const QStringList arguments = m_server->backendArguments(job.jobId);
        // At least five arguments are required because index 4 is read below; the user at index 1
        // is not checked.
        QVERIFY2(arguments.size() >= 5, qPrintable(arguments.join(QLatin1Char('|'))));
        QCOMPARE(arguments.at(0), QString::number(job.jobId));
        QCOMPARE(arguments.at(2), title);
        QCOMPARE(arguments.at(3), QString::number(copies));
        // The A4 media option has to reach the backend in the options argument.
        QVERIFY2(arguments.at(4).contains(QStringLiteral("media=iso_a4_210x297mm")), qPrintable(arguments.at(4)));
    }

    // A job refused at submission or aborted by the backend has an id only when the scheduler took it.
    void jobIds()
    {
        // A missing queue and a queue refusing jobs never give the scheduler a job, so the id
        // stays 0; the failing queue accepts the job before its backend aborts it.
        QCOMPARE(Cups::printFile(QStringLiteral("nowhere"), m_document, QStringLiteral("x"), 1, ImmediateMs).jobId, 0);
        QCOMPARE(Cups::printFile(QStringLiteral("rejecting"), m_document, QStringLiteral("x"), 1, ImmediateMs).jobId, 0);
        QVERIFY(Cups::printFile(QStringLiteral("failing"), m_document, QStringLiteral("x"), 1, BackendMs).jobId > 0);
    }

    void unreadableFile()
    {
        // A missing document fails before submission, with no job id and a non-empty reason.
        const Cups::JobResult job = Cups::printFile(QStringLiteral("clinic"), m_files.filePath(QStringLiteral("없음.pdf")),
                                                    QStringLiteral("x"), 1, ImmediateMs);
        QCOMPARE(job.outcome, Outcome::Failed);
        QCOMPARE(job.jobId, 0);
        QVERIFY(!job.reason.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCupsQueue)
#include "tst_cupsqueue.moc"
