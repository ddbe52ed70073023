// The program's font window over a document with a few fonts, answered through keys and
// clicks as it waits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/catalogue.h"
#include "engine/structures.h"
#include "platform/keymap.h"
#include "shell/fontwindow.h"
#include "tests/platform/person_steps.h"
#include "tests/shell/docwindow_fixture.h"

namespace {

// Written when a Row step runs, not when it is built, and read after the request returns by the
// row whose expected size is -1.
int sizeShown = -1;   // the size of the row a step clicked

// The arguments are captured by value because the step runs later, inside the window's wait, when
// this call is long over.
PersonStep Press(uint32_t usage, bool shift = false)
{
    return [usage, shift](Window *w) { TapKey(w, usage, shift); };
}
// Only the index is kept. The gadget itself is looked up when the step runs, so the table of cases
// can be built before the window is open.
PersonStep Click(int gadget)
{
    return [gadget](Window *w) { ClickGadget(w, FontReqGadgets[gadget]); };
}
// Clicks a row counted from the top visible one, not from the start of the list.
PersonStep Row(int gadget, int row)
{
    return [gadget, row](Window *w) {
        const int fh = w->RPort->font ? w->RPort->font->ySize : 8;
        // The size list starts at 4, so list index plus 4 is the size: with Top at 10, row 2 is
        // index 12 and size 16. The value means nothing for a click in the font list.
        sizeShown = int(GT_GetGadgetAttr(FontReqGadgets[gadget], w, GTLV_Top)) + row + 4;
        int32_t l, t, gw, gh;
        GadgetBox(FontReqGadgets[gadget], w, &l, &t, &gw, &gh);
        // Aims at the middle of the row: with a font 8 high, row 2 is clicked at t + 2 + 16 + 4,
        // which is t + 22.
        ClickWindow(w, l + 10, t + 2 + row * fh + fh / 2);
    };
}
constexpr uint32_t KEY_RETURN = 40, KEY_ESC = 41, KEY_DOWN = 81, KEY_UP = 82;

// attr holds a pointer to name, not a copy, so a font chosen through attr shows up in name. That
// is why name has the full FONT_NAME_BYTES rather than just the room its first text needs.
struct FontWindow : DocWindowTest {
    DialogHooks saved;
    char name[FONT_NAME_BYTES] = "Times.font";
    TextAttr attr{name, 48, 0, 0};

    void SetUp() override
    {
        DocWindowTest::SetUp();
        saved = dialogHooks;
        PersonSnapshot("fontwindow.png");
        // The window's wait is redirected here, which lets the queued steps act while
        // DocFontRequest is still running. TearDown puts the saved hooks back so that later tests
        // don't inherit this one.
        dialogHooks.waitPort = PersonWaits;
        // Two of the names differ only in case, which gives the list a duplicate to drop.
        for (const char *font : {"Times.font", "TIMES.font", "CGTimes.font"}) {
            char buffer[FONT_NAME_BYTES];
            std::strcpy(buffer, font);
            TextAttr a{buffer, 12, 0, FPF_DISKFONT};
            ASSERT_NE(AddNewTFont(doc, doc->lastFont, &a), nullptr);
        }
    }
    void TearDown() override
    {
        dialogHooks = saved;
        DocWindowTest::TearDown();
    }
};

TEST_F(FontWindow, TheFontListHoldsEachNameOnceAndFindsTheCurrentOne)
{
    List list{};
    Node nodes[FONT_VIEW_MOST];
    TFont *fonts[FONT_VIEW_MOST];
    int count = 0;
    // The result is the index of the current font, found regardless of case: "cgtimes.font" finds
    // "CGTimes.font". A name not in the list gives 0, as the Helvetica call below checks.
    const int at = MakeFontViewList(doc, "cgtimes.font", &list, nodes, &count, fonts);
    std::vector<std::string> names;
    // The walk ends at a null node, so the last node's ln_Succ must be null. The names are copied
    // out because the next call fills the same nodes again.
    for (const Node *n = list.lh_Head; n; n = n->ln_Succ) names.push_back(n->ln_Name);
    ASSERT_EQ(int(names.size()), count);
    EXPECT_EQ(std::count(names.begin(), names.end(), "TIMES.font"), 0) << "Times.font came first";
    EXPECT_EQ(names[at], "CGTimes.font");
    EXPECT_EQ(MakeFontViewList(doc, "Helvetica.font", &list, nodes, &count, fonts), 0);
    Node sizeNodes[SIZE_VIEW_COUNT];
    MakeSizeViewList(&list, sizeNodes);
    EXPECT_STREQ(list.lh_Head->ln_Name, "4");
    EXPECT_STREQ(list.lh_Tail->ln_Name, "32");
}

// A size above the list's last keeps, unless the person picks another; cursor keys move
// the selections; Esc and the close gadget change nothing.
TEST_F(FontWindow, TheChoiceGoesIntoTheAttribute)
{
    int fontCount = 0;
    {
        List list{};
        Node nodes[FONT_VIEW_MOST];
        TFont *fonts[FONT_VIEW_MOST];
        MakeFontViewList(doc, nullptr, &list, nodes, &fontCount, fonts);
    }
    // The fixture adds only two names that differ by more than case, so the third must come from
    // the document itself.
    ASSERT_GE(fontCount, 3);
    struct Case {
        const char *what;
        std::vector<PersonStep> steps;
        int result;
        std::string name;
        // -1 means the size is known only once the row has been clicked, and is compared with
        // sizeShown.
        int size;
    } cases[] = {
        {"OK keeps a size above 32", {Click(2)}, 1, "Times.font", 48},
        {"Return keeps it too", {Press(KEY_RETURN)}, 1, "Times.font", 48},
        {"a size picked", {Row(1, 2), Click(2)}, 1, "Times.font", -1},
        {"Shift-Up from the last size", {Press(KEY_UP, true), Press(KEY_RETURN)}, 1, "Times.font", 31},
        {"Down moves to the next font", {Press(KEY_DOWN), Press(KEY_RETURN)}, 1, "CGTimes.font", 48},
        {"Esc", {Row(1, 2), Press(KEY_ESC)}, 0, "Times.font", 48},
        {"Cancel", {Press(KEY_DOWN), Click(3)}, 0, "Times.font", 48},
        {"close gadget", {}, 0, "Times.font", 48},
        {"the system requester, cancelled", {Click(4)}, 0, "Times.font", 48},
    };
    for (Case &c : cases) {
        // An accepted choice overwrites both name and size, so each row starts again from
        // Times.font at 48, a size the list doesn't contain.
        std::strcpy(name, "Times.font");
        attr.ysize = 48;
        PersonSteps(c.steps);
        StartRecordingCalls();
        EXPECT_EQ(DocFontRequest(doc, &attr, nullptr, "OK"), c.result) << c.what;
        EXPECT_EQ(std::string(name), c.name) << c.what;
        EXPECT_EQ(attr.ysize, c.size < 0 ? sizeShown : c.size) << c.what;
        // A window that closed too early would leave steps unused and could still return the
        // expected result.
        EXPECT_EQ(personNext, c.steps.size()) << c.what;
    }
    // The recording restarts with each row, so only the last row's calls are left here. The system
    // requester's row must therefore stay last.
    EXPECT_TRUE(std::find(RecordedCalls().begin(), RecordedCalls().end(), "BlockAllWindows 1") != RecordedCalls().end())
        << "the system requester ran";
}

}  // namespace
