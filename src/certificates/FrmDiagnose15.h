#pragma once

#include "framework/certificate/CertificateWindow.h"

#include <QList>

class QCheckBox;
class QLineEdit;

namespace qam {

class DateField;

// The English medical certificate ("영문진단서", kind 15): the patient's particulars, the addressee, the date of
// examination, three lines each of diagnosis (impression or conclusion), treatment and its duration (done or
// proposed), and the examiner's lines, typed in English.
class FrmDiagnose15 : public CertificateWindow {
    Q_OBJECT
public:
    explicit FrmDiagnose15(QWidget *parent = nullptr);

    // 0 name, 1 addressee, 2 home address, 3-4 free lines, 5-7 diagnosis, 8-10 treatment, 11-13 duration
    QList<QLineEdit *> Text;
    QList<QCheckBox *> Check;      // M, F, Impression, Conclusion, Done, Proposed
    DateField *issueDate = nullptr; // DiagCombo(2)
    QList<DateField *> SSDate;     // [0] unused; 1 birth, 2 examination
    Sheet &examiner() const { return *DiagSheet[1]; } // DiagSpread(0) of the form: "Examined by", "Address"

    // "([V]first,[]second)" as the form marks a pair of boxes ("[]" unticked; the diagnosis pair writes its
    // second as "[ ]"); both ticked print both.
    static QString pairMark(bool first, const QString &firstCaption, bool second, const QString &secondCaption,
                            const QString &secondUnticked = QStringLiteral("[]"));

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
