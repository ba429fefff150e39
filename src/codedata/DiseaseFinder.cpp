/*
 * Builds the shared disease search controls on a parent widget and drives them. Enter in a search
 * field runs SearchDiseases on that field, and a department choice runs DiseasesOfDepartment. The
 * three browser grids step from chapter to range to block, and a block's code range runs
 * DiseasesInRange. All these paths end in showResults, which fills the results sheet and the
 * progress bar. The block grid draws on m_classification, which stays empty until
 * loadClassification has run.
 */
#include "DiseaseFinder.h"

#include "TabControls.h"
#include "core/RecordLayer.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>

#include <algorithm>

namespace qam {

namespace {
// The result grid keeps at least this many rows, even when there are fewer hits.
constexpr int minResultRows = 10;
} // namespace

DiseaseFinder::DiseaseFinder(QWidget *parent, QProgressBar *progress, const Places &places, bool departmentFilter)
    : QObject(parent), m_progress(progress)
{
    const int x = places.left, top = places.searchTop;
    Text23 = labelledEdit(parent, QStringLiteral("코드 찾기"), x, top, 1200);
    Text22 = labelledEdit(parent, QStringLiteral("자기코드"), x + 2480, top, 1000);
    Text21 = labelledEdit(parent, QStringLiteral("한글명칭"), x + 4780, top, 2000);
    Text20 = labelledEdit(parent, QStringLiteral("영문명칭"), x + 8080, top, 2000);
    if (departmentFilter) {
        Combo8 = new QComboBox(parent);
        Combo8->addItems(departmentFilterChoices());
        Combo8->setGeometry(twipsRect(x + 11380, top, 2000, 300));
    }
    Check2 = new QCheckBox(QStringLiteral("복합조건"), parent);
    // Without the department combo, the checkbox takes the combo's place.
    Check2->setGeometry(twipsRect(departmentFilter ? x + 13480 : x + 11380, top, 1300, 300));

    loadGridLayout(chapters, QStringLiteral("datadissel0.ss2"), 2);
    loadGridLayout(ranges, QStringLiteral("datadissel1.ss2"), 4);
    loadGridLayout(blocks, QStringLiteral("datadissel2.ss2"), 4);
    loadGridLayout(results, QStringLiteral("datadis.ss2"), 5);
    const QList<QPair<SheetView **, Sheet *>> views{
        {&vaSpread9, &chapters}, {&vaSpread3, &ranges}, {&vaSpread4, &blocks}, {&vaSpread2, &results}};
    for (const auto &[view, sheet] : views) {
        *view = new SheetView(parent);
        (*view)->setSheet(sheet);
        // The user picks from these grids; diseases are edited elsewhere. Locking cells would not do: clearing a
        // grid before a search resets its formats.
        (*view)->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    // The browser's three grids share its width as chapters 1/3, ranges 3/10, blocks the rest.
    const int w = places.width, first = w / 3, second = w * 3 / 10;
    // With the default width 14780, chapters take 4926 less a 100-twip gap. Ranges start at 4926
    // and take 4434 less the gap. Blocks start at 9360 and take the remaining 5420.
    vaSpread9->setGeometry(twipsRect(x, places.browserTop, first - 100, places.browserHeight));
    vaSpread3->setGeometry(twipsRect(x + first, places.browserTop, second - 100, places.browserHeight));
    vaSpread4->setGeometry(twipsRect(x + first + second, places.browserTop, w - first - second, places.browserHeight));
    vaSpread2->setGeometry(twipsRect(x, places.resultsTop, w, places.resultsHeight));

    // Combo8 exists only with departmentFilter, so only then is it connected.
    if (Combo8)
        connect(Combo8, &QComboBox::currentIndexChanged, this, &DiseaseFinder::Combo8_Click);
    connect(vaSpread9, &SheetView::Click, this, &DiseaseFinder::vaSpread9_Click);
    connect(vaSpread3, &SheetView::Click, this, &DiseaseFinder::vaSpread3_Click);
    connect(vaSpread4, &SheetView::Click, this, &DiseaseFinder::vaSpread4_Click);
    // Enter in any search field runs a search through eventFilter.
    for (QLineEdit *field : {Text20, Text21, Text22, Text23})
        field->installEventFilter(this);
}

DiseaseFinder::~DiseaseFinder()
{
    // The sheets are members and go before the views, which are the parent's children: the views let go first.
    for (SheetView *view : {vaSpread9, vaSpread3, vaSpread4, vaSpread2})
        view->setSheet(nullptr);
}

bool DiseaseFinder::eventFilter(QObject *watched, QEvent *event)
{
    // Listed in DiseaseField order, so the watched edit's index is its field: Text23 code, Text22
    // own code, Text21 Korean name, Text20 English name.
    const QList<QLineEdit *> searches{Text23, Text22, Text21, Text20};
    const int field = int(searches.indexOf(static_cast<QLineEdit *>(watched)));
    if (field < 0 || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Other keys return false, so they reach the edit as ordinary typing.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    search(DiseaseField(field));
    return true;
}

DiseaseSearch DiseaseFinder::searchFields() const
{
    // The order must follow DiseaseSearch's members: code, own code, Korean name, English name,
    // department, combined. Without a department combo the department is 0, meaning all.
    return {Text23->text(), Text22->text(), Text21->text(), Text20->text(), Combo8 ? Combo8->currentIndex() : 0,
            Check2->isChecked()};
}

void DiseaseFinder::showResults(const QVector<DiseaseRow> &rows)
{
    // Earlier results are cleared before the new ones are written.
    results.clearBlock(-1, -1, -1, -1);
    results.setMaxRows(std::max(minResultRows, int(rows.size())));
    // A maximum of at least 1 keeps the bar out of Qt's busy mode, which a maximum of 0 turns on,
    // when nothing was found.
    m_progress->setMaximum(std::max(1, int(rows.size())));
    const QStringList departments = departmentFilterChoices();
    for (int i = 0; i < rows.size(); ++i) {
        const DiseaseRow &row = rows.at(i);
        results.setText(1, i + 1, row.code);
        results.setText(2, i + 1, row.myCode);
        results.setText(3, i + 1, row.nameKo);
        results.setText(4, i + 1, row.nameEn);
        // The department caption comes from the filter list; a position outside it gives an empty
        // string through QList::value.
        results.setText(5, i + 1, departments.value(row.department));
        m_progress->setValue(i + 1);
    }
    results.setActiveCell(1, 1);
    vaSpread2->setFocus();
}

void DiseaseFinder::search(DiseaseField field)
{
    const QLineEdit *edits[] = {Text23, Text22, Text21, Text20};
    // A field holding only blanks starts no search, so Enter on it does nothing.
    if (edits[int(field)]->text().trimmed().isEmpty())
        return;
    showResults(SearchDiseases(field, searchFields()));
}

void DiseaseFinder::Combo8_Click(int)
{
    // Connected after the list is filled: every selection event comes from the user.
    showResults(DiseasesOfDepartment(searchFields()));
}

void DiseaseFinder::loadClassification()
{
    // A flag, not an empty vector, marks the read, so an empty classification is not read again on
    // every call.
    if (m_classificationLoaded)
        return;
    m_classificationLoaded = true;
    m_classification = LoadClassification();
}

void DiseaseFinder::vaSpread9_Click(int, int row)
{
    // The chapter's second column begins with the number of its range row: "03…" selects row 3 of
    // the ranges grid and loads it as if it were clicked. Unreadable text gives 0, and then
    // nothing happens.
    const int range = chapters.text(2, row).left(2).trimmed().toInt();
    if (row < 1 || range < 1)
        return;
    ranges.setActiveCell(1, range);
    vaSpread3_Click(1, range);
}

void DiseaseFinder::vaSpread3_Click(int, int row)
{
    if (row < 1)
        return;
    const int first = int(leadingNumber(ranges.text(3, row)));
    const int last = int(leadingNumber(ranges.text(4, row)));
    // Only texts are cleared; the row count stays.
    blocks.clearBlockText(-1, -1, -1, -1);
    // Sized once: every change of the row count lays out all rows of the grid again.
    const int count = int(std::count_if(m_classification.cbegin(), m_classification.cend(), [&](const auto &block) {
        return block.number >= first && block.number <= last;
    }));
    // The block grid only grows; a shorter list leaves cleared rows below it.
    if (count > blocks.maxRows())
        blocks.setMaxRows(count);
    int written = 0;
    for (const ClassificationBlock &block : std::as_const(m_classification)) {
        // m_classification is sorted by number, so the loop stops at the first block past last.
        if (block.number > last)
            break;
        if (block.number < first)
            continue;
        ++written;
        blocks.setText(1, written, block.nameKo);
        blocks.setText(2, written, block.nameEn);
        blocks.setText(3, written, block.range);
        // Block numbers are zero-padded to three digits: 7 shows as "007".
        blocks.setText(4, written, QStringLiteral("%1").arg(block.number, 3, 10, QChar(u'0')));
    }
    blocks.setActiveCell(1, 1);
}

void DiseaseFinder::vaSpread4_Click(int, int row)
{
    const QString range = blocks.text(3, row).trimmed();
    // Only seven-character ranges such as "A00-A09" are taken, with the low code in the first
    // three characters and the high code in the last three. That example searches from "A00"
    // through every code beginning with "A09".
    if (row < 1 || range.size() != 7)
        return;
    showResults(DiseasesInRange(range.left(3), range.mid(4, 3)));
}

} // namespace qam
