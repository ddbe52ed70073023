// settings.h: the document settings blocks. Each exists once in Prefs and once
// in every document; their stored images (native chunks, preferences file) are
// big-endian with the sizes given beside each record.
#pragma once
#include <cstdint>

#include "engine/codec.h"

typedef uint32_t MUNIT;   // 1/21600 inch; a point is 300
constexpr MUNIT MUNIT_INCH = 21600;
constexpr MUNIT MUNIT_POINT = 300;
constexpr MUNIT MUNIT_CM = 8504;
constexpr MUNIT MUNIT_MM = 850;
constexpr MUNIT MUNIT_EIGHTH_INCH = 2700;

enum PaperFormat : uint32_t { PAPER_A5, PAPER_A4, PAPER_A3, PAPER_B5, PAPER_LETTER, PAPER_LEGAL, PAPER_USER };

struct PageSize {            // 14 bytes, chunk PAGE
    uint32_t format;         // PaperFormat
    MUNIT width;             // as printed, landscape applied
    MUNIT height;            // also the page pitch of continuous y values
    uint16_t landscape;
};

struct PageLayout {          // 38 bytes, chunk "LAY "
    MUNIT left, top, right, bottom;
    uint32_t reserved;
    uint16_t mirrored;       // left and right exchange on alternate pages
    uint16_t firstRight;     // first page is right-hand; in a working layout: margins unexchanged
    uint16_t noFirstHeader;  // no header and footer on the first page
    MUNIT headerDist;        // from the page's top edge
    MUNIT footerDist;        // from the page's bottom edge
    uint16_t cycleHeader, cycleFooter;
};

struct ViewOptions {         // 16 bytes, chunk PREF
    uint16_t showCodes, showMargins, showPictures, showHeader, showFooter;
    uint16_t horizRuler, vertRuler, insertMode;
};

struct DisplaySettings {     // 16 bytes, chunk DISP
    uint16_t hres8;          // horizontal resolution x 8 (format units per inch at 100 %)
    uint16_t vres;           // pixels per inch
    uint32_t measure;        // 0 from the locale, 1 centimetres, 2 inches
    uint16_t paperPen;       // 0 background, 1 black, 2 white, 3 blue
    uint16_t redrawText, redrawGraphics;
    int16_t pictureMemory;   // -1 nothing kept, 0 pictures, 1 pictures and previews
};

struct ItemFormats {         // 82 bytes, chunk ITEM
    uint32_t pageStyle;      // 0 decimal, 1 roman, 2 upper roman, 3 letters, 4 upper letters
    int32_t firstPage;
    uint32_t dateFormat;     // 0 long, 1 short, 2 user
    char userDate[32];
    uint32_t timeFormat;
    char userTime[32];
    uint16_t reserved;
};

struct TabSettings {         // 12 bytes, chunk "TAB "
    MUNIT distance;          // default tab distance
    uint16_t rulerMode;      // 1 tab stops, 2 column lines
    uint32_t decimalPoint;   // 1 full stop, 0 comma
    uint16_t fromLocale;     // take the separator from the locale at creation
};

struct IndexSettings {       // 4 bytes, chunk INDX
    uint16_t percent;        // reduced font size 25..100
    uint16_t shiftOnly;
};

struct NamedParaStyle;

struct NumberFormat {        // 14 bytes, chunk NUMF
    uint32_t kind;           // 0 decimal, 1 roman, 2 upper roman, 3 letters, 4 upper letters, 5 none
    uint32_t start;
    uint8_t prefix, suffix;
    // Which paragraphs restart the count: 0 any other named style (and those
    // without one), -1 none, n >= 1 the n-th named style (1-based) as files hold it.
    // In memory restart keeps the choice and, when >= 1, restartStyle names the
    // style, which decides; one not resolved (null) restarts as 0 does.
    int32_t restart;
    NamedParaStyle *restartStyle;
};

struct ColorEntry {          // 8 bytes; a list ends with pen -1
    int16_t pen, red, green, blue;
};

enum : uint32_t {
    PAGESIZE_BYTES = 14, PAGELAYOUT_BYTES = 38, VIEWOPTIONS_BYTES = 16, DISPLAYSETTINGS_BYTES = 16,
    ITEMFORMATS_BYTES = 82, TABSETTINGS_BYTES = 12, INDEXSETTINGS_BYTES = 4, NUMBERFORMAT_BYTES = 14,
    COLORENTRY_BYTES = 8,
};

// Paper sizes in portrait, MUNIT, indexed by PaperFormat (user-defined has none).
extern const MUNIT paper_sizes[6][2];
// The format whose portrait size is exactly width x height, else PAPER_USER.
uint32_t PaperFormatOfSize(MUNIT width, MUNIT height);

// The stored fields of each block in file order: one list for writing and reading
// (engine/codec.h).

template <class IO, class R> void PageSizeFields(IO &io, R &p)
{
    io.F32(p.format);
    io.F32(p.width);
    io.F32(p.height);
    io.F16(p.landscape);
}

template <class IO, class R> void PageLayoutFields(IO &io, R &p)
{
    io.F32(p.left);
    io.F32(p.top);
    io.F32(p.right);
    io.F32(p.bottom);
    io.F32(p.reserved);
    io.F16(p.mirrored);
    io.F16(p.firstRight);
    io.F16(p.noFirstHeader);
    io.F32(p.headerDist);
    io.F32(p.footerDist);
    io.F16(p.cycleHeader);
    io.F16(p.cycleFooter);
}

template <class IO, class R> void ViewOptionsFields(IO &io, R &v)
{
    io.F16(v.showCodes);
    io.F16(v.showMargins);
    io.F16(v.showPictures);
    io.F16(v.showHeader);
    io.F16(v.showFooter);
    io.F16(v.horizRuler);
    io.F16(v.vertRuler);
    io.F16(v.insertMode);
}

template <class IO, class R> void DisplaySettingsFields(IO &io, R &d)
{
    io.F16(d.hres8);
    io.F16(d.vres);
    io.F32(d.measure);
    io.F16(d.paperPen);
    io.F16(d.redrawText);
    io.F16(d.redrawGraphics);
    io.F16(d.pictureMemory);
}

template <class IO, class R> void ItemFormatsFields(IO &io, R &f)
{
    io.F32(f.pageStyle);
    io.F32(f.firstPage);
    io.F32(f.dateFormat);
    io.Text(f.userDate, sizeof f.userDate);
    io.F32(f.timeFormat);
    io.Text(f.userTime, sizeof f.userTime);
    io.F16(f.reserved);
}

template <class IO, class R> void TabSettingsFields(IO &io, R &t)
{
    io.F32(t.distance);
    io.F16(t.rulerMode);
    io.F32(t.decimalPoint);
    io.F16(t.fromLocale);
}

template <class IO, class R> void IndexSettingsFields(IO &io, R &s)
{
    io.F16(s.percent);
    io.F16(s.shiftOnly);
}

// The restart style travels as its number; the caller resolves restartStyle.
template <class IO, class R> void NumberFormatFields(IO &io, R &n)
{
    io.F32(n.kind);
    io.F32(n.start);
    io.F8(n.prefix);
    io.F8(n.suffix);
    io.F32(n.restart);
}

template <class IO, class R> void ColorEntryFields(IO &io, R &c)
{
    io.F16(c.pen);
    io.F16(c.red);
    io.F16(c.green);
    io.F16(c.blue);
}

// Codecs: Put writes the stored image; Get reads it and returns false when the
// image is short, the record then unchanged.
void PutPageSize(ByteWriter &w, const PageSize &p);
bool GetPageSize(ByteReader &r, PageSize &p);
void PutPageLayout(ByteWriter &w, const PageLayout &p);
bool GetPageLayout(ByteReader &r, PageLayout &p);
void PutViewOptions(ByteWriter &w, const ViewOptions &v);
bool GetViewOptions(ByteReader &r, ViewOptions &v);
void PutDisplaySettings(ByteWriter &w, const DisplaySettings &d);
bool GetDisplaySettings(ByteReader &r, DisplaySettings &d);
void PutItemFormats(ByteWriter &w, const ItemFormats &f);
bool GetItemFormats(ByteReader &r, ItemFormats &f);
void PutTabSettings(ByteWriter &w, const TabSettings &t);
bool GetTabSettings(ByteReader &r, TabSettings &t);
void PutIndexSettings(ByteWriter &w, const IndexSettings &s);
bool GetIndexSettings(ByteReader &r, IndexSettings &s);
void PutNumberFormat(ByteWriter &w, const NumberFormat &n);
bool GetNumberFormat(ByteReader &r, NumberFormat &n);
void PutColorEntry(ByteWriter &w, const ColorEntry &c);
bool GetColorEntry(ByteReader &r, ColorEntry &c);

// The limits the settings dialogs apply on OK, also applied to blocks read from
// files. Each returns true when it had to change a value (the dialogs beep then).
// A listed paper format takes its size (exchanged in landscape); an own size is
// held to 1 .. 24 inches; an unknown format becomes the one the sizes match.
bool LimitPageSize(PageSize &p);
// Margins and header/footer distances against the page they lie on.
bool LimitPageLayout(PageLayout &l, const PageSize &page);
// Resolutions outside 40 .. 160 become 80 x 72; unknown choices their defaults.
bool LimitDisplaySettings(DisplaySettings &d);
bool LimitItemFormats(ItemFormats &f);
// The default tab distance is held to 2700 .. 43200 MUNIT.
bool LimitTabSettings(TabSettings &t);
// A percent outside 25 .. 100 becomes 70.
bool LimitIndexSettings(IndexSettings &s);
// The format of a page block from its sizes: the stored sizes are compared in
// portrait, so a landscape page is looked up with its sizes exchanged.
uint32_t PaperFormatOfPage(const PageSize &p);
