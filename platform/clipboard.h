// clipboard.h: clipboard.device units, each holding one IFF clip.
// Linux: a unit is the file "clip<unit>" in the private runtime folder (RuntimeFolder,
// platform/dos.h), replaced by writing a temporary file beside it and renaming it, so a
// reader sees the old clip or the new one, never half of one. Unit 0 is also the
// desktop's clipboard: a clip written to it gives its plain text (the CHRS of its FTXT
// form) to the host as UTF-8, and when the host's text has changed since (another program
// copied), reading unit 0 yields that text as a FORM FTXT in the code page.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t PRIMARY_CLIP = 0;
// The units the program may open: the shared one and one private unit a document slot.
constexpr bool ValidClipUnit(int32_t unit) { return unit == PRIMARY_CLIP || (unit >= 200 && unit <= 207); }

struct ClipboardHandle {
    int32_t unit;                // -1: a clip in memory only (MemoryClip)
    std::vector<uint8_t> data;   // the clip being read, loaded at the first read
    size_t readAt = 0;
    bool loaded = false;
};

// Null for a unit outside ValidClipUnit or when the runtime folder cannot be had.
ClipboardHandle *OpenClipboard(int32_t unit);
// A handle on no unit: reads the given bytes, and what is written to it becomes its data.
ClipboardHandle *MemoryClip(std::vector<uint8_t> bytes = {});
void CloseClipboard(ClipboardHandle *clip);
// Reads from the clip's start onwards; the count (0 at its end), or -1 when the unit's
// file exists but cannot be read. An empty unit reads as nothing.
int32_t ReadClipboard(ClipboardHandle *clip, void *buf, int32_t numBytes);
// Starts the next read at the clip's start again, with the unit's current contents.
void RewindClipboard(ClipboardHandle *clip);
// Replaces the unit's clip with the n bytes at data; 0, or -1 when it cannot be stored
// (the old clip is then kept).
int32_t WriteClipboard(ClipboardHandle *clip, const void *data, size_t n);

// The plain text of a clip: the CHRS chunks of its first FTXT form, joined, without
// zero bytes; false (and no text) when it has none or the form is broken.
bool ClipPlainText(const std::vector<uint8_t> &clip, std::string &text);
// A clip of one FORM FTXT holding text in one CHRS chunk.
std::vector<uint8_t> PlainTextClip(const std::string &text);
