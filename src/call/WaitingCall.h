#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QString>
#include <QVector>

namespace qam {

// The patient a waiting-room call is about, as the waiting list shows him.
struct WaitingPatient {
    QString chart;
    QString name;
    QString department; // the list entry, "01.내과"
    QString room;       // the list entry, "01.제1진료실"
};

// The display units' message: eight "^"-separated fields in the Korean code page: chart number (13 characters
// at most), name, department and room codes, "0", date "YYYYMMDD", time "HHMMSS", message type "9".
QByteArray waitingCallMessage(const WaitingPatient &patient, const QDateTime &now);

// A display unit of settings 262 to 266: its address, and the port its address's last number gives.
struct DisplayUnit {
    QHostAddress address;
    quint16 port = 0;
};
// The configured units in unit order; an address that is not IPv4, or whose port would be 0, is left out.
QVector<DisplayUnit> displayUnits();

// Tells the display units (when setting 261 says "YES") that the patient is done: one datagram per unit, in unit
// order. Nothing is sent for a patient without chart number or name. Returns the number of datagrams sent.
int SendWaitingCall(const WaitingPatient &patient);

} // namespace qam
