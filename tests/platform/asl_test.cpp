// The standard requesters shown on the headless screen and answered through injected
// clicks and keys, one step each time a requester waits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/asl.h"
#include "platform/codepage.h"
#include "platform/diskfont.h"
#include "platform/host/host.h"
#include "platform/locale.h"
#include "platform/keymap.h"
#include "tests/platform/headless_screen.h"
#include "tests/platform/person_steps.h"

namespace {

// Each row is tried on its own, and the message names the pattern and name that failed. The rows
// pin the edges: an empty pattern matches any name where "#?" would, '#' repeats the next item
// zero or more times, so "a#bc" takes both "ac" and "abbbc", and '~' turns round the group after
// it.
TEST(AslPattern, MatchesAsTheSystemsPatternsDo)
{
    // Case is ignored outside ASCII too: pattern byte 0xE8 has to match name byte 0xC8. That name
    // is written as two literals because the 'e' of "ern" is a hex digit and would otherwise be
    // read into the escape.
    struct Case {
        const char *pattern, *name;
        bool match;
    } cases[] = {
        {"#?.qve", "dopis.qve", true},   {"#?.qve", "DOPIS.QVE", true},    {"#?.qve", "dopis.qve.info", false},
        {"#?", "", true},                {"", "cokoli", true},              {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false},      {"#?.(qve|txt)", "a.txt", true},   {"#?.(qve|txt)", "a.rtf", false},
        {"~(#?.info)", "a.qve", true},   {"~(#?.info)", "a.info", false},   {"a#bc", "abbbc", true},
        {"a#bc", "ac", true},            {"a#bc", "abd", false},            {"\xE8#?", "\xC8" "ern\xC1", true},
    };
    for (const Case &c : cases) EXPECT_EQ(MatchAslPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// Yields null when no gadget of the window carries the id. The ids used below are 0 for the list,
// 4 for the confirming button, 5 for Parent and 6 for Cancel; 3 is the file requester's File
// field, and 1 is its pattern field but the size field in the font requester.
Gadget *GadgetOf(Window *w, uint16_t id)
{
    // The context gadget heads the list with id 0: the last gadget of the id is the one.
    Gadget *found = nullptr;
    for (Gadget *g = w->FirstGadget; g; g = g->NextGadget)
        if (g->GadgetID == id) found = g;
    return found;
}
// The gadget is looked up when the step runs, not when it is made, because the requester's window
// does not exist yet while the list of steps is written.
PersonStep Press(uint16_t id)
{
    return [id](Window *w) { ClickGadget(w, GadgetOf(w, id)); };
}
// Rows count from 0 at the top of the visible list. The click lands in the middle of the row: with
// a font 8 high, row 1 is hit at t + 2 + 8 + 4 = t + 14. This holds only while the list's rows are
// as high as the screen's font and the list is not scrolled.
PersonStep Row(int row)
{
    return [row](Window *w) {
        int32_t l, t, gw, gh;
        GadgetBox(GadgetOf(w, 0), w, &l, &t, &gw, &gh);
        const int fh = w->WScreen->Font->ySize;
        ClickWindow(w, l + 10, t + 2 + row * fh + fh / 2);
    };
}
// The step keeps the pointer and not a copy, so the text must outlive it; string literals do. With
// enter set, a press and a release of Return are queued behind the text, so the field has the
// whole text before it is confirmed.
PersonStep Type(const char *utf8, bool enter)
{
    return [utf8, enter](Window *w) {
        HostQueueText(w->WScreen->host, utf8);
        if (enter) {
            HostQueueKey(w->WScreen->host, 40, true);
            HostQueueKey(w->WScreen->host, 40, false);
        }
    };
}
// Amiga-X empties the field being edited.
void ClearField(Window *w)
{
    // The key acts on whichever field is active when the event is taken from the queue, so a step
    // that uses this must activate the field first and queue the new text afterwards.
    HostEvent x{};
    x.kind = HOST_RAWKEY;
    x.screen = w->WScreen->host;
    x.code = 0x32;
    x.qualifier = IEQUALIFIER_LCOMMAND;
    x.unshifted = 'x';
    HostQueueEvent(x);
}
// The usage is numbered as in HostQueueKey, where 40 is Return; 41 is Esc.
PersonStep Key(uint32_t usage)
{
    return [usage](Window *w) { TapKey(w, usage); };
}
// Names are copied out, in code page bytes, so they can still be compared after the requester has
// read another folder or closed. A gadget without a list gives an empty result.
std::vector<std::string> Labels(Window *w)
{
    std::vector<std::string> got;
    const auto *list = reinterpret_cast<const List *>(GT_GetGadgetAttr(GadgetOf(w, 0), w, GTLV_Labels));
    for (const Node *n = list ? list->lh_Head : nullptr; n; n = n->ln_Succ) got.push_back(n->ln_Name);
    return got;
}

// Every test of the fixture gets its own screen and its own folder, with PersonWaits hooked in to
// play the queued steps. The hook and the scripted flag are global, so TearDown puts both back for
// the tests that follow.
struct Asl : ::testing::Test {
    Screen *scr = nullptr;
    std::string dir;

    void SetUp() override
    {
        scr = OpenHeadlessScreen(nullptr, "ASLTEST");
        ASSERT_NE(scr, nullptr);
        SetAslScripted(false);
        SetAslWaitHook(PersonWaits);
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/asltestXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        namespace fs = std::filesystem;
        // The subfolder must come before the files, since opening a stream creates no folders and
        // the one inside podzim would silently be missing. The set holds one name for each rule of
        // the listing: a plain match, an icon, a name of another pattern, a non-ASCII name and a
        // hidden file.
        fs::create_directory(dir + "/podzim");
        for (const char *name : {"dopis.qve", "dopis.qve.info", "pozn\xC3\xA1mky.txt", "podzim/\xC5\xBEn\xC4\x9B.qve",
                                 ".skryty.qve"})
            std::ofstream(dir + "/" + name) << "x";
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir);
        SetAslWaitHook(nullptr);
        SetAslScripted(true);
        EXPECT_TRUE(CloseScreen(scr));
        SetTestTicks(false);
    }
};

// A folder opened from the list, a file picked in it, and the answer with the box it closed at.
TEST_F(Asl, TheFileRequesterWalksFoldersAndGivesTheChosenFile)
{
    std::vector<std::string> first, inside;
    const std::string title = Utf8ToCodePage("Otevřít dokument");
    PersonSnapshot("asl_file.png");
    // Each step reads the list before it clicks, since the click changes what is listed. Row 0 is
    // "podzim/" at first and the only file inside it afterwards; the last step confirms.
    PersonSteps({[&](Window *w) { first = Labels(w), Row(0)(w); },
             [&](Window *w) { inside = Labels(w), Row(0)(w); },
             Press(4)});
    void *req = AllocAslRequestTags(ASL_FileRequest, {{ASLFR_Screen, uintptr_t(scr)},
                                                      {ASLFR_TitleText, uintptr_t(title.c_str())},
                                                      {ASLFR_InitialDrawer, uintptr_t(dir.c_str())},
                                                      {ASLFR_InitialPattern, uintptr_t("#?.qve")},
                                                      {ASLFR_DoPatterns, 1}, {ASLFR_RejectIcons, 1},
                                                      {ASLFR_InitialLeftEdge, 20}, {ASLFR_InitialTopEdge, 12}});
    ASSERT_NE(req, nullptr);
    ASSERT_TRUE(AslRequest(req, nullptr));
    auto *r = static_cast<FileRequester *>(req);
    EXPECT_EQ(first, (std::vector<std::string>{"podzim/", "dopis.qve"})) << "folders first, icons and hidden files left out";
    EXPECT_EQ(inside, (std::vector<std::string>{Utf8ToCodePage("žně.qve")}));
    EXPECT_EQ(std::string(r->fr_Drawer), dir + "/podzim");
    EXPECT_EQ(std::string(r->fr_File), Utf8ToCodePage("žně.qve"));
    // The box comes back in the request itself: the window was not moved, so the left and top
    // edges are those asked for. The width was left to the requester and is only known to be
    // positive.
    EXPECT_EQ(r->h.LeftEdge, 20);
    EXPECT_EQ(r->h.TopEdge, 12);
    EXPECT_GT(r->h.Width, 0);
    FreeAslRequest(req);
}

// The answers a person gives: typed names, Return, Esc, the close gadget, Cancel, Parent,
// another pattern.
TEST_F(Asl, TheFileRequesterAnswersAsThePersonDoes)
{
    // Row 0 is "podzim/" in this folder, so Row(1) is the first file. It stays so under "#?.txt",
    // because folders are listed whatever the pattern. Confirming right after Parent counts as a
    // choice with an empty file name. The drawer and file of a refused case are not compared.
    struct Case {
        const char *what;
        bool save;
        std::vector<PersonStep> steps;
        bool chosen;
        std::string drawer, file;
    } cases[] = {
        {"a name typed in save mode", true, {Type("nový.qve", true)}, true, dir, Utf8ToCodePage("nový.qve")},
        {"Esc", false, {Key(41)}, false, "", ""},
        {"close gadget", false, {[](Window *w) { ClickWindow(w, 3, 3); }}, false, "", ""},
        {"cancel button", false, {Press(6)}, false, "", ""},
        {"a file clicked twice", false, {Row(1), Row(1)}, true, dir, "dopis.qve"},
        {"parent", false, {Press(5), Press(4)}, true, std::filesystem::path(dir).parent_path().string(), ""},
        {"another pattern", false,
         {[](Window *w) { Press(1)(w), ClearField(w), Type("#?.txt", true)(w); }, Row(1), Press(4)}, true, dir, Utf8ToCodePage("poznámky.txt")},
    };
    for (Case &c : cases) {
        PersonSteps(c.steps);
        void *req = AllocAslRequestTags(ASL_FileRequest,
                                        {{ASLFR_Screen, uintptr_t(scr)}, {ASLFR_InitialDrawer, uintptr_t(dir.c_str())},
                                         {ASLFR_InitialPattern, uintptr_t("#?.qve")}, {ASLFR_DoPatterns, 1},
                                         {ASLFR_DoSaveMode, c.save}, {ASLFR_RejectIcons, 1}});
        ASSERT_NE(req, nullptr);
        const bool chosen = AslRequest(req, nullptr);
        EXPECT_EQ(chosen, c.chosen) << c.what;
        auto *r = static_cast<FileRequester *>(req);
        // Both flags are needed: when the outcome itself is wrong, the check above has already
        // reported it, and comparing names would only add noise.
        if (chosen && c.chosen) {
            EXPECT_EQ(std::string(r->fr_Drawer), c.drawer) << c.what;
            EXPECT_EQ(std::string(r->fr_File), c.file) << c.what;
        }
        // A requester that closed too early would leave steps unused, even if its answer happened
        // to be the expected one.
        EXPECT_EQ(personNext, c.steps.size()) << c.what;
        FreeAslRequest(req);
    }
}

// Names the code page cannot hold (Japanese, bytes that are no UTF-8) are listed with '?'
// for what it lacks, and picking one is refused with a message: its '?' would lead to
// another file or to none.
TEST_F(Asl, NamesTheCodePageCannotHoldAreShownButNeverChosen)
{
    namespace fs = std::filesystem;
    fs::create_directory(dir + "/日本");
    for (const char *name : {"日本.qve", "bad\xFF.qve", "??.qve"}) std::ofstream(dir + "/" + name) << "x";
    std::vector<std::string> labels, files;
    std::string said;
    // Each refused pick leaves the File field as it was; a second click is no double-click.
    auto refused = [&](int row) {
        // The File field is read before the click, so each step records what the previous pick
        // left there. The answer is queued ahead of the click, ready for the message the click
        // brings up.
        return [&, row](Window *w) {
            files.push_back(reinterpret_cast<const char *>(GT_GetGadgetAttr(GadgetOf(w, 3), w, GTST_String)));
            QueueEasyRequestAnswer(0);
            Row(row)(w);
        };
    };
    PersonSnapshot("asl_unreachable.png");
    // The message of the first refusal can only be read in the second step, once the requester
    // waits again. The fifth step picks a file that can be reached and uses the helper just to
    // record the field after the last refusal.
    PersonSteps({[&](Window *w) { labels = Labels(w), refused(0)(w); },   // the folder 日本
                 [&](Window *w) { said = LastEasyRequestText(), refused(3)(w); },   // 日本.qve
                 refused(3), refused(4),   // again, then bad\xFF.qve
                 [&](Window *w) { refused(2)(w); },   // the real ??.qve
                 Press(4)});
    void *req = AllocAslRequestTags(ASL_FileRequest, {{ASLFR_Screen, uintptr_t(scr)},
                                                      {ASLFR_InitialDrawer, uintptr_t(dir.c_str())},
                                                      {ASLFR_InitialPattern, uintptr_t("#?.qve")},
                                                      {ASLFR_DoPatterns, 1}});
    ASSERT_TRUE(AslRequest(req, nullptr));
    auto *r = static_cast<FileRequester *>(req);
    EXPECT_EQ(labels, (std::vector<std::string>{"?" "?/", "podzim/", "??.qve", "??.qve", "bad?.qve", "dopis.qve"}));
    EXPECT_EQ(personNext, 6u);
    EXPECT_NE(said.find("cannot write"), std::string::npos) << said;
    EXPECT_EQ(files, (std::vector<std::string>(5, "")));
    EXPECT_EQ(std::string(r->fr_Drawer), dir) << "the folder was not entered";
    EXPECT_EQ(std::string(r->fr_File), "??.qve") << "the file of that name, which is the one shown first";
    FreeAslRequest(req);
}

TEST_F(Asl, TheFontAndScreenModeRequestersGiveWhatWasChosen)
{
    PersonSnapshot("asl_font.png");
    // The click makes the size field active, then the old size is cleared and 500 typed and
    // confirmed. Without the clearing, the digits would join the 8 already there.
    PersonSteps({Row(1), [](Window *w) {
                 int32_t l, t, gw, gh;
                 GadgetBox(GadgetOf(w, 1), w, &l, &t, &gw, &gh);
                 ClickWindow(w, l + 4, t + 2);
                 ClearField(w);
                 Type("500", true)(w);
             },
             Press(4)});
    void *font = AllocAslRequestTags(ASL_FontRequest, {{ASLFO_Screen, uintptr_t(scr)}, {ASLFO_InitialName,
                                                       uintptr_t("topaz.font")}, {ASLFO_InitialSize, 8},
                                                       {ASLFO_MinHeight, 4}, {ASLFO_MaxHeight, 320}});
    ASSERT_TRUE(AslRequest(font, nullptr));
    auto *f = static_cast<FontRequester *>(font);
    EXPECT_STRNE(f->fo_Name, "topaz.font") << "the second font of the list was chosen";
    EXPECT_EQ(f->fo_YSize, 320) << "held to the greatest height";
    FreeAslRequest(font);

    PersonSnapshot("asl_screenmode.png");
    PersonSteps({Row(1), Press(4)});
    // The starting size lies under the minimum both ways, 320 against 640 and 100 against 200, and
    // the answer has to come back at 640 by 200.
    void *mode = AllocAslRequestTags(ASL_ScreenModeRequest,
                                     {{ASLSM_Screen, uintptr_t(scr)}, {ASLSM_InitialDisplayWidth, 320},
                                      {ASLSM_InitialDisplayHeight, 100}, {ASLSM_MinWidth, 640}, {ASLSM_MinHeight, 200}});
    ASSERT_TRUE(AslRequest(mode, nullptr));
    auto *m = static_cast<ScreenModeRequester *>(mode);
    EXPECT_EQ(m->sm_DisplayID, PAL_MONITOR_ID | HIRES_KEY);
    EXPECT_EQ(m->sm_DisplayWidth, 640u);
    EXPECT_EQ(m->sm_DisplayHeight, 200u);
    FreeAslRequest(mode);
}

// Given a Czech locale, the requester's own texts are Czech: the Parent and Cancel buttons
// are drawn otherwise than without one, while a text the caller gave is drawn the same.
TEST_F(Asl, TheRequestersOwnTextsFollowTheLocale)
{
    Locale czech;
    czech.LanguageName = "čeština";
    // One character per pixel, row by row, so two captures are equal only when the gadgets have
    // the same number of pixels and the same colours in the same order.
    auto pixels = [](Window *w, uint16_t id) {
        int32_t l, t, gw, gh;
        GadgetBox(GadgetOf(w, id), w, &l, &t, &gw, &gh);
        std::string all;
        for (int32_t y = t; y < t + gh; y++)
            for (int32_t x = l; x < l + gw; x++) all += char(ReadPixel(w->RPort, x, y));
        return all;
    };
    std::string shown[2][3];
    // Run 0 has the Czech locale and run 1 has none. The pixels are taken before Esc is tapped,
    // while the window is still open, and Esc is why both requests return false.
    for (int i = 0; i < 2; i++) {
        if (i == 0) PersonSnapshot("asl_file_czech.png");
        PersonSteps({[&](Window *w) {
            shown[i][0] = pixels(w, 5), shown[i][1] = pixels(w, 6), shown[i][2] = pixels(w, 4);
            TapKey(w, 41);
        }});
        void *req = AllocAslRequestTags(ASL_FileRequest, {{ASLFR_Screen, uintptr_t(scr)},
                                                          {ASLFR_PositiveText, uintptr_t("OK")},
                                                          {ASLFR_Locale, uintptr_t(i == 0 ? &czech : nullptr)}});
        EXPECT_FALSE(AslRequest(req, nullptr));
        FreeAslRequest(req);
    }
    EXPECT_NE(shown[0][0], shown[1][0]) << "Parent";
    EXPECT_NE(shown[0][1], shown[1][1]) << "Cancel";
    EXPECT_EQ(shown[0][2], shown[1][2]) << "the caller's own text";
}

// On a screen whose font would make the windows larger than the screen, the requesters
// are laid out in topaz 8 and still open whole on it.
TEST(AslLargeFont, TheRequestersFitTheScreen)
{
    // The font is opened before the screen that uses it and closed after that screen. The test
    // stands outside the fixture because it needs this screen instead of the usual one, so it sets
    // and restores the hook and the scripted flag itself.
    TextAttr attr{const_cast<char *>("QVEditor.font"), 24, 0, 0};
    TextFont *font = OpenDiskFont(&attr);
    ASSERT_NE(font, nullptr);
    Screen *scr = OpenHeadlessScreen(&attr, "ASLLARGE");
    ASSERT_NE(scr, nullptr);
    SetAslScripted(false);
    SetAslWaitHook(PersonWaits);
    for (uint32_t type : {ASL_FileRequest, ASL_FontRequest, ASL_ScreenModeRequest}) {
        // Starts false for each type, so a window that never opened cannot pass as one that fits.
        bool fits = false;
        PersonSnapshot(("asl_large_" + std::to_string(type) + ".png").c_str());
        PersonSteps({[&](Window *w) {
            fits = w->LeftEdge >= 0 && w->TopEdge >= 0 && w->LeftEdge + w->Width <= w->WScreen->Width &&
                   w->TopEdge + w->Height <= w->WScreen->Height;
            TapKey(w, 41);
        }});
        // The file requester's screen tag is given to all three types, which relies on their
        // screen tags having the same value.
        void *req = AllocAslRequestTags(type, {{ASLFR_Screen, uintptr_t(scr)}});
        EXPECT_FALSE(AslRequest(req, nullptr)) << type;
        EXPECT_EQ(personNext, 1u) << type << ": the window opened";
        EXPECT_TRUE(fits) << type;
        FreeAslRequest(req);
    }
    SetAslWaitHook(nullptr);
    SetAslScripted(true);
    EXPECT_TRUE(CloseScreen(scr));
    CloseFont(font);
    SetTestTicks(false);
}

TEST_F(Asl, WithoutMemoryNoRequesterIsMade)
{
    SetAllocFailure(1);
    EXPECT_EQ(AllocAslRequestTags(ASL_FileRequest, {}), nullptr);
    // Failure is lifted while the request is made, so that the second half tests AslRequest alone
    // on a valid request.
    SetAllocFailure(0);
    void *req = AllocAslRequestTags(ASL_FileRequest, {{ASLFR_Screen, uintptr_t(scr)}});
    SetAllocFailure(1, true);
    EXPECT_FALSE(AslRequest(req, nullptr));
    SetAllocFailure(0);
    // A false answer is also what cancelling gives; this query is what tells the two apart.
    EXPECT_TRUE(AslLastFailedForMemory());
    FreeAslRequest(req);
}

}  // namespace
