#pragma once

#include "framework/certificate/CertificateWindow.h"

#include <QList>

class QLineEdit;
class QRadioButton;

namespace qam {

class DateField;
class MaskedField;
class OptionGroup;

// The stillbirth certificate ("사산(사태)증명서", kind 07). The chart number is the mother's; the form records
// both parents, the place, date and kind of the stillbirth, the gestation, the fetus and the attending person.
// Its options are numbered across the form (0 to 23) and stored by that number.
class FrmDiagnose7 : public CertificateWindow {
    Q_OBJECT
public:
    explicit FrmDiagnose7(QWidget *parent = nullptr);

    QList<QLineEdit *> DiagText;     // 0..11
    QList<DateField *> DiagCombo;    // father's and mother's birth, the stillbirth, the issue date
    QList<MaskedField *> DiagMask;   // Diagmask(2)..Diagmask(8), at their own numbers (0 and 1 are the head's)
    QList<QRadioButton *> DiagOption; // 0..23
    QList<OptionGroup *> groups;     // place, sex, multiple, order, blood test, kind, reason: tn1..tn7

protected:
    FieldMap fields() override;
    PrintCells printCells() override;
    void resetKindFields() override;
    void showPatient(const PatientHead &head) override;
    DateField *issueDateField() const override { return DiagCombo[3]; }
    QWidget *firstTextField() const override;
    QList<QPair<QWidget *, QWidget *>> enterOrder() const override;

private:
    QString options(std::initializer_list<QPair<int, int>> leadAndOption) const;
    QString parentLine(int combo, int mask) const;
};

} // namespace qam
