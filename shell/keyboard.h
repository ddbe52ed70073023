// keyboard.h: the keyboard mapper: key messages of document windows become command codes
// through fixed tables chosen by the cursor-key scheme, and function keys may call up a
// named paragraph style bound to them.
#pragma once
#include <cstdint>

struct CommandRecord;
struct Document;
struct NamedParaStyle;

// Sets Command of a key record (IDCMP_RAWKEY or IDCMP_VANILLAKEY). A record whose Target
// is not the document window keeps 12200 (beep). The Help key over a toolbar gadget makes
// the record a help request for that gadget (Class gains IDCMP_MENUHELP).
void KeeCommand(CommandRecord *rec);

// For F1 to F10 (raw codes 80 to 89): the first named paragraph style of the document bound
// to that key with the qualifier's Alt, Ctrl and Shift; null for none or any other key.
NamedParaStyle *TestKeyNPS(Document *doc, uint16_t rawKey, uint16_t qualifier);
