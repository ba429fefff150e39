#pragma once

class QWidget;

namespace qam {

// Switches the input language a grid asks of the input method: English for disease codes, Hangul for names and
// text lines. The one place that speaks to the input method.
void setHangulInput(QWidget *grid, bool hangul);
// Whether a grid asks for Hangul input.
bool asksHangulInput(const QWidget *grid);

} // namespace qam
