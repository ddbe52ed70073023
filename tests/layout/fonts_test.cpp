/*
 * Exercises the whole life of a document font record: opening, width measuring, fallback, reduced
 * index copies, zoomed and printer versions, closing and flushing. The tests add a record to the
 * fixture's document, call one layout function at a time and compare sizes, widths and pointers
 * with values worked out by hand or read from a font opened separately. Open fonts are shared and
 * counted in accessors, so closing is checked by that count going down by one. A printer font
 * takes over the record's screenFont and screenWidths, with the screen font parked in savedFont
 * until the printer font is closed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/settings.h"
#include "engine/structures.h"
#include "layout/fonts.h"
#include "platform/codepage.h"
#include "platform/diskfont.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "tests/engine/engine_fixture.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Both tables are indexed by the character code itself, so this needs a font with kerning and
// spacing tables that start at code 0.
int Advance(const TextFont *f, uint8_t c) { return f->charKern[c] + f->charSpace[c]; }

// The fixed 72 dpi makes expected heights easy to work out: a size times the target resolution,
// divided by 72.
struct FontTest : EngineTest {
    void SetUp() override
    {
        // A failed ASSERT returns at once, so the base fixture is not set up. The name test later
        // relies on the variable when it restores the drawer.
        ASSERT_NE(std::getenv("QVE_DRAWER"), nullptr) << "the tests find the program drawer through QVE_DRAWER";
        EngineTest::SetUp();
        doc->display.hres8 = 576;   // 72 pixels per inch both ways
        doc->display.vres = 72;
    }
    TFont *Add(const char *name, uint16_t size)
    {
        TextAttr attr{const_cast<char *>(name), size, 0, 0};
        TFont *f = AddNewTFont(doc, doc->lastFont, &attr);
        // This failure is not fatal, so a null record still reaches the caller.
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    // Opens a font outside the document, for comparison; the caller must close it with CloseFont.
    static TextFont *Disk(const char *name, uint16_t size)
    {
        TextAttr attr{const_cast<char *>(name), size, 0, 0};
        return OpenDiskFont(&attr);
    }
};

TEST_F(FontTest, FormatWidthsAreMeasuredOnALargerRenderingOfProportionalFontsUpTo26Pixels)
{
    // A measuredAt of 0 means no larger rendering, so the screen font itself is the reference.
    // Otherwise measuredAt times multiplier is 8 times the size: 13 gives 52 x 2 = 104. Size 14
    // would need 56 x 2, and uses 28 x 4 instead.
    struct Case { const char *name; uint16_t size, measuredAt; int multiplier; };
    const Case cases[] = {
        {"QVEditor.font", 5, 40, 1},  {"QVEditor.font", 6, 48, 1},  {"QVEditor.font", 7, 28, 2},
        {"QVEditor.font", 10, 40, 2}, {"QVEditor.font", 13, 52, 2}, {"QVEditor.font", 14, 28, 4},
        {"QVEditor.font", 26, 52, 4}, {"QVEditor.font", 27, 0, 8},  {"QVEditor.font", 30, 0, 8},
        {"Topaz-K8.font", 10, 0, 8},  {"Topaz-K8.font", 20, 0, 8},   // monospaced: screen widths x 8
    };
    // The accented letters go through the code page because the width tables are indexed by single
    // bytes.
    const uint8_t probes[] = {'M', 'i', 'W', 'e', uint8_t(UnicodeToCodePage(U'ř')), uint8_t(UnicodeToCodePage(U'Ž'))};
    for (const Case &c : cases) {
        TFont *f = Add(c.name, c.size);
        ASSERT_NE(f->screenFont, nullptr) << c.name << " " << c.size;
        EXPECT_STREQ(f->name, c.name);
        EXPECT_EQ(f->desc.ysize, c.size);
        EXPECT_EQ(f->screenHeight, c.size);
        EXPECT_EQ(f->formatHeight, 8 * c.size);
        TextFont *measure = c.measuredAt ? Disk(c.name, c.measuredAt) : f->screenFont;
        ASSERT_NE(measure, nullptr);
        EXPECT_EQ(f->formatBaseline, c.multiplier * measure->baseline) << c.size;
        EXPECT_EQ(f->formatCharWidth, c.multiplier * measure->xSize) << c.size;
        bool differs = false;
        for (uint8_t ch : probes) {
            EXPECT_EQ(f->screenWidths[ch], Advance(f->screenFont, ch)) << c.name << " " << c.size << " " << int(ch);
            EXPECT_EQ(f->formatWidths[ch], c.multiplier * Advance(measure, ch)) << c.name << " " << c.size << " "
                                                                                << int(ch);
            differs |= f->formatWidths[ch] != 8 * f->screenWidths[ch];
        }
        // The larger rendering is worth having: it does not round as the screen font does.
        if (c.measuredAt && c.size == 10) {
            EXPECT_TRUE(differs) << c.size;
        }
        EXPECT_EQ(f->screenWidths[0], 0);
        EXPECT_EQ(f->formatWidths[0], 0);
        // Only a font opened here by Disk is closed; otherwise measure is the record's own
        // screenFont.
        if (c.measuredAt) CloseFont(measure);
    }
}

TEST_F(FontTest, FontsThatCannotBeOpenedBecomeTopazEight)
{
    // refused tells whether the error output must contain that word. A path is refused aloud,
    // while a missing face or size must fall back without it.
    struct Case { const char *name; uint16_t size; bool refused; };
    const Case cases[] = {
        {"QVEditor.font", 400, false},    // too large
        {"Nowhere.font", 12, false},      // no face
        {"../fonts/x.font", 12, true},    // a path
        {"a/b.font", 12, true},
    };
    TFont *first = nullptr;
    for (const Case &c : cases) {
        CaptureStderr();
        TFont *f = Add(c.name, c.size);
        std::string err = GetCapturedStderr();
        EXPECT_STREQ(f->name, "topaz.font") << c.name;
        EXPECT_EQ(f->desc.ysize, 8) << c.name;
        EXPECT_EQ(f->desc.flags & FPF_ROMFONT, FPF_ROMFONT) << c.name;
        EXPECT_NE(f->screenFont, nullptr) << c.name;
        EXPECT_EQ(f->screenHeight, 8) << c.name;
        EXPECT_EQ(err.find("refused") != std::string::npos, c.refused) << c.name << ": " << err;
        // Later fallbacks must return this same record, so failed names do not pile up copies of
        // topaz.
        if (!first) first = f;
        EXPECT_EQ(f, first) << c.name << " shares the topaz record";
    }
}

TEST_F(FontTest, IndexFontsReduceTheSizeByThePercent)
{
    struct Case { uint16_t size; int percent; uint16_t reduced; };
    // 13 at 70 percent is 9.1, cut to 9. Results of 0.5 and 1 are raised to 2, and 20 at 120
    // percent stays 20 instead of growing to 24.
    const Case cases[] = {{13, 70, 9}, {2, 25, 2}, {10, 10, 2}, {20, 120, 20}, {40, 50, 20}};
    for (const Case &c : cases) {
        TFont font{}, copy{};
        SetTFontName(&font, "Times.font");
        font.desc.ysize = c.size;
        CopySigFontData(&font, &copy, c.percent);
        EXPECT_EQ(copy.desc.ysize, c.reduced) << c.size << " at " << c.percent;
        EXPECT_STREQ(copy.desc.name, "Times.font");
        // The copy's desc must point at its own name buffer; pointing into the source would leave
        // it dangling once the source is gone.
        EXPECT_EQ(copy.desc.name, copy.name);
    }
    // Values out of range on either side go back to 70, not to the nearest limit.
    for (uint16_t percent : {10, 120}) {
        IndexSettings s{percent, 0};
        EXPECT_TRUE(LimitIndexSettings(s));
        EXPECT_EQ(s.percent, 70) << percent;
    }

    doc->indexSettings = {70, 0};
    TFont *f = Add("Times.font", 13);
    TFont *ix = OpenIndexFont(doc, f);
    ASSERT_NE(ix, f);
    EXPECT_EQ(ix->desc.ysize, 9);
    EXPECT_EQ(ix->screenHeight, 9);
    EXPECT_EQ(ix->prev, nullptr);
    // A second request finds the record made by the first.
    EXPECT_EQ(OpenIndexFont(doc, f), ix);
}

TEST_F(FontTest, AnIndexFontThatFallsBackIsKeptOnce)
{
    doc->indexSettings = {70, 0};
    // This record has a name and a size but no opened font, so the index font must be made from
    // those two alone.
    auto *unopened = static_cast<TFont *>(InitStructure(KIND_TFONT, nullptr));
    ASSERT_NE(unopened, nullptr);
    SetTFontName(unopened, "Missing.font");
    unopened->desc.ysize = 20;
    TFont *a = OpenIndexFont(doc, unopened);
    TFont *b = OpenIndexFont(doc, unopened);
    EXPECT_STREQ(a->name, "topaz.font");
    EXPECT_EQ(a, b);
    // The fallback heads the index list with nothing after it, so the second call added no
    // duplicate.
    EXPECT_EQ(doc->indexFonts, a);
    EXPECT_EQ(a->next, nullptr);
    FreeStructure(KIND_TFONT, unopened);
}

TEST_F(FontTest, ScaledFontsOpenAtTheZoomedHeight)
{
    TFont *f = Add("Times.font", 12);
    struct Case { uint16_t vres, zoomVRes, height; };
    // 12 x 36 / 72 is 6 and 12 x 144 / 72 is 24. A zoom of 1 would round down to 0 and is held at
    // 1, and a vres of 0 leaves the size at 12 rather than dividing by zero.
    const Case cases[] = {{72, 36, 6}, {72, 144, 24}, {72, 72, 12}, {72, 1, 1}, {0, 36, 12}};
    for (const Case &c : cases) {
        doc->display.vres = c.vres;
        doc->zoomVRes = c.zoomVRes;
        // No close comes between the rounds, so a repeated call has to replace the zoomed font
        // already there.
        OpenScaledFont(doc, f);
        ASSERT_NE(f->scaledFont, nullptr) << c.zoomVRes;
        EXPECT_EQ(f->scaledFont->ySize, c.height) << c.zoomVRes;
        EXPECT_EQ(f->scaledHeight, c.height) << c.zoomVRes;
        EXPECT_EQ(f->scaledBaseline, f->scaledFont->baseline);
        EXPECT_EQ(f->scaledWidth, f->scaledFont->xSize);
    }
    TextFont *scaled = f->scaledFont;
    // A closed font stays in memory until fonts are flushed, so its count can still be read after
    // CloseScaledFont.
    const uint32_t uses = scaled->accessors;
    CloseScaledFont(f);
    EXPECT_EQ(f->scaledFont, nullptr);
    EXPECT_EQ(scaled->accessors, uses - 1);
    CloseScaledFont(nullptr);
    OpenScaledFont(doc, nullptr);
}

TEST_F(FontTest, PrinterFontsReplaceTheScreenFontUntilClosed)
{
    TFont *f = Add("QVEditor.font", 10);
    TextFont *screen = f->screenFont;
    int16_t widths[256];
    // Copied because OpenPrintFont overwrites screenWidths in place.
    std::memcpy(widths, f->screenWidths, sizeof widths);
    SetTFOrig(doc);

    // 300 by 150 dpi: 10 x 150 / 72 = 20 pixels high, widths twice those of square pixels.
    OpenPrintFont(doc, f, 300, 150);
    ASSERT_NE(f->screenFont, nullptr);
    EXPECT_EQ(f->savedFont, screen);
    EXPECT_EQ(f->screenFont->ySize, 20);
    EXPECT_EQ(f->screenHeight, 10);   // the screen metrics stay
    TextFont *square = Disk("QVEditor.font", 20);
    ASSERT_NE(square, nullptr);
    for (uint8_t c : {'M', 'o', 'W'}) {
        EXPECT_EQ(f->screenWidths[c], Advance(f->screenFont, c));
        // Widths are whole pixels, so the stretched font need not give exactly twice the square
        // one; two pixels are allowed.
        EXPECT_NEAR(f->screenWidths[c], 2 * Advance(square, c), 2) << c;
    }
    CloseFont(square);
    TextFont *printer = f->screenFont;
    OpenPrintFont(doc, f, 600, 600);   // already replaced: nothing
    EXPECT_EQ(f->screenFont, printer);

    CloseAllPrintFonts(doc);
    EXPECT_EQ(f->screenFont, screen);
    EXPECT_EQ(f->savedFont, nullptr);
    EXPECT_EQ(std::memcmp(widths, f->screenWidths, sizeof widths), 0);
}

TEST_F(FontTest, APrinterFontThatCannotOpenScalesTheScreenWidthsWithoutOverflow)
{
    TFont *f = Add("QVEditor.font", 100);
    TextFont *screen = f->screenFont;
    const int16_t i = f->screenWidths['i'], w = f->screenWidths['W'];
    SetTFOrig(doc);
    // 65535 dpi: 91000 pixels high, which no font is; 'W' x 910 passes 16 bits.
    OpenPrintFont(doc, f, 65535, 65535);
    EXPECT_EQ(f->screenFont, nullptr);
    EXPECT_EQ(f->savedFont, screen);
    const float fx = 65535.0f / (576.0f / 8.0f);
    // Cut, not rounded: an advance of 28 x 910.208 is 25485.83 and becomes 25485. 'i' must be at
    // most 36 pixels wide for the product to fit 16 bits.
    EXPECT_EQ(f->screenWidths['i'], int16_t(double(i) * fx));   // truncated
    // Makes sure 'W' is wide enough to reach the limit checked next; 37 pixels or more will do.
    EXPECT_GT(int64_t(w) * 910, INT16_MAX);
    EXPECT_EQ(f->screenWidths['W'], INT16_MAX);
    // Restoring goes by savedFont, as screenFont is null here.
    ClosePrintFont(f);
    EXPECT_EQ(f->screenFont, screen);
    EXPECT_EQ(f->screenWidths['W'], w);
    ClosePrintFont(f);   // not replaced: nothing to close
    EXPECT_EQ(f->screenFont, screen);
}

TEST_F(FontTest, ClosingADocumentFontClosesItsZoomedAndPrinterFonts)
{
    TFont *f = Add("Helvetica.font", 12);
    doc->zoomVRes = 36;
    OpenScaledFont(doc, f);
    TextFont *screen = f->screenFont, *scaled = f->scaledFont;
    ASSERT_NE(scaled, nullptr);
    // The zoomed font is 6 pixels high, the screen font 12 and this one 50, so three different
    // fonts are open and each count must fall by exactly one.
    OpenPrintFont(doc, f, 300, 300);
    TextFont *printer = f->screenFont;
    ASSERT_NE(printer, nullptr);
    const uint32_t screenUses = screen->accessors, scaledUses = scaled->accessors, printerUses = printer->accessors;
    CloseDocFont(f);
    EXPECT_EQ(f->screenFont, nullptr);
    EXPECT_EQ(f->scaledFont, nullptr);
    EXPECT_EQ(f->savedFont, nullptr);
    EXPECT_EQ(screen->accessors, screenUses - 1);
    EXPECT_EQ(scaled->accessors, scaledUses - 1);
    EXPECT_EQ(printer->accessors, printerUses - 1);
    CloseDocFont(nullptr);
}

TEST_F(FontTest, FlushingDropsTheFontsNoOneHasOpen)
{
    TextAttr attr{const_cast<char *>("Helvetica.font"), 17, 0, 0};
    CloseFont(OpenDiskFont(&attr));
    // OpenFont looks only among fonts in memory, unlike OpenDiskFont, so it shows whether the
    // closed font is still loaded.
    TextFont *kept = OpenFont(&attr);
    ASSERT_NE(kept, nullptr);   // closed fonts stay in memory
    CloseFont(kept);
    FlushFonts();
    EXPECT_EQ(OpenFont(&attr), nullptr);
    EXPECT_NE(doc->firstFont->screenFont->accessors, 0u);   // the document's own stays
}

TEST_F(FontTest, NamesThatDoNotFitAreCutToTheRecordsLength)
{
    TFont f{};
    // The result is 1 when the whole name fits and 0 when it was cut; 31 bytes and the terminator
    // are the most a record holds.
    EXPECT_EQ(SetTFontName(&f, "Times.font"), 1);
    EXPECT_EQ(SetTFontName(&f, std::string(31, 'y').c_str()), 1);
    EXPECT_EQ(std::strlen(f.name), 31u);
    EXPECT_EQ(SetTFontName(&f, std::string(40, 'x').c_str()), 0);
    EXPECT_EQ(std::string(f.name), std::string(31, 'x'));
    EXPECT_EQ(f.desc.name, f.name);

    // A document font of a long name opens by its first 31 bytes, at its own size.
    char dir[] = "/tmp/qve-fonts-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string cut = "A Very Long Family Name Of Serif";   // 32 bytes: one too many
    std::filesystem::create_directories(std::string(dir) + "/QVEData");
    // The temporary stream closes at the end of this statement, so the map is on disk before Add
    // needs it.
    std::ofstream(std::string(dir) + "/QVEData/Fonts.map") << cut.substr(0, 31) << " * = DejaVu Serif\n";
    SetProgramDrawer(dir);
    TFont *font = Add((cut + " Bold.font").c_str(), 14);
    // The drawer is put back and the directory removed before the next ASSERT, which could
    // otherwise return early and leave both behind.
    SetProgramDrawer(std::getenv("QVE_DRAWER"));
    std::filesystem::remove_all(dir);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(std::string(font->name), cut.substr(0, 31));
    // A fallback would be topaz at size 8, so size 14 and the proportional flag show that the
    // mapped face was opened.
    EXPECT_EQ(font->desc.ysize, 14);
    EXPECT_EQ(font->screenHeight, 14);
    EXPECT_NE(font->desc.flags & FPF_PROPORTIONAL, 0);
}

}  // namespace
