// config.h: the two files that keep the program's state between runs: the preferences file
// (the whole Prefs record behind a two-word header) and the recent-documents file (the four
// documents of the recent menu). Both lie in the program drawer's QVEData folder.
#pragma once
#include <cstdint>

struct Document;

// Program paths ("PROGDIR:" is the program drawer).
inline constexpr const char *CONFIG_PATH = "PROGDIR:QVEData/QVEditor.CONFIG.PPC";
inline constexpr const char *RECENT_PATH = "PROGDIR:QVEData/QVEditor.RecentFiles";

// The preferences file: format word 2 and version word 1, big-endian, then the record.
constexpr uint32_t CONFIG_FORMAT = 2, CONFIG_VERSION = 1, CONFIG_HEADER_BYTES = 8;

// The recent documents: slot 0 is the recent menu's working space, slots 1 to 4 are the
// file's. The file holds the four paths, then the four names, each zero-filled. A name
// holds what a document's name holds; files written with 32-byte names are still read.
constexpr int RECENT_SLOTS = 5, RECENT_PATH_BYTES = 640, RECENT_NAME_BYTES = 112, RECENT_OLD_NAME_BYTES = 32;
constexpr uint32_t RECENT_FILE_BYTES = 4 * RECENT_PATH_BYTES + 4 * RECENT_NAME_BYTES;   // 3008
extern char RecentDocsPath[RECENT_SLOTS][RECENT_PATH_BYTES];
extern char RecentDocsName[RECENT_SLOTS][RECENT_NAME_BYTES];

// Reads the preferences file into Prefs. (0, 0) at start-up: the default path, silent, the
// built-in settings on any failure. (1, 1) for the load command: asks for the file, applies
// what it read and reports failures, leaving the settings as they were. Returns 1, or 0 when
// a damaged file was met after start-up without asking (the settings are then as before).
int NactiKonfiguraci(int apply, int ask);
// Asks for the path and how much of the document's settings become the defaults, copies
// them into Prefs and writes the file (the load command's counterpart). Nothing happens
// without a document or while it edits its header or footer.
void UlozKonfiguraci(Document *doc);
// The recent-documents file into slots 1 to 4: a missing file changes nothing, a short one
// empties what it lacks.
void ReadRecentDocs();
// Slots 1 to 4 into the recent-documents file, which is replaced only when written whole.
void SaveRecentDocs();
