#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace qam {

// One disease of table "dis" as the disease tab lists it.
struct DiseaseRow {
    QString code;
    QString myCode;
    QString nameKo;
    QString nameEn;
    int department = 0;
};

// What the disease tab's search fields hold.
struct DiseaseSearch {
    QString code;
    QString myCode;
    QString nameKo;
    QString nameEn;
    int department = 0;   // position in the department list; 0 = all
    bool combined = false; // "복합조건": the other filled fields narrow the search too
};

enum class DiseaseField { Code, MyCode, NameKo, NameEn };

// The department lists of the tab: for entering a disease and for filtering (which spells entry 13 its own way).
QStringList departmentChoices();
QStringList departmentFilterChoices();

// Searches on one field (code and own code from their start, names anywhere), narrowed by the others when
// combined; ordered by code. Every typed text is a bound value and "*" is the only wildcard.
QVector<DiseaseRow> SearchDiseases(DiseaseField field, const DiseaseSearch &search);
// The diseases of a department (all but classification rows for position 0), narrowed when combined.
QVector<DiseaseRow> DiseasesOfDepartment(const DiseaseSearch &search);
// The diseases from `low` to every code beginning with `high`, in the order the table keeps them.
QVector<DiseaseRow> DiseasesInRange(const QString &low, const QString &high);

// Adds or overwrites the disease of `row.code`, every column from the row. A text too wide for its column is
// refused under the caption the tab shows it with. The record layer's error number, 0 on success.
int SaveDisease(const DiseaseRow &row);

// A block of the classification: table rows whose code is a number 1 to 303, holding the block's code range
// ("A00-A09") in their own-code column.
struct ClassificationBlock {
    int number = 0;
    QString nameKo;
    QString nameEn;
    QString range;
};
QVector<ClassificationBlock> LoadClassification();

} // namespace qam
