// Applying the preferences to the running program.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "shell/prefs.h"

#include "engine/messages.h"
#include "engine/prefs.h"
#include "platform/keymap.h"
#include "platform/utility.h"
#include "shell/doctable.h"
#include "shell/menus.h"
#include "shell/requesters.h"
#include "shell/screen.h"
#include "shell/startup.h"
#include "spelling/glue.h"

namespace {

// ---------------------------------------------------------------- names from messages

// Fills a name field with a message's text; a text that does not fit is refused
// and the field keeps its value.
void FillName(char *field, size_t maxChars, uint32_t message)
{
    const char *text = GS(message);
    if (std::strlen(text) <= maxChars) std::strcpy(field, text);
}

// A size message: a whole number the font requester could offer, else kept.
void FillSize(uint16_t &size, uint32_t message)
{
    const char *text = GS(message);
    char *end;
    unsigned long v = std::strtoul(text, &end, 10);
    if (end != text && *end == 0 && v >= kMinFontSize && v <= kMaxFontSize) size = uint16_t(v);
}

}  // namespace

// ---------------------------------------------------------------- applying

void Default(int apply)
{
    // 1. The settings in force become the old ones; the built-in image takes over.
    OldPrefs = Prefs;
    Prefs = PrefsDefaults;
    // 2. Without the locale system: centimetres and the decimal comma, which the
    //    locale would otherwise decide.
    if (!LocaleAvail) {
        Prefs.display.measure = 1;
        Prefs.tabs.decimalPoint = 0;
    }
    if (!apply) return;
    // 3. The names the image leaves empty, from the messages.
    FillName(Prefs.DefaultFont.name, kFontNameChars, 16);
    FillSize(Prefs.DefaultFont.desc.ysize, 17);
    FillName(Prefs.general.ScreenFontName, sizeof Prefs.general.ScreenFontName - 1, 11);
    FillSize(Prefs.general.ScreenFontSize, 12);
    FillName(Prefs.LastDrawer, kLastDrawerChars, 14);
    FillName(Prefs.LastPattern, kLastPatternChars, 15);
    // 4. Bring the program in line.
    OpravaPreferenci();
}

void OpravaPreferenci()
{
    const PrefsRecord &now = Prefs, &old = OldPrefs;
    bool reopen = false;

    // 1. Block all windows.
    BlockAllWindows(1);

    // 2. Keyboard. A layout that cannot be applied is reported and the check
    //    marks stay; the new choice is kept.
    if (now.KeyboardLayout != old.KeyboardLayout && now.KeyboardLayout <= 3) {
        bool marks = true;
        if (now.KeyboardLayout < 3) {
            if (!ApplyKeymapLayout(GS(1517 + 2 * now.KeyboardLayout))) {
                Information2(nullptr, GS(104));
                marks = false;
            }
        } else {
            RestoreStartKeymap();
        }
        for (int i = 0; marks && i < NumDocs; i++) RedrawMenus(Docs[i], 0x1000);
    }

    // 3. The Workbench screen.
    if (now.general.CloseWorkbench != old.general.CloseWorkbench) {
        if (now.general.CloseWorkbench) CloseWorkbenchScreen();
        else OpenWorkbenchScreen();
    }

    // 4. The screen font; a name differing only in letter case is the same font.
    if (now.general.ScreenFontSize != old.general.ScreenFontSize ||
        Stricmp(now.general.ScreenFontName, old.general.ScreenFontName) != 0) {
        ChangeScreenFont(now.general.ScreenFontName, now.general.ScreenFontSize);
        reopen = true;
    }

    // 5. The screen mode, any of its stored bytes.
    ByteWriter modeNow, modeOld;
    PutScreenMode(modeNow, now.screenMode);
    PutScreenMode(modeOld, old.screenMode);
    if (modeNow.bytes != modeOld.bytes) reopen = true;

    // 6. The palette, always, for the pens of the screen's depth.
    SetNewPalette(Screen, now.ScreenPalette, 1 << std::min<int>(now.screenMode.DisplayDepth, 8));

    // 7. Hyphenation and speller marks of every document.
    bool anyHyphenates = false;
    for (int i = 0; i < NumDocs; i++) {
        RedrawMenus(Docs[i], 0x80);
        if (Docs[i]->hyphenation) anyHyphenates = true;
    }

    // 8. The speller engine, when a switch that decides its mode or its memory changed.
    const SpellerPrefs &s = now.speller, &t = old.speller;
    if (s.checkWhileTyping != t.checkWhileTyping || s.releaseAfterUse != t.releaseAfterUse ||
        s.hyphenByDictionary != t.hyphenByDictionary || s.engineMemory != t.engineMemory) {
        if (s.engineMemory != t.engineMemory || (!s.checkWhileTyping && !s.hyphenByDictionary && s.releaseAfterUse))
            InitSpeller(0);
        if (s.checkWhileTyping) InitSpeller(2);
        else if (s.hyphenByDictionary && anyHyphenates) InitSpeller(s.releaseAfterUse ? 1 : 2);
    }

    // 9. Unblock the windows.
    BlockAllWindows(0);

    // 10. Reopen the screen with every window when its font or mode changed.
    if (reopen && Screen && MainWindow) IconifyEditor(0, 1);

    // 11. The macro menu's labels.
    SetMacroMenu();
}
