#pragma once

#include "core/archive/CertificateArchive.h"

namespace qam {

class PrintDocument;

// Keeps the copy of a print: the document's pages as a PDF in the archive folder (left read-only), whole and
// recorded with its hash, size, page count, time and user, or not there at all (Archive::Keep). `copy` names the
// certificate; the rest is filled here. False, with `error` in words for the user, when the copy could not be kept;
// `archivedPath` receives the absolute path of the copy kept.
bool ArchivePrint(PrintDocument &document, ArchivedCopy copy, QString *error, QString *archivedPath = nullptr);

} // namespace qam
