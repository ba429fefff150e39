#pragma once

#include "framework/certificate/CertificateWindow.h"

class QLineEdit;
class QRadioButton;

namespace qam {

class DateField;
class MaskedField;
class OptionGroup;

// The medical opinion ("진료소견서", kind 00): the insured person's insurance, the patient, up to six diagnoses,
// the treatment period, inpatient or outpatient and seventeen lines of condition and opinion.
class FrmDiagnose0 : public CertificateWindow {
    Q_OBJECT
public:
    explicit FrmDiagnose0(QWidget *parent = nullptr);

    QList<QLineEdit *> DiagText; // insurer code and name, card number, insured name, patient name, address 1 and 2
    MaskedField *patientResident = nullptr; // Diagmask(3); Diagmask(2) is the insured person's
    QList<DateField *> DiagCombo;           // treatment from, to, issue date
    QList<QRadioButton *> DiagOption;       // "1.입원", "2.외래"
    OptionGroup *visitKind = nullptr;
    QLabel *SSPanel13 = nullptr;            // the caption of the opinion lines

protected:
    FrmDiagnose0(const CertificateKind &kind, QWidget *parent);

    FieldMap fields() override;
    PrintCells printCells() override;
    void resetKindFields() override;
    void showPatient(const PatientHead &head) override;
    DateField *issueDateField() const override { return DiagCombo[2]; }
    QWidget *firstTextField() const override;
    QList<QPair<QWidget *, QWidget *>> enterOrder() const override;
    void enterAction(QWidget *field) override;
    void preparePrintSheet(Sheet &sheet) override;

    // The cells the opinion and the referral letter print alike (all but the issue date).
    PrintCells sharedPrintCells();
};

} // namespace qam
