/*
 * Builds the fee search line shared by several tabs and turns it into searches. The four edits are
 * watched by this object's event filter, which emits searchAsked on Enter, and the two filter
 * lists emit it on any new selection. search() copies the widgets' state into a FeeSearch. fill()
 * passes that to SearchFeeItems and writes the found rows, as the given grid shows them, into the
 * result sheet.
 */
#include "FeeSearchRow.h"

#include "TabControls.h"
#include "framework/widgets/InputLanguage.h"
#include "framework/widgets/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>

namespace qam {

FeeSearchRow::FeeSearchRow(QWidget *parent, int top, const QString &ownOnlyCaption) : QObject(parent)
{
    // Positions and widths are in twips. The order of the four edits fixes the trigger numbering
    // in eventFilter: field index plus one.
    const char *labels[] = {"찾기 : 코드", "보험코드", "한글명칭", "영문명칭"};
    const int lefts[] = {120, 2500, 4600, 7050}, widths[] = {1100, 1100, 1500, 1500}, labelWidths[] = {1100, 800, 800, 800};
    for (int i = 0; i < 4; ++i) {
        fields.append(labelledEdit(parent, QString::fromUtf8(labels[i]), lefts[i], top, widths[i], labelWidths[i]));
        fields[i]->installEventFilter(this);
    }
    // Only the Korean name field switches the input method to Hangul.
    setHangulInput(fields[2], true);
    classFilter = new QComboBox(parent);
    classFilter->addItems(feeClassChoices());
    classFilter->setGeometry(twipsRect(9550, top, 1900, 300));
    typeFilter = new QComboBox(parent);
    typeFilter->addItems(feeTypeChoices());
    typeFilter->setGeometry(twipsRect(11500, top, 1600, 300));
    // An empty caption means the tab has no own-only box, so ownOnly stays null and the combined
    // box sits on the line itself instead of above the own-only box.
    const bool own = !ownOnlyCaption.isEmpty();
    combined = new QCheckBox(QStringLiteral("복합조건"), parent);
    combined->setGeometry(twipsRect(13200, own ? top - 130 : top, 1700, 280));
    if (own) {
        ownOnly = new QCheckBox(ownOnlyCaption, parent);
        ownOnly->setGeometry(twipsRect(13200, top + 150, 1700, 280));
        // Starts checked, so a fresh tab narrows its searches to the clinic's own items unless the
        // grid is the own-fee one.
        ownOnly->setChecked(true);
    }
    // Connected once the lists are filled: every selection event is the user's.
    connect(classFilter, &QComboBox::currentIndexChanged, this, [this] { emit searchAsked(FeeTrigger::Class); });
    connect(typeFilter, &QComboBox::currentIndexChanged, this, [this] { emit searchAsked(FeeTrigger::Type); });
}

FeeSearch FeeSearchRow::search() const
{
    // ownOnly is tested for null first, so without the box a search is never own-only.
    return {fields[0]->text(), fields[1]->text(), fields[2]->text(), fields[3]->text(), classFilter->currentIndex(),
            typeFilter->currentIndex(), combined->isChecked(), ownOnly && ownOnly->isChecked()};
}

void FeeSearchRow::fill(FeeTrigger trigger, FeeGrid grid, Sheet &results, QProgressBar *progress) const
{
    const FeeSearchResult found = SearchFeeItems(trigger, search(), grid);
    QVector<QStringList> rows;
    for (const FeeRow &item : found.rows)
        rows.append(feeRowCells(item, grid));
    fillResults(results, rows, progress);
    // Set after the grid is filled, so this warning is the text the bar ends up showing.
    if (found.more)
        progress->setFormat(QStringLiteral("앞의 %1건만 보입니다: 더 좁혀 찾으십시오").arg(feeSearchLimit));
}

bool FeeSearchRow::eventFilter(QObject *watched, QEvent *event)
{
    // The cast is used only to compare pointers. Any watched object that is not one of the four
    // edits gives -1 and goes to the base filter.
    const int field = int(fields.indexOf(static_cast<QLineEdit *>(watched)));
    if (field < 0)
        return QObject::eventFilter(watched, event);
    // Focusing a field selects its text but does not consume the event; it goes on to the default
    // handling below.
    if (event->type() == QEvent::FocusIn)
        fields[field]->selectAll();
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Enter is swallowed even on a blank field, but only a filled one searches. Index 0..3 maps to
    // Code..NameEn, so Enter in the Korean name (index 2) emits trigger 3, NameKo.
    if (!fields[field]->text().trimmed().isEmpty())
        emit searchAsked(FeeTrigger(field + 1));
    return true;
}

} // namespace qam
