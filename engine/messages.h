// messages.h: the numbered built-in texts of the program and the user's locale.
// Every text the program shows or takes as a default is a message fetched by number
// with GS. The built-in texts are Czech; at start-up a catalog of the user's language
// may replace them (SetupEditorLocale). Some messages are byte tables, not texts:
// 2159 and 3000-3040 (the code pages).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/records.h"

struct Locale;
struct MessageCatalog;

struct AppMessage {
    uint32_t number;
    const char *text;       // zero-terminated, in the editor's code page
};

constexpr int MAIN_APP_STRINGS = 515;

// The table in force, ascending by number; filled on first use of GS.
extern std::vector<AppMessage> MainAppString;

extern Locale *Country;              // the opened locale, null without one
extern MessageCatalog *Language;     // the opened main catalog, null when none
extern MessageCatalog *Catalog;      // the opened GUI catalog of the dialog texts, null when none
extern int LocaleAvail;              // the locale and its catalogs can be used

// The text attributes of the fallback document font and of the program's screen font,
// filled from the preferences and the messages before the fonts are opened.
constexpr int FONT_NAME_BYTES = 32;
extern char topazname[FONT_NAME_BYTES], qvttopazname[FONT_NAME_BYTES];
extern TextAttr topaz, qvttopaz;

// Builds MainAppString from the built-in texts once; later calls do nothing.
void InitMessages();
// The text of a message; "" for a number the table does not hold.
const char *GS(uint32_t number);
// The built-in text of a message, whatever a catalog replaced; "" when absent.
const char *BuiltInText(uint32_t number);

// Opens the locale and the main catalog after the preferences are read, replaces the
// texts, fills the empty name and size preferences and localises the GUI texts.
// Returns 1.
int SetupEditorLocale();
// Closes the GUI catalog, the main catalog and the locale; the built-in texts are in
// force again afterwards.
void FreeLocale();
