#pragma once

#include <QString>

namespace qam::demo {

// How much a generated clinic holds.
struct DemoSize {
    int patients = 0;
    int listYears = 0;     // yearly reception lists, ending with the current year
    int visitsPerYear = 0;
    int chartMonths = 0;   // monthly chart databases, ending with the current month
    int certificates = 0;
    int roadsPerArea = 25; // road-address post codes of each area of the fictitious content
    int feeItems = 3000;   // generated fee items, beside the content's own

    static DemoSize standard(); // the demo clinic a new user starts on
    static DemoSize large();    // the clinic the benchmarks run on
};

// Creates a complete fictitious clinic under `root`: "setup.mdb" with every setting (paths inside the folder,
// written the way a clinic's configuration writes them), the patient master, reception lists, monthly charts,
// code tables, certificates, phrases, appointments, holidays, users and vaccinations. All data is made up and
// follows from the seed and today's date. Fails, with `error` set, when `root` already holds a clinic.
bool createDemoClinic(const QString &root, const DemoSize &size, QString *error, unsigned seed = 1998);

// Gives the clinic in `root` its signing key, so that its certificates print with their verification codes; the
// demo a user starts is made with one, the tests' clinics without.
bool createSigningKey(const QString &root, QString *error);

// Whether `root` holds a clinic (its setup database).
bool clinicExists(const QString &root);

// The configured paths of a demo clinic, relative to its root as "c:\qam\...".
namespace DemoPaths {
inline constexpr char setup[] = "setup.mdb";
inline constexpr char person[] = "c:\\qam\\db\\Person.mdb";
inline constexpr char diagnose[] = "c:\\qam\\db\\Diagnose.mdb";
inline constexpr char dis[] = "c:\\qam\\db\\Dis.mdb";
inline constexpr char listPrefix[] = "c:\\qam\\db\\List";
inline constexpr char chartPrefix[] = "c:\\qam\\chart\\Cht";
} // namespace DemoPaths

} // namespace qam::demo
