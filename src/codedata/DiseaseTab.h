#pragma once

#include "DiseaseCodes.h"
#include "TabControls.h"
#include "framework/sheet/Sheet.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qam {

class DiseaseFinder;
class SheetView;

// The disease tab of the code data window: find diseases by code, own code, names, department or the
// classification, hand one back to a certificate window, or add, change and delete them.
class DiseaseTab : public QWidget {
    Q_OBJECT
public:
    DiseaseTab(QProgressBar *progress, QWidget *parent = nullptr);

    QLineEdit *Text7, *Text8, *Text9, *Text10; // code, English name, Korean name, own code
    QComboBox *Combo3 = nullptr;                // department of the disease being edited
    QLabel *SSPanel1 = nullptr;                 // "수정" / "신규"
    QPushButton *SSCommand9 = nullptr;          // save
    QPushButton *SSCommand11 = nullptr;         // delete
private:
    DiseaseFinder *m_finder; // the search, the classification browser and the results (made first)

public:
    // The finder's controls, by the names the tab's users know.
    QLineEdit *const Text20, *const Text21, *const Text22, *const Text23; // English name, Korean name, own code, code
    QComboBox *const Combo8;                    // department filter
    QCheckBox *const Check2;                    // "복합조건"
    Sheet &chapters, &ranges, &blocks, &results; // vaSpread9, vaSpread3, vaSpread4, vaSpread2
    SheetView *const vaSpread9, *const vaSpread3, *const vaSpread4, *const vaSpread2;

    // Finding diseases: the searches and the classification browser.
    DiseaseFinder &finder() const { return *m_finder; }
    // Whether a caller waits for a picked disease, and where it goes.
    void setPicking(RowPick pick) { m_pick = std::move(pick); }

    void vaSpread2_DblClick(int col, int row);
    void vaSpread2_Click(int col, int row);
    void Text7_GotFocus();
    void Text7_Enter();
    void save();
    void remove();

signals:
    void endProgramAsked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QWidget *> entryOrder() const;

    RowPick m_pick;
};

} // namespace qam
