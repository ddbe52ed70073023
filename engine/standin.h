// standin.h: calls into parts of the program that do not exist yet land in
// stand-ins that do nothing but record the call, so tests can see it was made.
#pragma once
#include <string>
#include <vector>

void RecordCall(const std::string &what);
std::vector<std::string> &RecordedCalls();
