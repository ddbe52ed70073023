// The line drawer on a window made of a layer over a pen bitmap, judged by pixel
// probes: alignment, tab and field advances, the block's highlight, the cursor, and
// the same pixels whether a line goes through the drawing layer or straight in.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../engine/engine_fixture.h"
#include "display/linedraw.h"
#include "display/textruns.h"
#include "layout/format.h"
#include "layout/linemeasure.h"
#include "layout/navigation.h"
#include "layout/units.h"
#include "platform/codepage.h"
#include "platform/dos.h"
#include "platform/layers.h"
#include "printing/bandlayer.h"

namespace {

constexpr int WIN_W = 640, WIN_H = 300;

struct LineDrawing : EngineTest {
    BitMap *bm = nullptr;
    Layer_Info *li = nullptr;
    Layer *layer = nullptr;

    void SetUp() override
    {
        if (const char *d = std::getenv("QVE_DRAWER")) SetProgramDrawer(d);
        EngineTest::SetUp();
        bm = AllocBitMap(WIN_W, WIN_H, 3, BMF_CLEAR, nullptr);
        li = NewLayerInfo();
        layer = CreateUpfrontLayer(li, bm, 0, 0, WIN_W - 1, WIN_H - 1, LAYERSIMPLE, nullptr);
        ASSERT_TRUE(bm && li && layer);
        Attach();
    }
    // A new document of this default font in the window.
    void UseDefaultFont(const char *name, uint16_t size)
    {
        CloseDocObjects(doc);
        std::strcpy(Prefs.DefaultFont.name, name);
        Prefs.DefaultFont.desc.ysize = size;
        doc = InitDocObjects();
        ASSERT_NE(doc, nullptr);
        SetRast(layer->rp, 0);
        Attach();
    }
    void Attach()
    {
        doc->win.rport = layer->rp;
        doc->win.layer = layer;
        SetFont(layer->rp, TopazFont());
        doc->view.view[0] = 0;
        doc->view.view[1] = 0;
        doc->view.view[2] = WIN_W;
        doc->view.view[3] = WIN_H;
        doc->view.viewWidth = PULengthZoom(doc, WIN_W, 1);
        doc->view.viewHeight = PULengthZoom(doc, WIN_H, 0);
        doc->view.cursorOn = 1;
    }
    void TearDown() override
    {
        if (ShowLayer) FreeLayer(nullptr, 800, 144, 3, 0);
        DeleteLayer(0, layer);
        DisposeLayerInfo(li);
        FreeBitMap(bm);
        EngineTest::TearDown();
    }
    void SetText(const char *text)
    {
        AppendText(doc, text);
        ASSERT_EQ(FormatWholeText(doc), 1);
    }
    Location FirstLine()
    {
        Location l;
        EXPECT_EQ(LineToLocation(doc, &l, doc->firstLine, nullptr, nullptr), 1);
        return l;
    }
    int Draw()
    {
        Location l = FirstLine();
        return DrawLine(doc, &l, 0, nullptr, 0, 0, 0, doc->blockMarked, 1, 0, 0, 0, 0);
    }
    int Pen(int x, int y) { return bm->planes[0][y * bm->bytesPerRow + x]; }
    // The first and last columns holding text pixels (pen 1) in the line's rows.
    std::pair<int, int> Ink()
    {
        Location l = FirstLine();
        const int top = UnitToPointNoCheck(doc, MUNIT(l.lineY), 0);
        const int bottom = UnitToPointNoCheck(doc, MUNIT(l.lineY) + l.line->height, 0);
        int first = -1, last = -1;
        for (int x = 0; x < WIN_W; x++)
            for (int y = top; y < bottom; y++)
                if (Pen(x, y) == 1) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }
};

TEST_F(LineDrawing, AlignmentPlacesTheLineByItsSlack)
{
    SetText("short line");
    ASSERT_EQ(Draw(), 1);
    const auto left = Ink();
    ASSERT_GE(left.first, 0);
    const int32_t slack = UPLength100(doc, doc->firstLine->usableWidth, 1) - doc->firstLine->measuredWidth;
    struct Case { uint32_t align; int32_t shift; };
    const Case cases[] = {{ALIGN_RIGHT, _100ZoomLength(doc, slack, 1)}, {ALIGN_CENTRE, _100ZoomLength(doc, slack / 2, 1)}};
    for (const Case &c : cases) {
        doc->firstPara->style->alignment = c.align;
        ASSERT_EQ(Draw(), 1);
        const auto ink = Ink();
        EXPECT_NEAR(ink.first - left.first, c.shift, 1) << c.align;
        EXPECT_EQ(ink.second - ink.first, left.second - left.first) << c.align;
    }
}

TEST_F(LineDrawing, TabsAndFieldsAdvanceToTheirFormattedPlaces)
{
    doc->firstStyle->tabs[0] = {6 * 21600 / 2, 1, 0, -1};   // a left stop 3 inches in
    doc->firstPara->style->tabs[0] = doc->firstStyle->tabs[0];
    SetText("a\tb");
    ASSERT_EQ(Draw(), 1);
    const Location l = FirstLine();
    const int stopX = UnitToPointNoCheck(doc, doc->layout.left + 6 * 21600 / 2, 1);
    const auto ink = Ink();
    EXPECT_NEAR(ink.second, stopX + 4, 4);   // "b" begins at the stop
    (void)l;
}

TEST_F(LineDrawing, TheSamePixelsThroughTheLayerOrStraightIntoTheWindow)
{
    SetText("layered text, Czech \xe8\xe1rky");
    ASSERT_EQ(Draw(), 1);
    std::vector<uint8_t> direct(bm->planes[0], bm->planes[0] + WIN_W * WIN_H);
    ASSERT_EQ(CreateLayer(nullptr, 800, 144, 3, 0), 1);
    SetRast(layer->rp, 0);
    ASSERT_EQ(Draw(), 1);
    std::vector<uint8_t> layered(bm->planes[0], bm->planes[0] + WIN_W * WIN_H);
    EXPECT_EQ(direct, layered);
    EXPECT_GE(Ink().first, 0);
}

TEST_F(LineDrawing, TheBlockIsHighlightedAndTheCursorDrawn)
{
    SetText("mark some words");
    doc->locs[LOC_CURSOR].line = nullptr;   // the cursor is elsewhere until the end
    ASSERT_EQ(Draw(), 1);
    const std::vector<uint8_t> plain(bm->planes[0], bm->planes[0] + WIN_W * WIN_H);
    // The block over "some": its pixels are complemented (pen ^ 3).
    Location a = FirstLine(), b = FirstLine();
    GetNextPos(doc, &a, 0, 5);
    GetNextPos(doc, &b, 0, 9);
    doc->locs[LOC_BLOCKSTART] = a;
    doc->locs[LOC_BLOCKEND] = b;
    doc->blockMarked = 1;
    ASSERT_EQ(Draw(), 1);
    int changed = 0, wrong = 0;
    for (int i = 0; i < WIN_W * WIN_H; i++)
        if (bm->planes[0][i] != plain[i]) {
            changed++;
            wrong += bm->planes[0][i] != (plain[i] ^ 3);
        }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(wrong, 0);
    // An empty block highlights nothing.
    doc->locs[LOC_BLOCKEND] = a;
    ASSERT_EQ(Draw(), 1);
    EXPECT_EQ(std::vector<uint8_t>(bm->planes[0], bm->planes[0] + WIN_W * WIN_H), plain);
    doc->blockMarked = 0;
    // The cursor on the line: a two-pixel bar at its place, shown.
    doc->locs[LOC_CURSOR] = a;
    ASSERT_EQ(Draw(), 1);
    EXPECT_EQ(doc->view.cursorShown, 1);
    const int x = doc->view.cursorX;
    EXPECT_NE(Pen(x, doc->view.cursorTop + 1), plain[(doc->view.cursorTop + 1) * WIN_W + x]);
    DrawCursor(doc, 1, 0, 0, 0, 0);   // hiding restores the pixels
    EXPECT_EQ(std::vector<uint8_t>(bm->planes[0], bm->planes[0] + WIN_W * WIN_H), plain);
}

TEST_F(LineDrawing, ALineWithoutHeightDrawsNothing)
{
    SetText("flat");
    doc->firstLine->height = 0;
    const std::vector<uint8_t> before(bm->planes[0], bm->planes[0] + WIN_W * WIN_H);
    EXPECT_EQ(Draw(), 1);
    EXPECT_EQ(std::vector<uint8_t>(bm->planes[0], bm->planes[0] + WIN_W * WIN_H), before);
}

}  // namespace

namespace {

TEST_F(LineDrawing, JustifiedLinesSpreadTheirSpacesAndFieldsTakeTheirTextsWidth)
{
    // Two lines of a justified paragraph: the first reaches the line's right end.
    std::string text;
    for (int i = 0; i < 40; i++) text += "ab ";
    SetText(text.c_str());
    doc->firstPara->style->alignment = ALIGN_JUSTIFY;
    ASSERT_NE(doc->firstLine, doc->firstPara->lastLine);
    ASSERT_EQ(Draw(), 1);
    const Location l = FirstLine();
    const int right = UnitToPointNoCheck(doc, doc->layout.left + l.line->leftOffset + l.line->usableWidth, 1);
    const auto ink = Ink();
    EXPECT_NEAR(ink.second, right, 3);
    // A page-number field draws its text ("1") where a digit would stand.
    TearDown();
    SetUp();
    SetText("x\x18y");
    ASSERT_EQ(Draw(), 1);
    const auto withField = Ink();
    TearDown();
    SetUp();
    SetText("x1y");
    ASSERT_EQ(Draw(), 1);
    const auto withDigit = Ink();
    EXPECT_EQ(withField, withDigit);
}

}  // namespace

namespace {

TEST_F(LineDrawing, PensAboveSevenSurviveTheDrawingLayer)
{
    // A screen of eight planes and a drawing layer of its depth.
    DeleteLayer(0, layer);
    FreeBitMap(bm);
    bm = AllocBitMap(WIN_W, WIN_H, 8, BMF_CLEAR, nullptr);
    layer = CreateUpfrontLayer(li, bm, 0, 0, WIN_W - 1, WIN_H - 1, LAYERSIMPLE, nullptr);
    doc->win.rport = layer->rp;
    doc->win.layer = layer;
    SetFont(layer->rp, TopazFont());
    ASSERT_EQ(CreateLayer(nullptr, 800, 144, 8, 0), 1);
    SetText("colour");
    doc->firstPara->firstRun->colour = 200;
    ASSERT_EQ(Draw(), 1);
    int inked = 0;
    for (int i = 0; i < WIN_W * WIN_H; i++) inked += bm->planes[0][i] == 200;
    EXPECT_GT(inked, 0);
    FreeLayer(nullptr, 800, 144, 8, 0);
}

}  // namespace

namespace {

// Each accented capital alone between spaces: every pixel of its glyph reaches the
// window, the accent above the letter included.
TEST_F(LineDrawing, AccentedLettersAreDrawnWhole)
{
    int unmapped = 0;
    const std::string letters = Utf8ToCodePage("Á Č Ď É Ě Í Ň Ó Ř Š Ť Ú Ů Ý Ž ů ď ť Ľ", &unmapped);
    ASSERT_EQ(unmapped, 0);
    struct Face { const char *name; uint16_t size; };
    for (const Face f : {Face{GS(16), 10}, Face{"QVEditor.font", 10}, Face{"Times.font", 12}, Face{"Helvetica.font", 18}}) {
        UseDefaultFont(f.name, f.size);
        ASSERT_STREQ(doc->firstFont->name, f.name);
        SetText(letters.c_str());
        doc->locs[LOC_CURSOR].line = nullptr;   // no cursor bar among the letters
        ASSERT_EQ(Draw(), 1);
        long inked = 0, glyphs = 0;
        for (int i = 0; i < WIN_W * WIN_H; i++) inked += bm->planes[0][i] == 1;
        for (unsigned char c : letters) {
            const FontGlyph *g = FontGlyphOf(doc->firstFont->screenFont, c);
            if (c == ' ' || !g) continue;
            for (int i = 0; i < g->width * g->height; i++) glyphs += g->pixels[i] != 0;
        }
        EXPECT_GT(glyphs, 0) << f.name;
        EXPECT_EQ(inked, glyphs) << f.name << " " << f.size;
    }
}

}  // namespace

namespace {

// Hiding complements only the bar that showing drew, whatever changed in between.
TEST_F(LineDrawing, TheCursorRemembersWhetherItsBarIsDrawn)
{
    SetText("cursor");
    const int x = UnitToPointNoCheck(doc, doc->workLayout.left, 1) + 20;
    const int areaTop = UnitToPointNoCheck(doc, doc->workLayout.top, 0);
    const std::vector<uint8_t> blank(bm->planes[0], bm->planes[0] + WIN_W * WIN_H);
    auto pixels = [&] { return std::vector<uint8_t>(bm->planes[0], bm->planes[0] + WIN_W * WIN_H); };
    struct Case {
        const char *what;
        int top, bottom;             // of the bar asked for, from the text area's top
        uint16_t hfWhileShown;       // a header is drawn while the cursor is shown
        MUNIT areaMovedBy;           // the text area's top moves before the cursor is hidden
        bool drawn;
    };
    const Case cases[] = {
        {"plain", 10, 20, 0, 0, true},
        {"clipped at the area's top, then the area moves", -5, 8, 0, 21600, true},
        {"shown while a header was drawn", 10, 20, 1, 0, false},
        {"one row left in the area", -5, 0, 0, 0, false},
    };
    for (const Case &c : cases) {
        const PageLayout saved = doc->workLayout;
        doc->fmt.drawingHF = c.hfWhileShown;
        DrawCursor(doc, 0, int16_t(x), int16_t(areaTop + c.top), int16_t(areaTop + c.bottom), 0);
        doc->fmt.drawingHF = 0;
        EXPECT_EQ(doc->view.cursorShown, 1) << c.what;
        EXPECT_EQ(pixels() != blank, c.drawn) << c.what;
        if (c.drawn) {
            EXPECT_EQ(Pen(x + 1, areaTop + std::max(c.top, 0)), 3) << c.what;   // complemented from 0
        }
        doc->workLayout.top += c.areaMovedBy;
        DrawCursor(doc, 1, 0, 0, 0, 1);
        EXPECT_EQ(doc->view.cursorShown, 0) << c.what;
        EXPECT_EQ(doc->view.cursorValid, 0) << c.what;
        EXPECT_EQ(pixels(), blank) << c.what;
        doc->workLayout = saved;
    }
}

// A picture-safe region that cannot be made leaves the view's own clip region in
// force, during the line and after it.
TEST_F(LineDrawing, WithoutAPictureSafeRegionTheViewsClipStays)
{
    SetText("clipped by the view and nothing else");
    Region *view = NewRegion();
    const Rectangle left{0, 0, int16_t(WIN_W / 4), int16_t(WIN_H - 1)};
    ASSERT_TRUE(view && OrRectRegion(view, &left));
    doc->win.region = view;
    InstallClipRegion(layer, view);
    doc->locs[LOC_CURSOR].line = nullptr;
    SetAllocFailure(1);   // the picture-safe region's; the band's own region is made
    ASSERT_EQ(Draw(), 1);
    SetAllocFailure(0);
    EXPECT_EQ(layer->clipRegion, view);
    const auto ink = Ink();
    EXPECT_GE(ink.first, 0);
    EXPECT_LE(ink.second, WIN_W / 4);   // nothing drawn beyond the view's region
    InstallClipRegion(layer, nullptr);
    doc->win.region = nullptr;
    DisposeRegion(view);
}

// The space above a paragraph's first line is cleared with the line, and the frames it
// touches are marked for redraw with the line's band.
TEST_F(LineDrawing, ParagraphSpaceWidensTheRedrawBand)
{
    doc->firstPara->style->spaceBefore = 3600;   // MUNIT: 12 pixels at 72 per inch
    SetText("spaced");
    doc->fmt.lineDrawFlag = 1;
    doc->locs[LOC_CURSOR].line = nullptr;
    const Location l = FirstLine();
    const int top = UnitToPointNoCheck(doc, MUNIT(l.lineY), 0);
    const int spaceTop = UnitToPointNoCheck(doc, MUNIT(l.lineY) - GetFirstLineHeight(doc->firstPara->style, l.line, 1, 0), 0);
    ASSERT_LT(spaceTop, top);
    StartRecordingCalls();
    ASSERT_EQ(Draw(), 1);
    std::string marked;
    for (const std::string &call : RecordedCalls())
        if (call.rfind("SetNeedRedraw", 0) == 0) marked = call;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_EQ(std::sscanf(marked.c_str(), "SetNeedRedraw %d %d %d %d", &x0, &y0, &x1, &y1), 4) << marked;
    EXPECT_EQ(y0, std::max(spaceTop, 0));
    EXPECT_GE(y1, top + int(UnitToPointNoCheck(doc, MUNIT(l.lineY) + l.line->height, 0) - top) - 1);
}

}  // namespace
