#pragma once

#include <QString>

class QPrinter;

namespace qam {

class PrintDocument;
class Sheet;

// One print job: a filled sheet (or a document of several) sent once. A certificate with three copies is three
// jobs.
struct PrintJob {
    QString document;   // what is printed, e.g. "diagprint2" or a list's name
    QString reference;  // e.g. the year-number "2026-0012"; may be empty
    int copy = 1;       // 1-based copy number
};

// Where printed sheets go: the printer chosen in the main menu, a folder of PDF files, or (in tests) a recorder.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    // False when the document could not be printed; `error` then says why.
    virtual bool printDocument(PrintDocument &document, const PrintJob &job, QString *error) = 0;
    // One sheet as a document.
    bool print(const Sheet &sheet, const PrintJob &job, QString *error);
    // The printer the jobs go to, for a preview of its pages; nullptr for a target without one.
    virtual QPrinter *printer() const { return nullptr; }
};

// The installed target; without one, PDF files go to the folder pdfFolder() names.
PrintTarget &printTarget();
void setPrintTarget(PrintTarget *target);

// The folder for PDF files when no printer is chosen: --print-to, else $QAM_PRINT_TO, else "prints" in the
// clinic's root.
QString pdfFolder();
void setPdfFolder(const QString &folder);

// Prints to PDF files in a folder, one file per job, named after document, reference and copy
// ("diagprint2 2026-0012 (1).pdf") so a person finds them; a file of the same name gets a number added.
class PdfFolderPrintTarget final : public PrintTarget {
public:
    explicit PdfFolderPrintTarget(QString folder = {}) : m_folder(std::move(folder)) {}
    bool printDocument(PrintDocument &document, const PrintJob &job, QString *error) override;
    QString lastFile() const { return m_lastFile; }

private:
    QString m_folder; // empty: pdfFolder() at the time of printing
    QString m_lastFile;
};

} // namespace qam
