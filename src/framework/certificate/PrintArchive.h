#pragma once

#include "core/archive/CertificateArchive.h"

namespace qam {

class PrintDocument;

// Keeps the copy of a print: the document's pages as a PDF in the archive folder (left read-only), whole and
// recorded with its hash, size, page count, time and user, or not there at all (Archive::Keep). Every page carries
// the certificate's verification code, signed with the clinic's key, when the clinic has one; the code goes at
// (`codeCol`, `codeRow`) of the form, or in a free place the renderer finds when they are 0. The doctor's seal, when
// the clinic keeps one, is stamped over the doctor's "(인)"; a certificate printed before says "재발급" or "정정
// 발급" at the top of its pages. The print is recorded among the certificate's events (its first print, or a
// reprint). `copy` names the certificate; the rest is filled here.
// False, with `error` in words for the user, when the copy could not be kept (nothing is then printed);
// `archivedPath` receives the absolute path of the copy kept.
bool ArchivePrint(PrintDocument &document, ArchivedCopy copy, QString *error, QString *archivedPath = nullptr,
                  int codeCol = 0, int codeRow = 0);

// What a print of a certificate says of itself, after the `earlier` copies of the same certificate (oldest first):
// nothing for the first print, "재발급" when the certificate is unchanged since its first print, "정정 발급" when it
// was changed. `contentDigest` is the stored certificate's digest now, in hex.
QString issueMark(const QVector<ArchivedCopy> &earlier, const QString &contentDigest);

// Opens an archived copy in the desktop's viewer, as it was handed out: never a file that is no longer the one
// recorded. The opening is recorded among the certificate's events. False, having said why, when it cannot.
bool OpenArchivedCopy(const ArchivedCopy &copy);

// The number a certificate is known by in its verification code and its digest: the year-number, or "C" and the
// chart number for a record kept per patient.
QString verifiedNumber(const ArchivedCopy &copy);

} // namespace qam
