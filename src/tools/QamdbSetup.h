#pragma once

#include <QStringList>

class QTextStream;

// qamdb setup list | get CODE | set CODE VALUE: the clinic's configuration without an SQL tool. Exit code 0, 1
// when it cannot be read or written, 2 for a wrong command line.
int runSetupCommand(const QStringList &arguments, QTextStream &out);
