// The windows of the main menu. Each certificate kind adds its line here when it is built.
#include "WindowRegistry.h"
#include "certificates/FrmDiagnose2.h"

namespace qam {

void registerMenuWindows(WindowRegistry &registry)
{
    registry.add(2, [] { return new FrmDiagnose2; });
}

} // namespace qam
