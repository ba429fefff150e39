#pragma once

#include "framework/certificate/CertificateWindow.h"
#include "framework/certificate/VaccinationGrid.h"

#include <QList>

#include <memory>

class QCheckBox;
class QLineEdit;

namespace qam {

class DateField;

// The English certificate II ("영문진단서 (II)", kind 16): a medical certificate in English carrying the patient's
// vaccination record: addressee, particulars, the doses of each vaccine (from the clinic's vaccination program),
// tuberculin skin test, blood type, past and family history, and the certifier's lines.
class FrmDiagnose16 : public CertificateWindow {
    Q_OBJECT
public:
    explicit FrmDiagnose16(QWidget *parent = nullptr);

    // 0-1 addressee, 2 name, 3 home address, 4 Tb skin test, 5 blood type, 6-7 past history, 8-10 family history
    QList<QLineEdit *> Text;
    QList<QCheckBox *> Check;   // "M,", "F )"
    QList<DateField *> SSDate;  // 0 issue date, 1 birth date
    Sheet &certifier() const { return *DiagSheet[1]; } // DiagSpread(1): "Certified by", "Address"
    Sheet &s_Date() const { return *DiagSheet[2]; }
    const VaccinationGrid &vaccinations() const { return *m_vaccinations; }

    // "([ ]M,[ ]F)" with the ticked box marked; F wins when both are.
    static QString sexMark(bool male, bool female);

    // The print sheet's vaccine block: its first row and how many lines it holds above the skin test line.
    static constexpr int blockFirstRow = 17, blockRows = 20;

protected:
    FieldMap fields() override;
    PrintCells printCells() override;
    void preparePrintSheet(Sheet &sheet) override;
    void resetKindFields() override;
    void showPatient(const PatientHead &patient) override;
    void patientEntered(const QString &chart) override;
    DateField *issueDateField() const override { return SSDate[0]; }
    QWidget *firstTextField() const override;
    QList<QPair<QWidget *, QWidget *>> enterOrder() const override;

private:
    std::unique_ptr<VaccinationGrid> m_vaccinations;
};

} // namespace qam
