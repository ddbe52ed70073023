// Faces, fonts made of them, glyphs and the fonts in memory.
#include "platform/fontface.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H
#include FT_SIZES_H

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/builtinfont.h"
#include "platform/codepage.h"
#include "platform/utility.h"

namespace {

// A loaded face, shared by every font made of it.
struct Face {
    FaceRef ref;
    FT_Face ft = nullptr;        // null: the built-in font
    uint32_t users = 0;
    FT_UInt glyph[256] = {};     // the glyph of each byte of the code page, 0: none
    // A scalable face's ink over the code page's glyphs, in font units above the baseline.
    FT_Pos inkTop = 0, inkBottom = 0;
    void *file = nullptr;        // the face's file, mapped for FreeType to read
    size_t fileSize = 0;
    ~Face()
    {
        if (file) munmap(file, fileSize);
    }
};

struct CachedGlyph {
    bool rendered = false;
    bool present = false;
    FontGlyph glyph{};
    std::vector<uint8_t> pixels;
};

// A glyph of more pixels than this is not rendered.
constexpr int64_t kMaxGlyphPixels = int64_t(1) << 26;

FT_Library library = nullptr;
bool libraryTried = false;
Face builtIn;

void FreeFont(TextFont *font);

// The fonts in memory and the faces they use; what is left at the end goes with the program.
struct Memory {
    std::vector<std::unique_ptr<Face>> faces;
    std::vector<TextFont *> fonts;
    ~Memory()
    {
        for (TextFont *f : fonts) FreeFont(f);
        fonts.clear();
        if (library) FT_Done_FreeType(library);
    }
} memory;
auto &faces = memory.faces;
auto &fonts = memory.fonts;

}  // namespace

struct FontInstance {
    Face *face = nullptr;
    FT_Size size = nullptr;
    bool scaledHere = false;     // a bitmap strike or the built-in font, scaled by sx, sy
    double sx = 1, sy = 1;
    uint32_t aspectX = 1, aspectY = 1;
    bool hasGlyph[256] = {};
    std::unique_ptr<CachedGlyph[]> glyphs;
};

namespace {

FT_Library Library()
{
    if (!libraryTried) {
        libraryTried = true;
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    return library;
}

// Maps the face's file. Only a regular file is opened: a FIFO or a device named in the
// font map would block the program or be read without end.
bool MapFaceFile(const std::string &path, Face &face)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "Font face %s is not a regular file, passed over\n", path.c_str());
        ok = false;
    }
    if (ok && st.st_size > 0) {
        void *m = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (m != MAP_FAILED) face.file = m, face.fileSize = size_t(st.st_size);
    }
    close(fd);
    return face.file != nullptr;
}

Face *LoadFace(const FaceRef &ref)
{
    if (ref.file.empty()) return &builtIn;
    for (auto &f : faces)
        if (f->ref.file == ref.file && f->ref.index == ref.index) return f.get();
    FT_Library lib = Library();
    auto face = std::make_unique<Face>();
    FT_Face ft = nullptr;
    if (!lib || !MapFaceFile(ref.file, *face) ||
        FT_New_Memory_Face(lib, static_cast<const FT_Byte *>(face->file), FT_Long(face->fileSize), ref.index, &ft) != 0)
        return nullptr;
    if (!FT_IS_SCALABLE(ft) && ft->num_fixed_sizes <= 0) {
        FT_Done_Face(ft);
        return nullptr;
    }
    FT_Select_Charmap(ft, FT_ENCODING_UNICODE);   // without one the face's own serves
    face->ref = ref;
    face->ft = ft;
    for (int c = 1; c < 256; c++) {
        uint32_t code = CodePageToUnicode(uint8_t(c));
        if (code == kNoCharacter) continue;
        face->glyph[c] = FT_Get_Char_Index(ft, code);
        if (!face->glyph[c] || !FT_IS_SCALABLE(ft) || FT_Load_Glyph(ft, face->glyph[c], FT_LOAD_NO_SCALE) != 0) continue;
        FT_BBox box;
        FT_Outline_Get_CBox(&ft->glyph->outline, &box);
        if (box.yMax > box.yMin)
            face->inkTop = std::max(face->inkTop, box.yMax), face->inkBottom = std::min(face->inkBottom, box.yMin);
    }
    faces.push_back(std::move(face));
    return faces.back().get();
}

void ReleaseFace(Face *face)
{
    if (face == &builtIn || --face->users > 0) return;
    FT_Done_Face(face->ft);
    faces.erase(std::find_if(faces.begin(), faces.end(), [face](auto &f) { return f.get() == face; }));
}

void FreeFont(TextFont *font)
{
    FontInstance *inst = font->instance;
    if (inst->size) FT_Done_Size(inst->size);
    ReleaseFace(inst->face);
    delete inst;
    delete font;
}

int16_t Width16(int64_t w) { return int16_t(std::clamp<int64_t>(w, 0, INT16_MAX)); }

// Loads the glyph rendered one bit a pixel. Outlines are rendered as drawn: hinting for
// the pixel grid would move their ink off the unhinted advances, lift accents out of
// the cell and drop the serifs of small sizes.
bool LoadRendered(FT_Face ft, FT_UInt glyph)
{
    if (!FT_IS_SCALABLE(ft)) return FT_Load_Glyph(ft, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0;
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_HINTING) != 0) return false;
    // Features thinner than a pixel (an accent, the dot of an i) are kept at small sizes.
    FT_Outline &outline = ft->glyph->outline;
    outline.flags = (outline.flags & ~FT_OUTLINE_IGNORE_DROPOUTS) | FT_OUTLINE_SMART_DROPOUTS | FT_OUTLINE_INCLUDE_STUBS;
    return FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_MONO) == 0;
}

// Up to this height the ink of a scalable face is measured on its rendered glyphs;
// above it on their outlines, a row at most too many.
constexpr uint16_t kRenderedInkUpTo = 160;

// The rows the ink of the code page's glyphs takes above the baseline and below it at the
// size set: as a scalable face's glyphs render, as a strike's bitmaps stand.
void InkRows(const FontInstance *inst, uint16_t height, int &above, int &below)
{
    FT_Face ft = inst->face->ft;
    above = below = 0;
    for (int c = 1; c < 256; c++) {
        const FT_UInt glyph = inst->face->glyph[c];
        if (!glyph) continue;
        if (FT_IS_SCALABLE(ft) && height > kRenderedInkUpTo) {
            if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_HINTING) != 0 || ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
                continue;
            FT_BBox box;
            FT_Outline_Get_BBox(&ft->glyph->outline, &box);
            if (box.yMax <= box.yMin) continue;
            above = std::max(above, int((box.yMax + 63) >> 6));
            below = std::max(below, int(-(box.yMin >> 6)));
            continue;
        }
        if (!LoadRendered(ft, glyph) || ft->glyph->bitmap.rows == 0) continue;
        above = std::max(above, ft->glyph->bitmap_top);
        below = std::max(below, int(ft->glyph->bitmap.rows) - ft->glyph->bitmap_top);
    }
}

// Sets the instance's size on its face. Returns the rows above the baseline at the
// height, or 0 when the face cannot be set to it.
// The cell of height rows holds the ink of every glyph of the code page, so that no
// accent of a capital rises out of its line.
int SetSize(FontInstance *inst, uint16_t height)
{
    FT_Face ft = inst->face->ft;
    const double aspect = double(inst->aspectX) / double(inst->aspectY);
    if (!ft) {
        inst->scaledHere = height != kBuiltInHeight || inst->aspectX != inst->aspectY;
        inst->sy = double(height) / kBuiltInHeight;
        inst->sx = inst->sy * aspect;
        return int(std::lround(kBuiltInAscent * inst->sy));
    }
    if (FT_New_Size(ft, &inst->size) != 0 || FT_Activate_Size(inst->size) != 0) return 0;
    int above = 0, below = 0;
    if (FT_IS_SCALABLE(ft)) {
        // 1. The height spans the face's ascender and descender and the ink of its glyphs.
        const double top = std::max<double>(ft->ascender, inst->face->inkTop);
        const double bottom = std::min<double>(ft->descender, inst->face->inkBottom);
        if (top <= 0 || top - bottom <= 0 || ft->units_per_EM == 0) return 0;
        const double em = double(height) * ft->units_per_EM / (top - bottom);
        const int ascent = int(std::lround(height * top / (top - bottom)));
        // 2. Rounding to whole pixels may put a row of an accent out of the cell: the
        //    glyphs are then set a little lower, never narrower, so that the widths stay
        //    those of every other height of the face. The largest setting that fits is
        //    found by halving, down to a fifth lower.
        bool fits = true;
        auto setTo = [&](double emY) {
            FT_Size_RequestRec req{};
            req.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
            // FreeType sets no size below half a pixel.
            req.width = std::max<FT_Long>(32, FT_Long(std::llround(em * aspect * 64)));
            req.height = std::max<FT_Long>(32, FT_Long(std::llround(emY * 64)));
            if (FT_Request_Size(ft, &req) != 0) return false;
            InkRows(inst, height, above, below);
            fits = above + below <= height;
            return true;
        };
        if (!setTo(em)) return 0;
        if (!fits) {
            double low = em * 0.8, high = em;
            if (!setTo(low)) return 0;
            if (fits) {
                for (int i = 0; i < 6; i++) {
                    const double mid = (low + high) / 2;
                    if (!setTo(mid)) return 0;
                    (fits ? low : high) = mid;
                }
                if (!setTo(low)) return 0;
            }
        }
        if (!fits) return std::clamp(ascent, 1, int(height));
        return std::max(1, std::clamp(ascent, above, int(height) - below));
    }
    // The strike nearest in height, scaled to it.
    int best = 0;
    for (int i = 1; i < ft->num_fixed_sizes; i++)
        if (std::abs(ft->available_sizes[i].height - height) < std::abs(ft->available_sizes[best].height - height))
            best = i;
    if (FT_Select_Size(ft, best) != 0) return 0;
    InkRows(inst, height, above, below);
    int ascent = std::max(int((ft->size->metrics.ascender + 32) >> 6), above);
    int strike = ascent + std::max(int((-ft->size->metrics.descender + 32) >> 6), below);
    if (strike <= 0 || ascent <= 0) strike = ascent = ft->available_sizes[best].height;
    if (strike <= 0) return 0;
    inst->scaledHere = strike != height || inst->aspectX != inst->aspectY;
    inst->sy = double(height) / strike;
    inst->sx = inst->sy * aspect;
    return int(std::lround(ascent * inst->sy));
}

// The advance of each byte the face has a glyph for, in pixels; -1 for the others.
// A scalable face's advance is its outline's, unhinted: hinting for one pixel height
// widens or narrows the letters of small sizes by up to a tenth, which would part the
// screen from the larger rendering the layout measures on.
void Advances(FontInstance *inst, int64_t advance[256])
{
    FT_Face ft = inst->face->ft;
    advance[0] = -1;
    for (int c = 1; c < 256; c++) {
        advance[c] = -1;
        if (!ft) {
            if (c < kBuiltInFirst || c > kBuiltInLast || CodePageToUnicode(uint8_t(c)) == kNoCharacter) continue;
            inst->hasGlyph[c] = true;
            advance[c] = std::llround(kBuiltInWidth * inst->sx);
            continue;
        }
        const FT_UInt glyph = inst->face->glyph[c];
        if (!glyph) continue;
        if (FT_IS_SCALABLE(ft)) {
            if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_HINTING) != 0) continue;
            advance[c] = std::llround(double(ft->glyph->linearHoriAdvance) / 65536.0);
        } else {
            if (FT_Load_Glyph(ft, glyph, FT_LOAD_DEFAULT) != 0) continue;
            advance[c] = std::llround(double(ft->glyph->advance.x) * (inst->scaledHere ? inst->sx : 1.0) / 64.0);
        }
        inst->hasGlyph[c] = true;
    }
}

bool SameAspect(const TextFont *f, uint32_t ax, uint32_t ay)
{
    return uint64_t(f->instance->aspectX) * ay == uint64_t(ax) * f->instance->aspectY;
}

// Pixels of a source bitmap, scaled by the instance's factors when it scales them itself.
void PutScaled(CachedGlyph &g, const FontInstance *inst, int srcW, int srcH, int left, int top, int baselineRows,
               const auto &pixelAt)
{
    double sx = inst->scaledHere ? inst->sx : 1.0, sy = inst->scaledHere ? inst->sy : 1.0;
    int64_t w = srcW > 0 ? std::max<int64_t>(1, std::llround(srcW * sx)) : 0;
    int64_t h = srcH > 0 ? std::max<int64_t>(1, std::llround(srcH * sy)) : 0;
    if (w * h > kMaxGlyphPixels) return;
    g.present = true;
    g.pixels.assign(size_t(w * h), 0);
    for (int64_t y = 0; y < h; y++)
        for (int64_t x = 0; x < w; x++)
            g.pixels[size_t(y * w + x)] = pixelAt(int(std::min<int64_t>(srcW - 1, int64_t(x / sx))),
                                                  int(std::min<int64_t>(srcH - 1, int64_t(y / sy))));
    g.glyph.left = int16_t(std::llround(left * sx));
    g.glyph.top = int16_t(baselineRows - std::llround(top * sy));
    g.glyph.width = uint16_t(w);
    g.glyph.height = uint16_t(h);
    g.glyph.pixels = g.pixels.data();
}

void Render(TextFont *font, uint8_t c, CachedGlyph &g)
{
    FontInstance *inst = font->instance;
    const int aboveBaseline = font->baseline + 1;   // rows from the top to the baseline
    FT_Face ft = inst->face->ft;
    if (!ft) {
        const uint8_t *rows = kBuiltInGlyphs[c - kBuiltInFirst];
        PutScaled(g, inst, kBuiltInWidth, kBuiltInHeight, 0, kBuiltInAscent, aboveBaseline,
                  [rows](int x, int y) { return uint8_t((rows[y] >> (7 - x)) & 1); });
        return;
    }
    if (FT_Activate_Size(inst->size) != 0 || !LoadRendered(ft, inst->face->glyph[c])) return;
    const FT_Bitmap &bm = ft->glyph->bitmap;
    const bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
    PutScaled(g, inst, int(bm.width), int(bm.rows), ft->glyph->bitmap_left, ft->glyph->bitmap_top, aboveBaseline,
              [&bm, mono](int x, int y) {
                  const unsigned char *row = bm.buffer + ptrdiff_t(y) * bm.pitch;
                  return uint8_t(mono ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128);
              });
}

}  // namespace

TextFont *MakeFont(const FaceRef &ref, const char *name, uint16_t height, uint32_t aspectX, uint32_t aspectY)
{
    // 1. The face, and the font's sizing on it.
    if (height == 0 || height > kMaxFontHeight || aspectX == 0 || aspectY == 0) return nullptr;
    Face *face = LoadFace(ref);
    if (!face) return nullptr;
    face->users++;
    auto *font = new TextFont{};
    auto *inst = new FontInstance{};
    font->instance = inst;
    inst->face = face;
    inst->aspectX = aspectX;
    inst->aspectY = aspectY;
    int ascent = SetSize(inst, height);
    if (ascent <= 0) {
        FreeFont(font);
        return nullptr;
    }

    // 2. Height and baseline: the rows above the baseline end with the baseline's row.
    font->name = name;
    font->ySize = height;
    font->baseline = uint16_t(std::clamp(ascent, 1, int(height)) - 1);

    // 3. Advances by byte; proportional when they differ.
    int64_t advance[256];
    Advances(inst, advance);
    int lo = 256, hi = -1, first = -1;
    bool proportional = false;
    int64_t asciiSum = 0, asciiCount = 0, sum = 0, count = 0;
    for (int c = 1; c < 256; c++) {
        if (advance[c] < 0) continue;
        lo = std::min(lo, c);
        hi = std::max(hi, c);
        if (first < 0) first = c;
        else if (advance[c] != advance[first]) proportional = true;
        sum += advance[c];
        count++;
        if (c >= 32 && c < 127) asciiSum += advance[c], asciiCount++;
    }

    // 4. The nominal width: the advance of a fixed-width font, the mean advance of a
    //    proportional one's printable ASCII.
    int64_t nominal = first < 0 ? height / 2 : !proportional ? advance[first]
                                             : asciiCount ? (asciiSum + asciiCount / 2) / asciiCount
                                                          : (sum + count / 2) / count;
    font->xSize = uint16_t(std::clamp<int64_t>(nominal, 1, INT16_MAX));
    font->loChar = uint8_t(lo > 255 ? 1 : lo);
    font->hiChar = uint8_t(hi < 0 ? 0 : hi);
    for (int c = 0; c < 256; c++) {
        font->charKern[c] = 0;
        font->charSpace[c] = c == 0 ? 0 : advance[c] < 0 ? int16_t(font->xSize) : Width16(advance[c]);
    }

    // 5. Flags: designed when the face needed no scaling of ours.
    font->flags = uint8_t((proportional ? FPF_PROPORTIONAL : 0) | (inst->scaledHere ? 0 : FPF_DESIGNED));
    font->style = 0;
    return font;
}

TextFont *FindFont(const char *name, uint16_t height, uint32_t aspectX, uint32_t aspectY)
{
    for (TextFont *f : fonts)
        if (f->ySize == height && SameAspect(f, aspectX, aspectY) && Stricmp(f->name.c_str(), name) == 0) return f;
    return nullptr;
}

TextFont *FindNearestFont(const char *name, uint16_t height)
{
    TextFont *best = nullptr;
    for (TextFont *f : fonts)
        if (SameAspect(f, 1, 1) && Stricmp(f->name.c_str(), name) == 0 &&
            (!best || std::abs(f->ySize - height) < std::abs(best->ySize - height)))
            best = f;
    return best;
}

TextFont *LoadFont(const char *name, uint16_t height, uint32_t aspectX, uint32_t aspectY, uint8_t flag)
{
    for (const FaceRef &ref : FacesForFont(name, height))
        if (TextFont *f = MakeFont(ref, name, height, aspectX, aspectY)) {
            f->flags |= flag;
            fonts.push_back(f);
            return f;
        }
    return nullptr;
}

TextFont *RomFont()
{
    if (TextFont *f = FindFont("topaz.font", 8, 1, 1)) return f;
    return LoadFont("topaz.font", 8, 1, 1, FPF_ROMFONT);   // the built-in font always serves
}

void ExpungeUnusedFonts()
{
    std::vector<TextFont *> kept;
    for (TextFont *f : fonts) {
        if (f->accessors == 0) FreeFont(f);
        else kept.push_back(f);
    }
    fonts.swap(kept);
}

const FontGlyph *GlyphOf(TextFont *font, uint8_t c)
{
    FontInstance *inst = font->instance;
    if (!inst->hasGlyph[c]) return nullptr;
    if (!inst->glyphs) inst->glyphs = std::make_unique<CachedGlyph[]>(256);
    CachedGlyph &g = inst->glyphs[c];
    if (!g.rendered) {
        g.rendered = true;
        Render(font, c, g);
    }
    return g.present ? &g.glyph : nullptr;
}
