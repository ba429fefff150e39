#pragma once

#include "framework/certificate/CertificateWindow.h"

#include <QList>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace qam {

class DateField;
class MaskedField;
class OptionGroup;

// The death certificate ("사망진단서", kind 04), which a tick turns into the corpse-examination report
// ("사체검안서"): the deceased, onset and death, the place and kind of death, the chain of causes, findings and,
// for an external cause, the accident. Its options are numbered across the form (0 to 33) and stored so.
class FrmDiagnose4 : public CertificateWindow {
    Q_OBJECT
public:
    explicit FrmDiagnose4(QWidget *parent = nullptr);

    QCheckBox *Check1, *Check2, *Check3; // 사체검안서; onset not known; accident time not known
    QList<QLineEdit *> DiagText;         // 0..16
    QList<DateField *> DiagCombo;        // birth date, operation date, (none), issue date
    QList<MaskedField *> DiagMask;       // Diagmask(3)..Diagmask(6) at their numbers
    QList<QRadioButton *> DiagOption;    // 0..33
    QList<OptionGroup *> groups;         // tn1..tn6

protected:
    FieldMap fields() override;
    PrintCells printCells() override;
    void resetKindFields() override;
    void showPatient(const PatientHead &head) override;
    DateField *issueDateField() const override;
    QWidget *firstTextField() const override;
    QList<QPair<QWidget *, QWidget *>> enterOrder() const override;

private:
    QString options(int first, int last) const;
};

} // namespace qam
