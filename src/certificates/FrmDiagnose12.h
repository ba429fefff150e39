#pragma once

#include "framework/certificate/CertificateWindow.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace qam {

class DateField;

// The admission/discharge confirmation ("입.퇴원 확인서", kind 12): the patient, the admission and discharge dates
// (either one may be "미확정", not yet known), the department, up to twelve diagnoses, six lines of content and
// the purpose the confirmation is issued for.
class FrmDiagnose12 : public CertificateWindow {
    Q_OBJECT
public:
    explicit FrmDiagnose12(QWidget *parent = nullptr);

    QList<QLineEdit *> DiagText;  // name, address 1 and 2, purpose, sex (shown, not stored)
    QList<DateField *> DateDiag;  // admission, discharge
    QList<QCheckBox *> ChkDiag;   // "미확정" beside each date
    QComboBox *CmbDiag = nullptr; // the department
    DateField *DiagDate = nullptr;
    Sheet *PrintSpread0 = nullptr; // the window's own print sheet
    Sheet &content() const { return *DiagSheet[1]; } // DiagSpread2

    // The department list: each once ("00." .. "25.산업의학과", "55.치과"); a stored index of the older list's
    // repeated second half (27 and on) stands for the same department.
    static QStringList departments();
    static int departmentIndex(int stored);
    // A diagnosis line as stored: the code in 6 characters, the name, the whole cut to 24 characters (and to
    // the column's 60 bytes); and the line read back into code and name.
    static QString diagnosisLine(const QString &code, const QString &name);
    static QPair<QString, QString> splitDiagnosisLine(const QString &line);
    // A content line as stored: cut to 34 characters and 60 bytes.
    static QString contentLine(const QString &text);

protected:
    FieldMap fields() override;
    PrintCells printCells() override { return {}; }
    void resetKindFields() override;
    void showPatient(const PatientHead &patient) override;
    DateField *issueDateField() const override { return DiagDate; }
    QWidget *firstTextField() const override;
    QList<QPair<QWidget *, QWidget *>> enterOrder() const override;
    const Sheet &printSheet(int index) override;

private:
    int defaultDepartment();
    QString datePrinted(int which) const;
    bool m_departmentReported = false;
};

} // namespace qam
