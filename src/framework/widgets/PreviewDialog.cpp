/*
 * Shows a modal preview of a print document and returns whether the user chose to print. It
 * borrows the print target's printer, or builds a high-resolution PDF printer when there is none.
 * It hands that printer to QPrintPreviewWidget, whose paintRequested signal draws the document
 * through renderToDevice whenever the pages are needed.
 */
#include "PreviewDialog.h"
#include "FocusReturn.h"

#include "framework/seams/PrintTarget.h"
#include "framework/sheet/SheetRenderer.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

namespace qam {

bool DialogPrintPreview::confirm(PrintDocument &document, const QString &title)
{
    // Without a chosen printer the pages go to PDF files, which are laid out as a PDF printer lays them out.
    std::unique_ptr<QPrinter> own;
    QPrinter *printer = printTarget().printer();
    // The owned printer is declared before the dialog, so it is destroyed after the dialog and its
    // preview widget that use it.
    if (!printer) {
        own = std::make_unique<QPrinter>(QPrinter::HighResolution);
        own->setOutputFormat(QPrinter::PdfFormat);
        printer = own.get();
    }
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    dialog.setWindowTitle(title + QStringLiteral(" 미리보기"));
    auto *preview = new QPrintPreviewWidget(printer, &dialog);
    QObject::connect(preview, &QPrintPreviewWidget::paintRequested, &dialog,
                     [&document](QPrinter *device) { renderToDevice(document, *device, nullptr); });
    preview->fitToWidth();
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *print = buttons->addButton(QStringLiteral("출력"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(preview, 1);
    layout->addWidget(buttons);
    // Without a screen, the size falls back to 1024x768. For example, a 1366x728 available area
    // gives a 900x668 dialog.
    const QRect screen = dialog.screen() ? dialog.screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    dialog.resize(qMin(900, screen.width() - 40), screen.height() - 60);
    // Making 출력 the default and focused button lets Enter go straight to printing.
    print->setDefault(true);
    print->setFocus();
    const FocusReturn focusReturn;
    return dialog.exec() == QDialog::Accepted;
}

} // namespace qam
