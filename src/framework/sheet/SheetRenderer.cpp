/*
 * Draws a sheet's pages with any QPainter and sends whole documents to paged devices, PDF files,
 * PDF bytes or images. A PageDrawer is built for each page: it takes millimetre geometry from
 * SheetPages and maps it through m_scale into the rectangle the caller gives for the paper. draw()
 * paints in fixed layers (cell backgrounds, headings, grid, text, borders, frame, addresses,
 * footer, issue note, seals, verification code), so each later layer lies over the earlier ones.
 * Seal centres are collected while the text is drawn, and the code's position avoids every inked
 * area, seals included, so the order inside draw() must be kept.
 */
#include "framework/sheet/SheetRenderer.h"

#include "framework/sheet/PageText.h"
#include "framework/sheet/PrintDocument.h"
#include "framework/sheet/Sheet.h"
#include "framework/sheet/SheetFonts.h"
#include "framework/sheet/SheetPages.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>

namespace qam {

namespace {

// The line widths below are in millimetres on paper and are multiplied by m_scale when the pen is
// made.
constexpr double GridLineMm = 0.1;
constexpr double ThinBorderMm = 0.2;
constexpr double ThickBorderMm = 0.5;
constexpr double SheetBorderMm = 0.3;
constexpr double TextPaddingMm = 0.6;
constexpr double CheckBoxMm = 3;
constexpr double AddressPointSize = 5;
constexpr double CaptionMm = 3.5; // the verification code's short form under it
const QColor GridColour(160, 160, 160);
const QColor ShadowColour(224, 224, 224);
const QColor AddressColour(128, 128, 128);
constexpr double SealDotsPerInch = 600; // a seal's picture is kept no finer than this on paper
constexpr double UnwrappedLineWidth = 1e7; // device units: wider than any paper at any resolution

// A text as drawFitted drew it: the font and flags it settled on, and the text with its line breaks.
struct FittedText {
    QFont font;
    int flags = 0;
    QString text;
};

// A cell as drawn on one page: a span is one cell, cut to the page's rows.
struct DrawnCell {
    int col; // its anchor: where text and format come from
    int row;
    QRectF rect;    // millimetres
    bool showsText; // false for the rest of a span that began on an earlier page
};

// Draws one page of one sheet; it recomputes SheetPages for itself, and its seal centres belong to
// that page alone.
class PageDrawer {
public:
    PageDrawer(const Sheet &sheet, int page, QPainter &painter, const QRectF &paper, const RenderOptions &options)
        : m_sheet(sheet), m_pages(sheet), m_page(page), m_painter(painter), m_paper(paper), m_options(options),
          m_printOptions(sheet.printOptions())
    {
        // Device units per millimetre, taken from the width alone, so the paper rectangle is
        // expected to have the page's proportions. A4 portrait drawn on 2480 units of width gives
        // 2480 / 210, about 11.8.
        m_scale = paper.width() / m_pages.paperSize().width();
    }

    void draw()
    {
        m_painter.save();
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setRenderHint(QPainter::TextAntialiasing);
        // Worked out once and reused by every layer below, and by the search for the code's place.
        const QList<DrawnCell> cells = drawnCells();
        if (m_printOptions.colour)
            for (const DrawnCell &cell : cells)
                drawBackground(cell);
        drawHeadings();
        if (m_printOptions.gridLines)
            for (const DrawnCell &cell : cells)
                outline(cell.rect, GridColour, GridLineMm);
        for (const DrawnCell &cell : cells)
            if (cell.showsText)
                drawContent(cell);
        for (const DrawnCell &cell : cells)
            drawBorders(cell);
        if (m_printOptions.border && !m_pages.printedRect(m_page).isEmpty())
            outline(m_pages.printedRect(m_page), Qt::black, SheetBorderMm);
        if (m_options.showAddresses)
            for (const DrawnCell &cell : cells)
                drawAddress(cell);
        drawFooter();
        drawIssueNote();
        drawSeals();
        drawMark(cells);
        m_painter.restore();
    }

private:
    QRectF toDevice(const QRectF &mm) const
    {
        // Millimetres from the paper's corner to device units: an offset by the paper rectangle's
        // corner, then a scale.
        return QRectF(m_paper.x() + mm.x() * m_scale, m_paper.y() + mm.y() * m_scale, mm.width() * m_scale,
                      mm.height() * m_scale);
    }

    // A font of the given size on paper: the painter turns points into its device's dots, the page may be drawn
    // larger or smaller than the paper.
    QFont scaled(QFont font) const
    {
        const double dotsPerInch = m_painter.device()->logicalDpiY();
        // Points are 1/72 inch on the device, so the size is multiplied by scale * 25.4 / dpi. On
        // a 300 dpi image whose scale is 300 / 25.4 the factor is 1; a page drawn at half that
        // scale gets half the size.
        font.setPointSizeF(font.pointSizeF() * m_scale * 25.4 / dotsPerInch);
        return font;
    }

    // Takes the page's rows and columns 1 to lastCol. A cell outside any span gives itself; a span
    // gives one cell, built when the loop reaches its anchor column at its first row on this page,
    // cut to this page's last row and the last column. A span over rows 5 to 8 on pages ending at
    // row 6 gives rows 5 to 6 with text, then rows 7 to 8 without.
    QList<DrawnCell> drawnCells() const
    {
        QList<DrawnCell> cells;
        const int first = m_pages.firstRow(m_page);
        const int last = m_pages.lastRowOn(m_page);
        for (int row = first; row <= last; ++row) {
            for (int col = 1; col <= m_pages.lastCol(); ++col) {
                const auto span = m_sheet.spanAt(col, row);
                if (!span) {
                    cells << DrawnCell{col, row, m_pages.cellRect(m_page, col, row, col, row), true};
                    continue;
                }
                const int top = std::max(span->row, first);
                if (col != span->col || row != top)
                    continue;
                const int col2 = std::min(span->col + span->colCount - 1, m_pages.lastCol());
                const int row2 = std::min(span->row + span->rowCount - 1, last);
                cells << DrawnCell{span->col, span->row, m_pages.cellRect(m_page, col, top, col2, row2),
                                   top == span->row};
            }
        }
        return cells;
    }

    void drawBackground(const DrawnCell &cell)
    {
        const int back = m_sheet.format(cell.col, cell.row).backColour;
        // White backgrounds are not painted, so the paper shows through.
        if (back != WindowsWhite)
            m_painter.fillRect(toDevice(cell.rect), fromWindowsColour(back));
    }

    // A text that does not fit its cell is never cut off on paper: it takes a smaller size (down to a little over
    // half its own), and what still does not fit is broken into as many lines as the cell holds, anywhere in a word.
    // A single-line cell is measured across only; a wrapping one across and down.
    FittedText drawFitted(const QRectF &area, Qt::Alignment alignment, bool wrap, QFont font, const QString &cellText)
    {
        // The size steps down by 0.05 of the original while it stays above this factor; a 10 pt
        // text that first fits at 0.85 is drawn at 8.5 pt. When none fits, it is drawn at 0.55
        // with breaks allowed inside words.
        constexpr double smallest = 0.55;
        // Lines a text carries (joined by CR LF, as the forms store them) stay lines on paper.
        QString text = cellText;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
        // The height is checked only for text that can take more than one line.
        const bool lines = wrap || text.contains(u'\n');
        int flags = int(alignment) | (wrap ? Qt::TextWordWrap : 0);
        const auto fits = [&](const QFont &candidate) {
            const QRectF needed = QFontMetricsF(candidate, m_painter.device()).boundingRect(area, flags, text);
            // Half a device unit of slack, so rounding in the measurement does not shrink a text
            // that fits.
            return needed.width() <= area.width() + 0.5 && (!lines || needed.height() <= area.height() + 0.5);
        };
        if (!fits(font)) {
            const double size = font.pointSizeF();
            double factor = 0.95;
            for (; factor > smallest; factor -= 0.05) {
                font.setPointSizeF(size * factor);
                if (fits(font))
                    break;
            }
            if (factor <= smallest) {
                font.setPointSizeF(size * smallest);
                flags |= Qt::TextWrapAnywhere;
            }
        }
        m_painter.setFont(font);
        m_painter.drawText(area, flags, text);
        return {font, flags, text};
    }

    // Where drawText(area, flags, text) puts the middle of the character at `index`, in device units: the text laid
    // out as the painter lays it out (lines broken at the area's width as the flags say, the block aligned in the
    // area, each line within its width), the middle of the glyph's own ink, not of its line.
    QPointF glyphCentre(const QRectF &area, const FittedText &fitted, int index) const
    {
        // Line separators make QTextLayout break where drawText breaks at a newline.
        QString text = fitted.text;
        text.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(text, fitted.font, m_painter.device());
        QTextOption option;
        const bool wordWrap = fitted.flags & Qt::TextWordWrap, anywhere = fitted.flags & Qt::TextWrapAnywhere;
        option.setWrapMode(anywhere ? QTextOption::WrapAnywhere
                           : wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                      : QTextOption::ManualWrap);
        // Without word wrapping, trailing spaces count in a line's advance, which the horizontal
        // alignment below uses.
        if (!wordWrap)
            option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        const QFontMetricsF metrics(fitted.font, m_painter.device());
        const double leading = metrics.leading();
        double height = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Unwrapped, a line is as long as its text: no edge to break at.
            line.setLineWidth(wordWrap || anywhere ? std::max(0.0, area.width()) : UnwrappedLineWidth);
            // The font's leading is added above every line, and the line's own height below it,
            // giving the block's full height.
            height += leading;
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        const QTextLine line = layout.lineForTextPosition(index);
        // An index beyond the laid-out text gives the area's centre.
        if (!line.isValid())
            return area.center();
        const double top = fitted.flags & Qt::AlignBottom    ? area.height() - height
                           : fitted.flags & Qt::AlignVCenter ? (area.height() - height) / 2
                                                             : 0;
        const double width = line.horizontalAdvance();
        const double left = fitted.flags & Qt::AlignRight     ? area.width() - width
                            : fitted.flags & Qt::AlignHCenter ? (area.width() - width) / 2
                                                              : 0;
        // Halfway between the cursor positions before and after the character gives its horizontal
        // middle.
        const double middle = (line.cursorToX(index) + line.cursorToX(index + 1)) / 2;
        const QRectF ink = metrics.tightBoundingRect(text.mid(index, 1));
        // The baseline is the line's top plus its ascent; the ink rectangle is measured from the
        // baseline, so adding its centre lands on the middle of the glyph's ink.
        return {area.x() + left + middle, area.y() + top + line.y() + line.ascent() + ink.center().y()};
    }

    void drawHeadings()
    {
        const int last = m_pages.lastRowOn(m_page);
        // Headings use the sheet's default font, from a default format.
        QFont font = scaled(cellFont(m_sheet, CellFormat()));
        if (m_printOptions.columnHeaders) {
            for (int col = m_printOptions.rowHeaders ? 0 : 1; col <= m_pages.lastCol(); ++col) {
                // The corner cell above the row headings is drawn with no text.
                drawHeading(m_pages.cellRect(m_page, col, 0, col, 0), col > 0 ? m_sheet.columnHeading(col) : QString(),
                            font);
            }
        }
        if (m_printOptions.rowHeaders) {
            for (int row = m_pages.firstRow(m_page); row <= last; ++row) {
                drawHeading(m_pages.cellRect(m_page, 0, row, 0, row), m_sheet.rowHeading(row), font);
            }
        }
    }

    void drawHeading(const QRectF &rect, const QString &text, const QFont &font)
    {
        if (m_printOptions.shadows)
            m_painter.fillRect(toDevice(rect), ShadowColour);
        if (m_printOptions.gridLines)
            outline(rect, GridColour, GridLineMm);
        m_painter.setFont(font);
        m_painter.setPen(Qt::black);
        m_painter.drawText(toDevice(rect), Qt::AlignCenter, text);
    }

    void drawContent(const DrawnCell &cell)
    {
        const CellFormat format = m_sheet.format(cell.col, cell.row);
        const QString text = m_sheet.text(cell.col, cell.row);
        const QColor ink = m_printOptions.colour ? fromWindowsColour(format.foreColour) : QColor(Qt::black);
        const QRectF inner = cell.rect.adjusted(TextPaddingMm, 0, -TextPaddingMm, 0);
        Qt::Alignment alignment = format.hAlign == HAlign::Left     ? Qt::AlignLeft
                                  : format.hAlign == HAlign::Centre ? Qt::AlignHCenter
                                                                    : Qt::AlignRight;
        alignment |= format.vAlign == VAlign::Top      ? Qt::AlignTop
                     : format.vAlign == VAlign::Centre ? Qt::AlignVCenter
                                                       : Qt::AlignBottom;
        m_painter.save();
        m_painter.setClipRect(toDevice(cell.rect));
        if (format.type == CellType::CheckBox) {
            // A check box is ticked when the cell's text is 1 or true in any case.
            drawCheckBox(inner, alignment, ink, text == QLatin1String("1") || text.toLower() == QLatin1String("true"));
        } else if (!text.isEmpty()) {
            m_painter.setPen(ink);
            const FittedText fitted =
                drawFitted(toDevice(inner), alignment, format.wordWrap, scaled(cellFont(m_sheet, format)), text);
            // Seal places are looked for only when a seal picture is given and the row names its
            // owner.
            if (!m_options.seal.isNull() && rowNamesSealOwner(cell.row))
                for (const int index : sealPlaces(fitted.text)) {
                    const QPointF centre = glyphCentre(toDevice(inner), fitted, index);
                    if (toDevice(cell.rect).contains(centre)) // a mark the cell cuts off is not stamped
                        m_sealCentres.append(centre);
                }
        }
        m_painter.restore();
    }

    bool rowNamesSealOwner(int row) const
    {
        // Whitespace is removed from the owner and from the row alike, and an empty owner matches
        // every row.
        QString owner = m_options.sealOwner;
        owner.remove(QRegularExpression(QStringLiteral("\\s")));
        if (owner.isEmpty())
            return true;
        QString texts;
        for (int col = 1; col <= m_pages.lastCol(); ++col)
            texts += m_sheet.text(col, row);
        return texts.remove(QRegularExpression(QStringLiteral("\\s"))).contains(owner);
    }

    // Stamped last but for the verification code: over the text, the lines and the boxes, as ink on the paper.
    void drawSeals()
    {
        const QImage &seal = m_options.seal;
        // The zero-height test also keeps the width calculation below from dividing by zero.
        if (seal.isNull() || seal.height() <= 0)
            return;
        const double height = m_options.sealHeightMm * m_scale;
        // The width keeps the picture's proportions: a 200 by 100 picture at a 15 mm height is 30
        // mm wide.
        const QSizeF size(height * seal.width() / seal.height(), height);
        m_painter.save();
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const QPointF &centre : std::as_const(m_sealCentres))
            m_painter.drawImage(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), seal);
        m_painter.restore();
    }

    void drawCheckBox(const QRectF &inner, Qt::Alignment alignment, const QColor &ink, bool ticked)
    {
        // The box is 3 mm at most, and smaller when the padded cell is narrower or shorter.
        const double size = std::min({CheckBoxMm, inner.width(), inner.height()});
        const double x = alignment & Qt::AlignLeft      ? inner.left()
                         : alignment & Qt::AlignHCenter ? inner.center().x() - size / 2
                                                        : inner.right() - size;
        const double y = alignment & Qt::AlignTop       ? inner.top()
                         : alignment & Qt::AlignVCenter ? inner.center().y() - size / 2
                                                        : inner.bottom() - size;
        const QRectF box(x, y, size, size);
        outline(box, ink, ThinBorderMm);
        if (!ticked)
            return;
        QPainterPath tick;
        // Each tick point is a fraction of the box; a zero-size rectangle lets toDevice map a
        // single point.
        tick.moveTo(toDevice(QRectF(box.left() + size * 0.2, box.top() + size * 0.5, 0, 0)).topLeft());
        tick.lineTo(toDevice(QRectF(box.left() + size * 0.42, box.top() + size * 0.75, 0, 0)).topLeft());
        tick.lineTo(toDevice(QRectF(box.left() + size * 0.8, box.top() + size * 0.25, 0, 0)).topLeft());
        m_painter.strokePath(tick, QPen(ink, ThinBorderMm * 1.5 * m_scale));
    }

    void drawBorders(const DrawnCell &cell)
    {
        const CellBorders b = m_sheet.format(cell.col, cell.row).borders;
        const QRectF r = toDevice(cell.rect);
        const auto edge = [&](BorderWeight weight, QPointF from, QPointF to) {
            if (weight == BorderWeight::None)
                return;
            // Square caps extend each line by half its width, so edges meeting at a corner close
            // the corner.
            QPen pen(Qt::black, (weight == BorderWeight::Thick ? ThickBorderMm : ThinBorderMm) * m_scale);
            pen.setCapStyle(Qt::SquareCap);
            m_painter.setPen(pen);
            m_painter.drawLine(from, to);
        };
        edge(b.left, r.topLeft(), r.bottomLeft());
        edge(b.top, r.topLeft(), r.topRight());
        edge(b.right, r.topRight(), r.bottomRight());
        edge(b.bottom, r.bottomLeft(), r.bottomRight());
    }

    void drawAddress(const DrawnCell &cell)
    {
        QFont font(installedFontFamily(QString()));
        font.setPointSizeF(AddressPointSize);
        m_painter.setFont(scaled(font));
        m_painter.setPen(AddressColour);
        // The label shows the row first, then the column.
        m_painter.drawText(toDevice(cell.rect.adjusted(0.3, 0.2, 0, 0)), Qt::AlignLeft | Qt::AlignTop,
                           QStringLiteral("(%1, %2)").arg(cell.row).arg(cell.col));
    }

    void outline(const QRectF &mm, const QColor &colour, double widthMm)
    {
        m_painter.setPen(QPen(colour, widthMm * m_scale));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(toDevice(mm));
    }

    void drawFooter()
    {
        // The footer is split into left, centre and right parts for this page and drawn in the
        // bottom margin, across the width between the side margins.
        const PageTextParts parts = expandPageText(m_sheet.printFooter(), m_page);
        const QMarginsF margins = m_sheet.marginsMm();
        const QSizeF paper = m_pages.paperSize();
        const QRectF area = toDevice(QRectF(margins.left(), paper.height() - margins.bottom(),
                                            paper.width() - margins.left() - margins.right(), margins.bottom()));
        m_painter.setFont(scaled(cellFont(m_sheet, CellFormat())));
        m_painter.setPen(Qt::black);
        m_painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, parts.left);
        m_painter.drawText(area, Qt::AlignHCenter | Qt::AlignVCenter, parts.centre);
        m_painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, parts.right);
    }

    void drawIssueNote()
    {
        if (m_options.issueNote.isEmpty())
            return;
        const QMarginsF margins = m_sheet.marginsMm();
        const QSizeF paper = m_pages.paperSize();
        QFont font(installedFontFamily(QString()));
        font.setPointSizeF(11);
        font.setBold(true);
        m_painter.setFont(scaled(font));
        m_painter.setPen(Qt::black);
        // The note fills the top margin, or a 6 mm band when the margin is smaller, aligned to the
        // right.
        const double height = std::max(margins.top(), 6.0);
        m_painter.drawText(toDevice(QRectF(margins.left(), 0, paper.width() - margins.left() - margins.right(), height)),
                           Qt::AlignRight | Qt::AlignVCenter, m_options.issueNote);
    }

    // The code's modules as filled rectangles, a row's run of dark ones as one: sharp on any printer, whatever the
    // resolution, where a scaled picture would be smoothed grey.
    void drawMark(const QList<DrawnCell> &cells)
    {
        const VerificationMark &mark = m_options.mark;
        if (mark.code.isNull())
            return;
        QFont font(installedFontFamily(QString()));
        font.setPointSizeF(6);
        m_painter.setFont(scaled(font));
        // Caption width in millimetres, plus one for room.
        const double captionWidth =
            QFontMetricsF(m_painter.font(), m_painter.device()).horizontalAdvance(mark.caption) / m_scale + 1;
        const QRectF area(markCorner(mark, captionWidth, cells), QSizeF(mark.sizeMm, mark.sizeMm));
        // Millimetres per module from the code's width: a 25 mm code of 25 modules gives 1 mm
        // modules.
        const double module = mark.sizeMm / mark.code.width();
        m_painter.save();
        // Without antialiasing, neighbouring rectangles meet with no grey seam.
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setPen(Qt::NoPen);
        // The white ground keeps anything drawn earlier from showing between the modules.
        m_painter.fillRect(toDevice(area), Qt::white);
        for (int y = 0; y < mark.code.height(); ++y) {
            for (int x = 0; x < mark.code.width();) {
                // Pixels with a grey level of 128 or more are light and skipped; a dark run ends
                // at the first light pixel, so a row light, dark, dark, dark, light gives one
                // rectangle three modules wide from module 1.
                if (qGray(mark.code.pixel(x, y)) >= 128) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < mark.code.width() && qGray(mark.code.pixel(end, y)) < 128)
                    ++end;
                m_painter.fillRect(toDevice(QRectF(area.left() + x * module, area.top() + y * module,
                                                   (end - x) * module, module)),
                                   Qt::black);
                x = end;
            }
        }
        m_painter.restore();
        m_painter.setPen(Qt::black);
        const double captionLeft = area.center().x() - captionWidth / 2;
        m_painter.drawText(toDevice(QRectF(captionLeft, area.bottom(), captionWidth, CaptionMm)),
                           Qt::AlignHCenter | Qt::AlignTop, mark.caption);
    }

    // Where the code goes: at the cell the form declares for it (the same place on every page), else in the
    // lowest free place of the page, nearest its right edge: no text, box or line of the form under it, so the
    // code hides nothing and reads clean. The bottom-right corner when none is free.
    QPointF markCorner(const VerificationMark &mark, double captionWidth, const QList<DrawnCell> &cells) const
    {
        // A declared place needs both column and row above 0; the first page holding that row
        // supplies the point, whichever page is being drawn.
        if (mark.col > 0 && mark.row > 0) {
            for (int page = 1; page <= m_pages.count(); ++page) {
                if (m_pages.firstRow(page) <= mark.row && mark.row <= m_pages.lastRowOn(page))
                    return m_pages.cellRect(page, mark.col, mark.row, mark.col, mark.row).topLeft();
            }
        }
        const QMarginsF margins = m_sheet.marginsMm();
        const QSizeF paper = m_pages.paperSize();
        const double width = std::max(mark.sizeMm, captionWidth);
        const double height = mark.sizeMm + CaptionMm;
        const double right = paper.width() - margins.right(), bottom = paper.height() - margins.bottom();
        const QList<QRectF> inked = inkedAreas(cells);
        constexpr double stepMm = 1, clearanceMm = 1.5;
        // Tops are tried from the bottom up, and lefts from the right leftward, 1 mm at a time, so
        // the first free place found is the lowest, then the furthest right.
        for (double top = bottom - height; top >= margins.top(); top -= stepMm) {
            // Only what lies across this band can be in the way.
            const QRectF band(0, top - clearanceMm, paper.width(), height + clearanceMm);
            QList<QRectF> across;
            for (const QRectF &ink : inked)
                if (ink.intersects(band))
                    across.append(ink);
            for (double left = right - width; left >= margins.left(); left -= stepMm) {
                // The clearance is kept on the left, top and right, not below, where the caption
                // ends.
                const QRectF wanted = QRectF(left, top, width, height).adjusted(-clearanceMm, -clearanceMm, clearanceMm, 0);
                if (std::none_of(across.cbegin(), across.cend(), [&wanted](const QRectF &ink) { return ink.intersects(wanted); }))
                    return {left + (width - mark.sizeMm) / 2, top};
            }
        }
        // With no free place, the block goes to the content area's bottom-right corner.
        return {right - width + (width - mark.sizeMm) / 2, bottom - height};
    }

    // What the page puts ink on, in millimetres: each text where it is drawn, check boxes, coloured cells and
    // every line (a border, the grid, the frame) as a thin strip.
    QList<QRectF> inkedAreas(const QList<DrawnCell> &cells) const
    {
        constexpr double lineMm = 0.5;
        const auto line = [](QPointF from, QPointF to) {
            return QRectF(from, to).normalized().adjusted(-lineMm / 2, -lineMm / 2, lineMm / 2, lineMm / 2);
        };
        const auto outlineOf = [&line](const QRectF &r) {
            return QList<QRectF>{line(r.topLeft(), r.topRight()), line(r.bottomLeft(), r.bottomRight()),
                                 line(r.topLeft(), r.bottomLeft()), line(r.topRight(), r.bottomRight())};
        };
        QList<QRectF> inked;
        for (const DrawnCell &cell : cells) {
            const CellFormat format = m_sheet.format(cell.col, cell.row);
            const CellBorders &b = format.borders;
            const QRectF &r = cell.rect;
            if (b.left != BorderWeight::None)
                inked.append(line(r.topLeft(), r.bottomLeft()));
            if (b.right != BorderWeight::None)
                inked.append(line(r.topRight(), r.bottomRight()));
            if (b.top != BorderWeight::None)
                inked.append(line(r.topLeft(), r.topRight()));
            if (b.bottom != BorderWeight::None)
                inked.append(line(r.bottomLeft(), r.bottomRight()));
            if (m_printOptions.gridLines)
                inked += outlineOf(r);
            // A coloured cell or a check-box cell counts as inked across its whole rectangle, so
            // its text need not be measured.
            if ((m_printOptions.colour && format.backColour != WindowsWhite) || format.type == CellType::CheckBox) {
                inked.append(r);
                continue;
            }
            // The rest of a span begun on an earlier page shows no text, so it adds none.
            const QString text = cell.showsText ? m_sheet.text(cell.col, cell.row) : QString();
            if (!text.trimmed().isEmpty())
                inked.append(textArea(cell, format, text));
        }
        if (m_printOptions.border && !m_pages.printedRect(m_page).isEmpty())
            inked += outlineOf(m_pages.printedRect(m_page));
        // A seal reaches past the text it stamps.
        if (!m_options.seal.isNull() && m_options.seal.height() > 0) {
            const QSizeF seal(m_options.sealHeightMm * m_options.seal.width() / m_options.seal.height(), m_options.sealHeightMm);
            for (const QPointF &centre : m_sealCentres) {
                // Seal centres are kept in device units and turned back into millimetres here;
                // drawContent must have run for them to be present.
                const QPointF mm((centre.x() - m_paper.x()) / m_scale, (centre.y() - m_paper.y()) / m_scale);
                inked.append(QRectF(mm - QPointF(seal.width() / 2, seal.height() / 2), seal));
            }
        }
        return inked;
    }

    // Where a cell's text is drawn, as drawContent aligns it; within the cell, which clips it.
    QRectF textArea(const DrawnCell &cell, const CellFormat &format, const QString &text) const
    {
        const QRectF inner = cell.rect.adjusted(TextPaddingMm, 0, -TextPaddingMm, 0);
        const Qt::Alignment alignment = (format.hAlign == HAlign::Left     ? Qt::AlignLeft
                                         : format.hAlign == HAlign::Centre ? Qt::AlignHCenter
                                                                           : Qt::AlignRight)
                                        | (format.vAlign == VAlign::Top      ? Qt::AlignTop
                                           : format.vAlign == VAlign::Centre ? Qt::AlignVCenter
                                                                             : Qt::AlignBottom);
        const QFontMetricsF metrics(scaled(cellFont(m_sheet, format)), m_painter.device());
        // Measured at the cell's own font size, before any shrinking drawFitted does; the result
        // is cut to the cell, which clips the text on paper.
        const QRectF drawn = metrics.boundingRect(toDevice(inner), int(alignment) | (format.wordWrap ? Qt::TextWordWrap : 0),
                                                  QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        const QRectF mm((drawn.x() - m_paper.x()) / m_scale, (drawn.y() - m_paper.y()) / m_scale, drawn.width() / m_scale,
                        drawn.height() / m_scale);
        return mm.intersected(cell.rect);
    }

    const Sheet &m_sheet;
    SheetPages m_pages;
    int m_page;
    QPainter &m_painter;
    QRectF m_paper;
    RenderOptions m_options;
    PrintOptions m_printOptions;
    double m_scale = 1; // device units per millimetre
    QList<QPointF> m_sealCentres; // device units
};

} // namespace

// For each mark found, the place of the captured character, the one a seal is centred on.
QList<int> sealPlaces(const QString &text)
{
    // "(인)" and "(서명 또는 인)" as the forms print them, with or without spaces, and the "(서명 또는 날인)" of some.
    static const QRegularExpression mark(QStringLiteral("\\((?:\\s*서\\s*명\\s*또\\s*는)?\\s*(?:날\\s*)?(인)\\s*\\)"));
    QList<int> places;
    for (auto found = mark.globalMatch(text); found.hasNext();)
        places.append(int(found.next().capturedStart(1)));
    return places;
}

int pageCount(const Sheet &sheet)
{
    // A full page layout is computed just for its count, which is at least 1.
    return SheetPages(sheet).count();
}

QSizeF paperSizeMm(const Sheet &sheet)
{
    return SheetPages(sheet).paperSize();
}

void renderPage(const Sheet &sheet, int page, QPainter &painter, const QRectF &paper, const RenderOptions &options)
{
    PageDrawer(sheet, page, painter, paper, options).draw();
}

bool renderToDevice(PrintDocument &document, QPagedPaintDevice &device, QString *error, const RenderOptions &options,
                    int *pagesDrawn)
{
    int drawn = 0;
    // A document with no sheets fails with a message and draws nothing.
    if (document.sheetCount() < 1) {
        if (error)
            *error = QStringLiteral("출력할 내용이 없습니다.");
        return false;
    }
    const auto layoutOf = [](const Sheet &sheet) {
        const auto orientation =
            sheet.orientation() == PageOrientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
        // No margins of the device's own: the sheet's margins are part of the drawing, and the footer sits in them.
        return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(), QPageLayout::Millimeter);
    };
    // A seal photographed finer than any printer prints is made smaller once, not carried on every page.
    RenderOptions prepared = options;
    // The most rows the seal needs at 600 dots per inch: a 15 mm seal gives about 354, and a
    // taller picture is scaled down to that once, keeping its proportions.
    const int sealDots = qRound(options.sealHeightMm / 25.4 * SealDotsPerInch);
    if (!prepared.seal.isNull() && prepared.seal.height() > sealDots)
        prepared.seal = prepared.seal.scaledToHeight(sealDots, Qt::SmoothTransformation);
    const Sheet *sheet = &document.sheet(0);
    // The first sheet's layout is set before the painter begins, so the first page has its
    // orientation; later pages set theirs before newPage.
    device.setPageLayout(layoutOf(*sheet));
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("프린터에 출력을 시작할 수 없습니다.");
        return false;
    }
    bool first = true;
    for (int index = 0; index < document.sheetCount(); ++index) {
        if (index > 0)
            sheet = &document.sheet(index);
        const int pages = pageCount(*sheet);
        for (int page = 1; page <= pages; ++page) {
            // The first page is already open once the painter has begun; every later one needs
            // newPage.
            if (!first) {
                device.setPageLayout(layoutOf(*sheet));
                device.newPage();
            }
            first = false;
            // A printer may keep margins of its own; the painter's origin is then the printable area's corner.
            const QPageLayout layout = device.pageLayout();
            const int dpi = device.logicalDpiX();
            // The full page shifted by the printable area's corner, so with printer margins the
            // paper's own corner lies at negative coordinates.
            const QRectF paper = QRectF(layout.fullRectPixels(dpi)).translated(-layout.paintRectPixels(dpi).topLeft());
            renderPage(*sheet, page, painter, paper, prepared);
            ++drawn;
        }
    }
    painter.end();
    if (error)
        error->clear();
    if (pagesDrawn)
        *pagesDrawn = drawn;
    return true;
}

bool renderToDevice(const Sheet &sheet, QPagedPaintDevice &device, QString *error, const RenderOptions &options)
{
    OneSheetDocument document(sheet);
    return renderToDevice(document, device, error, options);
}

namespace {
// The document drawn into a PDF writer, titled after its first sheet.
bool drawPdf(PrintDocument &document, QPdfWriter &writer, QString *error, const RenderOptions &options, int *pagesDrawn)
{
    writer.setTitle(document.sheetCount() > 0 ? document.sheet(0).title() : QString());
    writer.setCreator(QStringLiteral("QamChart"));
    return renderToDevice(document, writer, error, options, pagesDrawn);
}
} // namespace

bool renderToPdf(PrintDocument &document, const QString &pdfPath, QString *error, const RenderOptions &options,
                 int *pagesDrawn)
{
    QPdfWriter writer(pdfPath);
    // A failure's message from renderToDevice is replaced by one naming the PDF path.
    if (drawPdf(document, writer, error, options, pagesDrawn))
        return true;
    if (error)
        *error = QStringLiteral("%1: PDF 파일을 쓸 수 없습니다.").arg(pdfPath);
    return false;
}

QByteArray renderToPdfBytes(PrintDocument &document, int *pagesDrawn, const RenderOptions &options)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QString ignored;
        // On failure the result is an empty byte array and the message is dropped.
        if (!drawPdf(document, writer, &ignored, options, pagesDrawn))
            return {};
    } // the writer ends the file when it goes
    return bytes;
}

bool renderToPdf(const Sheet &sheet, const QString &pdfPath, QString *error, const RenderOptions &options)
{
    OneSheetDocument document(sheet);
    return renderToPdf(document, pdfPath, error, options);
}

QImage renderPageImage(const Sheet &sheet, int page, double dpi, const RenderOptions &options)
{
    const QSizeF paper = paperSizeMm(sheet);
    // The image covers the whole page at the given resolution: A4 portrait at 150 dpi gives 1240
    // by 1754 pixels after rounding.
    QImage image(qRound(paper.width() / 25.4 * dpi), qRound(paper.height() / 25.4 * dpi), QImage::Format_RGB32);
    // The image reports the given resolution, which scaled() reads as the device's dots per inch.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // The image is filled white first, since the page paints only where it puts ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(sheet, page, painter, QRectF(0, 0, image.width(), image.height()), options);
    return image;
}

} // namespace qam
