/*
 * Builds the surgery-record window: a name, three single-line texts, the resident number, an issue
 * date and a growable findings grid, placed in twips. fields() maps the head widgets to tt1, tt36,
 * tt41 and tt31-tt33, and the findings lines to tt11-tt30. storedRows cuts the findings into
 * 20-line blocks, each carrying its own copy of the head values. showStoredRows reads each block
 * back into place by its number. Printing fills one of two own layouts: the first sheet holds the
 * head and the first 40 lines, and each continuation sheet holds 40 more.
 */
#include "FrmDiagnose10.h"

#include "core/Setup.h"
#include "core/seams/Clock.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"

#include <QLineEdit>
#include <QPushButton>

namespace qam {

namespace {
// Kind "10" has no diagnosis rows; setting textRows to linesPerRow starts a new record with one
// block of 20 findings lines.
const CertificateKind surgeryRecord{
    .kind = QStringLiteral("10"),
    .caption = QStringLiteral("수 술 기 록 부"),
    .headCaption = QStringLiteral("수 술 기 록 부"),
    .printName = QStringLiteral("수술기록부"),
    .footer = FooterStyle::B,
    .diagnosisRows = 0,
    .textRows = FrmDiagnose10::linesPerRow,
    .textColumns = 1,
    .phraseColumn = 1,
    .issuedList = {.dateColumn = QStringLiteral("tt41"), .nameColumn = QStringLiteral("tt1"), .byNumber = true,
                   .firstRowsOnly = true},
    .multiRow = true,
    .growableText = true,
    .enterAddsLine = true,
    .nameLanguage = false,
};

// The header columns every row of a record carries.
const char *const nameColumn = "tt1";
// Stored in order from DiagText[1], DiagText[2] and DiagText[3].
const char *const diagnosisColumns[] = {"tt31", "tt32", "tt33"};
} // namespace

FrmDiagnose10::FrmDiagnose10(QWidget *parent) : CertificateWindow(surgeryRecord, parent)
{
    for (int i = 0; i < 4; ++i)
        DiagText.append(new QLineEdit);
    DiagDate = new DateField;
    place(DiagText[0], QStringLiteral("수진자 성명"), 1410, 1380, 1800, 300);
    moveResidentField(QStringLiteral("주민등록번호"), QStringLiteral("######-#######"), 4950, 1380, 2100, 300);
    place(DiagText[1], QStringLiteral("진 단 명"), 1410, 1710, 7800, 300);
    place(DiagText[2], QStringLiteral("수 술 명"), 1410, 2040, 7800, 300);
    place(DiagText[3], QStringLiteral("마    취"), 1410, 2370, 7800, 300);
    place(DiagSpread[1], QStringLiteral("수 술\nFINDING"), 1410, 2760, 7800, 5800);
    findings().setColumnWidth(1, 135);
    findings().setText(1, 0, QStringLiteral("수 술 FINDING"));
    place(DiagDate, QStringLiteral("발 행 일 자"), 6240, 8700, 1700, 300);
    // Index 0 is the first-page layout and index 1 the continuation layout that every later page
    // reuses.
    PrintSpreads = {new Sheet(this), new Sheet(this)};
    loadOwnLayout(*PrintSpreads[0], QStringLiteral("diagsurgery0.ss2"));
    loadOwnLayout(*PrintSpreads[1], QStringLiteral("diagsurgery1.ss2"));
    initialise();
}

FieldMap FrmDiagnose10::fields()
{
    FieldMap map{textField(QString::fromLatin1(nameColumn), DiagText[0]),
                 maskedField(QStringLiteral("tt36"), residentField()),
                 dateField(QStringLiteral("tt41"), DiagDate)};
    for (int i = 0; i < 3; ++i)
        map += textField(QString::fromLatin1(diagnosisColumns[i]), DiagText[i + 1]);
    map += cellFields(11, findings(), 1, 1, linesPerRow); // the lines of a block: tt11..tt30
    return map;
}

QVector<CertificateRow> FrmDiagnose10::storedRows()
{
    // The head is the chart number as tt10, followed by every field whose row is 0. This leaves
    // out the findings line fields from cellFields.
    QVector<RowValue> head{{QStringLiteral("tt10"), chartField()->text().trimmed(), QStringLiteral("병록번호")}};
    for (const Field &field : fields())
        if (field.row == 0)
            head.append({field.column, field.read(), QString()});
    const int lines = findings().maxRows();
    QVector<CertificateRow> rows;
    for (int block = 0; block * linesPerRow < lines; ++block) {
        CertificateRow row{QStringLiteral("^%1").arg(block), block, head};
        for (int k = 1; k <= linesPerRow && block * linesPerRow + k <= lines; ++k) {
            const int line = block * linesPerRow + k;
            row.values.append({QStringLiteral("tt%1").arg(10 + k), findings().text(1, line),
                               QStringLiteral("수술 FINDING %1행").arg(line)});
        }
        rows.append(row);
    }
    return rows;
}

void FrmDiagnose10::showStoredRows(const QVector<StoredRow> &rows)
{
    // Every row carries the same head, so the head widgets are rewritten once per row, and the
    // last row's values stay.
    for (const StoredRow &row : rows) {
        for (const Field &field : fields())
            if (field.row == 0)
                field.write(row.value(field.column.toLower()));
        yearNumberField()->setValue(row.value(QStringLiteral("yy")) + row.value(QStringLiteral("no")));
        const int block = row.value(QStringLiteral("tn1")).toInt();
        for (int k = 1; k <= linesPerRow; ++k) {
            const int line = block * linesPerRow + k;
            if (findings().maxRows() < line)
                addTextLines(findings(), line - findings().maxRows());
            findings().setText(1, line, row.value(QStringLiteral("tt%1").arg(10 + k)));
        }
    }
}

int FrmDiagnose10::printSheetCount()
{
    const int lines = findings().maxRows();
    // Adds one sheet per started 40 lines past the first page. For 100 lines: (100-40+39)/40 = 2,
    // so 3 sheets. For 30 lines: (30-40+39)/40 = 0, so 1 sheet. std::max keeps the count at 1 when
    // the division goes negative.
    return 1 + std::max(0, (lines - firstPageLines + pageLines - 1) / pageLines);
}

QString FrmDiagnose10::chartShown() const
{
    return dashedAfterSix(chartField()->text());
}

QString FrmDiagnose10::yearNumberShown() const
{
    return MaskedField::formatted(yearNumberField()->mask(), yearNumberField()->value());
}

const Sheet &FrmDiagnose10::printSheet(int index)
{
    const auto line = [this](int number) {
        // Line numbers past the grid's end give blank text, so the last continuation page is
        // padded with empty cells.
        return number <= findings().maxRows() ? findings().text(1, number).trimmed() : QString();
    };
    // Every index above 0 refills the same continuation sheet, so each page must be printed before
    // the next one is asked for.
    Sheet &sheet = *PrintSpreads[index == 0 ? 0 : 1];
    if (index == 0) {
        sheet.setText(3, 3, chartShown());
        sheet.setText(5, 3, yearNumberShown());
        sheet.setText(3, 4, DiagText[0]->text().trimmed());
        sheet.setText(5, 4, dashedAfterSix(residentField()->value()));
        for (int i = 1; i <= 3; ++i)
            sheet.setText(3, 4 + i, DiagText[i]->text().trimmed());
        for (int i = 1; i <= firstPageLines; ++i)
            sheet.setText(3, 7 + i, line(i));
        sheet.setText(3, 49, Setup::text(6));
        sheet.setText(5, 49, DiagDate->text());
        sheet.setText(5, 50, Setup::text(11));
    } else {
        sheet.setText(3, 2, chartShown());
        sheet.setText(5, 2, yearNumberShown());
        for (int j = 1; j <= pageLines; ++j)
            sheet.setText(3, 2 + j, line(firstPageLines + (index - 1) * pageLines + j));
    }
    sheet.switchPrintOptionsOff();
    sheet.setPrintFooter(QStringLiteral("/c%1").arg(index + 1));
    return sheet;
}

void FrmDiagnose10::resetKindFields()
{
    for (QLineEdit *text : std::as_const(DiagText))
        text->clear();
    // A reset leaves the issue date at today and every text line empty.
    DiagDate->setDate(Clock::today());
}

void FrmDiagnose10::showPatient(const PatientHead &patient)
{
    DiagText[0]->setText(patient.name); // the resident number is the head's; nothing else of the patient shows
}

QWidget *FrmDiagnose10::firstTextField() const
{
    return DiagText[0];
}

QList<QPair<QWidget *, QWidget *>> FrmDiagnose10::enterOrder() const
{
    // Each pair sends Enter from its first widget to its second: year number, name, resident
    // number, the three text lines, and then the findings grid.
    return {{yearNumberField(), DiagText[0]}, {DiagText[0], residentField()}, {residentField(), DiagText[1]},
            {DiagText[1], DiagText[2]},       {DiagText[2], DiagText[3]},     {DiagText[3], DiagSpread[1]}};
}

} // namespace qam
