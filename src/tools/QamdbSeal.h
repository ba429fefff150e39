#pragma once

#include <QStringList>

class QCommandLineParser;
class QTextStream;

// qamdb seal set --root DIR [--licence N] FILE | seal remove --root DIR [--licence N]: the doctor's seal printed
// over the "(인)" of the clinic's certificates. Without --licence, the seal of the clinic's doctor (the setup's
// licence number). Exit code 0 when done, 1 when refused or failed, 2 for a wrong command line.
void AddSealOptions(QCommandLineParser &parser);
int runSealCommand(const QStringList &arguments, const QCommandLineParser &parser, QTextStream &out);
