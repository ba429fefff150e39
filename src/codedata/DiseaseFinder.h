#pragma once

#include "DiseaseCodes.h"
#include "framework/sheet/Sheet.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QWidget;

namespace qam {

class SheetView;

// Finding diseases, as the disease tab and the favourite diseases share it: by code, own code, Korean or English
// name (Enter on a filled field), narrowed by the others with "복합조건", optionally by department, or by browsing
// the classification (chapter, range, block); the found diseases fill the result grid. The controls are laid out
// on the parent from `searchTop` down, over the given width.
class DiseaseFinder : public QObject {
    Q_OBJECT
public:
    struct Places {
        int left = 120;
        int width = 14780;
        int searchTop = 0;
        int browserTop = 0;
        int browserHeight = 0;
        int resultsTop = 0;
        int resultsHeight = 0;
    };
    DiseaseFinder(QWidget *parent, QProgressBar *progress, const Places &places, bool departmentFilter);
    ~DiseaseFinder() override;

    QLineEdit *Text20, *Text21, *Text22, *Text23; // English name, Korean name, own code, code
    QComboBox *Combo8 = nullptr;                 // department filter; null where the finder has none
    QCheckBox *Check2 = nullptr;                 // "복합조건"
    Sheet chapters, ranges, blocks, results;
    SheetView *vaSpread9, *vaSpread3, *vaSpread4, *vaSpread2;

    // The classification, read once.
    void loadClassification();
    void search(DiseaseField field);
    void Combo8_Click(int position);
    void vaSpread9_Click(int col, int row);
    void vaSpread3_Click(int col, int row);
    void vaSpread4_Click(int col, int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DiseaseSearch searchFields() const;
    void showResults(const QVector<DiseaseRow> &rows);

    QProgressBar *m_progress;
    QVector<ClassificationBlock> m_classification;
    bool m_classificationLoaded = false;
};

} // namespace qam
