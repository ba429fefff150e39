#pragma once

#include "framework/certificate/CertificateWindow.h"

#include <QList>

class QLineEdit;

namespace qam {

class DateField;
class MaskedField;

// The neuropsychiatry chart ("신경정신과 챠트", kind 13): the clinic's intake record of a psychiatric patient,
// one per patient under the chart number, which brings it back: particulars and insurance from the patient
// master, chief complaint, present illness, personal and family history, mental status, diagnostic impression,
// treatment plan and the doctor.
class FrmDiagnose13 : public CertificateWindow {
    Q_OBJECT
public:
    explicit FrmDiagnose13(QWidget *parent = nullptr);

    QList<QLineEdit *> DiagText; // 38 fields, as the form lists them
    MaskedField *birth = nullptr; // Diagmask(2), "####-##-##"

protected:
    FieldMap fields() override;
    PrintCells printCells() override;
    void resetKindFields() override;
    void showPatient(const PatientHead &patient) override;
    DateField *issueDateField() const override { return m_today; }
    QWidget *firstTextField() const override;
    QList<QPair<QWidget *, QWidget *>> enterOrder() const override;
    bool hasWhatToStore() override;

private:
    DateField *m_today = nullptr; // no issue date on this form: today, for the patient search and the chart tab
};

} // namespace qam
