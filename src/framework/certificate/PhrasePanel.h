#pragma once

#include "framework/sheet/Sheet.h"

#include <QObject>
#include <functional>

namespace qam {

class SheetView;

// The phrase list on a certificate window's first tab: code, group and phrase of table "sel" (columns 1 to 3,
// columns 4 and 5 keep the code and group as loaded). In pick mode a click puts a phrase, or a whole group of
// them, into the window's insertion target; a click on the heading switches to edit mode, where each edited
// row is stored at once.
class PhrasePanel : public QObject {
    Q_OBJECT
public:
    PhrasePanel(SheetView *view, QObject *parent = nullptr);

    Sheet &sheet() { return m_sheet; }
    // Where picked phrases go: a grid column of the window; `focusTarget` shows the written cell.
    // Picked phrases go into `column` of `target`, on the first line from `firstRow` below the last filled one.
    void setTarget(Sheet *target, int column, int firstRow, std::function<void(int row)> focusTarget);
    // Picked phrases go into the first blank line instead; `addLine` adds a line to the target when that line is
    // its last (and when no line is blank), so a line stays free below.
    void fillFirstBlankLine(std::function<void()> addLine) { m_addLine = std::move(addLine); }
    // Picked phrases replace the text of a field instead of going into a grid.
    void setTextTarget(std::function<void(const QString &phrase)> target) { m_textTarget = std::move(target); }

    void LoadSelList();
    bool pickMode() const { return m_pickMode; }
    void setPickMode(bool pick);

    void DiagSelSpread_Click(int col, int row);
    void DiagSelSpread_Change(int col, int row);

private:
    int insertionRow();
    void insertPhrase(int row, int targetRow);
    int filledRows() const;

    Sheet m_sheet;
    SheetView *m_view;
    Sheet *m_target = nullptr;
    int m_targetColumn = 1;
    int m_targetFirstRow = 1;
    std::function<void(int)> m_focusTarget;
    std::function<void()> m_addLine; // set: the first blank line takes the phrase
    std::function<void(const QString &)> m_textTarget;
    bool m_pickMode = true;
};

} // namespace qam
