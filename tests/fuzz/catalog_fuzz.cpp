// Fuzz target: the bytes as the main and the dialog catalog of the chosen language, which
// the program reads from the folder it starts in. Whatever they hold, every text in force
// asks for the arguments its built-in text asks for, the code-page tables stay in range
// and match their buttons, and freeing the locale brings every built-in text back.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "dialogs/guitexts.h"
#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/viewhooks.h"
#include "platform/locale.h"
#include "tests/fuzz/fuzz.h"

namespace {

std::string builtInGui[kGuiTexts];
std::filesystem::path drawer, started;   // the catalogs' folder, and where the run began

void Fail(uint32_t number, const char *why)
{
    std::fprintf(stderr, "catalog: message %u: %s\n", number, why);
    std::abort();
}

void Start()
{
    char name[] = "/tmp/qve-catalog-fuzz-XXXXXX";
    if (!mkdtemp(name)) std::abort();
    drawer = name;
    started = std::filesystem::current_path();
    std::filesystem::create_directories(drawer / "Catalogs/deutsch");
    std::atexit([] { std::filesystem::remove_all(drawer); });
    setenv("LANG", "C", 1);   // only the chosen language has a catalog
    viewHooks.setupLocale = SetupLocale;
    for (int i = 0; i < kGuiTexts; i++) builtInGui[i] = GuiText(uint32_t(i));
}

void Write(const char *name, const uint8_t *data, size_t size)
{
    std::ofstream out(std::string("Catalogs/deutsch/") + name, std::ios::binary | std::ios::trunc);
    if (!out.write(reinterpret_cast<const char *>(data), std::streamsize(size))) std::abort();
}

size_t Buttons(const char *text) { return size_t(std::count(text, text + std::strlen(text), '|')) + 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (Start(), true);
    (void)ready;
    // The drawer is the current directory only while the catalogs are read: the fuzzer
    // writes its finds relative to where it began.
    std::filesystem::current_path(drawer);
    Write("QVEditor.catalog", data, size);
    Write("QVEditor_GUI.catalog", data, size);
    Prefs = PrefsDefaults;
    Prefs.locale.FollowLocale = 0;
    std::memset(Prefs.locale.LanguageName, 0, sizeof Prefs.locale.LanguageName);
    std::memcpy(Prefs.locale.LanguageName, "deutsch", 7);
    if (SetupEditorLocale() != 1) Fail(0, "the locale was not set up");
    std::filesystem::current_path(started);

    for (const AppMessage &m : MainAppString) {
        const bool table = m.number == 2159 || (m.number >= 3000 && m.number <= 3040);
        if (!table && !SameConversions(m.text, BuiltInText(m.number))) Fail(m.number, "its conversions changed");
    }
    const char *pages = GS(2159);
    for (const char *p = pages; *p; p++)
        if (uint8_t(*p) < 1 || uint8_t(*p) > 8) Fail(2159, "a code page out of range");
    if (std::strlen(pages) != Buttons(GS(2128))) Fail(2159, "not one code page a button");
    if (uint8_t(GS(3000)[0]) < 1 || uint8_t(GS(3000)[0]) > 8) Fail(3000, "the default code page out of range");
    for (int i = 0; i < kGuiTexts; i++)
        if (!SameConversions(GuiText(uint32_t(i)), builtInGui[i].c_str())) Fail(uint32_t(i), "a dialog text's conversions changed");

    FreeLocale();
    for (const AppMessage &m : MainAppString)
        if (std::strcmp(m.text, BuiltInText(m.number)) != 0) Fail(m.number, "not the built-in text after freeing");
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    auto strings = [](std::initializer_list<std::pair<uint32_t, std::string>> list) {
        std::string out;
        for (const auto &[number, text] : list) {
            for (int shift = 24; shift >= 0; shift -= 8) out += char(number >> shift);
            for (int shift = 24; shift >= 0; shift -= 8) out += char(text.size() >> shift);
            out += text;
            out.append((4 - text.size() % 4) % 4, '\0');
        }
        return out;
    };
    const std::string version = FuzzChunk("FVER", std::string("$VER: QVEditor.catalog 2.0 (1.2.2003)") + '\0');
    const std::string language = FuzzChunk("LANG", std::string("deutsch") + '\0');
    return {
        FuzzGroup("FORM", "CTLG",
                  version + language +
                      FuzzChunk("STRS", strings({{1, "Gut"}, {2000, "Seite %u von %u"}, {223, "Seite %s"},
                                                 {10, "topaz.font"}, {17, "12"}, {3000, "\x02"},
                                                 {2128, "A|B"}, {2159, "\x01\x03"}, {5, "OK|Abbrechen"}}))),
        FuzzGroup("FORM", "CTLG", version + FuzzChunk("STRS", strings({{16, "Times"}, {11, "x"}, {12, "99999"}}))),
        FuzzGroup("LIST", "CTLG",
                  FuzzGroup("FORM", "CTLG", version + FuzzChunk("STRS", strings({{14, std::string(700, 'd')}})))),
    };
}
