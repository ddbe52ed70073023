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

// Builds the default preferences, turns a record into a byte image and back, and forces an image's
// values into the ranges the dialogs allow. One field list per block serves both writing and
// reading, so the order of its calls is the stored format. GetPrefs fills a fresh record, limits
// it and only then replaces the caller's; the readers of single blocks hand on the values as
// stored. The limits build on one another: page size, page layout and resolution must be settled
// before the default paragraph style is checked against them.
PrefsRecord Prefs, OldPrefs;

namespace {

// ---------------------------------------------------------------- defaults

constexpr uint16_t kDefaultFontSize = 10;
// LimitPrefs clears this slot again in each image that GetPrefs reads.
constexpr int kLastAutoCorrectSlot = AUTOCORRECT_SLOTS - 1;   // always stays empty

// LimitToolbar falls back to this list, so its entries have to pass ToolbarEntryValid themselves.
const int16_t kDefaultToolbar[] = {1,  2,  3,  4,  -2, 5,  6,  7,  48, -2, 8,  -1, 9,  -2, 13, -2,
                                   19, -1, 22, -2, 23, 24, -2, 28, -1, 31, 32, 33, -1, 34, 35};
constexpr uint16_t kDefaultToolbarGadgets = 35;

// Copies a text that is known to fit.
void CopyText(char *dst, size_t size, const std::string &text)
{
    // One byte is kept for the zero: a field of 10 bytes takes 9 of text. size must be at least 1,
    // since size - 1 would wrap round at 0.
    size_t n = std::min(text.size(), size - 1);
    std::memcpy(dst, text.data(), n);
    dst[n] = 0;
}

void DefaultToolbar(ToolBarPrefs &t)
{
    // The count comes from the array, 31 as it stands, so it follows when the list is edited.
    // Entries beyond it are cleared first, and slotMap is left alone.
    t.count = uint16_t(std::size(kDefaultToolbar));
    t.gadgetCount = kDefaultToolbarGadgets;
    std::fill(std::begin(t.entries), std::end(t.entries), 0);
    std::copy(std::begin(kDefaultToolbar), std::end(kDefaultToolbar), t.entries);
}

PrefsRecord MakeDefaults()
{
    // Starts the record cleared, so each field not set below is zero or null.
    PrefsRecord d{};
    d.viewOptions = {0, 1, 1, 1, 1, 1, 1, 1};
    d.KeyboardLayout = 0;

    // The default font's name stays empty: it is filled from the messages.
    d.DefaultFont.desc.ysize = kDefaultFontSize;
    d.DefaultFont.desc.flags = FPF_DISKFONT;

    ParaStyle &ps = d.DefaultParaStyle;
    ps.firstIndent = 27000;
    ps.leftIndent = ps.rightIndent = 16200;
    // -1 is also the lowest value LimitParaStyle accepts here.
    for (TabStop &t : ps.tabs) t.lineWidth = -1;
    ps.alignment = ALIGN_LEFT;
    ps.hyphenate = 1;
    ps.defaultRun.colour = 1;
    // -1 is no line at that edge. The zero of the cleared record would count as a line in
    // linemeasure.cpp as soon as borders are switched on.
    for (int16_t &b : ps.border) b = -1;

    d.pageLayout = {5400, 21600, 5400, 21600, 0, 0, 1, 0, 10800, 10800, 0, 0};
    // The dimensions are taken from the table, so they agree with the paper number.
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
    // Eight pens, 0 to 7, match the depth of 3 set above (2 to the power of 3). The entry with pen
    // -1 ends the list, and the guns stay within the 0 to 15 that LimitPalette enforces.
    const ColorEntry palette[] = {{0, 10, 10, 10}, {1, 0, 0, 0},   {2, 15, 15, 15}, {3, 2, 8, 14},
                                  {4, 12, 12, 12}, {5, 4, 14, 4},  {6, 14, 4, 4},   {7, 15, 14, 4},
                                  {-1, 0, 0, 0}};
    std::copy(std::begin(palette), std::end(palette), d.ScreenPalette);

    d.speller.suggestSpeed = 3;
    // The smallest amount LimitPrefs lets through.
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
    // The texts are UTF-8 here and are converted so that the separator becomes a single byte.
    // Slots after these pairs stay empty.
    for (size_t i = 0; i < std::size(pairs); i++)
        CopyText(d.AutoCorrectList[i], AUTOCORRECT_BYTES, Utf8ToCodePage(pairs[i]));
    d.AutoCorrectOn = 0;

    d.indexSettings = {70, 0};
    DefaultToolbar(d.toolbar);
    // No window has a gadget list yet; the toolbar builder fills the map.
    std::fill(std::begin(d.toolbar.slotMap), std::end(d.toolbar.slotMap), -1);
    // The null at the end is a pointer field.
    d.numberFormat = {0, 1, 0, '.', 0, nullptr};
    d.FillTextPen = 1;
    return d;
}

const PrefsRecord &BuiltInDefaults()
{
    // Built on the first call and shared from then on; callers get a reference to this one record.
    static const PrefsRecord defaults = MakeDefaults();
    return defaults;
}

// ---------------------------------------------------------------- limits

template <typename T, typename V>
void Within(T &field, V lo, V hi, V fallback)
{
    // A value out of range takes the fallback, not the nearer bound: an RtfSizeFactor of 5000,
    // with limits 7500 and 12500, becomes 11560. The bounds are cast to the field's type, so they
    // must fit in it.
    if (field < T(lo) || field > T(hi)) field = T(fallback);
}

// Pixels at 100 % of a vertical length, as the dialogs show it.
int64_t VerticalPixels(int64_t length, uint16_t vres) { return (length * vres + MUNIT_INCH / 2) / MUNIT_INCH; }

// A space before or after: up to 4 empty lines, or whole points up to 72.
bool ParagraphSpaceValid(uint16_t v) { return v <= 4 || (v % 300 == 0 && v <= 72 * 300); }

}  // namespace

// The style as the paragraph, line-height and leading dialogs would let it be:
// the page, its layout and the vertical resolution give the limits.
void LimitParaStyle(ParaStyle &s, const PageSize &page, const PageLayout &layout, uint16_t vres)
{
    // 0 is refused as well, so a cleared record does not have a valid alignment.
    Within(s.alignment, 1u, 4u, uint32_t(ALIGN_LEFT));
    Within(s.spacing, 0u, 2u, 0u);

    // Indents leave the text 1.5 inch; one stored below 0 (top bit set) is 0.
    const int64_t width = std::max<int64_t>(int64_t(page.width) - layout.left - layout.right, 10800);
    // The largest indent that still leaves 10800 for the text. With 30000 between the margins lim
    // is 19200: a first indent of 27000 is cut to 19200, a left indent of 16200 stays, and the
    // right indent gets 0. Margins that leave less than 10800 give a lim of 0.
    const int64_t lim = width - 10800;
    // Has to come before the caps: a negative value read as unsigned is huge and would be cut to
    // lim instead of 0.
    for (MUNIT *indent : {&s.firstIndent, &s.leftIndent, &s.rightIndent})
        if (int32_t(*indent) < 0) *indent = 0;
    s.firstIndent = MUNIT(std::min<int64_t>(s.firstIndent, lim));
    s.leftIndent = MUNIT(std::min<int64_t>(s.leftIndent, lim));
    // Measured against the larger of the other two, which are already capped at lim, so the room
    // left for it cannot be negative.
    s.rightIndent = MUNIT(std::min<int64_t>(s.rightIndent, lim - std::max(s.firstIndent, s.leftIndent)));

    if (!ParagraphSpaceValid(s.spaceBefore)) s.spaceBefore = 0;
    if (!ParagraphSpaceValid(s.spaceAfter)) s.spaceAfter = 0;
    Within(s.fixedHeight, 0, 1, 0);

    // A fixed line height of 1 pixel up to a third of the text height (at most
    // 320 pixels), else 12 pixels; extra leading below that third, else none.
    const int64_t textHeight = int64_t(page.height) - layout.top - layout.bottom;
    // 900 pixels of text give 300, while 1200 would give 400 and are held at 320. Margins that use
    // up the page give 0.
    const int64_t hmax = std::min<int64_t>(VerticalPixels(std::max<int64_t>(textHeight, 0), vres) / 3, 320);
    const int64_t height = VerticalPixels(s.lineHeight, vres);
    // A style without fixed height gets 0 here, which is also what a stored 0 keeps. vres is a
    // divisor and must not be zero.
    if (height < 1 || height > hmax) s.lineHeight = s.fixedHeight ? MUNIT(12 * MUNIT_INCH / vres) : 0;
    // Equal to the limit is already too much, so with hmax at 0 no leading survives.
    if (VerticalPixels(s.leading, vres) >= hmax) s.leading = 0;

    for (TabStop &t : s.tabs) {
        if (t.tabKind > 4) t.tabKind = 0;
        if (t.lineWidth < -1) t.lineWidth = -1;
    }
    for (int16_t &b : s.border)
        if (b < -1) b = -1;
    // Position and colour fall back to the values of plain text, colour 1 being the one
    // MakeDefaults sets.
    if (s.defaultRun.position > POS_SUBSCRIPT) s.defaultRun.position = POS_NORMAL;
    if (s.defaultRun.colour > 255) s.defaultRun.colour = 1;
}

namespace {

// A list of pens ends at the first entry whose pen is not a pen of a screen of at
// most 8 planes, and always within the 258 entries; guns are 4 bits.
void LimitPalette(ColorEntry *entries)
{
    // i stops at the first entry that is no pen, and only the entries before it have their guns
    // clamped.
    int i = 0;
    for (; i < PALETTE_ENTRIES; i++) {
        ColorEntry &c = entries[i];
        if (c.pen < 0 || c.pen > 255) break;
        for (int16_t *gun : {&c.red, &c.green, &c.blue}) *gun = std::clamp<int16_t>(*gun, 0, 15);
    }
    // Writes the end mark where the loop stopped. If all 258 entries held pens, i is 258 and the
    // last one, index 257, is given up for the mark. A bad first entry leaves an empty list.
    entries[std::min(i, PALETTE_ENTRIES - 1)].pen = -1;
}

// Besides -1 and -2 the accepted numbers are 1 to 35 and 45 to 69; 0 is refused, so the cleared
// entries must lie beyond count.
bool ToolbarEntryValid(int16_t e) { return e == -1 || e == -2 || (e >= 1 && e <= 69 && (e < 36 || e > 44)); }

void LimitToolbar(ToolBarPrefs &t)
{
    // The count is checked first, as the loop would otherwise read past the array.
    bool valid = t.count <= std::size(t.entries);
    for (int i = 0; valid && i < t.count; i++) valid = ToolbarEntryValid(t.entries[i]);
    // A single bad entry replaces the whole toolbar, not just that entry.
    if (!valid) DefaultToolbar(t);
    if (t.gadgetCount > 64) t.gadgetCount = kDefaultToolbarGadgets;
    // Slots run from 0 to 63, in step with the limit of 64 gadgets above; -1 is no slot.
    // DefaultToolbar does not reset the map, so it is checked in either case.
    for (int16_t &m : t.slotMap)
        if (m < -1 || m > 63) m = -1;
}

// Leaves out 4 and everything from 7 up; LimitPrefs puts 1 in their place.
bool PrintCodePage(uint32_t c) { return c <= 3 || c == 5 || c == 6; }

// The limits the dialogs apply, for an image read from a file.
void LimitPrefs(PrefsRecord &p)
{
    if (p.KeyboardLayout > 3) p.KeyboardLayout = 0;
    Within(p.DefaultFont.desc.ysize, kMinFontSize, kMaxFontSize, kDefaultFontSize);
    // The order matters from here to LimitParaStyle: the layout is checked against the limited
    // page, and the style against both and the limited resolution.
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

    // Just 1, 5 and 6 are accepted, with gaps between them, so a range check would not do.
    if (p.locale.ClipCodePage != 1 && p.locale.ClipCodePage != 5 && p.locale.ClipCodePage != 6)
        p.locale.ClipCodePage = 1;

    FilePrefs &f = p.file;
    // Read as signed, so 40000 counts as -25536 and becomes 5, as does 0. The fallback differs
    // from the 20 minutes of the built-in defaults.
    if (int16_t(f.AutoSaveMinutes) <= 0) f.AutoSaveMinutes = 5;
    Within(f.RtfSizeFactor, 7500u, 12500u, 11560u);
    Within(f.ImportCodePage, 0u, 8u, 8u);
    Within(f.ExportCodePage, 0u, 8u, 8u);

    // The screen is never narrower than 640 or lower than 200 pixels; its depth
    // sets how many pens the palette covers.
    ScreenMode &m = p.screenMode;
    // Raised to the minimum rather than reset, so larger sizes are kept.
    m.DisplayWidth = std::max<uint32_t>(m.DisplayWidth, 640);
    m.DisplayHeight = std::max<uint32_t>(m.DisplayHeight, 200);
    Within(m.DisplayDepth, 1, 8, 3);
    LimitPalette(p.ScreenPalette);

    SpellerPrefs &s = p.speller;
    Within(s.suggestSpeed, 0, 4, 3);
    // Clamped, then rounded down to whole kilobytes: 100000 becomes 97 * 1024 = 99328. Both bounds
    // are multiples of 1024, so the rounding cannot drop below the lower one.
    s.engineMemory = std::clamp<uint32_t>(s.engineMemory, 65536, 655360) / 1024 * 1024;
    Within(s.hyphenMinChars, 1, 3, 2);
    Within(s.markPen, 0, 7, 0);

    PrintSettings &pr = p.print;
    Within(pr.mode, 0, 1, 0);
    Within(pr.pages, 1, 3, 1);
    pr.firstPage = std::max<uint32_t>(pr.firstPage, 1);
    // Relies on firstPage being at least 1 by now. A stored range of 5 to 3 becomes 5 to 5.
    pr.lastPage = std::max(pr.lastPage, pr.firstPage);
    pr.copies = std::max<uint16_t>(pr.copies, 1);
    Within(pr.shading, 0, 3, 0);
    Within(pr.threshold, 1, 15, 8);
    Within(pr.dithering, 0, 2, 0);
    Within(pr.density, 1, 7, 7);
    if (!PrintCodePage(pr.codePage)) pr.codePage = 1;
    Within(pr.symbolSet, 0u, 3u, 0u);
    Within(pr.linesPerInch, 1, 3, 1);

    // Ends the text at its greatest length, whatever bytes the image held there.
    p.LastDrawer[kLastDrawerChars] = 0;
    p.LastPattern[kLastPatternChars] = 0;
    // Keeps the promise made at kLastAutoCorrectSlot for records read from a file too.
    std::memset(p.AutoCorrectList[kLastAutoCorrectSlot], 0, AUTOCORRECT_BYTES);

    LimitToolbar(p.toolbar);
    if (p.FillTextPen != 1 && p.FillTextPen != 2) p.FillTextPen = 1;
}

}  // namespace

// A reference to the record inside BuiltInDefaults, not a copy. It is bound during start-up, so
// static initialisers in other files must not count on it.
const PrefsRecord &PrefsDefaults = BuiltInDefaults();

// ---------------------------------------------------------------- block codecs

namespace {

// The stored fields of each block in file order: one list for writing and reading
// (engine/codec.h).

template <class IO, class R> void GeneralPrefsFields(IO &io, R &g)
{
    // The writer passes a const record and the reader a changeable one, which is why the record's
    // type is a template parameter. Moving, adding or dropping a call changes both directions at
    // once and breaks the match with images already stored.
    io.F16(g.BlinkTicks);
    io.F16(g.HelpInMemory);
    io.Text(g.HelpFileName, sizeof g.HelpFileName);
    io.F16(g.CzechCaseRule);
    io.F16(g.SpellerAtStart);
    io.F16(g.CloseWorkbench);
    io.F16(g.QuickBlockDelete);
    io.Text(g.ScreenFontName, sizeof g.ScreenFontName);
    io.F16(g.ScreenFontSize);
    io.F16(g.CursorKeyScheme);
    io.F16(g.OwnFontWindow);
    io.F16(g.UseDataTypes);
    io.F16(g.ContextMenuStyle);
    io.F16(g.SaveGfxMemory);
    io.F16(g.UndoActive);
}

template <class IO, class R> void LocalePrefsFields(IO &io, R &l)
{
    io.F16(l.FollowLocale);
    io.Text(l.LanguageName, sizeof l.LanguageName);
    io.F16(l.CountrySwitch);
    io.Text(l.CountryName, sizeof l.CountryName);
    // Stored in 32 bits, unlike the 16-bit switches of this block.
    io.F32(l.ClipCodePage);
}

template <class IO, class R> void FilePrefsFields(IO &io, R &f)
{
    io.F16(f.SaveIcons);
    io.F16(f.BackupOn);
    io.F16(f.TempInT);
    // Reserved bytes are stored from the record and read back into it, so they survive a read
    // followed by a write.
    io.Raw(f.reserved, sizeof f.reserved);
    io.F16(f.AutoSaveOn);
    io.F16(f.AutoSaveMinutes);
    io.F16(f.SavePictures);
    io.F16(f.Rtf8Bit);
    io.F32(f.RtfSizeFactor);
    io.F32(f.ImportCodePage);
    io.F32(f.ExportCodePage);
}

template <class IO, class R> void ScreenModeFields(IO &io, R &m)
{
    io.F32(m.DisplayID);
    io.F32(m.DisplayWidth);
    io.F32(m.DisplayHeight);
    io.F16(m.DisplayDepth);
    io.F16(m.OverscanType);
    io.F16(m.AutoScroll);
}

template <class IO, class R> void SpellerPrefsFields(IO &io, R &s)
{
    io.F16(s.checkWhileTyping);
    io.F16(s.releaseAfterUse);
    io.F16(s.suggestAuto);
    io.F16(s.suggestSpeed);
    io.F16(s.repeatedIsError);
    io.F16(s.digitsIsError);
    io.F16(s.oneLetterIsError);
    io.F16(s.hyphenation);
    io.F16(s.hyphenByDictionary);
    io.F32(s.engineMemory);
    io.F16(s.hyphenMinChars);
    io.F16(s.markPen);
    io.Raw(s.reserved, sizeof s.reserved);
}

template <class IO, class R> void PrintSettingsFields(IO &io, R &p)
{
    io.Text(p.driverName, sizeof p.driverName);
    io.F16(p.reserved30);
    io.F16(p.initPrinter);
    io.F16(p.mode);
    io.F16(p.draft);
    io.F16(p.manualFeed);
    io.F16(p.pages);
    io.F16(p.rangeOn);
    io.F32(p.firstPage);
    io.F32(p.lastPage);
    io.F16(p.copies);
    io.F16(p.frontToBack);
    io.F16(p.oddFirst);
    io.F16(p.collate);
    io.F16(p.formFeed);
    io.F16(p.printPictures);
    io.F16(p.shading);
    io.F16(p.threshold);
    // Two single bytes, together as wide as one of the 16-bit fields around them.
    io.F8(p.dithering);
    io.F8(p.density);
    io.F16(p.smoothing);
    io.F16(p.mirror);
    io.F32(p.borderLeft);
    io.F32(p.borderRight);
    io.F32(p.borderTop);
    io.F32(p.borderBottom);
    io.F32(p.codePage);
    io.F32(p.symbolSet);
    io.F16(p.directPrint);
    io.F16(p.linesPerInch);
    io.F32(p.reserved102);
}

template <class IO, class R> void RequesterBoxFields(IO &io, R &b)
{
    io.F16(b.left);
    io.F16(b.top);
    io.F16(b.width);
    io.F16(b.height);
}

// The zero tail is written as zeros and read as zeros, whatever the file holds.
template <class IO, class R> void ToolBarPrefsFields(IO &io, R &t)
{
    io.F16(t.count);
    io.F16(t.gadgetCount);
    // The full arrays are stored, not just the first count entries, which keeps the block's size
    // fixed.
    for (auto &e : t.entries) io.F16(e);
    for (auto &m : t.slotMap) io.F16(m);
    io.Pad(sizeof t.zero);
}

// The whole record; the default paragraph style's run names no font number, since the
// preferences know one font only.
template <class IO, class R> void PrefsFields(IO &io, R &p)
{
    // Stands in for the number ParaStyleFields expects: 0 goes into the image, and a number read
    // from one is dropped with this local.
    uint32_t fontNumber = 0;
    ViewOptionsFields(io, p.viewOptions);
    io.F32(p.KeyboardLayout);
    TFontFields(io, p.DefaultFont);
    ParaStyleFields(io, p.DefaultParaStyle, fontNumber);
    PageLayoutFields(io, p.pageLayout);
    PageSizeFields(io, p.pageSize);
    DisplaySettingsFields(io, p.display);
    ItemFormatsFields(io, p.items);
    TabSettingsFields(io, p.tabs);
    GeneralPrefsFields(io, p.general);
    LocalePrefsFields(io, p.locale);
    FilePrefsFields(io, p.file);
    ScreenModeFields(io, p.screenMode);
    for (auto &c : p.ScreenPalette) ColorEntryFields(io, c);
    SpellerPrefsFields(io, p.speller);
    // Each path takes its full MACRO_PATH_BYTES, even when empty, so the blocks after it stay at
    // fixed places.
    for (auto &path : p.MacroPaths) io.Text(path, MACRO_PATH_BYTES);
    PrintSettingsFields(io, p.print);
    for (auto &b : p.RequesterBoxes) RequesterBoxFields(io, b);
    io.Text(p.LastDrawer, sizeof p.LastDrawer);
    io.Text(p.LastPattern, sizeof p.LastPattern);
    for (auto &pair : p.AutoCorrectList) io.Text(pair, AUTOCORRECT_BYTES);
    io.F16(p.AutoCorrectOn);
    IndexSettingsFields(io, p.indexSettings);
    ToolBarPrefsFields(io, p.toolbar);
    NumberFormatFields(io, p.numberFormat);
    io.F16(p.FillTextPen);
}

}  // namespace

void PutGeneralPrefs(ByteWriter &w, const GeneralPrefs &g) { GeneralPrefsFields(w, g); }
bool GetGeneralPrefs(ByteReader &r, GeneralPrefs &g)
{
    // The byte count and the field list belong together: a field added to the list needs the
    // constant changed as well. The same holds for the other blocks.
    return r.Whole(GENERALPREFS_BYTES, [&] { GeneralPrefsFields(r, g); });
}

void PutLocalePrefs(ByteWriter &w, const LocalePrefs &l) { LocalePrefsFields(w, l); }
bool GetLocalePrefs(ByteReader &r, LocalePrefs &l)
{
    return r.Whole(LOCALEPREFS_BYTES, [&] { LocalePrefsFields(r, l); });
}

void PutFilePrefs(ByteWriter &w, const FilePrefs &f) { FilePrefsFields(w, f); }
bool GetFilePrefs(ByteReader &r, FilePrefs &f) { return r.Whole(FILEPREFS_BYTES, [&] { FilePrefsFields(r, f); }); }

void PutScreenMode(ByteWriter &w, const ScreenMode &m) { ScreenModeFields(w, m); }
bool GetScreenMode(ByteReader &r, ScreenMode &m)
{
    return r.Whole(SCREENMODE_BYTES, [&] { ScreenModeFields(r, m); });
}

void PutSpellerPrefs(ByteWriter &w, const SpellerPrefs &s) { SpellerPrefsFields(w, s); }
bool GetSpellerPrefs(ByteReader &r, SpellerPrefs &s)
{
    return r.Whole(SPELLERPREFS_BYTES, [&] { SpellerPrefsFields(r, s); });
}

void PutPrintSettings(ByteWriter &w, const PrintSettings &p) { PrintSettingsFields(w, p); }
bool GetPrintSettings(ByteReader &r, PrintSettings &p)
{
    return r.Whole(PRINTSETTINGS_BYTES, [&] { PrintSettingsFields(r, p); });
}

void PutRequesterBox(ByteWriter &w, const RequesterBox &b) { RequesterBoxFields(w, b); }
bool GetRequesterBox(ByteReader &r, RequesterBox &b)
{
    return r.Whole(REQUESTERBOX_BYTES, [&] { RequesterBoxFields(r, b); });
}

void PutToolBarPrefs(ByteWriter &w, const ToolBarPrefs &t) { ToolBarPrefsFields(w, t); }
bool GetToolBarPrefs(ByteReader &r, ToolBarPrefs &t)
{
    return r.Whole(TOOLBARPREFS_BYTES, [&] {
        ToolBarPrefsFields(r, t);
        // The field list only skips these bytes when reading, so a reused record would keep its
        // old tail without this.
        std::memset(t.zero, 0, sizeof t.zero);
    });
}

// ---------------------------------------------------------------- the whole record

void PutPrefs(ByteWriter &w, const PrefsRecord &p) { PrefsFields(w, p); }

bool GetPrefs(ByteReader &r, PrefsRecord &p)
{
    // An image that is too short is refused before anything is read, and p keeps its old contents.
    if (!r.Has(PREFS_BYTES)) return false;
    // Every block is there, so none of the reads below can fall short; a fresh record
    // leaves the pointers the image does not hold null.
    auto q = std::make_unique<PrefsRecord>();
    PrefsFields(r, *q);
    // Done on the new record, so p never holds values that have not been limited.
    LimitPrefs(*q);
    // Replaces everything in p, the fields that the image does not store included.
    p = *q;
    return true;
}
