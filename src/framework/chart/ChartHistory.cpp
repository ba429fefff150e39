#include "ChartHistory.h"

#include "data/engine/ClinicPaths.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "data/engine/TableRecordSet.h"
#include "framework/sheet/Sheet.h"

#include <QDate>
#include <QFileInfo>
#include <algorithm>

namespace qam {

namespace {
constexpr int blue = 16711680, lightOrange = 8438015, orange = 33023, darkRed = 128, grey = 8421504;

// Class-number ranges of the item-class choices, in list order.
struct ClassRange {
    const char *text;
    int first;
    int last;
};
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
    return QStringLiteral("%1").arg(n % 1000, 3, 10, QChar(u'0'));
}

QString number(const QVariant &value)
{
    return value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 10);
}

QDate monthStart(const QString &month)
{
    return QDate::fromString(month + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
}

QString monthOf(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMM"));
}

// "YYYYMM" of a visit date "YYYY-MM-DD".
QString visitMonth(const Visit &visit)
{
    return visit.date.left(4) + visit.date.mid(5, 2);
}

HistoryRow headerRow(const QString &gb4, const QString &gb5, const QString &ymd, const QString &defDay)
{
    HistoryRow row;
    row.text = {u'(' + gb4 + u',' + gb5 + u')', QStringLiteral("NO"), ymd, QStringLiteral("B"), defDay};
    row.back[0] = row.back[4] = lightOrange;
    return row;
}

// Reads one month's chart database into rows; false when the month has no database.
class MonthReader {
public:
    MonthReader(const QString &chart, const ChartFilters &filters) : m_chart(chart), m_filters(filters) {}

    bool read(const QString &month, QVector<HistoryRow> &rows)
    {
        const QString file = chartDatabase(month);
        if (file.isEmpty() || !QFileInfo::exists(ClinicPaths::resolveDatabase(file)))
            return false;
        Database db;
        if (!db.open(file, Database::Mode::ReadOnly))
            return false;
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
    void readDiseases(Database &db, const QString &month, QVector<HistoryRow> &rows)
    {
        Query query(db);
        if (!query.exec(QStringLiteral("select * from dis where code = ? order by sw asc"), {m_chart}))
            return;
        int counter = 0; // every slot of every row counts, filled or not
        while (query.next()) {
            const QString sw = query.text(QStringLiteral("sw"));
            for (int i = 1; i <= 12; ++i) {
                ++counter;
                const QString code = query.text(QStringLiteral("code%1").arg(i));
                if (code.isEmpty())
                    continue;
                HistoryRow row;
                row.text = {code, QStringLiteral("NO"), month + QStringLiteral("99"),
                            QStringLiteral("A") + sequence(counter), query.text(QStringLiteral("nm%1").arg(i)),
                            QString(), QString(), QString(),
                            query.text(QStringLiteral("day%1").arg(i)) + u'^' + sw};
                row.fore[0] = row.fore[4] = row.fore[5] = blue;
                rows.append(row);
            }
        }
    }

    void readHeaders(Database &db, QVector<HistoryRow> &rows)
    {
        Query query(db);
        if (!query.exec(QStringLiteral("select gb4,gb5,ymd,defday,tn2 from slip where code = ? and tn2 <> 1 "
                                       "order by YMD desc"),
                        {m_chart}))
            return;
        while (query.next())
            rows.append(headerRow(query.text(QStringLiteral("gb4")), query.text(QStringLiteral("gb5")),
                                  query.text(QStringLiteral("ymd")), query.text(QStringLiteral("defday"))));
    }

    // Walks a table's rows of the patient in the order of its "code" index.
    template <typename Each> void walk(Database &db, const QString &table, Each each)
    {
        TableRecordSet rows(db);
        if (!rows.open(table) || !rows.setIndex(QStringLiteral("code")) || !rows.seek(m_chart))
            return;
        for (; !rows.eof() && rows.value(QStringLiteral("Code")).toString().trimmed() == m_chart; rows.moveNext())
            each(rows);
    }

    void readSymptoms(Database &db, QVector<HistoryRow> &rows)
    {
        walk(db, QStringLiteral("present"), [&](const TableRecordSet &record) {
            const QString ymd = record.value(QStringLiteral("YMD")).toString().trimmed();
            for (int i = 1; i <= 30; ++i) {
                const QString line = record.value(QStringLiteral("Pre%1").arg(i)).toString().trimmed();
                if (line.isEmpty())
                    continue;
                HistoryRow row;
                row.text = {QStringLiteral("_"), QStringLiteral("NO"), ymd, QStringLiteral("D") + sequence(i), line};
                for (int c = 4; c < 9; ++c)
                    row.fore[c] = line.startsWith(u'^') ? blue : orange;
                rows.append(row);
            }
        });
    }

    void readPrescriptions(Database &db, QVector<HistoryRow> &rows)
    {
        int counter = 0; // every slot of every slip shown counts, filled or not
        walk(db, QStringLiteral("slip"), [&](const TableRecordSet &slip) {
            const QVariant hidden = slip.value(QStringLiteral("tn2"));
            if (hidden.isNull() || hidden.toInt() == 1)
                return;
            const QString ymd = slip.value(QStringLiteral("YMD")).toString().trimmed();
            if (slip.value(QStringLiteral("No")).toString().trimmed().toInt() == 1)
                rows.append(headerRow(slip.value(QStringLiteral("Gb4")).toString().trimmed(),
                                      slip.value(QStringLiteral("Gb5")).toString().trimmed(), ymd,
                                      slip.value(QStringLiteral("DefDay")).toString().trimmed()));
            for (int i = 1; i <= 30; ++i) {
                ++counter;
                const QString code = slip.value(QStringLiteral("Code%1").arg(i)).toString().trimmed();
                if (code.isEmpty()
                    || !itemClassShows(m_filters.itemClass, slip.value(QStringLiteral("Bun%1").arg(i)).toInt()))
                    continue;
                const QVariant sw = slip.value(QStringLiteral("Sw%1").arg(i));
                HistoryRow row;
                row.text = {code,
                            QStringLiteral("NO"),
                            ymd,
                            QStringLiteral("E") + sequence(counter),
                            slip.value(QStringLiteral("Nm%1").arg(i)).toString().trimmed(),
                            number(slip.value(QStringLiteral("Dos%1").arg(i))),
                            number(slip.value(QStringLiteral("Day%1").arg(i))),
                            slip.value(QStringLiteral("Yb%1").arg(i)).toString().trimmed(),
                            sw.toInt() == 1 ? QStringLiteral("V") : QStringLiteral(" ")};
                rows.append(row);
            }
        });
    }

    QString m_chart;
    ChartFilters m_filters;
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
    case 0:
        months << month;
        if (visited.contains(monthOf(m.addMonths(-1))))
            months << monthOf(m.addMonths(-1));
        break;
    case 1:
    case 2:
        months << month;
        for (int back = 1; back <= (period == 1 ? 11 : 23); ++back) {
            if (visited.contains(monthOf(m.addMonths(-back))))
                months << monthOf(m.addMonths(-back));
        }
        break;
    case 3: {
        months << month;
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
        for (int back = 0; back <= (period == 5 ? 2 : 5); ++back) {
            if (visited.contains(monthOf(m.addMonths(-back))))
                months << monthOf(m.addMonths(-back));
        }
        break;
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
    if (choice < 0 || choice >= int(std::size(itemClasses)))
        return false;
    return bun >= itemClasses[choice].first && bun <= itemClasses[choice].last;
}

QVector<HistoryRow> ChartHistoryRows(const QString &month, const QString &chart, const QVector<Visit> &visits,
                                     const ChartFilters &filters, const std::function<void(int, int)> &monthRead)
{
    QVector<HistoryRow> rows;
    const QString patient = chart.trimmed();
    if (patient.isEmpty() || !monthStart(month).isValid())
        return rows;
    MonthReader reader(patient, filters);
    const QStringList months = plannedMonths(month, visits, filters.period);
    for (int i = 0; i < months.size(); ++i) {
        reader.read(months.at(i), rows);
        if (monthRead)
            monthRead(i + 1, int(months.size()));
    }
    if (filters.period == 4 && rows.isEmpty()) {
        // "1개월" with nothing in M: the earliest earlier month holding a visit that was charged.
        for (const Visit &visit : visits) {
            if (visitMonth(visit) < month && visit.tprice > 0) {
                reader.read(visitMonth(visit), rows);
                break;
            }
        }
    }
    if (rows.size() >= 2) {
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
    if (grid.maxCols() < 9)
        grid.setMaxCols(9);
    grid.clearBlock(-1, -1, -1, -1);
    grid.setMaxRows(std::max(500, int(rows.size())));
    for (int r = 0; r < rows.size(); ++r) {
        const HistoryRow &row = rows.at(r);
        for (int c = 0; c < 9; ++c) {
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
        const int row = visitYear == year ? 2 : visitYear == year - 1 ? 1 : 0;
        const int col = visit.date.mid(5, 2).toInt();
        if (row == 0 || col < 1 || col > 12)
            continue;
        months.setForeColour(col, row, darkRed);
        months.setBold(col, row, true);
        months.setText(13, row, QString::number(visitYear));
    }
}

QString clickedMonth(const Sheet &months, int col, int row)
{
    if (col < 1 || col > 12 || row < 1 || row > 2 || months.format(col, row).foreColour != darkRed)
        return {};
    const QString month = months.text(col, row).trimmed().rightJustified(2, u'0');
    const QString yearMonth = months.text(13, row).trimmed() + month;
    return yearMonth.size() == 6 ? yearMonth : QString();
}

} // namespace qam
