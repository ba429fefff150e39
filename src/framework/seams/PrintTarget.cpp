/*
 * Sends printed documents to the installed PrintTarget, or else to a PdfFolderPrintTarget created
 * on first use with the default folder. The folder comes from setPdfFolder, then QAM_PRINT_TO,
 * then "prints" under the clinic's root. The default printArchivedCopy prints the document once
 * for each copy. The PDF target writes each job to a new, uniquely named file and copies an
 * archived PDF as it is.
 */
#include "PrintTarget.h"

#include "framework/sheet/PrintDocument.h"

#include "data/engine/ClinicPaths.h"
#include "framework/sheet/SheetRenderer.h"

#include "core/seams/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qam {

namespace {
PrintTarget *installed = nullptr;

QString &configuredPdfFolder()
{
    static QString folder;
    return folder;
}

// File names keep letters, digits, Hangul, blanks and a few signs; anything that could leave the folder goes.
QString safeName(const QString &text)
{
    QString name;
    for (const QChar c : text)
        name += (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' || c == u'(' || c == u')') ? c : u'_';
    return name.trimmed();
}
} // namespace

PrintTarget &printTarget()
{
    // The fallback target takes its folder from pdfFolder() each time it prints and shows no
    // messages.
    static PdfFolderPrintTarget pdfFiles;
    return installed ? *installed : pdfFiles;
}

void setPrintTarget(PrintTarget *target)
{
    installed = target;
}

QString pdfFolder()
{
    // A folder set in the program wins over the environment variable, which wins over the clinic
    // root.
    if (!configuredPdfFolder().isEmpty())
        return configuredPdfFolder();
    const QString fromEnvironment = qEnvironmentVariable("QAM_PRINT_TO");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(ClinicPaths::root()).filePath(QStringLiteral("prints"));
}

void setPdfFolder(const QString &folder)
{
    configuredPdfFolder() = folder;
}

bool PrintTarget::print(const Sheet &sheet, const PrintJob &job, QString *error)
{
    OneSheetDocument document(sheet);
    return printDocument(document, job, error);
}

PrintResult PrintTarget::printArchivedCopy(PrintDocument &document, const QString &, const PrintJob &job, int copies)
{
    // Stops at the first failing copy with its error; copies of zero or fewer print nothing and
    // report Printed.
    for (int copy = 1; copy <= copies; ++copy) {
        QString error;
        // Each copy is a new job whose copy number runs 1..copies, whatever job.copy was.
        if (!printDocument(document, {job.document, job.reference, copy}, &error))
            return {PrintOutcome::Failed, error};
    }
    return {PrintOutcome::Printed, {}};
}

QString noPrinterMessage(const QString &file)
{
    return QStringLiteral("설정된 프린터가 없습니다. PDF로 저장합니다: %1").arg(QDir::toNativeSeparators(file));
}

QString PdfFolderPrintTarget::newFile(const PrintJob &job, QString *error) const
{
    const QDir folder(m_folder.isEmpty() ? pdfFolder() : m_folder);
    // Creates the folder and any missing parents; failure gives an empty path with the error set.
    if (!folder.mkpath(QStringLiteral("."))) {
        if (error)
            *error = QStringLiteral("'%1' 폴더를 만들 수 없습니다.").arg(folder.path());
        return {};
    }
    QString base = safeName(job.document);
    if (!job.reference.isEmpty())
        base += u' ' + safeName(job.reference);
    base += QStringLiteral(" (%1)").arg(job.copy);
    QString file = folder.filePath(base + QStringLiteral(".pdf"));
    // E.g. document "list", no reference, copy 2: "list (2).pdf", then "list (2) 2.pdf", "list (2)
    // 3.pdf" while those exist.
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = folder.filePath(base + QStringLiteral(" %1.pdf").arg(n));
    return file;
}

bool PdfFolderPrintTarget::printDocument(PrintDocument &document, const PrintJob &job, QString *error)
{
    const QString file = newFile(job, error);
    // newFile has already set the error when it returns empty.
    if (file.isEmpty() || !renderToPdf(document, file, error))
        return false;
    // lastFile changes only on success.
    m_lastFile = file;
    if (m_sayWhere)
        showMessage(noPrinterMessage(file));
    return true;
}

PrintResult PdfFolderPrintTarget::printArchivedCopy(PrintDocument &, const QString &archivedPdf, const PrintJob &job, int)
{
    QString error;
    const QString file = newFile(job, &error);
    if (file.isEmpty())
        return {PrintOutcome::Failed, error};
    // The destination is a path newFile found free, so the copy does not meet an existing file.
    if (!QFile::copy(archivedPdf, file))
        return {PrintOutcome::Failed, QStringLiteral("'%1' 에 쓸 수 없습니다.").arg(QDir::toNativeSeparators(file))};
    // The copy of a read-only archived file is the user's to move or delete, and the clinic's accounts' only.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    m_lastFile = file;
    // One file is written whatever the number of copies; the message is filled only with sayWhere.
    return {PrintOutcome::PdfFile, m_sayWhere ? noPrinterMessage(file) : QString()};
}

} // namespace qam
