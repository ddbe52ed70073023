// Character and paragraph styles: equality and sharing, tidying run lists,
// masked paragraph changes and character attributes.
#include "engine/styles.h"

#include <algorithm>
#include <cstring>

#include "engine/messages.h"
#include "engine/structures.h"
#include "engine/textstore.h"
#include "engine/viewhooks.h"

int EqualTextStyles(const TextStyle *a, const TextStyle *b)
{
    return a->font == b->font && a->softStyle == b->softStyle && a->position == b->position &&
           a->colour == b->colour;
}

namespace {

bool EqualTabs(const TabStop &a, const TabStop &b)
{
    return a.tabPos == b.tabPos && a.tabKind == b.tabKind && a.linePos == b.linePos && a.lineWidth == b.lineWidth;
}

bool EqualBorders(const ParaStyle *a, const ParaStyle *b)
{
    return std::equal(a->border, a->border + 4, b->border) && a->borderDistance == b->borderDistance &&
           a->borderFlags == b->borderFlags && a->borderSpare == b->borderSpare;
}

void OutOfMemory() { viewHooks.alertMessage(GS(123), GS(124)); }

void SetRunFont(Document *doc, TextStyle *run, TFont *font)
{
    TFont *old = run->font;
    UseFont(font);
    run->font = font;
    DropFont(doc, old);
}

// The paragraph gets a style equal to its own but with the first run's
// attributes as default run; false when memory ran out.
bool StyleFromFirstRun(Document *doc, Paragraph *para)
{
    auto *copy = static_cast<ParaStyle *>(InitStructure(KIND_PARASTYLE, para->style));
    if (!copy) return false;
    SetDefaultRun(copy, para->firstRun);
    ShareParaStyle(doc, para, copy);
    return true;
}

// The index of the first of the line-end bytes that end the paragraph.
uint32_t LineEndLimit(const Paragraph *para)
{
    MemoryBlock *b = para->lastBlock;
    uint32_t off = para->lastOffset, index = para->length - 1;
    while (index > 0) {
        MemoryBlock *pb = b;
        uint32_t po = off;
        uint8_t *c = DecrementPosMB(pb, po);
        if (!c || !ENDLINE(*c)) break;
        b = pb;
        off = po;
        index--;
    }
    return index;
}

}  // namespace

void TakeAttributes(Document *doc, TextStyle *run, const TextStyle *from)
{
    TFont *old = run->font;
    UseFont(from->font);
    run->font = from->font;
    run->softStyle = from->softStyle;
    run->position = from->position;
    run->colour = from->colour;
    DropFont(doc, old);
}

void SetDefaultRun(ParaStyle *style, const TextStyle *run)
{
    style->defaultRun.font = run->font;
    style->defaultRun.softStyle = run->softStyle;
    style->defaultRun.position = run->position;
    style->defaultRun.colour = run->colour;
}

int EqualParaStyles(const ParaStyle *a, const ParaStyle *b)
{
    if (a->firstIndent != b->firstIndent || a->leftIndent != b->leftIndent || a->rightIndent != b->rightIndent)
        return 0;
    for (int i = 0; i < 10; i++)
        if (!EqualTabs(a->tabs[i], b->tabs[i])) return 0;
    if (std::memcmp(a->reserved, b->reserved, sizeof a->reserved) != 0) return 0;
    if (a->alignment != b->alignment || a->spacing != b->spacing || a->spaceBefore != b->spaceBefore ||
        a->spaceAfter != b->spaceAfter || a->hyphenate != b->hyphenate || a->fixedHeight != b->fixedHeight ||
        a->lineHeight != b->lineHeight || a->leading != b->leading)
        return 0;
    if (!EqualTextStyles(&a->defaultRun, &b->defaultRun)) return 0;
    bool bordersOff = !(a->borderFlags & BORDER_ON) && !(b->borderFlags & BORDER_ON);
    return bordersOff || EqualBorders(a, b);
}

void ShareParaStyle(Document *doc, Paragraph *para, ParaStyle *copy)
{
    ParaStyle *style = AddNewParaStyle(doc, copy);
    if (style) FreeStructure(KIND_PARASTYLE, copy);
    else style = copy;
    ParaStyle *old = para->style;
    para->style = style;
    doc->fmt.paragraphEdits++;   // the numbering compares paragraph styles
    UseParaStyle(style);
    DropParaStyle(doc, old);
}

void CheckTextStyleList(Document *doc, Paragraph *para, TextStyle *from, int fix, Location *chain)
{
    // 1. The style copy first. Without it the runs are still tidied, since every
    // run walker stops at a run marked for removal; only the paragraph's style
    // stays as it is.
    auto *copy = static_cast<ParaStyle *>(InitStructure(KIND_PARASTYLE, para->style));
    if (!copy) OutOfMemory();
    // 2. Runs that start within the line ends at the paragraph's end cover nothing visible.
    const bool hasLimit = para->length > 1;
    const uint32_t limit = hasLimit ? LineEndLimit(para) : 0;

    // 4. A first run marked for removal, the marked runs after it and the first
    // unmarked one all start at 0, so that merging leaves one first run.
    if (para->firstRun && para->firstRun->start == RUN_REMOVED) {
        TextStyle *r = para->firstRun;
        for (; r && r->start == RUN_REMOVED; r = r->next) r->start = 0;
        if (r) r->start = 0;
        if (!from || from->start == 0) from = para->firstRun;
    }

    // 3. Merge: marked runs go, equal neighbours merge, runs that cover nothing go.
    bool firstChanged = false;
    TextStyle *r = from ? from : para->firstRun;
    while (r) {
        TextStyle *prev = r->prev;
        if (!prev) {
            r = r->next;
        } else if (r->start == RUN_REMOVED) {
            r = RemoveTextStyleP(doc, para, r, chain, fix);
        } else if (prev->start >= r->start) {
            if (prev == para->firstRun) {
                TakeAttributes(doc, prev, r);
                firstChanged = true;
                r = RemoveTextStyleP(doc, para, r, chain, fix);
            } else {
                RemoveTextStyleP(doc, para, prev, chain, fix);
            }
        } else if (EqualTextStyles(r, prev)) {
            r = RemoveTextStyleP(doc, para, r, chain, fix);
        } else {
            r = r->next;
        }
    }

    // 5. A last run within the final line ends goes.
    TextStyle *last = para->lastRun;
    if (hasLimit && last && last != para->firstRun && last->start >= limit)
        RemoveTextStyleP(doc, para, last, chain, fix);

    // 6. A changed first run makes the style's default run.
    if (firstChanged && copy) {
        SetDefaultRun(copy, para->firstRun);
        ShareParaStyle(doc, para, copy);
    } else {
        FreeStructure(KIND_PARASTYLE, copy);
    }
}

void SortTabsLines(ParaStyle *style)
{
    TabStop *t = style->tabs;
    struct Tab { MUNIT pos; uint16_t kind; };
    struct Line { MUNIT pos; int16_t width; };
    Tab tabs[10];
    Line lines[10];
    for (int i = 0; i < 10; i++) {
        tabs[i] = {t[i].tabPos, t[i].tabKind};
        lines[i] = {t[i].linePos, t[i].lineWidth};
    }
    std::stable_sort(tabs, tabs + 10, [](const Tab &a, const Tab &b) {
        if ((a.kind == 0) != (b.kind == 0)) return b.kind == 0;
        return a.kind != 0 && a.pos < b.pos;
    });
    std::stable_sort(lines, lines + 10, [](const Line &a, const Line &b) {
        if ((a.width == -1) != (b.width == -1)) return b.width == -1;
        return a.width != -1 && a.pos < b.pos;
    });
    // Unused entries sit at position 0, so that equal styles compare equal.
    for (int i = 0; i < 10; i++) {
        t[i].tabKind = tabs[i].kind;
        t[i].tabPos = tabs[i].kind == 0 ? 0 : tabs[i].pos;
        t[i].lineWidth = lines[i].width;
        t[i].linePos = lines[i].width == -1 ? 0 : lines[i].pos;
    }
}

void ModifyParagraph(Document *doc, Paragraph *para, const ParaStyle *src, uint32_t mask)
{
    if (mask == 0) return;
    // 1. A copy of the source (everything) or of the paragraph's own style.
    auto *copy = static_cast<ParaStyle *>(InitStructure(KIND_PARASTYLE, mask == PS_ALL ? src : para->style));
    if (!copy) {
        OutOfMemory();
        return;
    }
    // 2. The parts the mask names.
    if (mask != PS_ALL) {
        if (mask & PS_FIRSTINDENT) copy->firstIndent = src->firstIndent;
        if (mask & PS_LEFTINDENT) copy->leftIndent = src->leftIndent;
        if (mask & PS_RIGHTINDENT) copy->rightIndent = src->rightIndent;
        if (mask & PS_TABS)
            for (int i = 0; i < 10; i++) {
                if (!(mask & PS_LINESONLY)) {
                    copy->tabs[i].tabPos = src->tabs[i].tabPos;
                    copy->tabs[i].tabKind = src->tabs[i].tabKind;
                }
                if (!(mask & PS_TABSONLY)) {
                    copy->tabs[i].linePos = src->tabs[i].linePos;
                    copy->tabs[i].lineWidth = src->tabs[i].lineWidth;
                }
            }
        if (mask & PS_ALIGNMENT) copy->alignment = src->alignment;
        if (mask & PS_SPACING) copy->spacing = src->spacing;
        if (mask & PS_SPACEBEFORE) copy->spaceBefore = src->spaceBefore;
        if (mask & PS_SPACEAFTER) copy->spaceAfter = src->spaceAfter;
        if (mask & PS_HYPHENATE) copy->hyphenate = src->hyphenate;
        if (mask & PS_FIXEDHEIGHT) copy->fixedHeight = src->fixedHeight;
        if (mask & PS_LINEHEIGHT) copy->lineHeight = src->lineHeight;
        if (mask & PS_LEADING) copy->leading = src->leading;
        if (mask & PS_BORDERS) {
            std::copy(src->border, src->border + 4, copy->border);
            copy->borderDistance = src->borderDistance;
            copy->borderFlags = src->borderFlags;
            copy->borderSpare = src->borderSpare;
        }
        if (mask & (PS_CHARACTERS | PS_FONT)) copy->defaultRun = src->defaultRun;
        if (mask & PS_CHARACTERS) {
            // The whole paragraph takes the character style. The first run takes
            // the font before the others go: they may be its only users.
            TakeAttributes(doc, para->firstRun, &src->defaultRun);
            while (para->lastRun != para->firstRun)
                RemoveTextStyleP(doc, para, para->lastRun, nullptr, 1);
        }
        if (mask & PS_FONT) {
            // Every run takes the font and keeps the rest.
            for (TextStyle *r = para->firstRun; r; r = r->next) SetRunFont(doc, r, src->defaultRun.font);
            for (TextStyle *r = para->firstRun ? para->firstRun->next : nullptr; r;)
                r = EqualTextStyles(r, r->prev) ? RemoveTextStyleP(doc, para, r, nullptr, 1) : r->next;
        }
    }
    // 3. Indents and tabs are held inside the text width (unsigned, as stored).
    const MUNIT w = doc->pageSize.width - doc->layout.left - doc->layout.right;
    if (copy->firstIndent > w - 10800) copy->firstIndent = w - 10800;
    if (copy->leftIndent > w - 10800) copy->leftIndent = w - 10800;
    const MUNIT widest = std::max(copy->firstIndent, copy->leftIndent);
    if (copy->rightIndent > w - widest - 10800) copy->rightIndent = w - widest - 10800;
    for (TabStop &t : copy->tabs) {
        if (t.tabPos > w) t.tabKind = 0, t.tabPos = 0;
        if (t.linePos > w) t.lineWidth = -1, t.linePos = 0;
    }
    // 4. Sorted, then shared.
    SortTabsLines(copy);
    ShareParaStyle(doc, para, copy);
}

namespace {

// Splits the run in force at the location there, unless a run starts there;
// the document's locations in the run at or after the index move to the new run.
bool SplitRunAt(Document *doc, const Location &at)
{
    TextStyle *run = at.run;
    if (!run || run->start == at.index) return true;
    auto *n = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, run));
    if (!n) return false;
    Location loc = at;
    AddNewTextStyle(doc, &loc, n, 0);
    for (Location &l : doc->locs)
        if (l.block && l.para == at.para && l.run == run && l.index >= at.index) l.run = n;
    return true;
}

void ApplyChange(Document *doc, TextStyle *run, const TextStyle *work, int kind, uint32_t value, TFont *font)
{
    if (font) {
        SetRunFont(doc, run, font);
        return;
    }
    switch (kind) {
    case TS_TOGGLE_BITS:
        run->softStyle = value == 0 ? 0 : uint16_t((run->softStyle & ~value) | (work->softStyle & value));
        break;
    case TS_TOGGLE_POSITION: run->position = work->position; break;
    case TS_COLOUR: run->colour = work->colour; break;
    case TS_SET_BITS: run->softStyle = work->softStyle; break;
    }
}

}  // namespace

void MakeNewTextStyle(Document *doc, TextStyle *from, int kind, uint32_t value, const char *fontName, int redraw)
{
    // 1. Start from the pending style, else from a copy of the run.
    TextStyle *work = doc->pending;
    bool fresh = false;
    if (!work) {
        work = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, from));
        if (!work) {
            OutOfMemory();
            return;
        }
        work->next = work->prev = nullptr;
        UseFont(work->font);
        fresh = true;
    }
    auto discard = [&] {
        if (!fresh) return;
        TFont *f = work->font;
        FreeStructure(KIND_TEXTSTYLE, work);
        DropFont(doc, f);
    };

    // 2. The change itself.
    TFont *font = nullptr;
    const uint16_t oldBits = work->softStyle, oldPosition = work->position;
    if (fontName) {
        TextAttr desc{const_cast<char *>(fontName), uint16_t(value), 0, 0};
        font = AddNewTFont(doc, doc->lastFont, &desc);
        if (!font) {
            discard();
            return;
        }
        SetRunFont(doc, work, font);
    } else {
        switch (kind) {
        case TS_TOGGLE_BITS: work->softStyle = value == 0 ? 0 : uint16_t(work->softStyle ^ value); break;
        case TS_TOGGLE_POSITION: work->position = work->position == value ? 0 : uint16_t(value); break;
        case TS_COLOUR: work->colour = uint16_t(value); break;
        case TS_SET_BITS: work->softStyle = uint16_t(value); break;
        }
    }
    const bool relayout = font || work->position != oldPosition ||
                          ((oldBits ^ work->softStyle) & FS_ALLCAPS) || (kind == TS_SET_BITS && (value & FS_ALLCAPS));

    // 3. Without a block the next typed text gets it.
    if (!doc->blockMarked) {
        doc->pending = work;
        viewHooks.redrawGadgets(doc, 0x30);
        viewHooks.redrawMenus(doc, 1 | 2 | 4);
        return;
    }

    // 4. Split the runs at the block's start and end.
    viewHooks.changePointer(doc->win.window, doc, nullptr, 1, 1);
    const Location start = doc->locs[LOC_BLOCKSTART], end = doc->locs[LOC_BLOCKEND];
    bool ok = SplitRunAt(doc, start) && SplitRunAt(doc, doc->locs[LOC_BLOCKEND]);
    if (ok) {
        // 5. Every run from the block start up to the one at the block end.
        TextStyle *first = doc->locs[LOC_BLOCKSTART].run;
        TextStyle *stop = doc->locs[LOC_BLOCKEND].run;
        for (Paragraph *p = start.para; p; p = p->next) {
            TextStyle *r = p == start.para ? first : p->firstRun;
            for (; r; r = r->next) {
                if (p == end.para && (r == stop || r->start >= end.index)) break;
                ApplyChange(doc, r, work, kind, value, font);
            }
            // 6. A first run that no longer matches the style makes a new default run.
            if (!EqualTextStyles(p->firstRun, &p->style->defaultRun) && !StyleFromFirstRun(doc, p)) OutOfMemory();
            CheckTextStyleList(doc, p, p->firstRun, 1, nullptr);
            if (p == end.para) break;
        }
    } else {
        OutOfMemory();
    }

    // 7. Marks, then the layout when widths changed, then the block's redraw.
    viewHooks.redrawGadgets(doc, 0x30);
    viewHooks.redrawMenus(doc, 1 | 2 | 4);
    if (ok && relayout) viewHooks.reformatFromLineBefore(doc, &doc->locs[LOC_BLOCKSTART], 1);
    if (ok && redraw) viewHooks.redrawVisibleClip(doc, &doc->locs[LOC_BLOCKSTART], &doc->locs[LOC_BLOCKEND], 0, 0, 1, 0);
    viewHooks.changePointer(doc->win.window, doc, nullptr, 0, 0);
    // 8. A working copy that did not become the pending style goes.
    discard();
}
