#pragma once

#include "BirthRecord.h"

namespace qam {

// The stillbirth certificate ("사산(사태)증명서", kind 07): beside what it shares with the birth certificate, the
// blood test (options 15, 16), the kind of stillbirth (17 to 21, with another kind's text), the cause of a
// natural stillbirth and the reason for an induced termination (22, 23, with the disease).
class FrmDiagnose7 : public BirthRecord {
    Q_OBJECT
public:
    explicit FrmDiagnose7(QWidget *parent = nullptr);

    QLineEdit *otherKind, *cause, *disease;
    // The form's own numbering of its fields: DiagText(0..11), DiagCombo(0..3), Diagmask(2..8).
    QList<QLineEdit *> DiagText;
    QList<DateField *> DiagCombo;
    QList<MaskedField *> DiagMask;

protected:
    FieldMap fields() override;
    PrintCells printCells() override;
    void resetKindFields() override;
    QList<QPair<QWidget *, QWidget *>> enterOrder() const override;
};

} // namespace qam
