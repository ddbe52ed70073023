// standin.h: calls into parts of the program that do not exist yet land in
// stand-ins that do nothing but record the call, so tests can see it was made.
// Nothing is kept unless a test has started recording: a running program never
// grows the list.
#pragma once
#include <string>
#include <vector>

void RecordCall(const char *what);
void RecordCall(const std::string &what);
// True while recording; a stand-in whose record is built from numbers asks first.
bool RecordingCalls();

// Test switches: starting clears what was kept and records from then on; stopping
// ends recording and clears the list.
void StartRecordingCalls();
void StopRecordingCalls();
// The calls recorded since recording started, oldest first.
const std::vector<std::string> &RecordedCalls();
