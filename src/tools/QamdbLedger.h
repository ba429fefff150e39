#pragma once

class QCommandLineParser;
class QTextStream;

namespace qam {

// qamdb ledger --root DIR --from YYYY-MM-DD --to YYYY-MM-DD [--csv FILE] [--cp949]: the certificates printed over
// the period, as a table with its totals, or as a CSV file for the clinic's accountant (UTF-8 with a BOM, or the
// Korean code page for older spreadsheets).
void AddLedgerOptions(QCommandLineParser &parser);
// Runs the command when it is "ledger": its exit code (0, 1 when the archive cannot be read or the file written,
// 2 for a wrong command line); -1 for any other command.
int RunLedgerCommand(const QCommandLineParser &parser, QTextStream &out);

} // namespace qam
