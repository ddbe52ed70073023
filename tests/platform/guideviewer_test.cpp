// The help viewer: reading hypertext files, and moving through their nodes with the
// person's clicks while the viewer waits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/amigaguide.h"
#include "platform/codepage.h"
#include "platform/gadtools.h"
#include "tests/platform/headless_screen.h"
#include "tests/platform/person_steps.h"

namespace {

const char kGuide[] =
    "@database \"zkouska.guide\"\n"
    "@node Main \"Obsah\"\n"
    "@{b}Vítejte@{ub} v nápovědě, cena 5 \\@ kus.\n"
    "@{\"Písmo\" link \"Pismo\"} a @{\"jinde\" link \"Jiny/Soubor\"} @{\"system\" system \"ls\"}\n"
    "@endnode\n"
    "@node \"Pismo\"\n"
    "@title \"Výběr písma\"\n"
    "Okno písma.\n"
    "@{\"Zpět na obsah\" link main}\n"
    "@endnode\n";

std::string Plain(const GuideNode &n, size_t line)
{
    std::string s;
    for (const GuideSegment &g : n.lines[line]) s += g.link.empty() ? g.text : "[" + g.text + ">" + g.link + "]";
    return s;
}

TEST(GuideFile, NodesLinksAndTextAreReadAsWritten)
{
    GuideDatabase db;
    std::string error;
    ASSERT_TRUE(ParseGuide(kGuide, &db, &error)) << error;
    EXPECT_EQ(db.name, "zkouska.guide");
    ASSERT_EQ(db.nodes.size(), 2u);
    const GuideNode *main = FindGuideNode(db, "MAIN");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->title, Utf8ToCodePage("Obsah"));
    EXPECT_EQ(Plain(*main, 0), Utf8ToCodePage("Vítejte v nápovědě, cena 5 @ kus."));
    EXPECT_EQ(Plain(*main, 1), Utf8ToCodePage("[Písmo>Pismo] a [jinde>Jiny/Soubor] system")) << "only links lead on";
    const GuideNode *font = FindGuideNode(db, "pismo");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->title, Utf8ToCodePage("Výběr písma"));
    EXPECT_EQ(FindGuideNode(db, "Chybi"), nullptr);

    struct Bad {
        const char *text, *why;
    } bad[] = {{"@node Main\n@endnode\n", "database"}, {"@database x\nžádný uzel\n", "no node"}, {"", "database"}};
    for (const Bad &b : bad) {
        EXPECT_FALSE(ParseGuide(b.text, &db, &error)) << b.text;
        EXPECT_NE(error.find(b.why), std::string::npos) << error;
    }
    // Text that is no UTF-8 is taken as the code page's own bytes.
    ASSERT_TRUE(ParseGuide("@database x\n@node Main\n\xE8\xC1\x64\n@endnode\n", &db, &error));
    EXPECT_EQ(Plain(db.nodes[0], 0), "\xE8\xC1\x64");
}

struct GuideViewer : ::testing::Test {
    Screen *scr = nullptr;
    std::string file;
    void SetUp() override
    {
        scr = OpenHeadlessScreen(nullptr, "GUIDETEST");
        ASSERT_NE(scr, nullptr);
        SetAmigaGuideScripted(false);
        SetAmigaGuideWaitHook(PersonWaits);
        file = (std::filesystem::temp_directory_path() / ("guidetest" + std::to_string(getpid()) + ".guide")).string();
        std::ofstream(file) << kGuide;
    }
    void TearDown() override
    {
        std::filesystem::remove(file);
        SetAmigaGuideWaitHook(nullptr);
        SetAmigaGuideScripted(true);
        EXPECT_TRUE(CloseScreen(scr));
        SetTestTicks(false);
    }
    int32_t Open(const char *node)
    {
        NewAmigaGuide nag{};
        nag.nag_Name = file.c_str();
        nag.nag_Node = node;
        nag.nag_Screen = scr;
        nag.nag_BaseName = "RI Deradu";
        return OpenAmigaGuide(&nag);
    }
};

// Where the link of that label is drawn: found by reading the window's pens would need the
// font, so the test looks for the label's button frame on the rows the viewer drew.
PersonStep ClickLabel(int row, int order)
{
    return [row, order](Window *w) {
        // The text begins below the two buttons; each row is the font's height + 2.
        Gadget *g = w->FirstGadget;
        while (g && g->GadgetID != 1) g = g->NextGadget;
        int32_t l, t, gw, gh;
        GadgetBox(g, w, &l, &t, &gw, &gh);
        const int32_t lh = w->RPort->font->ySize + 2, y = t + gh + 4 + 1 + row * lh + lh / 2;
        // The order-th raised frame on that row: a shine-pen column where the row was background.
        int found = -1;
        for (int32_t x = w->BorderLeft; x < w->Width - w->BorderRight; x++) {
            if (ReadPixel(w->RPort, x, y) == w->WScreen->Pens[SHINEPEN] &&
                ReadPixel(w->RPort, x - 1, y) == w->WScreen->Pens[BACKGROUNDPEN] && ++found == order) {
                ClickWindow(w, x + 6, y);
                return;
            }
        }
    };
}

TEST_F(GuideViewer, LinksMoveBetweenNodesAndRetraceGoesBack)
{
    std::vector<std::string> seen;
    auto note = [&](Window *w) { seen.push_back(LastAmigaGuideNode() + " " + (w->Title ? w->Title : "")); };
    auto press = [](int id) {
        return [id](Window *w) {
            Gadget *g = w->FirstGadget;
            while (g && g->GadgetID != id) g = g->NextGadget;
            ClickGadget(w, g);
        };
    };
    PersonSnapshot("helpviewer.png");
    PersonSteps({[&](Window *w) { note(w), ClickLabel(1, 0)(w); },   // the link to Pismo
                 [&](Window *w) { note(w), press(2)(w); },           // Retrace
                 [&](Window *w) { note(w), ClickLabel(1, 1)(w); },   // a link to no node only beeps
                 [&](Window *w) { note(w), TapKey(w, 41); }});
    EXPECT_EQ(Open("main"), AG_OK);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "Main RI Deradu: Obsah");
    EXPECT_EQ(seen[1], "Pismo RI Deradu: " + Utf8ToCodePage("Výběr písma"));
    EXPECT_EQ(seen[2], "Main RI Deradu: Obsah");
    EXPECT_EQ(seen[3], "Main RI Deradu: Obsah");
    EXPECT_EQ(personNext, 4u);
}

TEST_F(GuideViewer, AMissingFileOrNodeIsReported)
{
    EXPECT_EQ(Open("Chybi"), AG_NONODE);
    std::filesystem::remove(file);
    EXPECT_EQ(Open("Main"), AG_NOFILE);
}

}  // namespace
