#pragma once

class QScrollArea;
class QWidget;

namespace qam {

// The certificate forms are designed for one size of screen: their controls sit at fixed places on a page as
// large as the paper's layout needs. On a smaller screen (1366x768 laptops, a main menu strip below) the window
// gets smaller and the page scrolls inside it, following the focus so that the field being typed in shows.
//
// Moves every control of `window` onto such a page, the size the window has now, and returns its scroll area.
// Called once the window's controls are placed.
QScrollArea *putControlsOnScrollingPage(QWidget *window);

// Puts a control made after the others onto the window's page, where it scrolls with them.
void putOnPage(QWidget *window, QWidget *control);

// Makes a window with a scrolling page no wider and taller than `maxWidth` x `maxHeight` pixels (its frame
// included), never larger than its page; at least a usable size. A window without such a page is left alone.
void limitWindowSize(QWidget *window, int maxWidth, int maxHeight);

// The room a window placed at the top left has on the primary screen, frame included.
void fitWindowToScreen(QWidget *window);

} // namespace qam
