#pragma once

#include "framework/certificate/CertificateWindow.h"

#include <QList>

class QLineEdit;
class QRadioButton;

namespace qam {

class DateField;
class MaskedField;
class OptionGroup;

// The medical-aid referral letter ("진료의뢰서(의료보호)", kind 17): a medical-aid beneficiary's particulars
// (institution, card, class, head of household), the patient, up to three diagnoses, the period of treatment,
// admission or outpatient care, the history of the present illness and the clinical tests.
class FrmDIagnose17 : public CertificateWindow {
    Q_OBJECT
public:
    explicit FrmDIagnose17(QWidget *parent = nullptr);

    // 0 institution code, 1 institution name, 2 card number, 3 head of household, 4 patient, 5-6 address,
    // 7 class of beneficiary
    QList<QLineEdit *> DiagText;
    MaskedField *insuredResident = nullptr; // Diagmask(2): the head of household's resident number
    QList<DateField *> DiagCombo;           // treatment from, to; issue date
    QList<QRadioButton *> DiagOption;       // "1.입원", "2.외래"
    OptionGroup *care = nullptr;

    // What a patient's cover (Gb1) makes of the letter: the class shown and the care chosen with it.
    struct AidClass {
        QString text;        // the class of beneficiary; the cover itself when it is no medical-aid class
        int care = 0;        // 1 admission, 2 outpatient, 0 none
        bool keepsCare;      // the class leaves the care as it was (outpatient excepted)
        bool medicalAid;     // false: the patient is not a medical-aid beneficiary
    };
    static AidClass aidClass(const QString &cover);
    // The care a stored letter asked for: admission from tn1 = 1; outpatient from tn2 = 1 or an older tn1 = 2.
    static int storedCare(const QString &tn1, const QString &tn2);

protected:
    FieldMap fields() override;
    PrintCells printCells() override;
    void resetKindFields() override;
    void showPatient(const PatientHead &patient) override;
    void showStoredFields() override;
    DateField *issueDateField() const override { return DiagCombo[2]; }
    QWidget *firstTextField() const override;
    QList<QPair<QWidget *, QWidget *>> enterOrder() const override;
    void enterAction(QWidget *field) override;

private:
    void placeFooter();
};

} // namespace qam
