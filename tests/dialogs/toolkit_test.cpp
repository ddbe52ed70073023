/*
 * Exercises the dialog toolkit from its shortcut table up to whole windows on a headless screen.
 * InitShortCut turns marked labels into keys, Open_Global_Window builds gadgets and that table
 * from constant definitions and tags, and TakeDialogEvent turns queued input into dialog events by
 * means of both. The window tests share one small set of definitions, kDefs with kTags, so their
 * expected ids, keys and counts all refer back to it. Input has to be queued and then pumped
 * before events can be taken, and a window is closed before its screen. The last test localises
 * the texts first and checks that labels and keys follow.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/guitexts.h"
#include "dialogs/toolkit.h"
#include "engine/messages.h"
#include "platform/codepage.h"
#include "platform/diskfont.h"
#include "platform/graphics_draw.h"
#include "platform/host/host.h"
#include "platform/keymap.h"
#include "platform/locale.h"
#include "platform/timer.h"
#include "tests/dialogs/dialog_screen.h"
#include "tests/platform/catalog_files.h"

namespace {

// Brings the source's UTF-8 into the editor's code page, where an accented letter is one byte and
// can serve as a shortcut key.
std::string Cp(const char *utf8) { return Utf8ToCodePage(utf8); }

// A label gives the key 0 when it is null, has no mark, or has the mark as its last character. In
// "a_b_c" the second mark is ignored and the key is 'b'. The letter is returned in the case it was
// written in, so "_OK" gives 'O'; ignoring case is left to FindShortCut.
TEST(Shortcuts, TheLetterAfterTheFirstUnderscore)
{
    struct Case {
        const char *label;
        char key;
    };
    const Case cases[] = {
        {"Zo_brazuj hlavičky", 'b'}, {"_OK", 'O'}, {"bez podtržení", 0}, {"na konci_", 0}, {"a_b_c", 'b'}, {nullptr, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindUnderscoreChar(c.label ? Cp(c.label).c_str() : nullptr), uint8_t(c.key)) << (c.label ? c.label : "null");
}

TEST(Shortcuts, RadioLabelsEachChooseTheirItem)
{
    // These strings must stay alive as long as the array, which holds pointers into them.
    const std::string labels[] = {Cp("V_lastní"), Cp("_6 LPI"), Cp("_8 LPI")};
    const char *array[] = {labels[0].c_str(), labels[1].c_str(), labels[2].c_str(), nullptr};
    const TagItem tags[] = {{GTMX_Labels, uintptr_t(array)}, {TAG_DONE, 0}};
    // The fields run left, top, width, height, text number, id, label place and kind, so the 3 is
    // the gadget id checked below.
    const GadgetDef radio{0, 0, 17, 9, 0, 3, 0, MX_KIND};
    ShortCut table[12];
    // The last argument is the number of entries already in the table and the result is the new
    // number: 0 goes in and, with three labels, 3 comes out.
    ASSERT_EQ(InitShortCut(&radio, nullptr, tags, table, 0), 3);
    const char keys[] = {'l', '6', '8'};
    for (uint16_t i = 0; i < 3; i++) {
        EXPECT_EQ(table[i].key, uint8_t(keys[i]));
        // The three entries share the gadget id; item tells which label was meant.
        EXPECT_EQ(table[i].gadget, 3u);
        EXPECT_EQ(table[i].item, i);
    }
    EXPECT_EQ(FindShortCut(table, 3, 'L'), &table[0]) << "compared case-blind";
}

// Keys are compared in the editor's letter case, accented letters too; where two labels
// share a letter, the gadget earlier in the window takes it.
TEST(Shortcuts, FoldedWithTheEditorsLetterCaseLowerIdWins)
{
    // The first two labels both ask for V. The one of gadget 4 stands before the one of gadget 13
    // in the table, so 'v' and 'V' both find 4.
    const std::string labels[] = {Cp("_Vlastní okno pro písma"), Cp("_VELKÁ <> malá česky"), Cp("_Čím"),
                                  Cp("bez klávesy")};
    const GadgetDef defs[] = {{0, 0, 1, 1, 0, 4, 0, CHECKBOX_KIND}, {0, 0, 1, 1, 0, 13, 0, CHECKBOX_KIND},
                              {0, 0, 1, 1, 0, 7, 0, STRING_KIND}, {0, 0, 1, 1, 0, 8, 0, BUTTON_KIND}};
    ShortCut table[16];
    uint16_t n = 0;
    // Passing n back in makes each gadget append after the one before, so the order of the
    // definitions becomes the order of the table.
    for (int i = 0; i < 4; i++) n = InitShortCut(&defs[i], labels[i].c_str(), nullptr, table, n);
    // Four entries, although the last label has no mark: it still takes one, with the key 0.
    ASSERT_EQ(n, 4);
    struct Case {
        const char *typed;
        int gadget;     // -1: none
    };
    const Case cases[] = {{"v", 4}, {"V", 4}, {"č", 7}, {"Č", 7}, {"x", -1}};
    for (const Case &c : cases) {
        // Converted before the first byte is taken, because "č" is two bytes in UTF-8 and its
        // first byte alone is no letter.
        const ShortCut *s = FindShortCut(table, n, uint8_t(Cp(c.typed)[0]));
        if (c.gadget < 0) EXPECT_EQ(s, nullptr) << c.typed;
        else {
            ASSERT_NE(s, nullptr) << c.typed;
            EXPECT_EQ(s->gadget, uint32_t(c.gadget)) << c.typed;
        }
    }
    EXPECT_EQ(FindShortCut(table, n, 0), nullptr) << "the key of a label without a mark matches nothing";
}

// A small window of each kind the catalogue uses, on the headless 640 x 256 screen.
const GadgetDef kDefs[] = {
    {10, 30, 80, 14, 2, 0, PLACETEXT_IN, BUTTON_KIND},      // "_OK"
    {130, 30, 80, 14, 3, 1, PLACETEXT_IN, BUTTON_KIND},     // "_Zrušit"
    {100, 8, 60, 12, 4, 2, PLACETEXT_LEFT, INTEGER_KIND},   // "_Jdi na stranu"
    {200, 8, 26, 11, 53, 3, PLACETEXT_LEFT, CHECKBOX_KIND}, // "_1. strana lichá"
    {20, 50, 17, 9, 0, 4, PLACETEXT_RIGHT, MX_KIND},        // GUIArray5: "_na výšku", "n_a šířku"
    {200, 50, 40, 12, 0, 5, 0, TEXT_KIND},                  // [144] "..."
};
// One list per gadget in the order of kDefs, each closed by TAG_DONE; adding or moving a gadget
// means doing the same here. GTMX_Labels holds the address of the label array, so labels localised
// later show up without a change to the tags. GTTX_Text holds a text number, 144, not a pointer.
const TagItem kTags[] = {
    {GT_Underscore, '_'}, {TAG_DONE, 0},
    {GT_Underscore, '_'}, {TAG_DONE, 0},
    {GT_Underscore, '_'}, {GTIN_MaxChars, 5}, {STRINGA_Justification, GACT_STRINGRIGHT}, {TAG_DONE, 0},
    {GT_Underscore, '_'}, {GTCB_Scaled, 1}, {TAG_DONE, 0},
    {GT_Underscore, '_'}, {GTMX_Labels, uintptr_t(GUIArray[5])}, {GTMX_Spacing, 2}, {GTMX_Scaled, 1}, {TAG_DONE, 0},
    {GTTX_Text, 144}, {GTTX_Border, 1}, {TAG_DONE, 0},
};
// Must equal the number of entries in kDefs, since it also sizes the gadget and shortcut arrays.
constexpr int kCount = 6;
constexpr uint32_t kIDCMP = 0x022C0261;     // the message classes of a dialog with radio buttons
constexpr uint32_t kFlags = 0x100E;

// Holds what Open_Global_Window fills in, so that a test can open, inspect and close the same
// window repeatedly and TearDown can release whatever is left.
struct ToolkitWindow : ::testing::Test {
    Window *wnd = nullptr;
    Gadget *glist = nullptr;
    Gadget *gadgets[kCount] = {};
    ShortCut shortcuts[kCount * kShortCutsPerGadget];
    uint16_t count = 0;
    TextFont *bigFont = nullptr;

    void OpenScreenWith(const TextAttr *font) { ASSERT_TRUE(OpenDialogScreen(font)); }
    void TearDown() override
    {
        // The window goes before the screen it stands on, and the large font last, because the
        // screen may still be drawn in it.
        Close_Global_Window(&wnd, &glist);
        CloseDialogScreen();
        CloseFont(bigFont);
        // Centring is global state that one test switches off; the others count on it being on.
        CenterOnScreenX = CenterOnScreenY = 1;
    }
    // The left edge passed is 0 and the default top 11, which matter just when centring is off.
    int Open(int16_t width = 233, int16_t height = 50, int16_t top = 11)
    {
        return Open_Global_Window(0, top, width, height, &glist, kDefs, kCount, &count, kTags, gadgets, shortcuts, &wnd,
                                  kFlags, kIDCMP, nullptr, "Jdi na stranu číslo");
    }
    // Queues a character key as two events, the raw key with its unshifted character and then the
    // text it types. The cases below expect the character as the event's code: 'q' comes back as
    // 'q', not as the raw code 0x20.
    void Key(char c, uint16_t raw = 0x20)
    {
        HostEvent e{};
        e.kind = HOST_RAWKEY;
        e.screen = Scr->host;
        e.code = raw;
        e.unshifted = uint8_t(c);
        HostQueueEvent(e);
        e.kind = HOST_TEXT;
        // The rest of text is zero from the initialisation above, so the character is terminated.
        e.text[0] = c;
        HostQueueEvent(e);
    }
    // Takes a point relative to the window and queues a press and a release there in screen
    // coordinates.
    void Click(int32_t x, int32_t y)
    {
        HostQueueButton(Scr->host, 1, true, wnd->LeftEdge + x, wnd->TopEdge + y);
        HostQueueButton(Scr->host, 1, false, wnd->LeftEdge + x, wnd->TopEdge + y);
    }
    // Delivers the queued input and drains the dialog's messages. Ticks and window activation are
    // left out because they come on their own, and the tests compare the exact number of events.
    std::vector<DialogEvent> Events()
    {
        PumpIntuition();
        std::vector<DialogEvent> got;
        DialogEvent ev;
        while (TakeDialogEvent(wnd, kDefs, gadgets, shortcuts, count, &ev))
            if (ev.cls != IDCMP_INTUITICKS && ev.cls != IDCMP_ACTIVEWINDOW && ev.cls != IDCMP_INACTIVEWINDOW) got.push_back(ev);
        return got;
    }
};

TEST_F(ToolkitWindow, OpensCentredWithGadgetsAtTheirIds)
{
    OpenScreenWith(nullptr);
    ASSERT_EQ(Open(), OGW_OK);
    // The inner size is scaled by the screen font, then the borders are added: OffX and OffY are
    // the left and top ones.
    const int32_t w = ComputeX(233) + OffX + Scr->WBorRight, h = ComputeY(50) + OffY + Scr->WBorBottom;
    EXPECT_EQ(wnd->Width, w);
    EXPECT_EQ(wnd->Height, h);
    EXPECT_EQ(wnd->LeftEdge, (640 - w) / 2);
    EXPECT_EQ(wnd->TopEdge, (256 - h) / 2);
    EXPECT_EQ(wnd->BorderTop, OffY) << "the gadgets' top offset is the window's title bar";
    for (int i = 0; i < kCount; i++) {
        ASSERT_NE(gadgets[i], nullptr);
        EXPECT_EQ(gadgets[i]->GadgetID, i);
    }
    // Gadgets 0 to 3 give one entry each, the radio gadget two, and the text display one without a
    // letter: 4 + 2 + 1 = 7.
    EXPECT_EQ(count, 7) << "one key a gadget, one a radio label";
    // The background between the gadgets is the shine pen's dither.
    const int a = ReadPixel(wnd->RPort, OffX + 1, OffY + 1), b = ReadPixel(wnd->RPort, OffX + 2, OffY + 1);
    // In a dither neighbouring pixels differ, and the row below starts with the other colour: a b
    // above, b below.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a == Scr->Pens[SHINEPEN] || b == Scr->Pens[SHINEPEN]);
    EXPECT_EQ(ReadPixel(wnd->RPort, OffX + 1, OffY + 2), b) << "the next row shifted by one";
    // The text display shows its text from the GUI texts.
    EXPECT_STREQ(reinterpret_cast<const char *>(GT_GetGadgetAttr(gadgets[5], wnd, GTTX_Text)), "...");
}

TEST_F(ToolkitWindow, StoredTopWhenNotCentredAndKeptWhollyOnTheScreen)
{
    OpenScreenWith(nullptr);
    // Vertical centring alone is switched off, so the top of 11 that Open passes must be used as
    // it is.
    CenterOnScreenY = 0;
    ASSERT_EQ(Open(), OGW_OK);
    EXPECT_EQ(wnd->TopEdge, 11);
    Close_Global_Window(&wnd, &glist);
    // A stored place that would put the window past the bottom right: borders included, it
    // ends at the screen's edges.
    CenterOnScreenX = 0;
    // Even before borders, 600 + 233 = 833 is past 640 and 240 + 50 = 290 is past 256, so both
    // edges have to be pulled back.
    ASSERT_EQ(Open_Global_Window(600, 240, 233, 50, &glist, kDefs, kCount, &count, kTags, gadgets, shortcuts, &wnd,
                                 kFlags, kIDCMP, nullptr, "x"),
              OGW_OK);
    EXPECT_EQ(wnd->LeftEdge + wnd->Width, 640);
    EXPECT_EQ(wnd->TopEdge + wnd->Height, 256);
}

TEST_F(ToolkitWindow, TooWideInTheScreenFontFallsBackToTopazUnscaled)
{
    TextAttr big{const_cast<char *>("QVEditor.font"), 24, 0, 0};
    bigFont = OpenDiskFont(&big);
    ASSERT_NE(bigFont, nullptr);
    OpenScreenWith(&big);
    // Measures a size without opening a window, to show that the fallback depends on the size and
    // not on the font alone.
    ComputeFont(233, 50);
    EXPECT_EQ(FontY, 24) << "a small window keeps the screen font";
    // At this size the window no longer fits in the 24-high font, so the toolkit switches to topaz
    // 8, in which ComputeX returns its argument unchanged.
    ASSERT_EQ(Open(526, 153), OGW_OK);
    EXPECT_EQ(FontX, 8);
    EXPECT_EQ(FontY, 8);
    EXPECT_STREQ(Attr.name, "topaz.font");
    EXPECT_EQ(ComputeX(526), 526);
    EXPECT_EQ(wnd->Width, 526 + OffX + Scr->WBorRight);
}

TEST_F(ToolkitWindow, FailuresReportWhatCouldNotBeMade)
{
    OpenScreenWith(nullptr);
    // The number says which allocation from now on fails, and 0 ends it. The screen and its visual
    // information already exist, so the first one belongs to the gadget context; the third falls
    // among the gadgets.
    SetAllocFailure(1);
    EXPECT_EQ(Open(), OGW_NOCONTEXT);
    SetAllocFailure(0);
    // A failed opening still needs this call: it releases the gadgets made so far and sets the
    // list to null, which is checked further down.
    Close_Global_Window(&wnd, &glist);
    SetAllocFailure(3);
    EXPECT_EQ(Open(), OGW_NOGADGET);
    SetAllocFailure(0);
    EXPECT_EQ(wnd, nullptr);
    Close_Global_Window(&wnd, &glist);
    EXPECT_EQ(glist, nullptr);
    EXPECT_EQ(Open(2000, 50), OGW_NOWINDOW) << "wider than the screen even in topaz";
}

// Opening again shows the same texts, and the definitions stay as they were written.
TEST_F(ToolkitWindow, DefinitionsStayUnchangedAcrossOpenings)
{
    OpenScreenWith(nullptr);
    // Copied as raw bytes so that the memcmp below compares like with like, padding included.
    std::vector<uint8_t> before(reinterpret_cast<const uint8_t *>(kDefs), reinterpret_cast<const uint8_t *>(kDefs + kCount));
    std::vector<TagItem> tagsBefore(std::begin(kTags), std::end(kTags));
    for (int round = 0; round < 2; round++) {
        ASSERT_EQ(Open(), OGW_OK);
        EXPECT_EQ(count, 7);
        // In the second round this also shows that the first opening did not use up or alter the
        // label's mark.
        EXPECT_EQ(shortcuts[0].key, 'O');
        Close_Global_Window(&wnd, &glist);
    }
    EXPECT_EQ(std::memcmp(before.data(), kDefs, before.size()), 0);
    for (size_t i = 0; i < tagsBefore.size(); i++) EXPECT_EQ(tagsBefore[i].ti_Data, kTags[i].ti_Data) << i;
}

// The modal loop's messages: OK, Cancel, Escape, the close gadget and each kind's shortcut.
TEST_F(ToolkitWindow, MessagesOfTheModalLoop)
{
    OpenScreenWith(nullptr);
    ASSERT_EQ(Open(), OGW_OK);
    PumpIntuition();
    // Throws away what opening the window produced, so that the first case sees just its own
    // event.
    Events();
    struct Case {
        const char *what;
        char key;
        DialogWhat expected;
        int32_t id;
        uint16_t code;
    };
    // The order matters, since the cases work on one window: the same key first ticks the box,
    // code 1, and then clears it, code 0. For the radio gadget the code is the label's index, so
    // 'a' from "n_a šířku" gives 1. An id of -1 means that no gadget took the key.
    const Case cases[] = {
        {"Return", 13, DLG_OK, -1, 13},
        {"Escape", 27, DLG_CANCEL, -1, 27},
        {"button by its key", 'z', DLG_GADGETUP, 1, 0},
        {"check box on by its key", '1', DLG_GADGETUP, 3, 1},
        {"check box off by its key", '1', DLG_GADGETUP, 3, 0},
        {"radio label by its key", 'a', DLG_GADGETDOWN, 4, 1},
        {"a key of no gadget", 'q', DLG_OTHER, -1, 'q'},
    };
    for (const Case &c : cases) {
        // Return and Escape are sent as physical keys; the other cases go through Key.
        if (c.key == 13) {
            HostQueueKey(Scr->host, 40, true);
            HostQueueKey(Scr->host, 40, false);
        } else if (c.key == 27) {
            HostQueueKey(Scr->host, 41, true);
            HostQueueKey(Scr->host, 41, false);
        } else {
            Key(c.key);
        }
        const std::vector<DialogEvent> got = Events();
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0].what, c.expected) << c.what;
        EXPECT_EQ(got[0].id, c.id) << c.what;
        EXPECT_EQ(got[0].code, c.code) << c.what;
        // True just where a key stood in for a gadget; Return, Escape and an unused key name none.
        EXPECT_EQ(got[0].fromKey, c.id >= 0) << c.what;
    }
    // The shortcut must have moved the selection as well, not merely reported it.
    EXPECT_EQ(GT_GetGadgetAttr(gadgets[4], wnd, GTMX_Active), 1u);
    // The field's key makes it take the keys; Return then ends the field, not the dialog.
    Key('j');
    std::vector<DialogEvent> got = Events();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].what, DLG_FIELD);
    EXPECT_EQ(ActiveGadgetOf(wnd), gadgets[2]);
    // The digit goes into the field without an event of its own, so the single event below is the
    // one from Return. Its fromKey is false because the field itself ended, not a shortcut.
    Key('7', 0x07);
    HostQueueKey(Scr->host, 40, true);
    HostQueueKey(Scr->host, 40, false);
    got = Events();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].what, DLG_GADGETUP);
    EXPECT_EQ(got[0].id, 2);
    EXPECT_FALSE(got[0].fromKey);
    // The close gadget cancels.
    Click(4, 4);
    got = Events();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].what, DLG_CANCEL);
}

// Texts come from the GUI catalog once, but a text that serves as a format is taken only
// with the built-in text's conversions; closing the catalog leaves the texts valid.
struct GuiCatalog : TempDrawer {};

TEST_F(GuiCatalog, LocalisesTextsAndArraysRefusingOtherConversions)
{
    // Texts 2 and 69 are plain labels, 230 has the wrong conversion and 202 the right one with
    // another width. The catalog's version 2.0 matches the 2 asked for below.
    WriteCatalog("deutsch",
                 CatalogImage({{2, "_Gut"}, {230, "%s KB"}, {202, "%3ld"}, {69, "_Hochformat"}},
                              "$VER: QVEditor_GUI.catalog 2.0 (1.2.2003)"),
                 "QVEditor_GUI.catalog");
    Locale *locale = OpenLocale(nullptr);
    ASSERT_NE(locale, nullptr);
    const std::string czech = Cp("čeština");
    EXPECT_EQ(SetupLocale(0, locale, "QVEditor_GUI.catalog", czech.c_str(), "deutsch", 2), 1);
    ASSERT_NE(Catalog, nullptr);
    // Closed before the texts are read, so a text that still pointed into the catalog would be
    // caught.
    CloseCatalog(Catalog);
    Catalog = nullptr;
    EXPECT_STREQ(GuiText(2), "_Gut");
    EXPECT_STREQ(GuiText(230), "%3ld KB") << "the catalog's %s would read a text where a number is passed";
    EXPECT_STREQ(GuiText(202), "%3ld") << "the same conversion with another width is taken";
    EXPECT_STREQ(GUIArray[5][0], "_Hochformat");
    // The array of two labels must keep its closing null, which ends the list for the radio
    // gadget.
    EXPECT_EQ(GUIArray[5][2], nullptr);
    // A window made now takes the catalog's labels: its keys follow them.
    ASSERT_TRUE(OpenDialogScreen(nullptr));
    Window *wnd = nullptr;
    Gadget *glist = nullptr, *gadgets[kCount] = {};
    ShortCut shortcuts[kCount * kShortCutsPerGadget];
    uint16_t count = 0;
    ASSERT_EQ(Open_Global_Window(0, 11, 233, 50, &glist, kDefs, kCount, &count, kTags, gadgets, shortcuts, &wnd, kFlags,
                                 kIDCMP, nullptr, "x"),
              OGW_OK);
    EXPECT_EQ(shortcuts[0].key, 'G');
    // Entry 4, because gadgets 0 to 3 take one entry each before it.
    EXPECT_EQ(shortcuts[4].key, 'H') << "the radio gadget's first label";
    Close_Global_Window(&wnd, &glist);
    CloseDialogScreen();
    // The version no catalog carries keeps the built-in texts.
    EXPECT_EQ(SetupLocale(0, locale, "QVEditor_GUI.catalog", czech.c_str(), "deutsch", 32752), 1);
    // The call still returns 1 when no catalog is found; a null Catalog is what tells the two
    // outcomes apart.
    EXPECT_EQ(Catalog, nullptr);
    EXPECT_EQ(CodePageToUtf8(GuiText(3)), "_Zrušit");
    EXPECT_EQ(CodePageToUtf8(GUIArray[5][1]), "n_a šířku");
    CloseLocale(locale);
}

}  // namespace
