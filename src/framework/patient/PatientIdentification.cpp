/*
 * Reads a patient's identity and history from the clinic's databases. The patient head comes from
 * the patient master record, with sex, age and birth worked out from the resident number. File
 * names for the yearly reception lists and the monthly chart databases are built from a year or a
 * date. The visit list is gathered year by year in ascending date order, so it ends up oldest
 * first, and LatestVisitMonth relies on that by scanning it from the end. Chart diagnoses come
 * from the month's chart record, with names taken from the chart or looked up in the disease
 * table.
 */
#include "PatientIdentification.h"

#include "core/RecordLayer.h"
#include "core/ResidentNumber.h"
#include "core/Setup.h"
#include "data/catalogue/TableCatalogue.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"
#include "data/engine/TableRecordSet.h"
#include "core/seams/Clock.h"

#include <QRegularExpression>

namespace qam {

bool FillHeadFromPerson(const QString &chart, const QDate &issueDate, PatientHead &head)
{
    // Returns before writing anything, so a missing patient leaves the head untouched.
    if (!FindRecord(Table::Person, chart.trimmed(), PersonDb(), 1))
        return false;
    // The fields below are read from the table's buffer, which holds the record FindRecord found.
    const RecordBuffer &person = Buffer(Table::Person);
    head.name = person.text(QStringLiteral("Nm"));
    head.address1 = person.text(QStringLiteral("Addr1"));
    head.address2 = person.text(QStringLiteral("Addr2"));
    head.telephone = person.text(QStringLiteral("Tel"));
    // Some patient records keep the resident numbers with their dash; the fields and decoders take the digits.
    head.residentNumber = residentDigits(person.text(QStringLiteral("Id")));
    head.insurerCode = person.text(QStringLiteral("Jh5"));
    head.insurerName = person.text(QStringLiteral("JhNm5"));
    head.cardNumber = person.text(QStringLiteral("JhId5"));
    head.insuredName = person.text(QStringLiteral("Pnm5"));
    head.insuredResident = residentDigits(person.text(QStringLiteral("PId")));
    head.insuranceClass = person.text(QStringLiteral("Gb1"));
    // Age and sex are taken on the issue date; birth is replaced only by a valid date, so an
    // undecodable number keeps the head's earlier birth.
    const ResidentInfo info = decodeResidentNumber(head.residentNumber, issueDate);
    head.sex = info.sex;
    head.age = info.age;
    if (info.birth.isValid())
        head.birth = info.birth;
    return true;
}

QString listDatabase(int year)
{
    // Any year other than a four-digit one gives no file name.
    if (year < 1000 || year > 9999)
        return {};
    // E.g. 2024 gives the list prefix followed by "2024.mdb".
    return ListDbPrefix() + QString::number(year) + QStringLiteral(".mdb");
}

QString chartDatabase(const QString &date)
{
    // Accepts "2026-03" or "2026-03-15" and "202603" or "20260315"; both spellings give the prefix
    // plus "2603".
    static const QRegularExpression dashed(QStringLiteral(R"(^(\d{4})-(\d{2})(-\d{2})?$)"));
    static const QRegularExpression plain(QStringLiteral(R"(^(\d{4})(\d{2})(\d{2})?$)"));
    QRegularExpressionMatch match = dashed.match(date.trimmed());
    if (!match.hasMatch())
        match = plain.match(date.trimmed());
    // When neither pattern matches, the month stays 0 and the result is empty, just as for a month
    // of "13".
    const int month = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (month < 1 || month > 12)
        return {};
    // Only the last two digits of the year go into the name.
    return ChartDbPrefix() + match.captured(1).mid(2) + match.captured(2);
}

QVector<Visit> LoadVisitHistory(const QString &chart)
{
    QVector<Visit> visits;
    const int thisYear = Clock::today().year();
    // When the start year lies after this year the loop never runs and the list is empty.
    for (int year = Setup::HistoryStartYear(); year <= thisYear; ++year) {
        // A year without a list fails to open (never creating one) and is skipped; asking first would look the
        // file up twice.
        const QString file = listDatabase(year);
        Database db;
        Query query(db);
        // Hidden visits (tn4 = 1) are left out. Each year comes in ascending date order, and years
        // are read in ascending order, so the whole list runs oldest first.
        if (!db.open(file, Database::Mode::ReadOnly)
            || !query.exec(QStringLiteral("select code,ymd,sprice,dc,mprice,hprice,iprice,gb1,ascode,tprice,gb3,tn1,"
                                          "tn2,tn4 from list where code = ? and tn4 <> 1 order by ymd asc"),
                           {chart.trimmed()}))
            continue;
        // By position, in the statement's order: a patient of ten years has hundreds of visits.
        while (query.next()) {
            const QString ymd = query.text(1);
            Visit visit;
            // "20260305" becomes "2026-03-05", the dashed form that LatestVisitMonth and
            // Visit.date expect.
            visit.date = ymd.left(4) + u'-' + ymd.mid(4, 2) + u'-' + ymd.mid(6, 2);
            visit.sprice = query.value(2).toLongLong();
            visit.dc = query.value(3).toLongLong();
            visit.mprice = query.value(4).toLongLong();
            visit.hprice = query.value(5).toLongLong();
            visit.iprice = query.value(6).toLongLong();
            visit.gb1 = query.value(7).toInt();
            visit.ascode = query.text(8);
            visit.tprice = query.value(9).toLongLong();
            visit.gb3 = query.value(10).toInt();
            visit.tn1 = query.value(11).toInt();
            visit.tn2 = query.value(12).toInt();
            visits.append(visit);
        }
    }
    return visits;
}

QVector<ChartDiagnosis> LoadChartDiagnoses(const QString &chart, const QString &chartMonthDate, int lines,
                                           bool chartNames, bool stopAtBlank)
{
    QVector<ChartDiagnosis> diagnoses;
    const QString file = chartDatabase(chartMonthDate);
    const QString trimmed = chart.trimmed();
    // A date that gives no chart file, or a blank chart, yields an empty list without any lookup.
    if (file.isEmpty() || trimmed.isEmpty())
        return diagnoses;
    // The "^02" record is tried first; "^01" is read only when there is no "^02" record.
    if (!FindRecord(Table::ChartDis, trimmed + QStringLiteral("^02"), file, 1)
        && !FindRecord(Table::ChartDis, trimmed + QStringLiteral("^01"), file, 1))
        return diagnoses;
    const RecordBuffer &record = Buffer(Table::ChartDis);
    // At most 12 lines are read however many are asked for, and zero or fewer gives none.
    for (int i = 1; i <= std::min(lines, 12); ++i) {
        const QString code = record.text(QStringLiteral("Code%1").arg(i)).toUpper();
        // With stopAtBlank a blank code ends the list; without it the blank line is kept, and its
        // name comes out empty either way.
        if (code.isEmpty() && stopAtBlank)
            break;
        diagnoses.append({code, chartNames ? record.text(QStringLiteral("Nm%1").arg(i)) : QString()});
    }
    if (!chartNames) {
        // Each code opens the disease table afresh through DiseaseName.
        for (ChartDiagnosis &diagnosis : diagnoses)
            diagnosis.name = DiseaseName(diagnosis.code);
    }
    return diagnoses;
}

QString DiseaseName(const QString &code)
{
    const QString key = code.trimmed().toUpper();
    if (key.isEmpty())
        return {};
    Database db;
    TableRecordSet dis(db);
    // When the disease database or its table cannot be opened, the name is empty.
    if (!db.open(DisDb(), Database::Mode::ReadOnly) || !dis.open(QStringLiteral("dis")))
        return {};
    // The standard code index is searched first, then the clinic's own "mycode" index; the first
    // hit gives its trimmed "nmk".
    if ((dis.setIndex(QStringLiteral("code")) && dis.seek(key))
        || (dis.setIndex(QStringLiteral("mycode")) && dis.seek(key)))
        return dis.value(QStringLiteral("nmk")).toString().trimmed();
    return {};
}

QString LatestVisitMonth(const QString &issueDate, const QVector<Visit> &visits)
{
    // Scans from the end because the list runs oldest first; a date that is not ten characters
    // after trimming is skipped.
    for (auto visit = visits.crbegin(); visit != visits.crend(); ++visit) {
        if (visit->date.trimmed().size() == 10)
            return visit->date.left(4) + visit->date.mid(5, 2);
    }
    // E.g. an issue date of "20260315" gives "202603".
    return issueDate.left(6);
}

} // namespace qam
