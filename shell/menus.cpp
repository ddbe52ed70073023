// menus.cpp: the main and document menu strips from their tables, their check marks after
// every command, the macro and recent-document labels, and the command of a pick.
#include "shell/menus.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/messages.h"
#include "engine/records.h"
#include "platform/standin.h"
#include "platform/gadtools.h"
#include "platform/intuition.h"
#include "platform/utility.h"
#include "shell/config.h"
#include "shell/doctable.h"
#include "shell/prefs.h"
#include "shell/requesters.h"
#include "shell/screen.h"
#include "shell/startup.h"
#include "spelling/glue.h"
#include "spelling/speller.h"

Menu *Menus;

namespace {

// ---- The tables ----
// One entry of a strip: kind, label message (BAR: a separator; 0: an empty text), command
// code, key (a letter for the Amiga key, or with SHOWN a text only shown), flags and the
// items of its list that it excludes.
struct Entry {
    uint8_t kind;
    uint16_t label;
    uint32_t code;
    const char *key;
    uint16_t flags;
    int32_t exclude;
};
constexpr uint16_t BAR = 0xFFFF;
constexpr uint16_t SHOWN = NM_COMMANDSTRING, OFF = NM_ITEMDISABLED;
constexpr uint16_t CHECK = CHECKIT, TOGGLE = CHECKIT | MENUTOGGLE, TICKED = CHECKED;

constexpr Entry Title(uint16_t label) { return {NM_TITLE, label, 0, nullptr, 0, 0}; }
constexpr Entry Item(uint16_t label, uint32_t code, const char *key = nullptr, uint16_t flags = 0, int32_t ex = 0)
{
    return {NM_ITEM, label, code, key, flags, ex};
}
constexpr Entry Sub(uint16_t label, uint32_t code, const char *key = nullptr, uint16_t flags = 0, int32_t ex = 0)
{
    return {NM_SUB, label, code, key, flags, ex};
}
constexpr Entry ItemBar() { return {NM_ITEM, BAR, 0, nullptr, 0, 0}; }
constexpr Entry SubBar() { return {NM_SUB, BAR, 0, nullptr, 0, 0}; }
// Every item of a group of n but the one at i, the group beginning at item first.
constexpr int32_t Others(int first, int n, int i) { return int32_t(((1 << n) - 1) & ~(1 << i)) << first; }

#define QVE_IMPORT_SUBS                                                                                          \
    Sub(1059, 4005), Sub(1070, 4009), Sub(1062, 4008), Sub(1061, 4006), Sub(1060, 4007), SubBar(), Sub(1076, 4084), \
        Sub(1077, 4082), Sub(1075, 4080)

const Entry kMainTable[] = {
    Title(1000),
    Item(1001, 4001, "N"), Item(1002, 4004, "O"), Item(1057, 0), QVE_IMPORT_SUBS, ItemBar(),
    Item(1003, 4701, "."), Item(1068, 4052, "*"), Item(1004, 4060, "Q"), ItemBar(),
    Item(0, 4095), Item(0, 4096), Item(0, 4097), Item(0, 4098),
    {NM_END, 0, 0, nullptr, 0, 0},
};

#define QVE_MACRO_GROUP(label, first)                                                                          \
    Item(label, 0), Sub(first, 4610 + first - 1606), Sub(first + 1, 4611 + first - 1606),                       \
        Sub(first + 2, 4612 + first - 1606), Sub(first + 3, 4613 + first - 1606), Sub(first + 4, 4614 + first - 1606), \
        Sub(first + 5, 4615 + first - 1606), Sub(first + 6, 4616 + first - 1606), Sub(first + 7, 4617 + first - 1606), \
        Sub(first + 8, 4618 + first - 1606), Sub(first + 9, 4619 + first - 1606)

const Entry kDocTable[] = {
    // 0 Files
    Title(1050),
    Item(1051, 4001, "N"), Item(1052, 4004, "O"), Item(1053, 4010, "W"), ItemBar(),
    Item(1054, 4013, "S"), Item(1055, 4014, "Shift+F4", SHOWN), Item(1056, 4030), ItemBar(),
    Item(1057, 0), QVE_IMPORT_SUBS,
    Item(1063, 0), Sub(1059, 4015), Sub(1070, 4019), Sub(1062, 4018), Sub(1061, 4016), Sub(1060, 4017), SubBar(),
    Sub(1076, 4085), Sub(1077, 4083), Sub(1075, 4081), ItemBar(),
    Item(1066, 0), Sub(1071, 4043, "Shift+F5", SHOWN), SubBar(), Sub(1072, 4045), Sub(1073, 4046), Sub(1074, 4047),
    Item(1064, 4041, "F5", SHOWN), Item(1067, 4044, nullptr, OFF), ItemBar(),
    Item(1651, 4701, "."), Item(1068, 4052, "*"), Item(1069, 4060, "Q"), ItemBar(),
    Item(0, 4095), Item(0, 4096), Item(0, 4097), Item(0, 4098),
    // 1 Editing
    Title(1100),
    Item(1127, 4104, "Z", OFF), ItemBar(), Item(1101, 4100, "X", OFF), Item(1102, 4101, "C", OFF), Item(1103, 4102, "V"),
    Item(1104, 4103, "DEL", SHOWN | OFF), ItemBar(), Item(1105, 4110, "A"), ItemBar(),
    Item(1106, 0, nullptr, OFF), Sub(1107, 4121), Sub(1108, 4120), Sub(1109, 4122, "Alt+F10", SHOWN), Sub(1110, 4123),
    Item(1111, 0), Sub(1112, 4130, "?"), Sub(1113, 4131, "#"), Sub(1114, 1051, "Ctrl+Enter", SHOWN), SubBar(),
    Sub(1129, 4150, ":"), Sub(1130, 4151, ";"), SubBar(), Sub(1115, 4133, "LAlt+F5", SHOWN),
    Sub(1117, 4137, "RAlt+F5", SHOWN), Sub(1116, 4134, "LAlt+F4", SHOWN), Sub(1118, 4138, "RAlt+F4", SHOWN), SubBar(),
    Sub(1119, 4136), Sub(1120, 4135, " "), Sub(1132, 4139, "Alt+ ", SHOWN),
    Item(1131, 4160, "@"), ItemBar(),
    Item(1121, 0), Sub(1123, 4140, "LAlt+F6", SHOWN), Sub(1125, 4341, "<"),
    Item(1122, 0), Sub(1124, 4141, "LAlt+F7", SHOWN), Sub(1126, 4342, ">"),
    // 2 Search
    Title(1150),
    Item(1151, 4201, "R"), Item(1152, 4204, "F"), Item(1153, 4205, "+"), ItemBar(), Item(1154, 4220, "G"),
    Item(1155, 4221, "("), Item(1156, 4222, ")"), Item(1157, 4223), ItemBar(), Item(1158, 4230, nullptr, OFF),
    // 3 Font
    Title(1200),
    Item(1201, 4301, "T"), Item(1239, 4302, "Shift+F7", SHOWN), ItemBar(),
    Item(1202, 0), Sub(1203, 4380, "P", CHECK | TICKED, 0x6E), Sub(1204, 4381, "B", TOGGLE, 1),
    Sub(1205, 4382, "I", TOGGLE, 1), Sub(1206, 4383, "U", TOGGLE, 1), SubBar(), Sub(1207, 4384, "^", TOGGLE, 1),
    Sub(1240, 4385, "_", TOGGLE, 1),
    Item(1208, 0), Sub(1209, 4371, "H", CHECK, Others(0, 3, 0)), Sub(1210, 4370, nullptr, CHECK | TICKED, Others(0, 3, 1)),
    Sub(1211, 4372, "L", CHECK, Others(0, 3, 2)),
    Item(1212, 0, nullptr, OFF), Sub(1213, 0, nullptr, CHECK | TICKED, Others(0, 7, 0)),
    Sub(1214, 0, nullptr, CHECK, Others(0, 7, 1)), Sub(1215, 0, nullptr, CHECK, Others(0, 7, 2)),
    Sub(1216, 0, nullptr, CHECK, Others(0, 7, 3)), Sub(1217, 0, nullptr, CHECK, Others(0, 7, 4)),
    Sub(1218, 0, nullptr, CHECK, Others(0, 7, 5)), Sub(1219, 0, nullptr, CHECK, Others(0, 7, 6)), ItemBar(),
    Item(1220, 0), Sub(1221, 4350, "[", CHECK | TICKED, Others(0, 4, 0)), Sub(1222, 4352, "=", CHECK, Others(0, 4, 1)),
    Sub(1223, 4351, "]", CHECK, Others(0, 4, 2)), Sub(1224, 4353, "J", CHECK, Others(0, 4, 3)),
    Item(1225, 0), Sub(1226, 4360, "1", CHECK | TICKED, Others(0, 3, 0)), Sub(1227, 4361, nullptr, CHECK, Others(0, 3, 1)),
    Sub(1228, 4362, "2", CHECK, Others(0, 3, 2)), SubBar(), Sub(1229, 4322, "3", TOGGLE), Sub(1230, 4323, "4", TOGGLE),
    Item(1231, 0), Sub(1232, 4325, nullptr, CHECK | TICKED, 2), Sub(1233, 4326, nullptr, CHECK, 1), SubBar(),
    Sub(1234, 4327, nullptr, TOGGLE),
    // 4 Objects
    Title(1300),
    Item(1301, 4900, "LAlt+F1", SHOWN), Item(1302, 4901, "RAlt+F1", SHOWN), Item(1303, 4902, "\\", OFF), ItemBar(),
    Item(1304, 4910, nullptr, OFF), Item(1305, 4911, nullptr, OFF), Item(1306, 4912, nullptr, OFF),
    Item(1307, 4913, nullptr, OFF), ItemBar(), Item(1310, 4920, "Y", OFF), Item(1312, 4930, nullptr, OFF),
    // 5 Document
    Title(1400),
    Item(1401, 0), Sub(1402, 4400, "F10", SHOWN), Sub(1404, 4410, nullptr, TOGGLE), Sub(1405, 4412, nullptr, TOGGLE),
    Item(1406, 4404, "D"),
    Item(1407, 0), Sub(1408, 4402, "Shift+F10", SHOWN), Sub(1410, 4411, nullptr, TOGGLE), Sub(1411, 4413, nullptr, TOGGLE),
    ItemBar(), Item(1425, 4432, "Shift+F8", SHOWN), Item(1429, 4436, "Shift+F9", SHOWN), Item(1412, 4421, "F6", SHOWN),
    Item(1426, 4433, "Shift+F6", SHOWN), Item(1416, 4430, "F7", SHOWN), Item(1417, 4431, "F8", SHOWN), ItemBar(),
    Item(1431, 0), Sub(1427, 4434), Sub(1428, 4435), Sub(1432, 4437), Item(1430, 4438), ItemBar(),
    Item(1418, 4440, nullptr, TOGGLE),
    Item(1419, 0), Sub(1420, 4441, "K"), Sub(1421, 4442, nullptr, TOGGLE), SubBar(),
    Sub(2324, 4443, nullptr, CHECK | TICKED, 1 << 4), Sub(2326, 4445, nullptr, CHECK, 1 << 3), ItemBar(),
    Item(1424, 4460),
    // 6 Settings
    Title(1500),
    Item(1501, 0), Sub(1502, 4500, nullptr, TOGGLE | TICKED), Sub(1503, 4501, nullptr, TOGGLE | TICKED),
    Sub(1504, 4502, nullptr, TOGGLE | TICKED),
    Item(1505, 0), Sub(1506, 4503, "LAlt+F9", SHOWN | TOGGLE | TICKED), Sub(1507, 4504, "RAlt+F9", SHOWN | TOGGLE | TICKED),
    Item(1538, 4513, nullptr, TOGGLE | TICKED), ItemBar(), Item(1508, 4510, "F9", SHOWN | TOGGLE | TICKED),
    Item(1515, 0), Sub(1516, 4560, "5", CHECK | TICKED, Others(0, 4, 0)), Sub(1518, 4561, "6", CHECK, Others(0, 4, 1)),
    Sub(1520, 4562, "7", CHECK, Others(0, 4, 2)), Sub(1522, 4563, "8", CHECK, Others(0, 4, 3)), ItemBar(),
    Item(1523, 0), Sub(1524, 4520), Sub(1525, 4521), Sub(1541, 4542), Sub(1539, 4540), Sub(1526, 4522),
    Item(1527, 0), Sub(1528, 4523), Sub(1529, 4524), Sub(1530, 4525), SubBar(), Sub(1531, 4526), Sub(1540, 4541),
    Sub(1532, 4527), SubBar(), Sub(1533, 4528), Sub(1534, 4529), ItemBar(),
    Item(1535, 4530), Item(1536, 4531), Item(1537, 4532),
    // 7 Macros
    Title(1600),
    Item(1601, 4600), Item(1602, 4601, nullptr, OFF), Item(1603, 4602, "!"), ItemBar(),
    QVE_MACRO_GROUP(1646, 1606), QVE_MACRO_GROUP(1647, 1616), QVE_MACRO_GROUP(1648, 1626), QVE_MACRO_GROUP(1649, 1636),
    // 8 Help
    Title(1650),
    Item(1652, 4700, "Alt+HELP", SHOWN), Item(1654, 4703, "Ctrl+HELP", SHOWN), Item(1653, 4702),
    {NM_END, 0, 0, nullptr, 0, 0},
};

#undef QVE_IMPORT_SUBS
#undef QVE_MACRO_GROUP

// Menu positions of the document strip.
enum { FILE_MENU, FONT_MENU = 3, DOCUMENT_MENU = 5, SETTINGS_MENU = 6, MACROS_MENU = 7 };
constexpr uint32_t kMainRecentItem = 8, kDocRecentItem = 19, kMacroGroupItem = 4;

// The labels of a table, taken from the messages once a run (the texts stay with the table).
struct Labels {
    bool done = false;
    std::vector<const char *> texts;
};
Labels main_labels, doc_labels;

// The commands whose dialogs or operations the program does not have yet: their items are
// ghosted, so that a pick never seems to do what nothing does.
bool Waiting(uint32_t code)
{
    static constexpr uint32_t ranges[][2] = {
        {4030, 4030}, {4041, 4041}, {4043, 4043}, {4052, 4052}, {4110, 4110}, {4120, 4123}, {4137, 4138},
        {4140, 4141}, {4160, 4160}, {4201, 4201}, {4204, 4205}, {4220, 4223}, {4301, 4302}, {4322, 4327},
        {4341, 4342}, {4350, 4353}, {4360, 4362}, {4370, 4372}, {4380, 4385},
    };
    for (const auto &r : ranges)
        if (code >= r[0] && code <= r[1]) return true;
    return false;
}

// The table as the toolkit takes it, labels in place of their numbers. Before system
// version 39 menus show no key texts: those entries go without them.
std::vector<NewMenu> Table(const Entry *table, Labels &labels)
{
    const bool keyTexts = KickStart >= 39;
    if (!labels.done) {
        for (const Entry *e = table; e->kind != NM_END; e++)
            if (e->label != BAR) labels.texts.push_back(GS(e->label));
        labels.done = true;
    }
    std::vector<NewMenu> out;
    size_t next = 0;
    for (const Entry *e = table;; e++) {
        NewMenu m{e->kind, nullptr, e->key, e->flags, e->exclude, reinterpret_cast<void *>(uintptr_t(e->code))};
        if (e->kind == NM_END) {
            out.push_back(m);
            return out;
        }
        m.nm_Label = e->label == BAR ? NM_BARLABEL : labels.texts[next++];
        if (Waiting(e->code)) m.nm_Flags |= OFF;
        if (!keyTexts && (m.nm_Flags & SHOWN)) {
            m.nm_CommKey = nullptr;
            m.nm_Flags &= uint16_t(~SHOWN);
        }
        out.push_back(m);
    }
}

// Builds and lays out a strip; null (nothing kept) when either fails.
Menu *BuildStrip(const Entry *table, Labels &labels, VisualInfo *vi)
{
    const std::vector<NewMenu> entries = Table(table, labels);
    const TagItem full[] = {{GTMN_FullMenu, 1}, {TAG_DONE, 0}};
    Menu *strip = CreateMenus(entries.data(), full);
    if (strip && !LayoutMenus(strip, vi, nullptr)) {
        FreeMenus(strip);
        strip = nullptr;
    }
    return strip;
}

// The visual information of the program's screen: the main one, or one made for the call.
struct ScreenVisual {
    VisualInfo *vi = MainVisualInfo;
    bool own = false;
    ScreenVisual()
    {
        if (!vi && ::Screen) {
            vi = GetVisualInfo(::Screen);
            own = vi != nullptr;
        }
    }
    ~ScreenVisual()
    {
        if (own) FreeVisualInfo(vi);
    }
};

void Relayout(Menu *strip)
{
    ScreenVisual sv;
    if (strip && sv.vi) LayoutMenus(strip, sv.vi, nullptr);
}

void Tick(Menu *strip, uint32_t menu, uint32_t item, uint32_t sub, bool on)
{
    const uint32_t number = FULLMENUNUM(menu, item, sub);
    on ? SetCheckedMenuItem(strip, number) : ClearCheckedMenuItem(strip, number);
}

// The text style and paragraph whose states the marks show: at the start of the marked
// block while there is one, else at the cursor.
const Location &MarkedOrCursor(const Document *doc) { return doc->locs[doc->blockMarked ? LOC_BLOCKSTART : LOC_CURSOR]; }

// The file-name part of a path.
const char *FileNamePart(const char *path)
{
    const char *slash = std::strrchr(path, '/'), *colon = std::strrchr(path, ':');
    const char *after = slash > colon ? slash : colon;
    return after ? after + 1 : path;
}

// The strips of every document window and the main window, each off its window while its
// labels change and laid out again before it goes back.
template <class Change> void RelabelStrips(Change change)
{
    for (int i = 0; i < NumDocs; i++) {
        Document *doc = Docs[i];
        if (!doc || !doc->win.menuStrip) continue;
        if (doc->win.window) ClearMenuStrip(doc->win.window);
        change(doc->win.menuStrip, false);
        Relayout(doc->win.menuStrip);
        if (doc->win.window) SetMenuStrip(doc->win.window, doc->win.menuStrip);
    }
}

}  // namespace

void SetCheckedMenuItem(Menu *strip, uint32_t number)
{
    if (MenuItem *item = ItemAddress(strip, number)) item->Flags |= CHECKED;
}

void ClearCheckedMenuItem(Menu *strip, uint32_t number)
{
    if (MenuItem *item = ItemAddress(strip, number)) item->Flags &= uint16_t(~CHECKED);
}

int InitMainMenu(void *visualInfo)
{
    RecordCall("InitMainMenu");
    Menus = BuildStrip(kMainTable, main_labels, static_cast<VisualInfo *>(visualInfo));
    return Menus != nullptr;
}

void FreeMainMenu()
{
    FreeMenus(Menus);
    Menus = nullptr;
}

int InitDocMenu(Document *doc)
{
    RecordCall("InitDocMenu " + std::to_string(doc->win.number));
    ScreenVisual sv;
    doc->win.menuStrip = BuildStrip(kDocTable, doc_labels, sv.vi);
    return doc->win.menuStrip != nullptr;
}

void FreeDocMenu(Document *doc)
{
    FreeMenus(doc->win.menuStrip);
    doc->win.menuStrip = nullptr;
}

uint32_t MenuPickCommand(Menu *strip, uint16_t menuNumber, uint16_t *next)
{
    MenuItem *item = ItemAddress(strip, menuNumber);
    if (next) *next = item ? item->NextSelect : MENUNULL;
    return uint32_t(reinterpret_cast<uintptr_t>(GTMENUITEM_USERDATA(item)));
}

void RedrawMenus(Document *doc, int32_t mask)
{
    if (RecordingCalls()) {
        char text[48];
        std::snprintf(text, sizeof text, "RedrawMenus %u 0x%X", doc ? unsigned(doc->win.number) : 0u, unsigned(mask));
        RecordCall(text);
    }
    if (!doc || !doc->win.menuStrip) return;
    Menu *strip = doc->win.menuStrip;
    Window *window = doc->win.window;
    if (window) ClearMenuStrip(window);
    const uint32_t m = uint32_t(mask);
    const Location &at = MarkedOrCursor(doc);
    const TextStyle *run = at.run;
    const ParaStyle *para = at.para ? at.para->style : nullptr;
    // 0x1 soft styles: underline, bold, italic, capitals, overline; none of them is "Normal".
    if ((m & 0x1) && run) {
        const uint16_t bits[] = {1, 2, 4, 0x8000, 0x4000};
        const uint32_t items[] = {3, 1, 2, 5, 6};
        bool any = false;
        for (int i = 0; i < 5; i++) {
            const bool on = run->softStyle & bits[i];
            any |= on;
            Tick(strip, FONT_MENU, 3, items[i], on);
        }
        Tick(strip, FONT_MENU, 3, 0, !any);
    }
    // 0x2 position and 0x4 colour: the one item of the run's value.
    if ((m & 0x2) && run) {
        const uint32_t item[] = {1, 0, 2};   // normal, superscript, subscript
        for (uint32_t i = 0; i < 3; i++) Tick(strip, FONT_MENU, 4, i, run->position < 3 && item[run->position] == i);
    }
    if ((m & 0x4) && run)
        for (uint32_t i = 0; i < 7; i++) Tick(strip, FONT_MENU, 5, i, run->colour == i);
    // 0x8 alignment, 0x10 spacing and the spaces around, 0x20 line height and leading.
    if ((m & 0x8) && para) {
        const uint32_t items[5] = {0, 1, 3, 0, 2};   // by ALIGN_*: centre, justify, left, right
        for (uint32_t i = 0; i < 4; i++)
            Tick(strip, FONT_MENU, 7, i, para->alignment >= 1 && para->alignment <= 4 && items[para->alignment] == i);
    }
    if ((m & 0x10) && para) {
        for (uint32_t i = 0; i < 3; i++) Tick(strip, FONT_MENU, 8, i, para->spacing == i);
        Tick(strip, FONT_MENU, 8, 4, para->spaceBefore != 0);
        Tick(strip, FONT_MENU, 8, 5, para->spaceAfter != 0);
    }
    if ((m & 0x20) && para) {
        Tick(strip, FONT_MENU, 9, 0, !para->fixedHeight);
        Tick(strip, FONT_MENU, 9, 1, para->fixedHeight != 0);
        Tick(strip, FONT_MENU, 9, 3, para->leading != 0);
    }
    // 0x40 header and footer shown and active.
    if (m & 0x40) {
        Tick(strip, DOCUMENT_MENU, 0, 1, doc->viewOptions.showHeader != 0);
        Tick(strip, DOCUMENT_MENU, 2, 1, doc->viewOptions.showFooter != 0);
        Tick(strip, DOCUMENT_MENU, 0, 2, doc->header.switchedOn != 0);
        Tick(strip, DOCUMENT_MENU, 2, 2, doc->footer.switchedOn != 0);
    }
    // 0x80 hyphenation (which by dictionary needs the engine), checking while typing, language.
    if (m & 0x80) {
        Tick(strip, DOCUMENT_MENU, 14, NOSUB, doc->hyphenation && !(Prefs.speller.hyphenByDictionary && !SpellerInit));
        Tick(strip, DOCUMENT_MENU, 15, 1, Prefs.speller.checkWhileTyping && SpellerInit);
        Tick(strip, DOCUMENT_MENU, 15, 3, language == 1);
        Tick(strip, DOCUMENT_MENU, 15, 4, language == 2);
    }
    // 0x100 to 0x2000 the view, the rulers, insert mode, the keyboard and active objects.
    if (m & 0x100) {
        Tick(strip, SETTINGS_MENU, 0, 0, doc->viewOptions.showCodes != 0);
        Tick(strip, SETTINGS_MENU, 0, 1, doc->viewOptions.showMargins != 0);
        Tick(strip, SETTINGS_MENU, 0, 2, doc->viewOptions.showPictures != 0);
    }
    if (m & 0x200) {
        Tick(strip, SETTINGS_MENU, 1, 0, doc->viewOptions.horizRuler != 0);
        Tick(strip, SETTINGS_MENU, 1, 1, doc->viewOptions.vertRuler != 0);
    }
    if (m & 0x400) Tick(strip, SETTINGS_MENU, 4, NOSUB, doc->viewOptions.insertMode != 0);
    if (m & 0x1000)
        for (uint32_t i = 0; i < 4; i++) Tick(strip, SETTINGS_MENU, 5, i, Prefs.KeyboardLayout == i);
    if (m & 0x2000) Tick(strip, SETTINGS_MENU, 2, NOSUB, !doc->framesInactive);
    if (window) SetMenuStrip(window, strip);
}

void SetMacroMenu()
{
    RecordCall("SetMacroMenu");
    BlockWindowsQuietly(1);
    RelabelStrips([](Menu *strip, bool) {
        for (uint32_t k = 0; k < MACRO_SLOTS; k++) {
            MenuItem *item = ItemAddress(strip, FULLMENUNUM(MACROS_MENU, kMacroGroupItem + k / 10, k % 10));
            if (!item) continue;
            const char *path = Prefs.MacroPaths[k];
            item->Label = path[0] ? FileNamePart(path) : GS(1606 + k);
        }
    });
    BlockWindowsQuietly(0);
}

void UpdateRecentDocsMenu(const char *entry)
{
    RecordCall("UpdateRecentDocsMenu " + std::string(entry ? entry : "-"));
    // 1. The entry at the top: moved up when it is on the list, else pushing the oldest out.
    // The entry is a directory of the record's size followed by its name.
    if (entry) {
        const char *dir = entry, *name = entry + RECENT_PATH_BYTES;
        const size_t dirLength = strnlen(dir, RECENT_PATH_BYTES), nameLength = std::strlen(name);
        // A name or path longer than a place holds stays off the list rather than be cut.
        if (dirLength < size_t(RECENT_PATH_BYTES) && nameLength < size_t(RECENT_NAME_BYTES)) {
            // Place 0 is the scratch place the moving one waits in.
            int found = 0;
            for (int p = 1; p < RECENT_SLOTS && !found; p++)
                if (Stricmp(RecentDocsPath[p], dir) == 0 && Stricmp(RecentDocsName[p], name) == 0) found = p;
            if (found) {
                std::memcpy(RecentDocsPath[0], RecentDocsPath[found], RECENT_PATH_BYTES);
                std::memcpy(RecentDocsName[0], RecentDocsName[found], RECENT_NAME_BYTES);
            } else {
                std::memset(RecentDocsPath[0], 0, RECENT_PATH_BYTES);
                std::memset(RecentDocsName[0], 0, RECENT_NAME_BYTES);
                std::memcpy(RecentDocsPath[0], dir, dirLength);
                std::memcpy(RecentDocsName[0], name, nameLength);
                found = RECENT_SLOTS - 1;
            }
            for (int p = found; p > 1; p--) {
                std::memcpy(RecentDocsPath[p], RecentDocsPath[p - 1], RECENT_PATH_BYTES);
                std::memcpy(RecentDocsName[p], RecentDocsName[p - 1], RECENT_NAME_BYTES);
            }
            std::memcpy(RecentDocsPath[1], RecentDocsPath[0], RECENT_PATH_BYTES);
            std::memcpy(RecentDocsName[1], RecentDocsName[0], RECENT_NAME_BYTES);
        }
    }
    // 2. The four recent items of every strip show the names, the windows blocked meanwhile.
    BlockWindowsQuietly(1);
    auto relabel = [](Menu *strip, bool main) {
        for (uint32_t p = 1; p < RECENT_SLOTS; p++)
            if (MenuItem *item = ItemAddress(strip, FULLMENUNUM(FILE_MENU, (main ? kMainRecentItem : kDocRecentItem) + p - 1, NOSUB)))
                item->Label = RecentDocsName[p];
    };
    RelabelStrips(relabel);
    if (Menus) {
        if (MainWindow) ClearMenuStrip(MainWindow);
        relabel(Menus, true);
        Relayout(Menus);
        if (MainWindow) SetMenuStrip(MainWindow, Menus);
    }
    BlockWindowsQuietly(0);
}
