/*
 * Keeps a list of calls behind one flag: both RecordCall overloads append only while it is set,
 * and starting or stopping empties the list, so read RecordedCalls before stopping.
 */
#include "platform/standin.h"

namespace {
bool recording = false;

std::vector<std::string> &Calls()
{
    static std::vector<std::string> calls;
    return calls;
}
}  // namespace

void RecordCall(const char *what)
{
    if (recording) Calls().emplace_back(what);
}

void RecordCall(const std::string &what)
{
    if (recording) Calls().push_back(what);
}

bool RecordingCalls() { return recording; }

void StartRecordingCalls()
{
    Calls().clear();
    recording = true;
}

void StopRecordingCalls()
{
    recording = false;
    Calls().clear();
    Calls().shrink_to_fit();
}

const std::vector<std::string> &RecordedCalls() { return Calls(); }
