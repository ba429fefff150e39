/*
 * Builds own fee items from standard ones. A search fills the found grid, and a double-click
 * copies a found row into the own grid under its standard code. The user then types the own code
 * and other cells, and store writes each edited row as a fee item derived from the standard item.
 * ownEdited marks each row the user changes in markCol, and store writes only marked rows,
 * clearing the mark on success, so unchanged rows are not rewritten. reload replaces the own grid
 * with the own items on file, and m_filling is raised around program writes so those writes set no
 * mark.
 */
#include "OwnFeeTab.h"

#include "FeeSearchRow.h"
#include "TabControls.h"
#include "core/Setup.h"
#include "core/seams/Messages.h"
#include "data/catalogue/TableCatalogue.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace qam {

namespace {
// Columns of the found grid; the last one holds the standard code.
constexpr int foundColumns = 30;
// The class lists of columns 6 to 10 of the own table, in that order (Br1, Br4, Br3, Br2, Br5).
const int classOfColumn[] = {0, 3, 2, 1, 4};

// The own table's text columns and the fee item columns they are stored in: each cell takes what its column holds.
const struct {
    int col;
    const char *column;
} storedTexts[] = {{1, "Code"},    {3, "YCode5"},  {4, "Nmk5"},    {5, "Nme5"},    {11, "Unit"},   {15, "PCode1"},
                   {16, "PCode2"}, {17, "PCode3"}, {18, "PCode4"}, {19, "PCode5"}, {20, "DCode1"}, {21, "DCode2"},
                   {22, "DCode3"}, {23, "DCode4"}, {24, "DCode5"}};

// Maps a class number to its entry list; any number past 3 gives feeNarcoticChoices.
QStringList classList(int br)
{
    switch (br) {
    case 0: return feeClassChoices();
    case 1: return feeExtensionChoices();
    case 2: return feeGeneralChoices();
    case 3: return feeTypeChoices();
    default: return feeNarcoticChoices();
    }
}

} // namespace

OwnFeeTab::OwnFeeTab(QProgressBar *progress, QWidget *parent) : QWidget(parent), m_progress(progress)
{
    // The search row owns the search fields; the tab keeps pointers to them.
    m_search = new FeeSearchRow(this, 120);
    SugaText = m_search->fields;
    classFilter = m_search->classFilter;
    typeFilter = m_search->typeFilter;
    Check4 = m_search->combined;

    loadGridLayout(found, QStringLiteral("datamedi3.ss2"), foundColumns);
    loadGridLayout(own, QStringLiteral("datamedi4.ss2"), ownColumns);
    // The own grid starts empty until reload or a copy adds rows.
    own.setMaxRows(0);
    vaSpread16 = new SheetView(this);
    vaSpread16->setSheet(&found);
    vaSpread16->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vaSpread16->setGeometry(twipsRect(120, 540, 14780, 3900));
    Command4 = new QPushButton(QStringLiteral("자기수가만 다시 읽어 오기"), this);
    Command4->setGeometry(twipsRect(120, 4550, 2800, 380));
    Command5 = new QPushButton(QStringLiteral("저장하기"), this);
    Command5->setGeometry(twipsRect(3050, 4550, 1500, 380));
    Command6 = new QPushButton(QStringLiteral("삭제하기"), this);
    Command6->setGeometry(twipsRect(4650, 4550, 1500, 380));
    vaSpread15 = new SheetView(this);
    vaSpread15->setSheet(&own);
    vaSpread15->setGeometry(twipsRect(120, 5030, 14780, 4900));

    connect(Command4, &QPushButton::clicked, this, &OwnFeeTab::reload);
    connect(Command5, &QPushButton::clicked, this, &OwnFeeTab::store);
    connect(Command6, &QPushButton::clicked, this, &OwnFeeTab::removeActive);
    connect(m_search, &FeeSearchRow::searchAsked, this, &OwnFeeTab::search);
    // Double-click copies the row; found rows are never edited in place.
    connect(vaSpread16, &SheetView::DblClick, this, [this](int, int row) { copyFound(row); });
    connect(vaSpread15, &SheetView::Change, this, &OwnFeeTab::ownEdited);
}

OwnFeeTab::~OwnFeeTab()
{
    vaSpread16->setSheet(nullptr);
    vaSpread15->setSheet(nullptr);
}

void OwnFeeTab::search(FeeTrigger trigger)
{
    m_search->fill(trigger, FeeGrid::OwnItems, found, m_progress);
    vaSpread16->setFocus();
}

// Turns a row's class columns, starting at 6, into drop-down cells. Each list comes through
// classOfColumn and is trimmed, so store can match the chosen text back to a position.
void OwnFeeTab::setUpRow(int row)
{
    for (int i = 0; i < 4; ++i) {
        QStringList items;
        for (const QString &entry : classList(classOfColumn[i]))
            items << entry.trimmed();
        own.setCellType(6 + i, row, CellType::ComboBox, items);
    }
}

void OwnFeeTab::limitCells(int fromRow)
{
    for (const auto &text : storedTexts)
        limitGridColumn(own, text.col, Table::Medi, QString::fromLatin1(text.column), fromRow);
}

// Replaces the own grid with the items on file. Column 1 gets the item's code and column 2 its
// standard code. Columns 3 to 30 get the cells feeRowCells returns from index 1 on, so cell 1 goes
// to column 3. The bar's maximum is at least 1, so an empty list does not leave it with a zero
// range.
void OwnFeeTab::reload()
{
    m_filling = true;
    own.clearBlockText(-1, -1, -1, -1);
    const QVector<FeeRow> items = LoadOwnFeeItems();
    own.setMaxRows(int(items.size()));
    limitCells(1);
    m_progress->setMaximum(std::max(1, int(items.size())));
    for (int i = 0; i < items.size(); ++i) {
        const FeeRow &item = items.at(i);
        const QStringList cells = feeRowCells(item, FeeGrid::OwnItems); // code .. prices, standard code
        setUpRow(i + 1);
        own.setText(1, i + 1, item.code);
        own.setText(2, i + 1, item.standardCode);
        for (int col = 2; col <= 29; ++col)
            own.setText(col + 1, i + 1, cells.value(col - 1));
        m_progress->setValue(i + 1);
    }
    m_filling = false;
    vaSpread15->setFocus();
}

// Copies a found row into a new last row: found column c goes to own column c + 1. Column 2 then
// takes the standard code (the found row's last column, or its code when that is blank) and column
// 1 the code. A standard code already in the own grid is not copied twice. The copy sets no mark,
// so the row is stored only after the user edits it.
void OwnFeeTab::copyFound(int row)
{
    const QString code = found.text(1, row).trimmed();
    if (row < 1 || code.isEmpty())
        return;
    const QString standard = found.text(foundColumns, row).trimmed().isEmpty() ? code : found.text(foundColumns, row).trimmed();
    for (int r = 1; r <= own.maxRows(); ++r)
        if (own.text(2, r).trimmed() == standard)
            return; // copied already
    m_filling = true;
    const int target = own.maxRows() + 1;
    own.setMaxRows(target);
    setUpRow(target);
    limitCells(target);
    for (int col = 1; col <= 29; ++col)
        own.setText(col + 1, target, found.text(col, row));
    own.setText(2, target, standard);
    own.setText(1, target, code); // the user types the own code over it
    m_filling = false;
    own.setActiveCell(1, target);
}

// Any edit of a cell other than the mark itself marks the row for store.
void OwnFeeTab::ownEdited(int col, int row)
{
    if (m_filling || row < 1 || col == markCol)
        return;
    m_filling = true;
    own.setText(markCol, row, QStringLiteral("1"));
    m_filling = false;
}

// Writes each marked row that has a code; unmarked rows are skipped and do not count as failures.
// Returns false when the grid is empty or any row failed, and lists the failed rows in one
// message.
bool OwnFeeTab::store()
{
    if (own.maxRows() == 0)
        return false;
    QStringList failed;
    m_progress->setMaximum(own.maxRows());
    for (int row = 1; row <= own.maxRows(); ++row) {
        m_progress->setValue(row);
        const QString code = own.text(1, row).trimmed(), standard = own.text(2, row).trimmed();
        if (code.isEmpty() || own.text(markCol, row) != QStringLiteral("1"))
            continue;
        // An own code equal to its standard code would overwrite the standard item itself.
        if (code.compare(standard, Qt::CaseInsensitive) == 0) {
            failed << QStringLiteral("%1행 %2: 자기코드가 표준코드와 같습니다").arg(row).arg(code);
            continue;
        }
        // The standard item is the base, so whatever the grid does not set is kept from it.
        FeeItem item;
        if (standard.isEmpty() || !LoadFeeItem(standard, item)) {
            failed << QStringLiteral("%1행 %2: 표준코드 %3 이(가) 없습니다").arg(row).arg(code, standard);
            continue;
        }
        item.code = code;
        item.own = true;
        // Pads the claim list so that index 3 exists; it holds the standard code.
        while (item.claim.size() < 4)
            item.claim << QString();
        item.claim[3] = standard;
        // Each class is the position of the chosen text in its list. No match, such as an empty
        // cell, gives 0, and a repeated entry gives its last position.
        for (int i = 0; i < 5; ++i) {
            const QString entry = own.text(6 + i, row).trimmed();
            const QStringList list = classList(classOfColumn[i]);
            qsizetype position = 0;
            for (qsizetype p = 0; p < list.size(); ++p)
                if (list.at(p).trimmed() == entry)
                    position = p;
            item.classes[classOfColumn[i]] = int(position);
        }
        // An eight-character date from column 25 is dashed (YYYYMMDD becomes YYYY-MM-DD), and any
        // other length is kept as typed. Generation 4 is that date, then columns 4, 5 and 3, then
        // columns 26 to 30.
        const QString date = own.text(25, row).trimmed();
        QStringList generation{date.size() == 8 ? date.left(4) + u'-' + date.mid(4, 2) + u'-' + date.mid(6, 2) : date,
                               own.text(4, row), own.text(5, row), own.text(3, row)};
        for (int p = 0; p < 5; ++p)
            generation << own.text(26 + p, row);
        item.generations[4] = generation;
        item.unit = own.text(11, row);
        for (int i = 0; i < 3; ++i)
            item.claim[i] = own.text(12 + i, row);
        // Columns 15 to 19 are the linked fee codes and 20 to 24 the linked disease codes.
        for (int i = 0; i < 5; ++i) {
            item.linkedFees[i] = own.text(15 + i, row).trimmed();
            item.linkedDiseases[i] = own.text(20 + i, row).trimmed();
        }
        normaliseGenerations(item.generations);
        // Checked after normaliseGenerations, so it is the normalised generation 4 that must have
        // a date.
        if (item.generations[4].value(0).trimmed().isEmpty()) {
            failed << QStringLiteral("%1행 %2: 적용일자가 없습니다").arg(row).arg(code);
            continue;
        }
        const int error = SaveFeeItem(item, QStringLiteral("자기코드"));
        if (error > 0) {
            reportWriteError(error, MediDb());
            failed << QStringLiteral("%1행 %2").arg(row).arg(code);
            continue;
        }
        // Clearing the mark under m_filling keeps ownEdited from marking the row again.
        m_filling = true;
        own.setText(markCol, row, QString()); // stored: nothing left to store
        m_filling = false;
    }
    vaSpread15->setFocus();
    if (!failed.isEmpty()) {
        showMessage(QStringLiteral("저장하지 못한 자기수가가 있습니다.\n") + failed.join(u'\n'));
        return false;
    }
    showMessage(QStringLiteral("저장 완료"));
    return true;
}

// Deletes the active row's item, then shifts each lower row up by one, column by column, and drops
// the last row. m_filling keeps the shifted cells from being marked. On an error the row stays.
void OwnFeeTab::removeActive()
{
    const int row = own.activeRow();
    if (row < 1 || row > own.maxRows())
        return;
    const QString code = own.text(1, row).trimmed();
    if (code.isEmpty() || !askDelete())
        return;
    const int error = DeleteFeeItem(code);
    if (error > 0) {
        reportWriteError(error);
        return;
    }
    m_filling = true;
    for (int r = row; r < own.maxRows(); ++r)
        for (int col = 1; col <= ownColumns; ++col)
            own.setText(col, r, own.text(col, r + 1));
    own.setMaxRows(own.maxRows() - 1);
    m_filling = false;
    vaSpread15->setFocus();
}

} // namespace qam
