// Reading layout files. A person may leave out any setting (it keeps its default); an unknown key or a value of
// the wrong kind is an error, so a typo does not silently lose a setting.
#include "framework/sheet/SheetFile.h"
#include "framework/sheet/SheetFileNames.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalBlocker>

#include <cmath>

namespace qam {

using namespace layoutnames;

namespace {

// One JSON object of the file and where it sits, for error messages. The first error sticks.
class Fields {
public:
    // Every Fields object of one read shares the caller's error string by reference, so the string
    // must outlive them. A failure in any object makes ok() false for all of them.
    Fields(const QJsonObject &object, QString where, QString &error)
        : m_object(object), m_where(std::move(where)), m_error(error)
    {
    }

    bool ok() const { return m_error.isEmpty(); }
    bool has(const char *key) const { return m_object.contains(QLatin1String(key)); }

    void fail(const QString &what)
    {
        // The first error sticks, and later failures are dropped. At the top level (empty
        // location) the message stands alone; otherwise it is prefixed with the location and ": ".
        if (m_error.isEmpty())
            m_error = m_where.isEmpty() ? what : QStringLiteral("%1: %2").arg(m_where, what);
    }

    void onlyKeys(std::initializer_list<const char *> allowed)
    {
        // Only the first unknown key is reported, since fail keeps the first message.
        for (const QString &key : m_object.keys()) {
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char *a) { return key == QLatin1String(a); }))
                fail(QStringLiteral("\"%1\"은(는) 알 수 없는 항목입니다.").arg(key));
        }
    }

    int integer(const char *key, int fallback, int min, int max)
    {
        if (!has(key))
            return fallback;
        const QJsonValue v = m_object.value(QLatin1String(key));
        // A non-number becomes NaN, and every comparison with NaN is false, so isDouble is what
        // rejects it. Bounds are inclusive: with min 0 and max 300, the value 300 passes, 2.5
        // fails the floor check, and 301 fails the bound.
        const double d = v.toDouble(NAN);
        if (!v.isDouble() || d != std::floor(d) || d < min || d > max) {
            fail(QStringLiteral("\"%1\" 값은 %2부터 %3까지의 정수여야 합니다.")
                     .arg(QLatin1String(key))
                     .arg(min)
                     .arg(max));
            // Each typed getter returns the fallback after a failure. Reading carries on, and
            // callers decide by ok() whether to apply anything.
            return fallback;
        }
        return int(d);
    }

    double number(const char *key, double fallback)
    {
        if (!has(key))
            return fallback;
        const QJsonValue v = m_object.value(QLatin1String(key));
        // Negative numbers are rejected; there is no upper bound.
        if (!v.isDouble() || v.toDouble() < 0) {
            fail(QStringLiteral("\"%1\" 값은 0 이상의 수여야 합니다.").arg(QLatin1String(key)));
            return fallback;
        }
        return v.toDouble();
    }

    bool boolean(const char *key, bool fallback)
    {
        if (!has(key))
            return fallback;
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (!v.isBool())
            fail(QStringLiteral("\"%1\" 값은 true 또는 false여야 합니다.").arg(QLatin1String(key)));
        // A non-boolean value records the failure and still yields the fallback through
        // toBool(fallback).
        return v.toBool(fallback);
    }

    QString string(const char *key, const QString &fallback = {})
    {
        if (!has(key))
            return fallback;
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (!v.isString())
            fail(QStringLiteral("\"%1\" 값은 문자열 \"...\"이어야 합니다.").arg(QLatin1String(key)));
        return v.toString(fallback);
    }

    template <typename E, std::size_t N> E word(const char *key, const Table<E, N> &table, E fallback)
    {
        if (!has(key))
            return fallback;
        // A non-string value already fails inside string() and yields an empty name. That name
        // then matches nothing, and the second failure is dropped because the first sticks.
        const auto value = valueOf(table, string(key));
        if (!value) {
            QStringList names;
            for (const auto &entry : table)
                names << QString::fromLatin1(entry.second);
            fail(QStringLiteral("\"%1\" 값은 %2 중 하나여야 합니다.")
                     .arg(QLatin1String(key), names.join(QLatin1String(", "))));
            return fallback;
        }
        return *value;
    }

    QJsonObject object(const char *key)
    {
        // An absent key gives an empty object, so the nested reader keeps all its fallbacks. A
        // present non-object is reported and also yields an empty object.
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (has(key) && !v.isObject())
            fail(QStringLiteral("\"%1\" 값은 객체 {...}여야 합니다.").arg(QLatin1String(key)));
        return v.toObject();
    }

    QJsonArray array(const char *key)
    {
        const QJsonValue v = m_object.value(QLatin1String(key));
        // As with object(): absent gives an empty array, and a present non-array is reported and
        // read as empty.
        if (has(key) && !v.isArray())
            fail(QStringLiteral("\"%1\" 값은 목록 [...]이어야 합니다.").arg(QLatin1String(key)));
        return v.toArray();
    }

    QString where() const { return m_where; }

private:
    QJsonObject m_object;
    QString m_where;
    QString &m_error;
};

class LayoutReader {
public:
    LayoutReader(Sheet &sheet, QString &error) : m_sheet(sheet), m_error(error) {}

    void read(const QJsonObject &root)
    {
        Fields top(root, QString(), m_error);
        top.onlyKeys({"format", "version", "title", "maxCols", "maxRows", "defaultFont", "defaultColumnWidth",
                      "defaultRowHeight", "sort", "print", "page", "columns", "rows", "spans", "cells"});
        // A missing "format" reads as empty and fails here, and the return applies nothing more.
        // onlyKeys ran first, so an unknown key outranks this message.
        if (top.string("format") != QLatin1String(FormatName))
            return top.fail(QStringLiteral("시트 양식이 아닙니다 (\"format\" 값이 \"%1\"이어야 합니다).").arg(FormatName));
        // The value is only checked: min and max are both FormatVersion, so any other version is
        // an error.
        top.integer("version", FormatVersion, FormatVersion, FormatVersion);
        m_sheet.setTitle(top.string("title"));
        // The sizes are set before the lists below, because readColumn, readRow, readSpan and
        // readCell take their address bounds from the sheet's maxCols and maxRows. Reading a list
        // first would bound every address at 0.
        m_sheet.setMaxCols(top.integer("maxCols", 0, 0, MaxCols));
        m_sheet.setMaxRows(top.integer("maxRows", 0, 0, MaxRows));
        m_sheet.setDefaultColumnWidth(top.number("defaultColumnWidth", Sheet::DefaultColumnWidthMm));
        m_sheet.setDefaultRowHeight(top.number("defaultRowHeight", Sheet::DefaultRowHeightMm));
        readDefaultFont(top.object("defaultFont"));
        readSort(top.object("sort"));
        readPrint(top.object("print"));
        readPage(top.object("page"));
        eachEntry(top, "columns", [this](Fields &f) { readColumn(f); });
        eachEntry(top, "rows", [this](Fields &f) { readRow(f); });
        // Spans are read before cells; both depend only on the sizes set above.
        eachEntry(top, "spans", [this](Fields &f) { readSpan(f); });
        eachEntry(top, "cells", [this](Fields &f) { readCell(f); });
    }

private:
    // A generic ceiling for values without a natural bound: the sort key and a cell's edit length.
    static constexpr int MaxCount = 1000000;
    // Far above any window's grid or printed form, yet small enough that an edited size cannot make drawing and
    // printing run away in time and memory.
    static constexpr int MaxCols = 300;
    static constexpr int MaxRows = 10000;

    void eachEntry(Fields &top, const char *list, const std::function<void(Fields &)> &readOne)
    {
        const QJsonArray entries = top.array(list);
        // Reading stops at the first error in any list. Each entry's location names the list and
        // its 1-based position, so messages point at the entry to edit.
        for (int i = 0; i < entries.size() && m_error.isEmpty(); ++i) {
            Fields entry(entries[i].toObject(),
                         QStringLiteral("\"%1\" 목록 %2번째 항목").arg(QLatin1String(list)).arg(i + 1), m_error);
            // A non-object entry reads as an empty object and fails here instead of reaching
            // readOne.
            if (!entries[i].isObject())
                entry.fail(QStringLiteral("객체 {...}여야 합니다."));
            else
                readOne(entry);
        }
    }

    void readDefaultFont(const QJsonObject &object)
    {
        Fields f(object, QStringLiteral("\"defaultFont\""), m_error);
        f.onlyKeys({"family", "size"});
        // The fallbacks are the sheet's current values, which after reset are a new sheet's
        // defaults.
        m_sheet.setDefaultFont(f.string("family", m_sheet.defaultFontFamily()),
                               f.number("size", m_sheet.defaultFontSize()));
    }

    void readSort(const QJsonObject &object)
    {
        Fields f(object, QStringLiteral("\"sort\""), m_error);
        f.onlyKeys({"key", "order"});
        // The key is bounded by MaxCount, not by maxCols. The order 0..2 covers SortNone through
        // SortDescending.
        m_sheet.setSortKey(f.integer("key", m_sheet.sortKey(), 0, MaxCount));
        m_sheet.setSortKeyOrder(f.integer("order", m_sheet.sortKeyOrder(), Sheet::SortNone, Sheet::SortDescending));
    }

    void readPrint(const QJsonObject &object)
    {
        Fields f(object, QStringLiteral("\"print\""), m_error);
        f.onlyKeys({"border", "columnHeaders", "colour", "gridLines", "rowHeaders", "shadows", "useDataMax"});
        PrintOptions p = m_sheet.printOptions();
        p.border = f.boolean("border", p.border);
        p.columnHeaders = f.boolean("columnHeaders", p.columnHeaders);
        p.colour = f.boolean("colour", p.colour);
        p.gridLines = f.boolean("gridLines", p.gridLines);
        p.rowHeaders = f.boolean("rowHeaders", p.rowHeaders);
        p.shadows = f.boolean("shadows", p.shadows);
        p.useDataMax = f.boolean("useDataMax", p.useDataMax);
        m_sheet.setPrintOptions(p);
    }

    void readPage(const QJsonObject &object)
    {
        Fields f(object, QStringLiteral("\"page\""), m_error);
        f.onlyKeys({"orientation", "margins", "footer"});
        m_sheet.setOrientation(f.word("orientation", Orientations, m_sheet.orientation()));
        m_sheet.setPrintFooter(f.string("footer"));
        // Margins get their own Fields so their errors name "page" and "margins". An absent side
        // keeps the sheet's current margin.
        Fields m(f.object("margins"), QStringLiteral("\"page\"의 \"margins\""), m_error);
        m.onlyKeys({"left", "top", "right", "bottom"});
        const QMarginsF d = m_sheet.marginsMm();
        m_sheet.setMarginsMm(QMarginsF(m.number("left", d.left()), m.number("top", d.top()),
                                       m.number("right", d.right()), m.number("bottom", d.bottom())));
    }

    void readColumn(Fields &f)
    {
        f.onlyKeys({"col", "width", "heading"});
        // The minimum is 0, so column 0, the row-heading column, can take a width. After a missing
        // "col" the width may still land on column 0, but any error makes loadTabFile reset the
        // sheet.
        const int col = required(f, "col", m_sheet.maxCols(), 0);
        if (f.has("width"))
            m_sheet.setColumnWidth(col, f.number("width", 0));
        // A column heading is the text of row 0 in that column, which columnHeading shows.
        if (f.has("heading") && col > 0)
            m_sheet.setText(col, 0, f.string("heading"));
        else if (f.has("heading"))
            f.fail(QStringLiteral("행 머리글 열(0열)에는 제목을 둘 수 없습니다."));
    }

    void readRow(Fields &f)
    {
        f.onlyKeys({"row", "height", "heading"});
        const int row = required(f, "row", m_sheet.maxRows(), 0);
        if (f.has("height"))
            m_sheet.setRowHeight(row, f.number("height", 0));
        if (f.has("heading") && row > 0)
            m_sheet.setText(0, row, f.string("heading"));
        else if (f.has("heading"))
            f.fail(QStringLiteral("머리글 행(0행)에는 제목을 둘 수 없습니다. 열 제목은 \"columns\"에 적습니다."));
    }

    void readSpan(Fields &f)
    {
        f.onlyKeys({"col", "row", "cols", "rows"});
        // Span addresses start at 1, so headings cannot be spanned. The count bounds keep the span
        // on the sheet: with maxCols 10 and col 8, cols may be 1 to 3.
        const int col = required(f, "col", m_sheet.maxCols(), 1);
        const int row = required(f, "row", m_sheet.maxRows(), 1);
        const int cols = f.integer("cols", 1, 1, m_sheet.maxCols() - col + 1);
        const int rows = f.integer("rows", 1, 1, m_sheet.maxRows() - row + 1);
        // An entry with any error adds no span.
        if (f.ok())
            m_sheet.addSpan(col, row, cols, rows);
    }

    void readCell(Fields &f)
    {
        f.onlyKeys({"col", "row", "text", "type", "items", "length", "locked", "font", "size", "bold", "fore", "back",
                    "align", "valign", "wrap", "borders"});
        const int col = required(f, "col", m_sheet.maxCols(), 0);
        const int row = required(f, "row", m_sheet.maxRows(), 0);
        // The format starts as an untouched cell's, so an absent key keeps that default. Each
        // border side absent is none, independently of the others.
        CellFormat c;
        c.type = f.word("type", CellTypes, c.type);
        for (const QJsonValue &item : f.array("items")) {
            if (!item.isString())
                f.fail(QStringLiteral("\"items\" 값은 문자열의 목록이어야 합니다."));
            c.items << item.toString();
        }
        c.editLength = f.integer("length", 0, 0, MaxCount);
        c.locked = f.boolean("locked", c.locked);
        c.fontFamily = f.string("font");
        c.fontSize = f.number("size", c.fontSize);
        c.bold = f.boolean("bold", c.bold);
        // Both colours are bounded to 0..0xFFFFFF, the range of the 0x00BBGGRR values.
        c.foreColour = f.integer("fore", c.foreColour, 0, WindowsWhite);
        c.backColour = f.integer("back", c.backColour, 0, WindowsWhite);
        c.hAlign = f.word("align", HAligns, c.hAlign);
        c.vAlign = f.word("valign", VAligns, c.vAlign);
        c.wordWrap = f.boolean("wrap", c.wordWrap);
        Fields b(f.object("borders"), f.where() + QStringLiteral("의 \"borders\""), m_error);
        b.onlyKeys({"left", "top", "right", "bottom"});
        c.borders.left = b.word("left", BorderWeights, BorderWeight::None);
        c.borders.top = b.word("top", BorderWeights, BorderWeight::None);
        c.borders.right = b.word("right", BorderWeights, BorderWeight::None);
        c.borders.bottom = b.word("bottom", BorderWeights, BorderWeight::None);
        // Heading texts must come through "columns" and "rows". A cell entry may still format a
        // heading cell, just not set its text.
        if (f.has("text") && (col == 0 || row == 0))
            f.fail(QStringLiteral("머리글의 글자는 \"columns\"와 \"rows\"에 적습니다."));
        // On any error nothing of this cell is applied, neither format nor text.
        if (!f.ok())
            return;
        m_sheet.setFormat(col, row, c);
        // An absent "text" writes an empty string.
        m_sheet.setText(col, row, f.string("text"));
    }

    // An address member that must be there and lie on the sheet.
    int required(Fields &f, const char *key, int max, int min)
    {
        // A missing address is reported here. integer then returns min without a second message,
        // since the key is absent.
        if (!f.has(key))
            f.fail(QStringLiteral("\"%1\" 값이 없습니다.").arg(QLatin1String(key)));
        return f.integer(key, min, min, max);
    }

    Sheet &m_sheet;
    QString &m_error;
};

int lineOfOffset(const QByteArray &bytes, int offset)
{
    // The line is the number of newlines before the offset plus one. For example, an offset at the
    // start of the third line follows two newlines, giving 3.
    return int(bytes.left(offset).count('\n')) + 1;
}

// What the JSON reader found wrong, in the words a person editing the file reads.
QString syntaxProblem(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::UnterminatedObject: return QStringLiteral("객체의 항목 뒤에 ',' 또는 '}'가 없습니다.");
    case QJsonParseError::MissingNameSeparator: return QStringLiteral("항목 이름 뒤에 ':'가 없습니다.");
    case QJsonParseError::UnterminatedArray: return QStringLiteral("목록의 값 뒤에 ',' 또는 ']'가 없습니다.");
    case QJsonParseError::MissingValueSeparator: return QStringLiteral("값과 값 사이에 ','가 없습니다.");
    case QJsonParseError::IllegalValue: return QStringLiteral("값이 없거나 잘못되었습니다.");
    case QJsonParseError::TerminationByNumber: return QStringLiteral("숫자에서 파일이 끝났습니다.");
    // The JSON reader takes any bare word for a number.
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("값이 잘못되었습니다 (숫자나 true, false가 아닌 글자는 \"...\"로 감쌉니다).");
    case QJsonParseError::IllegalEscapeSequence: return QStringLiteral("'\\' 뒤의 글자가 잘못되었습니다.");
    case QJsonParseError::IllegalUTF8String: return QStringLiteral("UTF-8이 아닌 글자가 있습니다.");
    case QJsonParseError::UnterminatedString: return QStringLiteral("문자열이 '\"'로 닫히지 않았습니다.");
    case QJsonParseError::MissingObject: return QStringLiteral("객체 {...}가 없습니다.");
    case QJsonParseError::DeepNesting: return QStringLiteral("괄호가 너무 깊이 겹쳐 있습니다.");
    case QJsonParseError::DocumentTooLarge: return QStringLiteral("파일이 너무 큽니다.");
    case QJsonParseError::GarbageAtEnd: return QStringLiteral("양식이 끝난 뒤에 다른 글자가 있습니다.");
    // NoError, and any error kind not listed, fall through to the general syntax message.
    case QJsonParseError::NoError: break;
    }
    return QStringLiteral("JSON 문법이 잘못되었습니다.");
}

QString openProblem(const QFile &file)
{
    return file.error() == QFileDevice::PermissionsError ? QStringLiteral("읽기 권한이 없습니다.")
                                                         : QStringLiteral("파일을 열 수 없습니다.");
}

// What is wrong with the file's text or content; empty when the sheet took it.
QString readProblem(Sheet &sheet, QFile &file)
{
    // An open failure is worded by openProblem, which singles out missing read permission.
    if (!file.open(QIODevice::ReadOnly))
        return openProblem(file);
    const QByteArray bytes = file.readAll();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // The parser's byte offset becomes a line number, so the message reads as the line number
    // followed by the problem.
    if (parseError.error != QJsonParseError::NoError)
        return QStringLiteral("%1번째 줄: %2")
            .arg(lineOfOffset(bytes, parseError.offset))
            .arg(syntaxProblem(parseError.error));
    // Valid JSON whose top level is an array or a bare value is rejected here.
    if (!document.isObject())
        return QStringLiteral("1번째 줄: 양식 전체가 하나의 객체 {...}여야 합니다.");
    QString contentError;
    // The reader writes into the sheet as it goes, so a failed read can leave partial contents.
    // loadTabFile resets the sheet after any error.
    LayoutReader(sheet, contentError).read(document.object());
    return contentError;
}

} // namespace

bool loadTabFile(Sheet &sheet, const QString &path, QString *error)
{
    QString problem;
    bool found = false;
    {
        // One structureChanged at the end instead of one per setting.
        const QSignalBlocker quiet(sheet);
        // The reset runs with signals blocked, like every setter call during the read.
        sheet.reset();
        QFile file(path);
        // A missing layout is something the windows check for themselves; not an error to report.
        found = file.exists();
        if (found)
            problem = readProblem(sheet, file);
        if (!problem.isEmpty())
            problem = QStringLiteral("%1 파일을 읽을 수 없습니다: %2").arg(QFileInfo(path).fileName(), problem);
        // A second reset after any failure leaves the sheet empty, never half-loaded.
        if (!found || !problem.isEmpty())
            sheet.reset();
    }
    // The signal is emitted after the blocker's scope ends, so listeners get exactly one
    // structureChanged, whether the load succeeded or failed.
    emit sheet.structureChanged();
    if (error)
        *error = problem;
    return found && problem.isEmpty();
}

} // namespace qam
