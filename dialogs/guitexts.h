// guitexts.h: the texts of the dialogs and their localisation from the GUI catalog.
#pragma once
#include <cstdint>

#include "engine/messages.h"   // Catalog, the open GUI catalog

struct Locale;

// Opens the GUI catalog and localises the dialog texts; returns 1. A version no
// catalog carries (32752) keeps the built-in texts.
int SetupLocale(int useSystemLanguage, Locale *locale, const char *catalogName, const char *builtInLanguage,
                const char *language, uint32_t version);
