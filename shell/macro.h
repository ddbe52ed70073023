// macro.h: the macro recorder.
#pragma once

struct Document;

// Ends the script being recorded for the document.
void StopMacroRecord(Document *doc);
