#pragma once

#include "PostCodeField.h"
#include "TabControls.h"
#include "framework/sheet/Sheet.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qam {

class SheetView;

// The post code tab of the code data window: find post codes by code, address or own code, hand one back to the
// window that asked for it, or add, change and delete them.
class PostTab : public QWidget {
    Q_OBJECT
public:
    PostTab(QProgressBar *progress, QWidget *parent = nullptr);
    ~PostTab() override;

    PostCodeField *MaskEdBox1 = nullptr; // code: "###-###" (old) or "#####" (road)
    QLineEdit *Text1 = nullptr;        // address
    QLineEdit *Text11 = nullptr;       // own code
    QLabel *SSPanel4 = nullptr;        // "신규" / "수정"
    QPushButton *SSCommand1 = nullptr, *SSCommand3 = nullptr; // save, delete
    PostCodeField *MaskEdBox2 = nullptr; // search by code
    QLineEdit *Text2 = nullptr;        // search by address
    QLineEdit *Text25 = nullptr;       // search by own code
    Sheet results;                     // vaSpread6
    SheetView *vaSpread6 = nullptr;

    void setPicking(RowPick pick) { m_pick = std::move(pick); }
    // The caller's address text, searched at once (a pick by address).
    void searchAddress(const QString &text);

    void MaskEdBox1_GotFocus();
    void MaskEdBox1_Enter();
    void save();
    void remove();
    void vaSpread6_Click(int col, int row);
    void vaSpread6_DblClick(int col, int row);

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
