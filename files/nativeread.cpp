// Reading a native document: the settings blocks as properties, then fonts, styles and the
// paragraphs of the body, the header and the footer, built into the document in file order.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/codec.h"
#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/structures.h"
#include "engine/stylecodec.h"
#include "engine/textstore.h"
#include "engine/viewhooks.h"
#include "files/codepages.h"
#include "files/fileaccess.h"
#include "files/filehooks.h"
#include "files/filetype.h"
#include "files/nativeformat.h"
#include "layout/document.h"
#include "layout/units.h"
#include "platform/iffparse.h"
#include "platform/locale.h"

namespace {

constexpr int32_t ID_QVED = MAKE_ID('Q', 'V', 'E', 'D');
constexpr uint32_t MAX_FONTS = 512;
constexpr MUNIT MIN_TEXT_WIDTH = 10800, MIN_HF_GAP = 3600;

enum class Id : int32_t {
    INFO = MAKE_ID('I', 'N', 'F', 'O'), PAGE = MAKE_ID('P', 'A', 'G', 'E'), LAY = MAKE_ID('L', 'A', 'Y', ' '),
    ITEM = MAKE_ID('I', 'T', 'E', 'M'), TAB = MAKE_ID('T', 'A', 'B', ' '), DISP = MAKE_ID('D', 'I', 'S', 'P'),
    PREF = MAKE_ID('P', 'R', 'E', 'F'), PALE = MAKE_ID('P', 'A', 'L', 'E'), INDX = MAKE_ID('I', 'N', 'D', 'X'),
    NUMF = MAKE_ID('N', 'U', 'M', 'F'), CPG = MAKE_ID('C', 'P', 'G', ' '),
    FONT = MAKE_ID('F', 'O', 'N', 'T'), PSTL = MAKE_ID('P', 'S', 'T', 'L'), HEAD = MAKE_ID('H', 'E', 'A', 'D'),
    FOOT = MAKE_ID('F', 'O', 'O', 'T'), TEXT = MAKE_ID('T', 'E', 'X', 'T'), PICT = MAKE_ID('P', 'I', 'C', 'T'),
    BODY = MAKE_ID('B', 'O', 'D', 'Y'), CMAP = MAKE_ID('C', 'M', 'A', 'P'), TSTL = MAKE_ID('T', 'S', 'T', 'L'),
    PARA = MAKE_ID('P', 'A', 'R', 'A'), FRM = MAKE_ID('F', 'R', 'M', ' '), FDAT = MAKE_ID('F', 'D', 'A', 'T'),
    NPST = MAKE_ID('N', 'P', 'S', 'T'), PARN = MAKE_ID('P', 'A', 'R', 'N'), FTIN = MAKE_ID('F', 'T', 'I', 'N'),
};

constexpr Id props[] = {Id::INFO, Id::PAGE, Id::LAY, Id::ITEM, Id::TAB, Id::DISP,
                        Id::PREF, Id::PALE, Id::INDX, Id::NUMF, Id::CPG};
constexpr Id stops[] = {Id::FONT, Id::PSTL, Id::HEAD, Id::FOOT, Id::TEXT, Id::PICT, Id::BODY, Id::CMAP,
                        Id::TSTL, Id::PARA, Id::FRM, Id::FDAT, Id::NPST, Id::PARN, Id::FTIN};

// The chunk order kept for the body and for each header or footer section.
struct Section {
    bool para = false, parn = false, text = false, tstlMayFollow = false;
};

struct Load {
    Document *doc = nullptr;
    IFFHandle *iff = nullptr;
    int codePage = CODEPAGE_KOI8;        // of the file's text
    int version = 1;
    uint32_t error = 0;                  // message of the error that ends the load
    std::vector<TFont *> fonts;          // by font number
    TFont *initialFont = nullptr;        // made with the document, replaced by the file's first
    ParaStyle *initialStyle = nullptr;
    uint32_t styles = 0;                 // PSTL chunks accepted
    bool named = false;                  // an NPST accepted
    int section = 0;                     // 0 body, 1 header, 2 footer
    bool sectionsSeen[3] = {true, false, false};
    Section flags;
    ParaStyle *currentStyle = nullptr;
    NamedParaStyle *currentNamed = nullptr;
    Paragraph *open = nullptr;           // the paragraph TEXT continues
    bool frameWaits = false;             // a frame waits for its FDAT
};

// The chunk's bytes, at most max of them; 2103 when they cannot be read in full.
bool ReadChunk(Load &l, std::vector<uint8_t> &bytes, int32_t max)
{
    const ContextNode *cn = CurrentChunk(l.iff);
    const int32_t n = std::min(cn->cn_Size, max);
    bytes.assign(size_t(n), 0);
    for (int32_t at = 0; at < n;) {
        const int32_t piece = std::min(n - at, SHARED_BLOCK_BYTES - 1);
        if (MyPPCReadChunkBytes(l.iff, bytes.data() + at, piece) != piece) {
            l.error = 2103;
            return false;
        }
        at += piece;
    }
    return true;
}

int32_t ChunkSize(Load &l) { return CurrentChunk(l.iff)->cn_Size; }

TFont *FontOf(Load &l, uint32_t number)
{
    if (l.fonts.empty()) return l.doc->firstFont;
    return number < l.fonts.size() ? l.fonts[number] : l.fonts[0];
}

template <class T> T *Nth(T *first, uint32_t number)
{
    if (number == 0) return nullptr;
    for (T *t = first; t; t = t->next)
        if (--number == 0) return t;
    return nullptr;
}

// --- the properties -----------------------------------------------------------------------

// The property's image, or null when the file has none of at least min bytes.
const StoredProperty *Property(Load &l, Id id, int32_t min)
{
    const StoredProperty *sp = FindProp(l.iff, ID_QVED, int32_t(id));
    return sp && sp->sp_Size >= min ? sp : nullptr;
}

// Margins and header and footer distances fitted to the page, compared in 64 bits so that
// no stored value can wrap past the page.
void FitLayout(PageLayout &lay, const PageSize &page)
{
    const int64_t w = page.width, h = page.height;
    if (w < int64_t(lay.left) + MIN_TEXT_WIDTH) lay.left = MUNIT(w - MIN_TEXT_WIDTH);
    if (h < int64_t(lay.top) + MIN_TEXT_WIDTH) lay.top = MUNIT(h - MIN_TEXT_WIDTH);
    if (w < int64_t(lay.right) + lay.left + MIN_TEXT_WIDTH) lay.right = MUNIT(w - lay.left - MIN_TEXT_WIDTH);
    if (h < int64_t(lay.bottom) + lay.top + MIN_TEXT_WIDTH) lay.bottom = MUNIT(h - lay.top - MIN_TEXT_WIDTH);
    lay.headerDist = lay.top < MIN_HF_GAP ? 0 : std::min(lay.headerDist, lay.top - MIN_HF_GAP);
    lay.footerDist = lay.bottom < MIN_HF_GAP ? 0 : std::min(lay.footerDist, lay.bottom - MIN_HF_GAP);
}

void ApplyProperties(Load &l)
{
    Document *doc = l.doc;
    const StoredProperty *sp;
    auto reader = [](const StoredProperty *p) { return ByteReader(p->sp_Data, size_t(p->sp_Size)); };
    if ((sp = Property(l, Id::INFO, 4))) l.version = int(reader(sp).U16());
    bool pageRead = false;
    if ((sp = Property(l, Id::PAGE, PAGESIZE_BYTES))) {
        ByteReader r = reader(sp);
        GetPageSize(r, doc->pageSize);
        LimitPageSize(doc->pageSize);
        doc->pageSize.width = std::clamp<MUNIT>(doc->pageSize.width, 21600, 518400);
        doc->pageSize.height = std::clamp<MUNIT>(doc->pageSize.height, 21600, 518400);
        pageRead = true;
    }
    bool layoutRead = false;
    if ((sp = Property(l, Id::LAY, PAGELAYOUT_BYTES))) {
        ByteReader r = reader(sp);
        layoutRead = GetPageLayout(r, doc->layout);
    }
    // A page read alone still holds the margins it came with to it.
    if (pageRead || layoutRead) {
        FitLayout(doc->layout, doc->pageSize);
        LimitPageLayout(doc->layout, doc->pageSize);
    }
    if ((sp = Property(l, Id::ITEM, ITEMFORMATS_BYTES))) {
        ByteReader r = reader(sp);
        GetItemFormats(r, doc->items);
        LimitItemFormats(doc->items);
        std::memset(doc->softHyphen, 0, sizeof doc->softHyphen);
        std::strncpy(doc->softHyphen, Country ? Country->SoftHyphen.c_str() : "-", 3);
    }
    if ((sp = Property(l, Id::TAB, TABSETTINGS_BYTES))) {
        ByteReader r = reader(sp);
        GetTabSettings(r, doc->tabs);
        LimitTabSettings(doc->tabs);
        if (doc->tabs.fromLocale) doc->tabs.decimalPoint = !Country || Country->DecimalPoint == ".";
        doc->rulerMode = doc->tabs.rulerMode;
    }
    if ((sp = Property(l, Id::DISP, 10))) {
        // A short block keeps the values it does not reach.
        ByteWriter image;
        PutDisplaySettings(image, doc->display);
        std::memcpy(image.bytes.data(), sp->sp_Data, std::min<size_t>(size_t(sp->sp_Size), image.Size()));
        ByteReader r(image.bytes.data(), image.Size());
        GetDisplaySettings(r, doc->display);
        LimitDisplaySettings(doc->display);
        SetMeasuringUnit(doc, 1);
        doc->zoom = 100;
        SetZoomResolutions(doc);
    }
    if ((sp = Property(l, Id::PREF, VIEWOPTIONS_BYTES))) {
        ByteReader r = reader(sp);
        GetViewOptions(r, doc->viewOptions);
    }
    if ((sp = Property(l, Id::PALE, 8 * COLORENTRY_BYTES))) {
        ByteReader r = reader(sp);
        for (int i = 0; i < 8; i++) GetColorEntry(r, doc->palette[i]);
        doc->palette[8].pen = -1;
    }
    if ((sp = Property(l, Id::INDX, INDEXSETTINGS_BYTES))) {
        ByteReader r = reader(sp);
        GetIndexSettings(r, doc->indexSettings);
        LimitIndexSettings(doc->indexSettings);
    }
    if ((sp = Property(l, Id::NUMF, NUMBERFORMAT_BYTES))) {
        ByteReader r = reader(sp);
        GetNumberFormat(r, doc->numberFormat);
        if (doc->numberFormat.kind > 5) doc->numberFormat.kind = 0;
        doc->numberFormat.restart = 0;
        doc->numberFormat.restartStyle = nullptr;
    }
    if ((sp = Property(l, Id::CPG, 4))) {
        // A code page the program has no table for keeps the default.
        const uint32_t stored = reader(sp).U32();
        if (stored < CODEPAGES && int(stored) != l.codePage &&
            FileQuestion(doc, nullptr, GS(105), GS(2)) == 1)
            l.codePage = int(stored);
    }
    if (l.version == 1) {
        doc->indexSettings.shiftOnly = 1;
        doc->display.pictureMemory = doc->display.pictureMemory ? 1 : 0;
        doc->tabs.rulerMode = 1;
        doc->rulerMode = 1;
    }
}

// --- fonts and styles ------------------------------------------------------------------------

// A use given up while loading: a style or font is not removed on the spot, since it may
// yet be named by number; unused fonts go at the end.
template <class T> void GiveUp(T *record)
{
    if (record && record->useCount) record->useCount--;
}

// Every use of from in the styles and the text built so far passes to to.
void ReplaceFont(Document *doc, TFont *from, TFont *to)
{
    auto move = [&](TFont *&font) {
        if (font != from) return;
        font = to;
        UseFont(to);
        from->useCount--;
    };
    for (ParaStyle *s = doc->firstStyle; s; s = s->next) move(s->defaultRun.font);
    for (NamedParaStyle *n = doc->firstNamed; n; n = n->next) move(n->style.defaultRun.font);
    for (Paragraph *p = doc->firstPara; p; p = p->next)
        for (TextStyle *r = p->firstRun; r; r = r->next) move(r->font);
}

void ReadFont(Load &l)
{
    if (ChunkSize(l) != 40 || l.fonts.size() >= MAX_FONTS) return;
    std::vector<uint8_t> bytes;
    if (!ReadChunk(l, bytes, 40)) return;
    if (l.fonts.empty()) ApplyProperties(l);
    char name[32];
    TextAttr desc{};
    GetFontChunk(bytes.data(), desc, name);
    TFont *font = AddNewTFont(l.doc, l.doc->lastFont, &desc);
    if (!font) {
        l.error = 120;
        return;
    }
    // The document's own first font gives way to the file's.
    if (l.fonts.empty() && l.initialFont && font != l.initialFont) {
        ReplaceFont(l.doc, l.initialFont, font);
        RemoveTFont(l.doc, l.initialFont);
    }
    l.initialFont = nullptr;
    l.fonts.push_back(font);
}

void ReadParaStyle(Load &l)
{
    const int32_t need = l.version == 1 ? int32_t(OLD_PARASTYLE_BYTES) : 216;
    if (ChunkSize(l) < need) return;
    std::vector<uint8_t> bytes;
    if (!ReadChunk(l, bytes, l.version == 1 ? int32_t(OLD_PARASTYLE_BYTES) : int32_t(PARASTYLE_BYTES))) return;
    auto *style = static_cast<ParaStyle *>(InitStructure(KIND_PARASTYLE, nullptr));
    if (!style) {
        l.error = 120;
        return;
    }
    uint32_t number = 0;
    if (l.version == 1) {
        CopyOldNewParaStyle(style, bytes.data(), &number);
    } else {
        bytes.resize(PARASTYLE_BYTES, 0);
        ByteReader r(bytes.data(), bytes.size());
        GetParaStyle(r, *style, number);
    }
    style->defaultRun.font = FontOf(l, number);
    FitIndents(l.doc, *style);
    AddNewParaStyleNoCheck(l.doc, style);
    // The document's own first style gives way to the file's.
    if (l.initialStyle) {
        Paragraph *first = l.doc->firstPara;
        if (first->style == l.initialStyle) {
            first->style = style;
            UseParaStyle(style);
            GiveUp(l.initialStyle);
        }
        Unlink(l.doc->firstStyle, l.doc->lastStyle, l.initialStyle);
        GiveUp(l.initialStyle->defaultRun.font);
        FreeStructure(KIND_PARASTYLE, l.initialStyle);
        l.initialStyle = nullptr;
    }
    l.styles++;
}

void ReadNamedStyle(Load &l)
{
    const int32_t need = l.version == 1 ? 182 : int32_t(NAMEDPARASTYLE_BYTES);
    if (ChunkSize(l) < need) return;
    std::vector<uint8_t> bytes;
    if (!ReadChunk(l, bytes, need)) return;
    auto *named = static_cast<NamedParaStyle *>(InitStructure(KIND_NAMEDPARASTYLE, nullptr));
    if (!named) {
        l.error = 120;
        return;
    }
    uint32_t number = 0;
    ByteReader r(bytes.data(), bytes.size());
    if (l.version == 1) {
        r.Skip(8);
        r.Text(named->name, sizeof named->name);
        CopyOldNewParaStyle(&named->style, bytes.data() + 40, &number);
        r.Skip(OLD_PARASTYLE_BYTES);
        named->takesFormat = uint16_t(r.U16());
        named->takesChars = uint16_t(r.U16());
        named->takesTabs = uint16_t(r.U16());
        named->contents.level = uint16_t(r.U16());
        named->contents.listRole = uint16_t(r.U16());
        named->contents.format = Prefs.numberFormat;
        named->contents.format.restart = 0;
        named->contents.format.restartStyle = nullptr;
    } else {
        GetNamedParaStyle(r, *named, number);
    }
    named->next = named->prev = nullptr;
    named->style.useCount = 0;
    named->style.defaultRun.font = FontOf(l, number);
    AddNewNamedParaStyle(l.doc, named);
    l.named = true;
}

// --- the text ----------------------------------------------------------------------------------

// Empties the text now in the document's lists to its first paragraph, open and holding nothing.
void EmptyText(Load &l)
{
    Document *doc = l.doc;
    doc->firstBlock->free = doc->firstBlock->size;
    Paragraph *p = doc->firstPara;
    p->firstBlock = p->lastBlock = doc->firstBlock;
    p->firstOffset = p->lastOffset = 0;
    p->length = 0;
    p->lineCount = 1;
    l.open = p;
    l.flags = Section{};
}

// Room for the open paragraph's next bytes: at the end of the last block, or in a new one
// when the last holds its share.
uint8_t *Room(Load &l, uint32_t &room)
{
    Document *doc = l.doc;
    MemoryBlock *b = doc->lastBlock;
    if (b->free <= BLOCK_SPARE) {
        b = AddNewMemoryBlock(doc, doc->lastBlock, BLOCK_SIZE);
        if (!b) {
            l.error = 120;
            return nullptr;
        }
    }
    room = b->free - BLOCK_SPARE;
    return b->data + UsedBytes(b);
}

// n bytes just put at the room's start now belong to the open paragraph.
void Commit(Load &l, uint32_t n)
{
    if (n) TakeIntoParagraph(l.doc->lastBlock, l.open, n);
}

uint8_t LastByte(const Paragraph *p) { return p->length ? p->lastBlock->data[p->lastOffset] : 0; }

// A paragraph the file left without its end gets one, so that the text stays sound.
void CloseOpenParagraph(Load &l)
{
    if (!l.open) return;
    const uint8_t end = LastByte(l.open);
    if (end != CH_LINEEND && end != CH_PAGEEND) {
        uint32_t room;
        uint8_t *at = Room(l, room);
        if (!at) return;
        *at = CH_LINEEND;
        Commit(l, 1);
    }
    l.open = nullptr;
}

// A paragraph after the last one, for the text that follows.
bool OpenParagraph(Load &l)
{
    Document *doc = l.doc;
    Paragraph *last = doc->lastPara;
    Paragraph *p = AddNewParagraph(doc, last, l.currentStyle ? l.currentStyle : doc->firstStyle, 0, l.currentNamed);
    if (!p || !AddNewLineNode(doc, last->lastLine)) {
        if (p) RemoveParagraph(doc, p, 1);
        l.error = 120;
        return false;
    }
    p->firstLine = p->lastLine = last->lastLine->next;
    p->lineCount = 1;
    p->top = last->top + last->lastLine->height;
    p->firstBlock = p->lastBlock = doc->lastBlock;
    p->firstOffset = p->lastOffset = UsedBytes(doc->lastBlock);
    p->length = 0;
    l.open = p;
    return true;
}

void ReadText(Load &l)
{
    if (!l.open && !OpenParagraph(l)) return;
    const int32_t size = ChunkSize(l);
    for (int32_t done = 0; done < size;) {
        uint32_t room;
        uint8_t *at = Room(l, room);
        if (!at) return;
        const uint32_t n = std::min(room, uint32_t(size - done));
        if (MyPPCReadChunkBytes(l.iff, at, int32_t(n)) != int32_t(n)) {
            l.error = 2103;
            return;
        }
        done += int32_t(n);
        PrevodMeziKody(at, int32_t(n), l.codePage, 1, 1);
        CleanPiece(at, n, done == size);
        Commit(l, n);
    }
    l.flags.text = true;
    l.flags.tstlMayFollow = true;
    const uint8_t end = LastByte(l.open);
    if (end == CH_LINEEND || end == CH_PAGEEND) l.open = nullptr;
}

void ReadPara(Load &l)
{
    std::vector<uint8_t> bytes;
    if (ChunkSize(l) != 4 || !ReadChunk(l, bytes, 4)) return;
    const uint32_t number = ByteReader(bytes.data(), 4).U32();
    ParaStyle *style = Nth(l.doc->firstStyle, number);
    if (!style || number <= 1) style = l.doc->firstStyle;
    if (!l.flags.para && l.open) {
        Paragraph *p = l.open;
        TextStyle *run = p->firstRun;
        UseParaStyle(style);
        GiveUp(p->style);
        p->style = style;
        TFont *old = run->font;
        *run = style->defaultRun;
        run->next = run->prev = nullptr;
        run->start = 0;
        p->lastRun = run;
        UseFont(run->font);
        GiveUp(old);
        p->top = l.doc->layout.top;
    }
    l.currentStyle = style;
    l.flags.para = true;
}

void ReadParn(Load &l)
{
    std::vector<uint8_t> bytes;
    if (ChunkSize(l) != 4 || !ReadChunk(l, bytes, 4)) return;
    NamedParaStyle *named = Nth(l.doc->firstNamed, ByteReader(bytes.data(), 4).U32());
    if (!l.flags.parn && l.open) l.open->named = named;
    l.currentNamed = named;
    l.flags.parn = true;
}

void ReadRun(Load &l)
{
    if (ChunkSize(l) != 10 || !l.open || !l.flags.tstlMayFollow) return;
    std::vector<uint8_t> bytes;
    if (!ReadChunk(l, bytes, 10)) return;
    auto *run = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, nullptr));
    if (!run) {
        l.error = 120;
        return;
    }
    ByteReader r(bytes.data(), bytes.size());
    run->font = FontOf(l, r.U32());
    run->softStyle = uint16_t(r.U16());
    run->position = uint16_t(r.U16());
    run->colour = uint16_t(r.U16());
    l.flags.tstlMayFollow = false;
    // A run where the last one starts (the first run, after an empty text) takes its place
    // rather than leave it covering nothing.
    TextStyle *last = l.open->lastRun;
    if (last && last->start == l.open->length) {
        const TextStyle was = *last;
        *last = *run;
        last->next = was.next, last->prev = was.prev, last->start = was.start;
        UseFont(last->font);
        GiveUp(was.font);
        FreeStructure(KIND_TEXTSTYLE, run);
        return;
    }
    AddNewTextStyleTS(l.open, run);
}

// The body back in the document's lists.
void LeaveSection(Load &l)
{
    CloseOpenParagraph(l);
    if (l.section) ExchangeDocHeader(l.doc, 1, l.section == 1, 0);
    l.section = 0;
}

void EnterSection(Load &l, int section)
{
    std::vector<uint8_t> bytes;
    if (!ReadChunk(l, bytes, 2)) return;
    // A second text for the same set would be read over the first.
    if (l.sectionsSeen[section]) {
        l.error = 2103;
        return;
    }
    LeaveSection(l);
    const bool header = section == 1;
    if (!ExchangeDocHeader(l.doc, 0, header, 0)) {
        l.error = 120;
        return;
    }
    HeaderFooterSet &set = header ? l.doc->header : l.doc->footer;
    set.switchedOn = bytes.size() < 2 ? 1 : uint16_t(ByteReader(bytes.data(), 2).U16());
    l.section = section;
    l.sectionsSeen[section] = true;
    EmptyText(l);
}

// --- frames, until their contents are read: their order is checked, they are not kept ----------

void ReadFrame(Load &l)
{
    if (l.frameWaits) {
        l.error = 2102;
        return;
    }
    if (ChunkSize(l) < 36) return;
    l.frameWaits = true;
}

void ReadFrameData(Load &l)
{
    if (!l.frameWaits) return;
    l.frameWaits = false;
}

// --- the load -----------------------------------------------------------------------------------

void HandleChunk(Load &l, Id id)
{
    const bool fonts = !l.fonts.empty(), body = l.section == 0;
    const bool textReady = fonts && l.styles && l.flags.para;
    const bool afterText = textReady && l.flags.text;
    switch (id) {
    case Id::FONT: if (body) ReadFont(l); break;
    case Id::PSTL: if (body) ReadParaStyle(l); break;
    case Id::NPST: if (body) ReadNamedStyle(l); break;
    case Id::PARA: if (fonts && l.styles) ReadPara(l); break;
    case Id::PARN: if (fonts && l.named) ReadParn(l); break;
    case Id::TEXT: if (textReady) ReadText(l); break;
    case Id::TSTL: if (afterText) ReadRun(l); break;
    case Id::HEAD: if (afterText) EnterSection(l, 1); break;
    case Id::FOOT: if (afterText) EnterSection(l, 2); break;
    case Id::FRM: ReadFrame(l); break;
    case Id::FDAT: ReadFrameData(l); break;
    default: break;   // pictures outside frames and captions without their frames
    }
}

// Following styles and own numbering restarts by number become the named styles they name.
void ResolveNamedStyles(Document *doc)
{
    for (NamedParaStyle *n = doc->firstNamed; n; n = n->next) {
        n->contents.following = Nth(doc->firstNamed, n->contents.followingNumber);
        NumberFormat &f = n->contents.format;
        if (!n->contents.ownNumbering) f.restart = 0;
        f.restartStyle = f.restart >= 1 ? Nth(doc->firstNamed, uint32_t(f.restart)) : nullptr;
    }
}

void RemoveUnusedFonts(Document *doc)
{
    for (TFont *f = doc->firstFont; f;) f = f->useCount == 0 && doc->firstFont->next ? RemoveTFont(doc, f) : f->next;
}

void Parse(Load &l)
{
    for (Id id : stops)
        if (StopChunk(l.iff, ID_QVED, int32_t(id))) l.error = 2103;
    for (Id id : props)
        if (PropChunk(l.iff, ID_QVED, int32_t(id))) l.error = 2103;
    while (!l.error) {
        const int32_t result = ParseIFF(l.iff, IFFPARSE_STEP);
        if (result == IFFERR_EOC) continue;
        if (result == IFFERR_EOF) break;
        if (result != 0) {
            l.error = 2103;
            break;
        }
        // Only the document's own chunks, not those of a group inside it.
        ContextNode *cn = CurrentChunk(l.iff);
        const ContextNode *parent = cn ? ParentChunk(l.iff, cn) : nullptr;
        if (parent && parent->cn_ID == ID_FORM && parent->cn_Type == ID_QVED &&
            std::find(std::begin(stops), std::end(stops), Id(cn->cn_ID)) != std::end(stops))
            HandleChunk(l, Id(cn->cn_ID));
    }
    // The body back, and the text sound whatever ended the load.
    LeaveSection(l);
    if (l.error) return;
    if (l.frameWaits) l.error = 2102;
    else if (l.fonts.empty() || !l.styles || !l.flags.para || !l.flags.text) l.error = 2103;
    if (l.error) return;
    ResolveNamedStyles(l.doc);
    RemoveUnusedFonts(l.doc);
}

}  // namespace

int LoadDiskDoc(Document *doc, int closeOnFailure)
{
    // 1. Start values, and the stream.
    const char *catalogPages = GS(3000);
    Load l;
    l.doc = doc;
    const int catalogPage = uint8_t(catalogPages[0]) - 1;
    if (catalogPage >= 0 && catalogPage < CODEPAGES) l.codePage = catalogPage;
    if (!OteviraniIFF(doc, &l.iff, 1, 0, 0)) return 0;
    // 2. The busy pointer.
    viewHooks.changePointer(doc->win.window, doc, GS(2001), 1, 1);
    // 3. An empty first paragraph. The document's own font and style stay in use until the
    //    file's first font and style take their places.
    l.initialFont = doc->firstFont;
    l.initialStyle = doc->firstStyle;
    EmptyText(l);
    // 4 to 6. The chunks.
    Parse(l);
    // 7. The message, the pointer, the stream and the times.
    if (l.error) FileMessage(doc, GS(l.error));
    viewHooks.changePointer(doc->win.window, doc, doc->fileName, 0, 0);
    ZaviraniIFF(l.iff, 1, 1);
    uint32_t micros;
    MyPPCCurrentTime(&doc->saved, &micros);
    doc->created = doc->saved;
    if (l.error && closeOnFailure && fileHooks.closeDocument) fileHooks.closeDocument(doc);
    return l.error ? 0 : 1;
}
