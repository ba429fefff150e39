/*
 * Tests the history view's row building and its month grid against monthly chart databases made on
 * demand. ChartClinic resets the global Setup, points the chart prefix at Cht and creates
 * chart/ChtYYMM.mdb on first use of a month. It then inserts disease (dis), slip and symptom
 * (present) rows, for chart 1001 by default. ChartHistoryRows takes the current month as yyyymm,
 * the chart, the visit list and a triple read here as {period, item class, content}. An optional
 * watcher can also stop the reading. Results are checked mostly through two helpers: the month in
 * text[2], and the kind letter that starts text[3] (A disease, B slip header, D symptom line, E
 * slip item).
 */
#include "core/Setup.h"
#include "data/engine/Database.h"
#include "framework/chart/ChartHistory.h"
#include "framework/sheet/Sheet.h"
#include "support/TempClinic.h"

#include <QSet>
#include <QTest>

using namespace qam;

namespace {
// The patient every helper writes for unless told otherwise; periods also writes a row for 9999
// that must never show.
constexpr char chart[] = "1001";

// Monthly chart databases of a test clinic, filled row by row.
struct ChartClinic {
    TempClinic clinic;
    // Setup is global, so each ChartClinic clears it. The prefix ends in Cht to match the file
    // names month() creates.
    ChartClinic()
    {
        Setup::clear();
        Setup::setText(Setup::ChartDbPrefixCode, "c:\\qam\\chart\\Cht");
    }
    QString month(const QString &yymm)
    {
        // A month's database is created from the Chart schema only once, so later helper calls add
        // to the same file.
        const QString file = clinic.path("chart/Cht" + yymm + ".mdb");
        if (!QFile::exists(file))
            clinic.createDatabase("chart/Cht" + yymm + ".mdb", "Chart");
        return file;
    }
    void run(const QString &yymm, const QString &sql, const QVariantList &values)
    {
        Database db;
        QVERIFY(db.open(month(yymm), Database::Mode::ReadWrite));
        QVERIFY2(db.execute(sql, values) >= 0, qPrintable(db.error().description));
    }
    void disease(const QString &yymm, const QString &code, const QString &sw = "01", const QString &patient = chart)
    {
        // The key is patient^sw and day1 is built from the month: "2612" gives "20261201", which
        // reappears with sw as "20261201^01" in text[8].
        run(yymm, "insert into dis ([key], code, sw, code1, nm1, day1) values (?, ?, ?, ?, ?, ?)",
            {patient + "^" + sw, patient, sw, code, "병명 " + code, "20" + yymm + "01"});
    }
    // A slip of a visit: items as (code, class) pairs; tn2 may be null.
    void slip(const QString &ymd, const QList<QPair<QString, int>> &items, const QVariant &tn2 = 0, int no = 1)
    {
        // gb4 1 and gb5 2 become the header's "(1,2)", and defday becomes its text[4]. The key is
        // chart^ymd^no, so two slips of one day need different numbers.
        QString columns = "[key], code, ymd, [no], gb4, gb5, defday, tn2";
        QString marks = "?, ?, ?, ?, 1, 2, '내과 재진', ?";
        QVariantList values{QString(chart) + "^" + ymd + "^" + QString::number(no), chart, ymd, QString::number(no), tn2};
        for (int i = 0; i < items.size(); ++i) {
            columns += QString(", code%1, nm%1, dos%1, day%1, yb%1, sw%1, bun%1").arg(i + 1);
            // Each item gets code, name, dos 1 and day 3 (shown as text[5] and text[6]) and yb
            // 'TID' (text[7]). sw is 1 for the first item only, and bun takes the item's class.
            marks += ", ?, ?, 1, 3, 'TID', ?, ?";
            values << items[i].first << "약 " + items[i].first << (i == 0 ? 1 : 0) << items[i].second;
        }
        // The month file comes from the date: "20261205" gives "2612".
        run(ymd.mid(2, 4), "insert into slip (" + columns + ") values (" + marks + ")", values);
    }
    void symptoms(const QString &ymd, const QStringList &lines)
    {
        QString columns = "[key], code, ymd, tn2";
        QString marks = "?, ?, ?, 1"; // hidden notes still show: the symptoms ignore tn2
        QVariantList values{QString(chart) + "^" + ymd, chart, ymd};
        for (int i = 0; i < lines.size(); ++i) {
            columns += QString(", pre%1").arg(i + 1);
            marks += ", ?";
            values << lines[i];
        }
        run(ymd.mid(2, 4), "insert into present (" + columns + ") values (" + marks + ")", values);
    }
};

// Builds a Visit with only a date and a total. The default total is non-zero, and a total of 0
// marks a visit as not charged in the one-month fallback test.
Visit visit(const QString &date, qint64 total = 5000)
{
    Visit v;
    v.date = date;
    v.tprice = total;
    return v;
}

QStringList monthsShown(const QVector<HistoryRow> &rows)
{
    // Takes the first six characters of text[2] in the order rows arrive, so the compare also
    // checks newest-first order: "20261299" gives "202612".
    QStringList months;
    for (const HistoryRow &row : rows)
        if (!months.contains(row.text[2].left(6)))
            months << row.text[2].left(6);
    return months;
}

QString kinds(const QVector<HistoryRow> &rows)
{
    // Joins the first letter of each row's text[3], giving strings such as "ABDDEE".
    QString result;
    for (const HistoryRow &row : rows)
        result += row.text[3].left(1);
    return result;
}
} // namespace

class TestChartHistory : public QObject {
    Q_OBJECT

private slots:
    void periods_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QStringList>("visits");
        QTest::addColumn<QStringList>("months");
        // Each visit month gets a J00 disease row, so a month shows exactly when the period takes
        // it in. From 202612, three and six months both reach 202610 but not 202606, and one year
        // reaches 202606 but not 202511.
        const QStringList visits{"2025-11-03", "2026-06-10", "2026-10-05", "2026-11-20", "2026-12-01"};
        QTest::newRow("0. 2개월") << 0 << visits << QStringList{"202612", "202611"};
        QTest::newRow("0. 2개월, no visit the month before") << 0 << QStringList{"2026-10-05", "2026-12-01"}
                                                              << QStringList{"202612"};
        QTest::newRow("1. 1년") << 1 << visits << QStringList{"202612", "202611", "202610", "202606"};
        QTest::newRow("2. 2년") << 2 << visits << QStringList{"202612", "202611", "202610", "202606", "202511"};
        QTest::newRow("3. All") << 3 << visits << QStringList{"202612", "202611", "202610", "202606", "202511"};
        QTest::newRow("5. 3개월") << 5 << visits << QStringList{"202612", "202611", "202610"};
        QTest::newRow("6. 6개월") << 6 << visits << QStringList{"202612", "202611", "202610"};
        QTest::newRow("4. 1개월") << 4 << visits << QStringList{"202612"};
        QTest::newRow("nothing chosen") << -1 << visits << QStringList{};
    }

    void periods()
    {
        QFETCH(int, period);
        QFETCH(QStringList, visits);
        QFETCH(QStringList, months);
        ChartClinic clinic;
        QVector<Visit> list;
        for (const QString &date : visits) {
            list << visit(date);
            clinic.disease(date.mid(2, 2) + date.mid(5, 2), "J00");
        }
        clinic.disease("2606", "I10", "01", "9999"); // another patient's row
        // Content 1 shows diseases only, so each month read gives one row.
        const QVector<HistoryRow> rows = ChartHistoryRows("202612", chart, list, {period, 0, 1});
        QCOMPARE(monthsShown(rows), months);
    }

    // A reading stopped by its watcher (Esc in the window) keeps the months read so far, newest first, and looks
    // no further back.
    void aStoppedReadingKeepsTheMonthsReadSoFar()
    {
        ChartClinic clinic;
        clinic.month("2612");
        // Month 2612 exists but holds nothing of the patient.
        for (const QString yymm : {"2611", "2610", "2609"})
            clinic.disease(yymm, "J00");
        const QVector<Visit> visits{visit("2026-09-01"), visit("2026-10-01"), visit("2026-11-01")};
        QList<int> told;
        // The watcher runs after each month with (done, planned). Four months are planned, 2612
        // back to the earliest visit in 2609. Returning false at done 3 keeps 2610, which was just
        // read, and skips 2609.
        const QVector<HistoryRow> rows = ChartHistoryRows("202612", chart, visits, {3, 0, 1}, [&](int done, int planned) {
            told << done << planned;
            return done < 3;
        });
        QCOMPARE(monthsShown(rows), (QStringList{"202611", "202610"}));
        QCOMPARE(told, (QList<int>{1, 4, 2, 4, 3, 4}));
        // "1개월" with nothing in M looks back only when it was not stopped.
        QVERIFY(ChartHistoryRows("202612", chart, visits, {4, 0, 1}, [](int, int) { return false; }).isEmpty());
        QVERIFY(!ChartHistoryRows("202612", chart, visits, {4, 0, 1}, [](int, int) { return true; }).isEmpty());
    }

    void oneMonthFallsBackToTheEarliestChargedMonth()
    {
        ChartClinic clinic;
        clinic.month("2612"); // M has a database but nothing of the patient
        clinic.disease("2608", "A00");
        clinic.disease("2609", "B00");
        clinic.disease("2610", "C00");
        // The August visit has a total of 0, so the fallback skips it and lands on 2609, not 2608.
        const QVector<Visit> visits{visit("2026-08-02", 0), visit("2026-09-03"), visit("2026-10-04")};
        const QVector<HistoryRow> rows = ChartHistoryRows("202612", chart, visits, {4, 0, 1});
        QCOMPARE(monthsShown(rows), QStringList{"202609"});
    }

    void contents_data()
    {
        QTest::addColumn<int>("content");
        QTest::addColumn<QString>("kinds");
        // One month: a disease, a visit with a slip of two items and two symptom lines; newest first.
        QTest::newRow("0. All") << 0 << "ABDDEE";
        QTest::newRow("1. 병명만") << 1 << "A";
        QTest::newRow("2. 증상만") << 2 << "BDD";
        QTest::newRow("3. 처방만") << 3 << "BEE";
        QTest::newRow("4. 병명+증상") << 4 << "ABDD";
        QTest::newRow("5. 병명+처방") << 5 << "ABEE";
        QTest::newRow("6. 증상+처방") << 6 << "BDDEE";
        QTest::newRow("nothing chosen: all") << -1 << "ABDDEE";
    }

    void contents()
    {
        QFETCH(int, content);
        QFETCH(QString, kinds);
        ChartClinic clinic;
        clinic.disease("2612", "J00");
        clinic.slip("20261205", {{"MED1", 14}, {"MED2", 12}});
        clinic.symptoms("20261205", {"C/C: 기침", "^BP 130/85"});
        const QVector<HistoryRow> rows = ChartHistoryRows("202612", chart, {visit("2026-12-05")}, {0, 0, content});
        QCOMPARE(::kinds(rows), kinds);
    }

    void rowsAndTheirColours()
    {
        ChartClinic clinic;
        clinic.disease("2612", "J00");
        clinic.slip("20261205", {{"MED1", 14}});
        clinic.symptoms("20261205", {"C/C: 기침", "^BP 130/85"});
        const QVector<HistoryRow> rows = ChartHistoryRows("202612", chart, {visit("2026-12-05")}, {0, 0, 0});
        // Five rows: disease, header, two symptom lines and one item.
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[0].text[0], QStringLiteral("J00"));
        // The disease row's date ends in 99 rather than a day, and it comes before the month's
        // dated rows.
        QCOMPARE(rows[0].text[2], QStringLiteral("20261299"));
        QCOMPARE(rows[0].text[3], QStringLiteral("A001"));
        QCOMPARE(rows[0].text[8], QStringLiteral("20261201^01"));
        QCOMPARE(rows[0].fore[0], 16711680);
        QCOMPARE(rows[1].text[0], QStringLiteral("(1,2)"));
        QCOMPARE(rows[1].text[4], QStringLiteral("내과 재진"));
        QCOMPARE(rows[1].back[0], 8438015);
        QCOMPARE(rows[2].text[3], QStringLiteral("D001"));
        QCOMPARE(rows[2].fore[4], 33023);                // an ordinary line: orange
        QCOMPARE(rows[3].fore[8], 16711680);             // a line beginning with "^": blue
        QCOMPARE(rows[4].text[3], QStringLiteral("E001"));
        QCOMPARE(rows[4].text[5], QStringLiteral("1"));
        QCOMPARE(rows[4].text[6], QStringLiteral("3"));
        QCOMPARE(rows[4].text[8], QStringLiteral("V"));
        // Every row, whatever its kind, carries "NO" in text[1].
        for (const HistoryRow &row : rows)
            QCOMPARE(row.text[1], QStringLiteral("NO"));
    }

    void itemClasses_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("shown");
        // The choice is the second option. Each row lists the bun classes it lets through among
        // 12, 13, 14, 15, 16 and 45, and -1 lets none through.
        QTest::newRow("00. All") << 0 << QStringList{"C12", "C13", "C14", "C15", "C16", "C45"};
        QTest::newRow("02. 내복약") << 2 << QStringList{"C12"};
        QTest::newRow("04. 처방전") << 4 << QStringList{"C14", "C15"};
        QTest::newRow("05. 투약전체") << 5 << QStringList{"C12", "C13"};
        QTest::newRow("11. 주사전체") << 11 << QStringList{"C16"};
        QTest::newRow("31. 기타") << 31 << QStringList{"C45"};
        QTest::newRow("nothing chosen") << -1 << QStringList{};
    }

    void itemClasses()
    {
        QFETCH(int, choice);
        QFETCH(QStringList, shown);
        ChartClinic clinic;
        clinic.slip("20261205", {{"C12", 12}, {"C13", 13}, {"C14", 14}, {"C15", 15}, {"C16", 16}, {"C45", 45}});
        QStringList codes;
        // Content 3 gives headers and items, so only rows whose kind starts with E are collected.
        for (const HistoryRow &row : ChartHistoryRows("202612", chart, {visit("2026-12-05")}, {0, choice, 3}))
            if (row.text[3].startsWith('E'))
                codes << row.text[0];
        QCOMPARE(codes, shown);
    }

    void hiddenSlipsShowNeitherHeaderNorItems()
    {
        ChartClinic clinic;
        // tn2 of 0 shows, 1 hides, and a null flag hides the items too: only SHOWN and SECOND
        // remain.
        clinic.slip("20261201", {{"SHOWN", 14}}, 0, 1);
        clinic.slip("20261202", {{"HIDDEN", 14}}, 1, 1);
        clinic.slip("20261203", {{"NOFLAG", 14}}, QVariant(), 1);
        clinic.slip("20261204", {{"SECOND", 14}}, 0, 2); // a second slip of a day: no header of its own
        const QVector<HistoryRow> rows = ChartHistoryRows("202612", chart, {visit("2026-12-01")}, {0, 0, 3});
        QStringList texts;
        for (const HistoryRow &row : rows)
            texts << row.text[3].left(1) + ":" + row.text[0];
        QCOMPARE(texts, (QStringList{"E:SECOND", "B:(1,2)", "E:SHOWN"}));
        // The headers section reads only slips not hidden (tn2 = 1); an empty flag counts as hidden there too.
        QCOMPARE(kinds(ChartHistoryRows("202612", chart, {}, {0, 0, 2})), QStringLiteral("BB"));
    }

    void moreThanFiveHundredRowsAllStay()
    {
        ChartClinic clinic;
        // 28 days of one slip with 20 items make 28 × 21 = 588 rows, one header each plus the
        // items, even with an empty visit list.
        for (int day = 1; day <= 28; ++day) {
            QList<QPair<QString, int>> items;
            for (int i = 1; i <= 20; ++i)
                items << qMakePair(QString("D%1I%2").arg(day).arg(i), 14);
            clinic.slip(QString("202612%1").arg(day, 2, 10, QChar('0')), items);
        }
        const QVector<HistoryRow> rows = ChartHistoryRows("202612", chart, {}, {0, 0, 3});
        QCOMPARE(rows.size(), 28 * 21);
        Sheet grid;
        // fillHistoryGrid grows the sheet to fit more than 500 rows, but a sheet given fewer rows
        // still has 500. Sheet text takes the column first.
        fillHistoryGrid(grid, rows);
        QCOMPARE(grid.maxRows(), 28 * 21);
        QCOMPARE(grid.text(1, 28 * 21), rows.last().text[0]);
        QCOMPARE(grid.text(3, 1), QStringLiteral("20261228")); // newest first
        Sheet small;
        fillHistoryGrid(small, rows.mid(0, 3));
        QCOMPARE(small.maxRows(), 500);
    }

    void aSingleRowIsLeftAsItIs()
    {
        ChartClinic clinic;
        clinic.symptoms("20261205", {"혼자"});
        // A single symptom line comes back as one row with its text unchanged in text[4].
        const QVector<HistoryRow> rows = ChartHistoryRows("202612", chart, {}, {0, 0, 2});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].text[4], QStringLiteral("혼자"));
    }

    // A month's chart made by an older version may lack columns the history shows: the month is read with the
    // columns it has, the missing ones empty.
    void aMonthLackingColumnsIsReadWithThoseItHas()
    {
        ChartClinic clinic;
        clinic.disease("2612", "J00");
        clinic.slip("20261205", {{"MED1", 14}});
        // Dropping nm1 and yb1 empties text[4] of the disease row and text[7] of the item, while
        // the other columns still read.
        clinic.run("2612", "alter table dis drop column nm1", {});
        clinic.run("2612", "alter table slip drop column yb1", {});
        const QVector<HistoryRow> rows = ChartHistoryRows("202612", chart, {visit("2026-12-05")}, {0, 0, 0});
        QCOMPARE(kinds(rows), QStringLiteral("ABE"));
        QCOMPARE(rows[0].text[0], QStringLiteral("J00"));
        QCOMPARE(rows[0].text[4], QString());
        QCOMPARE(rows[2].text[0], QStringLiteral("MED1"));
        QCOMPARE(rows[2].text[5], QStringLiteral("1"));
        QCOMPARE(rows[2].text[7], QString());
    }

    void missingMonthsAndNoChartShowNothing()
    {
        ChartClinic clinic;
        // Three empty cases: a month with no database, a blank chart, and a month given as four
        // characters instead of six.
        QVERIFY(ChartHistoryRows("202612", chart, {visit("2026-11-01")}, {0, 0, 0}).isEmpty());
        clinic.disease("2612", "J00");
        QVERIFY(ChartHistoryRows("202612", " ", {}, {0, 0, 0}).isEmpty());
        QVERIFY(ChartHistoryRows("2026", chart, {}, {0, 0, 0}).isEmpty());
    }

    void theMonthGrid()
    {
        Sheet months;
        // Columns 1 to 12 are months and rows 1 and 2 the previous and current year. With no
        // visits every month gets the same colour, none is bold, and the year labels in column 13
        // stay empty.
        MarkVisitMonths(months, "20261212", {});
        for (int col = 1; col <= 12; ++col) {
            QCOMPARE(months.format(col, 1).foreColour, 8421504);
            QVERIFY(!months.format(col, 2).bold);
        }
        QVERIFY(months.text(13, 1).isEmpty() && months.text(13, 2).isEmpty());
        QVERIFY(clickedMonth(months, 3, 2).isEmpty());

        // The 2024 visit falls outside the two years shown and leaves no mark.
        MarkVisitMonths(months, "20261212", {visit("2025-03-04"), visit("2026-11-20"), visit("2024-01-01")});
        QCOMPARE(months.format(3, 1).foreColour, 128);
        QVERIFY(months.format(3, 1).bold);
        QCOMPARE(months.text(13, 1), QStringLiteral("2025"));
        QCOMPARE(months.text(13, 2), QStringLiteral("2026"));
        // clickedMonth returns yyyymm only for a marked cell, so April 2025, without a visit,
        // gives an empty string.
        QCOMPARE(clickedMonth(months, 3, 1), QStringLiteral("202503"));
        QCOMPARE(clickedMonth(months, 11, 2), QStringLiteral("202611"));
        QVERIFY(clickedMonth(months, 4, 1).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestChartHistory)
#include "tst_charthistory.moc"
