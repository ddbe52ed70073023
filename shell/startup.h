// startup.h: what start-up sets up for the whole run.
#pragma once
#include "engine/records.h"

extern int LocaleAvail;              // the locale and its catalogs can be used
extern int16_t StartupDone;          // 1 from the end of start-up until shut-down begins

// The text attributes of the fallback document font and of the program's screen font,
// filled from the preferences and the messages before the fonts are opened.
constexpr int FONT_NAME_BYTES = 32;
extern char topazname[FONT_NAME_BYTES], qvttopazname[FONT_NAME_BYTES];
extern TextAttr topaz, qvttopaz;
