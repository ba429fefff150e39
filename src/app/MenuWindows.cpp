// The windows of the main menu. Each certificate kind adds its line here when it is built.
#include "WindowRegistry.h"

namespace qam {

void registerMenuWindows(WindowRegistry &registry)
{
    Q_UNUSED(registry);
}

} // namespace qam
