#pragma once

#include "GroupedRows.h"

#include <QString>
#include <QVector>

namespace qam {

// The certificate windows' phrase list: table "sel" of the certificate database, keyed group + "^" + code.
struct Phrase {
    QString code;
    QString group; // "*" for a group heading
    QString text;
};

// The phrase table, keyed group^code.
GroupedTable phraseTable();

// Every phrase, sorted by code.
QVector<Phrase> LoadPhrases();

// Stores an edited phrase row in one transaction: the row under its old key is removed when code or group
// changed (and the old code was not blank), and the row is written under its new key when code and group are
// both given. Returns the error number (0 on success); nothing changes on an error.
int SavePhraseRow(const Phrase &old, const Phrase &edited);

} // namespace qam
