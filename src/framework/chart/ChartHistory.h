#pragma once

#include "framework/patient/PatientIdentification.h"

#include <QString>
#include <QVector>
#include <array>
#include <functional>

namespace qam {

class Sheet;

// What the chart-history tab shows: the period, the item class of prescriptions and the content; -1 for a list
// with nothing chosen.
struct ChartFilters {
    int period = 0;    // 0 "2개월", 1 "1년", 2 "2년", 3 "All", 4 "1개월", 5 "3개월", 6 "6개월"
    int itemClass = 0; // 0 "All" .. 31 "기타"
    int content = 0;   // 0 "All", 1 diseases, 2 symptoms, 3 prescriptions, 4 diseases+symptoms, ...
};

QStringList periodChoices();
QStringList itemClassChoices();
QStringList contentChoices();
// Whether an item of class `bun` shows under the item-class choice.
bool itemClassShows(int choice, int bun);

// One line of the history grid: nine texts (column 2 "NO", columns 3 and 4 the sort keys) and, per column, the
// text and background colours (Windows values, -1 for the grid's own).
struct HistoryRow {
    std::array<QString, 9> text;
    std::array<int, 9> fore{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<int, 9> back{-1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The patient's chart history from `month` ("YYYYMM") back over the chosen period, from the monthly chart
// databases (a month without one is skipped), newest first: per month its diagnoses, per visit a header, the
// symptom notes and the prescribed items. `visits` is the patient's visit list, oldest first; it decides which
// earlier months are read. `monthRead` is told of each month as it is read (for progress); when it answers
// false the reading stops there and the months read so far are returned.
QVector<HistoryRow> ChartHistoryRows(const QString &month, const QString &chart, const QVector<Visit> &visits,
                                     const ChartFilters &filters,
                                     const std::function<bool(int done, int planned)> &monthRead = {});

// Writes rows into the history grid: cleared, at least 500 rows, more when needed.
void fillHistoryGrid(Sheet &grid, const QVector<HistoryRow> &rows);

// The month grid: row 1 the year before the issue year, row 2 the issue year, columns 1-12 the months, column 13
// the row's year (only where a visit was). Months with a visit are dark red (128) and bold, the others grey.
void MarkVisitMonths(Sheet &months, const QString &issueDate, const QVector<Visit> &visits);
// The "YYYYMM" of a clicked month cell, or empty for a month without a visit.
QString clickedMonth(const Sheet &months, int col, int row);

} // namespace qam
