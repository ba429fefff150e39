#pragma once

#include <QString>

namespace qam {

// What a code typed into a diagnosis grid turns into: the code to show (with its side suffix) and the disease
// name, or nothing when the disease table has no such code.
struct DiagnosisLookup {
    bool found = false;
    QString shownCode;
    QString name; // side word ("(우측)", "(좌측)", "(양측)") followed by the Korean name
};

// Looks a typed code up the way the clinic's lookup mode (setting 132: 0 to 3) says: by standard code, by the
// clinic's own code, with a side suffix "+", "-" or "*". In the typed-code variant, a code found directly by
// its standard code shows as typed when the mode is 2.
DiagnosisLookup LookUpDiagnosisCode(const QString &typed, bool typedCodeVariant = false);

} // namespace qam
