#pragma once

#include <QString>

namespace qam {

// The values windows hand each other: the caller sets them before it opens a modal window (patient search,
// code data) and reads them after it closes.
struct HandOffValues {
    int PickMode = 0;       // what the caller asks for: 3 = a disease for a diagnosis grid
    QString PickedCode;     // the chart number or code handed back
    QString PickedName;     // the name handed back with it
    QString PickedText;     // a third text, only ever cleared
    int ListStartTab = 0;   // the tab the patient search opens on
    QString ListDate;       // the caller's date "YYYYMMDD"
    QString HandOffChart;   // the chart number the calling program handed over at start-up
};

HandOffValues &handOff();

// Empties the picked values and the pick mode.
void ClearCodePick();

// The code a disease picked for a diagnosis grid hands back: its own code when the lookup mode (the first two
// characters of setting 132, as a number) is 2 or 3 and it has one, else its standard code, so that a disease
// without an own code is still picked.
QString PickedDiseaseCode(const QString &code, const QString &ownCode, int lookupMode);

} // namespace qam
