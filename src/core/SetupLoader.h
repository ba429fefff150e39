#pragma once

#include <QString>

namespace qam {

// The configuration database: "setup.mdb" in the clinic's root unless a setting names another file.
QString setupDatabasePath();
void setSetupDatabasePath(const QString &configuredPath);
// Reads only the setup table into the setup texts (no fees, no server): what a tool that shows the settings needs.
bool LoadSetupTable();
// Replaces the setup row of a code (1..400) in the configuration database, in one transaction; false with
// `error` set when it cannot be written.
bool WriteSetupValue(int code, const QString &value, QString *error);
// The database server this workstation's settings file names; it takes the place of the configuration's own.
void setWorkstationServer(const QString &connection);

// Reads the setup table into the setup texts (and so the database paths), then the special fee rows zx40 to zx100
// of the fee database. A missing setup database shows "'C:\QAM\SETUP.MDB'를 확인 하세요." and leaves everything
// empty; a missing fee database or table shows "'수가자료'를 확인 하세요.". The program goes on in both cases.
// Returns false when the setup table could not be read (its message already shown).
bool LoadSetup();

// The special fee rows: price generation `generation` (1..5) of fee number `fee` (40..100), read by LoadSetup.
// 0 outside those ranges or where no row was found.
double FeePrice(int fee, int generation);
double FeeGenerationStart(int fee, int generation);

} // namespace qam
