/*
 * Runs the ledger command: it checks the command line, loads the clinic's setup for --root, reads
 * the certificates issued between --from and --to, and either prints them as text or writes them
 * as CSV. --from and --to are the options AddBackupOptions registers, shared with backup and
 * restore. Exit codes are 0 when done, 1 for an unreadable setup or archive or an unwritten file,
 * and 2 for a wrong command line.
 */
#include "QamdbLedger.h"

#include "core/SetupLoader.h"
#include "core/archive/IssueLedger.h"
#include "data/engine/ClinicPaths.h"

#include <QCommandLineParser>
#include <QDate>
#include <QSaveFile>
#include <QTextStream>

namespace qam {

namespace {
const QString csvOption = QStringLiteral("csv");
const QString cp949Option = QStringLiteral("cp949");

// A day typed as "YYYY-MM-DD"; an invalid date for anything else.
QDate day(const QString &text)
{
    // Surrounding spaces are trimmed; anything not in ISO form, or an impossible day, gives an
    // invalid QDate, which the command answers with its usage line.
    return QDate::fromString(text.trimmed(), Qt::ISODate);
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // QSaveFile replaces the target only on a successful commit, so a failed or short write leaves
    // any existing file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
} // namespace

void AddLedgerOptions(QCommandLineParser &parser)
{
    parser.addOption({csvOption, QStringLiteral("ledger: 발급대장을 회계용 CSV 파일로 씁니다 (UTF-8, BOM 포함)."),
                      QStringLiteral("FILE")});
    parser.addOption({cp949Option, QStringLiteral("ledger: CSV 파일을 한글 완성형 코드(CP949)로 씁니다.")});
}

int RunLedgerCommand(const QCommandLineParser &parser, QTextStream &out)
{
    if (parser.positionalArguments() != QStringList{QStringLiteral("ledger")})
        return -1;
    const QDate from = day(parser.value(QStringLiteral("from")));
    const QDate to = day(parser.value(QStringLiteral("to")));
    if (!parser.isSet(QStringLiteral("root")) || !from.isValid() || !to.isValid()) {
        out << "qamdb ledger --root DIR --from 연-월-일 --to 연-월-일 [--csv FILE] [--cp949]" << Qt::endl;
        return 2;
    }
    // Equal days are allowed and give a one-day ledger; only a start after the end is refused.
    if (from > to) {
        out << "시작일이 끝날보다 늦습니다: " << from.toString(Qt::ISODate) << " ~ " << to.toString(Qt::ISODate) << Qt::endl;
        return 2;
    }
    ClinicPaths::setRoot(parser.value(QStringLiteral("root")));
    if (!LoadSetup())
        return 1;
    const IssueLedger ledger = LoadIssueLedger(from, to);
    if (!ledger.error.isEmpty()) {
        out << ledger.error << Qt::endl;
        return 1;
    }
    if (!parser.isSet(csvOption)) {
        out << IssueLedgerText(ledger) << Qt::flush;
        return 0;
    }
    const LedgerEncoding encoding = parser.isSet(cp949Option) ? LedgerEncoding::Cp949 : LedgerEncoding::Utf8WithBom;
    const QString path = parser.value(csvOption);
    QString error;
    if (!writeFile(path, IssueLedgerCsv(ledger, encoding), &error)) {
        out << "발급대장을 쓰지 못했습니다: " << path << ": " << error << Qt::endl;
        return 1;
    }
    out << QStringLiteral("발급대장을 썼습니다: %1 (%2건)").arg(path).arg(ledger.lines.size()) << Qt::endl;
    return 0;
}

} // namespace qam
