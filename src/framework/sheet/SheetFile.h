#pragma once

#include <QString>

namespace qam {

class Sheet;

// Layout files (".ss2"): a sheet's settings, sizes, headings, spans, print settings and its non-default cells as
// JSON a person can read and edit. docs/layout-files.md describes the format.

// Replaces the sheet's whole contents with the file's. A missing file returns false with an empty error; a file
// that cannot be read or understood, or asks for more than 10,000 rows or 300 columns, returns false with an
// error for the user ("listsp3.ss2 파일을 읽을 수 없습니다: ...") naming the file and what is wrong in it (the
// entry, or the line for syntax errors). On failure the sheet is left empty.
bool loadTabFile(Sheet &sheet, const QString &path, QString *error);

// Writes the sheet in the one canonical form: reading a saved file and saving it again gives the same bytes.
bool saveTabFile(const Sheet &sheet, const QString &path, QString *error);

// The canonical text saveTabFile writes.
QByteArray sheetLayoutText(const Sheet &sheet);

} // namespace qam
