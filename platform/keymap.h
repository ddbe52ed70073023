// keymap.h: keyboard layouts. The layouts that an outside keyboard program would
// install are applied inside the program.
#pragma once

// Makes the named layout ("ceska_normal", "ceska_CAPS", "ceska_amater") the one
// typed text goes through. Returns false when it cannot be applied.
bool ApplyKeymapLayout(const char *name);
// Goes back to the layout in force when the program started, when one was noted.
void RestoreStartKeymap();

// Test switch: while set, ApplyKeymapLayout fails.
void SetKeymapFailure(bool fail);
