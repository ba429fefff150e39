#pragma once

#include "data/engine/EngineError.h"

#include <QString>
#include <QVector>

#include <functional>

namespace qam {

// One line of the monthly vaccination register: a patient's vaccine with the doses given in that month.
struct RegisterLine {
    QString chart{};
    QString name{};
    QString residentNumber{};
    QString address{};
    QString telephone{};
    QString guardian{};
    QString vaccine{};
    QList<int> doses{};  // the dose numbers (1..15) given in the month, in order
    QStringList dates{}; // their dates, "YYYY-MM-DD"
};

struct VaccinationRegister {
    QVector<RegisterLine> lines; // by the first date in the month, then chart number
    EngineError error;
    bool cancelled = false;      // the progress report stopped it: the later lines lack the patients' particulars
};

// Reports how many of the month's vaccinations have been completed out of how many; returns false to stop.
using RegisterProgress = std::function<bool(int done, int total)>;

// The vaccinations of a month: every row of the vaccination list with a dose dated in it, found once even when
// several of its doses fall in the month, with the patient's particulars from the patient master (sought by chart
// number; a patient no longer there keeps a line with the chart number and vaccine only).
VaccinationRegister LoadVaccinationRegister(int year, int month, const RegisterProgress &progress = {});

} // namespace qam
