#pragma once

#include <QStringList>

class QTextStream;

// qamdb key init | key export: the clinic's signing key. qamdb verify TEXT-or-FILE [--key PUBLIC]: a certificate's
// verification code checked offline against a public key, and at the clinic (--root) against its archive and
// history as well. Exit code 0 when done (a code that holds), 1 when refused or failed, 2 for a wrong command line.
int runKeyCommand(const QStringList &arguments, QTextStream &out);
int runVerifyCommand(const QString &what, const QString &keyFile, bool atClinic, QTextStream &out);
