#pragma once

#include "framework/certificate/CertificateWindow.h"

#include <QList>
#include <functional>

class QLineEdit;

namespace qam {

class DateField;
class MaskedField;

// The sequela disability certificate ("후유장해진단서", kind 11): the dates of injury, first visit and disability
// diagnosis, the diagnoses, the course of treatment, the range of motion, vision and hearing, a McBride
// evaluation and the loss of working capacity. Stored as a head row and blocks of 20 lines (10 McBride rows) per
// section; printed on the window's first page and continuation pages for a long course of treatment.
class FrmDiagnose11 : public CertificateWindow {
    Q_OBJECT
public:
    explicit FrmDiagnose11(QWidget *parent = nullptr);

    QList<QLineEdit *> DiagText;  // name, address 1 and 2, combined calculation, final loss rate
    QList<MaskedField *> dates;   // Diagmask(3..5): injury, first visit, disability diagnosis ("####-##-##")
    DateField *DiagDate = nullptr;
    QList<Sheet *> PrintSpreads;  // first page, continuation page: the window's own design

    Sheet &diagnoses() const { return *DiagSheet[0]; }
    Sheet &treatment() const { return *DiagSheet[1]; }
    Sheet &motion() const { return *DiagSheet[2]; }
    Sheet &vision() const { return *DiagSheet[3]; }
    Sheet &hearing() const { return *DiagSheet[4]; }
    Sheet &mcBride() const { return *DiagSheet[5]; }

    static constexpr int linesPerBlock = 20, mcBridePerBlock = 10, mcBrideHeadRows = 2;
    static constexpr int firstPageTreatment = 8, pageTreatment = 50;
    // The diagnosis and range-of-motion lines the first page holds (two columns of six): the grids take as many.
    static constexpr int printedLines = 12;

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
    void buildEvaluationGrids();
    void limitLinesToTheirColumns(Sheet &grid, int col, const std::function<int(int line)> &width);
    void fillFirstPage(Sheet &sheet);
};

} // namespace qam
