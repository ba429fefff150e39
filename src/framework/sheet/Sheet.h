#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qam {

// Windows colour values are 0x00BBGGRR: 255 is red, 16711680 blue.
QColor fromWindowsColour(int value);
int toWindowsColour(const QColor &colour);

inline constexpr int WindowsBlack = 0;
inline constexpr int WindowsWhite = 0xFFFFFF;

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Centre, Bottom };
enum class CellType { Edit, Static, ComboBox, CheckBox };
enum class BorderWeight { None, Thin, Thick };
enum class PageOrientation { Portrait, Landscape };

struct CellBorders {
    BorderWeight left = BorderWeight::None;
    BorderWeight top = BorderWeight::None;
    BorderWeight right = BorderWeight::None;
    BorderWeight bottom = BorderWeight::None;

    static CellBorders box(BorderWeight weight) { return {weight, weight, weight, weight}; }
    bool operator==(const CellBorders &) const = default;
};

// Everything about a cell except its text. A default-constructed format is what an untouched cell has.
struct CellFormat {
    int foreColour = WindowsBlack;
    int backColour = WindowsWhite;
    bool bold = false;
    QString fontFamily;  // empty: the sheet's default family
    double fontSize = 0; // points; 0: the sheet's default size
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Centre;
    bool locked = false; // read-only in the view
    CellType type = CellType::Edit;
    QStringList items;  // the drop-down list's entries
    int editLength = 0; // most bytes (Korean code page) the cell holds, typed or placed; 0: no limit
    bool wordWrap = false;
    CellBorders borders;

    bool operator==(const CellFormat &) const = default;
};

// A rectangle of cells, corners included. Normalised: col <= col2, row <= row2.
struct CellBlock {
    int col = 0;
    int row = 0;
    int col2 = 0;
    int row2 = 0;

    bool contains(int c, int r) const { return c >= col && c <= col2 && r >= row && r <= row2; }
    bool operator==(const CellBlock &) const = default;
};

// A cell covering colCount x rowCount cells, its top-left being (col, row).
struct CellSpan {
    int col = 0;
    int row = 0;
    int colCount = 1;
    int rowCount = 1;

    bool covers(int c, int r) const { return c >= col && c < col + colCount && r >= row && r < row + rowCount; }
    bool operator==(const CellSpan &) const = default;
};

// What a printed page shows around and between the cells.
struct PrintOptions {
    bool border = true; // a frame round the printed cells
    bool columnHeaders = true;
    bool colour = true; // off: black text, no cell backgrounds
    bool gridLines = true;
    bool rowHeaders = true;
    bool shadows = true;     // grey heading cells
    bool useDataMax = false; // print only up to the last cell holding text

    static PrintOptions allOff() { return {false, false, false, false, false, false, false}; }
    bool operator==(const PrintOptions &) const = default;
};

// Rows and columns of cells: every list grid and every printed certificate. Cells are addressed (col, row), both
// counted from 1; row 0 holds the column headings and column 0 the row headings. Addresses outside
// 0..maxCols x 0..maxRows are ignored by the setters and read as empty default cells.
class Sheet : public QObject {
    Q_OBJECT

public:
    static constexpr double DefaultColumnWidthMm = 20;
    static constexpr double DefaultRowHeightMm = 5;
    static constexpr double RowHeadingWidthMm = 10;
    static constexpr int SortNone = 0;
    static constexpr int SortAscending = 1;
    static constexpr int SortDescending = 2;

    explicit Sheet(QObject *parent = nullptr);

    // Everything back to a new sheet's state: no cells, default sizes, fonts, print settings.
    void reset();

    int maxRows() const { return m_maxRows; }
    int maxCols() const { return m_maxCols; }
    void setMaxRows(int rows); // shrinking drops the cells, sizes and spans beyond
    void setMaxCols(int cols);
    bool isValidCell(int col, int row) const;

    QString text(int col, int row) const;
    void setText(int col, int row, const QString &text);
    // Writes rows of texts from (col, row) on, as setText does, with one change signal for the block: for lists of
    // thousands of rows.
    void setRowTexts(int col, int row, const QVector<QStringList> &rows);
    // Gives rows firstRow..lastRow the formats of `columns` (column 1 first), with one change signal.
    void setRowFormats(int firstRow, int lastRow, const QVector<CellFormat> &columns);
    CellFormat format(int col, int row) const;
    void setFormat(int col, int row, const CellFormat &format);
    bool isDefaultCell(int col, int row) const;
    // Heading texts as shown and printed: the heading row's text, else the column's letters (A, B, ... AA); the
    // row-heading column's text, else the row number.
    QString columnHeading(int col) const;
    QString rowHeading(int row) const;

    // One property at a time, as the windows set them.
    void setForeColour(int col, int row, int windowsColour);
    void setBackColour(int col, int row, int windowsColour);
    void setBold(int col, int row, bool bold);
    void setFont(int col, int row, const QString &family, double pointSize);
    void setAlignment(int col, int row, HAlign horizontal, VAlign vertical = VAlign::Centre);
    void setLocked(int col, int row, bool locked);
    // Empties every cell the user may type in; the locked cells (a form's fixed texts) and the headings keep theirs.
    void clearUnlockedText();
    void setCellType(int col, int row, CellType type, const QStringList &items = {});
    void setEditLength(int col, int row, int length);
    void setWordWrap(int col, int row, bool wrap);
    void setBorders(int col, int row, const CellBorders &borders);

    // The last row and column holding any text (headings excluded); 0 when there is none.
    int lastFilledRow() const;
    int lastFilledCol() const;

    // Millimetres. Column 0 is the row-heading column, row 0 the heading row.
    double columnWidth(int col) const;
    void setColumnWidth(int col, double mm);
    double rowHeight(int row) const;
    void setRowHeight(int row, double mm);
    double defaultColumnWidth() const { return m_defaultColumnWidth; }
    void setDefaultColumnWidth(double mm);
    double defaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(double mm);
    bool hasColumnWidth(int col) const { return m_columnWidths.contains(col); }
    bool hasRowHeight(int row) const { return m_rowHeights.contains(row); }

    // A new span replaces every span it overlaps; a 1 x 1 span just removes those.
    void addSpan(int col, int row, int colCount, int rowCount);
    void removeSpan(int col, int row);
    QList<CellSpan> spans() const { return m_spans; }
    std::optional<CellSpan> spanAt(int col, int row) const;

    QString defaultFontFamily() const { return m_defaultFontFamily; }
    double defaultFontSize() const { return m_defaultFontSize; }
    void setDefaultFont(const QString &family, double pointSize);

    PrintOptions printOptions() const { return m_printOptions; }
    void setPrintOptions(const PrintOptions &options) { m_printOptions = options; }
    void switchPrintOptionsOff() { m_printOptions = PrintOptions::allOff(); }

    // Page text: "/l", "/c", "/r" align what follows, "/p" is the page number.
    QString printFooter() const { return m_printFooter; }
    void setPrintFooter(const QString &footer) { m_printFooter = footer; }
    PageOrientation orientation() const { return m_orientation; }
    void setOrientation(PageOrientation orientation) { m_orientation = orientation; }
    QMarginsF marginsMm() const { return m_margins; }
    void setMarginsMm(const QMarginsF &margins) { m_margins = margins; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    int activeCol() const { return m_activeCol; }
    int activeRow() const { return m_activeRow; }
    void setActiveCell(int col, int row);

    CellBlock selection() const { return m_selection; }
    void setSelection(int col, int row, int col2, int row2);

    // A block given with -1 as col (or row) spans all columns (or rows); corners may come in any order.
    CellBlock normalisedBlock(int col, int row, int col2, int row2) const;
    void clearBlock(int col, int row, int col2, int row2); // texts and formats back to defaults
    void clearBlockText(int col, int row, int col2, int row2);
    // Reorders whole rows of the block by keyColumn's text, stable. Both texts numbers: numeric order, otherwise
    // text order; empty texts come last when ascending (and first when descending, the exact reverse).
    void sortBlock(int col, int row, int col2, int row2, int keyColumn, bool ascending);

    // The key column and order (SortAscending, SortDescending; SortNone: no sorting) a block sort action uses.
    int sortKey() const { return m_sortKey; }
    void setSortKey(int col) { m_sortKey = col; }
    int sortKeyOrder() const { return m_sortKeyOrder; }
    void setSortKeyOrder(int order) { m_sortKeyOrder = order; }

signals:
    void cellChanged(int col, int row);
    void blockChanged(int col, int row, int col2, int row2); // several cells at once (clear, sort)
    void structureChanged();                                 // rows, columns, sizes, spans or everything
    void activeCellChanged(int col, int row);
    void selectionChanged();

private:
    // A cell names its format by number in the sheet's table of distinct formats (0 the default one): a list
    // of thousands of rows has a handful of formats, not one per cell.
    struct Cell {
        QString text;
        quint32 format = 0;
    };
    const CellFormat &formatOf(const Cell &cell) const { return m_formats.at(cell.format); }
    quint32 intern(const CellFormat &format);

    static quint64 key(int col, int row) { return (quint64(quint32(col)) << 32) | quint32(row); }
    static int colOf(quint64 key) { return int(key >> 32); }
    static int rowOf(quint64 key) { return int(key & 0xFFFFFFFFu); }
    void updateFormat(int col, int row, const std::function<void(CellFormat &)> &change);
    void dropOutside();

    int m_maxRows = 0;
    int m_maxCols = 0;
    QHash<quint64, Cell> m_cells;
    QVector<CellFormat> m_formats{CellFormat()};
    quint32 m_lastInterned = 0;
    QHash<int, double> m_columnWidths;
    QHash<int, double> m_rowHeights;
    double m_defaultColumnWidth = DefaultColumnWidthMm;
    double m_defaultRowHeight = DefaultRowHeightMm;
    QList<CellSpan> m_spans;
    QString m_defaultFontFamily;
    double m_defaultFontSize = 0;
    PrintOptions m_printOptions;
    QString m_printFooter;
    PageOrientation m_orientation = PageOrientation::Portrait;
    QMarginsF m_margins;
    QString m_title;
    int m_activeCol = 1;
    int m_activeRow = 1;
    CellBlock m_selection;
    int m_sortKey = 1;
    int m_sortKeyOrder = SortAscending;
};

} // namespace qam
