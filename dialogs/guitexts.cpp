// The dialog texts: built in, localised once from the GUI catalog, and the label arrays
// filled from them.
#include "dialogs/guitexts.h"

#include <string>

#include "platform/codepage.h"
#include "platform/locale.h"

extern const GuiTextData builtin_gui_texts[];
extern const int builtin_gui_text_count;
extern const uint16_t gui_array_texts[kGuiArrays][kGuiArrayRoom];

AppString AppStrings[kGuiTexts];
const char *GUIArray[kGuiArrays][kGuiArrayRoom];

namespace {

std::string built_in[kGuiTexts];     // the built-in texts in the code page
std::string in_force[kGuiTexts];     // what AppStrings points to
bool ready = false;

void FillArrays()
{
    for (int a = 0; a < kGuiArrays; a++) {
        int n = 0;
        for (; n < kGuiArrayRoom - 1 && gui_array_texts[a][n]; n++) GUIArray[a][n] = AppStrings[gui_array_texts[a][n]].text;
        GUIArray[a][n] = nullptr;
    }
}

// The built-in texts, once.
void Ready()
{
    if (ready) return;
    ready = true;
    for (int i = 0; i < builtin_gui_text_count; i++)
        if (builtin_gui_texts[i].number < uint32_t(kGuiTexts))
            built_in[builtin_gui_texts[i].number] = Utf8ToCodePage(builtin_gui_texts[i].utf8);
    for (int i = 0; i < kGuiTexts; i++) {
        in_force[i] = built_in[i];
        AppStrings[i] = {uint32_t(i), in_force[i].c_str()};
    }
    FillArrays();
}

}  // namespace

const char *GuiText(uint32_t number)
{
    Ready();
    return number > 0 && number < uint32_t(kGuiTexts) ? AppStrings[number].text : "";
}

int SetupLocale(int useSystemLanguage, Locale *locale, const char *catalogName, const char *builtInLanguage,
                const char *language, uint32_t version)
{
    Ready();
    // 1. Without the locale nothing is opened. Following the system, its languages decide;
    //    else the language asked for, then the system's.
    if (locale && version <= 0xFFFF) {
        const uint16_t v = uint16_t(version);
        if (useSystemLanguage) Catalog = OpenCatalog(locale, catalogName, builtInLanguage, nullptr, v);
        else {
            Catalog = OpenCatalog(locale, catalogName, builtInLanguage, language, v);
            if (!Catalog) Catalog = OpenCatalog(locale, catalogName, builtInLanguage, nullptr, v);
        }
    }
    // 2. Every text from the catalog where it has one (copied, so that the table outlives it).
    for (int i = 0; i < kGuiTexts; i++) {
        in_force[i] = Catalog ? GetCatalogStr(Catalog, uint32_t(i), built_in[i].c_str()) : built_in[i];
        AppStrings[i].text = in_force[i].c_str();
    }
    // 3. The label arrays from the texts now in force.
    FillArrays();
    return 1;
}
