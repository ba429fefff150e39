#pragma once

#include <QString>

namespace qam {

// The printer queue chosen with "프린터설정" at this workstation, kept in the user's settings file
// (~/.config/qamchart/qamchart.conf) for the next start; empty when none was chosen.
QString rememberedPrinter();
void rememberPrinter(const QString &queue);

// The queue this start prints on: the remembered one while the print system still has it, else the system's
// default; empty when there is no printer at all.
QString workstationPrinter();

} // namespace qam
