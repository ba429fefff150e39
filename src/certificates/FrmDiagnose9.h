#pragma once

#include "framework/certificate/CertificateWindow.h"

#include <QList>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace qam {

class DateField;
class MaskedField;
class OptionGroup;

// The disability certificate for hearing, voice, speech and balance ("심신장애자 진단서", kind 09): the disorders
// certified, the person, the site and state of the disability beside the hearing test table, other disabilities,
// up to three causing diseases or injuries, the cause, when it arose and when the disability became fixed (with
// the ages then), the treatment outlook, aids, a re-examination, the overall opinion and the grading.
class FrmDiagnose9 : public CertificateWindow {
    Q_OBJECT
public:
    explicit FrmDiagnose9(QWidget *parent = nullptr);

    QList<QCheckBox *> DiagCheck;     // disorders 0-3 ("청    각" ...), grading 4-7 ("청각" ...)
    QList<QLineEdit *> DiagText;      // 0 name, 1 sex, 2-3 address, 4 other disabilities, 5 the other cause,
                                      // 6-19 outlook, aids, re-examination and opinion, 20 grade, 21 number
    QList<DateField *> DiagCombo;     // [0] unused; 1 cause arose, 2 disability fixed, 3 issue date
    QList<MaskedField *> ageAt;       // Diagmask(3), Diagmask(4): the ages at DiagCombo(1) and DiagCombo(2)
    QList<QRadioButton *> DiagOption; // the causes
    OptionGroup *cause = nullptr;

    // The hearing test table's cells: the left ear on row 3, the right on row 4; A, B, C and the average.
    static constexpr int leftEarRow = 3, rightEarRow = 4, firstThresholdCol = 4, averageCol = 7;
    // The hearing score of thresholds A (500 Hz), B (1000 Hz) and C (2000 Hz): (A + 2B + C) / 4, as the form's
    // label gives it; empty unless all three are numbers.
    static QString hearingScore(const QString &a, const QString &b, const QString &c);

protected:
    FieldMap fields() override;
    PrintCells printCells() override;
    void resetKindFields() override;
    void showPatient(const PatientHead &patient) override;
    DateField *issueDateField() const override { return DiagCombo[3]; }
    QWidget *firstTextField() const override;
    QList<QPair<QWidget *, QWidget *>> enterOrder() const override;
    void enterAction(QWidget *field) override;

private:
    void buildHearingTable();
    void updateScore(int row);
    QString causeLine(int first, int last) const;
};

} // namespace qam
