// Writing layout files: fixed key order, four-space indentation, one line per column, row, span and cell, so a
// saved file diffs well and reads back to the same bytes.
#include "framework/sheet/SheetFile.h"
#include "framework/sheet/SheetFileNames.h"

#include <QLocale>
#include <QSaveFile>

#include <algorithm>

namespace qam {

using namespace layoutnames;

namespace {

QString jsonString(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (ch.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += ch;
        }
    }
    return out + QLatin1Char('"');
}

QString jsonNumber(double value)
{
    // The shortest text that reads back as the same double, so a value saved and loaded is written
    // identically the next time; QString::number ignores the locale, so the decimal mark is always
    // a point.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString jsonBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// {"key": value, ...} on one line, in the order the members were added.
class Line {
public:
    // The value must already be JSON text, made by jsonString, jsonNumber, jsonBool or another
    // Line; the key is inserted without escaping, and a key added twice appears twice. Returning
    // *this lets the calls chain.
    Line &add(const char *key, const QString &jsonValue)
    {
        m_members << QStringLiteral("\"%1\": %2").arg(QLatin1String(key), jsonValue);
        return *this;
    }
    // A line with no members gives {}.
    QString text() const { return QLatin1Char('{') + m_members.join(QLatin1String(", ")) + QLatin1Char('}'); }
    bool isEmpty() const { return m_members.isEmpty(); }

private:
    QStringList m_members;
};

// An empty list stays on one line as []; otherwise each entry gets its own line at eight spaces,
// and the closing bracket sits at four, the indent of the top-level members.
QString listBlock(const char *key, const QStringList &lines)
{
    if (lines.isEmpty())
        return QStringLiteral("    \"%1\": []").arg(QLatin1String(key));
    return QStringLiteral("    \"%1\": [\n        %2\n    ]")
        .arg(QLatin1String(key), lines.join(QLatin1String(",\n        ")));
}

// Only edges with a weight other than None are written, always in the order left, top, right,
// bottom; a cell whose edges are all None gives {}.
QString bordersLine(const CellBorders &borders)
{
    Line line;
    const std::pair<const char *, BorderWeight> edges[] = {
        {"left", borders.left}, {"top", borders.top}, {"right", borders.right}, {"bottom", borders.bottom}};
    for (const auto &[edge, weight] : edges)
        if (weight != BorderWeight::None)
            line.add(edge, jsonString(nameOf(BorderWeights, weight)));
    return line.text();
}

// The cell's differences from a default cell; heading texts are written with their column or row instead.
Line cellLine(const Sheet &sheet, int col, int row)
{
    const CellFormat f = sheet.format(col, row);
    // A default-constructed format is the reference: each field below is written only where it
    // differs from it, so a reader must fill every missing key from the same defaults.
    const CellFormat d;
    Line line;
    // Column and row are written first and always, even when nothing else differs.
    line.add("col", QString::number(col)).add("row", QString::number(row));
    const QString text = sheet.text(col, row);
    // Column 0 and row 0 are the heading cells; their texts are saved in the columns and rows
    // blocks, so they are left out here to avoid saving them twice.
    if (!text.isEmpty() && col > 0 && row > 0)
        line.add("text", jsonString(text));
    if (f.type != d.type)
        line.add("type", jsonString(nameOf(CellTypes, f.type)));
    // The list is saved in its stored order as a JSON array of strings on the same line.
    if (f.items != d.items) {
        QStringList items;
        for (const QString &item : f.items)
            items << jsonString(item);
        line.add("items", QLatin1Char('[') + items.join(QLatin1String(", ")) + QLatin1Char(']'));
    }
    if (f.editLength != d.editLength)
        line.add("length", QString::number(f.editLength));
    if (f.locked != d.locked)
        line.add("locked", jsonBool(f.locked));
    if (f.fontFamily != d.fontFamily)
        line.add("font", jsonString(f.fontFamily));
    if (f.fontSize != d.fontSize)
        line.add("size", jsonNumber(f.fontSize));
    if (f.bold != d.bold)
        line.add("bold", jsonBool(f.bold));
    if (f.foreColour != d.foreColour)
        line.add("fore", QString::number(f.foreColour));
    if (f.backColour != d.backColour)
        line.add("back", QString::number(f.backColour));
    if (f.hAlign != d.hAlign)
        line.add("align", jsonString(nameOf(HAligns, f.hAlign)));
    if (f.vAlign != d.vAlign)
        line.add("valign", jsonString(nameOf(VAligns, f.vAlign)));
    if (f.wordWrap != d.wordWrap)
        line.add("wrap", jsonBool(f.wordWrap));
    if (f.borders != d.borders)
        line.add("borders", bordersLine(f.borders));
    return line;
}

} // namespace

// The whole file: the scalar members in a fixed order, then the columns, rows, spans and cells
// lists, each in a fixed order too, so the same sheet always yields the same bytes.
QByteArray sheetLayoutText(const Sheet &sheet)
{
    QStringList top;
    // Every top-level member is indented four spaces; they are joined with comma and newline at
    // the end.
    const auto member = [&](const char *key, const QString &jsonValue) {
        top << QStringLiteral("    \"%1\": %2").arg(QLatin1String(key), jsonValue);
    };
    member("format", jsonString(QString::fromLatin1(FormatName)));
    member("version", QString::number(FormatVersion));
    member("title", jsonString(sheet.title()));
    member("maxCols", QString::number(sheet.maxCols()));
    member("maxRows", QString::number(sheet.maxRows()));
    member("defaultFont", Line()
                              .add("family", jsonString(sheet.defaultFontFamily()))
                              .add("size", jsonNumber(sheet.defaultFontSize()))
                              .text());
    member("defaultColumnWidth", jsonNumber(sheet.defaultColumnWidth()));
    member("defaultRowHeight", jsonNumber(sheet.defaultRowHeight()));
    member(
        "sort",
        Line().add("key", QString::number(sheet.sortKey())).add("order", QString::number(sheet.sortKeyOrder())).text());
    const PrintOptions p = sheet.printOptions();
    member("print", Line()
                        .add("border", jsonBool(p.border))
                        .add("columnHeaders", jsonBool(p.columnHeaders))
                        .add("colour", jsonBool(p.colour))
                        .add("gridLines", jsonBool(p.gridLines))
                        .add("rowHeaders", jsonBool(p.rowHeaders))
                        .add("shadows", jsonBool(p.shadows))
                        .add("useDataMax", jsonBool(p.useDataMax))
                        .text());
    const QMarginsF m = sheet.marginsMm();
    member("page", Line()
                       .add("orientation", jsonString(nameOf(Orientations, sheet.orientation())))
                       .add("margins", Line()
                                           .add("left", jsonNumber(m.left()))
                                           .add("top", jsonNumber(m.top()))
                                           .add("right", jsonNumber(m.right()))
                                           .add("bottom", jsonNumber(m.bottom()))
                                           .text())
                       .add("footer", jsonString(sheet.printFooter()))
                       .text());

    QStringList columns;
    // Columns run from 0 to maxCols inclusive. A column gets a line only when it has a width of
    // its own or, from column 1 on, a heading in row 0; column 3 with heading Name and no width
    // gives {"col": 3, "heading": "Name"}.
    for (int col = 0; col <= sheet.maxCols(); ++col) {
        Line line;
        line.add("col", QString::number(col));
        if (sheet.hasColumnWidth(col))
            line.add("width", jsonNumber(sheet.columnWidth(col)));
        if (col > 0 && !sheet.text(col, 0).isEmpty())
            line.add("heading", jsonString(sheet.text(col, 0)));
        // The same two tests as above, so a line holding nothing but its column number is dropped.
        if (sheet.hasColumnWidth(col) || (col > 0 && !sheet.text(col, 0).isEmpty()))
            columns << line.text();
    }
    QStringList rows;
    // The rows block follows the columns rule, with the heading taken from column 0.
    for (int row = 0; row <= sheet.maxRows(); ++row) {
        Line line;
        line.add("row", QString::number(row));
        if (sheet.hasRowHeight(row))
            line.add("height", jsonNumber(sheet.rowHeight(row)));
        if (row > 0 && !sheet.text(0, row).isEmpty())
            line.add("heading", jsonString(sheet.text(0, row)));
        if (sheet.hasRowHeight(row) || (row > 0 && !sheet.text(0, row).isEmpty()))
            rows << line.text();
    }
    QList<CellSpan> spanList = sheet.spans();
    // Sorted by row, then column, so the output does not depend on the order spans() returns: a
    // span at column 5, row 1 is written before one at column 2, row 3.
    std::sort(spanList.begin(), spanList.end(),
              [](const CellSpan &a, const CellSpan &b) { return std::pair(a.row, a.col) < std::pair(b.row, b.col); });
    QStringList spans;
    for (const CellSpan &s : spanList)
        spans << Line()
                     .add("col", QString::number(s.col))
                     .add("row", QString::number(s.row))
                     .add("cols", QString::number(s.colCount))
                     .add("rows", QString::number(s.rowCount))
                     .text();
    QStringList cells;
    // Row by row, left to right. Cells isDefaultCell reports as default are skipped, and a heading
    // cell (column 0 or row 0) is written only when its format differs, since its text is already
    // saved as a heading.
    for (int row = 0; row <= sheet.maxRows(); ++row)
        for (int col = 0; col <= sheet.maxCols(); ++col)
            if (!sheet.isDefaultCell(col, row) && ((col > 0 && row > 0) || sheet.format(col, row) != CellFormat()))
                cells << cellLine(sheet, col, row).text();

    // The four lists come after every scalar member, so they always close the file.
    top << listBlock("columns", columns) << listBlock("rows", rows) << listBlock("spans", spans)
        << listBlock("cells", cells);
    // The closing brace is followed by a newline, and the text is encoded as UTF-8.
    return (QLatin1String("{\n") + top.join(QLatin1String(",\n")) + QLatin1String("\n}\n")).toUtf8();
}

bool saveTabFile(const Sheet &sheet, const QString &path, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any existing file at the path as it was.
    QSaveFile file(path);
    // The tests short-circuit: a failed open skips the write and a failed write skips the commit;
    // the error text then comes from the save file.
    if (!file.open(QIODevice::WriteOnly) || file.write(sheetLayoutText(sheet)) < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    // On success the caller's error string is emptied, so an old message is never left behind.
    if (error)
        error->clear();
    return true;
}

} // namespace qam
