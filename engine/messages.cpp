// messages.cpp: the message table, and setting up the user's locale at start-up.
#include "engine/messages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/codepage_messages.h"
#include "engine/prefs.h"
#include "engine/viewhooks.h"
#include "platform/codepage.h"
#include "platform/locale.h"
#include "platform/utility.h"

extern const MessageData builtin_texts[];   // message_texts.cpp, UTF-8
extern const int builtin_text_count;

std::vector<AppMessage> MainAppString;
Locale *Country = nullptr;
MessageCatalog *Language = nullptr;
MessageCatalog *Catalog = nullptr;
int LocaleAvail = 1;                 // until start-up finds otherwise
char topazname[FONT_NAME_BYTES] = "topaz.font";
char qvttopazname[FONT_NAME_BYTES] = "QVEditor.font";
TextAttr topaz = {topazname, 8, 0, FPF_ROMFONT};
TextAttr qvttopaz = {qvttopazname, 10, 0, FPF_DISKFONT};

namespace {

const char kMainCatalog[] = "QVEditor.catalog";
const char kGuiCatalog[] = "QVEditor_GUI.catalog";
constexpr uint16_t kCatalogVersion = 2;
constexpr uint32_t kNoCatalogVersion = 32752;   // no catalog carries it: the GUI keeps its texts
constexpr unsigned kMinFontSize = 4, kMaxFontSize = 320;   // what the font requester offers
constexpr unsigned kCodePages = 8;              // code pages 0-7 of the tables

// The built-in texts in the code page, one for each entry of MainAppString.
std::vector<std::string> builtIn;
bool initialised = false;

bool IsData(uint32_t number) { return number == 2159 || (number >= 3000 && number <= 3040); }

int IndexOf(uint32_t number)
{
    InitMessages();
    // The table is ascending and every number stands once: a binary search finds
    // the same entry the walk from the first would, without the walk.
    auto it = std::lower_bound(MainAppString.begin(), MainAppString.end(), number,
                               [](const AppMessage &m, uint32_t n) { return m.number < n; });
    return it != MainAppString.end() && it->number == number ? int(it - MainAppString.begin()) : -1;
}

void RestoreBuiltIn(int i)
{
    if (i >= 0) MainAppString[size_t(i)].text = builtIn[size_t(i)].c_str();
}

void Complain(uint32_t number, const char *why)
{
    std::fprintf(stderr, "QVEditor: catalog %s: message %u ignored: %s\n",
                 CodePageToUtf8(Language->Path.c_str()).c_str(), number, why);
}

// A byte table of a catalog that the code-page choice can use without reading past
// its end: a default code page 0-7, and per button of message 2128 a code page 0-7.
bool DataFits(uint32_t number, const char *bytes)
{
    size_t n = std::strlen(bytes);
    if (number == 3000) return n >= 1 && uint8_t(bytes[0]) >= 1 && uint8_t(bytes[0]) <= kCodePages;
    if (number == 2159) {
        for (size_t i = 0; i < n; i++)
            if (uint8_t(bytes[i]) < 1 || uint8_t(bytes[i]) > kCodePages) return false;
    }
    return true;
}

size_t Buttons(const char *text) { return size_t(std::count(text, text + std::strlen(text), '|')) + 1; }

// Step 3: every message takes the catalog's string, the built-in text staying where
// the catalog has none or one that does not fit its use. A text that is a format keeps
// the built-in one unless the catalog's asks for the same arguments in the same order.
void ReplaceTexts()
{
    for (size_t i = 0; i < MainAppString.size(); i++) {
        uint32_t number = MainAppString[i].number;
        if (!IsData(number)) {
            // The catalog's text only with the built-in text's conversions (GetCatalogStr).
            MainAppString[i].text = GetCatalogStr(Language, number, builtIn[i].c_str());
        } else if (const char *bytes = FindCatalogStr(Language, number)) {
            if (DataFits(number, bytes)) MainAppString[i].text = bytes;
            else Complain(number, "its code-page numbers are out of range");
        }
    }
    // The code-page question needs one code page per button.
    int buttons = IndexOf(2128), pages = IndexOf(2159);
    if (buttons >= 0 && pages >= 0 &&
        Buttons(MainAppString[size_t(buttons)].text) != std::strlen(MainAppString[size_t(pages)].text)) {
        Complain(2159, "its code pages do not match the buttons of message 2128");
        RestoreBuiltIn(buttons);
        RestoreBuiltIn(pages);
    }
}

// The text of a message when it has at most max bytes; else the built-in text when
// that fits (a catalog's text is refused, not cut), else null.
const char *Fitting(uint32_t number, size_t max)
{
    const char *text = GS(number);
    if (std::strlen(text) <= max) return text;
    std::fprintf(stderr, "QVEditor: message %u is longer than %zu bytes; the built-in text is used\n", number, max);
    text = BuiltInText(number);
    return std::strlen(text) <= max ? text : nullptr;
}

// A font size from a message: its number, or the built-in message's when that one is
// not a size.
uint16_t FontSize(uint32_t number)
{
    for (const char *text : {GS(number), BuiltInText(number)}) {
        char *end;
        unsigned long size = std::strtoul(text, &end, 10);
        if (end != text && *end == '\0' && size >= kMinFontSize && size <= kMaxFontSize) return uint16_t(size);
    }
    return 0;
}

// Copies a fitting message into an empty field of bytes bytes.
void FillEmpty(char *field, size_t bytes, uint32_t number, size_t max)
{
    if (field[0]) return;
    if (const char *text = Fitting(number, std::min(max, bytes - 1))) std::strcpy(field, text);
}

// Step 4: the fallback font, the default and screen fonts, drawer and pattern.
void FillDefaults()
{
    const char *fallback = Fitting(10, 30);
    size_t len = fallback ? std::strlen(fallback) : 0;
    if (len > 5 && Stricmp(fallback + len - 5, ".font") == 0) {
        std::strcpy(topazname, fallback);
        topaz.flags = uint8_t((topaz.flags & ~FPF_ROMFONT) | FPF_DISKFONT);
    }
    if (!Prefs.DefaultFont.name[0]) {
        FillEmpty(Prefs.DefaultFont.name, sizeof Prefs.DefaultFont.name, 16, 30);
        if (uint16_t size = FontSize(17)) Prefs.DefaultFont.desc.ysize = size;
    }
    GeneralPrefs &g = Prefs.general;
    if (!g.ScreenFontName[0]) {
        FillEmpty(g.ScreenFontName, sizeof g.ScreenFontName, 11, sizeof g.ScreenFontName - 1);
        if (uint16_t size = FontSize(12)) g.ScreenFontSize = size;
    }
    // The program's screen font is the screen font of the preferences.
    std::memcpy(qvttopazname, g.ScreenFontName, std::min(sizeof qvttopazname, sizeof g.ScreenFontName));
    qvttopazname[sizeof qvttopazname - 1] = '\0';
    qvttopaz.ysize = g.ScreenFontSize;
    FillEmpty(Prefs.LastDrawer, sizeof Prefs.LastDrawer, 14, 640);
    FillEmpty(Prefs.LastPattern, sizeof Prefs.LastPattern, 15, 64);
}

}  // namespace

void InitMessages()
{
    if (initialised) return;
    initialised = true;

    // 1. The texts in the code page and the byte tables as they stand; every code-page
    //    table number has a table, empty (no translation) where none is built in.
    std::vector<std::pair<uint32_t, std::string>> all;
    for (int i = 0; i < builtin_text_count; i++)
        all.emplace_back(builtin_texts[i].number, Utf8ToCodePage(builtin_texts[i].bytes));
    for (int i = 0; i < codepage_message_count; i++)
        all.emplace_back(codepage_messages[i].number, codepage_messages[i].bytes);
    for (uint32_t n = 3000; n <= 3040; n++)
        if (std::none_of(all.begin(), all.end(), [n](const auto &m) { return m.first == n; })) all.emplace_back(n, "");

    // 2. In ascending order; the table points into the kept texts.
    std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    builtIn.clear();
    for (auto &m : all) builtIn.push_back(std::move(m.second));
    MainAppString.clear();
    for (size_t i = 0; i < all.size(); i++) MainAppString.push_back({all[i].first, builtIn[i].c_str()});
}

const char *GS(uint32_t number)
{
    int i = IndexOf(number);
    return i < 0 ? "" : MainAppString[size_t(i)].text;
}

const char *BuiltInText(uint32_t number)
{
    int i = IndexOf(number);
    return i < 0 ? "" : builtIn[size_t(i)].c_str();
}

int SetupEditorLocale()
{
    InitMessages();
    if (Country || Language) FreeLocale();
    const std::string czech = Utf8ToCodePage("čeština");
    const LocalePrefs &lp = Prefs.locale;
    char chosen[sizeof lp.LanguageName + 1] = {};
    std::memcpy(chosen, lp.LanguageName, sizeof lp.LanguageName);
    const char *language = chosen[0] ? chosen : nullptr;
    bool follow = lp.FollowLocale != 0;
    bool builtInChosen = !follow && Stricmp(chosen, czech.c_str()) == 0;

    // 1. The locale: the one the language preferences name, else the system's.
    if (LocaleAvail) {
        if (!follow && language) Country = OpenLocale(language);
        if (!Country) Country = OpenLocale(nullptr);
    }

    // 2. The main catalog, unless the built-in language is chosen.
    if (LocaleAvail && !builtInChosen) {
        if (!follow && language) Language = OpenCatalog(Country, kMainCatalog, czech.c_str(), language, kCatalogVersion);
        if (!Language) Language = OpenCatalog(Country, kMainCatalog, czech.c_str(), nullptr, kCatalogVersion);
    }

    // 3. The catalog's texts replace the built-in ones until shut-down.
    if (Language) ReplaceTexts();

    // 4. Defaults from messages.
    FillDefaults();

    // 5. The GUI texts.
    uint32_t version = (!LocaleAvail || builtInChosen) ? kNoCatalogVersion : kCatalogVersion;
    viewHooks.setupLocale(follow, LocaleAvail ? Country : nullptr, kGuiCatalog, czech.c_str(), chosen, version);
    return 1;
}

void FreeLocale()
{
    if (!LocaleAvail) return;
    if (Catalog) {
        CloseCatalog(Catalog);
        Catalog = nullptr;
    }
    if (Language) {
        for (size_t i = 0; i < MainAppString.size(); i++) RestoreBuiltIn(int(i));
        CloseCatalog(Language);
        Language = nullptr;
    }
    if (Country) {
        CloseLocale(Country);
        Country = nullptr;
    }
}
