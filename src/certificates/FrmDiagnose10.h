#pragma once

#include "framework/certificate/CertificateWindow.h"

#include <QList>

class QLineEdit;

namespace qam {

class DateField;

// The surgery record ("수술기록부", kind 10): the patient, the diagnosis, the operation, the anaesthesia and
// surgical findings of any length. It is stored as one row per block of 20 findings lines and printed on a first
// page of 40 lines and continuation pages of 40 more.
class FrmDiagnose10 : public CertificateWindow {
    Q_OBJECT
public:
    explicit FrmDiagnose10(QWidget *parent = nullptr);

    QList<QLineEdit *> DiagText; // name, diagnosis, operation, anaesthesia
    DateField *DiagDate = nullptr;
    Sheet &findings() const { return *DiagSheet[1]; }
    QList<Sheet *> PrintSpreads; // first page, continuation page: the window's own design

    static constexpr int linesPerRow = 20, firstPageLines = 40, pageLines = 40;

protected:
    FieldMap fields() override;
    PrintCells printCells() override { return {}; }
    void resetKindFields() override;
    void showPatient(const PatientHead &patient) override;
    DateField *issueDateField() const override { return DiagDate; }
    QWidget *firstTextField() const override;
    QList<QPair<QWidget *, QWidget *>> enterOrder() const override;
    QVector<CertificateRow> storedRows() override;
    void showStoredRows(const QVector<StoredRow> &rows) override;
    int printSheetCount() override;
    const Sheet &printSheet(int index) override;

private:
    QString chartShown() const;
    QString yearNumberShown() const;
};

} // namespace qam
