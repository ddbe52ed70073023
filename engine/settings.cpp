// Codecs of the document settings blocks, and the paper sizes.
#include "engine/settings.h"

#include <algorithm>
#include <cstring>
#include <utility>

const MUNIT paper_sizes[6][2] = {
    {125858, 178583}, {178583, 252567}, {252567, 357165}, {154772, 218551}, {183600, 237600}, {183600, 302400},
};

uint32_t PaperFormatOfSize(MUNIT width, MUNIT height)
{
    for (uint32_t f = 0; f < 6; f++)
        if (paper_sizes[f][0] == width && paper_sizes[f][1] == height) return f;
    return PAPER_USER;
}

uint32_t PaperFormatOfPage(const PageSize &p)
{
    return p.landscape ? PaperFormatOfSize(p.height, p.width) : PaperFormatOfSize(p.width, p.height);
}

// Each Get first checks that the whole image is there, so a short image leaves the
// record as it was and consumes nothing.

void PutPageSize(ByteWriter &w, const PageSize &p) { PageSizeFields(w, p); }
bool GetPageSize(ByteReader &r, PageSize &p) { return r.Whole(PAGESIZE_BYTES, [&] { PageSizeFields(r, p); }); }

void PutPageLayout(ByteWriter &w, const PageLayout &p) { PageLayoutFields(w, p); }
bool GetPageLayout(ByteReader &r, PageLayout &p)
{
    return r.Whole(PAGELAYOUT_BYTES, [&] { PageLayoutFields(r, p); });
}

void PutViewOptions(ByteWriter &w, const ViewOptions &v) { ViewOptionsFields(w, v); }
bool GetViewOptions(ByteReader &r, ViewOptions &v)
{
    return r.Whole(VIEWOPTIONS_BYTES, [&] { ViewOptionsFields(r, v); });
}

void PutDisplaySettings(ByteWriter &w, const DisplaySettings &d) { DisplaySettingsFields(w, d); }
bool GetDisplaySettings(ByteReader &r, DisplaySettings &d)
{
    return r.Whole(DISPLAYSETTINGS_BYTES, [&] { DisplaySettingsFields(r, d); });
}

void PutItemFormats(ByteWriter &w, const ItemFormats &f) { ItemFormatsFields(w, f); }
bool GetItemFormats(ByteReader &r, ItemFormats &f)
{
    return r.Whole(ITEMFORMATS_BYTES, [&] { ItemFormatsFields(r, f); });
}

void PutTabSettings(ByteWriter &w, const TabSettings &t) { TabSettingsFields(w, t); }
bool GetTabSettings(ByteReader &r, TabSettings &t)
{
    return r.Whole(TABSETTINGS_BYTES, [&] { TabSettingsFields(r, t); });
}

void PutIndexSettings(ByteWriter &w, const IndexSettings &s) { IndexSettingsFields(w, s); }
bool GetIndexSettings(ByteReader &r, IndexSettings &s)
{
    return r.Whole(INDEXSETTINGS_BYTES, [&] { IndexSettingsFields(r, s); });
}

void PutNumberFormat(ByteWriter &w, const NumberFormat &n) { NumberFormatFields(w, n); }
bool GetNumberFormat(ByteReader &r, NumberFormat &n)
{
    return r.Whole(NUMBERFORMAT_BYTES, [&] {
        NumberFormatFields(r, n);
        n.restartStyle = nullptr;
    });
}

void PutColorEntry(ByteWriter &w, const ColorEntry &c) { ColorEntryFields(w, c); }
bool GetColorEntry(ByteReader &r, ColorEntry &c)
{
    return r.Whole(COLORENTRY_BYTES, [&] { ColorEntryFields(r, c); });
}

namespace {

constexpr MUNIT kMinPageSide = 21600, kMaxPageSide = 518400;   // 1 and 24 inches
constexpr MUNIT kMinText = 10800;                              // text width or height left free
constexpr MUNIT kMinHeaderRoom = 3600;                         // between header and text
constexpr MUNIT kMinTab = 2700, kMaxTab = 43200;
constexpr uint16_t kMinRes = 40, kMaxRes = 160, kStdHRes = 80, kStdVRes = 72;

// Sets field to value and notes the change.
template <typename T, typename V>
void Set(T &field, V value, bool &changed)
{
    if (field != T(value)) {
        field = T(value);
        changed = true;
    }
}

template <typename T>
void Clamp(T &field, T lo, T hi, bool &changed)
{
    if (field < lo) Set(field, lo, changed);
    else if (field > hi) Set(field, hi, changed);
}

// A stored length with the top bit set is a negative number that a dialog would
// have raised to 0; limits then work in 64 bits so that nothing wraps.
int64_t Length(MUNIT v) { return int32_t(v) < 0 ? 0 : int64_t(v); }

void HoldLength(MUNIT &field, int64_t max, bool &changed)
{
    int64_t v = std::min(Length(field), std::max<int64_t>(max, 0));
    Set(field, MUNIT(v), changed);
}

}  // namespace

bool LimitPageSize(PageSize &p)
{
    bool changed = false;
    // 1. The orientation is a switch.
    if (p.landscape > 1) Set(p.landscape, 1, changed);
    // 2. A listed format takes its table size, exchanged in landscape.
    if (p.format < PAPER_USER) {
        MUNIT w = paper_sizes[p.format][0], h = paper_sizes[p.format][1];
        if (p.landscape) std::swap(w, h);
        Set(p.width, w, changed);
        Set(p.height, h, changed);
        return changed;
    }
    // 3. An own size is held to 1 .. 24 inches each way.
    Clamp(p.width, kMinPageSide, kMaxPageSide, changed);
    Clamp(p.height, kMinPageSide, kMaxPageSide, changed);
    // 4. An unknown format is read from the sizes.
    if (p.format > PAPER_USER) Set(p.format, PaperFormatOfPage(p), changed);
    return changed;
}

bool LimitPageLayout(PageLayout &l, const PageSize &page)
{
    bool changed = false;
    const int64_t pw = page.width, ph = page.height;
    // 1. Margins, each against the page and the opposite margin already held.
    HoldLength(l.left, pw - kMinText, changed);
    HoldLength(l.right, pw - kMinText - int64_t(l.left), changed);
    HoldLength(l.top, ph - kMinText, changed);
    HoldLength(l.bottom, ph - kMinText - int64_t(l.top), changed);
    // 2. Header and footer distances leave room above and below the text; a
    //    margin too small for that room leaves no distance at all.
    HoldLength(l.headerDist, int64_t(l.top) < kMinHeaderRoom ? 0 : int64_t(l.top) - kMinHeaderRoom, changed);
    HoldLength(l.footerDist, int64_t(l.bottom) < kMinHeaderRoom ? 0 : int64_t(l.bottom) - kMinHeaderRoom, changed);
    return changed;
}

bool LimitDisplaySettings(DisplaySettings &d)
{
    bool changed = false;
    // 1. Resolutions: outside 40 .. 160 pixels per inch the standard value.
    //    The horizontal one is kept times 8 (format units per inch).
    uint16_t h = d.hres8 / 8;
    if (h < kMinRes || h > kMaxRes) Set(d.hres8, kStdHRes * 8, changed);
    if (d.vres < kMinRes || d.vres > kMaxRes) Set(d.vres, kStdVRes, changed);
    // 2. Choices out of range take their defaults.
    if (d.measure > 2) Set(d.measure, 0, changed);
    if (d.paperPen > 3) Set(d.paperPen, 2, changed);
    if (d.pictureMemory < -1 || d.pictureMemory > 1) Set(d.pictureMemory, 0, changed);
    return changed;
}

bool LimitItemFormats(ItemFormats &f)
{
    bool changed = false;
    // 1. A negative first page number becomes 1.
    if (f.firstPage < 0) Set(f.firstPage, 1, changed);
    // 2. Choices out of range take their defaults.
    if (f.pageStyle > 4) Set(f.pageStyle, 0, changed);
    if (f.dateFormat > 2) Set(f.dateFormat, 1, changed);
    if (f.timeFormat > 2) Set(f.timeFormat, 1, changed);
    // 3. The user formats are terminated within their fields.
    if (strnlen(f.userDate, sizeof f.userDate) == sizeof f.userDate) Set(f.userDate[sizeof f.userDate - 1], 0, changed);
    if (strnlen(f.userTime, sizeof f.userTime) == sizeof f.userTime) Set(f.userTime[sizeof f.userTime - 1], 0, changed);
    return changed;
}

bool LimitTabSettings(TabSettings &t)
{
    bool changed = false;
    // 1. The default tab distance; 0 would make every tab position the same.
    Clamp(t.distance, kMinTab, kMaxTab, changed);
    // 2. Ruler mode 1 tab stops or 2 column lines; the separator 0 comma, else full stop.
    if (t.rulerMode != 1 && t.rulerMode != 2) Set(t.rulerMode, 1, changed);
    if (t.decimalPoint > 1) Set(t.decimalPoint, 1, changed);
    return changed;
}

bool LimitIndexSettings(IndexSettings &s)
{
    bool changed = false;
    if (s.percent < 25 || s.percent > 100) Set(s.percent, 70, changed);
    return changed;
}
