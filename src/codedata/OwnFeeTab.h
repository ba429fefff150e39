#pragma once

#include "FeeItems.h"
#include "framework/sheet/Sheet.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qam {

class FeeSearchRow;
class SheetView;

// The own fee items tab of the code data window: the clinic's own fee items (marked own, each derived from a
// standard item whose code it keeps) in one table: copied from found standard items, edited in place, and stored
// as complete items made of the standard item with the table's values laid over it.
class OwnFeeTab : public QWidget {
    Q_OBJECT
public:
    OwnFeeTab(QProgressBar *progress, QWidget *parent = nullptr);
    ~OwnFeeTab() override;

    QList<QLineEdit *> SugaText;   // code, insurance code, Korean name, English name
    QComboBox *classFilter = nullptr, *typeFilter = nullptr; // MediCombo(9), MediCombo(10)
    QCheckBox *Check4 = nullptr;   // "복합조건"
    Sheet found, own;              // vaSpread16, vaSpread15
    SheetView *vaSpread16 = nullptr, *vaSpread15 = nullptr;
    QPushButton *Command4 = nullptr, *Command5 = nullptr, *Command6 = nullptr; // reload, store, delete

    static constexpr int ownColumns = 31, markCol = 31;

    void search(FeeTrigger trigger);
    void reload();
    void copyFound(int row);
    // Stores every changed row; true when every one was stored.
    bool store();
    void removeActive();

private:
    void setUpRow(int row);
    // Each text cell of the lines from `fromRow` on takes at most what its stored column holds.
    void limitCells(int fromRow);
    void ownEdited(int col, int row);

    QProgressBar *m_progress;
    FeeSearchRow *m_search = nullptr;
    bool m_filling = false;
};

} // namespace qam
