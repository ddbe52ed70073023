// prefs.h: bringing the running program in line with the preferences record.
#pragma once
#include "engine/prefs.h"

// Back to the built-in settings; with apply, fill the names the image leaves
// empty and bring the running program in line.
void Default(int apply);
// Compare Prefs with OldPrefs and re-apply what changed.
void OpravaPreferenci();

// A paragraph style held to what the paragraph, line-height and leading dialogs allow on
// the page and layout given; for styles read from files.
void LimitParaStyle(ParaStyle &s, const PageSize &page, const PageLayout &layout, uint16_t vres);
