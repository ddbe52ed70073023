// glue.h: the editor's side of the spelling engine.
#pragma once

// Stops the engine (mode 0) or starts it for dictionary hyphenation (1) or for
// spelling and hyphenation (2).
void InitSpeller(int mode);

// Non-zero while the engine runs (the mode it was started in).
extern int SpellerInit;

struct Document;
struct Location;
// Checks the text from start (null: the text's start) to end (null: the start's
// paragraph end quietly, the text's end interactively). Quietly: non-zero when
// misspelt words were found; with correct: non-zero when a word was replaced.
int CheckSpelling(Document *doc, Location *start, Location *end, int interactive, int correct);
