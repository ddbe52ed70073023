/*
 * Tests the preferences in two halves: the 11170-byte image in which the record is stored, and the
 * calls made when changed settings are applied. For the first half, Stored writes a record through
 * PutPrefs, and the result is compared with a hand-built image or read back by GetPrefs, where
 * damaged fields must come back within their limits. For the second, the PrefsApply fixture makes
 * Prefs and OldPrefs equal, a test changes one of them and runs OpravaPreferenci or Default, and
 * the recorded calls show which steps ran and in what order.
 */
#include "shell/prefs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "platform/intuition.h"
#include "platform/keymap.h"
#include "platform/standin.h"
#include "shell/doctable.h"
#include "shell/screen.h"
#include "shell/startup.h"
#include "tests/engine/codec_check.h"

namespace {

// ---------------------------------------------------------------- the documented image

// Where each block starts in the stored record.
enum : uint32_t {
    // The distance to the next start is the size of a block: GENERAL at 1528 plus 90 bytes gives
    // LOCALE at 1618, and MACROS holds 40 paths of 82 bytes, 3280 in all, up to PRINT at 7778.
    // FILLPEN is the last word, which ends the image at 11170.
    VIEW = 0, KEYBOARD = 16, FONT = 20, PARA = 1134, LAYOUT = 1366, PAGE = 1404, DISPLAY = 1418, ITEMS = 1434,
    TABS = 1516, GENERAL = 1528, LOCALE = 1618, FILES = 1690, SCREENMODE = 2358, PALETTE = 2376, SPELLER = 4440,
    MACROS = 4498, PRINT = 7778, BOXES = 7884, DRAWER = 7908, PATTERN = 8550, AUTOCORRECT = 8616,
    AUTOCORRECT_ON = 10830, INDEX = 10832, TOOLBAR = 10836, NUMBERS = 11154, FILLPEN = 11168,
};

struct Image {
    // Starts as all zeros, so the builders set only what is not zero, and a text shorter than its
    // field is already terminated.
    std::vector<uint8_t> b = std::vector<uint8_t>(11170, 0);

    void Bytes(uint32_t at, std::initializer_list<uint8_t> bytes)
    {
        // at() throws on an offset past the end, so a wrong offset stops the test instead of
        // writing outside the image.
        for (uint8_t v : bytes) b.at(at++) = v;
    }
    // Numbers are stored with the high byte first, whatever the machine running the test does: 640
    // becomes 0x02, 0x80.
    void U16(uint32_t at, uint32_t v) { Bytes(at, {uint8_t(v >> 8), uint8_t(v)}); }
    void U32(uint32_t at, uint32_t v) { Bytes(at, {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}); }
    void Text(uint32_t at, const std::vector<uint8_t> &bytes)
    {
        for (uint8_t v : bytes) b.at(at++) = v;
    }
};

// Leaves out the terminating zero, so a text written over a longer one would keep the rest of the
// old one.
std::vector<uint8_t> Ascii(const char *s) { return std::vector<uint8_t>(s, s + std::strlen(s)); }

// The default image as the documentation lists it: offsets and bytes, not the program's tables.
std::vector<uint8_t> DocumentedDefaultImage()
{
    Image m;
    // Seven 16-bit switches, each 1; the word before them stays 0.
    m.Bytes(VIEW + 2, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1});
    m.Bytes(FONT + 12, {0x00, 0x0a});
    m.Bytes(FONT + 15, {0x02});
    m.Bytes(PARA + 10, {0x69, 0x78});
    m.Bytes(PARA + 14, {0x3f, 0x48});
    m.Bytes(PARA + 18, {0x3f, 0x48});
    // Ten entries, twelve bytes apart, each hold a word of -1.
    for (uint32_t at : {30, 42, 54, 66, 78, 90, 102, 114, 126, 138}) m.Bytes(PARA + at, {0xff, 0xff});
    m.Bytes(PARA + 166, {0x00, 0x03});
    m.Bytes(PARA + 176, {0x00, 0x01});
    m.Bytes(PARA + 208, {0x00, 0x01, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff});
    // Distances are 32-bit and count 1/300 of a point. Only their low halves are written, as the
    // high ones are 0: 0x5460 is 21600, or 72 points, which is one inch, and 0x1518 is 5400, a
    // quarter of that.
    m.Bytes(LAYOUT + 2, {0x15, 0x18});
    m.Bytes(LAYOUT + 6, {0x54, 0x60});
    m.Bytes(LAYOUT + 10, {0x15, 0x18});
    m.Bytes(LAYOUT + 14, {0x54, 0x60});
    m.Bytes(LAYOUT + 22, {0x00, 0x01});
    m.Bytes(LAYOUT + 28, {0x2a, 0x30});
    m.Bytes(LAYOUT + 32, {0x2a, 0x30});
    // Ten bytes in one go: the low half of the paper kind, then the width 0x0002B997 = 178583 and
    // the height 0x0003DA97 = 252567. In 1/300 point that is A4.
    m.Bytes(PAGE + 2, {0x00, 0x01, 0x00, 0x02, 0xb9, 0x97, 0x00, 0x03, 0xda, 0x97});
    // The horizontal resolution is kept times eight, so 0x0280 = 640 stands for 80; the vertical
    // one is the plain number 72.
    m.Bytes(DISPLAY + 0, {0x02, 0x80, 0x00, 0x48});
    m.Bytes(DISPLAY + 8, {0x00, 0x02});
    m.Bytes(ITEMS + 6, {0x00, 0x01});
    m.Bytes(ITEMS + 10, {0x00, 0x01});
    m.Bytes(ITEMS + 46, {0x00, 0x01});
    m.Bytes(ITEMS + 80, {0x00, 0x01});
    m.Bytes(TABS + 2, {0x2a, 0x30, 0x00, 0x01});
    m.Bytes(TABS + 8, {0x00, 0x01, 0x00, 0x01});

    // The shell's own blocks, from their default columns.
    m.U16(GENERAL + 0, 4);
    m.Text(GENERAL + 4, Ascii("QVEditor.HELP"));
    m.U16(GENERAL + 36, 1);
    m.U16(GENERAL + 42, 1);
    m.U16(GENERAL + 76, 10);
    m.U16(GENERAL + 80, 1);
    m.U16(GENERAL + 82, 1);
    m.U16(GENERAL + 84, 2);
    m.U16(GENERAL + 88, 1);
    m.U16(LOCALE + 0, 1);
    // Accented letters are written as byte values, since the stored text uses one byte for each,
    // while the source file itself would give them two.
    m.Text(LOCALE + 2, {0xc3, 'e', 0xd3, 't', 'i', 'n', 'a'});   // čeština
    m.U16(LOCALE + 34, 1);
    m.Text(LOCALE + 36, {0xc3, 'e', 's', 'k', 0xc1, '_', 'r', 'e', 'p', 'u', 'b', 'l', 'i', 'k', 'a'});
    m.U32(LOCALE + 68, 1);
    m.U16(FILES + 2, 1);
    m.U16(FILES + 4, 1);
    m.U16(FILES + 650, 20);
    m.U16(FILES + 652, 1);
    // The factor is kept times 10000, so 11560 means 1.156.
    m.U32(FILES + 656, 11560);
    m.U32(FILES + 660, 8);
    m.U32(FILES + 664, 8);
    m.U32(SCREENMODE + 0, 0x8000);
    m.U32(SCREENMODE + 4, 640);
    m.U32(SCREENMODE + 8, 256);
    m.U16(SCREENMODE + 12, 3);
    m.U16(SCREENMODE + 14, 1);
    m.U16(SCREENMODE + 16, 1);
    // Eight pens, as many as a screen of depth 3 can show; each gun runs from 0 to 15.
    const int pens[8][3] = {{10, 10, 10}, {0, 0, 0}, {15, 15, 15}, {2, 8, 14},
                            {12, 12, 12}, {4, 14, 4}, {14, 4, 4},  {15, 14, 4}};
    for (int pen = 0; pen < 8; pen++) {
        m.U16(PALETTE + 8 * pen, pen);
        for (int gun = 0; gun < 3; gun++) m.U16(PALETTE + 8 * pen + 2 + 2 * gun, pens[pen][gun]);
    }
    // A pen of -1 ends the list. Eight entries of eight bytes come before it, which puts it at 64.
    m.U16(PALETTE + 64, 0xffff);
    for (int box = 0; box < 3; box++) {
        m.U16(BOXES + 8 * box + 0, 30);
        m.U16(BOXES + 8 * box + 2, 20);
        m.U16(BOXES + 8 * box + 4, 320);
        m.U16(BOXES + 8 * box + 6, 195);
    }
    m.U16(FILLPEN, 1);

    m.Bytes(SPELLER + 6, {0x00, 0x03});
    // This word is the high half of the 32-bit memory size at +18, so a 1 here means 65536 bytes,
    // or 64 KB.
    m.Bytes(SPELLER + 18, {0x00, 0x01});
    m.Bytes(SPELLER + 22, {0x00, 0x02});
    m.Bytes(PRINT + 38, {0x00, 0x01, 0x00, 0x01});
    // The first page is the 32-bit value at +44 and the last page the one at +48, so their 1s fall
    // into bytes 47 and 51. The word at +52 is the number of copies.
    m.Bytes(PRINT + 46, {0x00, 0x01});
    m.Bytes(PRINT + 50, {0x00, 0x01, 0x00, 0x01, 0x00, 0x01});
    m.Bytes(PRINT + 58, {0x00, 0x01, 0x00, 0x01, 0x00, 0x01});
    m.Bytes(PRINT + 66, {0x00, 0x08, 0x00, 0x07});
    m.Bytes(PRINT + 76, {0x15, 0x18});
    m.Bytes(PRINT + 80, {0x15, 0x18});
    m.Bytes(PRINT + 84, {0x0e, 0x10});
    m.Bytes(PRINT + 88, {0x0e, 0x10});
    m.Bytes(PRINT + 92, {0x00, 0x01});
    m.Bytes(PRINT + 100, {0x00, 0x01});

    // Pairs of wrong word, 0xBB and right text.
    m.Text(AUTOCORRECT + 0 * 54, {'c', 'c', 0xbb, 0xa9});
    m.Text(AUTOCORRECT + 1 * 54, {'r', 'r', 0xbb, 0xae});
    m.Text(AUTOCORRECT + 2 * 54, Ascii("qve\xbbRI Deradu"));
    m.Text(AUTOCORRECT + 3 * 54, {'o', 'b', 'v', 'z', 'l', 0xc1, 0xd3, 't', 0xc5, 0xbb,
                                  'o', 'b', 'z', 'v', 'l', 0xc1, 0xd3, 't', 0xc5});
    m.Bytes(INDEX + 0, {0x00, 0x46});

    const int toolbar[31] = {1, 2, 3, 4, -2, 5, 6, 7, 48, -2, 8, -1, 9, -2, 13, -2,
                             19, -1, 22, -2, 23, 24, -2, 28, -1, 31, 32, 33, -1, 34, 35};
    m.U16(TOOLBAR + 0, 31);
    m.U16(TOOLBAR + 2, 35);
    // The negative entries are stored as 16-bit two's complement, so -2 becomes 0xFFFE. The list
    // has room up to the slot map at +172, which is (172 - 4) / 2 = 84 entries.
    for (int i = 0; i < 31; i++) m.U16(TOOLBAR + 4 + 2 * i, uint16_t(toolbar[i]));
    // The 71 slots of -1 take 142 bytes and end at +314; the block is 318 bytes long.
    for (int slot = 0; slot < 71; slot++) m.U16(TOOLBAR + 172 + 2 * slot, 0xffff);   // no gadget list built

    m.Bytes(NUMBERS + 6, {0x00, 0x01, 0x00, 0x2e});
    return m.b;
}

// Records are compared through their images, so padding and pointers inside the struct cannot make
// equal settings look different.
std::vector<uint8_t> Stored(const PrefsRecord &p)
{
    ByteWriter w;
    PutPrefs(w, p);
    return w.bytes;
}

// Takes the last block that starts at or before the offset, so the table must stay in ascending
// order. Offset 1620 passes GENERAL at 1528 and LOCALE at 1618 but not FILES at 1690, and gives
// LocalePrefs.
const char *BlockAt(uint32_t at)
{
    struct { uint32_t start; const char *name; } blocks[] = {
        {VIEW, "ViewOptions"}, {KEYBOARD, "KeyboardLayout"}, {FONT, "DefaultFont"}, {PARA, "DefaultParaStyle"},
        {LAYOUT, "PageLayout"}, {PAGE, "PageSize"}, {DISPLAY, "DisplaySettings"}, {ITEMS, "ItemFormats"},
        {TABS, "TabSettings"}, {GENERAL, "GeneralPrefs"}, {LOCALE, "LocalePrefs"}, {FILES, "FilePrefs"},
        {SCREENMODE, "ScreenMode"}, {PALETTE, "ScreenPalette"}, {SPELLER, "SpellerPrefs"}, {MACROS, "MacroPaths"},
        {PRINT, "PrintSettings"}, {BOXES, "RequesterBoxes"}, {DRAWER, "LastDrawer"}, {PATTERN, "LastPattern"},
        {AUTOCORRECT, "AutoCorrectList"}, {AUTOCORRECT_ON, "AutoCorrectOn"}, {INDEX, "IndexSettings"},
        {TOOLBAR, "ToolBarPrefs"}, {NUMBERS, "NumberFormat"}, {FILLPEN, "FillTextPen"},
    };
    const char *name = "?";
    for (auto &b : blocks)
        if (at >= b.start) name = b.name;
    return name;
}

TEST(PrefsImage, DefaultsEqualTheDocumentedImageByteForByte)
{
    std::vector<uint8_t> got = Stored(PrefsDefaults), want = DocumentedDefaultImage();
    // An ASSERT, because the loop below indexes both images by the size of the wanted one.
    ASSERT_EQ(got.size(), 11170u);
    for (size_t i = 0; i < want.size(); i++)
        if (got[i] != want[i]) {
            // Only the first difference is reported: a single field of the wrong size shifts all
            // that follows and would bury its own cause.
            ADD_FAILURE() << "first difference at " << i << " in " << BlockAt(uint32_t(i)) << ": 0x" << std::hex
                          << int(got[i]) << " instead of 0x" << int(want[i]);
            break;
        }
}

TEST(PrefsImage, EachBlockHasItsDocumentedSizeAndShortImagesAreRefused)
{
    const PrefsRecord &d = PrefsDefaults;
    struct Case {
        const char *name;
        uint32_t size;
        std::function<void(ByteWriter &)> put;
        std::function<bool(ByteReader &)> getIntoCopy;
    };
    // The readers in the table all write into this one copy by reference. It must equal the
    // defaults after each case, so a reader that stores something before finding the image too
    // short is caught.
    PrefsRecord scratch = d;
    const Case cases[] = {
        {"GeneralPrefs", 90, [&](ByteWriter &w) { PutGeneralPrefs(w, d.general); },
         [&](ByteReader &r) { return GetGeneralPrefs(r, scratch.general); }},
        {"LocalePrefs", 72, [&](ByteWriter &w) { PutLocalePrefs(w, d.locale); },
         [&](ByteReader &r) { return GetLocalePrefs(r, scratch.locale); }},
        {"FilePrefs", 668, [&](ByteWriter &w) { PutFilePrefs(w, d.file); },
         [&](ByteReader &r) { return GetFilePrefs(r, scratch.file); }},
        {"ScreenMode", 18, [&](ByteWriter &w) { PutScreenMode(w, d.screenMode); },
         [&](ByteReader &r) { return GetScreenMode(r, scratch.screenMode); }},
        {"SpellerPrefs", 58, [&](ByteWriter &w) { PutSpellerPrefs(w, d.speller); },
         [&](ByteReader &r) { return GetSpellerPrefs(r, scratch.speller); }},
        {"PrintSettings", 106, [&](ByteWriter &w) { PutPrintSettings(w, d.print); },
         [&](ByteReader &r) { return GetPrintSettings(r, scratch.print); }},
        {"RequesterBox", 8, [&](ByteWriter &w) { PutRequesterBox(w, d.RequesterBoxes[0]); },
         [&](ByteReader &r) { return GetRequesterBox(r, scratch.RequesterBoxes[0]); }},
        {"ToolBarPrefs", 318, [&](ByteWriter &w) { PutToolBarPrefs(w, d.toolbar); },
         [&](ByteReader &r) { return GetToolBarPrefs(r, scratch.toolbar); }},
        {"the whole record", 11170, [&](ByteWriter &w) { PutPrefs(w, d); },
         [&](ByteReader &r) { return GetPrefs(r, scratch); }},
    };
    // 0x7f bytes differ from the default values, so even a partly filled block would show in the
    // comparison.
    std::vector<uint8_t> junk(11170, 0x7f);
    for (const Case &c : cases) {
        ByteWriter w;
        c.put(w);
        EXPECT_EQ(w.Size(), c.size) << c.name;
        // One byte less than the block needs is the tightest case: all fields but the last would
        // still fit.
        ByteReader r(junk.data(), c.size - 1);
        EXPECT_FALSE(c.getIntoCopy(r)) << c.name;
        EXPECT_EQ(Stored(scratch), Stored(d)) << c.name << " was changed by a short image";
    }
}

// A record in which every block holds values other than the defaults, all within limits.
PrefsRecord Unusual()
{
    PrefsRecord p = PrefsDefaults;
    p.viewOptions.showCodes = 1;
    p.KeyboardLayout = 2;
    std::strcpy(p.DefaultFont.name, "Times.font");
    p.DefaultFont.desc.ysize = 24;
    p.DefaultParaStyle.alignment = ALIGN_JUSTIFY;
    p.DefaultParaStyle.tabs[0] = {5400, 4, 0, -1};
    // Reserved parts get values of their own, so that a byte dropped or moved on the way shows up
    // in the round trip.
    p.DefaultParaStyle.reserved[3] = 0x5a;
    p.pageLayout.reserved = 0x01020304;
    p.pageSize = {PAPER_USER, 300000, 200000, 1};
    p.display = {800, 100, 2, 3, 1, 1, 1};
    std::strcpy(p.items.userDate, "%d. %m. %Y");
    p.items.reserved = 0x7777;
    p.tabs = {5400, 2, 0, 0};
    p.general.BlinkTicks = 6;
    std::strcpy(p.general.ScreenFontName, "XEN.font");
    p.general.ScreenFontSize = 11;
    p.general.CursorKeyScheme = 4;
    std::strcpy(p.locale.LanguageName, "english");
    p.locale.ClipCodePage = 6;
    p.file.reserved[0] = 0x11;
    p.file.reserved[641] = 0x22;
    p.file.RtfSizeFactor = 11000;
    p.file.ImportCodePage = 3;
    p.screenMode = {0x29004, 800, 600, 4, 2, 0};
    // Entry 8 held the end mark of the default palette. It becomes a real pen here, so the end
    // mark has to move to entry 9.
    p.ScreenPalette[8] = {8, 1, 2, 3};
    p.ScreenPalette[9] = {-1, 0, 0, 0};
    // 128 KB, a whole number of kilobytes within 64 to 640; a value outside that would be changed
    // on reading and break the round trip.
    p.speller.engineMemory = 131072;
    p.speller.markPen = 3;
    p.speller.reserved[31] = 0x33;
    std::strcpy(p.MacroPaths[39], "ARexx/last.rexx");
    std::strcpy(p.print.driverName, "PostScript");
    p.print.reserved102 = 0xABCDEF01;
    p.print.codePage = 6;
    p.RequesterBoxes[2] = {-10, 5, 400, 300};
    std::strcpy(p.LastDrawer, "Work:Documents");
    std::strcpy(p.LastPattern, "#?.qve");
    // The hex escape ends before the t, which is not a hex digit. A correction starting with a
    // letter from a to f would need the string split in two after the escape.
    std::strcpy(p.AutoCorrectList[4], "teh\xbbthe");
    p.AutoCorrectOn = 1;
    p.indexSettings = {58, 1};
    p.toolbar.count = 2;
    p.toolbar.entries[0] = 45;
    p.toolbar.entries[1] = -1;
    p.toolbar.slotMap[45] = 9;
    p.numberFormat = {2, 3, '(', ')', 0, nullptr};
    p.FillTextPen = 2;
    return p;
}

TEST(PrefsImage, RoundTripKeepsEveryBlockIncludingReservedBytes)
{
    const PrefsRecord p = Unusual();
    std::vector<uint8_t> image = Stored(p);
    // Makes sure that the record really differs from the defaults, or the round trip would prove
    // little.
    ASSERT_NE(image, Stored(PrefsDefaults));
    // Starts from zeros and not from the defaults, so a block that was not read cannot pass by
    // already holding the right values.
    PrefsRecord back{};
    ByteReader r(image.data(), image.size());
    ASSERT_TRUE(GetPrefs(r, back));
    EXPECT_EQ(Stored(back), image);
    EXPECT_EQ(back.file.reserved[641], 0x22);
    EXPECT_EQ(back.pageLayout.reserved, 0x01020304u);
    // The image has no use for a pointer, so the name pointer comes back as null.
    EXPECT_EQ(back.DefaultFont.desc.name, nullptr);
}

// ---------------------------------------------------------------- limits on reading

struct LimitCase {
    const char *what;
    std::function<void(Image &)> spoil;
    std::function<bool(const PrefsRecord &)> holds;
};

TEST(PrefsImage, AnyBlockImageComesBackByteForByte)
{
    // The pairs are the offset and length of the text fields in a block: in GeneralPrefs, for
    // example, the help file name takes 32 bytes at +4. The block readers are expected to give
    // values back unchanged; the limits in the next test are asked of GetPrefs, which reads the
    // whole record.
    ExpectAnyImageComesBack({
        {"GeneralPrefs", 90, {{4, 32}, {44, 32}},
         [](auto &i) { return ReadAndWriteBack<GeneralPrefs>(i, GetGeneralPrefs, PutGeneralPrefs); }},
        {"LocalePrefs", 72, {{2, 32}, {36, 32}},
         [](auto &i) { return ReadAndWriteBack<LocalePrefs>(i, GetLocalePrefs, PutLocalePrefs); }},
        {"FilePrefs", 668, {}, [](auto &i) { return ReadAndWriteBack<FilePrefs>(i, GetFilePrefs, PutFilePrefs); }},
        {"ScreenMode", 18, {}, [](auto &i) { return ReadAndWriteBack<ScreenMode>(i, GetScreenMode, PutScreenMode); }},
        {"SpellerPrefs", 58, {},
         [](auto &i) { return ReadAndWriteBack<SpellerPrefs>(i, GetSpellerPrefs, PutSpellerPrefs); }},
        {"PrintSettings", 106, {{0, 30}},
         [](auto &i) { return ReadAndWriteBack<PrintSettings>(i, GetPrintSettings, PutPrintSettings); }},
        {"RequesterBox", 8, {},
         [](auto &i) { return ReadAndWriteBack<RequesterBox>(i, GetRequesterBox, PutRequesterBox); }},
    }, 12);
}

TEST(PrefsImage, ReadingAppliesTheDialogsLimits)
{
    // A value out of range is either held at the nearest limit or replaced by a fallback, and the
    // two must not be mixed up. A gun of 99 is held at 15 and 700000 bytes of speller memory at
    // 640 * 1024 = 655360, but a marking pen of 9 becomes 0 and an index percentage of 120 becomes
    // 70. The line height of 3600 used as a fallback is 12 points of 300 units.
    const LimitCase cases[] = {
        {"keyboard 7 falls back to Czech", [](Image &m) { m.U32(KEYBOARD, 7); },
         [](const PrefsRecord &p) { return p.KeyboardLayout == 0; }},
        {"font size 0 falls back to 10", [](Image &m) { m.U16(FONT + 12, 0); },
         [](const PrefsRecord &p) { return p.DefaultFont.desc.ysize == 10; }},
        {"alignment 9 becomes left", [](Image &m) { m.U32(PARA + 164, 9); },
         [](const PrefsRecord &p) { return p.DefaultParaStyle.alignment == ALIGN_LEFT; }},
        // A4 with inch margins at 72 pixels per inch: the text is 698 pixels high,
        // so a line may be 232 pixels high and the leading 231.
        {"a fixed line height of 0x7FFFFFFF becomes 12 pixels",
         [](Image &m) { m.U16(PARA + 178, 1); m.U32(PARA + 180, 0x7FFFFFFF); },
         [](const PrefsRecord &p) { return p.DefaultParaStyle.lineHeight == 3600; }},
        {"a fixed line height of 0 becomes 12 pixels", [](Image &m) { m.U16(PARA + 178, 1); m.U32(PARA + 180, 0); },
         [](const PrefsRecord &p) { return p.DefaultParaStyle.lineHeight == 3600; }},
        {"a line height of a third of the text height stays",
         [](Image &m) { m.U16(PARA + 178, 1); m.U32(PARA + 180, 232 * 300); },
         [](const PrefsRecord &p) { return p.DefaultParaStyle.lineHeight == 232 * 300; }},
        {"a line height above a third becomes 12 pixels",
         [](Image &m) { m.U16(PARA + 178, 1); m.U32(PARA + 180, 233 * 300); },
         [](const PrefsRecord &p) { return p.DefaultParaStyle.lineHeight == 3600; }},
        {"a fixed-height switch of 7 is off", [](Image &m) { m.U16(PARA + 178, 7); },
         [](const PrefsRecord &p) { return p.DefaultParaStyle.fixedHeight == 0; }},
        {"leading below a third stays", [](Image &m) { m.U32(PARA + 184, 231 * 300); },
         [](const PrefsRecord &p) { return p.DefaultParaStyle.leading == 231 * 300; }},
        {"leading of a third is none", [](Image &m) { m.U32(PARA + 184, 232 * 300); },
         [](const PrefsRecord &p) { return p.DefaultParaStyle.leading == 0; }},
        {"a left indent past the text width less 1.5 inch is held there, the right one follows",
         [](Image &m) { m.U32(PARA + 12, 200000); },
         [](const PrefsRecord &p) {
             // 178583 is the width of the default page, so the indent of 200000 is held at 178583
             // - 10800 - 10800 = 156983. Nothing is then left for the right indent, which drops to
             // 0.
             return p.DefaultParaStyle.leftIndent == 178583 - 10800 - 10800 && p.DefaultParaStyle.rightIndent == 0;
         }},
        {"a first-line indent below 0 is 0", [](Image &m) { m.U32(PARA + 8, 0xFFFFFFF0); },
         [](const PrefsRecord &p) { return p.DefaultParaStyle.firstIndent == 0; }},
        {"spaces of 5 lines and of 73 points are none",
         [](Image &m) { m.U16(PARA + 172, 5); m.U16(PARA + 174, 73 * 300); },
         [](const PrefsRecord &p) { return p.DefaultParaStyle.spaceBefore == 0 && p.DefaultParaStyle.spaceAfter == 0; }},
        {"a space of 12 points stays, one not in whole points is none",
         [](Image &m) { m.U16(PARA + 172, 3600); m.U16(PARA + 174, 3601); },
         [](const PrefsRecord &p) {
             // 3600 is 12 * 300 and stays; 3601 leaves a remainder of 1 and is dropped, not
             // rounded.
             return p.DefaultParaStyle.spaceBefore == 3600 && p.DefaultParaStyle.spaceAfter == 0;
         }},
        {"top margin 3000 forces header distance 0", [](Image &m) { m.U32(LAYOUT + 4, 3000); },
         [](const PrefsRecord &p) { return p.pageLayout.top == 3000 && p.pageLayout.headerDist == 0; }},
        {"vertical resolution 200 becomes 72", [](Image &m) { m.U16(DISPLAY + 2, 200); },
         [](const PrefsRecord &p) { return p.display.vres == 72; }},
        {"horizontal resolution 0 becomes 80", [](Image &m) { m.U16(DISPLAY + 0, 0); },
         [](const PrefsRecord &p) { return p.display.hres8 == 640; }},
        {"tab distance 0 stores 2700", [](Image &m) { m.U32(TABS + 0, 0); },
         [](const PrefsRecord &p) { return p.tabs.distance == 2700; }},
        {"index percent 10 becomes 70", [](Image &m) { m.U16(INDEX, 10); },
         [](const PrefsRecord &p) { return p.indexSettings.percent == 70; }},
        {"index percent 120 becomes 70", [](Image &m) { m.U16(INDEX, 120); },
         [](const PrefsRecord &p) { return p.indexSettings.percent == 70; }},
        {"help file name gets its terminator",
         [](Image &m) { for (int i = 0; i < 32; i++) m.Bytes(GENERAL + 4 + i, {'h'}); },
         [](const PrefsRecord &p) { return std::strlen(p.general.HelpFileName) == 31; }},
        {"screen font size 0 falls back to 10", [](Image &m) { m.U16(GENERAL + 76, 0); },
         [](const PrefsRecord &p) { return p.general.ScreenFontSize == 10; }},
        {"context menu style 9 falls back to 3D", [](Image &m) { m.U16(GENERAL + 84, 9); },
         [](const PrefsRecord &p) { return p.general.ContextMenuStyle == 2; }},
        {"cursor key scheme 5 falls back to 0", [](Image &m) { m.U16(GENERAL + 78, 5); },
         [](const PrefsRecord &p) { return p.general.CursorKeyScheme == 0; }},
        {"clipboard code page 3 falls back to KOI 8", [](Image &m) { m.U32(LOCALE + 68, 3); },
         [](const PrefsRecord &p) { return p.locale.ClipCodePage == 1; }},
        {"autosave minutes 0 become 5", [](Image &m) { m.U16(FILES + 650, 0); },
         [](const PrefsRecord &p) { return p.file.AutoSaveMinutes == 5; }},
        {"RTF factor 1.3 becomes 1.156", [](Image &m) { m.U32(FILES + 656, 13000); },
         [](const PrefsRecord &p) { return p.file.RtfSizeFactor == 11560; }},
        {"import code page 9 becomes ask", [](Image &m) { m.U32(FILES + 660, 9); },
         [](const PrefsRecord &p) { return p.file.ImportCodePage == 8; }},
        {"screen never below 640 x 200", [](Image &m) { m.U32(SCREENMODE + 4, 320); m.U32(SCREENMODE + 8, 100); },
         [](const PrefsRecord &p) { return p.screenMode.DisplayWidth == 640 && p.screenMode.DisplayHeight == 200; }},
        {"screen depth 0 falls back to 3", [](Image &m) { m.U16(SCREENMODE + 12, 0); },
         [](const PrefsRecord &p) { return p.screenMode.DisplayDepth == 3; }},
        {"a pen beyond 255 ends the palette", [](Image &m) { m.U16(PALETTE + 8 * 3, 300); },
         [](const PrefsRecord &p) { return p.ScreenPalette[2].pen == 2 && p.ScreenPalette[3].pen == -1; }},
        {"a gun above 15 is held to 15", [](Image &m) { m.U16(PALETTE + 8 * 1 + 2, 99); },
         [](const PrefsRecord &p) { return p.ScreenPalette[1].red == 15; }},
        {"a palette without end is ended in its last entry",
         [](Image &m) { for (int i = 0; i < 258; i++) m.U16(PALETTE + 8 * i, i % 256); },
         [](const PrefsRecord &p) { return p.ScreenPalette[256].pen == 0 && p.ScreenPalette[257].pen == -1; }},
        {"speller memory held to 64 .. 640 KB", [](Image &m) { m.U32(SPELLER + 18, 1); },
         [](const PrefsRecord &p) { return p.speller.engineMemory == 65536; }},
        {"speller memory in whole kilobytes", [](Image &m) { m.U32(SPELLER + 18, 700000); },
         [](const PrefsRecord &p) { return p.speller.engineMemory == 655360; }},
        {"marking pen 9 falls back to none", [](Image &m) { m.U16(SPELLER + 24, 9); },
         [](const PrefsRecord &p) { return p.speller.markPen == 0; }},
        {"hyphenation minimum 0 falls back to 2", [](Image &m) { m.U16(SPELLER + 22, 0); },
         [](const PrefsRecord &p) { return p.speller.hyphenMinChars == 2; }},
        {"copies 0 become 1 and threshold 0 becomes 8", [](Image &m) { m.U16(PRINT + 52, 0); m.U16(PRINT + 66, 0); },
         [](const PrefsRecord &p) { return p.print.copies == 1 && p.print.threshold == 8; }},
        {"a range that ends before it starts", [](Image &m) { m.U32(PRINT + 44, 5); m.U32(PRINT + 48, 2); },
         [](const PrefsRecord &p) { return p.print.firstPage == 5 && p.print.lastPage == 5; }},
        {"printer code page 4 falls back to KOI 8", [](Image &m) { m.U32(PRINT + 90, 4); },
         [](const PrefsRecord &p) { return p.print.codePage == 1; }},
        {"last drawer at most 640 characters",
         [](Image &m) { for (int i = 0; i < 642; i++) m.Bytes(DRAWER + i, {'d'}); },
         [](const PrefsRecord &p) { return std::strlen(p.LastDrawer) == 640; }},
        {"last pattern at most 64 characters",
         [](Image &m) { for (int i = 0; i < 66; i++) m.Bytes(PATTERN + i, {'p'}); },
         [](const PrefsRecord &p) { return std::strlen(p.LastPattern) == 64; }},
        {"the last correction slot stays empty", [](Image &m) { m.Text(AUTOCORRECT + 40 * 54, Ascii("ab\xbb" "cd")); },
         [](const PrefsRecord &p) { return p.AutoCorrectList[40][0] == 0; }},
        {"a macro path gets its terminator",
         [](Image &m) { for (int i = 0; i < 82; i++) m.Bytes(MACROS + i, {'m'}); },
         [](const PrefsRecord &p) { return std::strlen(p.MacroPaths[0]) == 81; }},
        {"a toolbar longer than its entries is the default", [](Image &m) { m.U16(TOOLBAR, 200); },
         [](const PrefsRecord &p) { return p.toolbar.count == 31 && p.toolbar.entries[30] == 35; }},
        {"a border gadget on the toolbar gives the default", [](Image &m) { m.U16(TOOLBAR + 4, 40); },
         [](const PrefsRecord &p) { return p.toolbar.count == 31 && p.toolbar.entries[0] == 1; }},
        {"a slot map entry past the list is absent", [](Image &m) { m.U16(TOOLBAR + 172, 500); },
         [](const PrefsRecord &p) { return p.toolbar.slotMap[0] == -1; }},
        {"fill text pen 7 falls back to 1", [](Image &m) { m.U16(FILLPEN, 7); },
         [](const PrefsRecord &p) { return p.FillTextPen == 1; }},
    };
    for (const LimitCase &c : cases) {
        Image m;
        // Each case starts from a fresh image of the defaults, so the damage of one cannot reach
        // the next.
        m.b = Stored(PrefsDefaults);
        // Some cases fill a text field to its last byte. The path then keeps 81 of its 82
        // characters, leaving room for the terminator, while the drawer is cut from 642 to 640 and
        // the pattern from 66 to 64.
        c.spoil(m);
        PrefsRecord p{};
        ByteReader r(m.b.data(), m.b.size());
        // Bad values are repaired and do not make reading fail, so GetPrefs has to succeed even
        // here.
        ASSERT_TRUE(GetPrefs(r, p)) << c.what;
        EXPECT_TRUE(c.holds(p)) << c.what;
    }
}

// ---------------------------------------------------------------- applying changes

class PrefsApply : public ::testing::Test {
protected:
    // Empty documents that stand in the global table during a test; apart from their numbers, a
    // test sets only the fields it needs.
    Document docs[2]{};
    int screenDummy = 0;
    Window windowDummy{};   // a window record the blocking may mark busy

    void SetUp() override
    {
        // With both records equal no step sees a change, so a test has to alter only the setting
        // it is about.
        Prefs = PrefsDefaults;
        OldPrefs = PrefsDefaults;
        for (int i = 0; i < 2; i++) {
            // Numbered from 1, which is how the recorded calls tell the documents apart:
            // RedrawMenus 1 and RedrawMenus 2.
            docs[i].win.number = uint16_t(i + 1);
            Docs[i] = &docs[i];
        }
        NumDocs = 2;
        ::Screen = reinterpret_cast<struct Screen *>(&screenDummy);
        MainWindow = reinterpret_cast<Window *>(&windowDummy);
        SetKeymapFailure(false);
        // Comes last, so the recording holds only what the test itself causes.
        StartRecordingCalls();
    }
    void TearDown() override
    {
        // The table points into this fixture, which is about to be destroyed, so its entries are
        // cleared, as are the other globals set above.
        Docs[0] = Docs[1] = nullptr;
        NumDocs = 0;
        ::Screen = nullptr;
        MainWindow = nullptr;
        SetKeymapFailure(false);
        StopRecordingCalls();
    }
    static std::vector<std::string> Calls() { return RecordedCalls(); }
    static bool Called(const std::string &call)
    {
        for (const std::string &c : RecordedCalls())
            if (c == call) return true;
        return false;
    }
    static bool CalledStartingWith(const std::string &prefix)
    {
        // rfind with position 0 can match only at the very start of the call, so this is a plain
        // prefix test.
        for (const std::string &c : RecordedCalls())
            if (c.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

TEST_F(PrefsApply, NothingChangedOnlyRefreshesPaletteMarksAndMacroMenu)
{
    // Both records are equal here, so what is left are the steps that run regardless of any
    // change. SetMacroMenu comes after the windows are free again.
    OpravaPreferenci();
    const std::vector<std::string> want = {"BlockAllWindows 1", "SetNewPalette 8",   "RedrawMenus 1 0x80",
                                           "RedrawMenus 2 0x80", "BlockAllWindows 0", "SetMacroMenu"};
    EXPECT_EQ(Calls(), want);
}

TEST_F(PrefsApply, ChoosingTheKeyboardAlreadySetRunsNothing)
{
    // Both are set to 1 and not left at the default 0, which shows that it is the lack of a change
    // that counts and not the layout chosen.
    Prefs.KeyboardLayout = OldPrefs.KeyboardLayout = 1;
    OpravaPreferenci();
    EXPECT_FALSE(CalledStartingWith("ApplyKeymapLayout"));
    EXPECT_FALSE(CalledStartingWith("RestoreStartKeymap"));
    EXPECT_FALSE(CalledStartingWith("RedrawMenus 1 0x1000"));
}

TEST_F(PrefsApply, AKeyboardChangeAppliesTheLayoutAndRefreshesEveryDocumentsMarks)
{
    struct Case { uint32_t from, to; std::vector<std::string> calls; };
    // Layout 3 has no keymap name to apply: choosing it brings back the keymap found at the start.
    // The marks of both documents are redrawn with 0x1000 in each case.
    const Case cases[] = {
        {0, 1, {"ApplyKeymapLayout ceska_CAPS", "RedrawMenus 1 0x1000", "RedrawMenus 2 0x1000"}},
        {3, 0, {"ApplyKeymapLayout ceska_normal", "RedrawMenus 1 0x1000", "RedrawMenus 2 0x1000"}},
        {1, 2, {"ApplyKeymapLayout ceska_amater", "RedrawMenus 1 0x1000", "RedrawMenus 2 0x1000"}},
        {0, 3, {"RestoreStartKeymap", "RedrawMenus 1 0x1000", "RedrawMenus 2 0x1000"}},
    };
    for (const Case &c : cases) {
        StartRecordingCalls();
        OldPrefs.KeyboardLayout = c.from;
        Prefs.KeyboardLayout = c.to;
        OpravaPreferenci();
        std::vector<std::string> got = Calls();
        // The comparison below takes a range from got, so there must be enough calls before
        // iterators into it are formed.
        ASSERT_GE(got.size(), 1 + c.calls.size());
        EXPECT_EQ(got[0], "BlockAllWindows 1");
        // Skips the blocking call and compares just as many calls as the case lists, so the
        // keyboard has to be the first step after blocking; what follows is left to other tests.
        EXPECT_EQ(std::vector<std::string>(got.begin() + 1, got.begin() + 1 + c.calls.size()), c.calls)
            << c.from << " to " << c.to;
    }
}

TEST_F(PrefsApply, AKeyboardThatCannotBeAppliedShowsMessage104AndKeepsTheChoice)
{
    // Makes applying a keymap fail. The person gets message 104 and the keyboard marks are not
    // redrawn, but the chosen layout stays in Prefs and is not set back to the old one.
    SetKeymapFailure(true);
    Prefs.KeyboardLayout = 2;
    OpravaPreferenci();
    EXPECT_TRUE(Called(std::string("Information2 - ") + GS(104)));
    EXPECT_FALSE(Called("RedrawMenus 1 0x1000"));
    EXPECT_EQ(Prefs.KeyboardLayout, 2u);
}

TEST_F(PrefsApply, OnlyThePaletteChangedReappliesItWithoutReopening)
{
    Prefs.ScreenPalette[0] = {0, 5, 12, 11};
    OpravaPreferenci();
    EXPECT_TRUE(Called("SetNewPalette 8"));
    EXPECT_FALSE(CalledStartingWith("IconifyEditor"));
    EXPECT_FALSE(CalledStartingWith("ChangeScreenFont"));
}

TEST_F(PrefsApply, PaletteCoversThePensOfTheScreensDepth)
{
    // Set in both records, so that the depth is no change and the screen is not reopened. Depth 4
    // gives 2 to the power of 4 = 16 pens.
    Prefs.screenMode.DisplayDepth = OldPrefs.screenMode.DisplayDepth = 4;
    OpravaPreferenci();
    EXPECT_TRUE(Called("SetNewPalette 16"));
}

TEST_F(PrefsApply, ScreenFontAndScreenModeChangesReopenTheScreen)
{
    // The default image leaves this name empty, and the case that differs only in its letters'
    // case needs a real name to compare with.
    std::strcpy(OldPrefs.general.ScreenFontName, "QVEditor.font");
    struct Case { const char *what; std::function<void(PrefsRecord &)> change; bool reopen; bool font; };
    const Case cases[] = {
        {"font name", [](PrefsRecord &p) { std::strcpy(p.general.ScreenFontName, "XEN.font"); }, true, true},
        {"font name in other letter case", [](PrefsRecord &p) { std::strcpy(p.general.ScreenFontName, "qveditor.FONT"); },
         false, false},
        {"font size", [](PrefsRecord &p) { p.general.ScreenFontSize = 11; }, true, true},
        {"display id", [](PrefsRecord &p) { p.screenMode.DisplayID = 0x29004; }, true, false},
        {"width", [](PrefsRecord &p) { p.screenMode.DisplayWidth = 800; }, true, false},
        {"height", [](PrefsRecord &p) { p.screenMode.DisplayHeight = 600; }, true, false},
        {"depth", [](PrefsRecord &p) { p.screenMode.DisplayDepth = 4; }, true, false},
        {"overscan", [](PrefsRecord &p) { p.screenMode.OverscanType = 2; }, true, false},
        {"autoscroll", [](PrefsRecord &p) { p.screenMode.AutoScroll = 0; }, true, false},
        {"workbench only", [](PrefsRecord &p) { p.general.CloseWorkbench = 1; }, false, false},
    };
    for (const Case &c : cases) {
        StartRecordingCalls();
        // Undoes the change of the case before, so each case differs from the old settings in one
        // field only.
        Prefs = OldPrefs;
        c.change(Prefs);
        OpravaPreferenci();
        EXPECT_EQ(Called("IconifyEditor 0 1"), c.reopen) << c.what;
        EXPECT_EQ(CalledStartingWith("ChangeScreenFont"), c.font) << c.what;
        if (c.reopen) {
            // SetMacroMenu is the last call, so the reopening is the one before it. By then
            // BlockAllWindows 0 has run, and the windows are no longer blocked when the screen
            // goes.
            EXPECT_EQ(Calls().end()[-2], "IconifyEditor 0 1") << c.what << ": reopened after unblocking";
        }
    }
}

TEST_F(PrefsApply, NoScreenOpenMeansNothingToReopen)
{
    Prefs.screenMode.DisplayWidth = 800;
    // The width did change, but without a main window there is nothing on show to close and open
    // again, although ::Screen is still set.
    MainWindow = nullptr;
    OpravaPreferenci();
    EXPECT_FALSE(CalledStartingWith("IconifyEditor"));
}

TEST_F(PrefsApply, WorkbenchFollowsItsSwitch)
{
    Prefs.general.CloseWorkbench = 1;
    OpravaPreferenci();
    EXPECT_TRUE(Called("CloseWorkbenchScreen"));
    StartRecordingCalls();
    // Takes the closed state over as the old one, so the second run sees the switch going from 1
    // to 0.
    OldPrefs = Prefs;
    Prefs.general.CloseWorkbench = 0;
    OpravaPreferenci();
    EXPECT_TRUE(Called("OpenWorkbenchScreen"));
}

TEST_F(PrefsApply, SpellerRestartsOnlyWhenItsModeOrMemoryChanged)
{
    struct Switches { uint16_t typing, release, dictionary; uint32_t memory; };
    struct Case { const char *what; Switches from, to; bool hyphenates; std::vector<std::string> calls; };
    // The number after InitSpeller is the mode: 2 for checking while typing or a dictionary that
    // is kept, 1 for a dictionary released after use, 0 for neither. A dictionary counts only if a
    // document hyphenates. New memory puts a 0 in front, so changing it while typing gives 0 and
    // then 2, and with everything off the 0 stands alone.
    const Case cases[] = {
        {"checking while typing on", {0, 0, 0, 65536}, {1, 0, 0, 65536}, false, {"InitSpeller 2"}},
        {"memory changed, all off", {0, 0, 0, 65536}, {0, 0, 0, 131072}, false, {"InitSpeller 0"}},
        {"memory changed while typing", {1, 0, 0, 65536}, {1, 0, 0, 131072}, false, {"InitSpeller 0", "InitSpeller 2"}},
        {"release after use with nothing else", {0, 0, 0, 65536}, {0, 1, 0, 65536}, false, {"InitSpeller 0"}},
        {"dictionary on, released after use", {0, 1, 0, 65536}, {0, 1, 1, 65536}, true, {"InitSpeller 1"}},
        {"dictionary on, kept", {0, 0, 0, 65536}, {0, 0, 1, 65536}, true, {"InitSpeller 2"}},
        {"dictionary on, no document hyphenates", {0, 0, 0, 65536}, {0, 0, 1, 65536}, false, {}},
        {"typing off, dictionary on", {1, 0, 1, 65536}, {0, 0, 1, 65536}, true, {"InitSpeller 2"}},
    };
    for (const Case &c : cases) {
        StartRecordingCalls();
        // All four switches are written into both records, so nothing from the case before is left
        // to count as a change.
        for (PrefsRecord *p : {&OldPrefs, &Prefs}) {
            const Switches &s = p == &OldPrefs ? c.from : c.to;
            p->speller.checkWhileTyping = s.typing;
            p->speller.releaseAfterUse = s.release;
            p->speller.hyphenByDictionary = s.dictionary;
            p->speller.engineMemory = s.memory;
        }
        // Only the second document is ever set to hyphenate, so the search must go past the first;
        // one such document is enough.
        docs[1].hyphenation = c.hyphenates;
        OpravaPreferenci();
        std::vector<std::string> got;
        // Other steps record calls too, so only those of the speller are kept for the comparison,
        // in their order.
        for (const std::string &call : Calls())
            if (call.rfind("InitSpeller", 0) == 0) got.push_back(call);
        EXPECT_EQ(got, c.calls) << c.what;
    }
    StartRecordingCalls();
    Prefs = OldPrefs;
    Prefs.speller.suggestSpeed = 0;
    OpravaPreferenci();
    EXPECT_FALSE(CalledStartingWith("InitSpeller")) << "a switch that does not decide the mode";
}

TEST_F(PrefsApply, DefaultWithApplyRevertsInStepOrderAndKeepsTheOldSettings)
{
    Prefs.KeyboardLayout = 2;
    std::strcpy(Prefs.general.ScreenFontName, "XEN.font");
    Prefs.general.ScreenFontSize = 11;
    Prefs.screenMode.DisplayWidth = 800;
    Prefs.general.CloseWorkbench = 1;
    Prefs.speller.checkWhileTyping = 1;
    // Taken before the call, since Default overwrites Prefs and has to leave the previous settings
    // in OldPrefs.
    const std::vector<uint8_t> before = Stored(Prefs);

    Default(1);

    EXPECT_EQ(Stored(OldPrefs), before);
    EXPECT_STREQ(Prefs.DefaultFont.name, GS(16));
    // The size is kept as text among the program's strings, so it is turned into a number for the
    // comparison.
    EXPECT_EQ(Prefs.DefaultFont.desc.ysize, std::stoi(GS(17)));
    EXPECT_STREQ(Prefs.general.ScreenFontName, GS(11));
    EXPECT_EQ(Prefs.general.ScreenFontSize, std::stoi(GS(12)));
    EXPECT_STREQ(Prefs.LastDrawer, GS(14));
    EXPECT_STREQ(Prefs.LastPattern, GS(15));
    EXPECT_EQ(Prefs.KeyboardLayout, 0u);
    // The whole sequence in order: keyboard, Workbench, font, palette and marks run while the
    // windows are blocked, and the screen is reopened after they are free. The Workbench opens
    // because its switch was 1 before. No InitSpeller is expected, although checking while typing
    // was on.
    const std::vector<std::string> want = {
        "BlockAllWindows 1",
        "ApplyKeymapLayout ceska_normal",
        "RedrawMenus 1 0x1000",
        "RedrawMenus 2 0x1000",
        "OpenWorkbenchScreen",
        std::string("ChangeScreenFont ") + GS(11) + " " + GS(12),
        "SetNewPalette 8",
        "RedrawMenus 1 0x80",
        "RedrawMenus 2 0x80",
        "BlockAllWindows 0",
        "IconifyEditor 0 1",
        "SetMacroMenu",
    };
    EXPECT_EQ(Calls(), want);
}

TEST_F(PrefsApply, SilentDefaultOnlyTakesTheImage)
{
    Prefs.KeyboardLayout = 2;
    const std::vector<uint8_t> before = Stored(Prefs);
    // A global that the loop changes, so its value is kept and put back at the end.
    const auto locale = LocaleAvail;
    // The order matters. With 1 the result equals the plain default image, so the second round
    // starts from the same settings as the first and OldPrefs again matches before. With 0 first,
    // the changed measure and decimal point would be carried into the second round.
    for (int avail : {1, 0}) {
        // Set again because Default has just put the layout back, and OldPrefs must show the 2 in
        // both rounds.
        Prefs.KeyboardLayout = 2;
        LocaleAvail = avail;
        Default(0);
        EXPECT_TRUE(Calls().empty());
        EXPECT_EQ(Stored(OldPrefs), before);
        // Stays empty, unlike after Default(1), which fills in the name from the program's
        // strings.
        EXPECT_EQ(Prefs.DefaultFont.name[0], 0);
        EXPECT_EQ(Prefs.display.measure, avail ? 0u : 1u) << "locale " << avail;
        EXPECT_EQ(Prefs.tabs.decimalPoint, avail ? 1u : 0u) << "locale " << avail;
    }
    LocaleAvail = locale;
}

}  // namespace
