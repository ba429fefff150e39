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

// How the print of a kept copy ended, as the archive records it.
enum class PrintOutcome {
    Printed, // handed to the printer, which took it
    Held,    // waits in a stopped printer's queue
    Failed,  // refused, aborted or cancelled: no paper
    PdfFile, // written as a PDF file instead of paper
};
struct PrintResult {
    PrintOutcome outcome = PrintOutcome::Failed;
    QString message; // what the user is told; empty when there is nothing to say
};

// Where printed sheets go: the workstation's printer, a folder of PDF files, or (in tests) a recorder.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    // False when the document could not be printed; `error` then says why.
    virtual bool printDocument(PrintDocument &document, const PrintJob &job, QString *error) = 0;
    // Prints `copies` copies of a certificate whose archived copy `archivedPdf` was written from `document`: a
    // printer is sent that very file, so the paper is the archived document. By default each copy is printed
    // from the document (`job.copy` counting them).
    virtual PrintResult printArchivedCopy(PrintDocument &document, const QString &archivedPdf, const PrintJob &job,
                                          int copies);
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
// A kept copy becomes one file, the archived document itself. `sayWhere` tells the user where each file went:
// the stand-in for a workstation without any printer.
class PdfFolderPrintTarget final : public PrintTarget {
public:
    explicit PdfFolderPrintTarget(QString folder = {}, bool sayWhere = false)
        : m_folder(std::move(folder)), m_sayWhere(sayWhere) {}
    bool printDocument(PrintDocument &document, const PrintJob &job, QString *error) override;
    PrintResult printArchivedCopy(PrintDocument &document, const QString &archivedPdf, const PrintJob &job,
                                  int copies) override;
    QString lastFile() const { return m_lastFile; }

private:
    // A new file's path for the job, or empty with `error` set.
    QString newFile(const PrintJob &job, QString *error) const;

    QString m_folder; // empty: pdfFolder() at the time of printing
    bool m_sayWhere = false;
    QString m_lastFile;
};

// What a workstation without a printer says of the file it wrote instead.
QString noPrinterMessage(const QString &file);

} // namespace qam
