#pragma once

#include "core/fees/CertificateFees.h"
#include "framework/sheet/Sheet.h"

#include <QWidget>

class QPushButton;

namespace qam {

class SheetView;

// The "제증명수수료" tab of the code data window: the clinic's fee for each certificate kind and variant, beside
// the cap the Ministry's notice sets. Only the fees are typed; saving refuses a fee above its cap, naming it.
class CertificateFeeTab : public QWidget {
    Q_OBJECT
public:
    explicit CertificateFeeTab(QWidget *parent = nullptr);
    ~CertificateFeeTab() override;

    Sheet fees;                          // kind, item, fee, cap
    SheetView *feeGrid = nullptr;
    QPushButton *saveButton = nullptr;

    // Reads the table (on the tab's first visit, and after a save).
    void load();
    // Stores the fees typed; true when stored, else the refusal was shown.
    bool save();

private:
    QVector<CertificateFee> m_items; // as the rows of the grid
};

} // namespace qam
