#pragma once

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

class SheetView;

// The insurer tab of the code data window: find insurers by code, name or class, hand one back to the window
// that asked for it, or add, change and delete them.
class InsurerTab : public QWidget {
    Q_OBJECT
public:
    InsurerTab(QProgressBar *progress, QWidget *parent = nullptr);
    ~InsurerTab() override;

    QLineEdit *Text3 = nullptr;   // code
    QLineEdit *Text4 = nullptr;   // name
    QComboBox *Combo1 = nullptr;  // class
    QLabel *SSPanel8 = nullptr;   // "신규" / "수정"
    QPushButton *SSCommand5 = nullptr, *SSCommand7 = nullptr; // save, delete
    QLineEdit *Text5 = nullptr;   // search: codes from
    QLineEdit *Text6 = nullptr;   // search: part of the name
    QComboBox *Combo2 = nullptr;  // search: class ("4.All")
    QCheckBox *Check1 = nullptr;  // "복합조건"
    Sheet results;                // vaSpread1
    SheetView *vaSpread1 = nullptr;

    void setPicking(RowPick pick) { m_pick = std::move(pick); }

    void search(int trigger); // 0 code, 1 name, 2 class
    void Text3_GotFocus();
    void Text3_Enter();
    void save();
    void remove();
    void vaSpread1_Click(int col, int row);
    void vaSpread1_DblClick(int col, int row);

signals:
    void endProgramAsked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadRow(int row);

    QProgressBar *m_progress;
    RowPick m_pick;
};

} // namespace qam
