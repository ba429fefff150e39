#pragma once

#include "GeneralHead.h"
#include "framework/certificate/CertificateWindow.h"

#include <QList>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace qam {

class DateField;
class OptionGroup;

// The military-service certificate ("병사용 진단서", kind 08), also made out for public servants' care and for
// insurance: the person with domicile, workplace and military data, up to three diagnoses, the onset (or "불명",
// or on the patient's statement) and diagnosis dates, and seventeen lines of findings beside the form's labels.
class FrmDiagnose8 : public CertificateWindow {
    Q_OBJECT
public:
    explicit FrmDiagnose8(QWidget *parent = nullptr);

    GeneralHead head;
    QList<QCheckBox *> DiagCheck; // "병  사  용", "공무원요양용", "각종보험용"
    // name, sex, domicile 1 and 2, address 1 and 2, telephone, occupation, its telephone, service type, rank,
    // service number
    QList<QLineEdit *> DiagText;
    QList<DateField *> DiagCombo;    // birth, onset, diagnosis and issue dates
    QRadioButton *OptYmd1 = nullptr; // onset "불명"
    QRadioButton *OptYmd2 = nullptr; // onset "환자진술에 의함"
    OptionGroup *onsetKind = nullptr;

protected:
    FieldMap fields() override;
    PrintCells printCells() override;
    void resetKindFields() override;
    void showPatient(const PatientHead &patient) override;
    DateField *issueDateField() const override { return DiagCombo[3]; }
    QWidget *firstTextField() const override;
    QList<QPair<QWidget *, QWidget *>> enterOrder() const override;

private:
    QString onsetText() const;
};

} // namespace qam
