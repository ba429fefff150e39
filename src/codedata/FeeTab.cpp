/*
 * Lays out and drives the fee item edit tab. It has a header of code, five classification lists,
 * unit and claim fields, two edit grids (price generations; dosage rows with linked codes), a
 * shared FeeSearchRow and a read-only result grid. Enter on the code, or a click on a result,
 * loads an item through LoadFeeItem into the widgets. save reads them back through shownItem,
 * normalises and re-shows the grids, then stores through SaveFeeItem. The tab owns the three
 * Sheets and lends them to SheetViews, which the destructor detaches. Keyboard movement between
 * fields runs through eventFilter and gridKey.
 */
#include "FeeTab.h"

#include "FeeSearchRow.h"
#include "TabControls.h"
#include "core/Setup.h"
#include "framework/sheet/SheetView.h"
#include "framework/widgets/InputLanguage.h"
#include "framework/widgets/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qam {

namespace {
// A generation row holds date, two names, insurance code and five prices. The dosage grid adds,
// after its four dosage columns, a linked fee code and name (5, 6) and a disease code and name (7,
// 8).
constexpr int generationColumns = 9, dosageColumns = 8;

// With an empty label no caption is made and the list starts at `left`; otherwise it sits
// labelWidth + 50 twips to the right.
QComboBox *labelledCombo(QWidget *parent, const QString &label, const QStringList &items, int left, int top, int width,
                         int labelWidth = 700)
{
    if (!label.isEmpty()) {
        auto *caption = new QLabel(label, parent);
        caption->setGeometry(twipsRect(left, top, labelWidth, 300));
    }
    auto *combo = new QComboBox(parent);
    combo->addItems(items);
    combo->setGeometry(twipsRect(left + (label.isEmpty() ? 0 : labelWidth + 50), top, width, 300));
    return combo;
}
} // namespace

FeeTab::FeeTab(QProgressBar *progress, QWidget *parent) : QWidget(parent), m_progress(progress)
{
    Text16 = labelledEdit(this, QStringLiteral("약가코드"), 120, 120, 1300, 900);
    Text16->setMaxLength(8);
    SSPanel14 = statusPanel(this, 2500, 120);
    const QList<QPair<QString, QStringList>> lists{
        {QStringLiteral("분류"), feeClassChoices()},     {QStringLiteral("확장"), feeExtensionChoices()},
        {QStringLiteral("일반"), feeGeneralChoices()},   {QStringLiteral("추가"), feeTypeChoices()},
        {QStringLiteral("마약구분"), feeNarcoticChoices()}};
    // The first three lists share the row at 480 twips. Br4 and Br5 go on the row at 840, under
    // Br1 and Br2.
    const int lefts[] = {120, 3800, 7750, 120, 3800}, widths[] = {2600, 2900, 2200, 2600, 2000};
    for (int i = 0; i < 5; ++i)
        MediCombo.append(labelledCombo(this, lists.at(i).first, lists.at(i).second, lefts[i], i < 3 ? 480 : 840,
                                       widths[i], 900));
    Text12 = labelledEdit(this, QStringLiteral("단위"), 7750, 840, 1200, 900);
    Text13 = labelledEdit(this, QStringLiteral("청구 적용 유효 일자"), 120, 1200, 1100, 1900);
    Text14 = labelledEdit(this, QStringLiteral("청구 1주내 적용 숫자"), 3300, 1200, 800, 1900);
    Text15 = labelledEdit(this, QStringLiteral("청구 1월내 적용 숫자"), 6200, 1200, 800, 1900);
    // Disabled: tt4 is shown as loaded and saved back through shownItem, but never typed here.
    Text28 = new QLineEdit(this);
    Text28->setGeometry(twipsRect(9200, 1200, 800, 300));
    Text28->setEnabled(false);
    Check7 = new QCheckBox(QStringLiteral("자기수가 만들기"), this);
    Check7->setGeometry(twipsRect(11050, 480, 1900, 300));
    Check10 = new QCheckBox(QStringLiteral("관행가 처리"), this);
    Check10->setGeometry(twipsRect(11050, 840, 1900, 300));
    SSCommand13 = new QPushButton(QStringLiteral("저장(Ins)"), this);
    SSCommand14 = new QPushButton(QStringLiteral("Clear"), this);
    SSCommand15 = new QPushButton(QStringLiteral("삭제(F12)"), this);
    int top = 120;
    for (QPushButton *button : {SSCommand13, SSCommand14, SSCommand15}) {
        button->setGeometry(twipsRect(13300, top, 1300, 380));
        top += 420;
    }

    loadGridLayout(prices, QStringLiteral("medisp0.ss2"), generationColumns);
    loadGridLayout(dosages, QStringLiteral("medisp1.ss2"), dosageColumns);
    // Five rows each, one per stored generation or dosage row.
    prices.setMaxRows(5);
    dosages.setMaxRows(5);
    // A header text supplied by the layout file is kept; only a blank one gets the default.
    prices.setText(1, 0, prices.text(1, 0).isEmpty() ? QStringLiteral("적용일자") : prices.text(1, 0));
    // The limit column's header follows a setup value: one starting with '1' labels the limit as
    // body weight, anything else as age.
    dosages.setText(1, 0, Setup::text(155).startsWith(u'1') ? QStringLiteral("체중(까지)") : QStringLiteral("나이(까지)"));
    for (int row = 1; row <= 5; ++row) {
        dosages.setLocked(6, row, true); // the linked names are looked up, never typed
        dosages.setLocked(8, row, true);
    }
    // MediSpread[0] shows the prices sheet and MediSpread[1] the dosages sheet; gridKey and the
    // connections below rely on this order.
    for (Sheet *sheet : {&prices, &dosages}) {
        auto *view = new SheetView(this);
        view->setSheet(sheet);
        MediSpread.append(view);
    }
    MediSpread[0]->setGeometry(twipsRect(120, 1600, 14780, 1750));
    MediSpread[1]->setGeometry(twipsRect(120, 3450, 14780, 1750));

    // The search line sits under the edit grids. Its edits and check boxes are also reachable
    // through this tab's members, and its two filters become MediCombo[5] and [6].
    m_search = new FeeSearchRow(this, 5330, QStringLiteral("자기수가만"));
    Text17 = m_search->fields[0];
    Text18 = m_search->fields[1];
    Text19 = m_search->fields[2];
    Text24 = m_search->fields[3];
    MediCombo << m_search->classFilter << m_search->typeFilter;
    Check3 = m_search->combined;
    Check8 = m_search->ownOnly;

    loadGridLayout(results, QStringLiteral("datamedi.ss2"), 27);
    vaSpread7 = new SheetView(this);
    vaSpread7->setSheet(&results);
    // The result grid is only for choosing; its cells are never edited.
    vaSpread7->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vaSpread7->setGeometry(twipsRect(120, 5750, 14780, 4200));

    connect(SSCommand13, &QPushButton::clicked, this, &FeeTab::save);
    connect(SSCommand14, &QPushButton::clicked, this, [this] {
        clearItem();
        Text16->setFocus();
    });
    connect(SSCommand15, &QPushButton::clicked, this, &FeeTab::remove);
    connect(m_search, &FeeSearchRow::searchAsked, this, &FeeTab::search);
    connect(vaSpread7, &SheetView::Click, this, &FeeTab::vaSpread7_Click);
    // A chosen row is handled like a double click in column 1.
    onRowChosen(vaSpread7, this, [this](int row) { vaSpread7_DblClick(1, row); });
    connect(MediSpread[0], &SheetView::Change, this, &FeeTab::priceEdited);
    for (int grid = 0; grid < 2; ++grid)
        connect(MediSpread[grid], &SheetView::KeyDown, this, [this, grid](int key, Qt::KeyboardModifiers) { gridKey(grid, key); });
    // Only edits to the two code columns, 5 and 7, refresh the name beside them.
    connect(MediSpread[1], &SheetView::Change, this, [this](int col, int row) {
        if (col == 5 || col == 7)
            lookUpLinkedName(row, col);
    });
    // The input method follows the column entered. Column 2, the Korean name, gets Hangul; the
    // date, English name, insurance code and price columns do not.
    connect(MediSpread[0], &SheetView::LeaveCell, this, [this](int, int, int newCol, int) {
        if (newCol == 2)
            setHangulInput(MediSpread[0], true);
        else if (newCol == 1 || (newCol >= 3 && newCol <= 8))
            setHangulInput(MediSpread[0], false);
    });
    // Only the code, unit, claim fields and the five Br lists are filtered here. The search edits
    // belong to FeeSearchRow's own filter.
    for (QWidget *widget : QList<QWidget *>{Text16, Text12, Text13, Text14, Text15}
                               + QList<QWidget *>(MediCombo.cbegin(), MediCombo.cbegin() + 5))
        widget->installEventFilter(this);
}

// The Sheet members are destroyed before QWidget deletes the child views, so each view is detached
// first and never refers to a destroyed sheet.
FeeTab::~FeeTab()
{
    for (SheetView *view : std::as_const(MediSpread))
        view->setSheet(nullptr);
    vaSpread7->setSheet(nullptr);
}

void FeeTab::search(FeeTrigger trigger)
{
    m_search->fill(trigger, FeeGrid::Items, results, m_progress);
    vaSpread7->setFocus();
}

// The code field, both check boxes, the tt4 field and the status panel keep their values.
void FeeTab::clearItem()
{
    for (QLineEdit *edit : {Text12, Text13, Text14, Text15})
        edit->clear();
    prices.clearBlockText(-1, -1, -1, -1);
    dosages.clearBlockText(-1, -1, -1, -1);
    for (int i = 0; i < 5; ++i)
        MediCombo[i]->setCurrentIndex(0);
}

// Sheet cells are 1-based. value() gives an empty text past a short list's end, so missing entries
// blank their cells.
void FeeTab::showGenerations(const std::array<QStringList, 5> &generations)
{
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < generationColumns; ++col)
            prices.setText(col + 1, row + 1, generations[row].value(col));
}

// Only the four dosage columns are written; the linked code and name columns are left as they are.
void FeeTab::showDosages(const std::array<QStringList, 5> &rows)
{
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 4; ++col)
            dosages.setText(col + 1, row + 1, rows[row].value(col));
}

// A blank code does nothing. Otherwise the form is cleared before loading, so a code not on file
// leaves an empty form marked "신규" with the typed code kept.
void FeeTab::Text16_Enter()
{
    const QString code = Text16->text().trimmed();
    if (code.isEmpty())
        return;
    clearItem();
    FeeItem item;
    if (!LoadFeeItem(code, item)) {
        SSPanel14->setText(QStringLiteral("신규"));
        MediCombo[0]->setFocus();
        return;
    }
    SSPanel14->setText(QStringLiteral("수정"));
    Text16->setText(item.code);
    Text12->setText(item.unit);
    for (int i = 0; i < 5; ++i)
        MediCombo[i]->setCurrentIndex(std::clamp(item.classes[i], 0, int(MediCombo[i]->count()) - 1));
    Check7->setChecked(item.own);
    Check10->setChecked(item.customary);
    for (int i = 0; i < 4; ++i)
        QList<QLineEdit *>{Text13, Text14, Text15, Text28}.at(i)->setText(item.claim.value(i));
    // Normalised before showing, so the grid lists generations in date order with the current one
    // in row 5.
    normaliseGenerations(item.generations);
    normaliseDosages(item.dosages);
    showGenerations(item.generations);
    showDosages(item.dosages);
    // Each row's linked codes go into columns 5 and 7, and the name for each is looked up into the
    // column after it.
    for (int row = 1; row <= 5; ++row) {
        dosages.setText(5, row, item.linkedFees.value(row - 1));
        dosages.setText(7, row, item.linkedDiseases.value(row - 1));
        lookUpLinkedName(row, 5);
        lookUpLinkedName(row, 7);
    }
    prices.setActiveCell(1, 1);
    MediCombo[0]->setFocus();
}

void FeeTab::gridKey(int grid, int key)
{
    // Enter walks the cells line by line; the grids' edges lead on to the fields around them.
    SheetView *view = MediSpread[grid];
    Sheet &sheet = grid == 0 ? prices : dosages;
    const int col = view->activeCol(), row = view->activeRow();
    // Enter on the last cell of the last row leaves the grid. Elsewhere it steps right and wraps
    // to column 1 of the next row, e.g. from (9,2) on prices to (1,3).
    const bool lastCell = col == sheet.maxCols() && row == sheet.maxRows();
    // Leaving forward goes from prices to Br5 and from dosages to the save button. Leaving
    // backward goes to Br4 and to the tt3 field.
    QWidget *after = grid == 0 ? static_cast<QWidget *>(MediCombo[4]) : SSCommand13;
    QWidget *before = grid == 0 ? static_cast<QWidget *>(MediCombo[3]) : Text15;
    QWidget *next = nullptr;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (lastCell)
            next = after;
        else
            sheet.setActiveCell(col == sheet.maxCols() ? 1 : col + 1, col == sheet.maxCols() ? row + 1 : row);
        // Enter is always suppressed, so the view never handles it itself.
        view->suppressKey();
    } else if (key == Qt::Key_Down && row == sheet.maxRows()) {
        next = after;
    } else if (key == Qt::Key_Up && row == 1) {
        next = before;
    }
    if (next) {
        view->suppressKey();
        next->setFocus();
    }
}

// A fee code in column 5 gets its current Korean name in column 6; a disease code in column 7 gets
// its name in column 8. A code not on file blanks the name.
void FeeTab::lookUpLinkedName(int row, int codeCol)
{
    const QString code = dosages.text(codeCol, row).trimmed();
    dosages.setText(codeCol + 1, row, codeCol == 5 ? feeItemName(code) : diseaseName(code));
}

void FeeTab::priceEdited(int col, int row)
{
    // A new generation starts with the current one's names and insurance code; an English name follows the
    // Korean one until it is typed.
    if (col == 1 && row != 5 && prices.text(2, row).trimmed().isEmpty() && prices.text(3, row).trimmed().isEmpty())
        for (int c = 2; c <= 4; ++c)
            prices.setText(c, row, prices.text(c, 5));
    // A Korean name goes into a blank English name; once an English name is there it is left
    // alone.
    if (col == 2 && prices.text(3, row).trimmed().isEmpty())
        prices.setText(3, row, prices.text(2, row));
}

// Reads the widgets back as shown: texts are untrimmed except the code, and nothing is sorted.
// Each dosage row adds one entry to each linked list, so both always hold five.
FeeItem FeeTab::shownItem() const
{
    FeeItem item;
    item.code = Text16->text().trimmed();
    item.unit = Text12->text();
    for (int i = 0; i < 5; ++i)
        item.classes[i] = MediCombo[i]->currentIndex();
    for (int row = 1; row <= 5; ++row) {
        QStringList generation, dosage;
        for (int col = 1; col <= generationColumns; ++col)
            generation << prices.text(col, row);
        for (int col = 1; col <= 4; ++col)
            dosage << dosages.text(col, row);
        item.generations[row - 1] = generation;
        item.dosages[row - 1] = dosage;
        item.linkedFees << dosages.text(5, row);
        item.linkedDiseases << dosages.text(7, row);
    }
    item.own = Check7->isChecked();
    item.customary = Check10->isChecked();
    item.claim = {Text13->text(), Text14->text(), Text15->text(), Text28->text()};
    return item;
}

void FeeTab::save()
{
    // The sorted generations are shown again before the check, so even a refused save leaves the
    // grid in date order with bad dates emptied.
    FeeItem item = shownItem();
    normaliseGenerations(item.generations);
    showGenerations(item.generations);
    // An item is stored with at least one dated generation; after the sort the latest is the fifth.
    if (item.code.isEmpty() || item.generations[4].value(0).trimmed().isEmpty())
        return;
    normaliseDosages(item.dosages);
    showDosages(item.dosages);
    // No caption is given, so a refused code is named by the default, which is this tab's code
    // field label.
    const int error = SaveFeeItem(item);
    // Only a positive error number is reported, and the form then stays as typed.
    if (error > 0) {
        reportWriteError(error, MediDb());
        return;
    }
    clearItem();
    Text16->setFocus();
}

void FeeTab::remove()
{
    // An item without a class can be deleted too: the code alone names it.
    const QString code = Text16->text().trimmed();
    // Nothing happens when the code is blank or the confirmation is declined.
    if (code.isEmpty() || !askDelete())
        return;
    const int error = DeleteFeeItem(code);
    if (error > 0) {
        reportWriteError(error);
        return;
    }
    clearItem();
    Text16->setFocus();
}

// Row 0, and rows without a code in column 1, are ignored. Otherwise the code is loaded as if
// typed and Enter pressed.
void FeeTab::vaSpread7_Click(int, int row)
{
    const QString code = results.text(1, row).trimmed();
    if (row < 1 || code.isEmpty())
        return;
    Text16->setText(code);
    Text16_Enter();
    Text16->setFocus();
}

void FeeTab::vaSpread7_DblClick(int col, int row)
{
    const QString code = results.text(1, row).trimmed();
    if (row < 1 || code.isEmpty())
        return;
    // A setup value of "YES" hands over the name in column 3; any other value hands over column 4.
    const QString name = Setup::text(110) == QStringLiteral("YES") ? results.text(3, row) : results.text(4, row);
    // When handOver returns false, the double click acts as a click and loads the item into the
    // form.
    if (!m_pick.handOver(code, name))
        vaSpread7_Click(col, row);
}

bool FeeTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Ins, F12 and Esc act the same way from every filtered widget, before any focus movement.
    if (key == Qt::Key_Insert) {
        save();
        return true;
    }
    if (key == Qt::Key_F12) {
        remove();
        return true;
    }
    if (key == Qt::Key_Escape) {
        if (askEndProgram())
            emit endProgramAsked();
        return true;
    }
    // Enter moves through the lists and the claim fields; Down and Up move in the claim fields.
    const QList<QWidget *> order{MediCombo[0], MediCombo[1], MediCombo[2], MediCombo[3], MediSpread[0]};
    if (watched == Text16 && enter) {
        Text16_Enter();
        return true;
    }
    if (enter && watched == MediCombo[4]) {
        Text12->setFocus();
        return true;
    }
    // Enter in Br1..Br4 moves to the next in order; from Br4 the next is the price grid.
    if (const int at = int(order.indexOf(static_cast<QWidget *>(watched))); enter && at >= 0 && at < 4) {
        order.at(at + 1)->setFocus();
        return true;
    }
    // Br5 at index 0 is only the Up target from the unit field; its Enter is handled above. The
    // save button is never watched, so at + 1 stays in range.
    const QList<QWidget *> claims{MediCombo[4], Text12, Text13, Text14, Text15, SSCommand13};
    const int at = int(claims.indexOf(static_cast<QWidget *>(watched)));
    if (at >= 1 && (enter || key == Qt::Key_Down)) {
        claims.at(at + 1)->setFocus();
        return true;
    }
    if (at >= 1 && key == Qt::Key_Up) {
        claims.at(at - 1)->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qam
