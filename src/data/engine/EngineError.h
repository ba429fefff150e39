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
// The clinic's database server did not answer: it is down, unreachable, or the connection broke.
constexpr int ServerUnreachable = 3151;
// The connection broke after COMMIT was sent and the server did not answer again in time: whether the write was
// kept is not known until the server is back.
constexpr int CommitUnconfirmed = 3152;
} // namespace EngineErrorNumber

// An error that is the server's absence rather than the data's: its message already says all there is to say.
inline bool isServerUnreachable(int number)
{
    return number == EngineErrorNumber::ServerUnreachable || number == EngineErrorNumber::CommitUnconfirmed;
}

} // namespace qam
