/*
 * Uses input method hints: Latin with no prediction for codes, no hints for Hangul.
 * asksHangulInput reads these hints back from the grid.
 */
#include "InputLanguage.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

namespace qam {

void setHangulInput(QWidget *grid, bool hangul)
{
    const Qt::InputMethodHints hints = hangul ? Qt::ImhNone : (Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
    grid->setInputMethodHints(hints);
    // An open cell editor holds the focus, so it gets the same hints.
    if (QWidget *editor = grid->focusWidget(); editor && grid->isAncestorOf(editor))
        editor->setInputMethodHints(hints);
    // Tells the input method to read the changed hints again.
    QGuiApplication::inputMethod()->update(Qt::ImHints);
}

bool asksHangulInput(const QWidget *grid)
{
    return !grid->inputMethodHints().testFlag(Qt::ImhPreferLatin);
}

} // namespace qam
