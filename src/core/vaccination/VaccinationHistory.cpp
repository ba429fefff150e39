/*
 * Reads the clinic's vaccine setup and one patient's dose dates from the vaccination database,
 * formats stored dates, and fits a print block. ReadVaccinationHistory first lists every vaccine
 * from vac_setup with maxDoses blank dates. It then looks up, for each vaccine, the vac_list row
 * keyed chart^vaccine key. The row's dates are copied onto every line whose code equals the row's
 * vcode. A failed query returns what was collected so far, with the error set.
 */
#include "VaccinationHistory.h"

#include "core/Setup.h"
#include "data/engine/Database.h"
#include "data/engine/Query.h"

#include <QRegularExpression>

namespace qam {

QString VaccineDb()
{
    return Setup::text(Setup::VaccineListDbCode);
}

// Returns true as soon as any dose date is not empty.
bool VaccineDoses::given() const
{
    for (const QString &date : dates)
        if (!date.isEmpty())
            return true;
    return false;
}

QString doseDate(const QString &stored)
{
    const QString text = stored.trimmed();
    static const QRegularExpression eightDigits(QStringLiteral("^\\d{8}$"));
    if (!eightDigits.match(text).hasMatch())
        return text;
    // Example: "20240315" becomes "2024-03-15". A value such as "2024315" fails the eight-digit
    // test and is returned trimmed but otherwise unchanged.
    return text.left(4) + u'-' + text.mid(4, 2) + u'-' + text.mid(6, 2);
}

VaccinationHistory ReadVaccinationHistory(const QString &chart)
{
    VaccinationHistory history;
    Database db;
    if (!db.open(VaccineDb(), Database::Mode::ReadOnly)) {
        history.error = db.error();
        return history;
    }
    {
        Query setup(db);
        // The clinic's setup order is the order its rows were written in.
        if (!setup.exec(QStringLiteral("select key,code,nm from vac_setup order by rowid"))) {
            history.error = db.error();
            return history;
        }
        while (setup.next())
            history.vaccines.append({setup.text(0), setup.text(1), setup.text(2), QStringList(maxDoses, QString())});
    }
    const QString code = chart.trimmed();
    // An empty chart returns every vaccine with all its dates blank.
    if (code.isEmpty() || db.error().number)
        return history;

    QString doseColumns;
    // Builds ",ymd1,...,ymd15", so in the query column 0 is vcode and column d holds dose d.
    for (int dose = 1; dose <= maxDoses; ++dose)
        doseColumns += QStringLiteral(",ymd%1").arg(dose);
    Query patient(db);
    for (const VaccineDoses &vaccine : std::as_const(history.vaccines)) {
        if (!patient.exec(QStringLiteral("select vcode") + doseColumns + QStringLiteral(" from vac_list where key = ?"),
                          {code + u'^' + vaccine.key})) {
            history.error = db.error();
            return history;
        }
        // When this patient has no row for the vaccine, its line keeps its blank dates.
        if (!patient.next())
            continue;
        QStringList dates;
        for (int dose = 1; dose <= maxDoses; ++dose)
            dates << doseDate(patient.text(dose));
        const QString vaccineCode = patient.text(0);
        // Lines are matched by vaccine code, not by setup key. Two setup entries with the same
        // code therefore share one row's dates, and a later matching row overwrites an earlier
        // one.
        for (VaccineDoses &line : history.vaccines)
            if (line.code == vaccineCode)
                line.dates = dates;
    }
    return history;
}

QVector<QStringList> vaccinationPrintLines(const QVector<QStringList> &lines, int capacity)
{
    // A capacity of zero or less gives no lines; lines that already fit are returned unchanged.
    if (lines.size() <= capacity || capacity <= 0)
        return capacity <= 0 ? QVector<QStringList>{} : lines;
    QVector<QStringList> given;
    for (const QStringList &line : lines) {
        // The first entry is the vaccine name, so only the entries after it count as doses. The
        // min keeps an empty line from starting past its end.
        const bool anyDose = std::any_of(line.begin() + std::min<qsizetype>(1, line.size()), line.end(),
                                         [](const QString &date) { return !date.trimmed().isEmpty(); });
        if (anyDose)
            given.append(line);
    }
    if (given.size() <= capacity)
        return given;
    // Example: with capacity 5 and 8 given vaccines, the first 4 are kept and the fifth line reads
    // "외 4건". With capacity 1, only the count line remains.
    const qsizetype shown = capacity - 1;
    QVector<QStringList> block = given.mid(0, shown);
    block.append({QStringLiteral("외 %1건").arg(given.size() - shown)});
    return block;
}

} // namespace qam
