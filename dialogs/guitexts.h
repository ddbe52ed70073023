// guitexts.h: the numbered texts of the dialogs, the label arrays of their cycle and radio
// gadgets, and their localisation from the GUI catalog.
#pragma once
#include <cstdint>

#include "engine/messages.h"   // Catalog, the open GUI catalog

struct Locale;

constexpr int kGuiTexts = 524;       // numbers 0 to 523; 0 is no text
constexpr int kGuiArrays = 60;
constexpr int kGuiArrayRoom = 11;    // the most labels of an array, and its null

struct AppString {
    uint32_t id;                     // equals the entry's index
    const char *text;                // code-page bytes
};
// The texts in force: built in, or from the catalog after SetupLocale. The texts are the
// table's own, so closing the catalog leaves them valid.
extern AppString AppStrings[kGuiTexts];
// GUIArray[n]: the labels of array n, ended by a null, filled by SetupLocale.
extern const char *GUIArray[kGuiArrays][kGuiArrayRoom];

// Opens the GUI catalog and localises AppStrings and the label arrays; returns 1. A
// version no catalog carries (32752) keeps the built-in texts. A catalog text whose
// conversions differ from the built-in one's is not taken (it serves as a format).
int SetupLocale(int useSystemLanguage, Locale *locale, const char *catalogName, const char *builtInLanguage,
                const char *language, uint32_t version);
// The text of a number; "" for 0 or a number out of range. The built-in texts are in
// force until SetupLocale runs.
const char *GuiText(uint32_t number);

// The built-in texts as the source holds them (UTF-8), and the arrays as text numbers.
struct GuiTextData {
    uint32_t number;
    const char *utf8;
};
