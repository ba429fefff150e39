/*
 * Shows the stored phrases in a grid and, on a click, copies phrase text into one column of a
 * target sheet or hands it to a text callback. A click on the heading row toggles pick mode. In
 * pick mode the rows are locked and clicks insert phrases. Out of it, a changed row is stored
 * through storeGridRow, which also gets the loaded code and group that LoadSelList writes beside
 * each phrase. setTarget must be called before clicks can fill a target, and m_addLine, when set,
 * grows the target instead of stopping at its end.
 */
#include "PhrasePanel.h"

#include "core/Setup.h"
#include "core/store/PhraseStore.h"
#include "core/seams/Messages.h"
#include "framework/sheet/GroupedRowGrid.h"
#include "framework/sheet/SheetView.h"

#include <QCoreApplication>

namespace qam {

namespace {
constexpr int codeCol = 1, groupCol = 2, phraseCol = 3, loadedCodeCol = 4, loadedGroupCol = 5;
constexpr int darkRed = 192;
// Phrases of group "*" are headings: their text shows in darkRed, and a click on it jumps to the
// first later phrase whose group equals the heading's code.
const QString headingGroup = QStringLiteral("*");
} // namespace

PhrasePanel::PhrasePanel(SheetView *view, QObject *parent) : QObject(parent), m_view(view)
{
    m_view->setSheet(&m_sheet);
    connect(m_view, &SheetView::Click, this, &PhrasePanel::DiagSelSpread_Click);
    // Storing a row may report a failure or grow the list: that waits until the cell editor has closed.
    connect(m_view, &SheetView::Change, this, &PhrasePanel::DiagSelSpread_Change, Qt::QueuedConnection);
}

void PhrasePanel::setTarget(Sheet *target, int column, int firstRow, std::function<void(int)> focusTarget)
{
    m_target = target;
    m_targetColumn = column;
    m_targetFirstRow = firstRow;
    m_focusTarget = std::move(focusTarget);
}

void PhrasePanel::LoadSelList()
{
    m_sheet.clearBlockText(-1, -1, -1, -1);
    if (m_sheet.maxCols() < loadedGroupCol)
        m_sheet.setMaxCols(loadedGroupCol); // without its layout file the list still works
    // The list keeps at least 50 rows, and 50 blank rows below the last phrase for typing new
    // ones; for example, 120 phrases give 170 rows.
    m_sheet.setMaxRows(50);
    const QVector<Phrase> phrases = LoadPhrases();
    int row = 0;
    for (const Phrase &phrase : phrases) {
        ++row;
        if (row > m_sheet.maxRows())
            m_sheet.setMaxRows(row);
        m_sheet.setText(codeCol, row, phrase.code);
        m_sheet.setText(groupCol, row, phrase.group);
        m_sheet.setText(phraseCol, row, phrase.text);
        m_sheet.setText(loadedCodeCol, row, phrase.code);
        m_sheet.setText(loadedGroupCol, row, phrase.group);
        m_sheet.setForeColour(phraseCol, row, phrase.group == headingGroup ? darkRed : 0);
    }
    m_sheet.setMaxRows(std::max(50, row + 50));
    // A pick-mode list starts locked, as its layout sets it.
    for (int r = 1; r <= m_sheet.maxRows(); ++r) {
        for (int c = codeCol; c <= phraseCol; ++c)
            m_sheet.setLocked(c, r, m_pickMode);
    }
}

// Leaving pick mode unlocks the rows without reloading, so editing starts from what is shown.
void PhrasePanel::setPickMode(bool pick)
{
    m_pickMode = pick;
    if (pick)
        LoadSelList(); // entering pick mode shows what is stored
    else
        for (int r = 1; r <= m_sheet.maxRows(); ++r)
            for (int c = codeCol; c <= phraseCol; ++c)
                m_sheet.setLocked(c, r, false);
    m_sheet.setSelection(0, 0, 0, 0);
}

int PhrasePanel::filledRows() const
{
    int rows = 0;
    // Counts rows from 1 down to the first blank code, never past maxRows.
    while (rows < m_sheet.maxRows() && !m_sheet.text(codeCol, rows + 1).trimmed().isEmpty())
        ++rows;
    return rows;
}

int PhrasePanel::insertionRow()
{
    // Finds the first blank line from m_targetFirstRow. While that line is the target's last, or
    // beyond it, it calls m_addLine until the blank has a line below it or the target stops
    // growing. For example, with 10 full lines from row 1 it returns 11 after growing the target
    // to 12 lines.
    if (m_addLine && m_target) {
        int blank = m_targetFirstRow;
        while (blank <= m_target->maxRows() && !m_target->text(m_targetColumn, blank).trimmed().isEmpty())
            ++blank;
        while (blank >= m_target->maxRows()) { // the last line (or none) is blank: one more below it
            const int rows = m_target->maxRows();
            m_addLine();
            if (m_target->maxRows() == rows)
                break;
        }
        return blank;
    }
    int last = m_targetFirstRow - 1;
    for (int r = m_targetFirstRow; m_target && r <= m_target->maxRows(); ++r) {
        if (!m_target->text(m_targetColumn, r).trimmed().isEmpty())
            last = r;
    }
    return last + 1;
}

void PhrasePanel::insertPhrase(int row, int targetRow)
{
    // A line past the target's end is skipped.
    if (m_target && targetRow <= m_target->maxRows())
        m_target->setText(m_targetColumn, targetRow, m_sheet.text(phraseCol, row).trimmed());
}

void PhrasePanel::DiagSelSpread_Click(int col, int row)
{
    if (row == 0) {
        setPickMode(!m_pickMode);
        return;
    }
    // A text callback, when set, takes the phrase in place of the target, and nothing is inserted.
    if (m_pickMode && m_textTarget) {
        if (!m_sheet.text(phraseCol, row).trimmed().isEmpty())
            m_textTarget(m_sheet.text(phraseCol, row).trimmed());
        return;
    }
    if (!m_pickMode || !m_target || m_sheet.text(codeCol, row).trimmed().isEmpty())
        return;
    const QString group = m_sheet.text(groupCol, row).trimmed();
    int targetRow = insertionRow();
    if (col == phraseCol && group == headingGroup) {
        // A heading jumps to its group's first phrase, leaving the target alone.
        const QString code = m_sheet.text(codeCol, row).trimmed();
        for (int r = row + 1; r <= m_sheet.maxRows(); ++r) {
            if (m_sheet.text(groupCol, r).trimmed() == code) {
                m_sheet.setActiveCell(1, m_sheet.maxRows());
                m_sheet.setActiveCell(1, r);
                return;
            }
        }
        return;
    }
    // A click on a code only moves the list to its first cell.
    if (col == codeCol) {
        m_sheet.setActiveCell(1, 1);
        return;
    }
    // A full target that could not grow takes nothing.
    if (targetRow > m_target->maxRows())
        return;
    insertPhrase(row, targetRow);
    // A click on a group inserts the clicked phrase and each following row of the same group into
    // the next lines, stopping at another group or at the target's end.
    if (col == groupCol) {
        for (int r = row + 1; r <= m_sheet.maxRows() && m_sheet.text(groupCol, r).trimmed() == group; ++r) {
            const int next = m_addLine ? insertionRow() : targetRow + 1;
            if (next > m_target->maxRows())
                break;
            targetRow = next;
            insertPhrase(r, targetRow);
            m_target->setActiveCell(m_targetColumn, targetRow);
            // Lets pending events, such as repaints of the target, run between inserted lines.
            QCoreApplication::processEvents();
        }
    }
    // Filling blank lines, the user goes on below the phrase; otherwise on the phrase.
    const int active = m_addLine ? std::min(targetRow + 1, m_target->maxRows()) : targetRow;
    m_target->setActiveCell(m_targetColumn, active);
    if (m_focusTarget)
        m_focusTarget(active);
}

void PhrasePanel::DiagSelSpread_Change(int, int row)
{
    if (m_pickMode || row < 1)
        return;
    const GroupedRowColumns columns{codeCol, groupCol, phraseCol, loadedCodeCol, loadedGroupCol};
    switch (storeGridRow(m_sheet, row, columns, phraseTable())) {
    case GroupedRowEdit::Unchanged: return;
    // The message names the phrase database, and the row stays as edited.
    case GroupedRowEdit::Failed: showMessage(DiagnoseDb() + QStringLiteral(" 데이타베이스 확인")); return;
    case GroupedRowEdit::Saved: break;
    }
    // Saving the last filled row when it is also the grid's last row adds one blank row for the
    // next phrase.
    if (row == filledRows() && row >= m_sheet.maxRows())
        m_sheet.setMaxRows(m_sheet.maxRows() + 1);
}

} // namespace qam
