// The RTF reader: a fixed table of control words drives page setup, fonts, the style
// sheet, paragraph and character formats, the header and footer; everything else in a
// file is passed over. The file is read in pieces into one buffer and walked in place.
#include "files/rtf.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <strings.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/records.h"
#include "engine/structures.h"
#include "engine/styles.h"
#include "engine/textstore.h"
#include "files/codepages.h"
#include "files/fileaccess.h"
#include "files/filehooks.h"
#include "layout/document.h"
#include "layout/format.h"
#include "platform/dos.h"
#include "platform/exec.h"
#include "shell/doctable.h"

namespace {

// The control words by number; their order is the table's.
enum Word {
    W_INFO, W_COLORTBL, W_FOOTNOTE, W_KEYCODE, W_PICT,
    W_MARGT, W_MARGB, W_MARGL, W_MARGR, W_PAPERH, W_PAPERW, W_HEADERY, W_FOOTERY,
    W_DEFTAB, W_FACINGP, W_MARGMIRROR, W_LANDSCAPE, W_PGNSTART, W_PGNSTARTS,
    W_PGNDEC, W_PGNUCRM, W_PGNLCRM, W_PGNUCLTR, W_PGNLCLTR,
    W_HEADER, W_HEADERL, W_HEADERR, W_HEADERF, W_FOOTER, W_FOOTERL, W_FOOTERR, W_FOOTERF,
    W_DEFF, W_FONTTBL, W_F, W_FS, W_STYLESHEET, W_S, W_SNEXT,
    W_PLAIN, W_B, W_I, W_SCAPS, W_CAPS, W_UL, W_ULD, W_ULDB, W_ULW, W_STRIKE, W_ULNONE,
    W_SUPER, W_SUB, W_NOSUPERSUB,
    W_CHDATE, W_CHDPL, W_CHDPA, W_CHTIME, W_CHPGN, W_CHPGC,
    W_EMDASH, W_ENDASH, W_EMSPACE, W_ENSPACE, W_LQUOTE, W_RQUOTE, W_LDBLQUOTE, W_RDBLQUOTE,
    W_BULLET, W_LINE, W_TAB, W_CELL,
    W_TQC, W_TQR, W_TQDEC, W_TX, W_TB,
    W_FI, W_LI, W_RI, W_SB, W_SA, W_SL, W_SLMULT, W_HYPHPAR, W_QC, W_QJ, W_QL, W_QR,
    W_PARD, W_SECTD,
    W_BRDRT, W_BRDRB, W_BRDRL, W_BRDRR, W_BRDRBAR, W_BOX, W_BRDRBTW, W_BRDRW,
    W_BRDRHAIR, W_BRDRDOT, W_BRDRS, W_BRDRSH, W_BRDRDASH, W_BRDRTH, W_BRDRDB, W_BRSP,
    W_PAR, W_ROW, W_PAGE, W_SECT, W_COLUMN, W_MAKEBACKUP, W_SOFTLINE,
    WORDS
};

const char *const kWords[WORDS] = {
    "info", "colortbl", "footnote", "keycode", "pict",
    "margt", "margb", "margl", "margr", "paperh", "paperw", "headery", "footery",
    "deftab", "facingp", "margmirror", "landscape", "pgnstart", "pgnstarts",
    "pgndec", "pgnucrm", "pgnlcrm", "pgnucltr", "pgnlcltr",
    "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
    "deff", "fonttbl", "f", "fs", "stylesheet", "s", "snext",
    "plain", "b", "i", "scaps", "caps", "ul", "uld", "uldb", "ulw", "strike", "ulnone",
    "super", "sub", "nosupersub",
    "chdate", "chdpl", "chdpa", "chtime", "chpgn", "chpgc",
    "emdash", "endash", "emspace", "enspace", "lquote", "rquote", "ldblquote", "rdblquote",
    "bullet", "line", "tab", "cell",
    "tqc", "tqr", "tqdec", "tx", "tb",
    "fi", "li", "ri", "sb", "sa", "sl", "slmult", "hyphpar", "qc", "qj", "ql", "qr",
    "pard", "sectd",
    "brdrt", "brdrb", "brdrl", "brdrr", "brdrbar", "box", "brdrbtw", "brdrw",
    "brdrhair", "brdrdot", "brdrs", "brdrsh", "brdrdash", "brdrth", "brdrdb", "brsp",
    "par", "row", "page", "sect", "column", "makebackup", "softline",
};
static_assert(sizeof kWords / sizeof kWords[0] == 113);

// The word's number, or -1; the word is already in lower case.
int LookUpWord(std::string_view word)
{
    static const std::unordered_map<std::string_view, int> table = [] {
        std::unordered_map<std::string_view, int> t;
        for (int i = WORDS - 1; i >= 0; i--) t[kWords[i]] = i;
        return t;
    }();
    auto it = table.find(word);
    return it == table.end() ? -1 : it->second;
}

constexpr int MAX_GROUPS = 16;      // open inside the file's outer group
constexpr int FONT_ENTRIES = 48;
constexpr int STYLE_ENTRIES = 256;
constexpr int FONT_NAME_READ = 26;  // letters of a name taken from the font table
constexpr int FONT_NAME_MAPPED = 29;
constexpr int STYLE_NAME = 29;
constexpr uint32_t PIECE = 16384;
constexpr int32_t MAX_TWIPS = 99420;
constexpr const char *IMPORT_TABLE = "PROGDIR:QVEData/RTF.import";

// The character format in force: the font entry (-1 the default font), size in pixels,
// soft style and vertical position.
struct CharFormat {
    int font;
    uint16_t ysize;
    uint16_t softStyle;
    uint16_t position;
};

// What a group's text goes to.
enum Dest : uint8_t { D_TEXT, D_FONTTBL, D_STYLESHEET, D_STYLEENTRY };

struct Group {
    CharFormat fmt;
    Dest dest;
};

// Where the text being read stands: the paragraph receiving bytes, whether it has
// text, and whether the text's first paragraph is still the empty one it was built with.
struct TextState {
    Paragraph *para;
    bool open;
    bool firstUnused;
};

struct FontEntry {
    bool defined;
    char name[32];   // with ".font"
};

struct FontCache {
    std::string name;
    uint16_t ysize;
    TFont *font;
};

// One style sheet entry while it is read.
struct StyleEntry {
    int number;
    std::string name;
    bool format, chars, fontOrSize, style, tabs, borders;
    int next;        // -1 none
};

struct Reader {
    Document *doc;
    int codePage;
    const char *p, *end;
    int message = 0;

    Group groups[MAX_GROUPS + 1];
    int depth = 0;               // groups open inside the outer group
    bool groupStart = false;     // the next control word is its group's first
    bool ignorable = false;      // \* came just before

    ParaStyle pf;                // the paragraph format
    int32_t rtfFirstIndent = 0;  // relative to the left indent, may be negative
    MUNIT fixedLine = 0;         // the last \sl height, for \slmult
    uint16_t tabKind = 1;
    int side = -1;               // border side: 0..3, 4 all, 5 the bar
    int named = -1;              // \s of the paragraph

    bool textStarted = false;
    TextState text{};
    TextState bodySaved{};
    int hf = 0;                  // 1 header, 2 footer being read
    int hfDepth = 0;
    bool headerRead = false, footerRead = false;
    bool charChanged = true;
    std::string pending;         // text bytes still to convert and append

    FontEntry fonts[FONT_ENTRIES]{};
    int defaultFont = 0;
    int fontEntry = -1;          // the entry being read in the font table
    std::string fontName;
    int fontTableDepth = -1;
    char *importTable = nullptr;
    int32_t importSize = 0;
    bool importTried = false;
    std::vector<FontCache> fontCache;

    int styleSheetDepth = -1;
    StyleEntry entry{};
    ParaStyle savedPf;
    int32_t savedFirst = 0;
    NamedParaStyle *styles[STYLE_ENTRIES]{};
    std::vector<std::pair<NamedParaStyle *, int>> following;   // the \snext each entry gave
};

bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool LineEnd(char c) { return c == 10 || c == 12 || c == 13; }
int HexValue(char c)
{
    if (Digit(c)) return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Signed twips to MUNIT, held to the range the unsigned conversion takes.
int32_t SignedTwips(int32_t twips)
{
    const int32_t t = std::clamp(twips, -MAX_TWIPS, MAX_TWIPS);
    return t < 0 ? -int32_t(Prepocti_TWIPStoMUNIT(-t)) : int32_t(Prepocti_TWIPStoMUNIT(t));
}

uint16_t PixelSize(int32_t points)
{
    return uint16_t(std::clamp<int32_t>(Prepocti_velikost_fontu(points, 0), 4, 320));
}

// The border state of a fresh paragraph format: no side chosen, no borders.
void Inicializace_ramovani(int *side, ParaStyle *style)
{
    *side = -1;
    for (int16_t &b : style->border) b = -1;
    style->borderDistance = 0;
    style->borderFlags = BORDER_THICKER | BORDER_NOJOIN | BORDER_DISTLINES;
}

// \pard: the default paragraph format with nothing of the file's in it.
void ResetParagraphFormat(Reader &r)
{
    ParaStyle &s = r.pf;
    s = Prefs.DefaultParaStyle;
    s.next = s.prev = nullptr;
    s.firstIndent = s.leftIndent = s.rightIndent = 0;
    for (TabStop &t : s.tabs) t = {0, 0, 0, -1};
    s.alignment = ALIGN_LEFT;
    s.spacing = 0;
    s.spaceBefore = s.spaceAfter = 0;
    s.hyphenate = 1;
    s.fixedHeight = 0;
    s.lineHeight = 0;
    s.useCount = 0;
    Inicializace_ramovani(&r.side, &s);
    r.rtfFirstIndent = 0;
    r.fixedLine = 0;
    r.tabKind = 1;
    r.named = -1;
}

CharFormat PlainFormat() { return {-1, PixelSize(12), 0, POS_NORMAL}; }

// Margins and header/footer distances fitted to the page: 10800 units of text kept, a
// distance 0 under a margin below 3600 and at most the margin less 3600.
void FitLayoutToPage(PageLayout &l, const PageSize &page)
{
    const MUNIT w = page.width, h = page.height;
    if (w < l.left + 10800) l.left = w > 10800 ? w - 10800 : 0;
    if (h < l.top + 10800) l.top = h > 10800 ? h - 10800 : 0;
    if (w < l.right + l.left + 10800) l.right = w > l.left + 10800 ? w - l.left - 10800 : 0;
    if (h < l.bottom + l.top + 10800) l.bottom = h > l.top + 10800 ? h - l.top - 10800 : 0;
    l.headerDist = l.top < 3600 ? 0 : std::min(l.headerDist, l.top - 3600);
    l.footerDist = l.bottom < 3600 ? 0 : std::min(l.footerDist, l.bottom - 3600);
}

// The first text of the file: the page kind from its size, and what was read held to the
// limits the dialogs apply.
void FinishPageSetup(Reader &r)
{
    if (r.textStarted) return;
    r.textStarted = true;
    Document *doc = r.doc;
    doc->pageSize.landscape = 0;
    doc->pageSize.format = PaperFormatOfSize(doc->pageSize.width, doc->pageSize.height);
    LimitPageSize(doc->pageSize);
    FitLayoutToPage(doc->layout, doc->pageSize);
    LimitPageLayout(doc->layout, doc->pageSize);
    LimitTabSettings(doc->tabs);
    LimitItemFormats(doc->items);
    ConvertLayout(doc, 1);
}

// The name a font table entry stands for, ".font" appended; one that cannot take the
// ending within 31 bytes, or an empty one, falls back to the default document font.
void SetEntryName(Reader &r, FontEntry &e, std::string name)
{
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    if (name.size() > FONT_NAME_READ) name.resize(FONT_NAME_READ);
    if (!r.importTried) {
        r.importTried = true;
        r.importTable = Nacti_tabulku_fontu(IMPORT_TABLE, &r.importSize);
    }
    if (r.importTable)
        if (const char *target = Konverze_fontu(name.c_str(), r.importTable, r.importSize)) {
            name = target;
            if (name.size() > FONT_NAME_MAPPED) name.resize(FONT_NAME_MAPPED);
        }
    const bool ends = name.size() >= 5 && strcasecmp(name.c_str() + name.size() - 5, ".font") == 0;
    if (!ends) name += ".font";
    e.defined = true;
    if (name.size() == 5 || name.size() > 31) name = Prefs.DefaultFont.name;
    std::snprintf(e.name, sizeof e.name, "%s", name.c_str());
}

const char *FormatFontName(const Reader &r, const CharFormat &f)
{
    const int n = f.font >= 0 ? f.font : r.defaultFont;
    if (n < FONT_ENTRIES && r.fonts[n].defined) return r.fonts[n].name;
    return Prefs.DefaultFont.name;
}

bool FontInDocument(const Document *doc, const TFont *font)
{
    for (const TFont *f = doc->firstFont; f; f = f->next)
        if (f == font) return true;
    return false;
}

// The document's font for a character format; null when memory ran out.
TFont *FormatFont(Reader &r, const CharFormat &f)
{
    const char *name = FormatFontName(r, f);
    for (FontCache &c : r.fontCache)
        if (c.ysize == f.ysize && c.name == name) {
            if (FontInDocument(r.doc, c.font)) return c.font;
            c.font = nullptr;
        }
    TextAttr desc = Prefs.DefaultFont.desc;
    desc.name = const_cast<char *>(name);
    desc.ysize = f.ysize;
    desc.style = 0;
    TFont *font = AddNewTFont(r.doc, r.doc->lastFont, &desc);
    if (!font) return nullptr;
    std::erase_if(r.fontCache, [](const FontCache &c) { return !c.font; });
    r.fontCache.push_back({name, f.ysize, font});
    return font;
}

bool MakeRun(Reader &r, const CharFormat &f, TextStyle &run)
{
    run = {};
    run.font = FormatFont(r, f);
    run.softStyle = f.softStyle;
    run.position = f.position;
    run.colour = Prefs.DefaultParaStyle.defaultRun.colour;
    return run.font != nullptr;
}

// A paragraph style from the paragraph format and a run: the first-line indent made
// absolute, indents fitted to the text width, every value held to the dialogs' limits.
// Null when memory ran out.
ParaStyle *MakeParaStyle(Reader &r, const TextStyle &run)
{
    auto *s = static_cast<ParaStyle *>(InitStructure(KIND_PARASTYLE, &r.pf));
    if (!s) return nullptr;
    s->next = s->prev = nullptr;
    s->useCount = 0;
    s->firstIndent = MUNIT(std::max<int64_t>(0, int64_t(s->leftIndent) + r.rtfFirstIndent));
    const Document *doc = r.doc;
    const MUNIT t = doc->pageSize.width - doc->layout.left - doc->layout.right;
    if (t < s->firstIndent + 10800) s->firstIndent = t > 10800 ? t - 10800 : 0;
    if (t < s->leftIndent + 10800) s->leftIndent = t > 10800 ? t - 10800 : 0;
    const MUNIT wide = std::max(s->firstIndent, s->leftIndent);
    if (t < wide + s->rightIndent + 10800) s->rightIndent = t > wide + 10800 ? t - wide - 10800 : 0;
    LimitParaStyle(*s, doc->pageSize, doc->layout, doc->display.vres);
    SetDefaultRun(s, &run);
    return s;
}

int Fail(Reader &r, int message)
{
    if (!r.message) r.message = message;
    return 0;
}

// Opens the paragraph that receives the next bytes. 1, or 0 when memory ran out.
int OpenParagraph(Reader &r)
{
    Document *doc = r.doc;
    TextStyle run;
    if (!MakeRun(r, r.groups[r.depth].fmt, run)) return Fail(r, 120);
    ParaStyle *copy = MakeParaStyle(r, run);
    if (!copy) return Fail(r, 120);
    NamedParaStyle *named = r.named >= 0 && r.named < STYLE_ENTRIES ? r.styles[r.named] : nullptr;
    Paragraph *para;
    if (r.text.firstUnused) {
        // The text's one paragraph and block are reused, emptied of their end byte.
        para = doc->firstPara;
        doc->firstBlock->free = doc->firstBlock->size;
        para->length = 0;
        ShareParaStyle(doc, para, copy);
        TakeAttributes(doc, para->firstRun, &run);
        para->named = named;
        r.text.firstUnused = false;
    } else {
        ParaStyle *style = AddNewParaStyle(doc, copy);
        if (style) FreeStructure(KIND_PARASTYLE, copy);
        else style = copy;
        Paragraph *last = doc->lastPara;
        if (!AddNewLineNode(doc, doc->lastLine)) return Fail(r, 120);
        para = AddNewParagraph(doc, last, style, 0, named);
        if (!para) return Fail(r, 120);
        para->firstLine = para->lastLine = doc->lastLine;
        para->lineCount = 1;
        para->top = last->top + (last->lastLine ? last->lastLine->height : 0);
        para->length = 0;
    }
    r.text.para = para;
    r.text.open = true;
    r.charChanged = false;
    return 1;
}

// A new run when the character format changed since the paragraph's last bytes.
int FollowFormat(Reader &r)
{
    r.charChanged = false;
    Paragraph *para = r.text.para;
    TextStyle run;
    if (!MakeRun(r, r.groups[r.depth].fmt, run)) return Fail(r, 120);
    if (EqualTextStyles(para->lastRun, &run)) return 1;
    if (para->lastRun->start == para->length) {
        TakeAttributes(r.doc, para->lastRun, &run);
        return 1;
    }
    auto *n = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, &run));
    if (!n) return Fail(r, 120);
    AddNewTextStyleTS(para, n);
    return 1;
}

// Appends bytes to the text being read, converted from the file's code page when they
// came from the file's text, in blocks filled to 3838 bytes. 1, or 0 on no memory.
int Append(Reader &r, const uint8_t *bytes, uint32_t count, bool convert)
{
    if (!r.textStarted) FinishPageSetup(r);
    if (!r.text.open) {
        if (!OpenParagraph(r)) return 0;
    } else if (r.charChanged && !FollowFormat(r)) {
        return 0;
    }
    Document *doc = r.doc;
    Paragraph *para = r.text.para;
    while (count) {
        MemoryBlock *b = doc->lastBlock;
        if (b->free <= BLOCK_SPARE) {
            b = AddNewMemoryBlock(doc, doc->lastBlock, BLOCK_SIZE);
            if (!b) return Fail(r, 120);
        }
        const uint32_t n = std::min(count, b->free - BLOCK_SPARE);
        uint8_t *to = b->data + UsedBytes(b);
        std::memcpy(to, bytes, n);
        if (convert) PrevodMeziKody(to, int32_t(n), r.codePage, 1, 3);
        TakeIntoParagraph(b, para, n);
        bytes += n;
        count -= n;
    }
    return 1;
}

int FlushText(Reader &r)
{
    if (r.pending.empty()) return 1;
    std::string t;
    t.swap(r.pending);
    return Append(r, reinterpret_cast<const uint8_t *>(t.data()), uint32_t(t.size()), true);
}

int PutByte(Reader &r, uint8_t c) { return FlushText(r) && Append(r, &c, 1, false); }

int EndParagraph(Reader &r, uint8_t end)
{
    if (!PutByte(r, end)) return 0;
    r.text.open = false;
    return 1;
}

// The text ends: an unended paragraph gets its end byte, and the page holds the last ones.
int CloseText(Reader &r)
{
    if (!FlushText(r)) return 0;
    if (r.text.open && !EndParagraph(r, CH_LINEEND)) return 0;
    Document *doc = r.doc;
    doc->lastPage->lastPara = doc->lastPara;
    doc->lastPage->lastLine = doc->lastLine;
    return 1;
}

// Opens the header (1) or footer (2) text: its words after the first are skipped whole.
int OpenHeaderFooter(Reader &r, int which)
{
    if (!FlushText(r)) return 0;
    FinishPageSetup(r);
    Document *doc = r.doc;
    r.bodySaved = r.text;
    if (!ExchangeDocHeader(doc, 0, which == 1, 0)) return Fail(r, 120);
    (which == 1 ? doc->header : doc->footer).switchedOn = 1;
    (which == 1 ? r.headerRead : r.footerRead) = true;
    r.text = {doc->firstPara, false, doc->firstPara->length == 1};
    r.hf = which;
    r.hfDepth = r.depth;
    return 1;
}

int CloseHeaderFooter(Reader &r)
{
    if (!CloseText(r)) return 0;
    ExchangeDocHeader(r.doc, 1, r.hf == 1, 0);
    r.text = r.bodySaved;
    r.hf = 0;
    r.charChanged = true;
    return 1;
}

// Skips the group the walk is in, to the byte after its closing brace; a file that ends
// first is damaged. Binary data is stepped over by its count.
int SkipGroup(Reader &r)
{
    int level = 1;
    const char *p = r.p;
    while (p < r.end) {
        const char c = *p++;
        if (c == '{') {
            level++;
        } else if (c == '}') {
            if (--level == 0) {
                r.p = p;
                r.depth--;
                r.groupStart = false;
                return 1;
            }
        } else if (c == '\\' && p < r.end) {
            if (Letter(*p)) {
                char word[32];
                int32_t param;
                int digits;
                p += Nacti_dalsi_prikaz(p, r.end, word, &param, &digits);
                if (strcasecmp(word, "bin") == 0 && param > 0) {
                    if (p < r.end && *p == ' ') p++;
                    p += std::min<int64_t>(param, r.end - p);
                }
            } else {
                p++;
            }
        }
    }
    return Fail(r, 2122);
}

void AddTab(ParaStyle &s, MUNIT pos, uint16_t kind)
{
    int used = 0;
    for (const TabStop &t : s.tabs) used += t.tabKind != 0;
    if (used == 10) return;
    for (TabStop &t : s.tabs)
        if (t.tabKind == 0) {
            t.tabPos = pos;
            t.tabKind = kind;
            break;
        }
    SortTabsLines(&s);
}

void AddColumnLine(ParaStyle &s, MUNIT pos)
{
    for (TabStop &t : s.tabs)
        if (t.lineWidth < 0) {
            t.linePos = pos;
            t.lineWidth = 2;
            SortTabsLines(&s);
            return;
        }
}

void SetBorder(Reader &r, int16_t width)
{
    ParaStyle &s = r.pf;
    if (r.side < 0) return;
    if (r.side == 4) {
        for (int16_t &b : s.border) b = width;
    } else {
        s.border[r.side == 5 ? 3 : r.side] = width;
    }
    s.borderFlags |= BORDER_ON;
    if (r.side == 5) s.borderFlags |= BORDER_MIRROR;
}

// A style sheet entry closes: its named style, numbered as the file numbers it.
int CloseStyleEntry(Reader &r)
{
    StyleEntry &e = r.entry;
    if (e.number >= 0 && e.number < STYLE_ENTRIES) {
        TextStyle run;
        if (!MakeRun(r, r.groups[r.depth].fmt, run)) return Fail(r, 120);
        ParaStyle *s = MakeParaStyle(r, run);
        auto *n = s ? static_cast<NamedParaStyle *>(InitStructure(KIND_NAMEDPARASTYLE, nullptr)) : nullptr;
        if (!n) {
            FreeStructure(KIND_PARASTYLE, s);
            return Fail(r, 120);
        }
        std::string name = e.name.substr(0, e.name.find(';'));
        if (name.size() > STYLE_NAME) name.resize(STYLE_NAME);
        std::memcpy(n->name, name.data(), name.size());
        PrevodMeziKody(reinterpret_cast<uint8_t *>(n->name), int32_t(name.size()), r.codePage, 1, 3);
        n->style = *s;
        n->style.next = n->style.prev = nullptr;
        FreeStructure(KIND_PARASTYLE, s);
        n->takesFormat = e.format;
        n->takesChars = e.chars || e.fontOrSize;
        n->takesTabs = e.tabs;
        n->takesBorders = e.borders;
        n->fontOnly = e.fontOrSize && !e.style;
        AddNewNamedParaStyle(r.doc, n);
        if (e.next >= 0) r.following.push_back({n, e.next});
        r.styles[e.number] = n;
    }
    r.pf = r.savedPf;
    r.rtfFirstIndent = r.savedFirst;
    return 1;
}

// The following style of every named style is the one with the number it gave.
void ResolveFollowing(Reader &r)
{
    for (auto [n, number] : r.following) {
        NamedParaStyle *to = number < STYLE_ENTRIES ? r.styles[number] : nullptr;
        n->contents.following = to;
        uint32_t pos = 0;
        if (to)
            for (NamedParaStyle *m = r.doc->firstNamed; m; m = m->next) {
                pos++;
                if (m == to) break;
            }
        n->contents.followingNumber = pos;
    }
}

// Whether a paragraph-format word still acts: before the paragraph's first text.
bool FormatOpen(const Reader &r)
{
    return !r.text.open || r.groups[r.depth].dest == D_STYLEENTRY;
}

void NoteEntry(Reader &r, int word)
{
    if (r.groups[r.depth].dest != D_STYLEENTRY) return;
    StyleEntry &e = r.entry;
    if (word == W_F || word == W_FS) e.fontOrSize = true;
    else if (word >= W_PLAIN && word <= W_NOSUPERSUB) e.style = true, e.chars = true;
    else if (word >= W_TQC && word <= W_TB) e.tabs = true;
    else if (word >= W_FI && word <= W_SECTD) e.format = true;
    else if (word >= W_BRDRT && word <= W_BRSP) e.borders = true, e.format = true;
}

// Runs one known control word. 1 to go on, 0 on an error (its message kept).
int RunWord(Reader &r, int word, int32_t param, bool hasParam, bool first)
{
    Document *doc = r.doc;
    CharFormat &cf = r.groups[r.depth].fmt;
    const bool before = !r.textStarted;
    const bool on = !hasParam || param != 0;
    NoteEntry(r, word);
    switch (word) {
    case W_INFO: case W_COLORTBL: case W_FOOTNOTE: case W_KEYCODE:
        return first ? SkipGroup(r) : 1;
    case W_PICT:
        return first ? SkipGroup(r) : Fail(r, 2122);
    case W_MARGT: if (before) doc->layout.top = Prepocti_TWIPStoMUNIT(param); return 1;
    case W_MARGB: if (before) doc->layout.bottom = Prepocti_TWIPStoMUNIT(param); return 1;
    case W_MARGL: if (before) doc->layout.left = Prepocti_TWIPStoMUNIT(param); return 1;
    case W_MARGR: if (before) doc->layout.right = Prepocti_TWIPStoMUNIT(param); return 1;
    case W_PAPERH: case W_PAPERW:
        if (before) {
            const MUNIT v = std::clamp<MUNIT>(Prepocti_TWIPStoMUNIT(param), 21600, 518400);
            (word == W_PAPERH ? doc->pageSize.height : doc->pageSize.width) = v;
        }
        return 1;
    case W_HEADERY: if (before) doc->layout.headerDist = Prepocti_TWIPStoMUNIT(param); return 1;
    case W_FOOTERY: if (before) doc->layout.footerDist = Prepocti_TWIPStoMUNIT(param); return 1;
    case W_DEFTAB: doc->tabs.distance = Prepocti_TWIPStoMUNIT(param); LimitTabSettings(doc->tabs); return 1;
    case W_FACINGP: case W_MARGMIRROR: doc->layout.mirrored = 1; return 1;
    case W_LANDSCAPE: doc->pageSize.landscape = 1; return 1;
    case W_PGNSTART: case W_PGNSTARTS:
        doc->items.firstPage = param;
        LimitItemFormats(doc->items);
        return 1;
    case W_PGNDEC: doc->items.pageStyle = 0; return 1;
    case W_PGNUCRM: doc->items.pageStyle = 2; return 1;
    case W_PGNLCRM: doc->items.pageStyle = 1; return 1;
    case W_PGNUCLTR: doc->items.pageStyle = 4; return 1;
    case W_PGNLCLTR: doc->items.pageStyle = 3; return 1;
    case W_HEADER: case W_HEADERL: case W_HEADERR: case W_HEADERF:
    case W_FOOTER: case W_FOOTERL: case W_FOOTERR: case W_FOOTERF: {
        if (!first) return Fail(r, 2122);
        const int which = word <= W_HEADERF ? 1 : 2;
        if (r.hf || (which == 1 ? r.headerRead : r.footerRead)) return SkipGroup(r);
        return OpenHeaderFooter(r, which);
    }
    case W_DEFF:
        if (before && !r.hf) r.defaultFont = param >= 0 && param < FONT_ENTRIES ? param : 0;
        return 1;
    case W_FONTTBL:
        if (!before) return first ? SkipGroup(r) : 1;
        r.groups[r.depth].dest = D_FONTTBL;
        r.fontTableDepth = r.depth;
        r.fontEntry = -1;
        return 1;
    case W_F:
        if (r.groups[r.depth].dest == D_FONTTBL) {
            r.fontEntry = param;
            r.fontName.clear();
        } else if (param >= 0 && param < FONT_ENTRIES && r.fonts[param].defined) {
            cf.font = param;
            r.charChanged = true;
        }
        return 1;
    case W_FS:
        cf.ysize = PixelSize(param / 2);
        r.charChanged = true;
        return 1;
    case W_STYLESHEET:
        if (!first) return Fail(r, 2122);
        if (!before) return SkipGroup(r);
        r.groups[r.depth].dest = D_STYLESHEET;
        r.styleSheetDepth = r.depth;
        return 1;
    case W_S:
        if (r.groups[r.depth].dest == D_STYLEENTRY) {
            if (!first) return Fail(r, 2122);
            r.entry.number = param;
        } else if (FormatOpen(r)) {
            r.named = param;
        }
        return 1;
    case W_SNEXT:
        if (r.groups[r.depth].dest == D_STYLEENTRY) r.entry.next = std::max(param, int32_t(-1));
        return 1;
    case W_PLAIN: cf = PlainFormat(); r.charChanged = true; return 1;
    case W_B: case W_I: case W_SCAPS: case W_CAPS:
    case W_UL: case W_ULD: case W_ULDB: case W_ULW: case W_STRIKE: case W_ULNONE: {
        const uint16_t bit = word == W_B ? FS_BOLD : word == W_I ? FS_ITALIC
                           : word == W_SCAPS || word == W_CAPS ? FS_ALLCAPS : FS_UNDERLINE;
        if (on && word != W_ULNONE) cf.softStyle |= bit;
        else cf.softStyle &= uint16_t(~bit);
        r.charChanged = true;
        return 1;
    }
    case W_SUPER: cf.position = POS_SUPERSCRIPT; r.charChanged = true; return 1;
    case W_SUB: cf.position = POS_SUBSCRIPT; r.charChanged = true; return 1;
    case W_NOSUPERSUB: cf.position = POS_NORMAL; r.charChanged = true; return 1;
    default: break;
    }

    // The words that write bytes only write them into text.
    const Dest dest = r.groups[r.depth].dest;
    if (word >= W_CHDATE && word <= W_CELL) {
        if (dest != D_TEXT) return 1;
        static const uint8_t bytes[] = {CH_FIELD_DATE, CH_FIELD_DATE, CH_FIELD_DATE, CH_FIELD_TIME, CH_FIELD_PAGE,
                                        CH_FIELD_PAGECOUNT, '-', '-', CH_HARDSPACE, CH_HARDSPACE, '\'', '\'', '"',
                                        '"', 183, ' ', CH_TAB, CH_TAB};
        return PutByte(r, bytes[word - W_CHDATE]);
    }
    if (word >= W_PAR && word <= W_COLUMN) {
        if (dest != D_TEXT) return 1;
        return EndParagraph(r, word <= W_ROW ? CH_LINEEND : CH_PAGEEND);
    }
    if (word == W_MAKEBACKUP || word == W_SOFTLINE) return 1;

    // Paragraph formats act only before the paragraph's first text.
    if (!FormatOpen(r)) {
        if ((word == W_TQC || word == W_TQR || word == W_TQDEC) && dest == D_TEXT) return PutByte(r, CH_TAB);
        return 1;
    }
    ParaStyle &s = r.pf;
    switch (word) {
    case W_TQC: r.tabKind = 3; break;
    case W_TQR: r.tabKind = 2; break;
    case W_TQDEC: r.tabKind = 4; break;
    case W_TX: AddTab(s, Prepocti_TWIPStoMUNIT(param), r.tabKind); r.tabKind = 1; break;
    case W_TB: AddColumnLine(s, Prepocti_TWIPStoMUNIT(param)); break;
    case W_FI: r.rtfFirstIndent = SignedTwips(param); break;
    case W_LI: s.leftIndent = Prepocti_TWIPStoMUNIT(param); break;
    case W_RI: s.rightIndent = Prepocti_TWIPStoMUNIT(param); break;
    case W_SB: case W_SA: {
        // Whole points, as the paragraph dialog takes them.
        const MUNIT m = Prepocti_TWIPStoMUNIT(std::min(param, int32_t(1440)));
        (word == W_SB ? s.spaceBefore : s.spaceAfter) = uint16_t((m + MUNIT(300) / 2) / MUNIT(300) * MUNIT(300));
        break;
    }
    case W_SL:
        if (!hasParam || param == 0 || param == 1000) {
            s.fixedHeight = 0;
            s.lineHeight = 0;
            r.fixedLine = 0;
        } else {
            r.fixedLine = Prepocti_TWIPStoMUNIT(param < 0 ? -param : param);
            s.fixedHeight = 1;
            s.lineHeight = r.fixedLine;
        }
        break;
    case W_SLMULT:
        if (param == 1 && s.fixedHeight) {
            const MUNIT twips = r.fixedLine / 15;
            s.spacing = twips < 360 ? 0 : twips < 480 ? 1 : 2;
            s.fixedHeight = 0;
            s.lineHeight = 0;
        }
        break;
    case W_HYPHPAR: s.hyphenate = on; break;
    case W_QC: s.alignment = ALIGN_CENTRE; break;
    case W_QJ: s.alignment = ALIGN_JUSTIFY; break;
    case W_QL: s.alignment = ALIGN_LEFT; break;
    case W_QR: s.alignment = ALIGN_RIGHT; break;
    case W_PARD: case W_SECTD: ResetParagraphFormat(r); break;
    case W_BRDRT: r.side = 0; break;
    case W_BRDRB: r.side = 1; break;
    case W_BRDRL: r.side = 2; break;
    case W_BRDRR: r.side = 3; break;
    case W_BOX: r.side = 4; break;
    case W_BRDRBAR: r.side = 5; break;
    case W_BRDRBTW: s.borderFlags &= uint16_t(~BORDER_NOJOIN); break;
    case W_BRDRW: SetBorder(r, int16_t(std::clamp<int32_t>(param, 0, 1440) / 20 * 2)); break;
    case W_BRDRHAIR: case W_BRDRDOT: SetBorder(r, 1); break;
    case W_BRDRS: case W_BRDRSH: case W_BRDRDASH: SetBorder(r, 2); break;
    case W_BRDRTH: SetBorder(r, 4); break;
    case W_BRDRDB: SetBorder(r, 8); break;
    case W_BRSP:
        s.borderDistance =
            std::max<int16_t>(s.borderDistance, int16_t(Prepocti_TWIPStoMUNIT(std::min(param, int32_t(1440)))));
        break;
    default: break;
    }
    return 1;
}

// Text of the font table: the entry's name up to ";".
void FontTableText(Reader &r, char c)
{
    if (r.fontEntry < 0) return;
    if (c == ';') {
        if (r.fontEntry < FONT_ENTRIES) SetEntryName(r, r.fonts[r.fontEntry], r.fontName);
        r.fontEntry = -1;
        return;
    }
    if (r.fontName.size() < FONT_NAME_READ) r.fontName += c;
}

// A text byte of the group's destination.
int TextByte(Reader &r, char c)
{
    switch (r.groups[r.depth].dest) {
    case D_TEXT:
        r.pending += c;
        if (r.pending.size() >= PIECE) return FlushText(r);
        return 1;
    case D_FONTTBL: FontTableText(r, c); return 1;
    case D_STYLEENTRY:
        if (r.entry.name.size() < 64) r.entry.name += c;
        return 1;
    default: return 1;
    }
}

int OpenGroup(Reader &r)
{
    if (!FlushText(r)) return 0;
    if (r.depth == MAX_GROUPS) return Fail(r, 2121);
    r.groups[r.depth + 1] = r.groups[r.depth];
    r.depth++;
    Group &g = r.groups[r.depth];
    if (g.dest == D_FONTTBL && r.depth > r.fontTableDepth + 1) {
        // Inside a font entry: nested groups carry nothing we keep.
        r.p++;
        return SkipGroup(r) ? 2 : 0;
    }
    if (g.dest == D_STYLESHEET) {
        g.dest = D_STYLEENTRY;
        r.entry = {0, {}, false, false, false, false, false, false, -1};
        r.savedPf = r.pf;
        r.savedFirst = r.rtfFirstIndent;
        ResetParagraphFormat(r);
    } else if (g.dest == D_STYLEENTRY) {
        r.p++;
        return SkipGroup(r) ? 2 : 0;
    }
    r.groupStart = true;
    return 1;
}

int CloseGroup(Reader &r)
{
    // A group closed right after its brace or a \* leaves nothing for the next word to
    // start or skip: that word belongs to the group outside.
    r.groupStart = false;
    r.ignorable = false;
    if (!FlushText(r)) return 0;
    if (r.depth == 0) return 2;   // the outer group: the end
    const Dest dest = r.groups[r.depth].dest;
    if (dest == D_STYLEENTRY && r.groups[r.depth - 1].dest == D_STYLESHEET && !CloseStyleEntry(r)) return 0;
    if (dest == D_FONTTBL && r.depth == r.fontTableDepth + 1 && r.fontEntry >= 0 && r.fontEntry < FONT_ENTRIES &&
        !r.fontName.empty())
        SetEntryName(r, r.fonts[r.fontEntry], r.fontName);   // an entry without its ";"
    if (r.hf && r.depth == r.hfDepth && !CloseHeaderFooter(r)) return 0;
    r.depth--;
    r.charChanged = true;
    return 1;
}

// A backslash: an escape, or a control word.
int Backslash(Reader &r)
{
    const char *at = ++r.p;
    if (at >= r.end) return 1;
    const char c = *at;
    if (!Letter(c)) {
        const bool first = r.groupStart;
        r.groupStart = false;
        r.p++;
        switch (c) {
        case '~': return TextByte(r, ' ');
        case '_': return TextByte(r, '-');
        case '{': case '}': case '\\': return TextByte(r, c);
        case '*':
            r.ignorable = true;
            r.groupStart = first;
            return 1;
        case '\'': {
            if (r.end - r.p >= 2 && HexValue(r.p[0]) >= 0 && HexValue(r.p[1]) >= 0) {
                const char byte = char(HexValue(r.p[0]) * 16 + HexValue(r.p[1]));
                r.p += 2;
                return TextByte(r, byte);
            }
            return 1;
        }
        default: return 1;   // a control symbol we do not use
        }
    }
    char word[32];
    int32_t param;
    int digits;
    r.p += Nacti_dalsi_prikaz(r.p, r.end, word, &param, &digits);
    if (r.p < r.end && (*r.p == ' ' || (!digits && LineEnd(*r.p)))) r.p++;
    const bool first = r.groupStart;
    const bool ignorable = r.ignorable;
    r.groupStart = false;
    r.ignorable = false;
    for (char *w = word; *w; w++) *w = char(std::tolower(static_cast<unsigned char>(*w)));
    if (std::strcmp(word, "bin") == 0 && param > 0) {
        r.p += std::min<int64_t>(param, r.end - r.p);   // binary data is never text
        return 1;
    }
    const int n = word[0] ? LookUpWord(word) : -1;
    if (n < 0) return ignorable && first ? SkipGroup(r) : 1;
    if (!FlushText(r)) return 0;
    return RunWord(r, n, param, digits > 0, first);
}

// Walks the file's text from after its signature word to the outer group's end.
void Walk(Reader &r)
{
    while (!r.message) {
        if (r.p >= r.end) {
            Fail(r, 2122);   // the outer group never closed
            return;
        }
        const char c = *r.p;
        if (c == '{') {
            const int got = OpenGroup(r);
            if (got == 1) r.p++;
        } else if (c == '}') {
            const int got = CloseGroup(r);
            r.p++;
            if (got == 2) return;
        } else if (c == '\\') {
            Backslash(r);
        } else {
            r.p++;
            r.groupStart = false;
            if (!LineEnd(c)) TextByte(r, c);
        }
    }
}

// Reads the whole file in pieces; the message number of a failure, else 0.
int ReadWhole(FileHandle *file, int32_t size, std::string &data)
{
    try {
        data.resize(size_t(size));
    } catch (const std::bad_alloc &) {
        return 120;
    }
    for (int32_t at = 0; at < size;) {
        const int32_t n = std::min<int32_t>(PIECE, size - at);
        if (MyPPCRead(file, data.data() + at, n) != n) return 2110;
        at += n;
    }
    return 0;
}

// The walk over a file whose text is in data.
void ReadRTF(Reader &r, const std::string &data)
{
    if (data.compare(0, 5, "{\\rtf") != 0) {
        Fail(r, 2120);
        return;
    }
    r.p = data.data() + 1;
    r.end = data.data() + data.size();
    char word[32];
    int32_t param;
    int digits;
    r.p += 1 + Nacti_dalsi_prikaz(r.p + 1, r.end, word, &param, &digits);
    if (r.p < r.end && *r.p == ' ') r.p++;
    r.groups[0] = {PlainFormat(), D_TEXT};
    r.text = {r.doc->firstPara, false, true};
    ResetParagraphFormat(r);
    Walk(r);
    // Even after an error the text is left whole: every paragraph ended, the body in.
    r.pending.clear();
    if (r.hf) CloseHeaderFooter(r);
    CloseText(r);
    if (!r.message) ResolveFollowing(r);
}

}  // namespace

MUNIT Prepocti_TWIPStoMUNIT(int32_t twips)
{
    if (twips < 0 || twips > MAX_TWIPS) return 0;
    return MUNIT(twips) * 21600 / 1440;
}

int32_t Prepocti_velikost_fontu(int32_t size, int divide)
{
    const int64_t f = Prefs.file.RtfSizeFactor ? Prefs.file.RtfSizeFactor : 10000;
    if (!divide) return int32_t((int64_t(size) * f * 2 + 10000) / 20000);
    return int32_t((int64_t(size) * 20000 + f) / (2 * f));
}

int Nacti_dalsi_prikaz(const char *text, const char *end, char *word, int32_t *param, int *paramLength)
{
    const char *p = text;
    while (p < end && Letter(*p)) p++;
    const long letters = p - text;
    if (letters <= RTF_WORD_LETTERS) {
        std::memcpy(word, text, size_t(letters));
        word[letters] = 0;
    } else {
        word[0] = 0;
    }
    *param = 0;
    *paramLength = 0;
    const bool minus = p + 1 < end && *p == '-' && Digit(p[1]);
    if (minus) p++;
    int64_t v = 0;
    while (p < end && Digit(*p)) {
        v = std::min<int64_t>(v * 10 + (*p - '0'), INT32_MAX);
        ++*paramLength;
        p++;
    }
    *param = int32_t(minus ? -v : v);
    if (minus && !*paramLength) p--;
    return int(p - text);
}

char *Nacti_tabulku_fontu(const char *path, int32_t *size)
{
    BPTR file = Open(path, MODE_OLDFILE);
    if (!file) return nullptr;
    const int32_t n = GetOpenFileSize(file);
    char *table = nullptr;
    if (n >= 0 && n < SHARED_BLOCK_BYTES) {
        table = static_cast<char *>(AllocVec(uint32_t(n) + 16, MEMF_CLEAR));
        if (table && (n == 0 || MyPPCRead(file, table, n) == n)) {
            for (int32_t i = 0; i < n; i++)
                if (table[i] == '\n' || table[i] == '\r' || table[i] == ',') table[i] = 0;
            *size = n;
        } else if (table) {
            FreeVec(table);
            table = nullptr;
        }
    }
    Close(file);
    return table;
}

const char *Konverze_fontu(const char *name, const char *table, int32_t size)
{
    const char *p = table, *end = table + size;
    while (p < end) {
        const char *source = p;
        p += std::strlen(p) + 1;
        if (p > end) break;
        const char *target = p;
        p += std::strlen(p) + 1;
        if (source[0] == '*' || strcasecmp(source, name) == 0) return target[0] ? target : nullptr;
    }
    return nullptr;
}

void Uvolni_tabulku_fontu(char *table, int32_t) { FreeVec(table); }

int LoadDiskRTF(Document *doc, int closeOnFailure)
{
    Reader r{};
    r.doc = doc;
    // 1. The code page, the file and its size.
    r.codePage = SelectCodePage(doc, 1);
    char path[DOC_PATH_BYTES];
    int message = 0;
    BPTR file = DocumentPath(doc, path) ? Open(path, MODE_OLDFILE) : 0;
    std::string data;
    if (!file) {
        message = 2109;
    } else {
        const int32_t size = GetOpenFileSize(file);
        if (size < 0) message = 2111;
        // 2. The whole file, read in pieces; a file of 4 bytes or less is empty.
        else if (size > 4) message = ReadWhole(file, size, data);
    }
    // 3-5. The walk.
    if (!message && !data.empty()) {
        ReadRTF(r, data);
        message = r.message;
    }
    // 6. The message, and what the reading held.
    if (message) FileMessage(doc, GS(uint32_t(message)));
    if (r.importTable) Uvolni_tabulku_fontu(r.importTable, r.importSize);
    if (file) Close(file);
    for (TFont *f = doc->firstFont; f;) {
        TFont *next = f->next;
        if (f->useCount == 0) RemoveTFont(doc, f);
        f = next;
    }
    uint32_t micros;
    MyPPCCurrentTime(&doc->created, &micros);
    doc->saved = 0;
    if (message && closeOnFailure) CloseDoc(doc, 0);
    return message ? 0 : 1;
}
