// Reading clips: the program's own form pasted with its fonts, styles and runs, or the
// plain text of other programs, inserted at the cursor.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/codec.h"
#include "engine/messages.h"
#include "engine/structures.h"
#include "engine/stylecodec.h"
#include "engine/styles.h"
#include "engine/textstore.h"
#include "engine/viewhooks.h"
#include "files/clipboard.h"
#include "files/codepages.h"
#include "files/fileaccess.h"
#include "files/filehooks.h"
#include "files/nativeformat.h"
#include "layout/paragraphs.h"
#include "platform/iffparse.h"

namespace {

constexpr int32_t ID_QVED = MAKE_ID('Q', 'V', 'E', 'D'), ID_FTXT = MAKE_ID('F', 'T', 'X', 'T');
constexpr int32_t ID_INFO = MAKE_ID('I', 'N', 'F', 'O'), ID_FONT = MAKE_ID('F', 'O', 'N', 'T'),
                  ID_PSTL = MAKE_ID('P', 'S', 'T', 'L'), ID_PARA = MAKE_ID('P', 'A', 'R', 'A'),
                  ID_PARN = MAKE_ID('P', 'A', 'R', 'N'), ID_TEXT = MAKE_ID('T', 'E', 'X', 'T'),
                  ID_TSTL = MAKE_ID('T', 'S', 'T', 'L'), ID_CHRS = MAKE_ID('C', 'H', 'R', 'S');
// Reads take at most PIECE - 1 bytes, so a chunk of 40000 bytes goes in as 16383, 16383 and 7234.
constexpr int32_t PIECE = 16384;
constexpr size_t NUMBERED_FONTS = 255;

// The named styles clips have named, by serial number less the run's base.
std::vector<const NamedParaStyle *> namedSerials;
// The low 15 bits of the process id fill the upper half and the lower half stays free for
// counting: id 0x12345 gives 0x23450000. No base reaches bit 31.
uint32_t SerialBase() { return (uint32_t(getpid()) & 0x7FFF) << 16; }

// The message's first byte is the code page plus one; a result below zero makes PrevodMeziKody use
// no table.
int CatalogCodePage() { return uint8_t(GS(3000)[0]) - 1; }

// Inserts bytes at the point and moves the point behind them.
bool InsertAt(Document *doc, Location &at, const uint8_t *bytes, uint32_t n)
{
    Location where = at;
    at.link = nullptr;
    return InsertInBlock(doc, &where, bytes, n, 0, DOC_LOCATIONS, &at, 0) != 0;
}

// Ends the point's paragraph in front of the point, which moves to the new paragraph.
bool SplitAt(Document *doc, Location &at, int pageBreak)
{
    at.link = nullptr;
    if (!SplitParagraph(doc, &at, nullptr, pageBreak, 0, 0)) return false;
    // The point is on the new end byte: the next byte begins the new paragraph.
    IncrementPosMB(at.block, at.offset);
    // The point still names the ended paragraph here. Index, run and line must move with it, since
    // ReadRun compares the index with the starts of the point's runs.
    at.para = at.para->next;
    at.index = 0;
    at.run = at.para->firstRun;
    at.line = at.para->firstLine;
    return true;
}

// The whole current chunk, at most max bytes of it; false when it cannot be read.
bool ReadWhole(IFFHandle *iff, std::vector<uint8_t> &bytes, int32_t max)
{
    // A chunk longer than max is cut to max without an error, so callers that need an exact length
    // check cn_Size first. An empty chunk succeeds with no bytes.
    const ContextNode *cn = CurrentChunk(iff);
    if (!cn) return false;
    bytes.resize(size_t(std::min(cn->cn_Size, max)));
    return bytes.empty() || MyPPCReadChunkBytes(iff, bytes.data(), int32_t(bytes.size())) == int32_t(bytes.size());
}

// What one paste carries from chunk to chunk. LoadClipDoc owns it and gives back the holds at the
// end; the Read functions change it and return 0 or the number of a message.
struct Paste {
    Document *doc = nullptr;
    Location at{};                       // the insertion point
    // Starts at 1 for the cursor's own paragraph; each split in ReadText adds one.
    int32_t paragraphs = 1;
    // One entry for each FONT chunk, even when two give the same font, because clip numbers are
    // positions here plus one.
    std::vector<TFont *> fonts;          // numbered, 1 to 255
    // Each font once, including those past the 255 that can be numbered, so that the final sweep
    // finds them.
    std::vector<TFont *> added;          // every font the paste added
    // A style listed twice is held twice here and dropped twice at the end.
    std::vector<ParaStyle *> styles;     // numbered, each held for the paste
    ParaStyle *paraStyle = nullptr;      // of the paragraphs the paste creates
    NamedParaStyle *named = nullptr;
    // completed means the last text closed its paragraph but the split is still owed; pageBreak
    // describes that split and counts only while completed is set. lastWasRun means a format has
    // been set with no text after it yet.
    bool runSeen = false, lastWasRun = false, completed = false, pageBreak = false;
};

// With three fonts, 3 gives the third, while 0 and 4 fall back to the first. The list must not be
// empty; ReadStyle and ReadRun refuse their chunks until a font has come.
TFont *ClipFont(Paste &p, uint32_t n) { return n >= 1 && n <= p.fonts.size() ? p.fonts[n - 1] : p.fonts[0]; }

int ReadFont(Paste &p, IFFHandle *iff)
{
    std::vector<uint8_t> bytes;
    if (CurrentChunk(iff)->cn_Size != 40) return 2106;
    if (!ReadWhole(iff, bytes, 40)) return 2105;
    char name[32];
    TextAttr desc{};
    GetFontChunk(bytes.data(), desc, name);
    TFont *font = AddNewTFont(p.doc, p.doc->lastFont, &desc);
    if (!font) return 120;
    if (std::find(p.added.begin(), p.added.end(), font) == p.added.end()) p.added.push_back(font);
    if (p.fonts.size() < NUMBERED_FONTS) p.fonts.push_back(font);
    return 0;
}

int ReadStyle(Paste &p, IFFHandle *iff)
{
    const int32_t size = CurrentChunk(iff)->cn_Size;
    if (p.fonts.empty() || size > int32_t(PARASTYLE_BYTES)) return 2106;
    if (size < int32_t(PARASTYLE_BYTES)) return 2103;
    std::vector<uint8_t> bytes;
    if (!ReadWhole(iff, bytes, PARASTYLE_BYTES)) return 2105;
    auto *style = static_cast<ParaStyle *>(InitStructure(KIND_PARASTYLE, nullptr));
    if (!style) return 120;
    ByteReader r(bytes.data(), bytes.size());
    uint32_t number = 0;
    GetParaStyle(r, *style, number);
    style->defaultRun.font = ClipFont(p, number);
    // Indents are fitted before the style is offered to the document, so the search for an equal
    // one compares the fitted values.
    FitIndents(p.doc, *style);
    // A returned style is an equal one the document already had, and the new copy is freed. On
    // null the document has taken the new one, which must not be freed here.
    if (ParaStyle *same = AddNewParaStyle(p.doc, style)) {
        FreeStructure(KIND_PARASTYLE, style);
        style = same;
    }
    UseParaStyle(style);
    p.styles.push_back(style);
    return 0;
}

// Sets value only on success; a chunk that is too short and one that is too long get different
// messages.
int ReadNumber(IFFHandle *iff, uint32_t &value)
{
    const int32_t size = CurrentChunk(iff)->cn_Size;
    if (size < 4) return 2103;
    if (size != 4) return 2106;
    std::vector<uint8_t> bytes;
    if (!ReadWhole(iff, bytes, 4)) return 2105;
    value = ByteReader(bytes.data(), 4).U32();
    return 0;
}

int ReadRun(Paste &p, IFFHandle *iff)
{
    // No run may come while a split is owed: the point is still in the ended paragraph, and the
    // next one begins with its style's default run. Two runs with no text between are refused as
    // well.
    if (p.completed || p.fonts.empty() || p.lastWasRun || CurrentChunk(iff)->cn_Size != 10) return 2106;
    std::vector<uint8_t> bytes;
    if (!ReadWhole(iff, bytes, 10)) return 2105;
    ByteReader r(bytes.data(), bytes.size());
    TextStyle format{};
    format.font = ClipFont(p, r.U32());
    format.softStyle = uint16_t(r.U16());
    format.position = uint16_t(r.U16());
    format.colour = uint16_t(r.U16());
    Location &at = p.at;
    if (!p.runSeen && at.index == 0) {
        // At a paragraph's start the first run and the style's own take the format.
        TakeAttributes(p.doc, at.para->firstRun, &format);
        // The change is made to a copy, as other paragraphs may share the style record.
        ParaStyle copy = *at.para->style;
        SetDefaultRun(&copy, &format);
        ModifyParagraph(p.doc, at.para, &copy, PS_ALL);
        at.run = at.para->firstRun;
    } else {
        auto *run = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, &format));
        if (!run) return 120;
        // The point may still name the run in front of it: with runs starting at 0 and 5 and the
        // point at 5, at.run can be the first, and its next is the one that starts here.
        TextStyle *there = at.run && at.run->start == at.index ? at.run
                           : at.run && at.run->next && at.run->next->start == at.index ? at.run->next
                                                                                        : nullptr;
        if (there) {
            // The run starting here takes the format instead of lying empty behind the new one.
            TakeAttributes(p.doc, there, run);
            FreeStructure(KIND_TEXTSTYLE, run);
            at.run = there;
        } else {
            AddNewTextStyle(p.doc, &at, run, 1);
        }
    }
    p.runSeen = true;
    p.lastWasRun = true;
    return 0;
}

int ReadText(Paste &p, IFFHandle *iff)
{
    Document *doc = p.doc;
    const int32_t size = CurrentChunk(iff)->cn_Size;
    if (!CheckFreeMemory(uint32_t(std::min(size, PIECE)))) return 50;
    if (p.fonts.empty() || !p.runSeen || (p.completed && !p.paraStyle)) return 2106;
    // The split waits for the next TEXT so that the PARA and PARN chunks between can set the new
    // paragraph's styles first. An empty TEXT is enough to make it, which is how a block ending at
    // a paragraph's index 0 gets its last paragraph.
    if (p.completed) {
        // The paragraph the last text ended begins the next one.
        if (!SplitAt(doc, p.at, p.pageBreak)) return 50;
        Paragraph *np = p.at.para;
        p.paragraphs++;
        // The new style is taken before the old one is dropped, so when both are the same record
        // its count cannot fall to zero between.
        UseParaStyle(p.paraStyle);
        DropParaStyle(doc, np->style);
        np->style = p.paraStyle;
        np->named = p.named;
        TakeAttributes(doc, np->firstRun, &p.paraStyle->defaultRun);
        p.completed = false;
    }
    std::vector<uint8_t> piece;
    for (int32_t done = 0; done < size;) {
        const int32_t n = std::min(PIECE - 1, size - done);
        piece.resize(size_t(n));
        if (MyPPCReadChunkBytes(iff, piece.data(), n) != n) return 2105;
        done += n;
        uint32_t keep = uint32_t(n);
        // Only the chunk's very last byte can close the paragraph. It is not inserted but
        // remembered: four letters and a line end insert four bytes and leave completed set.
        if (done == size) {
            const uint8_t last = piece.back();
            if (last == CH_LINEEND || last == CH_PAGEEND || last == CH_HYPHENBREAK) {
                p.completed = true;
                p.pageBreak = last == CH_PAGEEND;
                keep--;
            }
        }
        CleanPiece(piece.data(), keep, false);
        if (keep && !InsertAt(doc, p.at, piece.data(), keep)) return 50;
    }
    p.lastWasRun = false;
    return 0;
}

}  // namespace

// The first style asked about gets base + 1, the next base + 2, and a style asked about again its
// old number. Entries are never removed, since that would shift the later numbers.
uint32_t ClipNamedSerial(const NamedParaStyle *named)
{
    if (!named) return 0;
    auto at = std::find(namedSerials.begin(), namedSerials.end(), named);
    if (at == namedSerials.end()) at = namedSerials.insert(namedSerials.end(), named);
    return SerialBase() + uint32_t(at - namedSerials.begin()) + 1;
}

NamedParaStyle *ClipNamedStyle(Document *doc, uint32_t serial)
{
    // With base 0x23450000, serial 0x23450002 gives index 1. For a serial at or below the base the
    // subtraction wraps, so the next line tests the serial itself as well as the index.
    const uint32_t index = serial - SerialBase() - 1;
    if (serial <= SerialBase() || index >= namedSerials.size()) return nullptr;
    // The listed pointer is only compared, never followed, because its style may be gone or belong
    // to another document.
    for (NamedParaStyle *n = doc->firstNamed; n; n = n->next)
        if (n == namedSerials[index]) return n;
    return nullptr;
}

// Pastes from the chunk after INFO to the clip's end. An error stops the reading, but the steps
// after the loop still run, so holds are returned and the text already inserted stays.
int LoadClipDoc(Document *doc, IFFHandle *iff, int32_t *paragraphs)
{
    Paste p;
    p.doc = doc;
    p.at = doc->locs[LOC_CURSOR];
    Location &at = p.at;
    // The format in force at the point, held so the text after the paste keeps it.
    TextStyle kept = at.run && at.run->next && at.run->next->start == at.index ? *at.run->next : *at.run;
    // The first run of the paste may overwrite the only run using this font; the hold keeps it
    // until kept has been put back.
    UseFont(kept.font);
    // Noted before anything is inserted. In a paragraph of length 5, index 4 is the end byte, with
    // no text behind it whose format needs restoring.
    const bool atEnd = at.index + 1 == at.para->length;
    int error = 0;
    int32_t result;
    while (!error && (result = ParseIFF(iff, IFFPARSE_SCAN)) == 0) {
        const ContextNode *cn = CurrentChunk(iff);
        // The plain text form of the same clip also stops the parser and is passed over here, or
        // the text would go in twice.
        if (cn->cn_Type != ID_QVED) continue;
        uint32_t number = 0;
        if (cn->cn_ID != ID_TSTL && cn->cn_ID != ID_TEXT && cn->cn_ID != ID_INFO) p.lastWasRun = false;
        switch (cn->cn_ID) {
        case ID_FONT: error = ReadFont(p, iff); break;
        case ID_PSTL: error = ReadStyle(p, iff); break;
        case ID_PARA:
            if (!(error = ReadNumber(iff, number)) && !p.styles.empty())
                p.paraStyle = number >= 1 && number <= p.styles.size() ? p.styles[number - 1] : p.styles[0];
            else if (!error)
                error = 2106;
            break;
        case ID_PARN:
            // A serial this document does not know gives null, and the paragraphs that follow get
            // no named style.
            if (!(error = ReadNumber(iff, number))) p.named = ClipNamedStyle(doc, number);
            break;
        case ID_TSTL: error = ReadRun(p, iff); break;
        case ID_TEXT: error = ReadText(p, iff); break;
        default: break;
        }
    }
    if (!error && result != IFFERR_EOF) error = 2105;
    // The text after the paste keeps the format it had.
    if (p.lastWasRun) {
        // The last run got no text, so it takes the old format itself rather than lying empty in
        // front of another run.
        TakeAttributes(doc, at.run, &kept);
    } else if (!atEnd && at.run && !EqualTextStyles(at.run, &kept)) {
        if (auto *run = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, &kept))) AddNewTextStyle(doc, &at, run, 1);
    }
    CheckTextStyleList(doc, at.para, at.para->firstRun, 1, nullptr);
    DropFont(doc, kept.font);
    // Returns the holds of ReadStyle; styles that a pasted paragraph took are still held by it.
    for (ParaStyle *s : p.styles) DropParaStyle(doc, s);
    // A style that went may have taken its font along: only fonts still listed are looked at.
    for (TFont *f = doc->firstFont; f;) {
        const bool added = std::find(p.added.begin(), p.added.end(), f) != p.added.end();
        // RemoveTFont hands back the font to go on with, as f cannot be read after it.
        f = added && f->useCount == 0 ? RemoveTFont(doc, f) : f->next;
    }
    *paragraphs = p.paragraphs;
    return error;
}

int LoadClipASCII(Document *doc, IFFHandle *iff, int32_t *paragraphs)
{
    Location at = doc->locs[LOC_CURSOR];
    *paragraphs = 1;
    std::vector<uint8_t> piece;
    int32_t result = 0;
    do {
        const ContextNode *cn = CurrentChunk(iff);
        // The caller has already stopped at the first CHRS, so the body runs before any parsing.
        // In this loop continue goes to the ParseIFF in the condition, which moves on to the next
        // chunk.
        if (cn->cn_Type != ID_FTXT || cn->cn_ID != ID_CHRS) continue;
        for (int32_t done = 0; done < cn->cn_Size;) {
            const int32_t n = std::min(PIECE - 1, cn->cn_Size - done);
            if (!CheckFreeMemory(uint32_t(n))) return 50;
            piece.resize(size_t(n));
            if (MyPPCReadChunkBytes(iff, piece.data(), n) != n) return 2105;
            done += n;
            // Mode 2 keeps tabs and line feeds, which the split below needs, and turns other bytes
            // under 32 into spaces. Bytes 22 to 25, which would be fields in the document, thus
            // arrive as spaces.
            PrevodMeziKody(piece.data(), n, CatalogCodePage(), 1, 2);
            // Every line feed ends a paragraph; the text between goes in as it stands.
            for (int32_t from = 0; from <= n;) {
                const auto lf = std::find(piece.begin() + from, piece.end(), CH_LINEEND);
                // For "ab", two line feeds and "cd", the lengths are 2, 0 and 2: the empty stretch
                // inserts nothing but still splits. After a final line feed, from equals n, the
                // length is 0 and the loop ends.
                const uint32_t len = uint32_t(lf - piece.begin() - from);
                if (len && !InsertAt(doc, at, piece.data() + from, len)) return 50;
                if (lf == piece.end()) break;
                if (!SplitAt(doc, at, 0)) return 50;
                CheckTextStyleList(doc, at.para, at.para->firstRun, 1, nullptr);
                ++*paragraphs;
                from += int32_t(len) + 1;
            }
        }
    } while ((result = ParseIFF(iff, IFFPARSE_SCAN)) == 0);
    // Reaching the end of the clip is the normal way out; another result is a read error.
    return result == IFFERR_EOF ? 0 : 2105;
}

int ClipToText(Document *doc, int32_t *paragraphs, int privateUnit)
{
    *paragraphs = 0;
    // 1. The unit.
    IFFHandle *iff;
    if (!OteviraniIFF(doc, &iff, 0, 0, privateUnit)) return 0;
    viewHooks.changePointer(doc->win.window, doc, GS(2124), 1, 1);
    // 2. The chunks of either form.
    int error = 0;
    // The scan halts only at chunks registered here, so a kind that LoadClipDoc is to handle must
    // be in this list too.
    for (int32_t id : {ID_INFO, ID_FONT, ID_PSTL, ID_PARA, ID_PARN, ID_TEXT, ID_TSTL})
        if (StopChunk(iff, ID_QVED, id)) error = 2105;
    if (StopChunk(iff, ID_FTXT, ID_CHRS)) error = 2105;
    // 3. The first form the clip holds reads it to its end.
    while (!error) {
        const int32_t result = ParseIFF(iff, IFFPARSE_SCAN);
        // A clip with neither form is no error: the result is 1 and paragraphs stays 0.
        if (result == IFFERR_EOF) break;
        if (result != 0) {
            error = 2105;
            break;
        }
        const ContextNode *cn = CurrentChunk(iff);
        // BlockToClip writes this form ahead of the plain text, so its clips are pasted with their
        // formats.
        if (cn->cn_Type == ID_QVED && cn->cn_ID == ID_INFO) {
            error = LoadClipDoc(doc, iff, paragraphs);
            break;
        }
        if (cn->cn_Type == ID_FTXT && cn->cn_ID == ID_CHRS) {
            error = LoadClipASCII(doc, iff, paragraphs);
            break;
        }
    }
    // 4. Its message.
    if (error) FileMessage(doc, GS(uint32_t(error)));
    viewHooks.changePointer(doc->win.window, doc, doc->fileName, 0, 0);
    ZaviraniIFF(iff, 0, 1);
    return error ? 0 : 1;
}
