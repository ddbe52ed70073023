// graphics_draw.h: bitmaps, raster ports, drawing, regions, area fills, colour maps and text.
// Linux: a bitmap holds one byte a pixel, the pen; its depth is the number of pen bits in use,
// so the write mask is a bit mask over the pen and complementing planes 0 and 1 is pen ^ 3.
// Planar bitmaps (InitBitMap with AllocRaster) serve only the stored form of pictures; the
// blits convert between both kinds and the row routines convert one row. All drawing is
// clipped to the bitmap and to the raster port's clip region: nothing is written outside.
#pragma once
#include <cstdint>

struct TextFont;
struct Layer;
struct BitMapChanges;

using PLANEPTR = uint8_t *;

// ---- Bitmaps ----

enum : uint32_t { BMF_CLEAR = 1, BMF_DISPLAYABLE = 2, BMF_INTERLEAVED = 4, BMF_STANDARD = 8 };
// Set in a bitmap's flags by AllocBitMap: the bitmap holds pen bytes, not planes.
enum : uint8_t { BMF_PENS = 0x80 };

struct BitMap {
    uint16_t bytesPerRow;        // pen bitmap: the width; planar: the bytes of one plane row (even)
    uint16_t rows;
    uint8_t flags;               // BMF_PENS for a pen bitmap
    uint8_t depth;               // pen bits in use (planes of a planar bitmap), 1 to 8
    uint16_t pad;
    PLANEPTR planes[8];          // pen bitmap: planes[0] holds width x rows pen bytes
    BitMapChanges *changes;      // pen bitmap: what drawing wrote, while KeepChanges keeps it
};

// The largest width and height a bitmap is made with; larger ones are refused.
constexpr uint32_t kMaxBitMapSide = 16384;

// A pen bitmap of the size and depth, every pixel pen 0; null when a side is 0 or above
// kMaxBitMapSide, the depth is not 1 to 8, or memory ran out. Flags and friend are accepted
// for the system's callers; the bitmap is always cleared.
BitMap *AllocBitMap(uint32_t width, uint32_t height, uint32_t depth, uint32_t flags, const BitMap *friendBitMap);
void FreeBitMap(BitMap *bm);   // null is ignored
// A planar bitmap record for the size; its planes are set to null for the caller to fill.
void InitBitMap(BitMap *bm, int8_t depth, uint16_t width, uint16_t height);
// Bytes of one plane of a planar bitmap: rows of whole 16-bit words.
constexpr uint32_t RASSIZE(uint32_t w, uint32_t h) { return h * (((w + 15) >> 4) << 1); }
PLANEPTR AllocRaster(uint16_t width, uint16_t height);   // cleared; null when out of memory
void FreeRaster(PLANEPTR p, uint16_t width, uint16_t height);
// Pixels of a row of the bitmap: the width of a pen bitmap, 8 x bytesPerRow of a planar one.
uint32_t BitMapWidth(const BitMap *bm);

// ---- Regions: sets of pixels kept as lists of disjoint rectangles ----

struct Rectangle {
    int16_t minX, minY, maxX, maxY;   // inclusive corners
};
struct Region {
    Rectangle bounds;            // encloses every rectangle; meaningless while count is 0
    Rectangle *rects;            // count disjoint rectangles
    uint32_t count, capacity;
};

// An empty region; null when out of memory.
Region *NewRegion();
void DisposeRegion(Region *region);   // null is ignored
void ClearRegion(Region *region);     // makes it empty
// The calls that may need memory return false when it ran out (or a region is null); the
// region is then unchanged.
bool OrRectRegion(Region *region, const Rectangle *rect);
void AndRectRegion(Region *region, const Rectangle *rect);
bool ClearRectRegion(Region *region, const Rectangle *rect);
bool OrRegionRegion(const Region *src, Region *dest);      // dest = dest | src
bool AndRegionRegion(const Region *src, Region *dest);     // dest = dest & src
bool ClearRegionRegion(const Region *src, Region *dest);   // dest = dest - src
// Moves every rectangle of the region by dx, dy.
void TranslateRegion(Region *region, int32_t dx, int32_t dy);
// Whether the pixel lies in the region.
bool RegionHasPoint(const Region *region, int32_t x, int32_t y);

// ---- What drawing wrote. A pen bitmap may keep a record of the boxes written into it
// since the record was last taken: the window system keeps one for each screen and for the
// contents of each smart-refresh layer, so that a frame copies and shows only what changed.
// The record may hold more than was written, never less. ----

// Room of a record: boxes that come near one another are joined, and when it is full the new
// box joins the one it grows least.
constexpr uint32_t kChangeBoxes = 16;
struct BitMapChanges {
    uint32_t count;
    Rectangle boxes[kChangeBoxes];
};
// Starts the record, the whole bitmap noted as changed, or keeps the one there. False when
// the bitmap is not a pen bitmap or memory ran out (then nothing is recorded).
bool KeepChanges(BitMap *bm);
// Notes the box, cut to the bitmap; nothing without a record or for an empty box.
void NoteChange(BitMap *bm, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Moves the boxes noted into boxes (room for kChangeBoxes; null: they are dropped) and
// empties the record; 0 without a record.
uint32_t TakeChanges(BitMap *bm, Rectangle *boxes);

// ---- Raster ports ----

enum : uint8_t { JAM1 = 0, JAM2 = 1, COMPLEMENT = 2, INVERSVID = 4 };

// The area fill's vertex list, set up by InitArea over the caller's buffer.
struct AreaInfo {
    int16_t *vctrTbl;            // x, y pairs
    uint8_t *flagTbl;            // what each entry is (a move, a draw, an ellipse)
    int16_t count, maxCount;     // entries used and room
    int16_t firstX, firstY;      // where the current polygon began
};
// Scratch memory for area fills: one bit a pixel of the filled box.
struct TmpRas {
    uint8_t *rasPtr;
    uint32_t size;
};

struct RastPort {
    Layer *layer;                // the layer drawn through; null for a plain bitmap
    BitMap *bitMap;
    const uint16_t *areaPtrn;    // area pattern: 2^areaPtSz rows of 16 pixels; null: solid
    TmpRas *tmpRas;
    AreaInfo *areaInfo;
    uint8_t mask;                // write mask over the pen bits
    uint8_t fgPen, bgPen;        // pens A and B
    uint8_t drawMode;            // JAM1, JAM2 or COMPLEMENT, with INVERSVID
    uint8_t areaPtSz;
    uint8_t linPatCnt;           // the line pattern's bit for the next pixel, 15 first
    uint16_t linePtrn;           // line pattern: set bits in pen A, clear bits in pen B (JAM2)
    int16_t cpX, cpY;            // the pen position
    TextFont *font;
    uint8_t algoStyle;           // soft styles made when drawing (FSF_BOLD, FSF_ITALIC, FSF_UNDERLINED)
    uint16_t txHeight, txWidth, txBaseline;
    int16_t txSpacing;           // letter spacing: pixels added after every character
    // Where the raster port's (0, 0) lies on the bitmap: a layer's top-left corner.
    int32_t originX, originY;
    // What the drawing may touch, in the bitmap's coordinates; null: the whole bitmap.
    // The layers set it from the layer's visible part and its installed clip region.
    const Region *clip;
    // Where scrolling records what it could not restore, in the raster port's coordinates;
    // null: nothing is recorded (no layer, or one that keeps its own contents).
    Region *damage;
};

// Pens 1 and 0, JAM2, all planes, solid patterns, the pen at (0, 0), no bitmap and no font.
void InitRastPort(RastPort *rp);
void SetAPen(RastPort *rp, uint8_t pen);
void SetBPen(RastPort *rp, uint8_t pen);
void SetDrMd(RastPort *rp, uint8_t mode);
void SetWriteMask(RastPort *rp, uint8_t mask);
// Rows of the area pattern are 2^power; a null pattern fills solid.
void SetAfPt(RastPort *rp, const uint16_t *pattern, uint8_t power);
// The 50 % dither, an area pattern of two rows (power 1): pens A and B alternate like a
// chessboard. The desk beside the page and the dialogs' background are filled with it.
inline constexpr uint16_t kDitherPattern[2] = {0xAAAA, 0x5555};
void SetDrPt(RastPort *rp, uint16_t pattern);
void Move(RastPort *rp, int32_t x, int32_t y);
// A line from the pen to (x, y), both ends drawn, through the line pattern; the pen moves there.
void Draw(RastPort *rp, int32_t x, int32_t y);
// Pen A at the pixel (complemented in COMPLEMENT); 0, or -1 when the pixel cannot be drawn.
int32_t WritePixel(RastPort *rp, int32_t x, int32_t y);
// The pen at the pixel; -1 outside the bitmap.
int32_t ReadPixel(RastPort *rp, int32_t x, int32_t y);
// Every pixel the raster port may touch takes the pen (within the write mask).
void SetRast(RastPort *rp, uint8_t pen);
// The rectangle of inclusive corners through the area pattern and draw mode; nothing when
// x1 < x0 or y1 < y0.
void RectFill(RastPort *rp, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Moves the rectangle's contents by -dx, -dy. The strip that scrolling opens takes pen B; with
// a damage region, what came from outside the clip is recorded there (and also takes pen B).
void ScrollRaster(RastPort *rp, int32_t dx, int32_t dy, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// ---- Blits. The minterm's upper four bits give the result for (source, destination) =
// (1, 1), (1, 0), (0, 1), (0, 0): 0xC0 copies, 0x30 copies inverted, 0x50 inverts the
// destination, 0x60 is exclusive or. The mask chooses the pen bits (planes) written. ----

// Returns the planes written (0 when nothing was). Between two bitmaps of any kind.
int32_t BltBitMap(const BitMap *src, int32_t xSrc, int32_t ySrc, BitMap *dest, int32_t xDest, int32_t yDest,
                  int32_t width, int32_t height, uint8_t minterm, uint8_t mask, uint8_t *tempA);
// Into a raster port: clipped by its clip region, within its write mask.
void BltBitMapRastPort(const BitMap *src, int32_t xSrc, int32_t ySrc, RastPort *dest, int32_t xDest,
                       int32_t yDest, int32_t width, int32_t height, uint8_t minterm);
void ClipBlit(RastPort *src, int32_t xSrc, int32_t ySrc, RastPort *dest, int32_t xDest, int32_t yDest,
              int32_t width, int32_t height, uint8_t minterm);
// Blits finish before they return: nothing to wait for.
inline void WaitBlit() {}

// ---- Area fills: polygons and ellipses gathered, then filled even-odd with their outlines ----

// The buffer holds maxVectors entries of five bytes, 2-byte aligned.
void InitArea(AreaInfo *area, void *buffer, int16_t maxVectors);
void InitTmpRas(TmpRas *tmpRas, void *buffer, uint32_t size);
// 0, or -1 when the area has no room (the entry is not taken).
int32_t AreaMove(RastPort *rp, int32_t x, int32_t y);
int32_t AreaDraw(RastPort *rp, int32_t x, int32_t y);
int32_t AreaEllipse(RastPort *rp, int32_t cx, int32_t cy, int32_t a, int32_t b);
// Fills what was gathered and empties the area. 0, or -1 when there is no area, no scratch
// raster, or the scratch raster is smaller than RASSIZE of the filled box on the bitmap.
int32_t AreaEnd(RastPort *rp);
// The outline of the ellipse of half axes a and b around (cx, cy).
void DrawEllipse(RastPort *rp, int32_t cx, int32_t cy, int32_t a, int32_t b);

// ---- Colour maps: 4-bit guns, shown as value x 17 ----

struct ColorMap {
    uint16_t count;
    uint16_t *colorTable;        // 0x0RGB a colour
};
struct ViewPort {
    ColorMap *colorMap;
};
constexpr uint32_t kMaxColors = 256;
// A map of 1 to 256 colours, all black; null otherwise or when out of memory.
ColorMap *GetColorMap(int32_t entries);
void FreeColorMap(ColorMap *cm);   // null is ignored
// Colours past the map's end are ignored; guns keep their low four bits.
void SetRGB4(ViewPort *vp, int32_t n, uint32_t r, uint32_t g, uint32_t b);
void SetRGB4CM(ColorMap *cm, int32_t n, uint32_t r, uint32_t g, uint32_t b);
void LoadRGB4(ViewPort *vp, const uint16_t *colors, int32_t count);
// 0x0RGB, or -1 past the map's end.
int32_t GetRGB4(const ColorMap *cm, int32_t n);
// The colour a pen shows, 0xRRGGBB with each gun x 17; black past the map's end.
uint32_t ColorOfPen(const ColorMap *cm, uint32_t pen);

// ---- Text: glyphs monochrome in pen A at the pen (its y the baseline); JAM2 fills the
// character cells with pen B. Bold draws the ink again one pixel right, except into a gap of
// one pixel, italic shears the rows (right above the baseline, left below), underline fills
// the row below the baseline; none of them changes the advances. ----

void SetFont(RastPort *rp, TextFont *font);
// The soft styles the font can be given: those it does not have itself.
uint32_t AskSoftStyle(RastPort *rp);
// Sets the styles in enable (as far as AskSoftStyle allows) to those of style; returns the
// styles now in force, the font's own included.
uint32_t SetSoftStyle(RastPort *rp, uint32_t style, uint32_t enable);
// Draws count bytes at the pen and moves it by their length; nothing without a font.
void Text(RastPort *rp, const uint8_t *text, int32_t count);
inline void Text(RastPort *rp, const char *text, int32_t count) { Text(rp, reinterpret_cast<const uint8_t *>(text), count); }
// The advance of the bytes: each byte's kern and space plus the letter spacing.
int32_t TextLength(RastPort *rp, const uint8_t *text, int32_t count);
inline int32_t TextLength(RastPort *rp, const char *text, int32_t count)
{
    return TextLength(rp, reinterpret_cast<const uint8_t *>(text), count);
}

// ---- The program's own small routines, as one call each ----

// Font, pen A and the soft styles (bold and italic, as far as the font allows).
void PPCSetFontAPenSoftStyle(RastPort *rp, TextFont *font, uint8_t pen, uint32_t style);
// A styled text run from (startX, y): the text with the letter spacing, drawn strikes + 1
// times from startX + strikes down to startX; spacing back to 0; then, when endX > startX,
// the underline (rows y + ulThick .. y + 2 ulThick - 1), the overline (rows olY .. olY +
// olThick - 1) and, with a mark pen, the spelling mark (rows y + 1 and y + 2) in that pen,
// all from startX to endX - 1; with moveToEnd the pen goes to (endX, y). A negative mark pen
// stands for its magnitude.
void MyTextAsm(RastPort *rp, const uint8_t *text, int32_t count, int32_t endX, int32_t strikes, int32_t ulThick,
               int32_t olThick, int32_t olY, int32_t spacing, bool moveToEnd, int32_t startX, int32_t y,
               int32_t markPen);
// Complements the rectangle on planes 0 and 1 (pen ^ 3); leaves JAM1 and all planes
// writable. Nothing for an empty rectangle.
void PPCFillRect(RastPort *rp, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// One row between depth plane rows (bit 7 of a plane byte is its leftmost pixel) and pen
// bytes, in whole groups of 8 pixels: the byte row must hold width rounded up to 8. Null
// planes read as 0 and are not written.
void AsmRoutinesReadPixelLine(PLANEPTR const planes[8], uint8_t *pens, uint32_t width, uint32_t depth);
void AsmRoutinesWritePixelLine(PLANEPTR const planes[8], const uint8_t *pens, uint32_t width, uint32_t depth);
