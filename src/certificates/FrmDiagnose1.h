#pragma once

#include "FrmDiagnose0.h"

namespace qam {

// The referral letter ("진료의뢰서", kind 01): the medical opinion's form, which the same window can also print
// as a surgery record ("수술기록부").
class FrmDiagnose1 : public FrmDiagnose0 {
    Q_OBJECT
public:
    explicit FrmDiagnose1(QWidget *parent = nullptr);

    QList<QRadioButton *> Option1; // "진료의뢰서", "수술기록부"
    bool surgeryRecord() const;
    void Option1_Click(int index);

protected:
    FieldMap fields() override;
    PrintCells printCells() override;
    QString printName() const override;
    void preparePrintSheet(Sheet &) override {} // the layout's own footer stays
    void showStoredFields() override;
};

} // namespace qam
