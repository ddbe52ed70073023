/*
 * Checks the drawing layer in platform/graphics.h pixel by pixel, from bitmaps, regions and
 * clipping through lines, blits and area fills to colour maps and text. Canvas owns a bitmap with
 * one byte per pixel plus a raster port, so a test draws through the port and then reads the bytes
 * directly. Expected results come from plain per-pixel conditions or sets of points, built here
 * without the drawing calls under test where possible. Text is the exception: its reference is the
 * ink that plain glyphs leave, from which the styled forms are derived. Drawing state such as
 * pens, pattern phase, clip and area buffers lives in the raster port, so most cases start from a
 * fresh Canvas. Several tests arm SetAllocFailure and must set it back to 0 before other
 * allocations follow.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/exec.h"
#include "platform/graphics.h"

namespace {

// A pen bitmap with a raster port on it; every pixel starts at the given pen.
struct Canvas {
    BitMap *bm;
    RastPort rp;
    // The fill covers w * h bytes of plane 0, which agrees with At() only while bytesPerRow equals
    // the width. A zero fill needs no memset because BMF_CLEAR is passed. The bitmap pointer is
    // not checked, so w, h and depth must be ones that AllocBitMap accepts.
    Canvas(uint32_t w, uint32_t h, uint32_t depth = 8, uint8_t fill = 0)
    {
        bm = AllocBitMap(w, h, depth, BMF_CLEAR, nullptr);
        InitRastPort(&rp);
        rp.bitMap = bm;
        if (fill) std::memset(bm->planes[0], fill, size_t(w) * h);
    }
    // Frees only the bitmap. A clip or damage region, area record or font hung on the port still
    // belongs to whoever attached it.
    ~Canvas() { FreeBitMap(bm); }
    // A copy would hold the same bitmap pointer and free it a second time on destruction.
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;
    // Takes raw bitmap coordinates and ignores the port's origin and clip, which is what lets
    // tests see pixels drawn in the wrong place. There is no bounds check. With 20 bytes a row,
    // (5, 7) is byte 7 * 20 + 5 = 145.
    uint8_t &At(int x, int y) { return bm->planes[0][y * bm->bytesPerRow + x]; }
    std::vector<uint8_t> Pixels() const
    {
        return std::vector<uint8_t>(bm->planes[0], bm->planes[0] + bm->bytesPerRow * bm->rows);
    }
    // Bytes per row serve as the width because a pen bitmap holds one byte per pixel; a planar
    // bitmap would give an eighth of its width here.
    int W() const { return bm->bytesPerRow; }
    int H() const { return bm->rows; }
    // Every pixel pen (x + 3y) within the depth, so that moved pixels can be told apart.
    void Ramp()
    {
        // The mask keeps each byte a valid pen: at depth 4, (3, 5) gives 18 & 15 = 2. Values do
        // repeat, as (3, 0) and (0, 1) both hold 3, but direct neighbours across or down differ by
        // 1 or 3.
        for (int y = 0; y < H(); y++)
            for (int x = 0; x < W(); x++) At(x, y) = uint8_t((x + 3 * y) & ((1 << bm->depth) - 1));
    }
};

// Both corners belong to the rectangle, so Rect(2, 2, 6, 5) is 5 by 4 pixels. The casts are needed
// because brace initialization refuses to narrow int to int16_t.
Rectangle Rect(int x0, int y0, int x1, int y1) { return {int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1)}; }

// The pixels of a region, one by one, over a small grid.
std::set<std::pair<int, int>> PointsOf(const Region *r, int lo = -2, int hi = 20)
{
    // Points outside lo..hi go unseen, so regions compared this way must fit in -2..20. The margin
    // below zero shows up pixels that stray left of or above a region starting at 0.
    std::set<std::pair<int, int>> s;
    for (int y = lo; y <= hi; y++)
        for (int x = lo; x <= hi; x++)
            if (RegionHasPoint(r, x, y)) s.insert({x, y});
    return s;
}

std::set<std::pair<int, int>> PointsOf(const Rectangle &r)
{
    // An inverted rectangle, with max below min, gives an empty set.
    std::set<std::pair<int, int>> s;
    for (int y = r.minY; y <= r.maxY; y++)
        for (int x = r.minX; x <= r.maxX; x++) s.insert({x, y});
    return s;
}

// Adds up the rectangles without regard to overlap, so a pixel covered twice counts twice.
// Comparing the sum with the size of the point set therefore shows whether the rectangles are
// disjoint.
uint64_t AreaOf(const Region *r)
{
    uint64_t a = 0;
    for (uint32_t i = 0; i < r->count; i++)
        a += uint64_t(r->rects[i].maxX - r->rects[i].minX + 1) * (r->rects[i].maxY - r->rects[i].minY + 1);
    return a;
}

// The caller closes the returned font and has to check it for null first. The const_cast only fits
// the literal to the attribute's non-const name field.
TextFont *Topaz()
{
    TextAttr attr{const_cast<char *>("topaz.font"), 8, 0, 0};
    return OpenFont(&attr);
}

// The pixels of a canvas that differ from the pen.
std::set<std::pair<int, int>> Changed(Canvas &c, uint8_t pen)
{
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < c.H(); y++)
        for (int x = 0; x < c.W(); x++)
            if (c.At(x, y) != pen) s.insert({x, y});
    return s;
}

// ---- Bitmaps and rows ----

TEST(BitMaps, RefuseSizesAndDepthsOutOfRangeAndFailedMemory)
{
    struct Case { uint32_t w, h, depth; bool made; };
    // The refused cases are a zero width, height or depth, a depth of 9 and a side one past
    // kMaxBitMapSide.
    const Case cases[] = {{1, 1, 1, true},   {640, 480, 8, true}, {0, 10, 3, false},
                          {10, 0, 3, false}, {10, 10, 0, false},  {10, 10, 9, false},
                          {kMaxBitMapSide + 1, 1, 3, false}};
    for (const Case &c : cases) {
        BitMap *bm = AllocBitMap(c.w, c.h, c.depth, 0, nullptr);
        EXPECT_EQ(bm != nullptr, c.made) << c.w << "x" << c.h << "x" << c.depth;
        if (bm) {
            EXPECT_EQ(BitMapWidth(bm), c.w);
            EXPECT_EQ(bm->rows, c.h);
            // The flags were 0 here, without BMF_CLEAR, and the pixels must be zero all the same.
            for (uint32_t i = 0; i < c.w * c.h; i++) ASSERT_EQ(bm->planes[0][i], 0);
        }
        // Refused sizes reach this call with a null pointer, so FreeBitMap has to accept one.
        FreeBitMap(bm);
    }
    // Making a bitmap has to fail cleanly whether the first or the second allocation is refused.
    // Setting the count back to 0 keeps the failure from reaching later allocations.
    for (long nth : {1, 2}) {
        SetAllocFailure(nth);
        EXPECT_EQ(AllocBitMap(8, 8, 3, 0, nullptr), nullptr) << "allocation " << nth << " fails";
        SetAllocFailure(0);
    }
}

TEST(BitMaps, PlanarRecordsHoldWholeWordsARow)
{
    BitMap bm;
    // Rows are padded to 16-bit words: 17 pixels need two words, or 4 bytes, so the width reads
    // back as 32 and a plane of 5 rows takes 20 bytes. No plane memory is attached; the planes
    // stay null until the caller sets them.
    InitBitMap(&bm, 3, 17, 5);
    EXPECT_EQ(bm.bytesPerRow, 4);
    EXPECT_EQ(bm.rows, 5);
    EXPECT_EQ(bm.depth, 3);
    EXPECT_EQ(BitMapWidth(&bm), 32u);
    EXPECT_EQ(RASSIZE(17, 5), 20u);
    EXPECT_EQ(bm.planes[0], nullptr);
}

TEST(PixelRows, PlanesAndPenBytesConvertBothWaysInGroupsOfEight)
{
    // Bit 7 of a plane byte is the leftmost pixel; plane p gives pen bit p.
    uint8_t p0[2] = {0x80, 0x00}, p1[2] = {0x01, 0x00}, p2[2] = {0x81, 0xFF};
    PLANEPTR planes[8] = {p0, p1, p2};
    uint8_t pens[16];
    // The 0xEE filler marks bytes the reader never wrote, so a missed pixel cannot pass for pen 0.
    std::memset(pens, 0xEE, sizeof pens);
    AsmRoutinesReadPixelLine(planes, pens, 9, 3);   // 9 pixels read as two groups
    // Pixel 0 has bit 7 set in planes 0 and 2, giving 1 + 4. Pixel 7 has bit 0 set in planes 1 and
    // 2, giving 2 + 4. The second group has only plane 2 set, so all eight of its pens are 4, even
    // though just one of those pixels was asked for.
    EXPECT_EQ(pens[0], 1 | 4);
    EXPECT_EQ(pens[7], 2 | 4);
    for (int i = 1; i < 7; i++) EXPECT_EQ(pens[i], 0) << i;
    for (int i = 8; i < 16; i++) EXPECT_EQ(pens[i], 4) << i;
    for (uint32_t depth = 1; depth <= 8; depth++) {
        // 24 pixels take 3 bytes in each of 8 planes. The calls ask for 20, which rounds up to
        // three groups of eight, so the whole 24-byte rows can be compared.
        std::vector<uint8_t> row(24), back(24), planeMem(8 * 3);
        PLANEPTR pl[8];
        for (int p = 0; p < 8; p++) pl[p] = planeMem.data() + 3 * p;
        // Pens are cut to the depth because higher bits have no plane to live in and could not
        // come back.
        for (int i = 0; i < 24; i++) row[size_t(i)] = uint8_t((i * 37 + 11) & ((1 << depth) - 1));
        AsmRoutinesWritePixelLine(pl, row.data(), 20, depth);
        AsmRoutinesReadPixelLine(pl, back.data(), 20, depth);
        EXPECT_EQ(back, row) << "depth " << depth;
    }
}

// ---- Write mask, draw modes and complementing ----

TEST(Complement, TwiceRestoresThePixelsAndOnceFlipsPlanesZeroAndOne)
{
    Canvas c(32, 16, 8);
    c.Ramp();
    const std::vector<uint8_t> before = c.Pixels();
    // The port starts in JAM2 so that the JAM1 expected after the call is the work of PPCFillRect:
    // it does not put back the caller's mode.
    SetDrMd(&c.rp, JAM2);
    PPCFillRect(&c.rp, 4, 2, 20, 9);
    EXPECT_EQ(c.rp.drawMode, JAM1);
    EXPECT_EQ(c.rp.mask, 0xFF);
    for (int y = 0; y < c.H(); y++)
        for (int x = 0; x < c.W(); x++) {
            const bool in = x >= 4 && x <= 20 && y >= 2 && y <= 9;
            // The corners are inclusive, so 17 by 8 pixels change. The pixel at (4, 2) holds 4 + 6
            // = 10 and becomes 10 ^ 3 = 9.
            ASSERT_EQ(c.At(x, y), in ? before[size_t(y * 32 + x)] ^ 3 : before[size_t(y * 32 + x)]) << x << "," << y;
        }
    PPCFillRect(&c.rp, 4, 2, 20, 9);
    EXPECT_EQ(c.Pixels(), before);
    PPCFillRect(&c.rp, 5, 5, 4, 9);   // empty: nothing
    EXPECT_EQ(c.Pixels(), before);
}

// For JAM1 the result is (old & ~mask) | (pen & mask), cut to the depth: old 110, pen 011 and mask
// 101 keep 010 and take 001, giving 011. COMPLEMENT ignores the pen and flips the masked bits, so
// 5 at depth 3 becomes 2.
TEST(WriteMask, OnlyTheMaskedPenBitsChange)
{
    struct Case { uint8_t depth, old, pen, mask, mode, expected; };
    const Case cases[] = {
        {8, 0b110, 0b011, 0b101, JAM1, 0b011},   // bits 0 and 2 from the pen, bit 1 kept
        {8, 0xF0, 0x0F, 0xFF, JAM1, 0x0F},
        {8, 0xF0, 0x0F, 0x00, JAM1, 0xF0},       // no planes writable
        {8, 0b1010, 0, 0b0001, COMPLEMENT, 0b1011},
        {2, 0, 7, 0xFF, JAM1, 3},                // pens keep to the depth
        {3, 5, 0, 0xFF, COMPLEMENT, 2},
    };
    for (const Case &k : cases) {
        Canvas c(4, 4, k.depth, k.old);
        SetAPen(&c.rp, k.pen);
        SetDrMd(&c.rp, k.mode);
        SetWriteMask(&c.rp, k.mask);
        RectFill(&c.rp, 0, 0, 3, 3);
        EXPECT_EQ(c.At(2, 2), k.expected) << int(k.old) << " pen " << int(k.pen) << " mask " << int(k.mask);
        // RectFill has already changed this pixel. Without the reset, COMPLEMENT would flip it
        // back to the old value, and in JAM1 a WritePixel that did nothing would still pass.
        c.At(1, 1) = k.old;
        WritePixel(&c.rp, 1, 1);
        EXPECT_EQ(c.At(1, 1), k.expected) << "pixel: " << int(k.old);
    }
}

TEST(AreaPattern, SetBitsTakePenAClearBitsPenBOnlyInJam2)
{
    const uint16_t pattern[2] = {0xAAAA, 0x5555};   // a chequer board
    struct Case { uint8_t mode; uint8_t onSet, onClear; };
    // The canvas starts at pen 9, so 9 means untouched. INVERSVID swaps the roles of set and clear
    // bits: in JAM1 the clear bits then take pen A, and in JAM2 the set bits take pen B and the
    // clear bits pen A.
    const Case cases[] = {{JAM1, 1, 9}, {JAM2, 1, 2}, {COMPLEMENT, 9 ^ 0xFF, 9},
                          {JAM1 | INVERSVID, 9, 1}, {JAM2 | INVERSVID, 2, 1}};
    for (const Case &k : cases) {
        Canvas c(16, 4, 8, 9);
        SetAPen(&c.rp, 1);
        SetBPen(&c.rp, 2);
        SetDrMd(&c.rp, k.mode);
        // The size is given as a power of two: 1 stands for two pattern rows, and 0 would stand
        // for one.
        SetAfPt(&c.rp, pattern, 1);
        RectFill(&c.rp, 0, 0, 15, 3);
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 16; x++) {
                // Bit 15 is the leftmost pixel and the rows repeat with y. 0xAAAA has bit 15 set,
                // so (0, 0) counts as set, while (0, 1) comes from 0x5555 and is clear.
                const bool set = (pattern[y & 1] >> (15 - x)) & 1;
                ASSERT_EQ(c.At(x, y), set ? k.onSet : k.onClear) << "mode " << int(k.mode) << " at " << x << "," << y;
            }
    }
}

// ---- Clipping ----

TEST(RectFill, StaysInsideTheBitmapWhateverTheCoordinates)
{
    // The f fields give the inclusive box expected to be filled; 0, 0, -1, -1 matches no pixel and
    // stands for nothing drawn. The INT32_MIN to INT32_MAX case has a width that does not fit in
    // 32 bits, so coordinates must be clipped before sizes are worked out from them.
    struct Case { int32_t x0, y0, x1, y1; int fx0, fy0, fx1, fy1; };
    const Case cases[] = {
        {-5, -5, 3, 3, 0, 0, 3, 3},
        {7, 8, 100, 100, 7, 8, 9, 9},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0, 9, 9},
        {10, 0, 20, 9, 0, 0, -1, -1},        // wholly right of the bitmap
        {3, 3, 2, 5, 0, 0, -1, -1},          // x1 < x0
    };
    for (const Case &k : cases) {
        Canvas c(10, 10, 8);
        SetAPen(&c.rp, 7);
        RectFill(&c.rp, k.x0, k.y0, k.x1, k.y1);
        for (int y = 0; y < 10; y++)
            for (int x = 0; x < 10; x++) {
                const bool in = x >= k.fx0 && x <= k.fx1 && y >= k.fy0 && y <= k.fy1;
                ASSERT_EQ(c.At(x, y), in ? 7 : 0) << k.x0 << "," << k.y0 << " " << k.x1 << "," << k.y1 << " at " << x
                                                  << "," << y;
            }
    }
}

TEST(ClipRegion, EveryDrawingCallKeepsToTheRegion)
{
    Region *clip = NewRegion();
    const Rectangle a = Rect(2, 2, 6, 5), b = Rect(10, 8, 13, 14);
    ASSERT_TRUE(OrRectRegion(clip, &a));
    ASSERT_TRUE(OrRectRegion(clip, &b));
    // The clip is two separate boxes of 20 and 28 pixels with a gap between them, so clipping to
    // the region's bounding box alone would let pixels through.
    const std::set<std::pair<int, int>> allowed = PointsOf(clip);
    TextFont *font = Topaz();
    ASSERT_NE(font, nullptr);
    Canvas source(16, 16, 8, 4);
    RastPort srcRp;
    InitRastPort(&srcRp);
    srcRp.bitMap = source.bm;
    const uint16_t pattern[1] = {0xFFFF};
    // Lambdas without captures convert to plain function pointers, which is why the source port,
    // font and pattern are handed in as arguments even to operations that ignore them.
    struct Op { const char *name; void (*draw)(RastPort *, RastPort *, TextFont *, const uint16_t *); };
    const Op ops[] = {
        {"SetRast", [](RastPort *rp, RastPort *, TextFont *, const uint16_t *) { SetRast(rp, 1); }},
        {"RectFill", [](RastPort *rp, RastPort *, TextFont *, const uint16_t *) { RectFill(rp, -50, -50, 50, 50); }},
        {"patterned RectFill",
         [](RastPort *rp, RastPort *, TextFont *, const uint16_t *p) {
             // The pattern stays set on the port afterwards; this does not disturb the next
             // operation because each one gets its own Canvas.
             SetAfPt(rp, p, 0);
             RectFill(rp, 0, 0, 15, 15);
         }},
        {"lines",
         [](RastPort *rp, RastPort *, TextFont *, const uint16_t *) {
             for (int y = -2; y < 18; y++) {
                 Move(rp, -100, y);
                 Draw(rp, 100, y);
             }
         }},
        {"pixels",
         [](RastPort *rp, RastPort *, TextFont *, const uint16_t *) {
             for (int y = 0; y < 16; y++)
                 for (int x = 0; x < 16; x++) WritePixel(rp, x, y);
         }},
        {"JAM2 text",
         [](RastPort *rp, RastPort *, TextFont *f, const uint16_t *) {
             SetFont(rp, f);
             for (int y = 0; y < 24; y += 4) {
                 Move(rp, -3, y);
                 Text(rp, "MMMMM", 5);
             }
         }},
        {"ClipBlit", [](RastPort *rp, RastPort *src, TextFont *, const uint16_t *) { ClipBlit(src, 0, 0, rp, 0, 0, 16, 16, 0xC0); }},
        {"area",
         [](RastPort *rp, RastPort *, TextFont *, const uint16_t *) {
             // Eight vectors at five bytes each need 40 bytes, exactly the 20 words here. The
             // scratch raster needs RASSIZE(16, 16) = 32 bytes for the whole bitmap, and has 64.
             static int16_t buffer[20];
             static uint8_t scratch[64];
             AreaInfo area;
             TmpRas tmp;
             InitArea(&area, buffer, 8);
             InitTmpRas(&tmp, scratch, sizeof scratch);
             rp->areaInfo = &area;
             rp->tmpRas = &tmp;
             AreaMove(rp, -4, -4);
             AreaDraw(rp, 30, -4);
             AreaDraw(rp, 30, 30);
             AreaDraw(rp, -4, 30);
             EXPECT_EQ(AreaEnd(rp), 0);
             // area and tmp are locals of this lambda while the port outlives it, so the pointers
             // must be cleared before returning.
             rp->areaInfo = nullptr;
             rp->tmpRas = nullptr;
         }},
    };
    for (const Op &op : ops) {
        // Background 9 differs from both pens, set to 1, and from the source's 4, so every pixel
        // an operation writes shows up as changed, JAM2 text cells included.
        Canvas c(16, 16, 8, 9);
        c.rp.clip = clip;
        SetAPen(&c.rp, 1);
        SetBPen(&c.rp, 1);
        op.draw(&c.rp, &srcRp, font, pattern);
        const std::set<std::pair<int, int>> changed = Changed(c, 9);
        for (const auto &p : changed) EXPECT_TRUE(allowed.count(p)) << op.name << " drew outside at " << p.first << "," << p.second;
        // An operation that drew nothing would pass the check above, so at least one changed pixel
        // is demanded too.
        EXPECT_FALSE(changed.empty()) << op.name;
    }
    CloseFont(font);
    DisposeRegion(clip);
}

TEST(ClipRegion, TheOriginPlacesTheRasterPortOnTheBitmap)
{
    Canvas c(20, 20, 8);
    // Port (0, 0) now lies at bitmap (5, 7). On the 20 by 20 bitmap, port x = -6 falls at -1 and x
    // = 15 at 20, both outside and answered with -1, while (14, 12) is the last pixel, (19, 19).
    c.rp.originX = 5;
    c.rp.originY = 7;
    SetAPen(&c.rp, 3);
    RectFill(&c.rp, 0, 0, 1, 1);
    EXPECT_EQ(c.At(5, 7), 3);
    EXPECT_EQ(c.At(6, 8), 3);
    EXPECT_EQ(Changed(c, 0).size(), 4u);
    EXPECT_EQ(ReadPixel(&c.rp, 0, 0), 3);
    EXPECT_EQ(ReadPixel(&c.rp, -6, 0), -1);
    EXPECT_EQ(ReadPixel(&c.rp, 15, 0), -1);
    EXPECT_EQ(WritePixel(&c.rp, 15, 0), -1);
    EXPECT_EQ(WritePixel(&c.rp, 14, 12), 0);
    EXPECT_EQ(c.At(19, 19), 3);
}

// ---- Lines ----

TEST(Lines, FollowTheLinePatternAcrossCalls)
{
    struct Case { uint8_t mode; uint16_t pattern; const char *row; };
    // One character a pixel of row 0 after lines from 0 to 9 and on to 19: 1 pen A, 2 pen B, . untouched.
    // The second line draws pixel 9 again, with the pattern's next bit.
    const Case cases[] = {
        {JAM1, 0xFFFF, "11111111111111111111"},
        {JAM1, 0xF0F0, "1111....111....1111."},
        {JAM2, 0xF0F0, "11112222111222211112"},
        {JAM2, 0x8001, "12222222222222112222"},
    };
    for (const Case &k : cases) {
        Canvas c(20, 2, 8);
        SetAPen(&c.rp, 1);
        SetBPen(&c.rp, 2);
        SetDrMd(&c.rp, k.mode);
        SetDrPt(&c.rp, k.pattern);
        Move(&c.rp, 0, 0);
        Draw(&c.rp, 9, 0);
        Draw(&c.rp, 19, 0);
        std::string row;
        for (int x = 0; x < 20; x++) row += c.At(x, 0) == 0 ? '.' : char('0' + c.At(x, 0));
        EXPECT_EQ(row, k.row) << std::hex << k.pattern;
        EXPECT_EQ(c.rp.cpX, 19);
    }
}

TEST(Lines, EndsAreDrawnAndFarCoordinatesAreClipped)
{
    Canvas c(10, 10, 8);
    SetAPen(&c.rp, 5);
    // Clipping must not shift the line: the visible part has to cover the same pixels as the
    // unclipped diagonal. The count of 10 rules out extra pixels beside it.
    Move(&c.rp, -1000, -1000);
    Draw(&c.rp, 1000, 1000);
    for (int i = 0; i < 10; i++) EXPECT_EQ(c.At(i, i), 5) << i;
    EXPECT_EQ(Changed(c, 0).size(), 10u);
    Canvas d(10, 10, 8);
    SetAPen(&d.rp, 5);
    Move(&d.rp, 2, 7);
    // The line spans 6 columns and 4 rows, so x is the major axis and 6 + 1 = 7 pixels are set,
    // both ends included.
    Draw(&d.rp, 8, 3);
    EXPECT_EQ(d.At(2, 7), 5);
    EXPECT_EQ(d.At(8, 3), 5);
    EXPECT_EQ(Changed(d, 0).size(), 7u);   // one pixel a column along the major axis
}

// ---- Scrolling ----

TEST(ScrollRaster, MovesTheContentsAndFillsTheOpenedStripWithPenB)
{
    struct Case { int dx, dy; };
    // The clipped rectangle is 11 columns by 9 rows. Shifts of 20 across and -9 down are at least
    // its size, so nothing survives and all of it becomes pen B.
    const Case cases[] = {{3, 0}, {-2, 0}, {0, 4}, {0, -1}, {2, -3}, {20, 0}, {0, -9}};
    for (const Case &k : cases) {
        Canvas c(12, 10, 8);
        c.Ramp();
        const std::vector<uint8_t> before = c.Pixels();
        SetBPen(&c.rp, 200);
        // The rectangle reaches past the bitmap on the right and at the bottom.
        ScrollRaster(&c.rp, k.dx, k.dy, 1, 1, 30, 30);
        for (int y = 0; y < 10; y++)
            for (int x = 0; x < 12; x++) {
                // The source lies at plus dx, dy, so positive values move the picture left and up:
                // with dx = 3, (1, 1) receives the old (4, 1). A source outside the clipped
                // rectangle gives the fill instead. Pen 200 cannot be mistaken for content, as the
                // ramp here reaches only 11 + 27 = 38.
                const int sx = x + k.dx, sy = y + k.dy;
                uint8_t expected = before[size_t(y * 12 + x)];
                if (x >= 1 && y >= 1) expected = sx >= 1 && sx < 12 && sy >= 1 && sy < 10 ? before[size_t(sy * 12 + sx)] : 200;
                ASSERT_EQ(c.At(x, y), expected) << k.dx << "," << k.dy << " at " << x << "," << y;
            }
    }
}

// Only columns 0 to 4 are visible and the shift is 3 left. Columns 0 and 1 take their pixels from
// 3 and 4, while 2 to 4 would need 5 to 7, which are hidden. Those three columns get pen B and
// become the damage that the owner has to redraw; the hidden columns keep their bytes.
TEST(ScrollRaster, RecordsAsDamageWhatCameFromOutsideTheClip)
{
    Canvas c(12, 4, 8);
    c.Ramp();
    const std::vector<uint8_t> before = c.Pixels();
    Region *clip = NewRegion(), *damage = NewRegion();
    const Rectangle visible = Rect(0, 0, 4, 3);   // columns 5 on are hidden
    OrRectRegion(clip, &visible);
    c.rp.clip = clip;
    c.rp.damage = damage;
    SetBPen(&c.rp, 200);
    ScrollRaster(&c.rp, 3, 0, 0, 0, 11, 3);
    for (int y = 0; y < 4; y++) {
        EXPECT_EQ(c.At(0, y), before[size_t(y * 12 + 3)]);
        EXPECT_EQ(c.At(1, y), before[size_t(y * 12 + 4)]);
        for (int x = 2; x <= 4; x++) EXPECT_EQ(c.At(x, y), 200) << x;   // their sources were hidden
        for (int x = 5; x < 12; x++) EXPECT_EQ(c.At(x, y), before[size_t(y * 12 + x)]) << x;
    }
    EXPECT_EQ(PointsOf(damage), PointsOf(Rect(2, 0, 4, 3)));
    // Without a damage region nothing is recorded, and nothing goes wrong.
    c.rp.damage = nullptr;
    ScrollRaster(&c.rp, -1, 0, 0, 0, 11, 3);
    DisposeRegion(clip);
    DisposeRegion(damage);
}

// ---- Blits ----

TEST(Blits, MintermsMasksAndOverlapWithinOneBitmap)
{
    struct Case { uint8_t minterm, mask; uint8_t (*expect)(uint8_t s, uint8_t d); };
    // The high four bits of the minterm form a truth table: 0x80 for S and D, 0x40 for S without
    // D, 0x20 for D without S, 0x10 for neither. So 0xC0 copies S, 0x30 inverts S, 0x50 inverts D
    // and 0x60 is exclusive or. Results are cut to 15 because the canvases have depth 4.
    const Case cases[] = {
        {0xC0, 0xFF, [](uint8_t s, uint8_t) { return s; }},
        {0x30, 0xFF, [](uint8_t s, uint8_t) { return uint8_t(~s & 15); }},
        {0x50, 0xFF, [](uint8_t, uint8_t d) { return uint8_t(~d & 15); }},
        {0x60, 0xFF, [](uint8_t s, uint8_t d) { return uint8_t(s ^ d); }},
        {0xC0, 0x03, [](uint8_t s, uint8_t d) { return uint8_t((d & 12) | (s & 3)); }},
    };
    for (const Case &k : cases) {
        Canvas src(8, 8, 4), dst(8, 8, 4, 6);
        src.Ramp();
        // The return value counts the planes copied, not pixels: four for mask 0xFF at depth 4,
        // two for mask 0x03.
        EXPECT_EQ(BltBitMap(src.bm, 1, 2, dst.bm, 3, 1, 4, 3, k.minterm, k.mask, nullptr),
                  __builtin_popcount(k.mask & 15));
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) {
                const bool in = x >= 3 && x < 7 && y >= 1 && y < 4;
                // The source corner (1, 2) lands on (3, 1), so a destination pixel comes from x -
                // 2, y + 1.
                ASSERT_EQ(dst.At(x, y), in ? k.expect(src.At(x - 2, y + 1), 6) : 6)
                    << std::hex << int(k.minterm) << " at " << x << "," << y;
            }
    }
    // Overlapping copies in either direction keep the source intact while it is read.
    for (int d : {1, -1}) {
        Canvas c(10, 10, 8);
        c.Ramp();
        const std::vector<uint8_t> before = c.Pixels();
        // With d = 1, copying upwards from the first pixel would overwrite (3, 3) before it is
        // read for (4, 4); with d = -1 the opposite order would do the same damage. The copy
        // direction has to follow the shift.
        BltBitMap(c.bm, 2, 2, c.bm, 2 + d, 2 + d, 5, 5, 0xC0, 0xFF, nullptr);
        for (int y = 0; y < 5; y++)
            for (int x = 0; x < 5; x++) ASSERT_EQ(c.At(2 + d + x, 2 + d + y), before[size_t((2 + y) * 10 + 2 + x)]) << d;
    }
    // Off the bitmap: only the part on both bitmaps is copied.
    Canvas s(4, 4, 8, 1), t(4, 4, 8);
    // Source columns -2 and -1 do not exist, so only destination columns 2 and 3 are filled. The 8
    // returned is the number of planes; the 8 changed pixels below are 2 columns by 4 rows. A blit
    // with no common area returns 0.
    EXPECT_EQ(BltBitMap(s.bm, -2, 0, t.bm, 0, 0, 4, 4, 0xC0, 0xFF, nullptr), 8);
    EXPECT_EQ(Changed(t, 0).size(), 8u);
    EXPECT_EQ(BltBitMap(s.bm, 0, 0, t.bm, 40, 0, 4, 4, 0xC0, 0xFF, nullptr), 0);
}

TEST(Blits, PicturesMoveBetweenPlanesAndPenBytes)
{
    Canvas pens(13, 3, 3);
    pens.Ramp();
    BitMap planar;
    InitBitMap(&planar, 3, 13, 3);
    // InitBitMap only describes the layout, so the planes are allocated here and released at the
    // end with the same width and height.
    for (int p = 0; p < 3; p++) planar.planes[p] = AllocRaster(13, 3);
    EXPECT_EQ(BltBitMap(pens.bm, 0, 0, &planar, 0, 0, 13, 3, 0xC0, 0xFF, nullptr), 3);
    Canvas back(13, 3, 3);
    BltBitMap(&planar, 0, 0, back.bm, 0, 0, 13, 3, 0xC0, 0xFF, nullptr);
    EXPECT_EQ(back.Pixels(), pens.Pixels());
    // The row routine reads the same pens from the planes.
    uint8_t row[16];
    const uint16_t bpr = planar.bytesPerRow;
    // Each pointer is moved on by one row, so the reader sees row 1 of all three planes. Its 13
    // pixels are read as two groups of eight, which is why the row buffer holds 16 bytes.
    PLANEPTR rows[8] = {planar.planes[0] + bpr, planar.planes[1] + bpr, planar.planes[2] + bpr};
    AsmRoutinesReadPixelLine(rows, row, 13, 3);
    for (int x = 0; x < 13; x++) EXPECT_EQ(row[x], pens.At(x, 1)) << x;
    for (int p = 0; p < 3; p++) FreeRaster(planar.planes[p], 13, 3);
}

// ---- Regions ----

TEST(Regions, SetOperationsMatchThePixelSets)
{
    // r1 and r2 overlap at a corner, r3 lies apart below r1, and r4 crosses r1 and sticks out on
    // its right, so the operations have to split, join and drop rectangles.
    const Rectangle r1 = Rect(0, 0, 9, 9), r2 = Rect(5, 5, 14, 14), r3 = Rect(3, 12, 4, 13), r4 = Rect(2, 2, 11, 3);
    // EXPECT is used because ASSERT may only appear in functions returning void. The caller
    // disposes of the returned region.
    auto Make = [](std::initializer_list<Rectangle> rects) {
        Region *r = NewRegion();
        for (const Rectangle &x : rects) EXPECT_TRUE(OrRectRegion(r, &x));
        return r;
    };
    auto Union = [](std::set<std::pair<int, int>> a, const std::set<std::pair<int, int>> &b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    auto Inter = [](const std::set<std::pair<int, int>> &a, const std::set<std::pair<int, int>> &b) {
        std::set<std::pair<int, int>> s;
        for (const auto &p : a)
            if (b.count(p)) s.insert(p);
        return s;
    };
    auto Minus = [](std::set<std::pair<int, int>> a, const std::set<std::pair<int, int>> &b) {
        for (const auto &p : b) a.erase(p);
        return a;
    };
    const auto A = Union(PointsOf(r1), PointsOf(r3)), B = Union(PointsOf(r2), PointsOf(r4));

    Region *a = Make({r1, r3}), *b = Make({r2, r4});
    EXPECT_EQ(PointsOf(a), A);
    // A has 100 + 4 = 104 pixels. Equal sums mean that the region keeps its rectangles disjoint.
    EXPECT_EQ(AreaOf(a), A.size()) << "rectangles overlap";
    Region *u = Make({r1, r3});
    // The first region is the source and the second the one changed, so b can be used again, while
    // each result starts from its own copy of r1 and r3.
    ASSERT_TRUE(OrRegionRegion(b, u));
    EXPECT_EQ(PointsOf(u), Union(A, B));
    EXPECT_EQ(AreaOf(u), Union(A, B).size());
    Region *i = Make({r1, r3});
    ASSERT_TRUE(AndRegionRegion(b, i));
    EXPECT_EQ(PointsOf(i), Inter(A, B));
    Region *m = Make({r1, r3});
    ASSERT_TRUE(ClearRegionRegion(b, m));
    EXPECT_EQ(PointsOf(m), Minus(A, B));
    Region *c = Make({r1, r3});
    ASSERT_TRUE(ClearRectRegion(c, &r2));
    EXPECT_EQ(PointsOf(c), Minus(A, PointsOf(r2)));
    // This changes a itself. Only columns 2 to 9 of rows 2 and 3 remain, since r3 does not meet r4
    // and r1 ends at column 9; the bounds must shrink to match.
    AndRectRegion(a, &r4);
    EXPECT_EQ(PointsOf(a), Inter(A, PointsOf(r4)));
    EXPECT_EQ(a->bounds.minX, 2);
    EXPECT_EQ(a->bounds.maxX, 9);
    // Done after the last use of b as an operand. The corner (14, 14) of r2 moves to (17, 13), and
    // row 14 is then below everything in b.
    TranslateRegion(b, 3, -1);
    EXPECT_TRUE(RegionHasPoint(b, 17, 13));
    EXPECT_FALSE(RegionHasPoint(b, 14, 14));
    for (Region *r : {a, b, u, i, m, c}) DisposeRegion(r);
}

TEST(Regions, RunningOutOfMemoryLeavesTheRegionAsItWas)
{
    Region *r = NewRegion();
    // The rectangles overlap only in part, so each operation would really change r: 100 pixels
    // would become 175, 25 or 75. A half-finished change would therefore show.
    const Rectangle r1 = Rect(0, 0, 9, 9), r2 = Rect(5, 5, 14, 14);
    ASSERT_TRUE(OrRectRegion(r, &r1));
    const auto before = PointsOf(r);
    Region *other = NewRegion();
    ASSERT_TRUE(OrRectRegion(other, &r2));
    struct Op { const char *name; bool (*call)(Region *, Region *, const Rectangle *); };
    // The wrappers even out the argument order: the rectangle calls take the changed region first,
    // the region-with-region calls take it second.
    const Op ops[] = {
        {"OrRectRegion", [](Region *d, Region *, const Rectangle *x) { return OrRectRegion(d, x); }},
        {"ClearRectRegion", [](Region *d, Region *, const Rectangle *x) { return ClearRectRegion(d, x); }},
        {"OrRegionRegion", [](Region *d, Region *s, const Rectangle *) { return OrRegionRegion(s, d); }},
        {"AndRegionRegion", [](Region *d, Region *s, const Rectangle *) { return AndRegionRegion(s, d); }},
        {"ClearRegionRegion", [](Region *d, Region *s, const Rectangle *) { return ClearRegionRegion(s, d); }},
    };
    for (const Op &op : ops) {
        // Armed just before the call so that the operation's own first allocation is the one
        // refused, and disarmed straight after it.
        SetAllocFailure(1);
        EXPECT_FALSE(op.call(r, other, &r2)) << op.name;
        SetAllocFailure(0);
        EXPECT_EQ(PointsOf(r), before) << op.name;
    }
    SetAllocFailure(1);
    EXPECT_EQ(NewRegion(), nullptr);
    SetAllocFailure(0);
    DisposeRegion(r);
    DisposeRegion(other);
    DisposeRegion(nullptr);
}

// ---- Area fills and ellipses ----

struct AreaCanvas : Canvas {
    // 24 vectors at five bytes each need 120 of these 128 bytes.
    int16_t buffer[64];
    std::vector<uint8_t> scratch;
    AreaInfo area;
    TmpRas tmp;
    // Canvas and scratch are built before the body runs, so the port and scratch.data() are ready
    // to be linked. The port then points into this object and scratch must not be resized; the
    // deleted copy of Canvas also keeps these pointers from being duplicated.
    AreaCanvas(uint32_t w, uint32_t h, uint32_t scratchBytes) : Canvas(w, h, 8), scratch(scratchBytes)
    {
        InitArea(&area, buffer, 24);
        InitTmpRas(&tmp, scratch.data(), scratchBytes);
        rp.areaInfo = &area;
        rp.tmpRas = &tmp;
    }
};

TEST(AreaFill, PolygonsFillWithTheirEdges)
{
    AreaCanvas c(20, 20, RASSIZE(20, 20));
    SetAPen(&c.rp, 4);
    AreaMove(&c.rp, 2, 3);
    AreaDraw(&c.rp, 10, 3);
    AreaDraw(&c.rp, 10, 8);
    AreaDraw(&c.rp, 2, 8);
    // AreaEnd closes the outline itself, here from (2, 8) back to (2, 3). It also empties the
    // vector list, so the same AreaInfo serves the next shape.
    EXPECT_EQ(AreaEnd(&c.rp), 0);
    EXPECT_EQ(Changed(c, 0), PointsOf(Rect(2, 3, 10, 8)));
    EXPECT_EQ(c.area.count, 0);
    // Two polygons: the inner one cuts a hole (even-odd); complementing twice restores.
    AreaCanvas d(20, 20, RASSIZE(20, 20));
    d.Ramp();
    const std::vector<uint8_t> before = d.Pixels();
    SetDrMd(&d.rp, COMPLEMENT);
    for (int pass = 0; pass < 2; pass++) {
        // Each AreaMove starts a new polygon, and both are filled by one AreaEnd. (3, 3) lies in
        // the outer one only and is flipped; (7, 7) lies inside both and is left alone.
        for (auto [x0, y0, x1, y1] : {std::tuple{1, 1, 15, 15}, std::tuple{5, 5, 10, 10}}) {
            AreaMove(&d.rp, x0, y0);
            AreaDraw(&d.rp, x1, y0);
            AreaDraw(&d.rp, x1, y1);
            AreaDraw(&d.rp, x0, y1);
        }
        EXPECT_EQ(AreaEnd(&d.rp), 0);
        if (pass == 0) {
            EXPECT_NE(d.At(3, 3), before[3 * 20 + 3]);
            EXPECT_EQ(d.At(7, 7), before[7 * 20 + 7]) << "the hole";
        }
    }
    EXPECT_EQ(d.Pixels(), before);
}

TEST(AreaFill, RefusesWithoutRoomOrScratchRaster)
{
    // A 20-pixel row takes 4 bytes, so the whole bitmap needs 80 and this scratch raster has 79.
    AreaCanvas c(20, 20, RASSIZE(20, 20) - 1);
    // Fills all 24 vector slots. The next point, and an ellipse too, must then be refused with -1
    // instead of writing past the buffer.
    for (int i = 0; i < 24; i++) EXPECT_EQ(AreaDraw(&c.rp, i % 19, (i * 7) % 19), 0);
    EXPECT_EQ(AreaDraw(&c.rp, 1, 1), -1);
    EXPECT_EQ(AreaEllipse(&c.rp, 5, 5, 2, 2), -1);
    // Empties the list without drawing, so that the next refusal comes from the scratch raster and
    // not from a full list.
    c.area.count = 0;
    AreaMove(&c.rp, -100, -100);
    AreaDraw(&c.rp, 100, -100);
    AreaDraw(&c.rp, 100, 100);
    EXPECT_EQ(AreaEnd(&c.rp), -1) << "the box on the bitmap needs the whole bitmap's scratch";
    c.rp.tmpRas = nullptr;
    AreaEllipse(&c.rp, 5, 5, 2, 2);
    EXPECT_EQ(AreaEnd(&c.rp), -1);
    EXPECT_TRUE(Changed(c, 0).empty());
    // A scratch raster of the bitmap's size serves any shape reaching past it.
    AreaCanvas d(20, 20, RASSIZE(20, 20));
    // The shape covers the bitmap many times over, but scratch space is needed only for the part
    // on the bitmap: all 20 * 20 = 400 pixels are filled.
    AreaEllipse(&d.rp, 10, 10, 3000, 3000);
    EXPECT_EQ(AreaEnd(&d.rp), 0);
    EXPECT_EQ(Changed(d, 0).size(), 400u);
}

TEST(Ellipses, FillsAndOutlinesAreSymmetric)
{
    struct Case { int a, b; };
    // Radii of 0 are included: the ellipse then shrinks to a straight line that must still be
    // drawn and keep its symmetry.
    const Case cases[] = {{7, 4}, {3, 9}, {6, 6}, {0, 5}, {5, 0}, {1, 1}};
    for (const Case &k : cases) {
        AreaCanvas c(31, 31, RASSIZE(31, 31));
        SetAPen(&c.rp, 1);
        AreaEllipse(&c.rp, 15, 15, k.a, k.b);
        EXPECT_EQ(AreaEnd(&c.rp), 0);
        Canvas o(31, 31, 8);
        SetAPen(&o.rp, 1);
        DrawEllipse(&o.rp, 15, 15, k.a, k.b);
        // The cast gives both list entries the type Canvas *, which the deduced initializer list
        // needs. On 31 pixels the centre is 15, so the mirror of x is 30 - x.
        for (Canvas *e : {static_cast<Canvas *>(&c), &o}) {
            for (int y = 0; y < 31; y++)
                for (int x = 0; x < 31; x++) {
                    ASSERT_EQ(e->At(x, y), e->At(30 - x, y)) << k.a << "x" << k.b << " at " << x << "," << y;
                    ASSERT_EQ(e->At(x, y), e->At(x, 30 - y)) << k.a << "x" << k.b << " at " << x << "," << y;
                }
            // The shape has to reach exactly a columns and b rows from the centre, and not one
            // pixel further.
            EXPECT_EQ(e->At(15 + k.a, 15), 1);
            EXPECT_EQ(e->At(15, 15 - k.b), 1);
            EXPECT_EQ(e->At(15 + k.a + 1, 15), 0);
            EXPECT_EQ(e->At(15, 15 - k.b - 1), 0);
        }
        EXPECT_EQ(c.At(15, 15), 1) << "filled";
        // Every outline pixel is drawn once: complementing it twice restores.
        SetDrMd(&o.rp, COMPLEMENT);
        // Overwrites the outline with varied pens, so the complement is tried on many different
        // values.
        o.Ramp();
        const std::vector<uint8_t> before = o.Pixels();
        DrawEllipse(&o.rp, 15, 15, k.a, k.b);
        EXPECT_NE(o.Pixels(), before);
        DrawEllipse(&o.rp, 15, 15, k.a, k.b);
        EXPECT_EQ(o.Pixels(), before) << k.a << "x" << k.b;
    }
}

// ---- Colour maps ----

TEST(ColorMaps, KeepFourBitGunsShownTimesSeventeen)
{
    EXPECT_EQ(GetColorMap(0), nullptr);
    EXPECT_EQ(GetColorMap(257), nullptr);
    ColorMap *cm = GetColorMap(8);
    ASSERT_NE(cm, nullptr);
    // The view port only refers to the map, so changes made through vp are seen through cm, which
    // is freed on its own at the end.
    ViewPort vp{cm};
    SetRGB4(&vp, 1, 15, 0, 8);
    SetRGB4CM(cm, 2, 0x1F, 0x12, 0x3);   // guns keep their low four bits
    SetRGB4(&vp, 8, 1, 1, 1);            // past the end: ignored
    EXPECT_EQ(GetRGB4(cm, 1), 0xF08);
    EXPECT_EQ(GetRGB4(cm, 2), 0xF23);
    EXPECT_EQ(GetRGB4(cm, 0), 0);
    EXPECT_EQ(GetRGB4(cm, 8), -1);
    EXPECT_EQ(GetRGB4(cm, -1), -1);
    // Four bits widen to eight by multiplying by 17, which doubles the hex digit: 8 becomes 136,
    // or 0x88, so 0xF08 shows as 0xFF0088.
    EXPECT_EQ(ColorOfPen(cm, 1), 0xFF0088u);
    EXPECT_EQ(ColorOfPen(cm, 2), 0xFF2233u);
    // A pen past the end shows as black, whereas GetRGB4 reports -1 for it.
    EXPECT_EQ(ColorOfPen(cm, 99), 0u);
    const uint16_t colors[10] = {0xFFF, 0x000, 0x123, 0x456, 0x789, 0xABC, 0xDEF, 0x111, 0x222, 0x333};
    // Ten colours go into a map of eight entries; the surplus two must be dropped.
    LoadRGB4(&vp, colors, 10);
    for (int n = 0; n < 8; n++) EXPECT_EQ(GetRGB4(cm, n), colors[n]) << n;
    EXPECT_EQ(ColorOfPen(cm, 0), 0xFFFFFFu);
    FreeColorMap(cm);
    FreeColorMap(nullptr);
}

// ---- Text ----

class TextDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        font_ = Topaz();
        // A fatal failure here keeps the test body from running, so the tests use font_ without
        // checking it.
        ASSERT_NE(font_, nullptr);
    }
    void TearDown() override { CloseFont(font_); }
    // The pixels that a text leaves in pen A, drawn at (2, baseline) on a cleared canvas.
    std::set<std::pair<int, int>> Ink(const char *text, uint8_t style, int16_t spacing = 0)
    {
        // No pen is set, so the ink appears in the pen that InitRastPort gives. That pen must not
        // be 0, or the glyphs would not differ from the cleared canvas.
        Canvas c(W(), H(), 8);
        SetFont(&c.rp, font_);
        SetSoftStyle(&c.rp, style, 0xFF);
        SetDrMd(&c.rp, JAM1);
        c.rp.txSpacing = spacing;
        Move(&c.rp, 2, Baseline());
        Text(&c.rp, text, int32_t(std::strlen(text)));
        return Changed(c, 0);
    }
    // Puts the top row of the glyph cells at row 4, leaving room above for overlines.
    int Baseline() const { return 4 + font_->baseline; }
    // A canvas that holds a few characters of the font with room around them.
    int W() const { return 16 * font_->ySize; }
    int H() const { return 2 * font_->ySize + 8; }
    TextFont *font_ = nullptr;
};

TEST_F(TextDrawing, TextLengthIsTheSumOfTheAdvancesAndMovesThePen)
{
    const char *text = "Hello, World! iii WWW";
    const int n = int(std::strlen(text));
    int32_t sum = 0;
    // The tables are indexed by the character code itself. The cast keeps codes above 127 from
    // becoming negative indexes where char is signed.
    for (int i = 0; i < n; i++) sum += font_->charKern[uint8_t(text[i])] + font_->charSpace[uint8_t(text[i])];
    Canvas c(400, 20, 8);
    SetFont(&c.rp, font_);
    EXPECT_EQ(c.rp.txHeight, font_->ySize);
    EXPECT_EQ(c.rp.txBaseline, font_->baseline);
    EXPECT_EQ(TextLength(&c.rp, text, n), sum);
    c.rp.txSpacing = 3;
    // Spacing is added after every character, the last included, so 21 characters gain 63 pixels.
    EXPECT_EQ(TextLength(&c.rp, text, n), sum + 3 * n);
    Move(&c.rp, 5, 10);
    Text(&c.rp, text, n);
    EXPECT_EQ(c.rp.cpX, 5 + sum + 3 * n);
    EXPECT_EQ(c.rp.cpY, 10);
    RastPort bare;
    InitRastPort(&bare);
    EXPECT_EQ(TextLength(&bare, text, n), 0) << "no font";
}

TEST_F(TextDrawing, Jam1DrawsOnlyTheInkJam2FillsTheCellsWithPenB)
{
    const char *text = "Ab";
    RastPort measure;
    InitRastPort(&measure);
    SetFont(&measure, font_);
    const int32_t len = TextLength(&measure, text, 2);
    const auto ink = Ink(text, 0);
    ASSERT_FALSE(ink.empty());
    for (uint8_t mode : {JAM1, JAM2}) {
        Canvas c(W(), H(), 8, 5);
        SetFont(&c.rp, font_);
        SetAPen(&c.rp, 1);
        SetBPen(&c.rp, 2);
        SetDrMd(&c.rp, mode);
        Move(&c.rp, 2, Baseline());
        Text(&c.rp, text, 2);
        const int top = Baseline() - font_->baseline;
        for (int y = 0; y < H(); y++)
            for (int x = 0; x < W(); x++) {
                const bool inked = ink.count({x, y});
                const bool cell = x >= 2 && x < 2 + len && y >= top && y < top + font_->ySize;
                // Ink is tested first, since JAM2 must put pen A over the cell's pen B. Pen 5 is
                // the untouched background, which JAM1 keeps inside the cell as well.
                const uint8_t expected = inked ? 1 : (mode == JAM2 && cell) ? 2 : 5;
                ASSERT_EQ(c.At(x, y), expected) << "mode " << int(mode) << " at " << x << "," << y;
            }
    }
}

TEST_F(TextDrawing, SoftStylesAreMadeFromThePlainGlyphs)
{
    const auto plain = Ink("Hm", 0);
    ASSERT_FALSE(plain.empty());
    int plainRight = 0, boldRight = 0;
    for (const auto &p : plain) plainRight = std::max(plainRight, p.first);
    // Bold: the glyphs once more one pixel right, but into no gap of a single pixel.
    std::set<std::pair<int, int>> smeared = plain;
    // With ink at columns 3 and 5 and column 4 empty, 3 does not spread, so the gap stays open,
    // while 5 spreads to 6. The rightmost pixel has nothing two columns on, so bold text always
    // ends one pixel further right.
    for (const auto &p : plain)
        if (!plain.count({p.first + 2, p.second})) smeared.insert({p.first + 1, p.second});
    const auto bold = Ink("Hm", FSF_BOLD);
    EXPECT_EQ(bold, smeared);
    for (const auto &p : bold) boldRight = std::max(boldRight, p.first);
    EXPECT_EQ(boldRight, plainRight + 1);
    // Italic: rows above the baseline lean right, two rows a column; the baseline row stays.
    const auto italic = Ink("Hm", FSF_ITALIC);
    std::set<std::pair<int, int>> leaned;
    for (const auto &p : plain) {
        // The shift is d / 2 rounded down, written out because C++ division rounds towards zero.
        // Three rows above the baseline give 1, one row above gives 0, and one row below gives -1,
        // so descenders lean left.
        const int d = Baseline() - p.second;
        leaned.insert({p.first + (d >= 0 ? d / 2 : -((-d + 1) / 2)), p.second});
    }
    EXPECT_EQ(italic, leaned);
    // Underline: the row below the baseline across the whole advance.
    const auto underlined = Ink("Hm", FSF_UNDERLINED);
    std::set<std::pair<int, int>> lined = plain;
    Canvas m(10, 10, 8);
    SetFont(&m.rp, font_);
    const int32_t len = TextLength(&m.rp, "Hm", 2);
    for (int x = 2; x < 2 + len; x++) lined.insert({x, Baseline() + 1});
    EXPECT_EQ(underlined, lined);
    // The styles do not change the advance.
    SetSoftStyle(&m.rp, FSF_BOLD | FSF_ITALIC, 0xFF);
    EXPECT_EQ(TextLength(&m.rp, "Hm", 2), len);
}

TEST_F(TextDrawing, ComplementedTextRestoresAndClipsAtTheEdges)
{
    for (uint8_t style : {uint8_t(0), uint8_t(FSF_BOLD | FSF_ITALIC | FSF_UNDERLINED)}) {
        Canvas c(40, 12, 8);
        c.Ramp();
        const std::vector<uint8_t> before = c.Pixels();
        SetFont(&c.rp, font_);
        SetSoftStyle(&c.rp, style, 0xFF);
        SetDrMd(&c.rp, COMPLEMENT);
        // Text moves the pen, so each pass goes back to the same start; otherwise the second pass
        // would complement other pixels. The check in the first pass makes sure that there was
        // something to restore.
        for (int pass = 0; pass < 2; pass++) {
            Move(&c.rp, -5, 6);   // off the left edge and through the bottom
            Text(&c.rp, "MWM WMW MWM", 11);
            if (pass == 0) {
                EXPECT_NE(c.Pixels(), before);
            }
        }
        EXPECT_EQ(c.Pixels(), before) << int(style);
        // Starting 3 short of INT16_MAX, a text wider than 3 pixels runs past the 16-bit range, so
        // glyph positions must not wrap round onto the bitmap.
        Move(&c.rp, INT16_MAX - 3, INT16_MIN);
        Text(&c.rp, "MWM", 3);   // far away: nothing drawn, nothing broken
        EXPECT_EQ(c.Pixels(), before);
    }
}

TEST_F(TextDrawing, SoftStylesAskedOfTheFontAndSetInOneCall)
{
    Canvas c(10, 10, 8);
    PPCSetFontAPenSoftStyle(&c.rp, font_, 6, FSF_BOLD | FSF_ITALIC);
    EXPECT_EQ(c.rp.font, font_);
    EXPECT_EQ(c.rp.fgPen, 6);
    // Only styles the font does not already have can be generated, so the font's own bits are
    // masked out here and in algoStyle.
    EXPECT_EQ(AskSoftStyle(&c.rp), uint32_t(FSF_BOLD | FSF_ITALIC | FSF_UNDERLINED) & ~font_->style);
    EXPECT_EQ(c.rp.algoStyle, (FSF_BOLD | FSF_ITALIC) & ~font_->style);
    // The last argument selects which bits may change. Only italic is named, so it is cleared
    // while bold stays, and the result also includes the font's own style.
    EXPECT_EQ(SetSoftStyle(&c.rp, 0, FSF_ITALIC), uint32_t(FSF_BOLD | font_->style));
    PPCSetFontAPenSoftStyle(&c.rp, font_, 2, 0);
    EXPECT_EQ(c.rp.algoStyle, 0);
}

TEST_F(TextDrawing, StyledRunsGetStrikesDecorationsAndTheMark)
{
    const int base = Baseline();
    Canvas c(W(), H(), 8);
    SetFont(&c.rp, font_);
    SetAPen(&c.rp, 1);
    SetDrMd(&c.rp, JAM1);
    const uint8_t text[] = "Hm";
    // One extra strike, underline 2 thick, overline 1 thick at row 1, mark pen 7, spacing 2.
    MyTextAsm(&c.rp, text, 2, 60, 1, 2, 1, 1, 2, true, 2, base, 7);
    EXPECT_EQ(c.rp.txSpacing, 0);
    // With an end to the right of the start, the pen finishes at that end, 60, not where the last
    // glyph stopped.
    EXPECT_EQ(c.rp.cpX, 60);
    EXPECT_EQ(c.rp.cpY, base);
    std::set<std::pair<int, int>> expected;
    // The extra strike repeats the ink one pixel right without regard to gaps, unlike FSF_BOLD,
    // which leaves single-pixel gaps open.
    for (const auto &p : Ink("Hm", 0, 2)) {
        expected.insert(p);
        expected.insert({p.first + 1, p.second});
    }
    for (int x = 2; x < 60; x++) {
        expected.insert({x, base + 2});
        expected.insert({x, base + 3});
        expected.insert({x, 1});
    }
    for (int y = 0; y < H(); y++)
        for (int x = 0; x < W(); x++) {
            const bool mark = x >= 2 && x < 60 && (y == base + 1 || y == base + 2);
            // The mark lies over everything else. Row base + 2 belongs to both underline and mark
            // and shows pen 7, while base + 3 keeps the underline's pen 1.
            const uint8_t want = mark ? 7 : expected.count({x, y}) ? 1 : 0;
            ASSERT_EQ(c.At(x, y), want) << x << "," << y;
        }
    EXPECT_EQ(c.rp.fgPen, 1) << "the pen comes back after the mark";
    // An end not right of the start draws no decorations and the pen stays where the text ended.
    Canvas d(W(), H(), 8);
    SetFont(&d.rp, font_);
    // The end equals the start, so the requested lines have no width and only the plain ink
    // remains.
    MyTextAsm(&d.rp, text, 2, 2, 0, 2, 2, 1, 0, false, 2, base, -7);
    EXPECT_EQ(Changed(d, 0), Ink("Hm", 0));
}

}  // namespace
