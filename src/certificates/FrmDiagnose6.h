#pragma once

#include "framework/certificate/CertificateWindow.h"

#include <QList>

class QCheckBox;
class QLineEdit;

namespace qam {

class DateField;
class MaskedField;

// The health certificate ("건강진단서", kind 06): the person, remarks, purpose, the date of diagnosis and the
// tests made. The statement it certifies is fixed text of the form; there is no diagnosis grid.
class FrmDiagnose6 : public CertificateWindow {
    Q_OBJECT
public:
    explicit FrmDiagnose6(QWidget *parent = nullptr);

    QList<QLineEdit *> DiagText;  // name, sex, address 1 and 2, telephone, remarks, purpose, the other test
    QList<DateField *> DiagCombo; // birth date, date of diagnosis, (unused), issue date
    MaskedField *age = nullptr;   // Diagmask(3)
    QList<QCheckBox *> DiagCheck; // chest X-ray, urinalysis, another test

protected:
    FieldMap fields() override;
    PrintCells printCells() override;
    void resetKindFields() override;
    void showPatient(const PatientHead &head) override;
    DateField *issueDateField() const override { return DiagCombo[3]; }
    QWidget *firstTextField() const override;
    QList<QPair<QWidget *, QWidget *>> enterOrder() const override;
};

} // namespace qam
