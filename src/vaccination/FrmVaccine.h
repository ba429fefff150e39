#pragma once

#include "framework/certificate/CertificateWindow.h"
#include "framework/certificate/VaccinationGrid.h"

#include <QList>

#include <memory>

class QLineEdit;

namespace qam {

class DateField;

// The vaccination confirmation ("예방접종 확인서", kind 18): the patient's insurance and identity from the patient
// master, the dates of every vaccine the patient received (read from the clinic's vaccination program), a
// tuberculin test remark and the issue date, printed on the window's own sheet. It is opened for a patient found
// in it, never with the chart number the main menu hands over.
class FrmVaccine : public CertificateWindow {
    Q_OBJECT
public:
    explicit FrmVaccine(QWidget *parent = nullptr);

    // 0 insurer code, 1 insurer name, 2 card number, 3 insured person, 4 patient, 5-6 address
    QList<QLineEdit *> DiagText;
    MaskedField *insuredResident = nullptr; // Diagmask(2)
    QLineEdit *txtPPD = nullptr;
    DateField *issueDate = nullptr;         // DiagCombo(2)
    Sheet &s_Date() const { return *DiagSheet[2]; }
    const VaccinationGrid &vaccinations() const { return *m_vaccinations; }

    // The first line of the print sheet's vaccine block, and how many lines it holds above the PPD line.
    static constexpr int blockFirstRow = 15, blockRows = 21;

protected:
    FieldMap fields() override;
    PrintCells printCells() override;
    void preparePrintSheet(Sheet &sheet) override;
    void resetKindFields() override;
    void showPatient(const PatientHead &patient) override;
    void patientEntered(const QString &chart) override;
    DateField *issueDateField() const override { return issueDate; }
    QWidget *firstTextField() const override;
    QList<QPair<QWidget *, QWidget *>> enterOrder() const override;

private:
    std::unique_ptr<VaccinationGrid> m_vaccinations;
};

} // namespace qam
