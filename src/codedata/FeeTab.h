#pragma once

#include "FeeItems.h"
#include "TabControls.h"
#include "framework/sheet/Sheet.h"

#include <QList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qam {

class FeeSearchRow;
class SheetView;

// The fee item tab of the code data window: find fee items and drugs, hand one back to the window that asked for
// it, or add, change and delete an item with its price generations, dosage rows and linked codes.
class FeeTab : public QWidget {
    Q_OBJECT
public:
    FeeTab(QProgressBar *progress, QWidget *parent = nullptr);
    ~FeeTab() override;

    QLineEdit *Text16 = nullptr;                  // code
    QList<QComboBox *> MediCombo;                 // 0..4 Br1..Br5; 5 class filter, 6 type filter
    QLineEdit *Text12 = nullptr;                  // unit
    QLineEdit *Text13 = nullptr, *Text14 = nullptr, *Text15 = nullptr, *Text28 = nullptr; // tt1..tt4
    QCheckBox *Check7 = nullptr, *Check10 = nullptr; // own fee item, customary price
    QLabel *SSPanel14 = nullptr;                  // "신규" / "수정"
    QPushButton *SSCommand13 = nullptr, *SSCommand14 = nullptr, *SSCommand15 = nullptr; // save, clear, delete
    Sheet prices, dosages;                        // MediSpread(0), MediSpread(1)
    QList<SheetView *> MediSpread;
    QLineEdit *Text17 = nullptr, *Text18 = nullptr, *Text19 = nullptr, *Text24 = nullptr; // searches
    QCheckBox *Check3 = nullptr;                  // "복합조건"
    QCheckBox *Check8 = nullptr;                  // "자기수가만"
    Sheet results;                                // vaSpread7
    SheetView *vaSpread7 = nullptr;

    void setPicking(RowPick pick) { m_pick = std::move(pick); }

    void search(FeeTrigger trigger);
    void clearItem();     // "Clear"
    void Text16_Enter();  // load
    void save();
    void remove();
    void vaSpread7_Click(int col, int row);
    void vaSpread7_DblClick(int col, int row);

signals:
    void endProgramAsked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FeeItem shownItem() const;
    void showGenerations(const std::array<QStringList, 5> &generations);
    void showDosages(const std::array<QStringList, 5> &rows);
    void lookUpLinkedName(int row, int codeCol);
    void gridKey(int grid, int key);
    void priceEdited(int col, int row);

    QProgressBar *m_progress;
    FeeSearchRow *m_search = nullptr;
    RowPick m_pick;
};

} // namespace qam
