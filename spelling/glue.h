// glue.h: the editor's side of the spelling engine.
#pragma once

// Stops the engine (mode 0) or starts it for dictionary hyphenation (1) or for
// spelling and hyphenation (2).
void InitSpeller(int mode);

// Non-zero while the engine runs (the mode it was started in).
extern int SpellerInit;
