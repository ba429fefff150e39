// The windows of the main menu. Each certificate kind adds its line here when it is built.
#include "WindowRegistry.h"
#include "certificates/FrmDiagnose0.h"
#include "certificates/FrmDiagnose1.h"
#include "certificates/FrmDiagnose2.h"

namespace qam {

void registerMenuWindows(WindowRegistry &registry)
{
    registry.add(0, [] { return new FrmDiagnose0; });
    registry.add(1, [] { return new FrmDiagnose1; });
    registry.add(2, [] { return new FrmDiagnose2; });
}

} // namespace qam
