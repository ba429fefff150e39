#pragma once

#include <QString>

namespace qam {

// The clinic's configuration in memory: the 400 setup texts by setup code, and the database paths named after
// their setup codes (read from the texts on use, so the two can never disagree).
namespace Setup {
constexpr int firstCode = 1;
constexpr int lastCode = 400;

QString text(int code); // trimmed; empty for a code without a row or outside 1..400
void setText(int code, const QString &value);
void clear();

enum Code : int {
    InstitutionNumber = 2, LicenceNumber = 3, BusinessNumber = 4, SpecialistNumber = 5, InstitutionName = 6,
    Address1 = 8, Address2 = 9, Telephone = 10, DoctorName = 11, Department = 12, InstitutionKind = 13,
    HistoryStart = 19, PostDbCode = 20, JohapDbCode = 21, DisDbCode = 22, MediDbCode = 23, HolidayDbCode = 24,
    SelectDbCode = 25, PersonDbCode = 26, ReserveDbCode = 27, ListDbPrefixCode = 28, ChartDbPrefixCode = 30,
    PictureDbCode = 32, VaccineListDbCode = 44, DiagnoseDbCode = 49,
    // The clinic's PostgreSQL server (a libpq connection string) when its workstations share one; empty for the
    // local database files.
    DatabaseServerCode = 390,
    // The folder the printed certificates are archived in (empty: "archive" in the clinic's root), and whether this
    // workstation shows a print preview before every print ("1"; else only on Shift+F7).
    ArchiveFolderCode = 391, PrintPreviewCode = 392,
    // Whether the staff sign in at the main menu with their user number and password ("1"; else the workstation's
    // login stands for whoever works there), and after how many idle minutes a signed-in person is signed out
    // (empty: 10; "0": never).
    StaffSignInCode = 393, StaffIdleMinutesCode = 394,
};

// The first year of the visit history: the year of setting 19 when it is a full date "YYYY-MM-DD" (exactly ten
// characters), else the current year.
int HistoryStartYear();
} // namespace Setup

inline QString PostDb() { return Setup::text(Setup::PostDbCode); }
inline QString JohapDb() { return Setup::text(Setup::JohapDbCode); }
inline QString DisDb() { return Setup::text(Setup::DisDbCode); }
inline QString MediDb() { return Setup::text(Setup::MediDbCode); }
inline QString HolidayDb() { return Setup::text(Setup::HolidayDbCode); }
inline QString SelectDb() { return Setup::text(Setup::SelectDbCode); }
inline QString PersonDb() { return Setup::text(Setup::PersonDbCode); }
inline QString ReserveDb() { return Setup::text(Setup::ReserveDbCode); }
inline QString ListDbPrefix() { return Setup::text(Setup::ListDbPrefixCode); }
inline QString ChartDbPrefix() { return Setup::text(Setup::ChartDbPrefixCode); }
inline QString DiagnoseDb() { return Setup::text(Setup::DiagnoseDbCode); }

} // namespace qam
