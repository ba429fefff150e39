#pragma once

#include "data/engine/EngineError.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace qam {

// The clinic's vaccination database (kept by the suite's vaccination program; this program only reads it): the
// vaccines the clinic gives ("Vac_setup", in the order the clinic set them up) and, per patient and vaccine, the
// dates of up to 15 doses ("Vac_List", key chart number + "^" + vaccine key).
QString VaccineDb();

constexpr int maxDoses = 15;

struct VaccineDoses {
    QString key;        // the vaccine's key in the clinic's setup
    QString code;       // vaccine code
    QString name;
    QStringList dates;  // the patient's doses in order, "YYYY-MM-DD"; `maxDoses` entries, blank where none
    bool given() const; // any dose at all
};

struct VaccinationHistory {
    QVector<VaccineDoses> vaccines; // every vaccine of the clinic, in its setup order
    EngineError error;              // the vaccination database could not be read (then no vaccines)
};

// Every vaccine the clinic gives, with the doses the patient of `chart` received (the chart number is trimmed;
// an empty one gives the vaccines without doses). A patient's row of a vaccine fills the line of every vaccine of
// the same code.
VaccinationHistory ReadVaccinationHistory(const QString &chart);

// A stored dose date "YYYYMMDD" as the forms show it, "YYYY-MM-DD"; a blank stays blank, anything else as it is.
QString doseDate(const QString &stored);

// The vaccination block of a printed certificate: one line per vaccine (its name, then its dose dates) in a block
// of `capacity` lines. When the vaccines do not all fit, the vaccines never given are left out first; when those
// given still do not fit, the last line of the block says how many more there are ("외 3건"), so the block never
// runs into the lines printed below it.
QVector<QStringList> vaccinationPrintLines(const QVector<QStringList> &lines, int capacity);

} // namespace qam
