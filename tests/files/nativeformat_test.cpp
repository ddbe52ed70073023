/*
 * Checks the conversion of paragraph styles between the structure in memory and the version-1 byte
 * image, the writing of IFF chunks, and the numbering of fonts. The style tests build big-endian
 * images by hand, convert them and compare the result, with the font carried beside the style as a
 * number. The chunk test writes through an IFF handle into a memory clipboard and compares the raw
 * bytes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "files/nativeformat.h"
#include "platform/clipboard.h"
#include "platform/iffparse.h"

namespace {

void Put16(uint8_t *at, uint32_t v) { at[0] = uint8_t(v >> 8), at[1] = uint8_t(v); }
// Put16 keeps only the low 16 bits of its argument, so the second call can take v whole.
void Put32(uint8_t *at, uint32_t v) { Put16(at, v >> 16), Put16(at + 2, v); }
uint32_t Get32(const uint8_t *at) { return uint32_t(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3]; }

}  // namespace

TEST(OldParaStyles, ConvertFromTheVersionOneLayout) {
    std::vector<uint8_t> image(OLD_PARASTYLE_BYTES, 0);
    Put32(&image[0], 0xDEADBEEF);            // links: ignored
    Put32(&image[8], 1000), Put32(&image[12], 2000), Put32(&image[16], 3000);
    // A stop takes six bytes, a 32-bit position and a 16-bit kind, so the eight fill bytes 20 to
    // 67: the last, i = 7, has 80000 at 62 and kind 4 at 66.
    for (int i = 0; i < 8; i++) Put32(&image[20 + 6 * i], 10000 * uint32_t(i + 1)), Put16(&image[24 + 6 * i], 1 + i % 4);
    for (int i = 68; i < 80; i++) image[size_t(i)] = 0xEE;   // reserved: ignored
    Put32(&image[80], ALIGN_JUSTIFY), Put32(&image[84], 2);
    Put16(&image[88], 7), Put16(&image[90], 0);
    Put16(&image[92], 1), Put16(&image[94], 1), Put32(&image[96], 4500), Put32(&image[100], 150);
    Put32(&image[112], 0);                    // the run's start
    Put32(&image[116], 3);                    // its font number
    Put16(&image[120], FS_BOLD), Put16(&image[122], POS_SUPERSCRIPT), Put16(&image[124], 2);

    ParaStyle s;
    // A field the conversion leaves untouched keeps 0x55 and fails the checks below, where a zero
    // could pass by chance.
    std::memset(&s, 0x55, sizeof s);
    uint32_t font = 99;
    CopyOldNewParaStyle(&s, image.data(), &font);
    EXPECT_EQ(font, 3u);
    EXPECT_EQ(s.next, nullptr);
    EXPECT_EQ(s.firstIndent, 1000u);
    EXPECT_EQ(s.leftIndent, 2000u);
    EXPECT_EQ(s.rightIndent, 3000u);
    // The structure has ten stops and the image eight, so the last two must come out empty.
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(s.tabs[i].tabPos, i < 8 ? 10000u * (i + 1) : 0u) << i;
        EXPECT_EQ(s.tabs[i].tabKind, i < 8 ? 1 + i % 4 : 0) << i;
        EXPECT_EQ(s.tabs[i].lineWidth, -1) << i;
    }
    EXPECT_EQ(s.alignment, uint32_t(ALIGN_JUSTIFY));
    EXPECT_EQ(s.spacing, 2u);
    EXPECT_EQ(s.spaceBefore, 1) << "a switch becomes one line height";
    EXPECT_EQ(s.spaceAfter, 0);
    EXPECT_EQ(s.hyphenate, 1);
    EXPECT_EQ(s.fixedHeight, 1);
    EXPECT_EQ(s.lineHeight, 4500u);
    EXPECT_EQ(s.leading, 150u);
    EXPECT_EQ(s.defaultRun.font, nullptr);
    EXPECT_EQ(s.defaultRun.softStyle, FS_BOLD);
    EXPECT_EQ(s.defaultRun.position, POS_SUPERSCRIPT);
    EXPECT_EQ(s.defaultRun.colour, 2);
    for (int16_t b : s.border) EXPECT_EQ(b, -1);
    EXPECT_EQ(s.borderDistance, 0);
    EXPECT_EQ(s.borderFlags, 0);
    EXPECT_EQ(s.useCount, 0u);

    // Back into the version-1 layout: the same bytes but the links and reserved bytes,
    // which are written as zeros.
    std::vector<uint8_t> again(OLD_PARASTYLE_BYTES, 0xAA);
    // The font number is passed in because s holds no font pointer to take it from.
    CopyNewOldParaStyle(&s, again.data(), 3);
    std::vector<uint8_t> expected = image;
    std::fill(expected.begin(), expected.begin() + 8, 0);
    std::fill(expected.begin() + 68, expected.begin() + 80, 0);
    Put16(&expected[88], 1);   // the switch, as it now stands
    EXPECT_EQ(again, expected);
}

TEST(OldParaStyles, KeepOnlyWhatVersionOneHolds) {
    ParaStyle s{};
    // Index 8 is the ninth stop: at six bytes a stop it would begin at 20 + 48 = 68, in the
    // reserved bytes.
    s.tabs[8] = {5000, 2, 7000, 3};
    s.tabs[0] = {1000, 1, 2000, 4};
    s.border[0] = 6;
    s.spaceBefore = 600;   // a length: version 1 knows only the switch
    std::vector<uint8_t> image(OLD_PARASTYLE_BYTES);
    CopyNewOldParaStyle(&s, image.data(), 0);
    EXPECT_EQ(Get32(&image[20]), 1000u);
    ParaStyle back;
    uint32_t font;
    CopyOldNewParaStyle(&back, image.data(), &font);
    EXPECT_EQ(back.tabs[0].tabPos, 1000u);
    EXPECT_EQ(back.tabs[0].lineWidth, -1) << "column lines are not kept";
    EXPECT_EQ(back.tabs[8].tabKind, 0) << "stop 9 is not kept";
    EXPECT_EQ(back.border[0], -1);
    EXPECT_EQ(back.spaceBefore, 1);
}

TEST(NativeChunks, AChunkOfKnownSizeIsWrittenWholeOrRefused) {
    ClipboardHandle *clip = MemoryClip();
    IFFHandle *iff = AllocIFF();
    iff->iff_Stream = intptr_t(clip);
    InitIFFasClip(iff);
    ASSERT_EQ(OpenIFF(iff, IFFF_WRITE), 0);
    ASSERT_EQ(PushChunk(iff, MAKE_ID('Q', 'V', 'E', 'D'), ID_FORM, IFFSIZE_UNKNOWN), 0);
    EXPECT_EQ(ZapisPorci(iff, 0, MAKE_ID('P', 'A', 'R', 'A'), 4, "\0\0\0\x02"), 1);
    EXPECT_EQ(ZapisPorci(iff, 0, MAKE_ID('H', 'E', 'A', 'D'), 0, nullptr), 1);
    EXPECT_EQ(ZapisPorci(iff, 0, MAKE_ID('T', 'E', 'X', 'T'), 3, nullptr), 0) << "a size without its data";
    // The FORM is still open here. This output is given up, and the same handle is opened afresh
    // for the one that is compared.
    CloseIFF(iff);
    ASSERT_EQ(OpenIFF(iff, IFFF_WRITE), 0);
    ASSERT_EQ(PushChunk(iff, MAKE_ID('Q', 'V', 'E', 'D'), ID_FORM, IFFSIZE_UNKNOWN), 0);
    EXPECT_EQ(ZapisPorci(iff, 0, MAKE_ID('P', 'A', 'R', 'A'), 4, "\0\0\0\x02"), 1);
    EXPECT_EQ(ZapisPorci(iff, 0, MAKE_ID('H', 'E', 'A', 'D'), 0, nullptr), 1);
    ASSERT_EQ(PopChunk(iff), 0);
    // FORM's size 0x18 is 24: 4 bytes for QVED, 12 for PARA with its data, 8 for the empty HEAD.
    // Its own 8-byte header makes 32, given explicitly because the text contains zero bytes.
    EXPECT_EQ(std::string(clip->data.begin(), clip->data.end()),
              std::string("FORM\0\0\0\x18QVEDPARA\0\0\0\x04\0\0\0\x02HEAD\0\0\0\0", 32));
    CloseIFF(iff);
    FreeIFF(iff);
    CloseClipboard(clip);
}

TEST(NativeChunks, FontsAreNumberedByTheirPlaceInTheList) {
    auto doc = std::make_unique<Document>();
    TFont first{}, second{}, stray{};
    first.next = &second;
    doc->firstFont = &first;
    doc->lastFont = &second;
    EXPECT_EQ(PoradoveCisloFontu(doc.get(), &first), 0u);
    EXPECT_EQ(PoradoveCisloFontu(doc.get(), &second), 1u);
    // The number 0 therefore means either the first font or one not found.
    EXPECT_EQ(PoradoveCisloFontu(doc.get(), &stray), 0u) << "a font not in the list is the default font";
}
