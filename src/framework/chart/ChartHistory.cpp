/*
 * Builds a patient's chart history from the per-month chart databases and shows it in grids.
 * ChartHistoryRows picks the months to read from the period filter, and a MonthReader opens each
 * month read-only and appends rows for the sections the content filter chooses. The rows are then
 * sorted by date, newest first, and by a section-and-sequence key within a date. fillHistoryGrid
 * copies them into a nine-column sheet. MarkVisitMonths and clickedMonth share a two-year month
 * strip: the marking colour and the year written in column 13 are exactly what clickedMonth reads
 * back.
 */
#include "ChartHistory.h"

#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "framework/sheet/Sheet.h"

#include <QDate>
#include <QSet>
#include <algorithm>
#include <optional>

namespace qam {

namespace {
constexpr int blue = 16711680, lightOrange = 8438015, orange = 33023, darkRed = 128, grey = 8421504;

// Class-number ranges of the item-class choices, in list order.
struct ClassRange {
    const char *text;
    int first;
    int last;
};
// itemClassShows indexes this array by choice number, so the order must match the list. Ranges
// overlap: "05. 투약전체" (12 to 13) contains both "02" and "03", and "00. All" takes every class
// number from 0 to 9999.
constexpr ClassRange itemClasses[] = {
    {"00. All", 0, 9999},          {"01. 입원료", 5, 11},        {"02. 내복약", 12, 12},
    {"03. 외용약", 13, 13},        {"04. 처방전", 14, 15},       {"05. 투약전체", 12, 13},
    {"06. 피하,근육내주사", 16, 16}, {"07. 정맥내주사", 17, 17},    {"08. 수액제", 18, 20},
    {"09. 기타주사", 21, 21},      {"10. 주사특정재료", 22, 22}, {"11. 주사전체", 16, 22},
    {"12. 마취료", 23, 23},        {"13. 이학요법료", 24, 24},   {"14. 정신요법료", 25, 25},
    {"15. 처치료", 26, 26},        {"16. 수술료", 27, 27},       {"17. 수혈료", 28, 28},
    {"18. 캐스트", 29, 29},        {"19. 처치및수술료", 26, 29}, {"20. 기능검사", 30, 30},
    {"21. 기타검사", 31, 31},      {"22. 검사전체", 30, 31},     {"23. 방사선진단", 32, 35},
    {"24. 방사선치료", 36, 36},    {"25. 일반방사선전체", 33, 36}, {"26. 방사선특수촬영", 37, 37},
    {"27. 방사선전체", 32, 37},    {"28. CT", 38, 38},           {"29. MRI", 39, 39},
    {"30. 급여식대", 40, 40},      {"31. 기타", 41, 9999},
};

enum Section { Diseases, Headers, Symptoms, Prescriptions };

// The content choice number is the index in contentChoices. Choice 0 and any unknown value fall to
// the default, which leaves out header rows; prescriptions still add their own header on slips
// numbered 1.
QVector<Section> sectionsOf(int content)
{
    switch (content) {
    case 1: return {Diseases};
    case 2: return {Headers, Symptoms};
    case 3: return {Prescriptions};
    case 4: return {Diseases, Headers, Symptoms};
    case 5: return {Diseases, Prescriptions};
    case 6: return {Symptoms, Prescriptions};
    default: return {Diseases, Symptoms, Prescriptions};
    }
}

QString sequence(int n)
{
    // Example: 7 gives "007", 1234 gives "234". Counters past 999 wrap, and since the sort
    // compares these strings, a wrapped value sorts before lower ones.
    return QStringLiteral("%1").arg(n % 1000, 3, 10, QChar(u'0'));
}

QString number(std::optional<double> value)
{
    // Up to ten significant digits: 2.5 gives "2.5", 3.0 gives "3"; no value gives an empty cell.
    return value ? QString::number(*value, 'g', 10) : QString();
}

QDate monthStart(const QString &month)
{
    // Example: "202403" parses as 1 March 2024. A malformed month gives an invalid date, which
    // ChartHistoryRows rejects up front.
    return QDate::fromString(month + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
}

QString monthOf(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMM"));
}

// "YYYYMM" of a visit date "YYYY-MM-DD".
QString visitMonth(const Visit &visit)
{
    // Example: "2024-03-15" gives "202403". This relies on that fixed layout.
    return visit.date.left(4) + visit.date.mid(5, 2);
}

HistoryRow headerRow(const QString &gb4, const QString &gb5, const QString &ymd, const QString &defDay)
{
    HistoryRow row;
    // Column 3 is the tie-break sort key within a date: "A" diseases, "B" headers, "D" notes and
    // "E" prescriptions sort in that order.
    row.text = {u'(' + gb4 + u',' + gb5 + u')', QStringLiteral("NO"), ymd, QStringLiteral("B"), defDay};
    row.back[0] = row.back[4] = lightOrange;
    return row;
}

using ColumnLookup = std::function<int(const QString &)>;

// The columns "<prefix>1" to "<prefix><count>".
QVector<int> numbered(const ColumnLookup &column, const char *prefix, int count)
{
    // Example: prefix "code" and count 3 look up "code1", "code2" and "code3".
    QVector<int> columns(count);
    for (int i = 0; i < count; ++i)
        columns[i] = column(QString::fromLatin1(prefix) + QString::number(i + 1));
    return columns;
}

struct DiseaseColumns {
    int sw;
    QVector<int> code, name, day;
    // Columns are looked up in declaration order, which becomes the order of the select list built
    // in selecting.
    explicit DiseaseColumns(const ColumnLookup &column)
        : sw(column(QStringLiteral("sw"))), code(numbered(column, "code", 12)), name(numbered(column, "nm", 12)),
          day(numbered(column, "day", 12))
    {
    }
};

struct SymptomColumns {
    int ymd;
    QVector<int> line;
    explicit SymptomColumns(const ColumnLookup &column)
        : ymd(column(QStringLiteral("YMD"))), line(numbered(column, "Pre", 30))
    {
    }
};

struct SlipColumns {
    int hidden, ymd, no, gb4, gb5, defDay;
    QVector<int> item, bun, sw, name, dose, days, yb;
    // The same holds here: 7 single columns, then 7 groups of 30, in this order.
    explicit SlipColumns(const ColumnLookup &column)
        : hidden(column(QStringLiteral("tn2"))),
          ymd(column(QStringLiteral("YMD"))), no(column(QStringLiteral("No"))), gb4(column(QStringLiteral("Gb4"))),
          gb5(column(QStringLiteral("Gb5"))), defDay(column(QStringLiteral("DefDay"))),
          item(numbered(column, "Code", 30)), bun(numbered(column, "Bun", 30)), sw(numbered(column, "Sw", 30)),
          name(numbered(column, "Nm", 30)), dose(numbered(column, "Dos", 30)), days(numbered(column, "Day", 30)),
          yb(numbered(column, "Yb", 30))
    {
    }
};

// A section's statement, selecting only the columns the section shows (a slip has 242, a diagnosis row 139; the
// history reads about half of them), and their numbers in it. Made once per reading; each month's connection
// keeps the prepared statement for the next reading.
template <typename Columns> struct Selection {
    Columns at;
    QString sql;
};

// `has` leaves out the columns a file lacks (their numbers are -1: an empty text, a null number).
template <typename Columns>
Selection<Columns> selecting(const QString &table, const QString &order,
                             const std::function<bool(const QString &)> &has = {})
{
    // Each kept name gets the next position in the select list, so a field holds its result column
    // number; a name left out gets -1.
    QStringList names;
    Columns at([&](const QString &name) {
        if (has && !has(name))
            return -1;
        names.append(name);
        return int(names.size()) - 1;
    });
    // Example for notes: "select YMD,Pre1,…,Pre30 from present where code = ? order by code,
    // rowid".
    return {std::move(at), QStringLiteral("select ") + names.join(u',') + QStringLiteral(" from ") + table
                               + QStringLiteral(" where code = ? order by ") + order};
}

// A numeric column, none when it holds nothing.
std::optional<double> numberOf(const Query &rows, int column)
{
    return rows.isNull(column) ? std::nullopt : std::optional<double>(rows.text(column).toDouble());
}

int wholeOf(const Query &rows, int column)
{
    // Example: 11.6 gives 12, and an empty column gives 0.
    return qRound(numberOf(rows, column).value_or(0));
}

const QString diseaseTable = QStringLiteral("dis"), symptomTable = QStringLiteral("present"),
              slipTable = QStringLiteral("slip");
const QString diseaseOrder = QStringLiteral("sw asc");
const QString storedOrder = QStringLiteral("code, rowid"); // the "code" index's order, then as stored
// In SQL, `tn2 <> 1` is not true for a null tn2, so this drops null tn2 slips as well as hidden
// ones, matching readPrescriptions.
const QString headerSql =
    QStringLiteral("select gb4,gb5,ymd,defday,tn2 from slip where code = ? and tn2 <> 1 order by YMD desc");

// Reads one month's chart database into rows; false when the month has no database.
class MonthReader {
public:
    MonthReader(const QString &chart, const ChartFilters &filters) : m_chart(chart), m_filters(filters) {}

    bool read(const QString &month, QVector<HistoryRow> &rows)
    {
        // Opening tells a month without a database (it never creates one).
        Database db;
        if (!db.open(chartDatabase(month), Database::Mode::ReadOnly))
            return false;
        // Sections append in this order, but the final order is decided by the sort in
        // ChartHistoryRows.
        for (Section section : sectionsOf(m_filters.content)) {
            switch (section) {
            case Diseases: readDiseases(db, month, rows); break;
            case Headers: readHeaders(db, rows); break;
            case Symptoms: readSymptoms(db, rows); break;
            case Prescriptions: readPrescriptions(db, rows); break;
            }
        }
        return true;
    }

private:
    // Runs the section's statement for the patient and calls `each` with every row and the columns' numbers. A
    // month's file made by an older version may lack some of the columns: it is read with those it has.
    template <typename Columns, typename Each>
    void eachRow(Database &db, const QString &table, const QString &order, const Selection<Columns> &all, Each each)
    {
        // The full statement is tried first. Only when it fails is it rebuilt from the table's
        // real columns, compared case-insensitively.
        Query query(db);
        if (query.exec(all.sql, {m_chart})) {
            while (query.next())
                each(query, all.at);
            return;
        }
        QSet<QString> present;
        for (const QString &column : db.columnsOf(table))
            present.insert(column.toLower());
        // No columns at all means the table is not there, so the month adds nothing for this
        // section.
        if (present.isEmpty())
            return;
        const Selection<Columns> some = selecting<Columns>(
            table, order, [&](const QString &name) { return present.contains(name.toLower()); });
        if (!query.exec(some.sql, {m_chart}))
            return;
        while (query.next())
            each(query, some.at);
    }

    void readDiseases(Database &db, const QString &month, QVector<HistoryRow> &rows)
    {
        // The counter runs on across rows. Example: the third slot of the second row is 12 + 3 =
        // 15, giving "A015".
        int counter = 0; // every slot of every row counts, filled or not
        eachRow(db, diseaseTable, diseaseOrder, m_diseases,
                [&](const Query &query, const DiseaseColumns &at) {
                    const QString sw = query.text(at.sw);
                    for (int i = 0; i < 12; ++i) {
                        ++counter;
                        QString code = query.text(at.code.at(i));
                        if (code.isEmpty())
                            continue;
                        HistoryRow row;
                        // The date is the month plus "99". The last column joins the slot's day
                        // and the row's sw with "^".
                        row.text = {std::move(code), QStringLiteral("NO"), month + QStringLiteral("99"),
                                    QStringLiteral("A") + sequence(counter), query.text(at.name.at(i)),
                                    QString(), QString(), QString(),
                                    query.text(at.day.at(i)) + u'^' + sw};
                        row.fore[0] = row.fore[4] = row.fore[5] = blue;
                        rows.append(std::move(row));
                    }
                });
    }

    void readHeaders(Database &db, QVector<HistoryRow> &rows)
    {
        Query query(db);
        if (!query.exec(headerSql, {m_chart}))
            return;
        while (query.next())
            rows.append(headerRow(query.text(0), query.text(1), query.text(2), query.text(3)));
    }

    // Notes and slips come in the order of their "code" index, then as stored.
    void readSymptoms(Database &db, QVector<HistoryRow> &rows)
    {
        eachRow(db, symptomTable, storedOrder, m_symptoms,
                [&](const Query &record, const SymptomColumns &at) {
                    const QString ymd = record.text(at.ymd);
                    for (int i = 0; i < 30; ++i) {
                        QString line = record.text(at.line.at(i));
                        if (line.isEmpty())
                            continue;
                        HistoryRow row;
                        // Lines starting with "^" take one colour and the rest another, across
                        // columns 4 to 8.
                        const int colour = line.startsWith(u'^') ? blue : orange;
                        row.text = {QStringLiteral("_"), QStringLiteral("NO"), ymd,
                                    QStringLiteral("D") + sequence(i + 1), std::move(line)};
                        for (int c = 4; c < 9; ++c)
                            row.fore[c] = colour;
                        rows.append(std::move(row));
                    }
                });
    }

    void readPrescriptions(Database &db, QVector<HistoryRow> &rows)
    {
        int counter = 0; // every slot of every slip shown counts, filled or not
        eachRow(db, slipTable, storedOrder, m_slips,
                [&](const Query &slip, const SlipColumns &at) {
                    const std::optional<double> hidden = numberOf(slip, at.hidden);
                    // A null or 1 tn2 skips the whole slip, and its slots do not advance the
                    // counter.
                    if (!hidden || qRound(*hidden) == 1)
                        return;
                    const QString ymd = slip.text(at.ymd);
                    // The slip numbered 1 brings the visit's header row with it, which is how
                    // prescriptions get headers without the Headers section.
                    if (slip.text(at.no).toInt() == 1)
                        rows.append(headerRow(slip.text(at.gb4), slip.text(at.gb5), ymd, slip.text(at.defDay)));
                    for (int i = 0; i < 30; ++i) {
                        ++counter;
                        QString code = slip.text(at.item.at(i));
                        // The counter is raised before this test, so filtered-out items still
                        // consume sequence numbers.
                        if (code.isEmpty() || !itemClassShows(m_filters.itemClass, wholeOf(slip, at.bun.at(i))))
                            continue;
                        HistoryRow row;
                        row.text = {std::move(code),
                                    QStringLiteral("NO"),
                                    ymd,
                                    QStringLiteral("E") + sequence(counter),
                                    slip.text(at.name.at(i)),
                                    number(numberOf(slip, at.dose.at(i))),
                                    number(numberOf(slip, at.days.at(i))),
                                    slip.text(at.yb.at(i)),
                                    wholeOf(slip, at.sw.at(i)) == 1 ? QStringLiteral("V") : QStringLiteral(" ")};
                        rows.append(std::move(row));
                    }
                });
    }

    QString m_chart;
    ChartFilters m_filters;
    // Built once per reader, which means once per ChartHistoryRows call, and reused for every
    // month.
    const Selection<DiseaseColumns> m_diseases = selecting<DiseaseColumns>(diseaseTable, diseaseOrder);
    const Selection<SymptomColumns> m_symptoms = selecting<SymptomColumns>(symptomTable, storedOrder);
    const Selection<SlipColumns> m_slips = selecting<SlipColumns>(slipTable, storedOrder);
};

// The months to read, newest first, as far as they can be known before reading ("1개월" decides its fallback
// only after reading M).
QStringList plannedMonths(const QString &month, const QVector<Visit> &visits, int period)
{
    QSet<QString> visited;
    for (const Visit &visit : visits)
        visited.insert(visitMonth(visit));
    const QDate m = monthStart(month);
    QStringList months;
    switch (period) {
    // Period 0 is month M plus the month before it, and the month before only when a visit falls
    // in it. Example: M "202403" adds "202402" only with a February visit.
    case 0:
        months << month;
        if (visited.contains(monthOf(m.addMonths(-1))))
            months << monthOf(m.addMonths(-1));
        break;
    case 1:
    case 2:
        months << month;
        // Period 1 looks back 11 months and period 2 looks back 23; M is always read, earlier
        // months only when visited.
        for (int back = 1; back <= (period == 1 ? 11 : 23); ++back) {
            if (visited.contains(monthOf(m.addMonths(-back))))
                months << monthOf(m.addMonths(-back));
        }
        break;
    case 3: {
        months << month;
        // Visits are walked from last to first, and a month is added only when it is earlier than
        // the last one listed. The list therefore stays strictly descending without duplicates,
        // and visits after M are skipped.
        for (auto visit = visits.crbegin(); visit != visits.crend(); ++visit) {
            const QString visitedMonth = visitMonth(*visit);
            if (visitedMonth < months.last())
                months << visitedMonth;
        }
        break;
    }
    case 4: months << month; break;
    case 5:
    case 6:
        // Unlike the other periods, M itself is read here only when it has a visit. Period 5
        // covers M and 2 months back, period 6 covers M and 5 months back.
        for (int back = 0; back <= (period == 5 ? 2 : 5); ++back) {
            if (visited.contains(monthOf(m.addMonths(-back))))
                months << monthOf(m.addMonths(-back));
        }
        break;
    // An unknown period plans no months, so no rows result.
    default: break;
    }
    return months;
}
} // namespace

QStringList periodChoices()
{
    return {QStringLiteral("0. 2개월"), QStringLiteral("1. 1년"),   QStringLiteral("2. 2년"), QStringLiteral("3. All"),
            QStringLiteral("4. 1개월"), QStringLiteral("5. 3개월"), QStringLiteral("6. 6개월")};
}

QStringList itemClassChoices()
{
    QStringList choices;
    for (const ClassRange &range : itemClasses)
        choices << QString::fromUtf8(range.text);
    return choices;
}

QStringList contentChoices()
{
    return {QStringLiteral("0. All"),       QStringLiteral("1. 병명만"),     QStringLiteral("2. 증상만"),
            QStringLiteral("3. 처방만"),     QStringLiteral("4. 병명+증상"), QStringLiteral("5. 병명+처방"),
            QStringLiteral("6. 증상+처방")};
}

bool itemClassShows(int choice, int bun)
{
    // A choice outside the list, such as -1, hides every item.
    if (choice < 0 || choice >= int(std::size(itemClasses)))
        return false;
    return bun >= itemClasses[choice].first && bun <= itemClasses[choice].last;
}

QVector<HistoryRow> ChartHistoryRows(const QString &month, const QString &chart, const QVector<Visit> &visits,
                                     const ChartFilters &filters, const std::function<bool(int, int)> &monthRead)
{
    QVector<HistoryRow> rows;
    const QString patient = chart.trimmed();
    // A blank chart or a malformed month returns no rows without opening any database.
    if (patient.isEmpty() || !monthStart(month).isValid())
        return rows;
    MonthReader reader(patient, filters);
    const QStringList months = plannedMonths(month, visits, filters.period);
    rows.reserve(64 * months.size()); // a regular patient's month: a dozen diagnoses, a few slips and notes
    bool stopped = false;
    for (int i = 0; i < months.size(); ++i) {
        // The result is ignored: a month without a database simply adds nothing.
        reader.read(months.at(i), rows);
        // The callback gets (months done, months planned), e.g. (1,3), (2,3), (3,3). Returning
        // false stops the reading, and it also stops the "1개월" fallback.
        if (monthRead && !monthRead(i + 1, int(months.size()))) {
            stopped = true;
            break;
        }
    }
    if (filters.period == 4 && rows.isEmpty() && !stopped) {
        // "1개월" with nothing in M: the earliest earlier month holding a visit that was charged.
        for (const Visit &visit : visits) {
            // Fixed-width "YYYYMM" strings compare in date order, so the string test picks months
            // before M. The first qualifying visit in `visits` order is used.
            if (visitMonth(visit) < month && visit.tprice > 0) {
                reader.read(visitMonth(visit), rows);
                break;
            }
        }
    }
    if (rows.size() >= 2) {
        // Newest date first, then the column-3 key ascending. The stable sort keeps read order on
        // equal keys.
        std::stable_sort(rows.begin(), rows.end(), [](const HistoryRow &a, const HistoryRow &b) {
            if (a.text[2] != b.text[2])
                return a.text[2] > b.text[2];
            return a.text[3] < b.text[3];
        });
    }
    return rows;
}

void fillHistoryGrid(Sheet &grid, const QVector<HistoryRow> &rows)
{
    // Widens to nine columns but never narrows a wider grid.
    if (grid.maxCols() < 9)
        grid.setMaxCols(9);
    grid.clearBlock(-1, -1, -1, -1);
    // At least 500 rows, so a short history still leaves the grid its usual length.
    grid.setMaxRows(std::max(500, int(rows.size())));
    for (int r = 0; r < rows.size(); ++r) {
        const HistoryRow &row = rows.at(r);
        for (int c = 0; c < 9; ++c) {
            // Empty texts and negative colours leave the cell as the clear left it.
            if (!row.text[c].isEmpty())
                grid.setText(c + 1, r + 1, row.text[c]);
            if (row.fore[c] >= 0)
                grid.setForeColour(c + 1, r + 1, row.fore[c]);
            if (row.back[c] >= 0)
                grid.setBackColour(c + 1, r + 1, row.back[c]);
        }
    }
}

void MarkVisitMonths(Sheet &months, const QString &issueDate, const QVector<Visit> &visits)
{
    if (months.maxCols() < 13)
        months.setMaxCols(13);
    if (months.maxRows() < 2)
        months.setMaxRows(2);
    // Every cell is reset first. Row 1 is the year before the issue year, row 2 the issue year,
    // and column 13 holds the year.
    for (int row = 1; row <= 2; ++row) {
        for (int col = 1; col <= 12; ++col) {
            months.setText(col, row, QString::number(col));
            months.setForeColour(col, row, grey);
            months.setBold(col, row, false);
        }
        months.setText(13, row, QString());
    }
    const int year = issueDate.left(4).toInt();
    for (const Visit &visit : visits) {
        const int visitYear = visit.date.left(4).toInt();
        // Example: issue date "2024-05-02" puts a 2024-03 visit in row 2, column 3, and a 2023-11
        // visit in row 1, column 11. A 2022 visit is skipped.
        const int row = visitYear == year ? 2 : visitYear == year - 1 ? 1 : 0;
        const int col = visit.date.mid(5, 2).toInt();
        if (row == 0 || col < 1 || col > 12)
            continue;
        months.setForeColour(col, row, darkRed);
        months.setBold(col, row, true);
        // Column 13 shows the year only for a row with at least one visit; otherwise it stays
        // empty.
        months.setText(13, row, QString::number(visitYear));
    }
}

QString clickedMonth(const Sheet &months, int col, int row)
{
    // Only cells MarkVisitMonths coloured count as clicks, so an unvisited month returns nothing.
    if (col < 1 || col > 12 || row < 1 || row > 2 || months.format(col, row).foreColour != darkRed)
        return {};
    // Example: "3" becomes "03", and with "2024" in column 13 that gives "202403". An empty year
    // column gives "03", which fails the length test.
    const QString month = months.text(col, row).trimmed().rightJustified(2, u'0');
    const QString yearMonth = months.text(13, row).trimmed() + month;
    return yearMonth.size() == 6 ? yearMonth : QString();
}

} // namespace qam
