// Context help: a command's code names a node of the help file, which the help viewer
// shows over the program's screen while every window waits.
#include <filesystem>
#include <string>

#include "engine/messages.h"
#include "engine/prefs.h"
#include "platform/amigaguide.h"
#include "platform/codepage.h"
#include "platform/dos.h"
#include "platform/exec.h"
#include "platform/standin.h"
#include "shell/help.h"
#include "shell/requesters.h"
// In this order: the dialogs' VisualInfo and the program's Screen are variables that hide
// the types of their names from the headers after them.
#include "shell/startup.h"
#include "dialogs/catalogue.h"
#include "shell/screen.h"

namespace {

// Codes first to last lead to the node (names as UTF-8, turned to the code page once).
struct HelpRange {
    uint32_t first, last;
    const char *node;
};
const HelpRange kHelpNodes[] = {
    {1051, 1051, "__Vlož"}, {4130, 4131, "__Vlož"}, {4133, 4139, "__Vlož"}, {4150, 4151, "__Vlož"},
    {4001, 4001, "__Nový"}, {4004, 4004, "__Otevři"}, {4005, 4009, "__Import, Export"},
    {4015, 4019, "__Import, Export"}, {4080, 4085, "__Import, Export"}, {4010, 4010, "__Zavři"},
    {4013, 4013, "__Ulož"}, {4014, 4014, "__Ulož jako"}, {4030, 4030, "__Smaž"}, {4041, 4041, "__Tiskni"},
    {4042, 4043, "__Ukaž stránku"}, {4045, 4047, "__Ukaž stránku"}, {4044, 4044, "__Slučování"},
    {4052, 4052, "__Ikonifikuj"}, {4060, 4060, "__Opust QVE"}, {4100, 4100, "__Vyjmi"}, {4101, 4101, "__Kopíruj"},
    {4102, 4102, "__Přilep"}, {4103, 4103, "__Vymaž"}, {4104, 4104, "__Vrať zpět"}, {4110, 4110, "__Vyber vše"},
    {4120, 4123, "__Změň velikost"}, {4140, 4141, "__Pravítko"}, {4160, 4160, "__Přeformátuj"},
    {4201, 4201, "__Najdi, nahraď"}, {4204, 4204, "__Najdi další"}, {4205, 4205, "__Nahraď další"},
    {4220, 4220, "__Jdi na stránku"}, {4221, 4222, "__Záložka"}, {4223, 4223, "__Ukaž kurzor"},
    {4230, 4230, "_Pictures"}, {4301, 4301, "__Výběr písma"}, {4302, 4302, "__Styl písma..."},
    {4322, 4323, "__Řádkování"}, {4360, 4362, "__Řádkování"}, {4325, 4327, "__Výška řádku"},
    {4341, 4342, "__Styl odstavce"}, {4350, 4353, "__Zarovnávání"}, {4370, 4372, "__Umístění"},
    {4380, 4385, "__Styl písma"}, {4400, 4400, "__Hlavička, Patička, Edituj do"},
    {4402, 4402, "__Hlavička, Patička, Edituj do"}, {4404, 4404, "__Hlavička, Patička, Edituj do"},
    {4410, 4413, "__Hlavička, Patička, Edituj do"}, {4421, 4421, "__Odstavec"}, {4430, 4430, "__Okraje"},
    {4431, 4431, "__Stránka"}, {4432, 4432, "__Tabelátory"}, {4433, 4433, "__Styly"},
    {4434, 4435, "__Vytvoř obsah"}, {4437, 4437, "__Vytvoř obsah"}, {4436, 4436, "__Rámování"},
    {4438, 4438, "__Formát tabulky"}, {4440, 4440, "__Dělení slov"}, {4441, 4442, "__Pravopis"},
    {4450, 4450, "__Překlad"}, {4460, 4460, "__Informace o textu"}, {4500, 4504, "__Zobrazuj, pravítka"},
    {4510, 4510, "__Vkládání"}, {4513, 4513, "__Aktivní objekty"}, {4520, 4522, "__Ostatní - dok"},
    {4540, 4540, "__Ostatní - dok"}, {4542, 4542, "__Ostatní - dok"}, {4523, 4529, "__Ostatní - editor"},
    {4541, 4541, "__Ostatní - editor"}, {4530, 4532, "__Načti, Ulož, Standardní"}, {4560, 4563, "__Klávesnice"},
    {4600, 4604, "_Menu Makra"}, {4700, 4700, "__Help - Nápověda"}, {4701, 4701, "__Informace"},
    {4702, 4702, "__Help - fční klávesy"}, {4703, 4703, "__Help - Klávesové zkratky"},
    {4900, 4900, "__Vlož obrázek"}, {4901, 4901, "__Vytvoř objekt"}, {4902, 4902, "__Informace o objektu"},
    {4910, 4913, "__Přesuň"}, {4920, 4920, "__Vytvoř kopii"}, {4930, 4930, "__Obnovit obrázek"},
    {12300, 12300, "Main"}, {12301, 12301, "Shortcuts"}, {12302, 12302, "_Help"}, {12303, 12303, "_Screen"},
};

// The help file of the preferences in the program drawer; the file the program ships
// when that one is not there.
std::string HelpFile()
{
    const std::string named = std::string("PROGDIR:") + Prefs.general.HelpFileName;
    std::error_code ec;
    if (Prefs.general.HelpFileName[0] && std::filesystem::exists(HostPath(named), ec)) return named;
    return "PROGDIR:QVEditor.guide";
}

// The requester slot that keeps a dialog's window waiting while its help shows.
uint8_t helpRequester[112];

// Opens the help file at the node and returns when the person leaves it; says why when it
// cannot.
void ShowHelp(const std::string &node)
{
    if (!AmigaGuideBase) AmigaGuideBase = OpenLibrary("amigaguide.library", 0);
    if (!AmigaGuideBase) {
        Information2(nullptr, GS(64));
        return;
    }
    const std::string file = HelpFile();
    NewAmigaGuide nag{};
    nag.nag_Name = file.c_str();
    nag.nag_Node = node.c_str();
    nag.nag_Screen = ::Screen;
    nag.nag_BaseName = "RI Deradu";
    nag.nag_Flags = Prefs.general.HelpInMemory ? uint32_t(HTF_CACHE_NODE) : 0u;
    if (OpenAmigaGuide(&nag) != AG_OK) Information2(nullptr, GS(65));
    // Kept open only when the preferences ask for the help in memory.
    if (!Prefs.general.HelpInMemory) {
        CloseLibrary(AmigaGuideBase);
        AmigaGuideBase = nullptr;
    }
}

}  // namespace

std::string HelpNodeOf(uint32_t code)
{
    for (const HelpRange &r : kHelpNodes)
        if (code >= r.first && code <= r.last) return Utf8ToCodePage(r.node);
    return "";
}

void GetEditorHelp(uint32_t code)
{
    RecordCall("GetEditorHelp " + std::to_string(code));
    const std::string node = HelpNodeOf(code);
    if (node.empty()) return;
    BlockAllWindows(1);
    ShowHelp(node);
    BlockAllWindows(0);
}

void GetWindowHelp(Window *window)
{
    // A dialog's window is found among the catalogue's open windows; its node bears its name.
    const WindowDefinition *d = nullptr;
    for (int slot = 0; slot < kWindowSlots && !d; slot++)
        if (window && WindowStates[slot].Wnd == window && WindowCatalogue[slot].name) d = &WindowCatalogue[slot];
    if (!d) return;
    RecordCall(std::string("GetWindowHelp ") + d->name);
    // The dialog has blocked the other windows and keeps them so when its help ends; only its
    // own window waits on the help.
    ChangePointer(window, &helpRequester, nullptr, 1, 1);
    ShowHelp(std::string("_Window ") + d->name);
    ChangePointer(window, &helpRequester, nullptr, 0, 0);
}
