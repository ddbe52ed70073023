// codepage_messages.h: the data messages of the main message table, generated with the
// code-page tables by tools/codepages.py. Each is a zero-terminated byte string:
//   2159         one byte per button of the code-page question (message 2128): its code page plus 1
//   3000         the catalog's default code page plus 1
//   3001 + n     export to code page n (n = 0..7): the editor's bytes 0xA0..0xFF, 96 entries
//   3017 + n     import from code page n: foreign bytes 0x80..0xFF, 128 entries
//   3040         into the speller's code page, as an export table
// An empty table means no translation; no entry is 0, so a table never ends early.
#pragma once
#include <cstdint>

struct MessageData { uint32_t number; const char *bytes; };

extern const MessageData codepage_messages[];   // ascending by number
extern const int codepage_message_count;
