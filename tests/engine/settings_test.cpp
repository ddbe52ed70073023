/*
 * Checks how the settings records are stored as byte blocks and how out-of-range values are
 * corrected. The block tests write records through Put functions into a ByteWriter, read them back
 * through Get functions, and compare images, sizes and offsets. The remaining tests pass records
 * to the paper format lookup and to the Limit functions, which correct a record in place; their
 * result, where a test looks at it, tells whether anything changed. Lengths are in units of
 * 1/21600 inch, as the Letter width 183600 = 8.5 * 21600 shows.
 */
#include "engine/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <tuple>
#include <vector>

#include "tests/engine/codec_check.h"

namespace {

// Reads big-endian values: the bytes BE EF give 0xBEEF. The checked at() throws when the offset
// lies beyond the block, so a block that is too short fails the test instead of reading stray
// memory.
uint32_t At16(const std::vector<uint8_t> &b, size_t at) { return uint32_t(b.at(at)) << 8 | b.at(at + 1); }
uint32_t At32(const std::vector<uint8_t> &b, size_t at) { return At16(b, at) << 16 | At16(b, at + 2); }

// Writes a block, checks its size, and that one byte less is refused while the
// record keeps its value.
template <typename T>
void CheckBlock(const char *name, uint32_t size, void (*put)(ByteWriter &, const T &),
                bool (*get)(ByteReader &, T &), T sample)
{
    ByteWriter w;
    put(w, sample);
    EXPECT_EQ(w.Size(), size) << name;
    T other{};
    // One byte is missing at the very end, the hardest case for a reader that stores fields as it
    // goes: the earlier fields could all be read before the failure shows.
    ByteReader shortReader(w.bytes.data(), w.Size() - 1);
    EXPECT_FALSE(get(shortReader, other)) << name;
    ByteWriter untouched;
    put(untouched, other);
    // A value-initialised record writes as zeros, so a single field stored before the refusal
    // would show up here. Comparing images also spares the records a comparison operator.
    EXPECT_EQ(untouched.bytes, std::vector<uint8_t>(size, 0)) << name << " changed by a short image";
    ByteReader full(w.bytes.data(), w.Size());
    EXPECT_TRUE(get(full, other)) << name;
    ByteWriter again;
    put(again, other);
    EXPECT_EQ(again.bytes, w.bytes) << name << " round trip";
}

TEST(SettingsBlocks, HaveTheirStoredSizesRefuseShortImagesAndRoundTrip)
{
    CheckBlock<PageSize>("PageSize", 14, PutPageSize, GetPageSize, {PAPER_USER, 300000, 200000, 1});
    CheckBlock<PageLayout>("PageLayout", 38, PutPageLayout, GetPageLayout,
                           {1, 2, 3, 4, 0xDEADBEEF, 1, 0, 1, 5, 6, 1, 1});
    CheckBlock<ViewOptions>("ViewOptions", 16, PutViewOptions, GetViewOptions, {1, 0, 1, 0, 1, 0, 1, 0});
    CheckBlock<DisplaySettings>("DisplaySettings", 16, PutDisplaySettings, GetDisplaySettings,
                                {800, 100, 2, 3, 1, 1, -1});
    CheckBlock<ItemFormats>("ItemFormats", 82, PutItemFormats, GetItemFormats,
                            {2, -3, 2, "%d.%m.%Y", 2, "%H:%M", 0xBEEF});
    CheckBlock<TabSettings>("TabSettings", 12, PutTabSettings, GetTabSettings, {5400, 2, 0, 1});
    CheckBlock<IndexSettings>("IndexSettings", 4, PutIndexSettings, GetIndexSettings, {55, 1});
    // The image ends with the fifth member, -1 at bytes 10 to 13, so the null pointer after it
    // takes no part in the stored size of 14.
    CheckBlock<NumberFormat>("NumberFormat", 14, PutNumberFormat, GetNumberFormat, {3, 9, '[', ']', -1, nullptr});
    CheckBlock<ColorEntry>("ColorEntry", 8, PutColorEntry, GetColorEntry, {-1, 15, 0, 7});
}

TEST(SettingsBlocks, FieldsLieAtTheirOffsets)
{
    ByteWriter lay;
    // The twelve values all differ, so two exchanged fields cannot go unnoticed. The list below
    // gives offset, width in bytes and expected value; the last entry, 36 + 2, ends at the block
    // size of 38.
    PutPageLayout(lay, {1, 2, 3, 4, 0xDEADBEEF, 5, 6, 7, 8, 9, 10, 11});
    for (auto [at, width, value] : std::vector<std::tuple<size_t, int, uint32_t>>{
             {0, 4, 1}, {4, 4, 2}, {8, 4, 3}, {12, 4, 4}, {16, 4, 0xDEADBEEF}, {20, 2, 5},
             {22, 2, 6}, {24, 2, 7}, {26, 4, 8}, {30, 4, 9}, {34, 2, 10}, {36, 2, 11}})
        EXPECT_EQ(width == 4 ? At32(lay.bytes, at) : At16(lay.bytes, at), value) << "layout offset " << at;

    ByteWriter disp;
    PutDisplaySettings(disp, {800, 100, 2, 3, 1, 1, -1});
    EXPECT_EQ(At32(disp.bytes, 4), 2u);
    EXPECT_EQ(At16(disp.bytes, 10), 1u);
    // The negative value is stored in two bytes as its two's complement, so -1 reads as 0xFFFF;
    // the four-byte -3 below reads as 0xFFFFFFFD.
    EXPECT_EQ(At16(disp.bytes, 14), 0xFFFFu);

    ByteWriter items;
    PutItemFormats(items, {2, -3, 2, "%d.%m.%Y", 2, "%H:%M", 0xBEEF});
    EXPECT_EQ(At32(items.bytes, 4), 0xFFFFFFFDu);
    // Each format string has a fixed 32 bytes whatever its length: 12 + 32 = 44 is where the next
    // field starts, and 48 + 32 = 80 is where the last two bytes start, giving 82.
    EXPECT_STREQ(reinterpret_cast<const char *>(&items.bytes[12]), "%d.%m.%Y");
    EXPECT_EQ(At32(items.bytes, 44), 2u);
    EXPECT_STREQ(reinterpret_cast<const char *>(&items.bytes[48]), "%H:%M");
    EXPECT_EQ(At16(items.bytes, 80), 0xBEEFu);

    ByteWriter num;
    PutNumberFormat(num, {3, 9, '[', ']', -1, nullptr});
    EXPECT_EQ(num.bytes[8], '[');
    EXPECT_EQ(num.bytes[9], ']');
    EXPECT_EQ(At32(num.bytes, 10), 0xFFFFFFFFu);
}

TEST(SettingsBlocks, AnyImageComesBackByteForByte)
{
    // ItemFormats alone names byte ranges, offset and length of its two format strings. Reading
    // may put a terminator into them, as the next test shows, so an arbitrary image need not
    // return unchanged there.
    ExpectAnyImageComesBack({
        {"PageSize", 14, {}, [](auto &i) { return ReadAndWriteBack<PageSize>(i, GetPageSize, PutPageSize); }},
        {"PageLayout", 38, {}, [](auto &i) { return ReadAndWriteBack<PageLayout>(i, GetPageLayout, PutPageLayout); }},
        {"ViewOptions", 16, {}, [](auto &i) { return ReadAndWriteBack<ViewOptions>(i, GetViewOptions, PutViewOptions); }},
        {"DisplaySettings", 16, {},
         [](auto &i) { return ReadAndWriteBack<DisplaySettings>(i, GetDisplaySettings, PutDisplaySettings); }},
        {"ItemFormats", 82, {{12, 32}, {48, 32}},
         [](auto &i) { return ReadAndWriteBack<ItemFormats>(i, GetItemFormats, PutItemFormats); }},
        {"TabSettings", 12, {}, [](auto &i) { return ReadAndWriteBack<TabSettings>(i, GetTabSettings, PutTabSettings); }},
        {"IndexSettings", 4, {},
         [](auto &i) { return ReadAndWriteBack<IndexSettings>(i, GetIndexSettings, PutIndexSettings); }},
        {"NumberFormat", 14, {},
         [](auto &i) { return ReadAndWriteBack<NumberFormat>(i, GetNumberFormat, PutNumberFormat); }},
        {"ColorEntry", 8, {}, [](auto &i) { return ReadAndWriteBack<ColorEntry>(i, GetColorEntry, PutColorEntry); }},
    }, 11);
}

TEST(SettingsBlocks, UnterminatedUserFormatsComeBackTerminated)
{
    // With no zero byte anywhere in the image, the 32 bytes of each string must lose their last
    // one to the terminator, which leaves a length of 31.
    std::vector<uint8_t> b(82, 'x');
    ItemFormats f{};
    ByteReader r(b.data(), b.size());
    ASSERT_TRUE(GetItemFormats(r, f));
    EXPECT_EQ(std::strlen(f.userDate), 31u);
    EXPECT_EQ(std::strlen(f.userTime), 31u);
}

TEST(PaperFormats, AreFoundFromExactPortraitSizes)
{
    struct Case { PageSize page; uint32_t format; };
    // The listed sizes are portrait, and a page with the landscape flag is turned before the
    // comparison. The match is exact: an A4 width of 178583 is found, 178584 is not.
    const Case cases[] = {
        {{PAPER_USER, 183600, 237600, 0}, PAPER_LETTER},
        {{PAPER_USER, 237600, 183600, 0}, PAPER_USER},     // landscape Letter without the flag
        {{PAPER_USER, 237600, 183600, 1}, PAPER_LETTER},   // with it
        {{PAPER_USER, 178583, 252567, 0}, PAPER_A4},
        {{PAPER_USER, 178584, 252567, 0}, PAPER_USER},
        {{PAPER_USER, 183600, 302400, 0}, PAPER_LEGAL},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PaperFormatOfPage(c.page), c.format) << c.page.width << " x " << c.page.height << " landscape "
                                                       << c.page.landscape;
    EXPECT_EQ(PaperFormatOfSize(125858, 178583), uint32_t(PAPER_A5));
}

TEST(SettingsLimits, PageSize)
{
    struct Case { const char *what; PageSize in, out; bool changed; };
    // A listed format decides the size, exchanged for landscape, while PAPER_USER keeps its own
    // size within 21600 to 518400, so 100 becomes 21600 and 600000 becomes 518400. For the unknown
    // format 9 the size decides: 237600 x 183600 is Letter with the landscape flag and PAPER_USER
    // without it. A landscape value of 7 becomes 1, which turns A5 to 178583 x 125858.
    const Case cases[] = {
        {"listed format takes its size", {PAPER_LETTER, 1, 1, 0}, {PAPER_LETTER, 183600, 237600, 0}, true},
        {"landscape exchanges it", {PAPER_LETTER, 1, 1, 1}, {PAPER_LETTER, 237600, 183600, 1}, true},
        {"a right size is kept", {PAPER_A4, 178583, 252567, 0}, {PAPER_A4, 178583, 252567, 0}, false},
        {"own size held to 1..24 in", {PAPER_USER, 100, 600000, 0}, {PAPER_USER, 21600, 518400, 0}, true},
        {"own size of a listed format stays own", {PAPER_USER, 183600, 237600, 0}, {PAPER_USER, 183600, 237600, 0},
         false},
        {"unknown format from sizes", {9, 237600, 183600, 1}, {PAPER_LETTER, 237600, 183600, 1}, true},
        {"unknown format, no match", {9, 237600, 183600, 0}, {PAPER_USER, 237600, 183600, 0}, true},
        {"orientation is a switch", {PAPER_A5, 0, 0, 7}, {PAPER_A5, 178583, 125858, 1}, true},
    };
    for (const Case &c : cases) {
        PageSize p = c.in;
        EXPECT_EQ(LimitPageSize(p), c.changed) << c.what;
        EXPECT_EQ(p.format, c.out.format) << c.what;
        EXPECT_EQ(p.width, c.out.width) << c.what;
        EXPECT_EQ(p.height, c.out.height) << c.what;
        EXPECT_EQ(p.landscape, c.out.landscape) << c.what;
    }
}

TEST(SettingsLimits, PageLayout)
{
    const PageSize a4 = {PAPER_A4, 178583, 252567, 0};
    // Taken as unsigned, this would be a huge length and be cut to the upper limit; the last case
    // expects 0, so it has to be recognised as negative.
    const MUNIT neg = 0xFFFFFFFF;   // -1 as a stored unsigned length
    struct Case { const char *what; PageLayout in, out; };
    // At least 10800 of the page must remain between opposite margins. On this page the left
    // margin is held to 178583 - 10800 = 167783, which leaves 0 for the right; with a left margin
    // of 100000 the right gets 67783, and with a top margin of 200000 the bottom gets 252567 -
    // 10800 - 200000 = 41767. The header distance is at most the top margin less 3600, so 21600
    // gives 18000, and a margin below 3600 gives 0. The footer follows the bottom margin likewise.
    const Case cases[] = {
        {"defaults untouched", {5400, 21600, 5400, 21600, 7, 0, 1, 0, 10800, 10800, 0, 0},
         {5400, 21600, 5400, 21600, 7, 0, 1, 0, 10800, 10800, 0, 0}},
        {"top margin 3000 forces header distance 0", {5400, 3000, 5400, 21600, 0, 0, 0, 0, 5000, 0, 0, 0},
         {5400, 3000, 5400, 21600, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"header distance at most top - 3600", {5400, 21600, 5400, 3599, 0, 0, 0, 0, 20000, 500, 0, 0},
         {5400, 21600, 5400, 3599, 0, 0, 0, 0, 18000, 0, 0, 0}},
        {"left at most width - 10800, right what is left", {200000, 0, 9000, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {167783, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"right against the left margin", {100000, 0, 100000, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {100000, 0, 67783, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"bottom against the top margin", {0, 200000, 0, 100000, 0, 0, 0, 0, 0, 0, 0, 0},
         {0, 200000, 0, 41767, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"negative lengths become 0", {neg, neg, neg, neg, 0, 0, 0, 0, neg, neg, 0, 0},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        PageLayout l = c.in;
        LimitPageLayout(l, a4);
        // Comparing the stored images covers the fields that the limits should leave alone as well
        // as the lengths.
        ByteWriter got, want;
        PutPageLayout(got, l);
        PutPageLayout(want, c.out);
        EXPECT_EQ(got.bytes, want.bytes) << c.what << ": left " << l.left << " top " << l.top << " right "
                                         << l.right << " bottom " << l.bottom << " header " << l.headerDist
                                         << " footer " << l.footerDist;
    }
}

TEST(SettingsLimits, DisplayItemsTabsAndIndex)
{
    // Each case returns one bool that joins the Limit function's result with the corrected fields.
    // The cases for values that are kept negate the result, since nothing may be reported as
    // changed.
    struct Case { const char *what; std::function<bool()> run; };
    // hres8 holds eight times the horizontal resolution: 1600 stands for 200 and is replaced by
    // 640, which is 80. Index percentages outside the limits take the default, so 10 becomes 70
    // and not the nearest accepted value, whereas a tab distance of 64800 is cut to the maximum of
    // 43200.
    const Case cases[] = {
        {"vertical resolution 200 becomes 72",
         [] { DisplaySettings d{640, 200, 0, 2, 0, 0, 0}; return LimitDisplaySettings(d) && d.vres == 72; }},
        {"100 x 100 is kept",
         [] { DisplaySettings d{800, 100, 0, 2, 0, 0, 0}; return !LimitDisplaySettings(d) && d.hres8 == 800; }},
        {"horizontal 200 becomes 80",
         [] { DisplaySettings d{1600, 72, 0, 2, 0, 0, 0}; return LimitDisplaySettings(d) && d.hres8 == 640; }},
        {"horizontal 0 would divide by zero",
         [] { DisplaySettings d{0, 0, 0, 2, 0, 0, 0}; return LimitDisplaySettings(d) && d.hres8 == 640 && d.vres == 72; }},
        {"unknown choices take defaults",
         [] {
             // Measure 5, paper pen 9 and picture memory -2 are each unknown, and each takes its
             // own default: 0, 2 and 0.
             DisplaySettings d{640, 72, 5, 9, 0, 0, -2};
             return LimitDisplaySettings(d) && d.measure == 0 && d.paperPen == 2 && d.pictureMemory == 0;
         }},
        {"negative first page becomes 1",
         [] { ItemFormats f{0, -5, 1, "", 1, "", 1}; return LimitItemFormats(f) && f.firstPage == 1; }},
        {"first page 0 is kept", [] { ItemFormats f{0, 0, 1, "", 1, "", 1}; return !LimitItemFormats(f); }},
        {"unknown formats take defaults",
         [] {
             // Page style 7, date format 3 and time format 9 are replaced by 0, 1 and 1; the first
             // page of 1 is valid.
             ItemFormats f{7, 1, 3, "", 9, "", 1};
             return LimitItemFormats(f) && f.pageStyle == 0 && f.dateFormat == 1 && f.timeFormat == 1;
         }},
        {"tab distance 0 stores 2700", [] { TabSettings t{0, 1, 1, 1}; return LimitTabSettings(t) && t.distance == 2700; }},
        {"tab distance 3 in stores 2 in",
         [] { TabSettings t{64800, 1, 1, 1}; return LimitTabSettings(t) && t.distance == 43200; }},
        {"ruler mode and separator",
         [] {
             // The distance 10800 is valid here, so the reported change comes from the ruler mode
             // 0 and the separator 5, both of which become 1.
             TabSettings t{10800, 0, 5, 1};
             return LimitTabSettings(t) && t.rulerMode == 1 && t.decimalPoint == 1;
         }},
        {"comma is kept", [] { TabSettings t{10800, 2, 0, 0}; return !LimitTabSettings(t) && t.decimalPoint == 0; }},
        {"index percent 10 becomes 70", [] { IndexSettings s{10, 0}; return LimitIndexSettings(s) && s.percent == 70; }},
        {"index percent 120 becomes 70", [] { IndexSettings s{120, 1}; return LimitIndexSettings(s) && s.percent == 70; }},
        {"index percent 25 and 100 stay",
         [] { IndexSettings a{25, 0}, b{100, 0}; return !LimitIndexSettings(a) && !LimitIndexSettings(b); }},
    };
    for (const Case &c : cases) EXPECT_TRUE(c.run()) << c.what;
}

}  // namespace
