/*
 * Keeps one shared set of hand-off values and chooses the code that a picked disease returns.
 */
#include "CodePick.h"

namespace qam {

HandOffValues &handOff()
{
    static HandOffValues values;
    return values;
}

void ClearCodePick()
{
    HandOffValues &values = handOff();
    values.PickedCode.clear();
    values.PickedText.clear();
    values.PickedName.clear();
    values.PickMode = 0;
}

QString PickedDiseaseCode(const QString &code, const QString &ownCode, int lookupMode)
{
    const bool ownCodesFirst = lookupMode == 2 || lookupMode == 3;
    // Lookup mode 3 with own code " K1 " gives "K1"; mode 1, or a blank own code, gives the
    // trimmed standard code.
    return ownCodesFirst && !ownCode.trimmed().isEmpty() ? ownCode.trimmed() : code.trimmed();
}

} // namespace qam
