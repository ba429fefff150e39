#pragma once

#include <QString>

namespace qam {

// The configuration database: "setup.mdb" in the clinic's root unless a setting names another file.
QString setupDatabasePath();
void setSetupDatabasePath(const QString &configuredPath);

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
