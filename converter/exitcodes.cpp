// Exit codes: the results are message numbers up to 2157, and a process passes on only
// 8 bits of its exit status, so each result travels as a small code. The editor holds
// the same table to turn the code back into its message.
#include "converter/fmtconv.h"

namespace fmtconv {

namespace {

struct ExitCode { int result; int code; };
const ExitCode kExitCodes[] = {
    {0, 0},
    {kOutOfMemory, 1},
    {kWriteFailed, 2},
    {kCannotOpen, 3},
    {kReadFailed, 4},
    {kWrongArguments, 5},
    {kUnknownType, 6},
};

}  // namespace

int ExitCodeOfResult(int result)
{
    for (const ExitCode &e : kExitCodes) {
        if (e.result == result) return e.code;
    }
    // Every result is in the table; anything else must still not read as success.
    return ExitCodeOfResult(kReadFailed);
}

}  // namespace fmtconv
