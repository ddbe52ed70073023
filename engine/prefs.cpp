// The preferences record: its stored image, the built-in defaults, the return to
// them, and bringing the running program in line with changed settings.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/prefs.h"

#include "engine/messages.h"
#include "engine/stylecodec.h"
#include "platform/codepage.h"
#include "platform/utility.h"

PrefsRecord Prefs, OldPrefs;

namespace {

// ---------------------------------------------------------------- defaults

constexpr uint16_t kDefaultFontSize = 10;
constexpr int kLastAutoCorrectSlot = AUTOCORRECT_SLOTS - 1;   // always stays empty

const int16_t kDefaultToolbar[] = {1,  2,  3,  4,  -2, 5,  6,  7,  48, -2, 8,  -1, 9,  -2, 13, -2,
                                   19, -1, 22, -2, 23, 24, -2, 28, -1, 31, 32, 33, -1, 34, 35};
constexpr uint16_t kDefaultToolbarGadgets = 35;

// Copies a text that is known to fit.
void CopyText(char *dst, size_t size, const std::string &text)
{
    size_t n = std::min(text.size(), size - 1);
    std::memcpy(dst, text.data(), n);
    dst[n] = 0;
}

void DefaultToolbar(ToolBarPrefs &t)
{
    t.count = uint16_t(std::size(kDefaultToolbar));
    t.gadgetCount = kDefaultToolbarGadgets;
    std::fill(std::begin(t.entries), std::end(t.entries), 0);
    std::copy(std::begin(kDefaultToolbar), std::end(kDefaultToolbar), t.entries);
}

PrefsRecord MakeDefaults()
{
    PrefsRecord d{};
    d.viewOptions = {0, 1, 1, 1, 1, 1, 1, 1};
    d.KeyboardLayout = 0;

    // The default font's name stays empty: it is filled from the messages.
    d.DefaultFont.desc.ysize = kDefaultFontSize;
    d.DefaultFont.desc.flags = FPF_DISKFONT;

    ParaStyle &ps = d.DefaultParaStyle;
    ps.firstIndent = 27000;
    ps.leftIndent = ps.rightIndent = 16200;
    for (TabStop &t : ps.tabs) t.lineWidth = -1;
    ps.alignment = ALIGN_LEFT;
    ps.hyphenate = 1;
    ps.defaultRun.colour = 1;
    for (int16_t &b : ps.border) b = -1;

    d.pageLayout = {5400, 21600, 5400, 21600, 0, 0, 1, 0, 10800, 10800, 0, 0};
    d.pageSize = {PAPER_A4, paper_sizes[PAPER_A4][0], paper_sizes[PAPER_A4][1], 0};
    d.display = {640, 72, 0, 2, 0, 0, 0};
    d.items.pageStyle = 0;
    d.items.firstPage = 1;
    d.items.dateFormat = 1;
    d.items.timeFormat = 1;
    d.items.reserved = 1;
    d.tabs = {10800, 1, 1, 1};

    GeneralPrefs &g = d.general;
    g.BlinkTicks = 4;
    CopyText(g.HelpFileName, sizeof g.HelpFileName, "QVEditor.HELP");
    g.CzechCaseRule = 1;
    g.QuickBlockDelete = 1;
    g.ScreenFontSize = kDefaultFontSize;
    g.OwnFontWindow = 1;
    g.UseDataTypes = 1;
    g.ContextMenuStyle = 2;
    g.UndoActive = 1;

    LocalePrefs &l = d.locale;
    l.FollowLocale = 1;
    CopyText(l.LanguageName, sizeof l.LanguageName, Utf8ToCodePage("čeština"));
    l.CountrySwitch = 1;
    CopyText(l.CountryName, sizeof l.CountryName, Utf8ToCodePage("česká_republika"));
    l.ClipCodePage = 1;

    FilePrefs &f = d.file;
    f.BackupOn = 1;
    f.TempInT = 1;
    f.AutoSaveMinutes = 20;
    f.SavePictures = 1;
    f.RtfSizeFactor = 11560;
    f.ImportCodePage = f.ExportCodePage = 8;

    d.screenMode = {0x8000, 640, 256, 3, 1, 1};
    const ColorEntry palette[] = {{0, 10, 10, 10}, {1, 0, 0, 0},   {2, 15, 15, 15}, {3, 2, 8, 14},
                                  {4, 12, 12, 12}, {5, 4, 14, 4},  {6, 14, 4, 4},   {7, 15, 14, 4},
                                  {-1, 0, 0, 0}};
    std::copy(std::begin(palette), std::end(palette), d.ScreenPalette);

    d.speller.suggestSpeed = 3;
    d.speller.engineMemory = 65536;
    d.speller.hyphenMinChars = 2;

    PrintSettings &p = d.print;
    p.manualFeed = 1;
    p.pages = 1;
    p.firstPage = p.lastPage = 1;
    p.copies = 1;
    p.frontToBack = 1;
    p.collate = 1;
    p.formFeed = 1;
    p.printPictures = 1;
    p.threshold = 8;
    p.density = 7;
    p.borderLeft = p.borderRight = 5400;
    p.borderTop = p.borderBottom = 3600;
    p.codePage = 1;
    p.linesPerInch = 1;

    for (RequesterBox &b : d.RequesterBoxes) b = {30, 20, 320, 195};

    // Each pair: the wrong word, the byte 0xBB, the right text.
    const char *pairs[] = {"cc»©", "rr»®", "qve»RI Deradu", "obvzláště»obzvláště"};
    for (size_t i = 0; i < std::size(pairs); i++)
        CopyText(d.AutoCorrectList[i], AUTOCORRECT_BYTES, Utf8ToCodePage(pairs[i]));
    d.AutoCorrectOn = 0;

    d.indexSettings = {70, 0};
    DefaultToolbar(d.toolbar);
    // No window has a gadget list yet; the toolbar builder fills the map.
    std::fill(std::begin(d.toolbar.slotMap), std::end(d.toolbar.slotMap), -1);
    d.numberFormat = {0, 1, 0, '.', 0, nullptr};
    d.FillTextPen = 1;
    return d;
}

const PrefsRecord &BuiltInDefaults()
{
    static const PrefsRecord defaults = MakeDefaults();
    return defaults;
}

// ---------------------------------------------------------------- limits

template <typename T, typename V>
void Within(T &field, V lo, V hi, V fallback)
{
    if (field < T(lo) || field > T(hi)) field = T(fallback);
}

// Pixels at 100 % of a vertical length, as the dialogs show it.
int64_t VerticalPixels(int64_t length, uint16_t vres) { return (length * vres + MUNIT_INCH / 2) / MUNIT_INCH; }

// A space before or after: up to 4 empty lines, or whole points up to 72.
bool ParagraphSpaceValid(uint16_t v) { return v <= 4 || (v % 300 == 0 && v <= 72 * 300); }

// The style as the paragraph, line-height and leading dialogs would let it be:
// the page, its layout and the vertical resolution give the limits.
void LimitParaStyle(ParaStyle &s, const PageSize &page, const PageLayout &layout, uint16_t vres)
{
    Within(s.alignment, 1u, 4u, uint32_t(ALIGN_LEFT));
    Within(s.spacing, 0u, 2u, 0u);

    // Indents leave the text 1.5 inch; one stored below 0 (top bit set) is 0.
    const int64_t width = std::max<int64_t>(int64_t(page.width) - layout.left - layout.right, 10800);
    const int64_t lim = width - 10800;
    for (MUNIT *indent : {&s.firstIndent, &s.leftIndent, &s.rightIndent})
        if (int32_t(*indent) < 0) *indent = 0;
    s.firstIndent = MUNIT(std::min<int64_t>(s.firstIndent, lim));
    s.leftIndent = MUNIT(std::min<int64_t>(s.leftIndent, lim));
    s.rightIndent = MUNIT(std::min<int64_t>(s.rightIndent, lim - std::max(s.firstIndent, s.leftIndent)));

    if (!ParagraphSpaceValid(s.spaceBefore)) s.spaceBefore = 0;
    if (!ParagraphSpaceValid(s.spaceAfter)) s.spaceAfter = 0;
    Within(s.fixedHeight, 0, 1, 0);

    // A fixed line height of 1 pixel up to a third of the text height (at most
    // 320 pixels), else 12 pixels; extra leading below that third, else none.
    const int64_t textHeight = int64_t(page.height) - layout.top - layout.bottom;
    const int64_t hmax = std::min<int64_t>(VerticalPixels(std::max<int64_t>(textHeight, 0), vres) / 3, 320);
    const int64_t height = VerticalPixels(s.lineHeight, vres);
    if (height < 1 || height > hmax) s.lineHeight = s.fixedHeight ? MUNIT(12 * MUNIT_INCH / vres) : 0;
    if (VerticalPixels(s.leading, vres) >= hmax) s.leading = 0;

    for (TabStop &t : s.tabs) {
        if (t.tabKind > 4) t.tabKind = 0;
        if (t.lineWidth < -1) t.lineWidth = -1;
    }
    for (int16_t &b : s.border)
        if (b < -1) b = -1;
    if (s.defaultRun.position > POS_SUBSCRIPT) s.defaultRun.position = POS_NORMAL;
    if (s.defaultRun.colour > 255) s.defaultRun.colour = 1;
}

// A list of pens ends at the first entry whose pen is not a pen of a screen of at
// most 8 planes, and always within the 258 entries; guns are 4 bits.
void LimitPalette(ColorEntry *entries)
{
    int i = 0;
    for (; i < PALETTE_ENTRIES; i++) {
        ColorEntry &c = entries[i];
        if (c.pen < 0 || c.pen > 255) break;
        for (int16_t *gun : {&c.red, &c.green, &c.blue}) *gun = std::clamp<int16_t>(*gun, 0, 15);
    }
    entries[std::min(i, PALETTE_ENTRIES - 1)].pen = -1;
}

bool ToolbarEntryValid(int16_t e) { return e == -1 || e == -2 || (e >= 1 && e <= 69 && (e < 36 || e > 44)); }

void LimitToolbar(ToolBarPrefs &t)
{
    bool valid = t.count <= std::size(t.entries);
    for (int i = 0; valid && i < t.count; i++) valid = ToolbarEntryValid(t.entries[i]);
    if (!valid) DefaultToolbar(t);
    if (t.gadgetCount > 64) t.gadgetCount = kDefaultToolbarGadgets;
    for (int16_t &m : t.slotMap)
        if (m < -1 || m > 63) m = -1;
}

bool PrintCodePage(uint32_t c) { return c <= 3 || c == 5 || c == 6; }

// The limits the dialogs apply, for an image read from a file.
void LimitPrefs(PrefsRecord &p)
{
    if (p.KeyboardLayout > 3) p.KeyboardLayout = 0;
    Within(p.DefaultFont.desc.ysize, kMinFontSize, kMaxFontSize, kDefaultFontSize);
    LimitPageSize(p.pageSize);
    LimitPageLayout(p.pageLayout, p.pageSize);
    LimitDisplaySettings(p.display);
    LimitParaStyle(p.DefaultParaStyle, p.pageSize, p.pageLayout, p.display.vres);
    LimitItemFormats(p.items);
    LimitTabSettings(p.tabs);
    LimitIndexSettings(p.indexSettings);

    GeneralPrefs &g = p.general;
    Within(g.ScreenFontSize, kMinFontSize, kMaxFontSize, kDefaultFontSize);
    Within(g.CursorKeyScheme, 0, 4, 0);
    Within(g.ContextMenuStyle, 0, 2, 2);

    if (p.locale.ClipCodePage != 1 && p.locale.ClipCodePage != 5 && p.locale.ClipCodePage != 6)
        p.locale.ClipCodePage = 1;

    FilePrefs &f = p.file;
    if (int16_t(f.AutoSaveMinutes) <= 0) f.AutoSaveMinutes = 5;
    Within(f.RtfSizeFactor, 7500u, 12500u, 11560u);
    Within(f.ImportCodePage, 0u, 8u, 8u);
    Within(f.ExportCodePage, 0u, 8u, 8u);

    // The screen is never narrower than 640 or lower than 200 pixels; its depth
    // sets how many pens the palette covers.
    ScreenMode &m = p.screenMode;
    m.DisplayWidth = std::max<uint32_t>(m.DisplayWidth, 640);
    m.DisplayHeight = std::max<uint32_t>(m.DisplayHeight, 200);
    Within(m.DisplayDepth, 1, 8, 3);
    LimitPalette(p.ScreenPalette);

    SpellerPrefs &s = p.speller;
    Within(s.suggestSpeed, 0, 4, 3);
    s.engineMemory = std::clamp<uint32_t>(s.engineMemory, 65536, 655360) / 1024 * 1024;
    Within(s.hyphenMinChars, 1, 3, 2);
    Within(s.markPen, 0, 7, 0);

    PrintSettings &pr = p.print;
    Within(pr.mode, 0, 1, 0);
    Within(pr.pages, 1, 3, 1);
    pr.firstPage = std::max<uint32_t>(pr.firstPage, 1);
    pr.lastPage = std::max(pr.lastPage, pr.firstPage);
    pr.copies = std::max<uint16_t>(pr.copies, 1);
    Within(pr.shading, 0, 3, 0);
    Within(pr.threshold, 1, 15, 8);
    Within(pr.dithering, 0, 2, 0);
    Within(pr.density, 1, 7, 7);
    if (!PrintCodePage(pr.codePage)) pr.codePage = 1;
    Within(pr.symbolSet, 0u, 3u, 0u);
    Within(pr.linesPerInch, 1, 3, 1);

    p.LastDrawer[kLastDrawerChars] = 0;
    p.LastPattern[kLastPatternChars] = 0;
    std::memset(p.AutoCorrectList[kLastAutoCorrectSlot], 0, AUTOCORRECT_BYTES);

    LimitToolbar(p.toolbar);
    if (p.FillTextPen != 1 && p.FillTextPen != 2) p.FillTextPen = 1;
}

}  // namespace

const PrefsRecord &PrefsDefaults = BuiltInDefaults();

// ---------------------------------------------------------------- block codecs

void PutGeneralPrefs(ByteWriter &w, const GeneralPrefs &g)
{
    w.U16(g.BlinkTicks);
    w.U16(g.HelpInMemory);
    w.Text(g.HelpFileName, sizeof g.HelpFileName);
    w.U16(g.CzechCaseRule);
    w.U16(g.SpellerAtStart);
    w.U16(g.CloseWorkbench);
    w.U16(g.QuickBlockDelete);
    w.Text(g.ScreenFontName, sizeof g.ScreenFontName);
    w.U16(g.ScreenFontSize);
    w.U16(g.CursorKeyScheme);
    w.U16(g.OwnFontWindow);
    w.U16(g.UseDataTypes);
    w.U16(g.ContextMenuStyle);
    w.U16(g.SaveGfxMemory);
    w.U16(g.UndoActive);
}

bool GetGeneralPrefs(ByteReader &r, GeneralPrefs &g)
{
    if (!r.Has(GENERALPREFS_BYTES)) return false;
    g.BlinkTicks = uint16_t(r.U16());
    g.HelpInMemory = uint16_t(r.U16());
    r.Text(g.HelpFileName, sizeof g.HelpFileName);
    g.CzechCaseRule = uint16_t(r.U16());
    g.SpellerAtStart = uint16_t(r.U16());
    g.CloseWorkbench = uint16_t(r.U16());
    g.QuickBlockDelete = uint16_t(r.U16());
    r.Text(g.ScreenFontName, sizeof g.ScreenFontName);
    g.ScreenFontSize = uint16_t(r.U16());
    g.CursorKeyScheme = uint16_t(r.U16());
    g.OwnFontWindow = uint16_t(r.U16());
    g.UseDataTypes = uint16_t(r.U16());
    g.ContextMenuStyle = uint16_t(r.U16());
    g.SaveGfxMemory = uint16_t(r.U16());
    g.UndoActive = uint16_t(r.U16());
    return true;
}

void PutLocalePrefs(ByteWriter &w, const LocalePrefs &l)
{
    w.U16(l.FollowLocale);
    w.Text(l.LanguageName, sizeof l.LanguageName);
    w.U16(l.CountrySwitch);
    w.Text(l.CountryName, sizeof l.CountryName);
    w.U32(l.ClipCodePage);
}

bool GetLocalePrefs(ByteReader &r, LocalePrefs &l)
{
    if (!r.Has(LOCALEPREFS_BYTES)) return false;
    l.FollowLocale = uint16_t(r.U16());
    r.Text(l.LanguageName, sizeof l.LanguageName);
    l.CountrySwitch = uint16_t(r.U16());
    r.Text(l.CountryName, sizeof l.CountryName);
    l.ClipCodePage = r.U32();
    return true;
}

void PutFilePrefs(ByteWriter &w, const FilePrefs &f)
{
    w.U16(f.SaveIcons);
    w.U16(f.BackupOn);
    w.U16(f.TempInT);
    w.Raw(f.reserved, sizeof f.reserved);
    w.U16(f.AutoSaveOn);
    w.U16(f.AutoSaveMinutes);
    w.U16(f.SavePictures);
    w.U16(f.Rtf8Bit);
    w.U32(f.RtfSizeFactor);
    w.U32(f.ImportCodePage);
    w.U32(f.ExportCodePage);
}

bool GetFilePrefs(ByteReader &r, FilePrefs &f)
{
    if (!r.Has(FILEPREFS_BYTES)) return false;
    f.SaveIcons = uint16_t(r.U16());
    f.BackupOn = uint16_t(r.U16());
    f.TempInT = uint16_t(r.U16());
    r.Raw(f.reserved, sizeof f.reserved);
    f.AutoSaveOn = uint16_t(r.U16());
    f.AutoSaveMinutes = uint16_t(r.U16());
    f.SavePictures = uint16_t(r.U16());
    f.Rtf8Bit = uint16_t(r.U16());
    f.RtfSizeFactor = r.U32();
    f.ImportCodePage = r.U32();
    f.ExportCodePage = r.U32();
    return true;
}

void PutScreenMode(ByteWriter &w, const ScreenMode &m)
{
    w.U32(m.DisplayID);
    w.U32(m.DisplayWidth);
    w.U32(m.DisplayHeight);
    w.U16(m.DisplayDepth);
    w.U16(m.OverscanType);
    w.U16(m.AutoScroll);
}

bool GetScreenMode(ByteReader &r, ScreenMode &m)
{
    if (!r.Has(SCREENMODE_BYTES)) return false;
    m.DisplayID = r.U32();
    m.DisplayWidth = r.U32();
    m.DisplayHeight = r.U32();
    m.DisplayDepth = uint16_t(r.U16());
    m.OverscanType = uint16_t(r.U16());
    m.AutoScroll = uint16_t(r.U16());
    return true;
}

void PutSpellerPrefs(ByteWriter &w, const SpellerPrefs &s)
{
    for (uint16_t v : {s.checkWhileTyping, s.releaseAfterUse, s.suggestAuto, s.suggestSpeed, s.repeatedIsError,
                       s.digitsIsError, s.oneLetterIsError, s.hyphenation, s.hyphenByDictionary})
        w.U16(v);
    w.U32(s.engineMemory);
    w.U16(s.hyphenMinChars);
    w.U16(s.markPen);
    w.Raw(s.reserved, sizeof s.reserved);
}

bool GetSpellerPrefs(ByteReader &r, SpellerPrefs &s)
{
    if (!r.Has(SPELLERPREFS_BYTES)) return false;
    for (uint16_t *v : {&s.checkWhileTyping, &s.releaseAfterUse, &s.suggestAuto, &s.suggestSpeed,
                        &s.repeatedIsError, &s.digitsIsError, &s.oneLetterIsError, &s.hyphenation,
                        &s.hyphenByDictionary})
        *v = uint16_t(r.U16());
    s.engineMemory = r.U32();
    s.hyphenMinChars = uint16_t(r.U16());
    s.markPen = uint16_t(r.U16());
    r.Raw(s.reserved, sizeof s.reserved);
    return true;
}

void PutPrintSettings(ByteWriter &w, const PrintSettings &p)
{
    w.Text(p.driverName, sizeof p.driverName);
    for (uint16_t v : {p.reserved30, p.initPrinter, p.mode, p.draft, p.manualFeed, p.pages, p.rangeOn}) w.U16(v);
    w.U32(p.firstPage);
    w.U32(p.lastPage);
    for (uint16_t v : {p.copies, p.frontToBack, p.oddFirst, p.collate, p.formFeed, p.printPictures, p.shading,
                       p.threshold})
        w.U16(v);
    w.U8(p.dithering);
    w.U8(p.density);
    w.U16(p.smoothing);
    w.U16(p.mirror);
    for (MUNIT v : {p.borderLeft, p.borderRight, p.borderTop, p.borderBottom, p.codePage, p.symbolSet}) w.U32(v);
    w.U16(p.directPrint);
    w.U16(p.linesPerInch);
    w.U32(p.reserved102);
}

bool GetPrintSettings(ByteReader &r, PrintSettings &p)
{
    if (!r.Has(PRINTSETTINGS_BYTES)) return false;
    r.Text(p.driverName, sizeof p.driverName);
    for (uint16_t *v : {&p.reserved30, &p.initPrinter, &p.mode, &p.draft, &p.manualFeed, &p.pages, &p.rangeOn})
        *v = uint16_t(r.U16());
    p.firstPage = r.U32();
    p.lastPage = r.U32();
    for (uint16_t *v : {&p.copies, &p.frontToBack, &p.oddFirst, &p.collate, &p.formFeed, &p.printPictures,
                        &p.shading, &p.threshold})
        *v = uint16_t(r.U16());
    p.dithering = uint8_t(r.U8());
    p.density = uint8_t(r.U8());
    p.smoothing = uint16_t(r.U16());
    p.mirror = uint16_t(r.U16());
    for (uint32_t *v : {&p.borderLeft, &p.borderRight, &p.borderTop, &p.borderBottom, &p.codePage, &p.symbolSet})
        *v = r.U32();
    p.directPrint = uint16_t(r.U16());
    p.linesPerInch = uint16_t(r.U16());
    p.reserved102 = r.U32();
    return true;
}

void PutRequesterBox(ByteWriter &w, const RequesterBox &b)
{
    for (int16_t v : {b.left, b.top, b.width, b.height}) w.U16(uint16_t(v));
}

bool GetRequesterBox(ByteReader &r, RequesterBox &b)
{
    if (!r.Has(REQUESTERBOX_BYTES)) return false;
    for (int16_t *v : {&b.left, &b.top, &b.width, &b.height}) *v = r.S16();
    return true;
}

void PutToolBarPrefs(ByteWriter &w, const ToolBarPrefs &t)
{
    w.U16(t.count);
    w.U16(t.gadgetCount);
    for (int16_t e : t.entries) w.U16(uint16_t(e));
    for (int16_t m : t.slotMap) w.U16(uint16_t(m));
    w.Zeros(sizeof t.zero);
}

bool GetToolBarPrefs(ByteReader &r, ToolBarPrefs &t)
{
    if (!r.Has(TOOLBARPREFS_BYTES)) return false;
    t.count = uint16_t(r.U16());
    t.gadgetCount = uint16_t(r.U16());
    for (int16_t &e : t.entries) e = r.S16();
    for (int16_t &m : t.slotMap) m = r.S16();
    r.Skip(sizeof t.zero);
    std::memset(t.zero, 0, sizeof t.zero);
    return true;
}

// ---------------------------------------------------------------- the whole record

void PutPrefs(ByteWriter &w, const PrefsRecord &p)
{
    PutViewOptions(w, p.viewOptions);
    w.U32(p.KeyboardLayout);
    PutTFont(w, p.DefaultFont);
    PutParaStyle(w, p.DefaultParaStyle, 0);   // the preferences know one font only
    PutPageLayout(w, p.pageLayout);
    PutPageSize(w, p.pageSize);
    PutDisplaySettings(w, p.display);
    PutItemFormats(w, p.items);
    PutTabSettings(w, p.tabs);
    PutGeneralPrefs(w, p.general);
    PutLocalePrefs(w, p.locale);
    PutFilePrefs(w, p.file);
    PutScreenMode(w, p.screenMode);
    for (const ColorEntry &c : p.ScreenPalette) PutColorEntry(w, c);
    PutSpellerPrefs(w, p.speller);
    for (const char *path : p.MacroPaths) w.Text(path, MACRO_PATH_BYTES);
    PutPrintSettings(w, p.print);
    for (const RequesterBox &b : p.RequesterBoxes) PutRequesterBox(w, b);
    w.Text(p.LastDrawer, sizeof p.LastDrawer);
    w.Text(p.LastPattern, sizeof p.LastPattern);
    for (const char *pair : p.AutoCorrectList) w.Text(pair, AUTOCORRECT_BYTES);
    w.U16(p.AutoCorrectOn);
    PutIndexSettings(w, p.indexSettings);
    PutToolBarPrefs(w, p.toolbar);
    PutNumberFormat(w, p.numberFormat);
    w.U16(uint16_t(p.FillTextPen));
}

bool GetPrefs(ByteReader &r, PrefsRecord &p)
{
    if (!r.Has(PREFS_BYTES)) return false;
    // Every block is there, so none of the reads below can fall short.
    auto q = std::make_unique<PrefsRecord>();
    uint32_t fontNumber;
    GetViewOptions(r, q->viewOptions);
    q->KeyboardLayout = r.U32();
    GetTFont(r, q->DefaultFont);
    GetParaStyle(r, q->DefaultParaStyle, fontNumber);
    GetPageLayout(r, q->pageLayout);
    GetPageSize(r, q->pageSize);
    GetDisplaySettings(r, q->display);
    GetItemFormats(r, q->items);
    GetTabSettings(r, q->tabs);
    GetGeneralPrefs(r, q->general);
    GetLocalePrefs(r, q->locale);
    GetFilePrefs(r, q->file);
    GetScreenMode(r, q->screenMode);
    for (ColorEntry &c : q->ScreenPalette) GetColorEntry(r, c);
    GetSpellerPrefs(r, q->speller);
    for (char *path : q->MacroPaths) r.Text(path, MACRO_PATH_BYTES);
    GetPrintSettings(r, q->print);
    for (RequesterBox &b : q->RequesterBoxes) GetRequesterBox(r, b);
    r.Text(q->LastDrawer, sizeof q->LastDrawer);
    r.Text(q->LastPattern, sizeof q->LastPattern);
    for (char *pair : q->AutoCorrectList) r.Text(pair, AUTOCORRECT_BYTES);
    q->AutoCorrectOn = uint16_t(r.U16());
    GetIndexSettings(r, q->indexSettings);
    GetToolBarPrefs(r, q->toolbar);
    GetNumberFormat(r, q->numberFormat);
    q->FillTextPen = r.S16();
    LimitPrefs(*q);
    p = *q;
    return true;
}
