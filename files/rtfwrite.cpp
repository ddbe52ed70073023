// Writing Rich Text Format: a header with the font table and the style sheet, the page
// setup, then each paragraph's format followed by its runs. Text goes out in code page
// 1250, as 8-bit bytes when the preferences allow, else as \'xx escapes.
#include "files/rtfwrite.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/records.h"
#include "engine/textstore.h"
#include "engine/viewhooks.h"
#include "files/codepages.h"
#include "files/exports.h"
#include "files/fileaccess.h"
#include "files/filehooks.h"
#include "layout/document.h"
#include "platform/codepage.h"

namespace {

// Every writer here takes the same file, buffer and fill count and hands its text to Zapis, which
// alone decides when bytes reach the file. SaveDiskRTF owns the buffer and drives the order:
// header, then the header and footer texts, then the body paragraphs, then a closing brace and a
// flush. Fonts and named styles are referred to by their place in the document's lists, so those
// lists must not change between the header and the last paragraph. Results of 1 and 0 are joined
// with "&=", and a failure ends as one message number.
constexpr int32_t kMargin = 54;
constexpr int kWindowsEE = 3;
constexpr int kRtfFailed = 2113;

// A control word with one number, as Zapis takes it.
int Word(BPTR file, char *buffer, int32_t &used, const char *format, long value)
{
    // One control word and its number must fit in 64 bytes; snprintf cuts off anything longer.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return Zapis(file, buffer, used, text);
}

// Signed MUNIT to twips, keeping the sign of an indent difference.
long SignedTwips(int64_t munit)
{
    // The converter takes unsigned values only, so a negative value is converted by its magnitude
    // and the sign put back: -5400 becomes 5400, then 360, then -360. Both signs therefore round
    // toward zero.
    return munit < 0 ? -long(Prepocti_MUNITtoTWIPS(uint32_t(-munit))) : long(Prepocti_MUNITtoTWIPS(uint32_t(munit)));
}

// A space before or after: 1..4 line heights of 240 twips, else MUNIT.
long SpaceTwips(uint16_t space) { return space <= 4 ? long(space) * 240 : long(Prepocti_MUNITtoTWIPS(space)); }

int FormatPart(BPTR file, char *buffer, int32_t &used, const ParaStyle *s)
{
    // Indexed by alignment. Values outside 1 to 4 write nothing, and the empty entry 0 must not
    // reach Zapis, where an empty text means a flush.
    static const char *const kAlign[] = {"", "\\qc", "\\qj", "\\ql", "\\qr"};
    // RTF counts the first-line indent from the left indent, while the style holds both from the
    // margin, so the difference is written. A first indent of 0 with a left indent of 5400 gives
    // \fi-360\li360, a hanging indent.
    int ok = Word(file, buffer, used, "\\fi%ld", SignedTwips(int64_t(s->firstIndent) - int64_t(s->leftIndent)));
    ok &= Word(file, buffer, used, "\\li%ld", long(Prepocti_MUNITtoTWIPS(s->leftIndent)));
    ok &= Word(file, buffer, used, "\\ri%ld", long(Prepocti_MUNITtoTWIPS(s->rightIndent)));
    if (s->alignment >= 1 && s->alignment <= 4) ok &= Zapis(file, buffer, used, kAlign[s->alignment]);
    ok &= Word(file, buffer, used, "\\sb%ld", SpaceTwips(s->spaceBefore));
    ok &= Word(file, buffer, used, "\\sa%ld", SpaceTwips(s->spaceAfter));
    // A fixed height overrides the spacing choice. The minus sign tells readers that the height is
    // exact; a positive one would be a minimum.
    if (s->fixedHeight) {
        ok &= Word(file, buffer, used, "\\sl%ld\\slmult0", -long(Prepocti_MUNITtoTWIPS(s->lineHeight)));
    } else if (s->spacing == 1) {
        // With \slmult1 the number is a multiple of a single line of 240, so 360 is one and a half
        // lines and 480 is double. Single spacing writes nothing.
        ok &= Zapis(file, buffer, used, "\\sl360\\slmult1");
    } else if (s->spacing == 2) {
        ok &= Zapis(file, buffer, used, "\\sl480\\slmult1");
    }
    ok &= Zapis(file, buffer, used, s->hyphenate ? "\\hyphpar" : "\\hyphpar0");
    return ok;
}

int TabsPart(BPTR file, char *buffer, int32_t &used, const ParaStyle *s)
{
    static const char *const kKind[] = {"", "", "\\tqr", "\\tqc", "\\tqdec"};
    int ok = 1;
    for (const TabStop &t : s->tabs) {
        // One record can give a tab stop, a vertical bar, both or neither. The kind word has to
        // come before its \tx, because it applies to the next position written; kind 1 is the left
        // tab, RTF's default, and needs no word.
        if (t.tabKind >= 1 && t.tabKind <= 4) {
            if (t.tabKind != 1) ok &= Zapis(file, buffer, used, kKind[t.tabKind]);   // "" would flush
            ok &= Word(file, buffer, used, "\\tx%ld", long(Prepocti_MUNITtoTWIPS(t.tabPos)));
        }
        if (t.lineWidth != -1) ok &= Word(file, buffer, used, "\\tb%ld", long(Prepocti_MUNITtoTWIPS(t.linePos)));
    }
    return ok;
}

// 1-based position of a record in its list, 0 when absent.
template <class T> long Position(const T *first, const T *wanted)
{
    // Counts from 1 in list order, as Header does when it numbers the font table and the style
    // sheet, so a number written here finds its entry there.
    long n = 1;
    for (const T *r = first; r; r = r->next, n++) {
        if (r == wanted) return n;
    }
    return 0;
}

// Text bytes of the editor's code page as RTF: specials escaped, letters in code page 1250.
void EscapeText(Document *doc, Paragraph *para, uint8_t c, bool endByte, std::string &out)
{
    // Tested before the switch, since the same line-end byte inside a paragraph is only a soft
    // break and is dropped there.
    if (endByte) {
        out += c == CH_PAGEEND ? "\\page\n" : "\\par\n";
        return;
    }
    switch (c) {
    case CH_LINEEND: case CH_HYPHENBREAK: return;   // soft breaks: the reader breaks lines anew
    // The space after a control word ends it and is swallowed by the reader; without it a
    // following letter would be read as part of the word.
    case CH_TAB: out += "\\tab "; return;
    case CH_HARDSPACE: out += "\\u160\\'a0"; return;   // \~ reads back as a plain space
    case CH_FIELD_DATE: out += "\\chdate "; return;
    case CH_FIELD_TIME: out += "\\chtime "; return;
    case CH_FIELD_PAGE: out += "\\chpgn "; return;
    case '\\': case '{': case '}': out += '\\'; out += char(c); return;
    default: break;
    }
    // Plain ASCII is the same byte in code page 1250 and needs no escape.
    if (c < 0x80 && !SPECIALCHAR(c)) {
        out += char(c);
        return;
    }
    std::string bytes;
    // A style name comes without a paragraph, so a special byte in it adds nothing.
    if (SPECIALCHAR(c)) {
        // Numbers and the page count have no control word every reader knows: their text.
        if (para) bytes = FieldText(doc, para, c);
    } else {
        bytes = char(c);
    }
    // Letters go as their Unicode number with the code-page 1250 byte for readers that
    // know no Unicode, or as that byte alone when 8-bit files are wanted.
    for (unsigned char b : bytes) {
        // b stays in the editor's code page for the Unicode lookup while the copy is converted, so
        // both forms of the letter are at hand.
        uint8_t windows = b;
        PrevodMeziKody(&windows, 1, kWindowsEE, 0, 0);
        char escape[24];
        if (b >= 0x80 && CodePageToUnicode(b) == kNoCharacter) {
            out += '?';
        } else if (b >= 0x80 && !Prefs.file.Rtf8Bit) {
            std::snprintf(escape, sizeof escape, "\\u%d\\'%02x", int(int16_t(CodePageToUnicode(b))), windows);
            out += escape;
        } else if (b == '\\' || b == '{' || b == '}') {
            out += '\\';
            out += char(b);
        } else {
            out += char(windows);
        }
    }
}

// A font's name as other programs know it: without the ".font" ending.
std::string FamilyName(const TFont *font)
{
    // strnlen keeps the read inside the array even when the name fills it with no zero byte.
    std::string name(font->name, strnlen(font->name, sizeof font->name));
    // A name that is nothing but ".font" is kept, so that stripping never leaves an empty name.
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".font") == 0) name.resize(name.size() - 5);
    std::string escaped;
    for (char c : name) {
        if (c == '\\' || c == '{' || c == '}' || c == ';') continue;   // no name holds these safely
        escaped += c;
    }
    return escaped;
}

int Header(Document *doc, BPTR file, char *buffer, int32_t &used)
{
    // \deff1 makes the first font of the list the default, which matches numbering from 1. The
    // outer brace opened here is closed by SaveDiskRTF at the very end.
    int ok = Zapis(file, buffer, used, "{\\rtf1\\ansi\\ansicpg1250\\uc1\\deff1\n{\\fonttbl");
    long n = 1;
    for (const TFont *f = doc->firstFont; f; f = f->next, n++) {
        std::string entry = "{\\f" + std::to_string(n) + "\\fnil\\fcharset238 " + FamilyName(f) + ";}";
        std::vector<uint8_t> bytes(entry.begin(), entry.end());
        // The whole entry can be converted at once because its control words are plain ASCII, the
        // same in both code pages.
        PrevodMeziKody(bytes.data(), int32_t(bytes.size()), kWindowsEE, 0, 0);
        entry.assign(bytes.begin(), bytes.end());
        ok &= Zapis(file, buffer, used, entry.c_str());
    }
    ok &= Zapis(file, buffer, used, "}\n");
    // The style sheet: each named style by its 1-based number.
    if (doc->firstNamed) {
        ok &= Zapis(file, buffer, used, "{\\stylesheet");
        n = 1;
        for (const NamedParaStyle *s = doc->firstNamed; s; s = s->next, n++) {
            ok &= Word(file, buffer, used, "{\\s%ld", n);
            // This call returns 0 for success, unlike the other writers, hence the comparison
            // before it joins ok.
            ok &= Zapis_formatu_odstavce(doc, file, buffer, used, &s->style, s, 1) == 0;
            std::string name(s->name, strnlen(s->name, sizeof s->name));
            // The leading space ends the last control word of the format, so the name is not read
            // as part of it.
            std::string text = " ";
            for (char c : name) EscapeText(doc, nullptr, uint8_t(c), false, text);
            text += ";}";
            ok &= Zapis(file, buffer, used, text.c_str());
        }
        ok &= Zapis(file, buffer, used, "}\n");
    }
    // The page setup.
    ok &= Word(file, buffer, used, "\\paperw%ld", long(Prepocti_MUNITtoTWIPS(doc->pageSize.width)));
    ok &= Word(file, buffer, used, "\\paperh%ld", long(Prepocti_MUNITtoTWIPS(doc->pageSize.height)));
    ok &= Word(file, buffer, used, "\\margl%ld", long(Prepocti_MUNITtoTWIPS(doc->layout.left)));
    ok &= Word(file, buffer, used, "\\margr%ld", long(Prepocti_MUNITtoTWIPS(doc->layout.right)));
    ok &= Word(file, buffer, used, "\\margt%ld", long(Prepocti_MUNITtoTWIPS(doc->layout.top)));
    ok &= Word(file, buffer, used, "\\margb%ld", long(Prepocti_MUNITtoTWIPS(doc->layout.bottom)));
    // What else places the text: the header and footer bands, the stops of tabs that have
    // none of their own, and the page numbers that number fields show.
    ok &= Word(file, buffer, used, "\\headery%ld", long(Prepocti_MUNITtoTWIPS(doc->layout.headerDist)));
    ok &= Word(file, buffer, used, "\\footery%ld", long(Prepocti_MUNITtoTWIPS(doc->layout.footerDist)));
    ok &= Word(file, buffer, used, "\\deftab%ld", long(Prepocti_MUNITtoTWIPS(doc->tabs.distance)));
    static const char *const kPageStyle[] = {"\\pgndec", "\\pgnlcrm", "\\pgnucrm", "\\pgnlcltr", "\\pgnucltr"};
    ok &= Word(file, buffer, used, "\\pgnstart%ld", long(doc->items.firstPage));
    // A page style above 4 falls back to decimal numbers instead of reading past the table.
    ok &= Zapis(file, buffer, used, kPageStyle[doc->items.pageStyle <= 4 ? doc->items.pageStyle : 0]);
    if (doc->pageSize.landscape) ok &= Zapis(file, buffer, used, "\\landscape");
    if (doc->layout.mirrored) ok &= Zapis(file, buffer, used, "\\margmirror");
    ok &= Zapis(file, buffer, used, "\n");
    return ok;
}

// A paragraph: its format, then its text run by run.
int Paragraph_(Document *doc, BPTR file, char *buffer, int32_t &used, Paragraph *para)
{
    // \pard clears what the previous paragraph set, so FormatPart may leave out values that are at
    // their default.
    int ok = Zapis(file, buffer, used, "\\pard");
    ok &= Zapis_formatu_odstavce(doc, file, buffer, used, para->style, para->named, 0) == 0;
    const TextStyle *run = para->firstRun;
    MemoryBlock *block = para->firstBlock;
    uint32_t offset = para->firstOffset;
    std::string text;
    // i counts bytes in the paragraph, while block and offset walk the same bytes across the
    // memory blocks. The run pointer only moves forward, which relies on runs being in order of
    // their start.
    for (uint32_t i = 0; i < para->length && block && ok; i++) {
        if (run && run->start == i) {
            // Each run that begins here; the last of several at one index holds.
            while (run->next && run->next->start == i) run = run->next;
            // Text gathered under the old run must go out before the new run's control words. The
            // empty test matters, since an empty text would flush the buffer.
            if (!text.empty()) ok &= Zapis(file, buffer, used, text.c_str());
            text.clear();
            ok &= Uloz_zmenu_stylu(file, buffer, used, run);
            ok &= Uloz_zmenu_fontu(doc, file, buffer, used, run->font);
            ok &= Zapis(file, buffer, used, " ");
            run = run->next;
        }
        const bool last = i + 1 == para->length;
        // Only the paragraph's last byte can become \par or \page.
        EscapeText(doc, para, block->data[offset], last && (block->data[offset] == CH_LINEEND ||
                                                             block->data[offset] == CH_PAGEEND), text);
        if (text.size() > 256) {
            ok &= Zapis(file, buffer, used, text.c_str());
            text.clear();
        }
        // No step is taken past the last byte, which may also be the last one of the text.
        if (!last && !IncrementPosMB(block, offset)) break;
    }
    return ok && (text.empty() || Zapis(file, buffer, used, text.c_str()));
}

}  // namespace

// Lengths come from strlen, so text must hold no zero byte. The contents never pass 16329 bytes:
// with 16000 used, a text of 329 still fits, while one of 330 writes the buffer out first.
int Zapis(BPTR file, char *buffer, int32_t &used, const char *text)
{
    const int32_t length = int32_t(std::strlen(text));
    auto flush = [&] {
        const int32_t n = used;
        // Cleared before the write, so the buffer counts as empty even when the write fails.
        used = 0;
        return n == 0 || Write(file, buffer, n) == n;
    };
    if (length == 0) return flush();
    if (int64_t(length) + used + kMargin > RTF_BUFFER_BYTES && !flush()) return 0;
    // Any text this long has already caused the flush above, so writing it directly keeps the
    // bytes in order.
    if (int64_t(length) + kMargin > RTF_BUFFER_BYTES) return Write(file, text, length) == length;
    std::memcpy(buffer + used, text, size_t(length));
    used += length;
    return 1;
}

uint32_t Prepocti_MUNITtoTWIPS(uint32_t value)
{
    // Amounts to dividing by 15 and dropping the fraction: 100 gives 6, and the upper limit 518400
    // gives 34560.
    return value <= 518400 ? uint32_t(uint64_t(value) * 1440 / 21600) : 0;
}

int Uloz_zmenu_fontu(Document *doc, BPTR file, char *buffer, int32_t &used, const TFont *font)
{
    if (!font) return 1;
    char text[64];
    // \fs counts half points, so a scaled size of 12 is written as \fs24.
    std::snprintf(text, sizeof text, "\\f%ld\\fs%ld", Position(doc->firstFont, font),
                  2L * Prepocti_velikost_fontu(font->desc.ysize, 1));
    return Zapis(file, buffer, used, text);
}

int Uloz_zmenu_stylu(BPTR file, char *buffer, int32_t &used, const TextStyle *run)
{
    // \plain resets all character formatting, the font included, so only attributes that are on
    // need a word, and callers write the font after this, never before.
    std::string text = "\\plain";
    if (run->softStyle & FS_UNDERLINE) text += "\\ul";
    if (run->softStyle & FS_BOLD) text += "\\b";
    if (run->softStyle & FS_ITALIC) text += "\\i";
    if (run->softStyle & FS_ALLCAPS) text += "\\caps";
    text += run->position == POS_SUPERSCRIPT ? "\\super" : run->position == POS_SUBSCRIPT ? "\\sub" : "\\nosupersub";
    return Zapis(file, buffer, used, text.c_str());
}

int Zapis_ramovani(BPTR file, char *buffer, int32_t &used, const ParaStyle *s)
{
    // The order must match the indexes of the style's border array: top, bottom, left, right.
    static const char *const kSide[] = {"brdrt", "brdrb", "brdrl", "brdrr"};
    if (!(s->borderFlags & BORDER_ON)) return 1;
    int ok = 1;
    // A negative distance is held to 0, since the converter takes an unsigned value.
    const long distance = long(Prepocti_MUNITtoTWIPS(uint32_t(s->borderDistance < 0 ? 0 : s->borderDistance)));
    for (int side = 0; side < 4; side++) {
        const int16_t width = s->border[side];
        if (width == -1) continue;
        std::string kind;
        // Widths 0 and 1 are hairlines, 2 a plain line and 4 a thick one; other widths are spelled
        // out at ten units each, so 3 gives \brdrs\brdrw30. A width of -1 means the side has no
        // border.
        if (width == 0 || width == 1) kind = "brdrhair";
        else if (width == 2) kind = "brdrs";
        else if (width == 4) kind = "brdrth";
        else kind = "brdrs\\brdrw" + std::to_string(long(width) * 10);
        char text[96];
        std::snprintf(text, sizeof text, "\\%s\\%s\\brsp%ld", kSide[side], kind.c_str(), distance);
        ok &= Zapis(file, buffer, used, text);
    }
    if (!(s->borderFlags & BORDER_NOJOIN)) ok &= Zapis(file, buffer, used, "\\brdrbtw");
    if (s->borderFlags & BORDER_MIRROR) ok &= Zapis(file, buffer, used, "\\brdrbar");
    return ok;
}

int Zapis_formatu_odstavce(Document *doc, BPTR file, char *buffer, int32_t &used, const ParaStyle *style,
                           const NamedParaStyle *named, int entry)
{
    int ok = 1;
    // A style-sheet entry skips this, as Header has already written its number.
    if (!entry && named) ok &= Word(file, buffer, used, "\\s%ld", Position(doc->firstNamed, named));
    const bool all = !entry;
    // With entry set, named must not be null: its flags choose the parts. Without entry, every
    // part is written, even for a paragraph with a named style.
    if (all || named->takesFormat) ok &= FormatPart(file, buffer, used, style);
    if (all || named->takesTabs) ok &= TabsPart(file, buffer, used, style);
    if (all || named->takesChars) {
        // A style that takes only the font leaves out \plain and the soft styles, so its entry
        // carries just \f and \fs.
        if (!(entry && named->fontOnly)) ok &= Uloz_zmenu_stylu(file, buffer, used, &style->defaultRun);
        ok &= Uloz_zmenu_fontu(doc, file, buffer, used, style->defaultRun.font);
    }
    if (all || named->takesBorders) ok &= Zapis_ramovani(file, buffer, used, style);
    return ok ? 0 : kRtfFailed;
}

// Expects the body to be in the document's lists. The first failure is kept in message and the
// later writing steps are skipped, but the pointer is still restored and the file dealt with.
// Returns 1 only when the final Close succeeded too.
int SaveDiskRTF(Document *doc, int /*second*/)
{
    char path[DOC_PATH_BYTES];
    if (!DocumentPath(doc, path)) return 0;
    viewHooks.changePointer(doc->win.window, doc, GS(2114), 1, 1);

    int message = 0;
    BPTR file = Open(path, MODE_NEWFILE);
    if (!file) message = 2107;
    std::vector<char> bytes(RTF_BUFFER_BYTES);
    char *buffer = bytes.data();
    int32_t used = 0;
    if (!message && !Header(doc, file, buffer, used)) message = kRtfFailed;
    // The header and footer, each as a group of its own paragraphs, then the body.
    for (HeaderFooterSet *set : {&doc->header, &doc->footer}) {
        if (message || !set->exists || !set->firstPara) continue;
        // Brings the set's paragraphs and layout into the document, so the body's paragraph writer
        // serves them unchanged. It also drops the document's edit marks.
        ExchangeMems(doc, set);
        int ok = Zapis(file, buffer, used, set == &doc->header ? "{\\header " : "{\\footer ");
        for (Paragraph *p = doc->firstPara; p && ok; p = p->next) ok = Paragraph_(doc, file, buffer, used, p);
        // Exchanged back even after a failed write; otherwise the document would be left with the
        // header or footer in place of its body.
        ExchangeMems(doc, set);
        if (!(ok && Zapis(file, buffer, used, "}\n"))) message = kRtfFailed;
    }
    for (Paragraph *p = doc->firstPara; p && !message; p = p->next) {
        if (!Paragraph_(doc, file, buffer, used, p)) message = kRtfFailed;
    }
    // The brace closes the group opened in Header, and the empty text then forces out what is
    // still buffered; without it the end of the document would never reach the file.
    if (!message && !(Zapis(file, buffer, used, "}\n") && Zapis(file, buffer, used, ""))) message = kRtfFailed;
    // After an error the file goes to DiscardFile instead of Close. When opening failed there is
    // no file, and neither is called.
    if (file && message) DiscardFile(file);
    else if (file && !Close(file)) message = 2108;

    viewHooks.changePointer(doc->win.window, doc, nullptr, 0, 0);
    if (message) FileMessage(doc, GS(uint32_t(message)));
    return message == 0;
}
