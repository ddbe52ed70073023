/*
 * Checks the stored byte images of text styles, paragraph styles, named paragraph styles and
 * fonts. Put functions append an image to a ByteWriter and Get functions read it back through a
 * ByteReader. Pointers are stored as zeros or left out. A style's font is stored as a number the
 * caller passes in, and reading hands that number back while the pointer stays null. Offsets are
 * checked on the bytes themselves, because a round trip alone would miss a field that writer and
 * reader both misplace in the same way.
 */
#include "engine/stylecodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Images are big-endian: bytes 0x12, 0x34 give 0x1234. at() throws past the end, so an image that
// is too short fails the test instead of reading stray memory.
uint32_t At16(const std::vector<uint8_t> &b, size_t at) { return uint32_t(b.at(at)) << 8 | b.at(at + 1); }
uint32_t At32(const std::vector<uint8_t> &b, size_t at) { return At16(b, at) << 16 | At16(b, at + 2); }

// A paragraph style with a distinct value in every field, and links that point somewhere.
ParaStyle SampleStyle(TextStyle *somewhere)
{
    ParaStyle s{};
    // The address only has to be non-null. The tests look for zeros in its place and never follow
    // it.
    s.next = s.prev = reinterpret_cast<ParaStyle *>(somewhere);
    s.firstIndent = 0x01020304;
    s.leftIndent = 0x05060708;
    s.rightIndent = 0x090A0B0C;
    // Tab 0 gets line width -1, which must appear as 0xFFFF in the image, and tab 9 gets position
    // 1009, kind 4, line position 2009 and width 8.
    for (int i = 0; i < 10; i++) s.tabs[i] = {MUNIT(1000 + i), uint16_t(i % 5), MUNIT(2000 + i), int16_t(i - 1)};
    for (int i = 0; i < 24; i++) s.reserved[i] = uint8_t(0xA0 + i);
    s.alignment = ALIGN_RIGHT;
    s.spacing = 2;
    s.spaceBefore = 3;
    s.spaceAfter = 4000;
    s.hyphenate = 1;
    s.fixedHeight = 1;
    s.lineHeight = 0x11223344;
    s.leading = 0x55667788;
    s.defaultRun = {somewhere, somewhere, 77, reinterpret_cast<TFont *>(somewhere), FS_BOLD | FS_OVERLINE,
                    POS_SUBSCRIPT, 6};
    s.border[0] = -1, s.border[1] = 2, s.border[2] = 3, s.border[3] = 4;
    s.borderDistance = -5;
    s.borderFlags = BORDER_ON | BORDER_MIRROR;
    s.borderSpare = 0xCAFEF00D;
    s.useCount = 9;
    s.spare = 0x1234;
    return s;
}

TEST(StyleImages, HaveTheirStoredSizesAndRefuseShortImages)
{
    TextStyle run{};
    ParaStyle style{};
    NamedParaStyle named{};
    TFont font{};
    uint32_t number = 0;
    ByteWriter w1, w2, w3, w4;
    PutTextStyle(w1, run, 0);
    PutParaStyle(w2, style, 0);
    PutNamedParaStyle(w3, named, 0);
    PutTFont(w4, font);
    EXPECT_EQ(w1.Size(), 22u);
    EXPECT_EQ(w2.Size(), 232u);
    EXPECT_EQ(w3.Size(), 310u);
    EXPECT_EQ(w4.Size(), 1114u);

    // One byte short: refused, and the record keeps what it held.
    std::vector<uint8_t> ff(1114, 0xFF);
    run.colour = 5;
    style.alignment = 3;
    named.key = 8;
    font.desc.ysize = 10;
    // Each reader is one byte short of its image. The run's colour at 20 and the named style's key
    // at 306 are the very fields cut off, while the alignment at 164 and the font size at 12 lie
    // well inside, so a reader that filled fields before finding the shortage would show up there.
    ByteReader r1(ff.data(), 21), r2(ff.data(), 231), r3(ff.data(), 309), r4(ff.data(), 1113);
    EXPECT_FALSE(GetTextStyle(r1, run, number));
    EXPECT_FALSE(GetParaStyle(r2, style, number));
    EXPECT_FALSE(GetNamedParaStyle(r3, named, number));
    EXPECT_FALSE(GetTFont(r4, font));
    EXPECT_EQ(run.colour, 5);
    EXPECT_EQ(style.alignment, 3u);
    EXPECT_EQ(named.key, 8u);
    EXPECT_EQ(font.desc.ysize, 10);
}

TEST(StyleImages, TextStyleFieldsLieAtTheirOffsets)
{
    TextStyle self{};
    // The high bit in 0x8001 shows that the soft style travels as a full 16-bit value. The font
    // pointer is not stored: its four bytes at 12 carry the number 41.
    TextStyle run = {&self, &self, 0x01020304, reinterpret_cast<TFont *>(&self), 0x8001, 2, 7};
    ByteWriter w;
    PutTextStyle(w, run, 41);
    EXPECT_EQ(At32(w.bytes, 0), 0u);
    EXPECT_EQ(At32(w.bytes, 4), 0u);
    EXPECT_EQ(At32(w.bytes, 8), 0x01020304u);
    EXPECT_EQ(At32(w.bytes, 12), 41u);
    EXPECT_EQ(At16(w.bytes, 16), 0x8001u);
    EXPECT_EQ(At16(w.bytes, 18), 2u);
    EXPECT_EQ(At16(w.bytes, 20), 7u);

    TextStyle back{};
    uint32_t number = 0;
    ByteReader r(w.bytes.data(), w.Size());
    ASSERT_TRUE(GetTextStyle(r, back, number));
    EXPECT_EQ(number, 41u);
    EXPECT_EQ(back.start, run.start);
    // Reading cannot know the font's address, so it leaves null and the caller has to turn the
    // number into a font.
    EXPECT_EQ(back.font, nullptr);
    EXPECT_EQ(back.softStyle, run.softStyle);
    EXPECT_EQ(back.colour, run.colour);
}

TEST(StyleImages, ParaStyleFieldsLieAtTheirOffsets)
{
    TextStyle somewhere{};
    ParaStyle s = SampleStyle(&somewhere);
    ByteWriter w;
    PutParaStyle(w, s, 3);
    const std::vector<uint8_t> &b = w.bytes;
    struct Field { size_t at; int width; uint32_t value; };
    // Each tab takes 4 + 2 + 4 + 2 = 12 bytes from offset 20, so tab 9 starts at 20 + 9 x 12 =
    // 128. The default run's 22 bytes start at 188, which puts its font number at 188 + 12 = 200.
    // Negative fields are listed as their unsigned 16-bit pattern: a border distance of -5 is
    // 0xFFFB.
    const Field fields[] = {
        {0, 4, 0},        {4, 4, 0},           {8, 4, 0x01020304}, {12, 4, 0x05060708}, {16, 4, 0x090A0B0C},
        {20, 4, 1000},    {24, 2, 0},          {26, 4, 2000},      {30, 2, 0xFFFF},     {128, 4, 1009},
        {132, 2, 4},      {134, 4, 2009},      {138, 2, 8},        {140, 4, 0xA0A1A2A3}, {160, 4, 0xB4B5B6B7},
        {164, 4, 4},      {168, 4, 2},         {172, 2, 3},        {174, 2, 4000},      {176, 2, 1},
        {178, 2, 1},      {180, 4, 0x11223344}, {184, 4, 0x55667788}, {188, 4, 0},       {192, 4, 0},
        {196, 4, 77},     {200, 4, 3},         {204, 2, 0x4002},   {206, 2, 2},         {208, 2, 6},
        {210, 2, 0xFFFF}, {212, 2, 2},         {214, 2, 3},        {216, 2, 4},         {218, 2, 0xFFFB},
        {220, 2, 9},      {222, 4, 0xCAFEF00D}, {226, 4, 9},       {230, 2, 0x1234},
    };
    for (const Field &f : fields)
        EXPECT_EQ(f.width == 4 ? At32(b, f.at) : At16(b, f.at), f.value) << "offset " << f.at;
}

TEST(StyleImages, ParaStyleComesBackWholeWithoutPointers)
{
    TextStyle somewhere{};
    ParaStyle s = SampleStyle(&somewhere);
    ByteWriter w;
    PutParaStyle(w, s, 12);
    // Starting from a filled record makes the null checks below meaningful, since every pointer is
    // set before the read.
    ParaStyle back = SampleStyle(&somewhere);
    // Cleared first, or the comparison of the reserved bytes would hold even if the read skipped
    // them.
    std::memset(back.reserved, 0, sizeof back.reserved);
    uint32_t number = 0;
    ByteReader r(w.bytes.data(), w.Size());
    ASSERT_TRUE(GetParaStyle(r, back, number));
    EXPECT_EQ(number, 12u);
    EXPECT_EQ(back.next, nullptr);
    EXPECT_EQ(back.prev, nullptr);
    EXPECT_EQ(back.defaultRun.font, nullptr);
    EXPECT_EQ(back.defaultRun.next, nullptr);
    EXPECT_EQ(0, std::memcmp(back.reserved, s.reserved, sizeof s.reserved));
    // Writing the record again compares all stored fields at once. The structs themselves cannot
    // be compared, as their pointers differ, and the font number must be passed again because the
    // record does not keep it.
    ByteWriter again;
    PutParaStyle(again, back, 12);
    EXPECT_EQ(again.bytes, w.bytes);
}

TEST(StyleImages, NamedParaStyleFieldsAndNumbersTravel)
{
    TextStyle somewhere{};
    NamedParaStyle n{};
    n.next = n.prev = &n;
    std::strcpy(n.name, "Nadpis 1");
    n.style = SampleStyle(&somewhere);
    n.takesFormat = 1, n.takesChars = 2, n.takesTabs = 3, n.takesBorders = 4;
    n.contents.level = 2;
    n.contents.listRole = 3;
    n.contents.following = &n;
    n.contents.followingNumber = 5;
    n.contents.format = {1, 7, '(', ')', -1, &n};
    n.contents.ownNumbering = 1;
    n.fontOnly = 1;
    n.key = 0x00030002;
    ByteWriter w;
    PutNamedParaStyle(w, n, 4);
    const std::vector<uint8_t> &b = w.bytes;
    EXPECT_EQ(At32(b, 0), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[8])), "Nadpis 1");
    // Two links of 4 bytes and a 32-byte name come before the style. Its own offsets then shift by
    // 40: the first-line indent from 8 to 48, the font number from 200 to 240, and the next field
    // follows at 40 + 232 = 272.
    EXPECT_EQ(At32(b, 48), 0x01020304u);   // the style's first-line indent, style at 40
    EXPECT_EQ(At32(b, 240), 4u);            // its default run's font number
    EXPECT_EQ(At16(b, 272), 1u);
    EXPECT_EQ(At16(b, 278), 4u);
    EXPECT_EQ(At16(b, 280), 2u);
    EXPECT_EQ(At16(b, 282), 3u);
    // The following style is stored as its number, not its pointer.
    EXPECT_EQ(At32(b, 284), 5u);
    EXPECT_EQ(At32(b, 288), 1u);
    EXPECT_EQ(At32(b, 292), 7u);
    EXPECT_EQ(b[296], '(');
    EXPECT_EQ(b[297], ')');
    // The restart value ends at 302, where the next field begins at once: the format's restart
    // style pointer takes no room in the image.
    EXPECT_EQ(At32(b, 298), 0xFFFFFFFFu);
    EXPECT_EQ(At16(b, 302), 1u);
    EXPECT_EQ(At16(b, 304), 1u);
    EXPECT_EQ(At32(b, 306), 0x00030002u);

    NamedParaStyle back{};
    uint32_t number = 0;
    ByteReader r(b.data(), b.size());
    ASSERT_TRUE(GetNamedParaStyle(r, back, number));
    EXPECT_EQ(number, 4u);
    EXPECT_EQ(back.contents.following, nullptr);
    EXPECT_EQ(back.contents.format.restartStyle, nullptr);
    EXPECT_EQ(back.contents.format.restart, -1);
    ByteWriter again;
    PutNamedParaStyle(again, back, 4);
    EXPECT_EQ(again.bytes, b);
}

TEST(StyleImages, FontImageKeepsOnlyDescriptionAndName)
{
    TFont f{};
    f.next = f.prev = &f;
    std::strcpy(f.name, "Times.font");
    // The description's name points into the font record itself, an address that means nothing
    // once stored, so reading must leave it null.
    f.desc = {f.name, 24, FS_ITALIC, FPF_DISKFONT | FPF_PROPORTIONAL};
    f.useCount = 3;
    f.screenFont = reinterpret_cast<TextFont *>(&f);
    // Starts at 1 so that each entry written is non-zero and would be noticed if a width table
    // reached the image.
    for (int i = 1; i < 256; i++) f.screenWidths[i] = f.formatWidths[i] = int16_t(i);
    f.formatHeight = 192;
    ByteWriter w;
    PutTFont(w, f);
    const std::vector<uint8_t> &b = w.bytes;
    EXPECT_EQ(At16(b, 12), 24u);
    EXPECT_EQ(b[14], FS_ITALIC);
    EXPECT_EQ(b[15], FPF_DISKFONT | FPF_PROPORTIONAL);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[16])), "Times.font");
    // Links, handles, counts, metrics and tables are not stored; the name is padded with zeros.
    const size_t nameEnd = 16 + std::strlen("Times.font");
    for (size_t i = 0; i < b.size(); i++) {
        bool stored = (i >= 12 && i < 16) || (i >= 16 && i < nameEnd);
        if (!stored) {
            ASSERT_EQ(b[i], 0) << "offset " << i;
        }
    }

    // Reading clears what the opening rebuilds.
    TFont back = f;
    ByteReader r(b.data(), b.size());
    ASSERT_TRUE(GetTFont(r, back));
    EXPECT_STREQ(back.name, "Times.font");
    EXPECT_EQ(back.desc.ysize, 24);
    EXPECT_EQ(back.desc.style, FS_ITALIC);
    EXPECT_EQ(back.desc.flags, FPF_DISKFONT | FPF_PROPORTIONAL);
    EXPECT_EQ(back.desc.name, nullptr);
    EXPECT_EQ(back.screenFont, nullptr);
    EXPECT_EQ(back.useCount, 0u);
    // The record was a copy of the full font, with 65 in this entry, so the zero comes from the
    // read.
    EXPECT_EQ(back.screenWidths[65], 0);
    EXPECT_EQ(back.formatHeight, 0);
}

TEST(StyleImages, UnterminatedNamesComeBackTerminated)
{
    std::vector<uint8_t> b(1114, 'x');
    TFont f{};
    ByteReader r(b.data(), b.size());
    ASSERT_TRUE(GetTFont(r, f));
    // The name field holds 32 bytes and none of them is zero here, so the last one gives way to
    // the terminator and 31 characters remain.
    EXPECT_EQ(std::strlen(f.name), 31u);
    NamedParaStyle n{};
    uint32_t number;
    ByteReader r2(b.data(), 310);
    ASSERT_TRUE(GetNamedParaStyle(r2, n, number));
    EXPECT_EQ(std::strlen(n.name), 31u);
}

}  // namespace
