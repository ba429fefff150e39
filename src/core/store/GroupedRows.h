#pragma once

#include <QString>
#include <optional>

namespace qam {

// Rows filed under a code within a group, keyed by the two joined with "^": the certificate windows' phrase list
// and the favourite collections of diseases and fee items. The windows edit them in place, so an edit may move a
// row to a new key.
struct GroupedRow {
    QString code;
    QString group; // "*" for a group's heading
    QString name;
    std::optional<int> department; // written to Kwa when given
};

struct GroupedTable {
    QString databasePath;
    int table = 0; // catalogue number
    QString tableName;
    bool groupFirst = false; // key group^code (phrases) rather than code^group (collections)

    QString key(const QString &code, const QString &group) const;
};

// Stores an edited row in one transaction: the row under its old key is removed when code or group changed (and
// the old code was not blank), and the row is written under its new key when code and group are both given.
// Returns the error number (0 on success); nothing changes on an error. The caller then takes `edited` as the
// row's stored key, so a second rename removes this one (no orphan rows).
int SaveGroupedRow(const GroupedTable &table, const GroupedRow &old, const GroupedRow &edited);

} // namespace qam
