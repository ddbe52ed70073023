#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/diskfont.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "tests/platform/catalog_files.h"

extern char **environ;

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

const char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kMiscFixed5x8[] = "/usr/share/fonts/X11/misc/5x8.pcf.gz";

// Every letter of Czech and Slovak, as bytes of the code page.
std::vector<uint8_t> CzechAndSlovakLetters()
{
    std::vector<uint8_t> bytes;
    for (const char *letters : {"áäčďéěíĺľňóôŕřšťúůýž", "ÁÄČĎÉĚÍĹĽŇÓÔŔŘŠŤÚŮÝŽ"}) {
        int unmapped = 0;
        std::string cp = Utf8ToCodePage(letters, &unmapped);
        EXPECT_EQ(unmapped, 0) << letters;
        bytes.insert(bytes.end(), cp.begin(), cp.end());
    }
    return bytes;
}

int Advance(const TextFont *f, uint8_t c) { return f->charKern[c] + f->charSpace[c]; }

TextFont *Open(const char *name, uint16_t height)
{
    TextAttr attr{const_cast<char *>(name), height, 0, 0};
    return OpenDiskFont(&attr);
}

// The program drawer of the build, its fonts expunged before and after.
class DrawerFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *drawer = std::getenv("QVE_DRAWER");
        ASSERT_NE(drawer, nullptr) << "the tests find the program drawer through QVE_DRAWER";
        SetProgramDrawer(drawer);
        ExpungeFonts();
    }
    void TearDown() override
    {
        for (TextFont *f : opened_) CloseFont(f);
        ExpungeFonts();
        SetProgramDrawer(nullptr);
    }
    TextFont *Keep(TextFont *f)
    {
        if (f) opened_.push_back(f);
        return f;
    }
    std::vector<TextFont *> opened_;
};

TEST_F(DrawerFonts, ShippedFacesGiveEveryCzechAndSlovakLetterAnAdvanceAndAGlyph)
{
    struct Shipped { const char *name; uint16_t height; };
    for (const Shipped s : {Shipped{"topaz.font", 8}, Shipped{"Topaz-K8.font", 10}, Shipped{"QVEditor.font", 10}}) {
        TextFont *f = Keep(Open(s.name, s.height));
        ASSERT_NE(f, nullptr) << s.name;
        EXPECT_EQ(f->ySize, s.height) << s.name;
        for (uint8_t c : CzechAndSlovakLetters()) {
            EXPECT_GT(Advance(f, c), 0) << s.name << " byte " << int(c);
            EXPECT_TRUE(c >= f->loChar && c <= f->hiChar) << s.name << " byte " << int(c);
            const FontGlyph *g = FontGlyphOf(f, c);
            ASSERT_NE(g, nullptr) << s.name << " byte " << int(c);
            EXPECT_GT(g->width * g->height, 0) << s.name << " byte " << int(c);
        }
    }
}

// Every font name the drawer's map serves, at the heights documents and the layout's
// larger renderings use.
const char *const kShippedNames[] = {"topaz.font", "Topaz-K8.font", "QVEditor.font", "Times.font", "CGTimes.font",
                                     "Helvetica.font", "CGTriumvirate.font", "Courier.font", "LetterGothic.font"};
const uint16_t kShippedHeights[] = {8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 24, 26, 30, 36, 40, 48, 52, 72, 200};

TEST_F(DrawerFonts, ACellHoldsTheInkOfEveryGlyphOfTheCodePage)
{
    for (const char *name : kShippedNames)
        for (uint16_t h : kShippedHeights) {
            TextFont *f = Keep(Open(name, h));
            ASSERT_NE(f, nullptr) << name << " " << h;
            ASSERT_EQ(f->ySize, h);
            for (int c = 1; c < 256; c++) {
                const FontGlyph *g = FontGlyphOf(f, uint8_t(c));
                if (!g) continue;
                EXPECT_GE(g->top, 0) << name << " " << h << " byte " << c << " rises above the cell";
                EXPECT_LE(g->top + g->height, h) << name << " " << h << " byte " << c << " falls below the cell";
            }
        }
}

// The layout measures a proportional font of up to 26 rows on a rendering 8, 4 or 2 times as high.
// Each advance there, scaled back, agrees with the font's own within the rounding of
// the two, so that fitting a run on screen only spreads that rounding.
TEST_F(DrawerFonts, AdvancesAgreeWithTheLargerRenderingWithinRounding)
{
    int unmapped = 0;
    const std::string text =
        Utf8ToCodePage("Příliš žluťoučký kůň úpěl ďábelské ódy. ČEPICE Ůůň rovnoměrně, The quick brown fox.", &unmapped);
    ASSERT_EQ(unmapped, 0);
    std::printf("%-16s %4s %9s %12s %7s\n", "font", "rows", "screen px", "measured px", "diff");
    for (const char *name : kShippedNames)
        for (uint16_t h : kShippedHeights) {
            if (h > 26) continue;
            const int enlarge = h <= 6 ? 8 : h <= 13 ? 4 : 2;
            TextFont *screen = Keep(Open(name, h)), *large = Keep(Open(name, uint16_t(h * enlarge)));
            ASSERT_NE(screen, nullptr);
            ASSERT_NE(large, nullptr);
            // Fixed-width fonts are measured on their own advances.
            if (!(screen->flags & FPF_PROPORTIONAL)) continue;
            const double tolerance = 0.5 + 0.5 / enlarge;
            int outside = 0, first = 0;
            for (int c = 1; c < 256; c++)
                if (FontGlyphOf(screen, uint8_t(c)) &&
                    std::abs(Advance(screen, uint8_t(c)) - Advance(large, uint8_t(c)) / double(enlarge)) > tolerance)
                    first = outside++ ? first : c;
            EXPECT_EQ(outside, 0) << name << " " << h << ": first byte " << first;
            double s = 0, m = 0;
            for (unsigned char c : text) s += Advance(screen, c), m += Advance(large, c) / double(enlarge);
            std::printf("%-16s %4d %9.0f %12.2f %+6.1f%%\n", name, h, s, m, 100 * (s - m) / m);
        }
}

// A bitmap's raster port drawing in pen 1 over pen 0, to read back the ink of text.
struct InkPort {
    BitMap *bm;
    RastPort rp;
    InkPort(int w, int h) : bm(AllocBitMap(w, h, 3, BMF_CLEAR, nullptr))
    {
        InitRastPort(&rp);
        rp.bitMap = bm;
        SetDrMd(&rp, JAM1);
        SetAPen(&rp, 1);
    }
    ~InkPort() { FreeBitMap(bm); }
};

// Bold and bold italic of the small faces stay legible: the smear thickens strokes but
// fills no gap of one pixel, within a letter or between two.
TEST_F(DrawerFonts, BoldKeepsTheSmallFacesGapsOpen)
{
    int unmapped = 0;
    const std::string text = Utf8ToCodePage("Příliš žluťoučký kůň úpěl ďábelské ódy Čepice", &unmapped);
    const int w = 400, h = 16;
    InkPort ink(w, h);
    ASSERT_NE(ink.bm, nullptr);
    RastPort &rp = ink.rp;
    auto draw = [&](TextFont *f, uint32_t style) {
        SetRast(&rp, 0);
        SetFont(&rp, f);
        SetSoftStyle(&rp, style, AskSoftStyle(&rp));
        Move(&rp, 2, f->baseline + 2);
        Text(&rp, reinterpret_cast<const uint8_t *>(text.data()), int32_t(text.size()));
        std::vector<uint8_t> ink(size_t(w * h));
        for (int i = 0; i < w * h; i++) ink[size_t(i)] = ReadPixel(&rp, i % w, i / w) != 0;
        return ink;
    };
    for (const char *name : {"Topaz-K8.font", "QVEditor.font", "Times.font", "Helvetica.font"})
        for (uint16_t size : {10, 12}) {
            TextFont *f = Keep(Open(name, size));
            ASSERT_NE(f, nullptr);
            for (uint32_t slant : {0u, uint32_t(FSF_ITALIC)}) {
                const auto light = draw(f, slant), bold = draw(f, slant | FSF_BOLD);
                int gaps = 0, filled = 0, added = 0;
                for (int y = 0; y < h; y++)
                    for (int x = 1; x + 1 < w; x++) {
                        const size_t at = size_t(y * w + x);
                        if (!light[at] && light[at - 1] && light[at + 1]) gaps++, filled += bold[at];
                        added += bold[at] && !light[at];
                        EXPECT_TRUE(!light[at] || bold[at]) << name << " " << size;
                    }
                EXPECT_GT(gaps, 0) << name << " " << size;
                EXPECT_EQ(filled, 0) << name << " " << size << (slant ? " italic" : "");
                EXPECT_GT(added, int(text.size())) << name << " " << size;
            }
        }
}

// The small heights a zoomed view draws at keep what is thinner than a pixel: an accent
// over its letter, the dot of an i, the upper dot of a colon, each rising above the plain
// mark it sits on.
TEST_F(DrawerFonts, AccentsAndDotsShowAtSmallHeights)
{
    const int w = 40, h = 40;
    InkPort ink(w, h);
    ASSERT_NE(ink.bm, nullptr);
    RastPort &rp = ink.rp;
    // The first row with ink of the character drawn alone, -1 when it has none.
    auto topInk = [&](TextFont *f, const char *utf8) {
        const std::string c = Utf8ToCodePage(utf8);
        SetRast(&rp, 0);
        SetFont(&rp, f);
        Move(&rp, 4, f->baseline + 4);
        Text(&rp, reinterpret_cast<const uint8_t *>(c.data()), int32_t(c.size()));
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (ReadPixel(&rp, x, y)) return y;
        return -1;
    };
    const struct { const char *marked, *plain; } pairs[] = {
        {"é", "e"}, {"á", "a"}, {"ó", "o"}, {"ý", "y"}, {"ú", "u"}, {"í", "u"}, {"i", "u"}, {":", "."},
    };
    for (const char *name : {"Topaz-K8.font", "QVEditor.font", "Times.font", "Helvetica.font", "Courier.font"})
        for (uint16_t size = 8; size <= 12; size++) {
            TextFont *f = Keep(Open(name, size));
            ASSERT_NE(f, nullptr);
            for (const auto &p : pairs)
                EXPECT_LT(topInk(f, p.marked), topInk(f, p.plain)) << name << " " << size << ": " << p.marked;
        }
}

TEST_F(DrawerFonts, TopazEightIsTheRomFontOfTheMapsBitmapFace)
{
    TextAttr topaz{const_cast<char *>("topaz.font"), 8, 0, 0};
    TextFont *rom = Keep(OpenFont(&topaz));
    ASSERT_NE(rom, nullptr);
    EXPECT_EQ(rom->flags & (FPF_ROMFONT | FPF_DISKFONT), FPF_ROMFONT);
    EXPECT_EQ(rom->xSize, 5);   // misc-fixed 5x8, not the built-in 8 by 8
    EXPECT_EQ(rom->baseline, 6);
    EXPECT_EQ(rom->flags & FPF_PROPORTIONAL, 0);
    EXPECT_EQ(Keep(Open("TOPAZ.font", 8)), rom);   // the disk call finds it in memory
    EXPECT_EQ(rom->accessors, 2u);
}

TEST_F(DrawerFonts, ProportionalFacesOpenAtExactlyTheHeightWithTheirGlyphsInsideTheLine)
{
    // Hinting may lift a glyph a row above a line of a few pixels, so those are left out.
    for (uint16_t h : {10, 13, 40, 120}) {
        TextFont *f = Keep(Open("QVEditor.font", h));
        ASSERT_NE(f, nullptr) << h;
        EXPECT_EQ(f->ySize, h);
        EXPECT_LT(f->baseline, h);
        EXPECT_NE(f->flags & FPF_PROPORTIONAL, 0) << h;
        EXPECT_GT(Advance(f, 'M'), Advance(f, 'i')) << h;
        for (uint8_t c = 'A'; c <= 'z'; c++) {
            const FontGlyph *g = FontGlyphOf(f, c);
            ASSERT_NE(g, nullptr) << h << " " << c;
            EXPECT_GE(g->top, 0) << h << " " << c;
            EXPECT_LE(g->top + g->height, h) << h << " " << c;
        }
    }
    EXPECT_EQ(Open("QVEditor.font", 0), nullptr);
    EXPECT_EQ(Open("QVEditor.font", kMaxFontHeight + 1), nullptr);
}

TEST_F(DrawerFonts, BitmapFacesScaleFromTheirStrike)
{
    TextFont *eight = Keep(Open("topaz.font", 8));
    TextFont *sixteen = Keep(Open("topaz.font", 16));
    ASSERT_NE(eight, nullptr);
    ASSERT_NE(sixteen, nullptr);
    // The map's "*" entry comes before the nearest height: topaz 16 is an outline face.
    EXPECT_NE(sixteen->flags & FPF_DESIGNED, 0);

    const std::string dir = testing::TempDir() + "qve-bitmap-" + std::to_string(getpid());
    std::filesystem::create_directories(dir + "/QVEData");
    std::ofstream(dir + "/QVEData/Fonts.map") << "Fixed.font 8 = " << kMiscFixed5x8 << "\n";
    SetProgramDrawer(dir.c_str());
    TextFont *big = Keep(Open("Fixed.font", 16));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->ySize, 16);
    EXPECT_EQ(big->xSize, 10);
    EXPECT_EQ(big->baseline, 13);   // 7 rows above the baseline, doubled
    EXPECT_EQ(big->flags & FPF_DESIGNED, 0);
    const FontGlyph *a8 = FontGlyphOf(eight, 'A'), *a16 = FontGlyphOf(big, 'A');
    ASSERT_NE(a8, nullptr);
    ASSERT_NE(a16, nullptr);
    EXPECT_EQ(a16->width, 2 * a8->width);
    EXPECT_EQ(a16->height, 2 * a8->height);
    EXPECT_EQ(a16->top, 2 * a8->top);
    std::filesystem::remove_all(dir);
}

TEST_F(DrawerFonts, FontsAreSharedByNameHeightAndAspectUntilExpunged)
{
    TextFont *a = Keep(Open("QVEditor.font", 12));
    TextFont *b = Keep(Open("qveditor.FONT", 12));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->accessors, 2u);
    EXPECT_NE(Keep(Open("QVEditor.font", 13)), a);

    // From memory: the height asked, else the nearest one in memory; nothing of a name
    // that is not in memory.
    TextAttr at11{const_cast<char *>("QVEditor.font"), 11, 0, 0}, other{const_cast<char *>("Times.font"), 11, 0, 0};
    TextFont *near = OpenFont(&at11);
    EXPECT_EQ(near, a);
    CloseFont(near);
    EXPECT_EQ(OpenFont(&other), nullptr);

    // Closed by everyone, a font stays in memory until the fonts are expunged.
    for (TextFont *f : opened_) CloseFont(f);
    opened_.clear();
    TextAttr at12{const_cast<char *>("QVEditor.font"), 12, 0, 0};
    TextFont *again = OpenFont(&at12);
    EXPECT_EQ(again, a);
    CloseFont(again);
    ExpungeFonts();
    EXPECT_EQ(OpenFont(&at12), nullptr);
}

TEST_F(DrawerFonts, TheDeviceResolutionScalesWidthsAgainstHeights)
{
    TextFont *plain = Keep(Open("QVEditor.font", 40));
    const TagItem wide[] = {{TA_DeviceDPI, 600u << 16 | 300u}, {TAG_DONE, 0}};
    TTextAttr attr{const_cast<char *>("QVEditor.font"), 40, FSF_TAGGED, 0, wide};
    TextFont *printer = Keep(OpenDiskFont(&attr));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(printer, nullptr);
    EXPECT_NE(printer, plain);
    EXPECT_EQ(printer->ySize, 40);
    for (uint8_t c : {'M', 'o', 'W'}) EXPECT_NEAR(Advance(printer, c), 2 * Advance(plain, c), 2) << c;
    EXPECT_EQ(Keep(OpenDiskFont(&attr)), printer);

    // Without the tagged style the tags are not read; a resolution of 0 is refused.
    attr.style = 0;
    EXPECT_EQ(Keep(OpenDiskFont(&attr)), plain);
    const TagItem none[] = {{TA_DeviceDPI, 300u << 16}, {TAG_DONE, 0}};
    TTextAttr zero{const_cast<char *>("QVEditor.font"), 40, FSF_TAGGED, 0, none};
    EXPECT_EQ(OpenDiskFont(&zero), nullptr);
}

TEST(FontNames, ANameIsNeverAPath)
{
    struct Case { const char *name; bool valid; };
    const Case cases[] = {
        {"topaz.font", true},      {"Times New Roman.font", true}, {"a/b.font", false},
        {"/etc/passwd", false},    {"../x.font", false},           {"x..font", false},
        {"PROGDIR:x.font", false}, {"", false},                    {"tab\tname.font", false},
    };
    for (const Case &c : cases) EXPECT_EQ(ValidFontName(c.name), c.valid) << c.name;
    EXPECT_EQ(ValidFontName(std::string(256, 'a').c_str()), false);

    CaptureStderr();
    EXPECT_EQ(Open("../../etc/passwd", 10), nullptr);
    std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("../../etc/passwd"), std::string::npos) << err;
    EXPECT_NE(err.find("refused"), std::string::npos) << err;
}

// A drawer of the test's own, with no map or one it writes.
class OwnMap : public TempDrawer {
protected:
    void SetUp() override
    {
        TempDrawer::SetUp();
        SetProgramDrawer(std::filesystem::current_path().c_str());   // the temporary drawer
        ExpungeFonts();
    }
    void TearDown() override
    {
        ExpungeFonts();
        TempDrawer::TearDown();
    }
};

TEST_F(OwnMap, TopazEightOpensWithNoMapAndNoFaces)
{
    TextAttr topaz{const_cast<char *>("topaz.font"), 8, 0, 0};
    TextFont *f = OpenFont(&topaz);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ySize, 8);
    EXPECT_EQ(f->xSize, 8);   // the built-in font
    EXPECT_EQ(f->baseline, 6);
    EXPECT_EQ(f->flags & FPF_ROMFONT, FPF_ROMFONT);
    EXPECT_EQ(f->loChar, ' ');
    EXPECT_EQ(f->hiChar, '~');
    const FontGlyph *a = FontGlyphOf(f, 'A');
    ASSERT_NE(a, nullptr);
    int set = 0;
    for (int i = 0; i < a->width * a->height; i++) set += a->pixels[i];
    EXPECT_GT(set, 10);
    EXPECT_EQ(FontGlyphOf(f, uint8_t(UnicodeToCodePage(U'č'))), nullptr);
    // Topaz opens at every height, scaled from the built-in font; other names not at all.
    TextFont *big = Open("topaz.font", 24);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->xSize, 24);
    EXPECT_EQ(Open("Topaz-K8.font", 10), nullptr);
    CloseFont(big);
    CloseFont(f);
}

TEST_F(OwnMap, EntriesAreTriedByHeightThenStarThenNearest)
{
    std::filesystem::create_directories("faces");
    std::filesystem::copy_file(kDejaVuSans, "faces/sans.ttf");
    WriteFile("QVEData/Fonts.map", std::string("# test faces\n") +
                                       "Test.font 10 = " + kDejaVuSans + "\n" +
                                       "Test.font * = DejaVu Sans Mono\n"
                                       "not an entry\n"
                                       "Near.font 30 = /no/such/face.ttf\n"
                                       "Near.font 12 = " + kMiscFixed5x8 + "\n" +
                                       "Near.font 20 = faces/sans.ttf\n"
                                       "Lost.font * = No Such Family At All\n");
    CaptureStderr();
    TextFont *ten = Open("Test.font", 10);
    std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("Fonts.map:4:"), std::string::npos) << err;
    TextFont *eleven = Open("Test.font", 11);
    // 19: the drawer's own file at 20 is nearer than the bitmap face at 12.
    TextFont *near = Open("Near.font", 19);
    ASSERT_NE(ten, nullptr);
    ASSERT_NE(eleven, nullptr);
    ASSERT_NE(near, nullptr);
    EXPECT_NE(ten->flags & FPF_PROPORTIONAL, 0);
    EXPECT_EQ(eleven->flags & FPF_PROPORTIONAL, 0);
    EXPECT_NE(near->flags & FPF_PROPORTIONAL, 0);
    EXPECT_EQ(near->ySize, 19);
    EXPECT_EQ(Open("Lost.font", 10), nullptr);   // fontconfig answers, with another family

    // A changed map is read again.
    for (TextFont *f : {ten, eleven, near}) CloseFont(f);
    ExpungeFonts();
    WriteFile("QVEData/Fonts.map", std::string("Test.font * = ") + kMiscFixed5x8 + "\n");
    TextFont *fixed = Open("Test.font", 10);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->flags & FPF_PROPORTIONAL, 0);
    CloseFont(fixed);
}

TEST_F(OwnMap, FacesThatAreNoRegularFilesArePassedOver)
{
    std::filesystem::create_directories("faces/folder.ttf");
    ASSERT_EQ(mkfifo("faces/pipe.ttf", 0600), 0);
    WriteFile("QVEData/Fonts.map", std::string("Pipe.font * = faces/pipe.ttf\n") +
                                       "Pipe.font * = faces/folder.ttf\n"
                                       "Pipe.font * = /dev/zero\n"
                                       "Pipe.font * = " + kDejaVuSans + "\n");
    CaptureStderr();
    TextFont *f = Open("Pipe.font", 12);   // the FIFO has no writer: opening it must not wait for one
    const std::string err = GetCapturedStderr();
    ASSERT_NE(f, nullptr);
    EXPECT_NE(f->flags & FPF_PROPORTIONAL, 0);   // the last entry, DejaVu Sans
    for (const char *path : {"faces/pipe.ttf", "faces/folder.ttf", "/dev/zero"})
        EXPECT_NE(err.find(std::string(path) + " is not a regular file"), std::string::npos) << err;
    CloseFont(f);
}

TEST(ProgramDrawer, ProgdirPathsFollowTheDrawer)
{
    // By default the drawer is the executable's folder, wherever the program starts:
    // the test programs lie beside the program drawer of the build.
    const char *built = std::getenv("QVE_DRAWER");
    ASSERT_NE(built, nullptr);
    const std::string folder = std::filesystem::canonical(std::filesystem::path(built).parent_path()).string();
    SetProgramDrawer(nullptr);
    EXPECT_EQ(HostPath("PROGDIR:QVEData/Fonts.map"), folder + "/QVEData/Fonts.map");
    EXPECT_EQ(HostPath("PROGDIR:"), folder);
    SetProgramDrawer("/opt/QVEditor/");
    EXPECT_EQ(HostPath("PROGDIR:QVEData/Fonts.map"), "/opt/QVEditor/QVEData/Fonts.map");
    EXPECT_EQ(HostPath("progdir:x"), "/opt/QVEditor/x");
    EXPECT_EQ(HostPath("PROGDIR:"), "/opt/QVEditor");
    EXPECT_EQ(HostPath("/tmp/x"), "/tmp/x");
    SetProgramDrawer("/");
    EXPECT_EQ(HostPath("PROGDIR:x"), "/x");
    SetProgramDrawer("");
    EXPECT_EQ(HostPath("PROGDIR:"), folder);
}

// The program started from another folder still finds its drawer: asked to end, it writes
// its recent documents there. The end is asked at once; the signal waits, blocked, until the
// program has its handler in place.
TEST(ProgramDrawer, TheProgramFindsItsDrawerFromAnyCurrentFolder)
{
    const char *built = std::getenv("QVE_DRAWER");
    ASSERT_NE(built, nullptr);
    const std::string program = std::string(built) + "/QVEditor";
    if (access(program.c_str(), X_OK) != 0) GTEST_SKIP() << program << " is not built";
    const std::filesystem::path recent = std::filesystem::path(built) / "QVEData" / "QVEditor.RecentFiles";
    std::filesystem::remove(recent);
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, "/");
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    posix_spawnattr_setsigmask(&attributes, &blocked);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    std::vector<std::string> env;
    for (char **e = environ; *e; e++)
        if (std::string(*e).rfind("QVE_HOST=", 0) != 0) env.push_back(*e);
    env.push_back("QVE_HOST=headless");
    std::vector<char *> envp;
    for (std::string &e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(err[1]);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    std::string said;
    char buf[256];
    for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) said.append(buf, size_t(n));
    close(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    EXPECT_TRUE(std::filesystem::exists(recent)) << said;
}

}  // namespace
