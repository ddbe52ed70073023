// The document record: construction from the preferences, the header and
// footer text sets, and closing.
#include "layout/document.h"

#include <cstring>
#include <utility>

#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/structures.h"
#include "engine/textstore.h"
#include "engine/undo.h"
#include "engine/viewhooks.h"
#include "layout/fonts.h"
#include "layout/format.h"
#include "layout/linemeasure.h"
#include "layout/selection.h"
#include "layout/units.h"
#include "platform/intuition.h"
#include "platform/locale.h"
#include "spelling/glue.h"

namespace {

// The records one text is made of, allocated together so that a failure frees them together.
struct TextRecords {
    uint8_t *data;
    MemoryBlock *block;
    TFont *font;
    TextStyle *run;
    ParaStyle *style;
    LineNode *line;
    Paragraph *para;
    Page *page;
};

void FreeTextRecords(TextRecords &t)
{
    if (t.data) FreeData(t.data, BLOCK_SIZE);
    FreeStructure(KIND_MEMORYBLOCK, t.block);
    FreeStructure(KIND_TFONT, t.font);
    FreeStructure(KIND_TEXTSTYLE, t.run);
    FreeStructure(KIND_PARASTYLE, t.style);
    FreeStructure(KIND_LINENODE, t.line);
    FreeStructure(KIND_PARAGRAPH, t.para);
    FreeStructure(KIND_PAGE, t.page);
    t = {};
}

// Allocates a text's data area and records; the font and style only for a body.
bool AllocTextRecords(TextRecords &t, bool body)
{
    t = {};
    t.data = AllocData(BLOCK_SIZE);
    t.block = static_cast<MemoryBlock *>(InitStructure(KIND_MEMORYBLOCK, nullptr));
    t.run = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, nullptr));
    t.line = static_cast<LineNode *>(InitStructure(KIND_LINENODE, nullptr));
    t.para = static_cast<Paragraph *>(InitStructure(KIND_PARAGRAPH, nullptr));
    t.page = static_cast<Page *>(InitStructure(KIND_PAGE, nullptr));
    bool ok = t.data && t.block && t.run && t.line && t.para && t.page;
    if (body) {
        t.font = static_cast<TFont *>(InitStructure(KIND_TFONT, nullptr));
        t.style = static_cast<ParaStyle *>(InitStructure(KIND_PARASTYLE, nullptr));
        ok = ok && t.font && t.style;
    }
    if (!ok) FreeTextRecords(t);
    return ok;
}

// One pixel of the vertical resolution in MUNIT.
MUNIT PixelHeight(const Document *doc) { return 21600 / (doc->display.vres ? doc->display.vres : 72); }

// Builds the one-byte text of a new body or header/footer: the block holding
// the byte 10, its line, paragraph, run and page, laid out in the layout given.
void SetUpText(Document *doc, TextRecords &t, ParaStyle *style, const PageLayout &layout, Location &loc)
{
    // The block gets the data area: its only byte is the paragraph end.
    t.block->data = t.data;
    t.block->size = BLOCK_SIZE;
    t.block->free = BLOCK_SIZE - 1;
    t.data[0] = CH_LINEEND;
    doc->firstBlock = doc->lastBlock = t.block;

    // The line node: an empty line of the style at the margins.
    TFont *font = style->defaultRun.font;
    LineNode *line = t.line;
    line->leftOffset = style->firstIndent;
    line->usableWidth = doc->pageSize.width - layout.left - layout.right - style->firstIndent - style->rightIndent;
    MUNIT height = style->fixedHeight ? style->lineHeight : MUNIT(font->screenHeight) * PixelHeight(doc);
    if (style->spacing == 1) height = height * 3 / 2;
    else if (style->spacing == 2) height = height * 2;
    line->height = height;
    line->baseline = height > PixelHeight(doc) ? height - PixelHeight(doc) : 0;
    line->measuredWidth = -1;
    doc->firstLine = doc->lastLine = line;

    // The paragraph spans the byte and uses the style; its run is the default run.
    *t.run = style->defaultRun;
    t.run->next = t.run->prev = nullptr;
    t.run->start = 0;
    Paragraph *p = t.para;
    p->firstBlock = p->lastBlock = t.block;
    p->length = 1;
    p->lineCount = 1;
    p->style = style;
    p->firstRun = p->lastRun = t.run;
    p->top = layout.top;
    p->firstLine = p->lastLine = line;
    doc->firstPara = doc->lastPara = p;

    // The page holds the paragraph and the line.
    const MUNIT above = GetFirstLineHeight(style, line, 1, 0);
    Page *pg = t.page;
    pg->firstPara = pg->lastPara = p;
    pg->firstLine = pg->lastLine = line;
    pg->firstLineY = pg->lastLineY = above + layout.top;
    pg->number = 1;
    doc->firstPage = doc->lastPage = pg;

    // The cursor names the byte.
    loc = {};
    loc.block = t.block;
    loc.para = p;
    loc.page = pg;
    loc.run = t.run;
    loc.line = line;
    loc.lineY = int32_t(above + p->top);
    loc.paraY = int32_t(above);
}

// Frees a text's lists: blocks with their data, paragraphs with their runs,
// pages with their frames, line nodes.
void FreeTextLists(Document *doc, MemoryBlock *blocks, Paragraph *paras, Page *pages, LineNode *lines)
{
    for (MemoryBlock *b = blocks; b;) {
        FreeData(b->data, b->size);
        b = static_cast<MemoryBlock *>(FreeStructure(KIND_MEMORYBLOCK, b));
    }
    for (Paragraph *p = paras; p;) {
        for (TextStyle *r = p->firstRun; r;) r = static_cast<TextStyle *>(FreeStructure(KIND_TEXTSTYLE, r));
        p = static_cast<Paragraph *>(FreeStructure(KIND_PARAGRAPH, p));
    }
    for (Page *pg = pages; pg;) {
        for (Frame *f = pg->firstFrame; f;) {
            viewHooks.disposeFrameContent(doc, f);
            f = static_cast<Frame *>(FreeStructure(KIND_FRAME, f));
        }
        pg = static_cast<Page *>(FreeStructure(KIND_PAGE, pg));
    }
    for (LineNode *l = lines; l;) l = static_cast<LineNode *>(FreeStructure(KIND_LINENODE, l));
}

// Exchanges the four lists of the text being edited with a set's.
void SwapTextLists(Document &d, HeaderFooterSet &set)
{
    std::swap(d.firstBlock, set.firstBlock);
    std::swap(d.lastBlock, set.lastBlock);
    std::swap(d.firstPara, set.firstPara);
    std::swap(d.lastPara, set.lastPara);
    std::swap(d.firstPage, set.firstPage);
    std::swap(d.lastPage, set.lastPage);
    std::swap(d.firstLine, set.firstLine);
    std::swap(d.lastLine, set.lastLine);
}

}  // namespace

// A new document's palette is the screen's first 8 colours (fewer when the
// screen palette ends sooner); every later entry is free (pen -1), so colour
// matching adds picture colours behind them.
void NewDocumentPalette(Document *doc)
{
    constexpr int SCREEN_COLOURS = 8;
    int i = 0;
    for (; i < SCREEN_COLOURS && Prefs.ScreenPalette[i].pen >= 0; i++) doc->palette[i] = Prefs.ScreenPalette[i];
    for (; i < PALETTE_ENTRIES; i++) doc->palette[i] = {-1, 0, 0, 0};
}

Document *InitDocObjects()
{
    // 1. The record, a data area and one record of each kind a text needs.
    auto *doc = static_cast<Document *>(InitStructure(KIND_DOCUMENT, nullptr));
    if (!doc) return nullptr;
    TextRecords t;
    if (!AllocTextRecords(t, true)) {
        FreeStructure(KIND_DOCUMENT, doc);
        return nullptr;
    }

    // 2. Untitled, created now.
    std::strncpy(doc->fileName, GS(13), sizeof doc->fileName - 1);
    uint32_t micros;
    CurrentTime(&doc->created, &micros);

    // 3. The per-document blocks of the preferences.
    doc->viewOptions = Prefs.viewOptions;
    doc->display = Prefs.display;
    doc->items = Prefs.items;
    doc->tabs = Prefs.tabs;
    doc->indexSettings = Prefs.indexSettings;
    doc->numberFormat = Prefs.numberFormat;
    doc->indexFonts = nullptr;
    if (doc->tabs.fromLocale) doc->tabs.decimalPoint = !Country || Country->DecimalPoint == ".";
    NewDocumentPalette(doc);

    // 4. Measuring system and ruler steps.
    SetMeasuringUnit(doc, 0);

    // 5. The soft hyphen the locale draws, at most three characters.
    std::strncpy(doc->softHyphen, Country ? Country->SoftHyphen.c_str() : "-", 3);

    // 6. Hyphenation, with the dictionary engine started when it is asked for.
    doc->hyphenation = Prefs.speller.hyphenation;
    if (doc->hyphenation && Prefs.speller.hyphenByDictionary && !SpellerInit) InitSpeller(1);

    // 7. Zoom and the resolutions at it.
    doc->zoom = 100;
    SetZoomResolutions(doc);

    // 9. The default font, used by the style's default run and the first run.
    TFont *font = t.font;
    font->desc = Prefs.DefaultFont.desc;
    SetTFontName(font, Prefs.DefaultFont.name);
    OpenDocFont(doc, font, 1);
    font->useCount = 2;
    doc->firstFont = doc->lastFont = font;

    // 10. The paragraph style: the default one with the new font.
    *t.style = Prefs.DefaultParaStyle;
    t.style->next = t.style->prev = nullptr;
    t.style->defaultRun.font = font;
    t.style->useCount = 1;
    doc->firstStyle = doc->lastStyle = t.style;

    // 11. Page size and layout; the working layout of page 1.
    doc->pageSize = Prefs.pageSize;
    doc->layout = Prefs.pageLayout;
    ConvertLayout(doc, 1);

    // 8, 12-15. The one-byte text and the cursor on it.
    Location &cursor = doc->locs[LOC_CURSOR];
    SetUpText(doc, t, t.style, doc->workLayout, cursor);
    doc->locs[LOC_LINESTART] = doc->locs[LOC_FIRSTVISIBLE] = doc->locs[LOC_LASTVISIBLE] = cursor;

    // 16. Counts and flags.
    doc->pageCount = 1;
    doc->currentPage = 1;
    doc->active = 1;
    doc->untouched = 1;
    doc->rulerMode = doc->tabs.rulerMode;
    doc->fmt.lineDrawFlag = 1;
    InitUndoInfo(doc);
    return doc;
}

int InitHeader(Document *doc, int header)
{
    HeaderFooterSet &set = header ? doc->header : doc->footer;
    // 1. The records of a one-byte text.
    TextRecords t;
    if (!AllocTextRecords(t, false)) return 0;

    // 3. The text band of the set: the header between its distance and the
    // top margin, the footer between the bottom margin and its distance.
    set.layout = doc->layout;
    const MUNIT h = doc->pageSize.height;
    if (header) {
        set.layout.top = doc->layout.headerDist;
        set.layout.bottom = h - doc->layout.top;
    } else {
        set.layout.top = h - doc->layout.bottom;
        set.layout.bottom = doc->layout.footerDist;
    }

    // 2, 4. The text is built in the document's lists and then handed to the
    // set, so one routine serves body and sets; the first style and font gain a use.
    ParaStyle *style = doc->firstStyle;
    UseParaStyle(style);
    UseFont(doc->firstFont);
    SwapTextLists(*doc, set);
    Location loc;
    SetUpText(doc, t, style, set.layout, loc);
    t.run->font = doc->firstFont;
    SwapTextLists(*doc, set);

    // 5. Its locations, counts and the mark that it exists.
    set.locs[0] = set.locs[1] = set.locs[3] = set.locs[4] = loc;
    set.locs[2] = {};
    set.pageCount = 1;
    set.currentPage = 1;
    set.spare = 0;
    set.exists = 1;
    return 1;
}

void ExchangeMems(Document *doc, HeaderFooterSet *set)
{
    Document &d = *doc;
    SwapTextLists(d, *set);
    std::swap(d.layout, set->layout);
    std::swap(d.locs[LOC_CURSOR], set->locs[0]);
    std::swap(d.locs[LOC_LINESTART], set->locs[1]);
    std::swap(d.locs[LOC_BOOKMARK], set->locs[2]);
    std::swap(d.locs[LOC_FIRSTVISIBLE], set->locs[3]);
    std::swap(d.locs[LOC_LASTVISIBLE], set->locs[4]);
    std::swap(d.pageCount, set->pageCount);
    std::swap(d.spare, set->spare);
    std::swap(d.currentPage, set->currentPage);
    std::swap(d.spareFlags[2], set->spareFlag);
    std::swap(d.pending, set->pending);
    // Edit marks name the blocks of the text that was being edited.
    d.editMarkCount = -1;
    ConvertLayout(doc, doc->currentPage);
}

int ExchangeDocHeader(Document *doc, int toBody, int header, int unmark)
{
    // 1. Nothing to do when already there.
    if (toBody && !doc->editingHF) return 1;
    if (!toBody && doc->editingHF && doc->editingHeader == (header ? 1 : 0)) return 1;

    // 2. A set that does not exist yet is created, in the body's layout.
    HeaderFooterSet &want = header ? doc->header : doc->footer;
    HeaderFooterSet &other = header ? doc->footer : doc->header;
    if (!toBody && !want.exists) {
        const bool otherIn = doc->editingHF;
        if (otherIn) std::swap(doc->layout, other.layout);
        int made = InitHeader(doc, header);
        if (otherIn) std::swap(doc->layout, other.layout);
        if (!made) {
            viewHooks.information2(doc, GS(122));
            return 0;
        }
    }

    // 3. A marked block is dropped first when asked.
    if (unmark && doc->blockMarked) UnmarkBlock(doc, 1);

    // 4. Swap the sets.
    HeaderFooterSet &in = doc->editingHeader ? doc->header : doc->footer;
    if (toBody) {
        ExchangeMems(doc, &in);
    } else {
        if (doc->editingHF) ExchangeMems(doc, &in);
        ExchangeMems(doc, &want);
    }

    // 5. What is being edited now; back in the body neither set is.
    doc->editingHF = toBody ? 0 : 1;
    doc->editingHeader = !toBody && header ? 1 : 0;
    return 1;
}

void CloseDocObjects(Document *doc)
{
    if (!doc) return;
    // The body, the spare pages, then the header and footer texts.
    if (doc->editingHF) ExchangeMems(doc, doc->editingHeader ? &doc->header : &doc->footer);
    FreeTextLists(doc, doc->firstBlock, doc->firstPara, doc->firstPage, doc->firstLine);
    FreeTextLists(doc, nullptr, nullptr, doc->pagesWaiting, nullptr);
    for (HeaderFooterSet *set : {&doc->header, &doc->footer}) {
        FreeTextLists(doc, set->firstBlock, set->firstPara, set->firstPage, set->firstLine);
        FreeStructure(KIND_TEXTSTYLE, set->pending);
    }
    // Named styles, paragraph styles, fonts and index fonts: everything goes,
    // so use counts are not consulted.
    for (NamedParaStyle *n = doc->firstNamed; n;)
        n = static_cast<NamedParaStyle *>(FreeStructure(KIND_NAMEDPARASTYLE, n));
    for (ParaStyle *s = doc->firstStyle; s;) s = static_cast<ParaStyle *>(FreeStructure(KIND_PARASTYLE, s));
    for (TFont *f = doc->firstFont; f;) {
        CloseDocFont(f);
        f = static_cast<TFont *>(FreeStructure(KIND_TFONT, f));
    }
    CloseAllIndexFonts(doc);
    FreeUndoInfo(doc);
    if (doc->macroFile) viewHooks.stopMacroRecord(doc);
    FreeStructure(KIND_TEXTSTYLE, doc->pending);
    FreeStructure(KIND_DOCUMENT, doc);
}
