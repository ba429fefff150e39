#pragma once

#include "GeneralHead.h"
#include "framework/certificate/CertificateWindow.h"

#include <QList>

class QLineEdit;
class QRadioButton;

namespace qam {

class DateField;
class OptionGroup;

// The injury certificate ("상해진단서", kind 03): the patient and a companion, up to six diagnoses as clinical
// estimate or final diagnosis, the injury date (or "불명", or on the patient's statement), the diagnosis date,
// and thirteen lines of findings beside the form's fixed labels.
class FrmDiagnose3 : public CertificateWindow {
    Q_OBJECT
public:
    explicit FrmDiagnose3(QWidget *parent = nullptr);

    GeneralHead head;
    QList<QLineEdit *> DiagText;      // name, sex, address 1 and 2, telephone, companion
    QList<DateField *> DiagCombo;     // birth, injury, diagnosis and issue dates
    QList<QRadioButton *> DiagOption; // "임상적추정", "최 종 진 단"
    QRadioButton *OptYmd1 = nullptr;  // injury date "불명"
    QRadioButton *OptYmd2 = nullptr;  // injury date "환자진술에의함"
    OptionGroup *diagnosisKind = nullptr;
    OptionGroup *injuryDateKind = nullptr;

protected:
    FieldMap fields() override;
    PrintCells printCells() override;
    void resetKindFields() override;
    void showPatient(const PatientHead &patient) override;
    DateField *issueDateField() const override { return DiagCombo[3]; }
    QWidget *firstTextField() const override;
    QList<QPair<QWidget *, QWidget *>> enterOrder() const override;

private:
    QString injuryDateText() const;
};

} // namespace qam
