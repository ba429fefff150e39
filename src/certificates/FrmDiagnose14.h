#pragma once

#include "framework/certificate/CertificateWindow.h"

#include <QList>

class QLabel;
class QLineEdit;

namespace qam {

class DateField;
class MaskedField;

// The treatment confirmation ("진료확인서", kind 14): that a patient was treated at the clinic between two dates,
// with up to six diagnoses, ten lines of remarks and the clinic's particulars.
class FrmDiagnose14 : public CertificateWindow {
    Q_OBJECT
public:
    explicit FrmDiagnose14(QWidget *parent = nullptr);

    QList<QLineEdit *> DiagText;   // address, name, sex
    MaskedField *birth = nullptr;  // DiagMask(2): "####-##-##"
    QList<DateField *> DiagDate;   // first and last day of treatment, issue date
    QList<QLabel *> PanelDiag;     // the clinic's lines
    Sheet &remarks() const { return *DiagSheet[1]; }

protected:
    FieldMap fields() override;
    PrintCells printCells() override;
    void resetKindFields() override;
    void showPatient(const PatientHead &patient) override;
    DateField *issueDateField() const override { return DiagDate[2]; }
    // The chart of the month of the last day of treatment (its year too, across a year's end).
    DateField *chartMonthField() const override { return DiagDate[1]; }
    bool chartMonthClicks() const override { return false; }
    QWidget *firstTextField() const override;
    QList<QPair<QWidget *, QWidget *>> enterOrder() const override;
};

} // namespace qam
