#pragma once

#include <QDate>
#include <optional>
#include <QString>
#include <QVector>

namespace qam {

// What a certificate's head shows of a patient, read from the patient master.
struct PatientHead {
    QString name;
    QString address1;
    QString address2;
    QString telephone;
    QString residentNumber;
    QString sex;   // "남" / "여"
    std::optional<int> age; // whole years on the issue date; none when they cannot be computed
    QDate birth;   // invalid when the resident number holds no valid date
    // The insurance the patient is treated under.
    QString insurerCode;      // Jh5
    QString insurerName;      // JhNm5
    QString cardNumber;       // JhId5
    QString insuredName;      // Pnm5
    QString insuredResident;  // PId
    QString insuranceClass;   // Gb1: the kind of cover (health insurance, medical-aid classes, ...)
};

// Reads the patient of a chart number; false (head untouched) when the patient master has no such patient.
bool FillHeadFromPerson(const QString &chart, const QDate &issueDate, PatientHead &head);

// One visit of a patient, from the yearly reception lists.
struct Visit {
    QString date;  // "YYYY-MM-DD"
    qint64 sprice = 0, dc = 0, mprice = 0, hprice = 0, iprice = 0;
    int gb1 = 0;
    QString ascode;
    qint64 tprice = 0;
    int gb3 = 0, tn1 = 0, tn2 = 0;
};

// The patient's visits, oldest first, from the first year of the history (setting 19) to this year; hidden
// visits are left out and years without a list file are skipped.
QVector<Visit> LoadVisitHistory(const QString &chart);

// The file of the reception list of a year, or empty for anything but a four-digit year.
QString listDatabase(int year);
// The file of the chart database of a month, or empty when `date` ("YYYY-MM-DD" or "YYYYMM...") does not give
// a four-digit year and a month 01 to 12.
QString chartDatabase(const QString &date);

// A diagnosis preloaded from the patient's chart.
struct ChartDiagnosis {
    QString code;
    QString name;
};
// The first `lines` diagnoses of the chart of the month of `chartMonthDate` ("YYYY-MM-DD"): the chart's second
// list ("^02") when it has one, else the first ("^01"); a blank code ends them (with `stopAtBlank`; else every
// line comes, blank ones included). Names are those typed in the chart when `chartNames`, else the Korean names
// of the disease table (empty for a code it lacks).
QVector<ChartDiagnosis> LoadChartDiagnoses(const QString &chart, const QString &chartMonthDate, int lines,
                                           bool chartNames, bool stopAtBlank = true);

// The Korean name of a disease code (or the clinic's own short code), or empty.
QString DiseaseName(const QString &code);

// "YYYYMM" of the latest visit, or of the issue date ("YYYYMMDD") when there is none.
QString LatestVisitMonth(const QString &issueDate, const QVector<Visit> &visits);

} // namespace qam
