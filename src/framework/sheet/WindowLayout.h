#pragma once

#include <QString>

namespace qam {

class Sheet;

// Loads the layout `file` ("listsp3.ss2") of a window's grid or print sheet from the clinic's ss_tab folder, else
// the program's own copy (a clinic set up before the file shipped). A file that is there but refused is shown to
// the user once per run, naming the file and what is wrong; the sheet is then empty and the window lays its grid
// out bare. True when the layout was loaded.
bool loadWindowLayout(Sheet &sheet, const QString &file);

} // namespace qam
