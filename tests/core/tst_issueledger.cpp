// The daily certificate ledger read from the archive: every print of the period in the order printed, how each
// ended (the event, else the row's own column), the totals per kind and per user without the failed prints, and
// the accountant's CSV written by the real qamdb, read back by Python's csv module in UTF-8 and in CP949.
#include "core/CertificateKinds.h"
#include "core/archive/IssueLedger.h"
#include "support/DemoFixture.h"
#include "support/LedgerDay.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace qam;
using namespace ledgerday;

namespace {
// The rows of a CSV file as Python's csv module reads them, in the encoding given.
QVector<QStringList> csvRows(const QString &file, const QString &encoding, QString *error)
{
    // Runs python3 with an inline script that opens the file with newline='' and errors='strict'
    // and prints every row as JSON with ensure_ascii, so the bytes read back from stdout are plain
    // ASCII whatever the console encoding is.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding=sys.argv[2], errors='strict') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f)), ensure_ascii=True))\n"),
                  file, encoding});
    // A timeout, a failure to start, or a nonzero exit (for example a byte the codec cannot decode
    // under errors='strict') returns an empty vector with Python's stderr in *error, and the
    // caller treats an empty result as failure.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    QVector<QStringList> rows;
    // Each inner JSON array becomes one QStringList, so an empty CSV line comes back as an empty
    // list; the blank row before the totals is checked on that.
    for (const QJsonValue &row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue &field : row.toArray())
            fields.append(field.toString());
        rows.append(fields);
    }
    return rows;
}

// The number the ledger should show: the year number when there is one, else "C" before the chart,
// so chart 1001 with no year number gives "C1001".
QString number(const Print &print)
{
    return print.yearNumber.isEmpty() ? QStringLiteral("C") + print.chart : print.yearNumber;
}

// The word the CSV's last column shows for an outcome. An empty outcome maps to an empty cell, and
// an outcome not in the map gives "?", which no expected cell holds.
QString outcomeWord(const QString &outcome)
{
    static const QMap<QString, QString> words{{"printed", QStringLiteral("출력")}, {"failed", QStringLiteral("실패")},
                                              {"held", QStringLiteral("대기")},   {"pdf", QStringLiteral("PDF")},
                                              {"", QString()}};
    return words.value(outcome, QStringLiteral("?"));
}
} // namespace

// One demo clinic and one generated day of prints are set up once in initTestCase; every test
// function reads them and derives its expectations from m_day through within and sums.
class TestIssueLedger : public QObject {
    Q_OBJECT

    DemoFixture m_clinic;
    // The prints generated for m_today and recorded in the clinic's archive; the order of this
    // vector is the order the ledger lines are compared in.
    QVector<Print> m_day;
    QDate m_today;

    // Runs the qamdb binary's ledger subcommand on the fixture's root with the given extra
    // arguments. It returns -1 on a 30 s timeout, else the exit code, and captures only stdout
    // into *output.
    int qamdb(const QStringList &arguments, QString *output = nullptr)
    {
        QProcess process;
        process.start(QAMDB, QStringList{QStringLiteral("ledger"), QStringLiteral("--root"), m_clinic.root()} + arguments);
        if (!process.waitForFinished(30000))
            return -1;
        if (output)
            *output = QString::fromUtf8(process.readAllStandardOutput());
        return process.exitCode();
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_clinic.create(&error), qPrintable(error));
        // The archive is emptied before the day is recorded, so the ledger read back holds the
        // prints recorded here.
        m_today = Clock::today();
        emptyArchive();
        m_day = prints(m_today);
        QVERIFY2(record(m_day, &error), qPrintable(error));
    }

    // Periods around the generated day: the day itself, a week ending on it, the day before and after alone.
    void linesAreThePrintsOfThePeriodInOrder_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        const QDate today = Clock::today();
        QTest::newRow("the day") << today << today;
        QTest::newRow("the week to the day") << today.addDays(-6) << today;
        QTest::newRow("the day before") << today.addDays(-1) << today.addDays(-1);
        // Each row's expectation is within(m_day, from, to), so a period with no prints expects
        // zero lines and still no error.
        QTest::newRow("the day after") << today.addDays(1) << today.addDays(1);
        QTest::newRow("three days") << today.addDays(-1) << today.addDays(1);
        QTest::newRow("a day with nothing") << today.addDays(5) << today.addDays(5);
    }
    void linesAreThePrintsOfThePeriodInOrder()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const QVector<Print> expected = within(m_day, from, to);
        const IssueLedger ledger = LoadIssueLedger(from, to);
        QVERIFY2(ledger.error.isEmpty(), qPrintable(ledger.error));
        // Lines are compared index by index against the filtered m_day, so the ledger must list
        // the prints in the same order, not only the same set.
        QCOMPARE(ledger.lines.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const Print &print = expected.at(i);
            const LedgerLine &line = ledger.lines.at(i);
            QCOMPARE(line.printedAt, print.printedAt);
            QCOMPARE(line.kind, print.kind);
            QCOMPARE(line.kindName, certificateKindName(print.kind));
            QCOMPARE(line.number, number(print));
            QCOMPARE(line.patientName, print.name);
            QCOMPARE(line.chart, print.chart);
            QCOMPARE(line.copies, print.copies);
            QCOMPARE(line.issueMark, print.mark);
            QCOMPARE(line.fee, print.fee);
            QCOMPARE(line.feeNote, print.feeNote);
            QCOMPARE(line.user, print.user);
            QCOMPARE(line.workstation, print.workstation);
            // failed() must agree with the outcome text: true exactly when the outcome is
            // "failed".
            QCOMPARE(line.outcome, outcomeOf(print));
            QCOMPARE(line.failed(), outcomeOf(print) == QStringLiteral("failed"));
        }
    }

    void totalsLeaveTheFailedPrintsOut_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        const QDate today = Clock::today();
        QTest::newRow("the day") << today << today;
        QTest::newRow("three days") << today.addDays(-1) << today.addDays(1);
    }
    void totalsLeaveTheFailedPrintsOut()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const QVector<Print> inside = within(m_day, from, to);
        const IssueLedger ledger = LoadIssueLedger(from, to);
        // Returns an empty string when the totals match, else a text naming the first total that
        // differs. Because expected.keys() of a QMap come in ascending order, the key check also
        // requires the ledger's totals to be in ascending key order, with none missing and none
        // extra.
        const auto compare = [](const QVector<LedgerTotal> &totals, const QMap<QString, Sum> &expected) {
            QStringList keys;
            for (const LedgerTotal &total : totals) {
                keys.append(total.key);
                const Sum sum{total.prints, total.copies, total.fees, total.failed};
                // A key the expectation lacks gets a default Sum from value(); if that happens to
                // compare equal, the key list check below still catches it.
                if (!(sum == expected.value(total.key)))
                    return QStringLiteral("%1: %2 prints, %3 copies, %4 won, %5 failed")
                        .arg(total.key).arg(total.prints).arg(total.copies).arg(total.fees).arg(total.failed);
            }
            return keys == expected.keys() ? QString() : QStringLiteral("keys ") + keys.join(u',');
        };
        // Grouped by kind code and by user name; sums with nullptr puts every print into one group
        // under the empty key, read at the next use.
        const QMap<QString, Sum> kinds = sums(inside, kindOf), users = sums(inside, userOf);
        QString wrong = compare(ledger.byKind, kinds);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        wrong = compare(ledger.byUser, users);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        for (const LedgerTotal &total : ledger.byKind)
            QCOMPARE(total.name, certificateKindName(total.key));
        const Sum all = sums(inside, nullptr).value(QString());
        QCOMPARE((Sum{ledger.all.prints, ledger.all.copies, ledger.all.fees, ledger.all.failed}), all);
        // The day holds a failed print, a free one and one of an unknown fee: the sums above had each to get past.
        QVERIFY(all.failed > 0);
    }

    // The accountant's file as Python reads it: headings, one row per print, then the totals; the BOM tells a
    // spreadsheet the file is UTF-8, and CP949 is read back by its own codec.
    void csvReadsBackRowForRow_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QByteArray>("start");
        // EF BB BF is the UTF-8 byte order mark; Python's utf-8-sig codec strips it, so the first
        // field reads as the bare heading.
        QTest::newRow("UTF-8 with a BOM") << QStringList{} << QStringLiteral("utf-8-sig") << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("CP949") << QStringList{QStringLiteral("--cp949")} << QStringLiteral("cp949") << QByteArray();
    }
    void csvReadsBackRowForRow()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, codec);
        QFETCH(QByteArray, start);
        QTemporaryDir folder;
        // A Korean file name, so the path handed to qamdb and to python3 is not ASCII.
        const QString file = folder.filePath(QStringLiteral("발급대장.csv"));
        const QString day = m_today.toString(Qt::ISODate);
        QString said;
        QCOMPARE(qamdb(QStringList{"--from", day, "--to", day, "--csv", file} + options, &said), 0);
        const QVector<Print> expected = within(m_day, m_today, m_today);
        // qamdb's stdout must report the number of prints followed by "건"; with, say, 7 prints
        // today it must contain "7건".
        QVERIFY2(said.contains(QString::number(expected.size()) + QStringLiteral("건")), qPrintable(said));
        QFile bytes(file);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        const QByteArray content = bytes.readAll();
        // Decoding as UTF-8 turns invalid sequences into replacement characters, so re-encoding
        // differs from the original bytes only when the file is not valid UTF-8; the Korean
        // headings make CP949 output fail that round trip.
        if (start.isEmpty()) // the Korean code page: no BOM, and not UTF-8 either
            QVERIFY(!content.startsWith("\xEF\xBB\xBF") && QString::fromUtf8(content).toUtf8() != content);
        else
            QVERIFY(content.startsWith(start));

        QString error;
        const QVector<QStringList> rows = csvRows(file, codec, &error);
        // Empty rows mean Python could not read the file in the given codec, and error then holds
        // its traceback.
        QVERIFY2(!rows.isEmpty(), qPrintable(error));
        QCOMPARE(rows.first(), (QStringList{"발급시각", "증명서", "발급번호", "환자명", "병록번호", "매수", "구분", "수수료",
                                            "수수료 내역", "발급자", "작업대", "결과"}));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const Print &print = expected.at(i);
            // value() gives an empty list past the end, so a file with too few rows fails on the
            // size check instead of crashing.
            const QStringList row = rows.value(1 + i);
            QCOMPARE(row.size(), 12);
            QCOMPARE(row.at(0), print.printedAt);
            QCOMPARE(row.at(1), certificateKindName(print.kind));
            QCOMPARE(row.at(2), number(print));
            QCOMPARE(row.at(3), print.name); // a comma and quotes in a name stay in their field
            QCOMPARE(row.at(4), print.chart);
            QCOMPARE(row.at(5).toInt(), print.copies);
            QCOMPARE(row.at(6), print.mark.isEmpty() ? QStringLiteral("발급") : print.mark);
            // An unknown fee (negative) leaves the cell empty, while a free print shows "0".
            QCOMPARE(row.at(7), print.fee < 0 ? QString() : QString::number(print.fee));
            QCOMPARE(row.at(8), print.feeNote);
            QCOMPARE(row.at(9), print.user);
            QCOMPARE(row.at(10), print.workstation);
            QCOMPARE(row.at(11), outcomeWord(outcomeOf(print)));
        }
        // An empty row, then the totals under their own headings.
        qsizetype at = 1 + expected.size();
        QCOMPARE(rows.value(at), QStringList{});
        QCOMPARE(rows.value(++at), (QStringList{"합계", "항목", "건수", "매수", "수수료", "실패"}));
        QMap<QString, QStringList> totals;
        // Every remaining row is keyed "group/item" with its last four cells, so an extra or
        // missing total row makes the two maps differ.
        for (++at; at < rows.size(); ++at)
            totals.insert(rows.at(at).value(0) + u'/' + rows.at(at).value(1), rows.at(at).mid(2));
        const auto asRow = [](const Sum &sum) {
            return QStringList{QString::number(sum.prints), QString::number(sum.copies), QString::number(sum.fees),
                               QString::number(sum.failed)};
        };
        QMap<QString, QStringList> wanted;
        const QMap<QString, Sum> kinds = sums(expected, kindOf), users = sums(expected, userOf);
        for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
            wanted.insert(QStringLiteral("증명서별/") + certificateKindName(it.key()), asRow(it.value()));
        for (auto it = users.cbegin(); it != users.cend(); ++it)
            wanted.insert(QStringLiteral("발급자별/") + it.key(), asRow(it.value()));
        // The grand total row is keyed "전체/합계" and carries the sums of all of the day's prints.
        wanted.insert(QStringLiteral("전체/합계"), asRow(sums(expected, nullptr).value(QString())));
        QCOMPARE(totals, wanted);
    }

    // Without --csv a table: every print of the period by its number, none of another day, and the day's fees.
    // A name typed as a formula stays a text in the accountant's spreadsheet.
    void aFormulaIsKeptAText()
    {
        // The ledger is built in memory with one line and no archive, so only IssueLedgerCsv's own
        // quoting is tested.
        IssueLedger ledger;
        LedgerLine line;
        line.printedAt = "2026-12-12 10:00:00";
        line.kind = "02";
        line.patientName = "=HYPERLINK(\"http://x\",\"y\")";
        line.chart = "+1001";
        line.fee = 20000;
        ledger.lines.append(line);
        // Totals are filled in before writing, since the CSV ends with a totals section.
        TotalIssueLedger(ledger);
        const QString csv = QString::fromUtf8(IssueLedgerCsv(ledger));
        QVERIFY2(csv.contains("\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""), qPrintable(csv));
        // The chart needs no quoting, so it stands between commas as '+1001.
        QVERIFY2(csv.contains(",'+1001,"), qPrintable(csv));
    }

    void tableOnTheTerminal()
    {
        const QString day = m_today.toString(Qt::ISODate);
        QString table;
        QCOMPARE(qamdb({"--from", day, "--to", day}, &table), 0);
        const QVector<Print> inside = within(m_day, m_today, m_today);
        for (const Print &print : m_day) {
            // Whether a print is listed is decided by its printedAt alone; each print's time and
            // name must appear in the table exactly when it falls on today.
            const bool listed = std::any_of(inside.begin(), inside.end(), [&](const Print &p) { return p.printedAt == print.printedAt; });
            QVERIFY2(table.contains(print.printedAt) == listed, qPrintable(print.printedAt + u'\n' + table));
            QVERIFY2(table.contains(print.name) == listed, qPrintable(print.name + u'\n' + table));
        }
        // The day's fee total must appear as wonDigits formats it, and "실패" must appear because
        // the day holds a failed print.
        QVERIFY2(table.contains(wonDigits(sums(inside, nullptr).value(QString()).fees)), qPrintable(table));
        QVERIFY2(table.contains(QStringLiteral("실패")), qPrintable(table));
    }

    void wrongCommandLinesAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        QTest::newRow("no dates") << QStringList{} << QStringLiteral("qamdb ledger");
        QTest::newRow("no end") << QStringList{"--from", "2026-12-01"} << QStringLiteral("qamdb ledger");
        // Month 13 is not a date, so parsing fails like a missing argument and the usage text is
        // expected.
        QTest::newRow("not a date") << QStringList{"--from", "2026-13-01", "--to", "2026-12-31"} << QStringLiteral("qamdb ledger");
        QTest::newRow("backwards") << QStringList{"--from", "2026-12-12", "--to", "2026-12-11"} << QStringLiteral("늦습니다");
    }
    void wrongCommandLinesAreRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        QString output;
        // Every refused command line must exit with 2, which is distinct from 0 for success and
        // from the helper's -1 for a timeout.
        QCOMPARE(qamdb(arguments, &output), 2);
        QVERIFY2(output.contains(says), qPrintable(output));
    }

    void wonAreGroupedByThousands_data()
    {
        QTest::addColumn<qint64>("won");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("hundreds") << qint64(999) << "999";
        QTest::newRow("thousands") << qint64(1000) << "1,000";
        // Commas are put every three digits from the right, and the minus sign stays in front of
        // the groups, so -20000 gives "-20,000".
        QTest::newRow("millions") << qint64(1234567) << "1,234,567";
        QTest::newRow("negative") << qint64(-20000) << "-20,000";
    }
    void wonAreGroupedByThousands()
    {
        QFETCH(qint64, won);
        QFETCH(QString, text);
        QCOMPARE(wonDigits(won), text);
    }
};

QTEST_GUILESS_MAIN(TestIssueLedger)
#include "tst_issueledger.moc"
