#include "PrintTarget.h"

#include "framework/sheet/PrintDocument.h"

#include "data/engine/ClinicPaths.h"
#include "framework/sheet/SheetRenderer.h"

#include <QDir>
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
    static PdfFolderPrintTarget pdfFiles;
    return installed ? *installed : pdfFiles;
}

void setPrintTarget(PrintTarget *target)
{
    installed = target;
}

QString pdfFolder()
{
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

bool PdfFolderPrintTarget::printDocument(PrintDocument &document, const PrintJob &job, QString *error)
{
    const QDir folder(m_folder.isEmpty() ? pdfFolder() : m_folder);
    if (!folder.mkpath(QStringLiteral("."))) {
        if (error)
            *error = QStringLiteral("'%1' 폴더를 만들 수 없습니다.").arg(folder.path());
        return false;
    }
    QString base = safeName(job.document);
    if (!job.reference.isEmpty())
        base += u' ' + safeName(job.reference);
    base += QStringLiteral(" (%1)").arg(job.copy);
    QString file = folder.filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = folder.filePath(base + QStringLiteral(" %1.pdf").arg(n));
    if (!renderToPdf(document, file, error))
        return false;
    m_lastFile = file;
    return true;
}

} // namespace qam
