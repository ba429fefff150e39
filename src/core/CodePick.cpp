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

} // namespace qam
