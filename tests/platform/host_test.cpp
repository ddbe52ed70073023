/*
 * Drives the headless host and the key translation through their public calls, with no display
 * needed. Frames go in as pen numbers and colour tables and are read back pixel by pixel or as a
 * PNG written to a temporary directory. Input is queued against a screen and taken from one queue
 * shared by the screens, whose descriptor tells a poll whether anything is waiting. That queue can
 * outlive a test, so the fixture empties it before each one and afterwards closes the screens
 * still open. The Keymap tests need no screen: they check single key codes, then a run of presses
 * on one qualifier state.
 */
#include <gtest/gtest.h>

#include <png.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/host/host.h"
#include "platform/keymap.h"

namespace {

struct HeadlessHost : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(HostSelect(HOST_HEADLESS));
        HostEvent e;
        while (HostTakeEvent(&e)) {}
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char dir[] = "/tmp/qve-host-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        tmp = dir;
    }
    void TearDown() override
    {
        // Closes whatever is still listed in open. A test that closes a screen itself must erase
        // it from the list, or it would be closed a second time here.
        for (HostScreen *s : open) HostCloseScreen(s);
        std::filesystem::remove_all(tmp);
    }
    HostScreen *Open(int32_t w, int32_t h)
    {
        HostScreen *s = HostOpenScreen(w, h, "QVEDITOR.1");
        // A refused screen is not recorded, so TearDown has no null pointer to close.
        if (s) open.push_back(s);
        return s;
    }
    std::vector<HostScreen *> open;
    std::string tmp;
};

// The zero timeout makes poll report the present state at once, so a test can also assert that
// nothing is waiting.
bool Readable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

// A PNG read back as RGB bytes, through libpng.
std::vector<uint8_t> ReadPNG(const std::string &path, uint32_t *w, uint32_t *h)
{
    // libpng's simplified reader wants the structure zeroed and its version set before the first
    // call. On failure the result is empty and w and h keep the caller's values.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // Asking for RGB after the header is read makes libpng convert whatever the file stores.
    // PNG_IMAGE_SIZE depends on this format, so the buffer can only be sized afterwards.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    *w = image.width;
    *h = image.height;
    return rgb;
}

}  // namespace

TEST_F(HeadlessHost, PresentedFrameIsWrittenAsPngWithGunsTimes17) {
    HostScreen *s = Open(5, 3);
    ASSERT_NE(s, nullptr);
    // Rows 8 bytes apart: the padding (pen 1) must not show. Pen 4 has no colour: black.
    const uint8_t pens[3 * 8] = {0, 1, 2, 3, 4, 1, 1, 1,
                                 3, 2, 1, 0, 2, 1, 1, 1,
                                 2, 2, 2, 2, 2, 1, 1, 1};
    // Four bits per gun, red highest: 0x123 has guns 1, 2 and 3, which times 17 give 17, 34 and
    // 51, and 0xF becomes 255.
    const uint16_t colours[4] = {0x000, 0xF00, 0x123, 0xFFF};
    ASSERT_TRUE(HostPresent(s, pens, 8, 5, 3, colours, 4));
    const std::string path = tmp + "/frame.png";
    ASSERT_TRUE(HostWritePNG(s, path.c_str()));

    uint32_t w = 0, h = 0;
    const std::vector<uint8_t> rgb = ReadPNG(path, &w, &h);
    // Both sizes start at 0, so a failed read stops here, before the loop would index an empty
    // vector.
    ASSERT_EQ(w, 5u);
    ASSERT_EQ(h, 3u);
    // Indexed by pen. The fifth entry is for pen 4, which lies past the four colours given.
    const uint8_t expected[4 + 1][3] = {{0, 0, 0}, {255, 0, 0}, {17, 34, 51}, {255, 255, 255}, {0, 0, 0}};
    for (uint32_t y = 0; y < 3; y++)
        for (uint32_t x = 0; x < 5; x++) {
            const uint8_t pen = pens[y * 8 + x];
            for (int c = 0; c < 3; c++)
                EXPECT_EQ(rgb[(y * 5 + x) * 3 + c], expected[pen][c]) << "x " << x << " y " << y << " gun " << c;
        }
    uint8_t px[3];
    ASSERT_TRUE(HostFrameRGB(s, 0, 1, px));
    EXPECT_EQ(px[0], 255);
    // The frame keeps the pen number itself even where it has no colour. Column 5 was present in
    // the source row as padding but lies outside the frame, hence -1.
    EXPECT_EQ(HostFramePen(s, 4, 0), 4);
    EXPECT_EQ(HostFramePen(s, 5, 0), -1);
}

TEST_F(HeadlessHost, MalformedFramesAreRefusedAndTheLastFrameStays) {
    HostScreen *s = Open(4, 2);
    ASSERT_NE(s, nullptr);
    const uint8_t good[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    const uint8_t other[8] = {2, 2, 2, 2, 2, 2, 2, 2};
    // The array really has 257 entries, so in the case that passes 257 the count alone is at
    // fault.
    const uint16_t colours[257] = {0x000, 0xFFF, 0x0F0};
    ASSERT_TRUE(HostPresent(s, good, 4, 4, 2, colours, 3));
    struct Bad { const char *what; const uint8_t *pens; int32_t stride, w, h; const uint16_t *colours; int n; };
    // Each row spoils one aspect of an otherwise good call. The too wide case raises the stride
    // along with the width, so that it is not refused for its stride; its pens are only 8 bytes,
    // so the refusal must come before they are read.
    const Bad bad[] = {
        {"stride below width", other, 3, 4, 2, colours, 3},
        {"no pens", nullptr, 4, 4, 2, colours, 3},
        {"no colours", other, 4, 4, 2, nullptr, 3},
        {"257 colours", other, 4, 4, 2, colours, 257},
        {"zero width", other, 4, 0, 2, colours, 3},
        {"negative height", other, 4, 4, -1, colours, 3},
        {"too wide", other, kHostMaxSide + 1, kHostMaxSide + 1, 1, colours, 3},
    };
    for (const Bad &b : bad) {
        EXPECT_FALSE(HostPresent(s, b.pens, b.stride, b.w, b.h, b.colours, b.n)) << b.what;
        int32_t w, h;
        HostFrameSize(s, &w, &h);
        EXPECT_EQ(w, 4) << b.what;
        // The good frame is all pen 1 and the refused ones pen 2, so a 1 in the last pixel shows
        // that nothing was copied.
        EXPECT_EQ(HostFramePen(s, 3, 1), 1) << b.what;
    }
    EXPECT_EQ(HostOpenScreen(0, 10, "x"), nullptr);
    EXPECT_EQ(HostOpenScreen(10, kHostMaxSide + 1, "x"), nullptr);
}

TEST_F(HeadlessHost, OnlyTheChangedBoxesAreTakenUnlessSizeOrColoursChanged) {
    HostScreen *s = Open(6, 4);
    ASSERT_NE(s, nullptr);
    const uint16_t colours[3] = {0x000, 0xFFF, 0x0F0}, others[3] = {0x000, 0xFFF, 0xF00};
    // Large enough for the 8 x 5 case, and presented with a stride of 8 even when only 6 x 4 of it
    // is used.
    std::vector<uint8_t> ones(6 * 4, 1), twos(8 * 5, 2);
    // Boxes past the frame's edges are cut to it.
    const HostBox boxes[2] = {{1, 1, 2, 2}, {4, 3, 9, 9}};
    struct Case {
        const char *what;
        int32_t width, height;
        const uint16_t *colours;
        int numChanged;
        int changedPixels;      // of the 6 x 4 frame, which then held pen 1 everywhere
    };
    // The first box covers 2 x 2 = 4 pixels. The second starts at 4,3 and is cut to columns 4 and
    // 5 of row 3, which adds 2. New colours or a new size override the list, so the whole frame is
    // taken even with no box or with boxes that cover less.
    const Case cases[] = {
        {"two boxes", 6, 4, colours, 2, 4 + 2},
        {"no box", 6, 4, colours, 0, 0},
        {"other colours", 6, 4, others, 0, 24},
        {"another size", 8, 5, colours, 2, -1},
    };
    for (const Case &c : cases) {
        // Without boxes the whole frame is taken, which puts pen 1 everywhere again before each
        // case.
        ASSERT_TRUE(HostPresent(s, ones.data(), 6, 6, 4, colours, 3));
        ASSERT_TRUE(HostPresent(s, twos.data(), 8, c.width, c.height, c.colours, 3, boxes, c.numChanged)) << c.what;
        int32_t w, h;
        HostFrameSize(s, &w, &h);
        EXPECT_EQ(w, c.width) << c.what;
        int changed = 0;
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++) changed += HostFramePen(s, x, y) == 2;
        // A negative count stands for every pixel of the new size, here 8 * 5 = 40.
        EXPECT_EQ(changed, c.changedPixels < 0 ? w * h : c.changedPixels) << c.what;
    }
}

TEST_F(HeadlessHost, PngIsRefusedWithoutFrameOrWritablePlace) {
    HostScreen *s = Open(2, 2);
    ASSERT_NE(s, nullptr);
    const std::string path = tmp + "/none.png";
    EXPECT_FALSE(HostWritePNG(s, path.c_str()));   // nothing presented yet
    EXPECT_FALSE(std::filesystem::exists(path));
    const uint8_t pens[4] = {};
    const uint16_t colours[1] = {0x000};
    ASSERT_TRUE(HostPresent(s, pens, 2, 2, 2, colours, 1));
    const std::string nowhere = tmp + "/missing/dir/x.png";
    EXPECT_FALSE(HostWritePNG(s, nowhere.c_str()));
}

TEST_F(HeadlessHost, QueuedEventsComeBackInOrderWithTrackedQualifiers) {
    HostScreen *s = Open(64, 32);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(Readable(HostEventFd()));
    ASSERT_TRUE(HostQueueKey(s, 225, true));        // left Shift down
    ASSERT_TRUE(HostQueueKey(s, 58, true));         // F1
    ASSERT_TRUE(HostQueueButton(s, 1, true, 10, 20));
    ASSERT_TRUE(HostQueueKey(s, 225, false));
    ASSERT_TRUE(HostQueueButton(s, 1, false, 11, 21));
    ASSERT_TRUE(HostQueueText(s, "a\xC4\x8D\xE2\x82\xAC\xC5\x98"));   // "ač€Ř": no euro sign in the code page
    HostEvent close{};
    close.kind = HOST_CLOSE;
    close.screen = s;
    HostQueueEvent(close);
    EXPECT_FALSE(HostQueueKey(s, 73, true));         // Insert has no raw code
    EXPECT_TRUE(Readable(HostEventFd()));

    struct Expect { HostEventKind kind; uint16_t code, qualifier; int32_t x, y; };
    // A press already carries its own qualifier and a release no longer does: Shift's bit is in
    // the first row and gone from the fourth, while the left button's bit stays until the button
    // comes up. The refused Insert key has no row, as it must queue nothing.
    const Expect expected[] = {
        {HOST_RAWKEY, 0x60, IEQUALIFIER_LSHIFT, 0, 0},
        {HOST_RAWKEY, 80, IEQUALIFIER_LSHIFT, 0, 0},
        {HOST_MOUSEBUTTON, IECODE_LBUTTON, IEQUALIFIER_LSHIFT | IEQUALIFIER_LEFTBUTTON, 10, 20},
        {HOST_RAWKEY, 0x60 | IECODE_UP_PREFIX, IEQUALIFIER_LEFTBUTTON, 0, 0},
        {HOST_MOUSEBUTTON, IECODE_LBUTTON | IECODE_UP_PREFIX, 0, 11, 21},
        {HOST_TEXT, 0, 0, 0, 0},
        {HOST_CLOSE, 0, 0, 0, 0},
    };
    for (size_t i = 0; i < std::size(expected); i++) {
        HostEvent e;
        ASSERT_TRUE(HostTakeEvent(&e)) << i;
        EXPECT_EQ(e.kind, expected[i].kind) << i;
        EXPECT_EQ(e.screen, s) << i;
        EXPECT_EQ(e.code, expected[i].code) << i;
        EXPECT_EQ(e.qualifier, expected[i].qualifier) << i;
        EXPECT_EQ(e.x, expected[i].x) << i;
        EXPECT_EQ(e.y, expected[i].y) << i;
        if (e.kind == HOST_TEXT) {
            // The two Czech letters become one byte each, 0xC3 and 0xF2. The euro sign is left out
            // of the text and counted in unmapped.
            EXPECT_STREQ(e.text, "a\xC3\xF2");
            EXPECT_EQ(e.unmapped, 1);
        }
    }
    HostEvent e;
    EXPECT_FALSE(HostTakeEvent(&e));
    EXPECT_FALSE(Readable(HostEventFd()));
}

TEST_F(HeadlessHost, ClosingAScreenDropsOnlyItsEvents) {
    HostScreen *a = Open(8, 8), *b = Open(8, 8);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(HostQueueButton(a, 3, true, 1, 1));
    ASSERT_TRUE(HostQueueButton(b, 3, true, 2, 2));
    ASSERT_TRUE(HostQueueButton(a, 3, false, 3, 3));
    HostCloseScreen(a);
    std::erase(open, a);
    HostEvent e;
    // The events were queued a, b, a, so the one for b has to survive from the middle of the
    // queue.
    ASSERT_TRUE(HostTakeEvent(&e));
    EXPECT_EQ(e.screen, b);
    EXPECT_EQ(e.code, IECODE_RBUTTON);
    EXPECT_FALSE(HostTakeEvent(&e));
    // Events dropped with their screen leave nothing to wake a wait for.
    ASSERT_TRUE(HostQueueButton(b, 3, false, 2, 2));
    EXPECT_TRUE(Readable(HostEventFd()));
    HostCloseScreen(b);
    std::erase(open, b);
    EXPECT_FALSE(Readable(HostEventFd()));
}

TEST_F(HeadlessHost, TextLongerThanOneEventIsRefused) {
    HostScreen *s = Open(8, 8);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(HostQueueText(s, std::string(32, 'x').c_str()));
    // One byte over the limit refuses the whole text instead of cutting it, so only the first
    // event is waiting below.
    EXPECT_FALSE(HostQueueText(s, std::string(33, 'x').c_str()));
    HostEvent e;
    ASSERT_TRUE(HostTakeEvent(&e));
    EXPECT_EQ(std::strlen(e.text), 32u);
    EXPECT_FALSE(HostTakeEvent(&e));
}

TEST_F(HeadlessHost, FlashesAreCountedAndTheClipboardKept) {
    HostScreen *s = Open(8, 8);
    ASSERT_NE(s, nullptr);
    HostFlash(s);
    HostFlash(s);
    EXPECT_EQ(HostFlashCount(s), 2u);
    EXPECT_TRUE(HostSetClipboard("P\xC5\x99\xC3\xADli\xC5\xA1"));
    // The clipboard gives back the same UTF-8 bytes, whereas queued text arrives in the code page.
    EXPECT_EQ(HostGetClipboard(), "P\xC5\x99\xC3\xADli\xC5\xA1");
}

TEST(Keymap, HostKeysGiveTheirRawCodes) {
    struct Case { uint32_t usage; int raw; uint16_t qualifier; const char *name; };
    // A raw code of -1 means the key has none. Different host keys may share a code, as F11 and
    // Help do with 95 and both Ctrl keys with 0x63.
    const Case cases[] = {
        {58, 80, 0, "F1"},            {67, 89, 0, "F10"},
        {68, 95, 0, "F11 is Help"},   {117, 95, 0, "Help"},
        {82, 76, 0, "up"},            {81, 77, 0, "down"},
        {79, 78, 0, "right"},         {80, 79, 0, "left"},
        {40, 68, 0, "Return"},        {88, 67, IEQUALIFIER_NUMERICPAD, "Enter"},
        {41, 69, 0, "Esc"},           {42, 65, 0, "Backspace"},
        {76, 70, 0, "Del"},           {95, 0x3D, IEQUALIFIER_NUMERICPAD, "pad 7"},
        {98, 0x0F, IEQUALIFIER_NUMERICPAD, "pad 0"},
        {4, 0x20, 0, "a"},            {20, 0x10, 0, "q"},
        {29, 0x31, 0, "z"},           {39, 0x0A, 0, "0"},
        {44, 0x40, 0, "space"},       {43, 0x42, 0, "tab"},
        {225, 0x60, IEQUALIFIER_LSHIFT, "left Shift"},   {229, 0x61, IEQUALIFIER_RSHIFT, "right Shift"},
        {226, 0x64, IEQUALIFIER_LALT, "left Alt"},       {230, 0x65, IEQUALIFIER_RALT, "right Alt"},
        {227, 0x66, IEQUALIFIER_LCOMMAND, "left Super"}, {231, 0x67, IEQUALIFIER_RCOMMAND, "right Super"},
        {224, 0x63, IEQUALIFIER_CONTROL, "left Ctrl"},   {228, 0x63, IEQUALIFIER_CONTROL, "right Ctrl"},
        {69, -1, 0, "F12"},           {73, -1, 0, "Insert"},
        {0, -1, 0, "no key"},         {100000, -1, 0, "beyond the page"},
    };
    for (const Case &c : cases) {
        const HostKeyInfo k = HostKeyToRawKey(c.usage);
        EXPECT_EQ(k.rawCode, c.raw) << c.name;
        EXPECT_EQ(k.qualifier, c.qualifier) << c.name;
    }
}

TEST(Keymap, QualifiersFollowTheKeysHeld) {
    InputQualifiers q;
    uint16_t code, qual;
    struct Step { uint32_t usage; bool down, repeat; uint16_t code, qualifier; };
    // The steps share one state, so each builds on those before it. The numeric pad and repeat
    // bits belong to a single event and are not held: the pad bit is gone again in the fifth step.
    // A release adds 0x80 to the code. Caps lock flips on each press and ignores the release, so
    // it is set by the seventh step and cleared by the tenth.
    const Step steps[] = {
        {230, true, false, 0x65, IEQUALIFIER_RALT},
        {227, true, false, 0x66, IEQUALIFIER_RALT | IEQUALIFIER_LCOMMAND},
        {92, true, false, 0x2D, IEQUALIFIER_RALT | IEQUALIFIER_LCOMMAND | IEQUALIFIER_NUMERICPAD},
        {92, true, true, 0x2D, IEQUALIFIER_RALT | IEQUALIFIER_LCOMMAND | IEQUALIFIER_NUMERICPAD | IEQUALIFIER_REPEAT},
        {230, true, true, 0x65, IEQUALIFIER_RALT | IEQUALIFIER_LCOMMAND | IEQUALIFIER_REPEAT},
        {230, false, false, 0x65 | 0x80, IEQUALIFIER_LCOMMAND},
        {57, true, false, 0x62, IEQUALIFIER_LCOMMAND | IEQUALIFIER_CAPSLOCK},
        {57, false, false, 0x62 | 0x80, IEQUALIFIER_LCOMMAND | IEQUALIFIER_CAPSLOCK},
        {4, true, false, 0x20, IEQUALIFIER_LCOMMAND | IEQUALIFIER_CAPSLOCK},
        {57, true, false, 0x62, IEQUALIFIER_LCOMMAND},
    };
    for (size_t i = 0; i < std::size(steps); i++) {
        const Step &s = steps[i];
        // Stops at the first refused step, since later ones would start from a wrong state.
        ASSERT_TRUE(TranslateHostKey(&q, s.usage, s.down, s.repeat, &code, &qual)) << i;
        EXPECT_EQ(code, s.code) << i;
        EXPECT_EQ(qual, s.qualifier) << i;
    }
    // Losing the keyboard lets go of what was held, but caps lock is a state.
    TranslateHostKey(&q, 57, true, false, &code, &qual);
    TranslateHostButton(&q, 2, true, &code, &qual);
    EXPECT_EQ(code, IECODE_MBUTTON);
    EXPECT_EQ(qual, IEQUALIFIER_LCOMMAND | IEQUALIFIER_CAPSLOCK | IEQUALIFIER_MIDBUTTON);
    ReleaseHeldQualifiers(&q);
    EXPECT_EQ(q.held, IEQUALIFIER_CAPSLOCK);
    // Buttons 0 and 4 and a key without a raw code are refused, and the final check shows that
    // none of them altered the held qualifiers.
    EXPECT_FALSE(TranslateHostButton(&q, 4, true, &code, &qual));
    EXPECT_FALSE(TranslateHostButton(&q, 0, true, &code, &qual));
    EXPECT_FALSE(TranslateHostKey(&q, 73, true, false, &code, &qual));
    EXPECT_EQ(q.held, IEQUALIFIER_CAPSLOCK);
}
