#pragma once

#include "data/engine/EngineError.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace qam {

// The searches of the patient search window, without the window: every value from the user is bound, a yearly
// list that does not exist is skipped.

// A patient as the name index and the appointment finder list him.
struct PatientListRow {
    QString code, name, id, insuredName, insuredId, telephone, address;
};

enum class PatientField { Chart, Name, ResidentNumber, InsuredName, InsuredResidentNumber };

// The name index: chart and resident numbers from their start, names exactly or (similar names) anywhere;
// at most 301 rows.
// Why the last patient or appointment search found nothing because its database failed (number 0 when it did
// not fail): the window shows it instead of an empty list.
const EngineError &LastSearchError();

QVector<PatientListRow> NameIndex(PatientField field, const QString &text, bool similarNames);
// The appointment book's patient finder: numbers from their start, names anywhere.
QVector<PatientListRow> FindPatients(PatientField field, const QString &text);

// The list positions of the waiting-list filters; -1 where the filter lists every entry.
struct WaitingFilters {
    int state = 1;        // 0 all waiting (1..4), 1..4 that state, 5 done (9)
    int visitType = -1;   // gb1
    int specialGroup = -1; // gb3
    int department = -1;  // gb2
    int room = -1;        // gb5
    int extendedClass = -1; // gb4
};

// One visit of the reception lists, with the columns the lists show.
struct ListVisit {
    QString code, name, id, time, ymd;
    int state = 0, visitType = 0, specialGroup = 0, department = 0, room = 0, extendedClass = 0;
    qint64 totPrice = 0, bPrice = 0, cPrice = 0, biPrice = 0, sPrice = 0, dc = 0, mPrice = 0, hPrice = 0,
           iPrice = 0;
};

// The visits of the days from `start` to `end` over the yearly lists, ordered by extended class (descending)
// and time, within each year.
QVector<ListVisit> WaitingList(const QDate &start, const QDate &end, const WaitingFilters &filters);

// The payments tab: the visits with money received, refunded or owed in the period, per year in date, order
// number and time order, and the totals of its two summary rows.
struct PaymentFilters {
    QString chart;      // only this patient when not blank
    QString name;       // only this name when not blank
    int department = 0; // gb2 position; 0 = all
    int room = 0;       // gb5 position; 0 = all
    bool allReceipts = false; // a right click lists hidden visits and general visits too
    bool outpatientOnly = true; // "외래만"
};
struct PaymentRow {
    ListVisit visit;
    qint64 received = 0; // what the receipt counts: SPrice for all receipts, else TotPrice for general visits, else BPrice
};
struct Payments {
    QVector<PaymentRow> rows;
    // Sums of the columns received, DC, MPrice, HPrice, IPrice, TotPrice, BPrice, CPrice, BiPrice.
    double received = 0, dc = 0, mPrice = 0, hPrice = 0, iPrice = 0, totPrice = 0, bPrice = 0, cPrice = 0,
           biPrice = 0;
    double income() const { return received - dc - mPrice - hPrice + iPrice; }
};
Payments PaymentsOf(const QDate &start, const QDate &end, const PaymentFilters &filters);

// The appointment book (table "reserve").
struct Appointment {
    QString key, code, name, ymd, time, memo;
    int department = 0, room = 0, examRoom = 0; // gb1, gb2, gb3 list positions
};
// Appointments from `start` to `end`, newest day first and by time; positions above 0 filter.
QVector<Appointment> Appointments(const QDate &start, const QDate &end, int department, int room, int examRoom);
// Appointments of the days that the waiting list shows (tn1 = 1), by time.
QVector<Appointment> WaitingAppointments(const QDate &start, const QDate &end);
// Stores an appointment row: under its key when it has one, else under a new key date + chart + "^01"; columns
// this program does not fill keep what the suite's other programs stored. Returns the record layer's error.
int SaveAppointment(const Appointment &appointment);
int DeleteAppointment(const QString &key);

// Marks a visit as no longer waiting (state 0) in its year's list; false when there is no such visit.
bool RemoveFromWaitingList(const QString &chart, const QString &visitDate);

} // namespace qam
