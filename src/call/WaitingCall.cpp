#include "WaitingCall.h"

#include "core/KoreanText.h"
#include "core/Setup.h"
#include "core/seams/Clock.h"

#include <QStringList>
#include <QUdpSocket>

namespace qam {

namespace {
// The two digits that begin a list entry ("01.내과" gives "01").
QString entryCode(const QString &entry)
{
    // Only the first two characters after trimming are kept; an entry shorter than that gives what
    // it has.
    return entry.trimmed().left(2);
}
} // namespace

QByteArray waitingCallMessage(const WaitingPatient &patient, const QDateTime &now)
{
    const QStringList fields{patient.chart.trimmed().left(13),
                             patient.name.trimmed(),
                             entryCode(patient.department),
                             entryCode(patient.room),
                             QStringLiteral("0"),
                             now.toString(QStringLiteral("yyyyMMdd")),
                             now.toString(QStringLiteral("HHmmss")),
                             QStringLiteral("9")};
    return toCp949(fields.join(u'^'));
}

QVector<DisplayUnit> displayUnits()
{
    QVector<DisplayUnit> units;
    for (int unit = 1; unit <= 5; ++unit) {
        const QString text = Setup::text(261 + unit);
        QHostAddress address;
        if (text.isEmpty() || !address.setAddress(text) || address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        // The address's last dotted number doubles as the port: an address ending in .31 gives
        // port 31, and one ending in .0 is skipped.
        const int port = text.section(u'.', -1).toInt();
        if (port >= 1 && port <= 65535)
            units.append({address, quint16(port)});
    }
    return units;
}

int SendWaitingCall(const WaitingPatient &patient)
{
    if (Setup::text(261).toUpper() != QStringLiteral("YES"))
        return 0;
    if (patient.chart.trimmed().isEmpty() || patient.name.trimmed().isEmpty())
        return 0;
    const QByteArray message = waitingCallMessage(patient, Clock::now());
    QUdpSocket socket;
    int sent = 0;
    for (const DisplayUnit &unit : displayUnits()) {
        // writeDatagram returns -1 on failure, so a unit counts only when every byte of the
        // message went out.
        if (socket.writeDatagram(message, unit.address, unit.port) == message.size())
            ++sent;
    }
    return sent;
}

} // namespace qam
