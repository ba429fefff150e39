#pragma once

#include "GeneralHead.h"
#include "framework/certificate/CertificateWindow.h"

#include <QList>

class QLineEdit;
class QRadioButton;

namespace qam {

class DateField;
class MaskedField;
class OptionGroup;

// The general diagnosis certificate ("일반진단서", kind 02): the patient, up to six diagnoses as clinical
// estimate or final diagnosis, onset and diagnosis dates, fifteen lines of opinion, remarks and purpose.
class FrmDiagnose2 : public CertificateWindow {
    Q_OBJECT
public:
    explicit FrmDiagnose2(QWidget *parent = nullptr);

    GeneralHead head;
    QList<QLineEdit *> DiagText;    // name, sex, address 1 and 2, telephone, remarks 1 and 2, purpose 1 and 2
    QList<DateField *> DiagCombo;   // birth, onset, diagnosis and issue dates
    MaskedField *age = nullptr;     // Diagmask(3)
    QList<QRadioButton *> DiagOption; // "임상적추정", "최 종 진 단"
    QRadioButton *OptYmd1 = nullptr;  // onset "불명"
    QRadioButton *OptYmd2 = nullptr;  // onset "환자진술에 의함"
    OptionGroup *diagnosisKind = nullptr;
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
