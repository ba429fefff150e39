/*
 * Builds the disability certificate window: head texts, three dates, the resident number, three
 * line grids (diagnoses with code and name, treatment, motion range) and three evaluation grids
 * (vision, hearing, McBride). fields() maps the head widgets and the vision and hearing input
 * cells to one head row. storedRows adds one row per block of each line grid, keyed
 * section*100+block in tn1, and showStoredRows rebuilds the grids by dispatching on that key.
 * limitLinesToTheirColumns keeps each grid line's typing within the width of the column that
 * stores it, even as grids grow. The first print sheet takes everything, and continuation sheets
 * take the treatment lines that do not fit.
 */
#include "FrmDiagnose11.h"

#include "core/ResidentNumber.h"
#include "core/Setup.h"
#include "data/catalogue/TableCatalogue.h"
#include "core/seams/Clock.h"
#include "framework/patient/PatientIdentification.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/DateField.h"
#include "framework/widgets/MaskedField.h"
#include "framework/widgets/Twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qam {

namespace {
// Kind "11": the diagnoses grid starts with printedLines lines and the treatment grid with one
// block of linesPerBlock lines.
const CertificateKind sequelaCertificate{
    .kind = QStringLiteral("11"),
    .caption = QStringLiteral("후 유 장 애 진 단 서"),
    .headCaption = QStringLiteral("장해진단서"),
    .printName = QStringLiteral("후유장애진단서"),
    .footer = FooterStyle::B,
    .footerTop = 10900,
    .diagnosisRows = FrmDiagnose11::printedLines,
    .textRows = FrmDiagnose11::linesPerBlock,
    .textColumns = 1,
    .phraseColumn = 1,
    .chartImport = {.onChartEntered = true, .onNewYearNumber = false, .lines = 6},
    .issuedList = {.dateColumn = QStringLiteral("tt41"), .nameColumn = QStringLiteral("tt1"), .byNumber = true,
                   .firstRowsOnly = true, .spareRows = 50},
    .multiRow = true,
    .growableText = true,
    .enterAddsLine = true,
    .gridsShowEveryLine = false,
};

// The McBride grid's height after a reset, and after loading leaves it with fewer than 4 rows.
constexpr int mcBrideRowsAfterReset = 12;
// A diagnosis code is cut to 8 characters at most, even where its line's column is wider.
constexpr int codeBytes = 8;

// A fixed label for an evaluation grid: column, row and UTF-8 text.
struct FixedText {
    int col, row;
    const char *text;
};
const FixedText visionTexts[] = {
    {2, 1, "(좌)"}, {3, 1, "(우)"}, {1, 2, "나안시력:"}, {1, 3, "교정시력:"}, {4, 2, "※정상시력과 대비한"},
    {4, 3, "시각장해율(정상100)"}, {5, 2, "(좌)"}, {5, 3, "(우)"}, {7, 2, "%"}, {7, 3, "%"}, {2, 4, " 복시"},
    {3, 4, "유무:"}, {4, 4, "정면시복시유무"}, {4, 5, "좌우측면시복시유무"},
};
const FixedText hearingTexts[] = {
    {1, 1, "적 용"}, {1, 2, "기 준"}, {2, 2, "(좌)"}, {4, 2, "db"}, {1, 3, "ASA"}, {2, 3, "(우)"},
    {4, 3, "db"}, {1, 4, "ISO"}, {1, 5, " 대화거리"}, {2, 5, " :"}, {4, 5, "m"},
};
const FixedText mcBrideTexts[] = {
    {1, 1, "적  용"}, {2, 1, "대분류"}, {3, 1, "중분류"}, {4, 1, "소분류"}, {5, 1, "세분류"}, {6, 1, "미세분류"},
    {1, 2, "항  목"}, {2, 2, "(I,II...)"}, {3, 2, "(A,B...)"}, {4, 2, "(1,2...)"}, {5, 2, "(a,b...)"},
    {6, 2, "((1),(2)...)"},
};
// The cells of the evaluation grids the user types in (col, row); diplopia cells are yes/no boxes.
const QList<QPair<int, int>> visionInputs{{2, 2}, {3, 2}, {6, 2}, {2, 3}, {3, 3}, {6, 3}, {5, 4}, {5, 5}};
// Column 3 of rows 2, 3 and 5, the same cells fields() stores as tt48-tt50.
const QList<QPair<int, int>> hearingInputs{{3, 2}, {3, 3}, {3, 5}};

// Locks every cell that is not in inputs, then writes the labels. Each column heading is set to a
// single space. The grid ends exactly cols by rows, so a label outside that range would fall
// outside the grid.
void buildFixedGrid(Sheet &grid, int cols, int rows, const FixedText *begin, const FixedText *end,
                    const QList<QPair<int, int>> &inputs)
{
    grid.setMaxCols(cols);
    grid.setMaxRows(rows);
    for (int col = 1; col <= cols; ++col) {
        grid.setText(col, 0, QStringLiteral(" "));
        for (int row = 1; row <= rows; ++row)
            grid.setLocked(col, row, !inputs.contains({col, row}));
    }
    for (const FixedText *fixed = begin; fixed != end; ++fixed)
        grid.setText(fixed->col, fixed->row, QString::fromUtf8(fixed->text));
}

QString blockSuffix(int section, int block)
{
    // Section, then the block number padded to two digits: blockSuffix(1, 3) gives "^103", and
    // blockSuffix(4, 12) gives "^412".
    return QStringLiteral("^%1%2").arg(section).arg(block, 2, 10, QChar(u'0'));
}

int blocksOf(int lines, int perBlock)
{
    // The ceiling of lines/perBlock, kept between 1 and 100. No lines still gives one block. The
    // cap keeps block numbers at 0-99, so section*100+block stays under the next section's keys.
    return std::min(100, std::max(1, (lines + perBlock - 1) / perBlock));
}

// The column a line of a 20-line block is stored in: line 1 of every block in tt31, line 20 in tt50.
QString lineColumn(int line)
{
    return QStringLiteral("tt%1").arg(30 + (line - 1) % FrmDiagnose11::linesPerBlock + 1);
}

int columnWidth(const QString &column)
{
    // Widths come from the Diagnose table's catalogue layout; a column the layout lacks gives 0.
    const TableLayout &layout = TableCatalogue::instance().layout(Table::Diagnose);
    const int index = layout.fieldIndex(column);
    return index >= 0 ? layout.fields.at(index).width : 0;
}

int lineColumnWidth(int line)
{
    return columnWidth(lineColumn(line));
}

// The last line of column `col` that holds text; 0 for none.
int lastWrittenLine(const Sheet &grid, int col = 1)
{
    // Scans up from the bottom, so a blank line above a written one does not end the search.
    for (int line = grid.maxRows(); line >= 1; --line)
        if (!grid.text(col, line).trimmed().isEmpty())
            return line;
    return 0;
}

void appendLine(Sheet &grid, const QStringList &texts, int firstCol = 1)
{
    // Grows the grid by one row, then writes texts into that new last row from firstCol
    // rightwards.
    grid.setMaxRows(grid.maxRows() + 1);
    for (int i = 0; i < texts.size(); ++i)
        grid.setText(firstCol + i, grid.maxRows(), texts.at(i));
}
} // namespace

FrmDiagnose11::FrmDiagnose11(QWidget *parent) : CertificateWindow(sequelaCertificate, parent)
{
    // Name, two address lines, and the combined total and final loss-rate fields placed at the
    // bottom.
    for (int i = 0; i < 5; ++i)
        DiagText.append(new QLineEdit);
    for (int i = 0; i < 3; ++i)
        dates.append(new MaskedField(QStringLiteral("####-##-##")));
    DiagDate = new DateField;

    place(DiagText[0], QStringLiteral("수진자 성명"), 1410, 1380, 1800, 300);
    moveResidentField(QStringLiteral("주민등록번호"), QStringLiteral("&&&&&&-&&&&&&&"), 4950, 1380, 2100, 300);
    place(DiagText[1], QStringLiteral("수진자 주소"), 1410, 1710, 7800, 300);
    place(DiagText[2], QString(), 1410, 2010, 7800, 300);
    place(dates[0], QStringLiteral("수 상 일"), 1410, 2340, 1400, 300);
    place(dates[1], QStringLiteral("초진일"), 4150, 2340, 1400, 300, 900);
    place(dates[2], QStringLiteral("장해진단일"), 7000, 2340, 1400, 300, 1100);
    place(DiagSpread[0], QStringLiteral("상 병 명"), 1410, 2700, 7800, 1350);
    place(DiagSpread[1], QStringLiteral("주요치료경과\n현증및기왕증\n주요검사소견"), 1410, 4110, 7800, 1350);
    // The three grids added after this one are the evaluation grids that the loop below reaches as
    // indexes 3 to 5.
    place(addGrid(printedLines, 1), QStringLiteral("상하지,수,족,\n척추관절의\n운동범위"), 1410, 5520, 7800, 1100);
    place(addGrid(5, 7), QStringLiteral("시        력"), 1410, 6680, 5390, 1700);
    place(addGrid(5, 4), QStringLiteral("청\n\n력"), 7300, 6680, 1910, 1700, 450);
    place(addGrid(mcBrideRowsAfterReset, 6), QStringLiteral("액브라이드식\n장해평가"), 1410, 8440, 7800, 1650);
    // The evaluation grids are forms: their own texts head them, not letters and numbers; a smaller size lets
    // their labels show whole.
    for (int grid = 3; grid <= 5; ++grid) {
        DiagSheet[grid]->setDefaultFont(DiagSheet[grid]->defaultFontFamily(), 8);
        DiagSpread[grid]->horizontalHeader()->hide();
        DiagSpread[grid]->verticalHeader()->hide();
    }
    // Runs after the font and header changes so the fixed grids are built on the hidden-header
    // grids.
    buildEvaluationGrids();
    place(DiagText[3], QStringLiteral("병합합산"), 1410, 10150, 4300, 300);
    place(DiagText[4], QStringLiteral("최종노동력상실율"), 7300, 10150, 900, 300, 1550);
    auto *percent = new QLabel(QStringLiteral("%"), this);
    percent->setGeometry(twipsRect(8250, 10150, 300, 300));
    place(DiagDate, QStringLiteral("발 행 일 자"), 6240, 10500, 1700, 300);
    treatment().setColumnWidth(1, 135);
    treatment().setText(1, 0, QStringLiteral("주요치료경과, 현증 및 기왕증, 주요검사소견"));
    motion().setColumnWidth(1, 135);
    motion().setText(1, 0, QStringLiteral("상하지, 수, 족, 척추관절의 운동범위"));

    // Treatment and motion lines share tt31-tt50 by their position in a block.
    limitLinesToTheirColumns(treatment(), 1, lineColumnWidth);
    limitLinesToTheirColumns(motion(), 1, lineColumnWidth);
    // A diagnosis line keeps its code (8 bytes at most) in the line's column and its name in tt11..tt30.
    limitLinesToTheirColumns(diagnoses(), 1, [](int line) { return std::min(codeBytes, lineColumnWidth(line)); });
    // The McBride evaluation's five values of a line are stored in tt1..tt25 of its block's row.
    for (int c = 0; c < 5; ++c)
        limitLinesToTheirColumns(mcBride(), 2 + c, [c](int row) {
            // The head rows take no typing.
            if (row <= mcBrideHeadRows)
                return 0;
            // The position of a data row inside its block. The first data row of each block gives
            // j = 1, so its five values map to tt1-tt5.
            const int j = (row - mcBrideHeadRows - 1) % mcBridePerBlock + 1;
            return columnWidth(QStringLiteral("tt%1").arg(5 * (j - 1) + c + 1));
        });
    // The name part of a diagnosis line is limited by the tt11-tt30 column at the same block
    // position.
    limitLinesToTheirColumns(diagnoses(), 2, [](int line) {
        return columnWidth(QStringLiteral("tt%1").arg(10 + (line - 1) % FrmDiagnose11::linesPerBlock + 1));
    });

    // Index 0 is the first-page layout and index 1 the continuation layout.
    PrintSpreads = {new Sheet(this), new Sheet(this)};
    loadOwnLayout(*PrintSpreads[0], QStringLiteral("diagsequela0.ss2"));
    loadOwnLayout(*PrintSpreads[1], QStringLiteral("diagsequela1.ss2"));
    initialise();
}

void FrmDiagnose11::limitLinesToTheirColumns(Sheet &grid, int col, const std::function<int(int line)> &width)
{
    // Each line of a block is stored in a column of its own width (treatment lines 1-5 80 bytes, 6-10 20, 11-20
    // 10): each line takes typing up to that width. A grid grown elsewhere gives its new lines the first line's
    // width, so every change of a line's format or of the grid's size puts the line's own width back at once.
    const auto limitLine = [&grid, col, width](int line) {
        if (grid.format(col, line).editLength != width(line))
            grid.setEditLength(col, line, width(line));
    };
    const auto limitEveryLine = [&grid, limitLine] {
        for (int line = 1; line <= grid.maxRows(); ++line)
            limitLine(line);
    };
    limitEveryLine();
    // structureChanged covers rows added or removed, and cellChanged covers a single line in this
    // column. Row 0, the heading, is left alone.
    connect(&grid, &Sheet::structureChanged, this, limitEveryLine);
    connect(&grid, &Sheet::cellChanged, this, [limitLine, col](int changed, int line) {
        if (changed == col && line >= 1)
            limitLine(line);
    });
}

void FrmDiagnose11::buildEvaluationGrids()
{
    // Vision is 7 columns by 5 rows, and hearing is 4 by 5, each with only its listed cells open.
    buildFixedGrid(vision(), 7, 5, std::begin(visionTexts), std::end(visionTexts), visionInputs);
    // The two diplopia cells, stored as tn2 and tn3.
    for (int row = 4; row <= 5; ++row)
        vision().setCellType(5, row, CellType::CheckBox);
    const double visionWidths[] = {15, 8, 9, 34, 8, 8, 4};
    for (int col = 1; col <= 7; ++col)
        vision().setColumnWidth(col, visionWidths[col - 1]);
    buildFixedGrid(hearing(), 4, 5, std::begin(hearingTexts), std::end(hearingTexts), hearingInputs);
    const double hearingWidths[] = {14, 8, 7, 4};
    for (int col = 1; col <= 4; ++col)
        hearing().setColumnWidth(col, hearingWidths[col - 1]);
    // McBride is built here rather than by buildFixedGrid because its row count is set elsewhere
    // and its data rows stay open for typing.
    Sheet &evaluation = mcBride();
    evaluation.setMaxCols(6);
    for (int col = 1; col <= 6; ++col) {
        evaluation.setText(col, 0, QStringLiteral(" "));
        evaluation.setColumnWidth(col, col == 1 ? 26 : 21);
        for (int row = 1; row <= mcBrideHeadRows; ++row)
            evaluation.setLocked(col, row, true);
    }
    for (const FixedText &fixed : mcBrideTexts)
        evaluation.setText(fixed.col, fixed.row, QString::fromUtf8(fixed.text));
}

FieldMap FrmDiagnose11::fields()
{
    FieldMap map{textField(QStringLiteral("tt1"), DiagText[0]),  maskedField(QStringLiteral("tt2"), dates[0]),
                 maskedField(QStringLiteral("tt3"), dates[1]),   maskedField(QStringLiteral("tt4"), dates[2]),
                 textField(QStringLiteral("tt5"), DiagText[3]),  textField(QStringLiteral("tt6"), DiagText[4]),
                 textField(QStringLiteral("tt11"), DiagText[1]), textField(QStringLiteral("tt12"), DiagText[2]),
                 dateField(QStringLiteral("tt41"), DiagDate)};
    // Vision's typed cells go to tt42-tt47, and its diplopia boxes go to tn2 and tn3.
    const QList<QPair<QString, QPair<int, int>>> visionColumns{
        {QStringLiteral("tt42"), {2, 2}}, {QStringLiteral("tt43"), {3, 2}}, {QStringLiteral("tt44"), {6, 2}},
        {QStringLiteral("tt45"), {2, 3}}, {QStringLiteral("tt46"), {3, 3}}, {QStringLiteral("tt47"), {6, 3}},
        {QStringLiteral("tn2"), {5, 4}},  {QStringLiteral("tn3"), {5, 5}}};
    for (const auto &[column, cell] : visionColumns)
        map += cellField(column, vision(), cell.first, cell.second);
    map += {cellField(QStringLiteral("tt48"), hearing(), 3, 2), cellField(QStringLiteral("tt49"), hearing(), 3, 3),
            cellField(QStringLiteral("tt50"), hearing(), 3, 5)};
    return map;
}

QVector<CertificateRow> FrmDiagnose11::storedRows()
{
    // Key 0 marks the head row: the chart number as tt10, followed by every field.
    CertificateRow head{QStringLiteral("^0"), 0, {{QStringLiteral("tt10"), chartField()->text().trimmed(), QStringLiteral("병록번호")}}};
    for (const Field &field : fields())
        head.values.append({field.column, field.read(), QString()});
    QVector<CertificateRow> rows{head};

    const auto lineBlocks = [&rows](int section, const Sheet &grid, const QString &caption, bool withNames) {
        const int lines = grid.maxRows();
        for (int block = 0; block < blocksOf(lines, linesPerBlock); ++block) {
            CertificateRow row{blockSuffix(section, block), section * 100 + block, {}};
            for (int k = 1; k <= linesPerBlock && block * linesPerBlock + k <= lines; ++k) {
                const int line = block * linesPerBlock + k;
                row.values.append({lineColumn(line), grid.text(1, line), caption.arg(line)});
                if (withNames)
                    row.values.append({QStringLiteral("tt%1").arg(10 + k), grid.text(2, line), caption.arg(line)});
            }
            rows.append(row);
        }
    };
    // Sections 1, 2 and 3 give keys 100+, 200+ and 300+ for diagnoses, treatment and motion.
    lineBlocks(1, diagnoses(), QStringLiteral("상병명 %1행"), true);
    lineBlocks(2, treatment(), QStringLiteral("주요치료경과 %1행"), false);
    lineBlocks(3, motion(), QStringLiteral("운동범위 %1행"), false);

    // Only the rows below the head are stored, in blocks keyed 400+.
    const int dataRows = mcBride().maxRows() - mcBrideHeadRows;
    for (int block = 0; block < blocksOf(dataRows, mcBridePerBlock); ++block) {
        CertificateRow row{blockSuffix(4, block), 400 + block, {}};
        for (int j = 1; j <= mcBridePerBlock && block * mcBridePerBlock + j <= dataRows; ++j) {
            const int gridRow = mcBrideHeadRows + block * mcBridePerBlock + j;
            for (int c = 0; c < 5; ++c)
                row.values.append({QStringLiteral("tt%1").arg(5 * (j - 1) + c + 1), mcBride().text(2 + c, gridRow),
                                   QStringLiteral("액브라이드식 장해평가 %1행").arg(gridRow - mcBrideHeadRows)});
        }
        rows.append(row);
    }
    return rows;
}

void FrmDiagnose11::showStoredRows(const QVector<StoredRow> &rows)
{
    // The line grids are emptied and McBride is cut back to its head rows, because the loaded
    // lines are appended in the order the rows arrive.
    for (Sheet *grid : {&diagnoses(), &treatment(), &motion()})
        grid->setMaxRows(0);
    mcBride().setMaxRows(mcBrideHeadRows);
    for (const StoredRow &row : rows) {
        // tn1 says what the row is: 0 for the head, 100-399 for line blocks, 400-499 for McBride
        // blocks.
        const int code = row.value(QStringLiteral("tn1")).toInt();
        const auto column = [&row](int number) { return row.value(QStringLiteral("tt%1").arg(number)); };
        if (code == 0) {
            for (const Field &field : fields())
                field.write(row.value(field.column.toLower()));
            // The year number is yy followed by no.
            yearNumberField()->setValue(row.value(QStringLiteral("yy")) + row.value(QStringLiteral("no")));
        } else if (code >= 100 && code < 400) {
            // 100-199 are diagnoses, 200-299 treatment and 300-399 motion; block numbers are not
            // used, so lines land in row order.
            Sheet &grid = code < 200 ? diagnoses() : code < 300 ? treatment() : motion();
            for (int k = 1; k <= linesPerBlock; ++k)
                if (!column(30 + k).isEmpty()) // lines come back packed, blank ones left out
                    appendLine(grid, code < 200 ? QStringList{column(30 + k), column(10 + k)} : QStringList{column(30 + k)});
        } else if (code >= 400 && code < 500) {
            for (int j = 1; j <= mcBridePerBlock; ++j) {
                QStringList classes;
                for (int c = 1; c <= 5; ++c)
                    classes.append(column(5 * (j - 1) + c));
                // A McBride line is appended only when one of its five values is not empty, and is
                // written from column 2.
                if (!classes.join(QString()).isEmpty())
                    appendLine(mcBride(), classes, 2);
            }
        }
    }
    // Lines come back packed: each grid gets at least the blank lines a new certificate has, to write more in.
    for (Sheet *grid : {&diagnoses(), &motion()})
        grid->setMaxRows(std::max(grid->maxRows(), printedLines));
    treatment().setMaxRows(std::max(treatment().maxRows(), linesPerBlock));
    // Fewer than 4 rows gives the reset height again.
    if (mcBride().maxRows() < 4)
        mcBride().setMaxRows(mcBrideRowsAfterReset);
    // Column 1 of every data row is locked again, since appendLine leaves new rows open.
    for (int row = mcBrideHeadRows + 1; row <= mcBride().maxRows(); ++row)
        mcBride().setLocked(1, row, true);
    mcBride().setText(1, 3, QStringLiteral("장해부위 및"));
    mcBride().setText(1, 4, QStringLiteral("노동력상실율"));
    // The certificate's own patient: the resident number (sex and birth on paper) is read again for its chart.
    PatientHead patient;
    residentField()->setValue(FillHeadFromPerson(chartField()->text(), Clock::today(), patient) ? patient.residentNumber
                                                                                            : QString());
}

int FrmDiagnose11::printSheetCount()
{
    // Blank lines after the last written one need no page of their own.
    const int lines = lastWrittenLine(treatment());
    return 1 + (lines > firstPageTreatment ? (lines - firstPageTreatment + pageTreatment - 1) / pageTreatment : 0);
}

void FrmDiagnose11::fillFirstPage(Sheet &sheet)
{
    // Line numbers past a grid's end print blank.
    const auto line = [](const Sheet &grid, int col, int number) {
        return number <= grid.maxRows() ? grid.text(col, number).trimmed() : QString();
    };
    const QString resident = residentField()->value().trimmed();
    sheet.setText(12, 3, MaskedField::formatted(yearNumberField()->mask(), yearNumberField()->value()));
    sheet.setText(4, 4, DiagText[0]->text().trimmed());
    const ResidentInfo holder = decodeResidentNumber(resident, Clock::today());
    // When the number gives no sex, the fixed text "남.여" is printed in its place.
    sheet.setText(5, 4, holder.sex.isEmpty() ? QStringLiteral("남.여") : holder.sex);
    sheet.setText(8, 4, holder.birth.isValid() ? holder.birth.toString(QStringLiteral("yy.MM.dd")) : QString());
    sheet.setText(12, 4, dashedAfterSix(chartField()->text()));
    sheet.setText(4, 5, dashedAfterSix(resident));
    sheet.setText(7, 5, DiagText[1]->text().trimmed() + u' ' + DiagText[2]->text().trimmed());
    for (int i = 0; i < 3; ++i)
        sheet.setText(i == 0 ? 4 : i == 1 ? 7 : 12, 6, koreanDate(dates[i]->value()));
    for (int k = 1; k <= 12; ++k) {
        const QString code = line(diagnoses(), 1, k).left(8);
        const QString name = line(diagnoses(), 2, k);
        // The code is padded to 8 so the names line up; a line with neither code nor name prints
        // blank.
        sheet.setText(k <= 6 ? 3 : 6, 7 + (k - 1) % 6 + 1, code.isEmpty() && name.isEmpty() ? QString() : code.leftJustified(8) + name);
        sheet.setText(k <= 6 ? 3 : 6, 23 + (k - 1) % 6 + 1, line(motion(), 1, k));
    }
    for (int k = 1; k <= firstPageTreatment; ++k)
        sheet.setText(3, 14 + k, line(treatment(), 1, k));
    const auto cell = [](const Sheet &grid, int col, int row) { return grid.text(col, row).trimmed(); };
    sheet.setText(4, 31, cell(vision(), 2, 2).leftJustified(8) + u' ' + cell(vision(), 3, 2));
    sheet.setText(4, 32, cell(vision(), 2, 3).leftJustified(8) + u' ' + cell(vision(), 3, 3));
    sheet.setText(7, 31, QStringLiteral("(좌) ") + cell(vision(), 6, 2).rightJustified(3) + QStringLiteral(" %"));
    sheet.setText(7, 32, QStringLiteral("(우) ") + cell(vision(), 6, 3).rightJustified(3) + QStringLiteral(" %"));
    for (int i = 0; i < 2; ++i) {
        const QString diplopia = cell(vision(), 5, 4 + i);
        // An empty box or "0" prints 無, and anything else prints 有.
        sheet.setText(6, 33 + i, diplopia.isEmpty() || diplopia == u'0' ? QStringLiteral("無") : QStringLiteral("有"));
    }
    sheet.setText(11, 31, QStringLiteral("(좌) ") + cell(hearing(), 3, 2).rightJustified(4) + QStringLiteral(" db"));
    sheet.setText(11, 32, QStringLiteral("(우) ") + cell(hearing(), 3, 3).rightJustified(4) + QStringLiteral(" db"));
    sheet.setText(12, 34, cell(hearing(), 3, 5) + QStringLiteral(" m"));
    // The first three McBride data lines print their five values in columns 4, 5, 6, 8 and 11 of
    // rows 38-40.
    const int classCols[] = {4, 5, 6, 8, 11};
    for (int j = 1; j <= 3; ++j)
        for (int c = 0; c < 5; ++c)
            sheet.setText(classCols[c], 37 + j, line(mcBride(), 2 + c, mcBrideHeadRows + j));
    sheet.setText(4, 43, DiagText[3]->text().trimmed());
    sheet.setText(11, 43, QStringLiteral("*최종노동력상실율: ") + DiagText[4]->text().trimmed() + QStringLiteral(" %"));
    const QString issued = DiagDate->text();
    sheet.setText(8, 45, koreanDate(issued));
    sheet.setText(7, 46, Setup::text(8));
    sheet.setText(7, 47, Setup::text(9));
    sheet.setText(6, 48, QStringLiteral("면허번호 : ") + Setup::text(3));
    sheet.setText(10, 48, QStringLiteral("요양기관번호 : ") + Setup::text(2));
    sheet.setText(8, 49, Setup::text(6));
    sheet.setText(8, 50, Setup::text(11));
}

const Sheet &FrmDiagnose11::printSheet(int index)
{
    // Every index above 0 refills the one continuation sheet.
    Sheet &sheet = *PrintSpreads[index == 0 ? 0 : 1];
    if (index == 0) {
        fillFirstPage(sheet);
    } else {
        // The number of treatment lines before this page; index 1 starts right after the first
        // page's lines.
        const int first = firstPageTreatment + (index - 1) * pageTreatment;
        sheet.setText(12, 2, MaskedField::formatted(yearNumberField()->mask(), yearNumberField()->value()));
        // Clears the text the previous page left on the shared sheet, so a shorter last page does
        // not show old lines.
        sheet.clearBlockText(2, 3, 12, 52);
        for (int j = 1; j <= pageTreatment && first + j <= treatment().maxRows(); ++j)
            sheet.setText(3, 2 + j, treatment().text(1, first + j).trimmed());
    }
    sheet.switchPrintOptionsOff();
    sheet.setPrintFooter(QStringLiteral("/c%1").arg(index + 1));
    return sheet;
}

void FrmDiagnose11::resetKindFields()
{
    for (QLineEdit *text : std::as_const(DiagText))
        text->clear();
    for (MaskedField *date : std::as_const(dates))
        date->clear();
    DiagDate->setDate(Clock::today());
    // Motion goes back to printedLines, and McBride goes back to its reset height with the same
    // locked labels that loading leaves.
    motion().setMaxRows(printedLines);
    mcBride().setMaxRows(mcBrideRowsAfterReset);
    for (int row = mcBrideHeadRows + 1; row <= mcBride().maxRows(); ++row)
        mcBride().setLocked(1, row, true);
    mcBride().setText(1, 3, QStringLiteral("장해부위 및"));
    mcBride().setText(1, 4, QStringLiteral("노동력상실율"));
}

void FrmDiagnose11::showPatient(const PatientHead &patient)
{
    DiagText[0]->setText(patient.name);
    // Both address lines come from the patient head, and print joined by a space.
    DiagText[1]->setText(patient.address1);
    DiagText[2]->setText(patient.address2);
}

QWidget *FrmDiagnose11::firstTextField() const
{
    return DiagText[0];
}

QList<QPair<QWidget *, QWidget *>> FrmDiagnose11::enterOrder() const
{
    // From the last date, Enter goes to the diagnoses grid; the two result fields at the bottom
    // chain only to each other.
    return {{yearNumberField(), DiagText[0]}, {DiagText[0], residentField()}, {residentField(), DiagText[1]},
            {DiagText[1], DiagText[2]},       {DiagText[2], dates[0]},        {dates[0], dates[1]},
            {dates[1], dates[2]},             {dates[2], DiagSpread[0]},      {DiagText[3], DiagText[4]}};
}

} // namespace qam
