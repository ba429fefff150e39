#pragma once

#include "framework/certificate/CertificateWindow.h"

#include <QList>

class QLineEdit;
class QRadioButton;

namespace qam {

class DateField;
class OptionGroup;

// The disabled-person certificate for visual disability ("심신장애자진단서", kind 19): identity, naked-eye and
// corrected acuity and visual field of both eyes, the disease or injury and cause of the disability, its onset and
// fixation, rehabilitation, expected treatment, overall opinion and the grade, printed on the window's own sheet.
class FrmEyesight : public CertificateWindow {
    Q_OBJECT
public:
    explicit FrmEyesight(QWidget *parent = nullptr);

    QList<QLineEdit *> DiagText;   // 0 name, 1 sex, 2-3 address, 4 telephone
    DateField *birthDate = nullptr; // DiagCombo(0)
    MaskedField *age = nullptr;     // Diagmask(3)
    QList<QLineEdit *> Text1;      // acuity: 0-1 naked eye, 2-3 corrected, 4-5 visual field (left, right)
    // Text[n] is the form's Text<n>, 2..14, 16 and 18 (others null): 2 other disabilities, 3 disease or injury,
    // 4 other cause, 5 treatment years, 6 cost, 7 effect, 8 aids, 9-10 re-examination, 11-12 opinion, 13-14 grade
    // and item, 16 and 18 the ages at onset and fixation.
    QList<QLineEdit *> Text;
    QList<QRadioButton *> Option;  // [1..9]: 1-6 the cause, 7-9 the purpose ([0] null)
    MaskedField *MaskYear1 = nullptr, *MaskYear2 = nullptr; // onset, fixation
    DateField *issueDate = nullptr; // DiagCombo(3)
    OptionGroup *cause = nullptr, *purpose = nullptr;

    static const QStringList causeCaptions;   // "교통사고" .. "기타"
    static const QStringList purposeCaptions; // "장애상태개선", "보장구지급", "불필요"

protected:
    FieldMap fields() override;
    PrintCells printCells() override;
    void resetKindFields() override;
    void showPatient(const PatientHead &patient) override;
    DateField *issueDateField() const override { return issueDate; }
    QWidget *firstTextField() const override;
    QList<QPair<QWidget *, QWidget *>> enterOrder() const override;
};

} // namespace qam
