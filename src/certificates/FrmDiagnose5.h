#pragma once

#include "BirthRecord.h"

namespace qam {

// The birth certificate ("출생증명서", kind 05): beside what it shares with the stillbirth certificate, the other
// place of birth, the child's name, the mother's children so far, the child's condition, weight and health,
// and the attending person's licence number and name typed into the footer.
class FrmDiagnose5 : public BirthRecord {
    Q_OBJECT
public:
    explicit FrmDiagnose5(QWidget *parent = nullptr);

    QLineEdit *otherPlace, *childName, *condition, *health;
    MaskedField *children, *weight;
    QList<QLineEdit *> Txtfooter; // the attending person's licence number and name
    // The form's own numbering of its fields: DiagText(0..12), DiagCombo(0..3), Diagmask(2..10).
    QList<QLineEdit *> DiagText;
    QList<DateField *> DiagCombo;
    QList<MaskedField *> DiagMask;

protected:
    FieldMap fields() override;
    PrintCells printCells() override;
    void resetKindFields() override;
    void showStoredFields() override;
    QList<QPair<QWidget *, QWidget *>> enterOrder() const override;

private:
    QString attendingLine() const;
};

} // namespace qam
