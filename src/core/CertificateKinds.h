#pragma once

#include <QString>

namespace qam {

// The name of a certificate kind as the documents call it ("02" is "일반진단서"); the code itself for a kind
// this version does not know.
QString certificateKindName(const QString &kind);

} // namespace qam
