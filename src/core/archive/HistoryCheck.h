#pragma once

#include "CertificateArchive.h"

namespace qam::Archive {

// What is wrong with the chains of the issuing history (the archive's rows and the events): the first broken link
// of each, a history that ends before the last link remembered, a table of events dropped. `failed` is set when a
// history could not be read.
QVector<Problem> HistoryProblems(bool *failed);

} // namespace qam::Archive
