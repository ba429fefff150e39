#pragma once

#include <functional>

class QCommandLineParser;

namespace qam {

// qamdb's backup and restore commands:
//   qamdb backup --root DIR --to FILE             backs the clinic up into one file
//   qamdb backup --verify FILE                    checks a backup against its manifest and its databases
//   qamdb backup --scheduled                      the daily backup the machine's configuration asks for
//   qamdb restore --from FILE --root NEWDIR [--server C]
//                                                 restores a backup into a new folder (and a server's database)
void AddBackupOptions(QCommandLineParser &parser);
// Runs the command when it is "backup" or "restore": its exit code; -1 for any other. `checkClinic` is qamdb's
// check, run on a restored clinic (the current root).
int RunBackupCommand(QCommandLineParser &parser, const std::function<int()> &checkClinic);

} // namespace qam
