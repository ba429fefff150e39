#pragma once

#include "core/archive/CertificateArchive.h"

namespace qam {

class PrintDocument;

// Keeps the copy of a print: the document's pages written as a PDF into the archive folder (left read-only) and
// recorded with its hash, page count, time and user. `copy` names the certificate; the rest is filled here. False,
// with `error` in words for the user, when the file or its row could not be written: a file whose row failed is
// taken away again, so the folder holds no copy the table does not know.
bool ArchivePrint(PrintDocument &document, ArchivedCopy copy, QString *error);

} // namespace qam
