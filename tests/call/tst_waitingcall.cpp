/*
 * Checks the waiting-call datagram and its delivery to display units over UDP. It builds the
 * message from a fixed patient and a fixed clock, reads the unit list from the setup, and listens
 * on loopback addresses to receive what SendWaitingCall sends. Each test starts from an empty
 * setup.
 */
#include "core/KoreanText.h"
#include "core/Setup.h"
#include "call/WaitingCall.h"
#include "core/seams/Clock.h"

#include <QTest>
#include <QUdpSocket>

using namespace qam;

namespace {
// The fields are a 14-digit chart number, a name with spaces around it, a department and a room.
const WaitingPatient patient{"12345678901234", " 홍길동 ", "01.내과", "02.제2진료실"};

// A display unit standing on a loopback address; its port is the address's last number, as the units' is.
struct DisplayListener {
    QUdpSocket socket;
    explicit DisplayListener(const QString &address)
    {
        if (!socket.bind(QHostAddress(address), quint16(address.section('.', -1).toInt())))
            qWarning("cannot listen on %s: %s", qPrintable(address), qPrintable(socket.errorString()));
    }
    QList<QByteArray> received()
    {
        QList<QByteArray> datagrams;
        // Waits so that loopback datagrams have arrived before the pending ones are read.
        QTest::qWait(100);
        while (socket.hasPendingDatagrams()) {
            QByteArray datagram(int(socket.pendingDatagramSize()), '\0');
            socket.readDatagram(datagram.data(), datagram.size());
            datagrams << datagram;
        }
        return datagrams;
    }
};
} // namespace

class TestWaitingCall : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Setup::clear();
        // Fixes the clock, so the date and time fields of the message are the same on every run.
        Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(9, 5, 7)));
    }
    void cleanup() { Clock::setFixed({}); }

    void theMessageHasEightFieldsInTheKoreanCodePage()
    {
        const QByteArray message = waitingCallMessage(patient, Clock::now());
        QCOMPARE(fromCp949(message), QStringLiteral("1234567890123^홍길동^01^02^0^20261212^090507^9"));
        QCOMPARE(message.count('^'), 7);
        // Thirteen chart digits, a trimmed three-syllable name of 6 bytes, two 2-byte codes, a
        // 1-byte field, an 8-digit date, a 6-digit time, a 1-byte field and 7 separators come to
        // 46 bytes.
        QCOMPARE(message.size(), 13 + 6 + 2 + 2 + 1 + 8 + 6 + 1 + 7); // Hangul takes two bytes each
    }

    void unitsInOrderWithTheirPorts()
    {
        Setup::setText(262, "127.0.0.21");
        Setup::setText(264, "127.0.0.23");
        // The test expects a name and an address ending in 0 to give no unit, leaving two.
        Setup::setText(265, "display-5");
        Setup::setText(266, "127.0.0.0");
        const QVector<DisplayUnit> units = displayUnits();
        QCOMPARE(units.size(), 2);
        QCOMPARE(units[0].port, quint16(21));
        QCOMPARE(units[1].address, QHostAddress("127.0.0.23"));
    }

    void datagramsReachTheConfiguredUnits()
    {
        DisplayListener unit1("127.0.0.41");
        DisplayListener unit3("127.0.0.43");
        if (unit1.socket.state() != QAbstractSocket::BoundState || unit3.socket.state() != QAbstractSocket::BoundState)
            QSKIP("ports below 1024 need root here; the clinic's units listen on the port their address ends with");
        Setup::setText(261, "yes");
        Setup::setText(262, "127.0.0.41");
        Setup::setText(264, "127.0.0.43");
        // Returns the number of units sent to, here one for each of the two configured addresses.
        QCOMPARE(SendWaitingCall(patient), 2);
        const QList<QByteArray> first = unit1.received();
        const QList<QByteArray> third = unit3.received();
        QCOMPARE(first.size(), 1);
        QCOMPARE(third.size(), 1);
        QCOMPARE(first.first(), waitingCallMessage(patient, Clock::now()));

        QCOMPARE(SendWaitingCall({"1001", "  ", "01.내과", "01.제1진료실"}), 0); // no name: nothing sent
        QVERIFY(unit1.received().isEmpty());
        // Turns the call off, after which nothing is sent.
        Setup::setText(261, "NO");
        QCOMPARE(SendWaitingCall(patient), 0);
        QVERIFY(unit1.received().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWaitingCall)
#include "tst_waitingcall.moc"
