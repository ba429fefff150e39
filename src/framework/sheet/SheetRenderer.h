#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace qam {

class PrintDocument;
class Sheet;

// A certificate's verification code: a QR code with its short form beneath, on every page of the print.
struct VerificationMark {
    QImage code;     // the QR code, one pixel per module; null: no mark
    QString caption; // the short code read over the telephone
    int col = 0;     // the cell whose top-left corner the code is placed at, in a free corner of the form; 0: the
    int row = 0;     // page's bottom-right corner inside its margins
    double sizeMm = 22;
};

struct RenderOptions {
    bool showAddresses = false; // each cell's "(row, col)" in small grey text: a design aid
    VerificationMark mark;
    // Printed at the top right of every page, above the form: a certificate issued again says so ("재발급
    // 2026-12-14", "정정 발급 2026-12-14").
    QString issueNote;
    // The doctor's seal (도장), stamped over the "인" of every "(인)", "(서명 또는 인)" or "(서명 또는 날인)" a cell
    // prints, on every page that prints it: about the height of a real seal, as wide as the picture's proportions
    // give, over the text and with the picture's transparency. Null: none.
    QImage seal;
    double sealHeightMm = 15;
    // Whose seal it is: a mark is stamped only where its row of the sheet names that person (spaces aside), so a
    // midwife's or a recipient's "(인)" stays for their own hand. Empty: every mark.
    QString sealOwner;
};

// Where a text asks for a seal: the index of the "인" of each "(인)", "( 인 )", "(서명 또는 인)", "(서명또는인)",
// "(서명 또는 날인)" in it, in order.
QList<int> sealPlaces(const QString &text);

// The one way a sheet is drawn on paper: PDF files, printers, print previews and test images all come through
// here. A4 in the sheet's orientation, sizes in millimetres, rows continuing on further pages, the footer in the
// bottom margin.

// Pages the sheet prints on; at least 1.
int pageCount(const Sheet &sheet);
// The paper in millimetres: A4 portrait or landscape.
QSizeF paperSizeMm(const Sheet &sheet);

// Draws page `page` (from 1) with the paper's corners at `paper`, in the painter's coordinates.
void renderPage(const Sheet &sheet, int page, QPainter &painter, const QRectF &paper,
                const RenderOptions &options = {});

// Every page on a printer or PDF writer, which gets the sheet's paper and orientation; false when painting
// could not start.
bool renderToDevice(const Sheet &sheet, QPagedPaintDevice &device, QString *error, const RenderOptions &options = {});

// A document of several sheets as one print job, on a printer or PDF writer; `pagesDrawn` receives its pages.
bool renderToDevice(PrintDocument &document, QPagedPaintDevice &device, QString *error,
                    const RenderOptions &options = {}, int *pagesDrawn = nullptr);

// One PDF file with every page; the error names the file.
bool renderToPdf(const Sheet &sheet, const QString &pdfPath, QString *error, const RenderOptions &options = {});
bool renderToPdf(PrintDocument &document, const QString &pdfPath, QString *error, const RenderOptions &options = {},
                 int *pagesDrawn = nullptr);
// The same PDF in memory; empty when it could not be drawn.
QByteArray renderToPdfBytes(PrintDocument &document, int *pagesDrawn = nullptr, const RenderOptions &options = {});

// One page as a white image at `dpi` dots per inch.
QImage renderPageImage(const Sheet &sheet, int page, double dpi, const RenderOptions &options = {});

} // namespace qam
