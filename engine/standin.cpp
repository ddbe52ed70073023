/*
 * Keeps one process-wide list of call descriptions, in call order.
 */
#include "engine/standin.h"

std::vector<std::string> &RecordedCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

void RecordCall(const std::string &what) { RecordedCalls().push_back(what); }
