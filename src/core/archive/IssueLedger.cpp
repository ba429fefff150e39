/*
 * Builds the certificate ledger for a period from the archive table's rows, in order of printing.
 * Each line's outcome is replaced by the one recorded among the certificate events, looked up by
 * kind and archived file. Totals per kind, per user and overall follow. The same lines and totals
 * are then written either as CSV bytes, in UTF-8 with a byte-order mark or in CP949, or as aligned
 * text for a terminal. LedgerColumns numbers columns from 1, so every cell is indexed with column
 * - 1.
 */
#include "IssueLedger.h"

#include "CertificateEvents.h"

#include "core/CertificateKinds.h"
#include "core/KoreanText.h"
#include "core/Setup.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace qam {

namespace {
const QString archiveTable = QStringLiteral("certarchive");

LedgerLine readLine(const Query &query)
{
    LedgerLine line;
    line.printedAt = query.text(QStringLiteral("printedat"));
    line.kind = query.text(QStringLiteral("kind"));
    line.kindName = certificateKindName(line.kind);
    line.chart = query.text(QStringLiteral("chart"));
    const QString yearNumber = query.text(QStringLiteral("yearnumber"));
    // A row with no year-number is listed by its chart: chart 1234 gives "C1234".
    line.number = yearNumber.isEmpty() ? QStringLiteral("C") + line.chart : yearNumber;
    line.patientName = query.text(QStringLiteral("patientname"));
    line.copies = query.value(QStringLiteral("copies")).toInt();
    line.issueMark = query.text(QStringLiteral("issuemark"));
    const QVariant fee = query.value(QStringLiteral("fee"));
    // A NULL fee means none was recorded; it becomes -1, which the totals skip and the cells leave
    // blank.
    line.fee = fee.isNull() ? -1 : fee.toLongLong();
    line.feeNote = query.text(QStringLiteral("feenote"));
    line.user = query.text(QStringLiteral("username"));
    line.workstation = query.text(QStringLiteral("workstation"));
    line.outcome = query.text(QStringLiteral("outcome"));
    return line;
}

void add(LedgerTotal &total, const LedgerLine &line)
{
    // A failed print counts only in `failed`. Every other print adds one print, its copies and its
    // fee, clamped at zero so an unknown fee (-1) adds nothing.
    if (line.failed()) {
        ++total.failed;
        return;
    }
    ++total.prints;
    total.copies += line.copies;
    total.fees += std::max<qint64>(0, line.fee);
}

// A CSV field, quoted when it holds a separator, a quote, a line end or spaces at its ends. A text a spreadsheet
// would take for a formula (a patient's name typed as "=..."), is kept a text by a leading apostrophe.
QString csvField(const QString &typed)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // The apostrophe goes in before the quoting test. Example: "=1+1" becomes "'=1+1"; "a,b"
    // becomes "\"a,b\""; a"b becomes "\"a\"\"b\"".
    const QString text = !typed.isEmpty() && formulaStarts.contains(typed.front()) ? u'\'' + typed : typed;
    const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r')
                       || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString csvRow(const QStringList &fields)
{
    QStringList row;
    row.reserve(fields.size());
    for (const QString &field : fields)
        row.append(csvField(field));
    // Each row ends in CRLF, so the file's line ends are the same on every platform.
    return row.join(u',') + QStringLiteral("\r\n");
}

// The totals for the accountant: the fees as plain numbers, which a spreadsheet adds up.
QStringList csvTotal(const QString &group, const LedgerTotal &total)
{
    // Unlike totalCells, the fees stay plain digits without separators, and a leading column names
    // the group.
    return {group, total.name, QString::number(total.prints), QString::number(total.copies), QString::number(total.fees),
            QString::number(total.failed)};
}

// Columns padded to the widest cell; a Hangul syllable takes two cells of a terminal, as it takes two bytes.
QString alignedTable(const QVector<QStringList> &rows, const QSet<int> &rightAligned)
{
    QVector<int> widths;
    for (const QStringList &row : rows) {
        // Rows may differ in length; the widths grow to the longest row, and each column takes the
        // widest cell measured by AnsiLength, not by character count.
        widths.resize(std::max<qsizetype>(widths.size(), row.size()));
        for (int col = 0; col < row.size(); ++col)
            widths[col] = std::max(widths[col], AnsiLength(row.at(col)));
    }
    QString text;
    for (const QStringList &row : rows) {
        QString line;
        for (int col = 0; col < row.size(); ++col) {
            // The padding is never negative, since each width is the maximum over its column.
            // Example: width 5 and cell "12" give three spaces, before the cell in a right-aligned
            // column and after it otherwise.
            const QString padding(widths.at(col) - AnsiLength(row.at(col)), u' ');
            line += rightAligned.contains(col) ? padding + row.at(col) : row.at(col) + padding;
            line += QStringLiteral("  ");
        }
        // Drops the two-space separator and padding after the last cell, so no line ends in
        // spaces.
        while (line.endsWith(u' '))
            line.chop(1);
        text += line + u'\n';
    }
    return text;
}
} // namespace

IssueLedger LoadIssueLedger(const QDate &from, const QDate &to)
{
    IssueLedger ledger;
    ledger.from = from;
    ledger.to = to;
    Database db;
    if (!db.open(DiagnoseDb(), Database::Mode::ReadOnly)) {
        ledger.error = QStringLiteral("증명서 데이타베이스를 열 수 없습니다: %1").arg(db.error().description);
        return ledger;
    }
    if (db.columnsOf(archiveTable).isEmpty())
        return ledger; // nothing printed yet
    // The time of printing is text "yyyy-MM-dd HH:mm:ss": the day after the period bounds it from above.
    Query query(db);
    // printedat is text, so the bounds compare as strings. "yyyy-MM-dd" of the first day sorts
    // before every time on that day, and the day after the period sorts after every time on its
    // last day. rowid keeps prints made in the same second in the order they were recorded.
    if (!query.exec(QStringLiteral("select * from certarchive where printedat >= ? and printedat < ? order by printedat, rowid"),
                    {from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)})) {
        ledger.error = QStringLiteral("발급 기록을 읽을 수 없습니다: %1").arg(db.error().description);
        return ledger;
    }
    // Runs parallel to `ledger.lines`: index i of each belongs to the same row.
    QVector<QString> files; // each line's archived copy, by which its outcome is recorded
    while (query.next()) {
        ledger.lines.append(readLine(query));
        files.append(query.text(QStringLiteral("filename")));
    }
    // How each print ended is an event recorded after it; rows of older versions keep it in their own column.
    QHash<QString, QHash<QString, QString>> outcomes;
    for (qsizetype i = 0; i < ledger.lines.size(); ++i) {
        LedgerLine &line = ledger.lines[i];
        // The events are read once per kind, not once per line. A file with no recorded outcome
        // keeps the value of the row's own column.
        if (!outcomes.contains(line.kind))
            outcomes.insert(line.kind, CertificateEvents::Outcomes(line.kind));
        line.outcome = outcomes.value(line.kind).value(files.at(i), line.outcome);
    }
    TotalIssueLedger(ledger);
    return ledger;
}

void TotalIssueLedger(IssueLedger &ledger)
{
    // Totals are rebuilt from the lines each call. QMap keeps its keys sorted, so byKind comes out
    // ordered by kind code and byUser by user name.
    QMap<QString, LedgerTotal> kinds, users;
    ledger.all = LedgerTotal{QString(), QStringLiteral("합계")};
    for (const LedgerLine &line : std::as_const(ledger.lines)) {
        LedgerTotal &kind = kinds[line.kind];
        kind.key = line.kind;
        kind.name = line.kindName;
        add(kind, line);
        LedgerTotal &user = users[line.user];
        user.key = line.user;
        user.name = line.user;
        add(user, line);
        add(ledger.all, line);
    }
    ledger.byKind = QVector<LedgerTotal>(kinds.cbegin(), kinds.cend());
    ledger.byUser = QVector<LedgerTotal>(users.cbegin(), users.cend());
}

namespace LedgerColumns {
const QStringList &headings()
{
    static const QStringList texts{QStringLiteral("발급시각"), QStringLiteral("증명서"),   QStringLiteral("발급번호"),
                                   QStringLiteral("환자명"),   QStringLiteral("병록번호"), QStringLiteral("매수"),
                                   QStringLiteral("구분"),     QStringLiteral("수수료"),   QStringLiteral("수수료 내역"),
                                   QStringLiteral("발급자"),   QStringLiteral("작업대"),   QStringLiteral("결과")};
    return texts;
}

QStringList cells(const LedgerLine &line)
{
    // The list holds Count empty cells, filled by position, so every column is present even when
    // its value is empty.
    QStringList row(Count);
    row[Time - 1] = line.printedAt;
    row[Kind - 1] = line.kindName;
    row[Number - 1] = line.number;
    row[Patient - 1] = line.patientName;
    row[Chart - 1] = line.chart;
    row[Copies - 1] = QString::number(line.copies);
    row[Mark - 1] = issueMarkText(line.issueMark);
    // An unknown fee (-1) shows as an empty cell, not as a sum.
    row[Fee - 1] = line.fee < 0 ? QString() : wonDigits(line.fee);
    row[FeeNote - 1] = line.feeNote;
    row[User - 1] = line.user;
    row[Workstation - 1] = line.workstation;
    row[Outcome - 1] = outcomeText(line.outcome);
    return row;
}

const QStringList &totalHeadings()
{
    static const QStringList texts{QStringLiteral("항목"), QStringLiteral("건수"), QStringLiteral("매수"),
                                   QStringLiteral("수수료"), QStringLiteral("실패")};
    return texts;
}

QStringList totalCells(const LedgerTotal &total)
{
    return {total.name, QString::number(total.prints), QString::number(total.copies), wonDigits(total.fees),
            QString::number(total.failed)};
}
} // namespace LedgerColumns

QString outcomeText(const QString &outcome)
{
    if (outcome == QStringLiteral("printed"))
        return QStringLiteral("출력");
    if (outcome == QStringLiteral("failed"))
        return QStringLiteral("실패");
    if (outcome == QStringLiteral("held"))
        return QStringLiteral("대기");
    if (outcome == QStringLiteral("pdf"))
        return QStringLiteral("PDF");
    // Any other code, and the empty string, is returned unchanged.
    return outcome;
}

QString issueMarkText(const QString &issueMark)
{
    return issueMark.isEmpty() ? QStringLiteral("발급") : issueMark;
}

QString wonDigits(qint64 won)
{
    QString digits = QString::number(std::abs(won));
    // Commas go in from the right. Example: 1234567 gets a comma at position 4, then at 1, giving
    // "1,234,567"; -5000 gives "-5,000".
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return won < 0 ? u'-' + digits : digits;
}

QByteArray IssueLedgerCsv(const IssueLedger &ledger, LedgerEncoding encoding)
{
    using namespace LedgerColumns;
    QString text = csvRow(headings());
    for (const LedgerLine &line : ledger.lines) {
        QStringList row = cells(line);
        // The accountant's spreadsheet adds plain numbers; the fee note says what a missing fee means.
        row[Fee - 1] = line.fee < 0 ? QString() : QString::number(line.fee);
        text += csvRow(row);
    }
    // The empty row separates the print rows from the totals.
    text += QStringLiteral("\r\n");
    const QStringList totalHeader{QStringLiteral("합계"), QStringLiteral("항목"), QStringLiteral("건수"),
                                  QStringLiteral("매수"), QStringLiteral("수수료"), QStringLiteral("실패")};
    text += csvRow(totalHeader);
    for (const LedgerTotal &total : ledger.byKind)
        text += csvRow(csvTotal(QStringLiteral("증명서별"), total));
    for (const LedgerTotal &total : ledger.byUser)
        text += csvRow(csvTotal(QStringLiteral("발급자별"), total));
    text += csvRow(csvTotal(QStringLiteral("전체"), ledger.all));
    if (encoding == LedgerEncoding::Cp949)
        return toCp949(text);
    // Bytes EF BB BF are the UTF-8 byte-order mark, by which a spreadsheet knows how to read the
    // file.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString IssueLedgerText(const IssueLedger &ledger)
{
    using namespace LedgerColumns;
    QString text = QStringLiteral("제증명 발급대장 %1 ~ %2\n\n").arg(ledger.from.toString(Qt::ISODate), ledger.to.toString(Qt::ISODate));
    // With no lines there are no tables at all, not even empty totals.
    if (ledger.lines.isEmpty()) {
        text += QStringLiteral("이 기간에 발급한 증명서가 없습니다.\n");
        return text;
    }
    QVector<QStringList> rows{headings()};
    for (const LedgerLine &line : ledger.lines)
        rows.append(cells(line));
    // The copies and fee columns are right-aligned so their digits line up.
    text += alignedTable(rows, {Copies - 1, Fee - 1});
    const auto totals = [](const QString &title, const QVector<LedgerTotal> &list) {
        // The first heading, the item column, is replaced by the table's title; columns 1 to 4
        // hold numbers and are right-aligned.
        QVector<QStringList> rows{QStringList{title} + totalHeadings().mid(1)};
        for (const LedgerTotal &total : list)
            rows.append(totalCells(total));
        return alignedTable(rows, {1, 2, 3, 4});
    };
    text += u'\n' + totals(QStringLiteral("증명서별"), ledger.byKind);
    text += u'\n' + totals(QStringLiteral("발급자별"), ledger.byUser);
    text += u'\n' + totals(QStringLiteral("전체"), {ledger.all});
    return text;
}

} // namespace qam
