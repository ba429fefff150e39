#pragma once

#include <QString>

namespace qam {

// The current error of a database handle. Operations set it instead of throwing; callers that write clear it
// first, run every step, and treat a number above 0 as failure. Numbers of our own follow the classic engine's
// numbering so that messages a clinic already knows keep their numbers; errors of SQLite itself carry SQLite's
// result code.
struct EngineError {
    int number = 0;
    QString description;

    bool isSet() const { return number != 0; }
};

namespace EngineErrorNumber {
// SQLite's result code for a refused access, which the server's refusal of a table or schema to the role also
// carries.
constexpr int PermissionDenied = 3;
constexpr int Overflow = 6;
constexpr int NoCurrentRecord = 3021;
constexpr int FileNotFound = 3024;
constexpr int ReadOnly = 3027;
constexpr int TableNotFound = 3078;
constexpr int FieldTooSmall = 3163;
constexpr int ItemNotFound = 3265;
constexpr int NotAnIndex = 3800;
constexpr int NotOpen = 3420;
constexpr int Unknown = 3000;
} // namespace EngineErrorNumber

} // namespace qam
