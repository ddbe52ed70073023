// macro.h: the macro recorder.
#pragma once
#include <cstdint>

struct Document;

// Ends the script being recorded for the document.
void StopMacroRecord(Document *doc);
// Appends the script line of one command record: the code it arrived with, its
// numeric result and its string argument. Nothing while the document is not recording.
void AddMacroCommand(Document *doc, uint32_t code, int32_t value, const char *text);
