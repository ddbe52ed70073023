// The script port's host: each command a script sends becomes one command record for the
// dispatcher, or is answered here (queries, requesters, block marking, locking the windows).
#include "shell/arexx.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dialogs/pagedialogs.h"
#include "engine/messages.h"
#include "engine/notedname.h"
#include "engine/records.h"
#include "engine/textstore.h"
#include "platform/dos.h"
#include "platform/intuition.h"
#include "platform/rexx.h"
#include "engine/commands.h"
#include "shell/doctable.h"
#include "shell/eventloop.h"
#include "shell/requesters.h"
#include "shell/screen.h"

RexxContext *ARexxContext;
int16_t ARexxMarking;
int16_t ARexxGuiLocked;

namespace {

// The answer when no record is dispatched.
constexpr uint32_t NO_RECORD = CMD_NOP;
// Cursor moves extend the block under any cursor-key scheme: left shift and control.
constexpr uint16_t MARKING_QUALIFIER = 9;
// Words and blocks are answered with at most this many characters.
constexpr size_t QUERY_TEXT_CHARS = 128;
// Longest text one record inserts.
constexpr size_t INSERT_TEXT_CHARS = 163;
// Longest find and replace texts the find window takes.
constexpr size_t FIND_TEXT_CHARS = 39;
constexpr size_t DIRECTORY_BYTES = 640, FILENAME_BYTES = 112;
constexpr uint16_t FONT_SIZE_MIN = 4, FONT_SIZE_MAX = 320;

// The string argument of the record, alive until the dispatcher has run it.
std::string record_text;

// What one message comes to: the record's code and arguments, or the answer.
struct Translation {
    uint32_t command = NO_RECORD;
    uint16_t code = 0;
    uint16_t qualifier = 0;
    const char *text = nullptr;
    int32_t rc = 0;
    int32_t number = -1;
    std::string result;
    bool answered = false;
};

bool Given(const std::vector<RexxArg> &args, size_t i) { return i < args.size() && args[i].given; }

// The code of the first switch given from item first on, in template order; 0 for none.
uint32_t FirstSwitch(const std::vector<RexxArg> &args, size_t first, std::initializer_list<uint32_t> codes)
{
    size_t i = first;
    for (uint32_t code : codes) {
        if (Given(args, i)) return code;
        i++;
    }
    return 0;
}

void Refuse(Translation &t, const char *why = nullptr)
{
    t.rc = 5;
    t.command = NO_RECORD;
    if (why) t.result = why;
}

void Answer(Translation &t) { t.answered = true; }

// The document the message is for: the last in table order whose window is active, else the
// active document.
Document *TargetDocument()
{
    Document *doc = nullptr;
    for (int i = 0; i < NumDocs; i++)
        if (Docs[i] && Docs[i]->active) doc = Docs[i];
    if (!doc && ActiveDoc >= 0 && ActiveDoc < NumDocs) doc = Docs[ActiveDoc];
    return doc;
}

// The bytes of a paragraph, its end byte included.
std::string ParagraphBytes(const Paragraph *para)
{
    std::string bytes;
    MemoryBlock *block = para->firstBlock;
    uint32_t offset = para->firstOffset;
    for (uint32_t i = 0; i < para->length && block; i++) {
        bytes += char(block->data[offset]);
        if (i + 1 < para->length && !IncrementPosMB(block, offset)) break;
    }
    return bytes;
}

// A line end inside a paragraph, written by the formatter; the paragraph's own end is none.
bool SoftLineEnd(const std::string &bytes, size_t i)
{
    const uint8_t c = uint8_t(bytes[i]);
    return i + 1 < bytes.size() && (c == CH_LINEEND || c == CH_HYPHENBREAK);
}

std::string WithoutSoftLineEnds(const std::string &bytes, size_t from, size_t to)
{
    std::string out;
    for (size_t i = from; i < to && i < bytes.size(); i++)
        if (!SoftLineEnd(bytes, i)) out += bytes[i];
    return out;
}

// The character at the cursor, stepping over soft line ends within the paragraph.
std::string CharAtCursor(const Document *doc)
{
    const Location &cursor = doc->locs[LOC_CURSOR];
    const std::string bytes = ParagraphBytes(cursor.para);
    size_t i = cursor.index;
    while (i < bytes.size() && SoftLineEnd(bytes, i)) i++;
    return i < bytes.size() ? bytes.substr(i, 1) : "";
}

// The word around the cursor, soft line ends left out, at most 128 characters.
std::string WordAtCursor(const Document *doc)
{
    const Location &cursor = doc->locs[LOC_CURSOR];
    const std::string raw = ParagraphBytes(cursor.para);
    const std::string text = WithoutSoftLineEnds(raw, 0, raw.size() - 1);
    size_t at = WithoutSoftLineEnds(raw, 0, std::min<size_t>(cursor.index, raw.size())).size();
    size_t start = at, end = at;
    while (start > 0 && !SEPARATOR(uint8_t(text[start - 1]))) start--;
    while (end < text.size() && !SEPARATOR(uint8_t(text[end]))) end++;
    return text.substr(start, std::min(end - start, QUERY_TEXT_CHARS));
}

// The marked text from the block's start to its end, soft line ends left out, at most 128
// characters; empty without a block.
std::string MarkedText(const Document *doc)
{
    if (!doc->blockMarked) return "";
    const Location &from = doc->locs[LOC_BLOCKSTART], &to = doc->locs[LOC_BLOCKEND];
    std::string out;
    for (const Paragraph *p = from.para; p && out.size() < QUERY_TEXT_CHARS; p = p->next) {
        const std::string bytes = ParagraphBytes(p);
        const size_t first = p == from.para ? from.index : 0;
        const size_t last = p == to.para ? to.index : bytes.size();
        out += WithoutSoftLineEnds(bytes, first, last);
        if (p == to.para) break;
    }
    return out.substr(0, QUERY_TEXT_CHARS);
}

// The character style that typing would take: the pending one, else the cursor's run.
const TextStyle *StyleInForce(const Document *doc)
{
    return doc->pending ? doc->pending : doc->locs[LOC_CURSOR].run;
}

void Query(Translation &t, const Document *doc, const std::vector<RexxArg> &args)
{
    Answer(t);
    size_t which = 0;
    while (which < args.size() && !args[which].given) which++;
    const Location &cursor = doc->locs[LOC_CURSOR];
    const TextStyle *style = StyleInForce(doc);
    auto number = [&t](int32_t n) { t.number = n; };
    auto text = [&t](const std::string &s) {
        if (s.empty()) Refuse(t);
        else t.result = s;
    };
    switch (which) {
    case 0: number(doc->modified != 0); break;                                   // CHANGES
    case 1: text(CharAtCursor(doc)); break;                                      // CHAR
    case 2: number(!doc->editingHF); break;                                      // DOCUMENT
    case 3: number(doc->editingHF && !doc->editingHeader); break;                // FOOTER
    case 4: number(doc->objectsSelected != 0); break;                            // FRAME
    case 5: number(doc->editingHF && doc->editingHeader); break;                 // HEADER
    case 6: number(MainWindow != nullptr); break;                                // ICONIFIED
    case 7: number(doc->viewOptions.insertMode != 0); break;                     // INSERT
    case 8: number(int32_t(cursor.para->style->alignment)); break;               // JUSTIFY
    case 9: number(doc->blockMarked != 0); break;                                // MARKED
    case 10: number(ARexxMarking); break;                                        // MARKING
    case 11: text(doc->fileName); break;                                         // NAME
    case 12: number(doc->untouched != 0); break;                                 // NEW
    case 13: text(doc->directory); break;                                        // PATH
    case 14: number(style ? style->position : 0); break;                         // POSITION
    case 15: number(style ? style->softStyle : 0); break;                        // STYLE
    case 16: number(!doc->objectsSelected); break;                               // TEXT
    case 17: text(WordAtCursor(doc)); break;                                     // WORD
    case 18: number(int32_t(cursor.page ? cursor.page->number : doc->currentPage)); break;   // PAGE
    case 19: number(int32_t(doc->pageCount)); break;                             // PAGES
    case 20: number(cursor.page && !cursor.page->prev && FirstParaChar(&cursor) && FirstPageLine(&cursor)); break;
    case 21: number(cursor.page && !cursor.page->next && LastParaChar(&cursor) && LastPageLine(&cursor)); break;
    case 22: number(FirstParaChar(&cursor)); break;                              // BOP
    case 23: number(LastParaChar(&cursor)); break;                               // EOP
    case 24: number(FirstPageLine(&cursor)); break;                              // LBOPAGE
    case 25: number(LastPageLine(&cursor)); break;                               // LEOPAGE
    case 26: number(FirstParaLine(&cursor)); break;                              // LBOP
    case 27: number(LastParaLine(&cursor)); break;                               // LEOP
    case 28: text(MarkedText(doc)); break;                                       // BLOCK
    case 29: text(style && style->font ? style->font->name : ""); break;         // FONTNAME
    case 30: number(style && style->font ? style->font->desc.ysize : 0); break;  // FONTSIZE
    // PICTPATH, PICTNAME: no frame holds a picture file yet, so none is selected.
    default: Refuse(t); break;
    }
}

// A file name argument that the document's fields can hold: false, with message 100 as the
// answer, for a directory or a name too long.
bool FileNameFits(Translation &t, const std::string &path)
{
    const size_t slash = path.rfind('/');
    const size_t directory = slash == std::string::npos ? 0 : slash + 1;
    if (directory < DIRECTORY_BYTES && path.size() - directory < FILENAME_BYTES) return true;
    Refuse(t, GS(100));
    return false;
}

// The string argument NAME (item 1) unless ASK (item 0) is given.
void NameUnlessAsked(Translation &t, const std::vector<RexxArg> &args)
{
    if (Given(args, 0) || !Given(args, 1)) return;
    if (!FileNameFits(t, args[1].text)) return;
    record_text = args[1].text;
    t.text = record_text.c_str();
}

void Text(Translation &t, const std::string &s)
{
    record_text = s;
    t.text = record_text.c_str();
}

// A text to type, refused whole rather than cut when one record cannot insert all of it.
void TypeText(Translation &t, const std::string &s)
{
    if (s.size() > INSERT_TEXT_CHARS) {
        Refuse(t, "at most 163 characters can be inserted at a time");
        return;
    }
    t.command = CMD_INSERT_TEXT;
    Text(t, s);
}

// REQUEST: a question with the script's buttons; the number is the button chosen.
void Request(Translation &t, Document *doc, const std::vector<RexxArg> &args)
{
    Answer(t);
    Window *window = doc ? doc->win.window : MainWindow;
    const std::string title = Given(args, 0) ? args[0].text : doc ? doc->fileName : "";
    const std::string body = Given(args, 1) ? args[1].text : "";
    const std::string buttons = Given(args, 2) ? args[2].text : GS(1);
    t.number = Question(window, &t, title.c_str(), body.c_str(), buttons.c_str());
}

// REQUESTFILE: the path chosen, whole; a cancel refuses. The requester runs on the
// document's own drawer and name, which it gets back afterwards.
void RequestFile(Translation &t, Document *doc, const std::vector<RexxArg> &args)
{
    Answer(t);
    const NotedName before = NoteName(doc);
    const char *title = Given(args, 0) ? args[0].text.c_str() : GS(203);
    const bool chosen = QVTFileRequester(doc, title, GS(204), "", 0, 0, 0x10000);
    // Room for any drawer and name the record holds; a path that still does not fit is refused, not cut.
    char path[sizeof doc->directory + sizeof doc->fileName];
    std::strcpy(path, doc->directory);
    const bool whole = chosen && AddPart(path, doc->fileName, sizeof path);
    RestoreName(doc, before);
    if (!chosen) Refuse(t);
    else if (!whole) Refuse(t, GS(100));
    else t.result = path;
}

// REQUESTSTRING: the text entered; a cancel refuses.
void RequestString(Translation &t, Document *doc, const std::vector<RexxArg> &args)
{
    Answer(t);
    const char *title = Given(args, 0) ? args[0].text.c_str() : "";
    const char *entered = GetFileString(doc, title, Given(args, 1) ? args[1].text.c_str() : "", 1, 0);
    if (!entered) Refuse(t);
    else t.result = entered;
}

// Step 5: the command by its table id.
void Translate(Translation &t, uint32_t id, const std::vector<RexxArg> &args, Document *doc)
{
    const bool block = doc && doc->blockMarked;
    const bool frames = doc && doc->objectsSelected;
    auto needs = [&t](bool ok) {
        if (!ok) Refuse(t);
        return ok;
    };
    auto one = [&](std::initializer_list<uint32_t> codes) {
        t.command = FirstSwitch(args, 0, codes);
        if (!t.command) Refuse(t);
    };
    switch (id) {
    case 1: t.command = CMD_ABOUT; break;
    case 2: one({CMD_BOOKMARK_GOTO, CMD_BOOKMARK_SET}); break;
    case 3:
        if (needs(block)) one({CMD_CASE_CHANGE, CMD_CASE_LOWER, CMD_CASE_UPPER, CMD_CASE_CAPITAL});
        break;
    case 4:
        t.command = CMD_CLOSE;
        if (Given(args, 0)) ARexxCloseForce = 1;
        break;
    case 5:
        t.command = FirstSwitch(args, 0, {CMD_COPY_FORMAT, CMD_COPY_RULER});
        if (!t.command && needs(block)) t.command = CMD_COPY;
        break;
    case 6:
        one({CMD_CURSOR_BOF, CMD_CURSOR_BOL, CMD_CURSOR_DOWN, CMD_CURSOR_EOF, CMD_CURSOR_EOL, CMD_CURSOR_LEFT,
             CMD_CURSOR_PAGEDOWN, CMD_CURSOR_EOS, CMD_CURSOR_EOW, CMD_CURSOR_PAGEUP, CMD_CURSOR_BOS, CMD_CURSOR_BOW,
             CMD_CURSOR_RIGHT, CMD_CURSOR_UP, CMD_CURSOR_NEXTPARA, CMD_CURSOR_PREVPARA});
        if (ARexxMarking) t.qualifier = MARKING_QUALIFIER;
        break;
    case 7:
        if (needs(block)) t.command = CMD_CUT;
        break;
    case 8:
        one({CMD_DELETE_CHAR, CMD_DELETE_LINE, CMD_DELETE_BACK, CMD_DELETE_BOS, CMD_DELETE_BOW, CMD_DELETE_EOS,
             CMD_DELETE_EOW, CMD_DELETE_FILE});
        break;
    case 9: one({CMD_EDIT_DOCUMENT, CMD_EDIT_FOOTER, CMD_EDIT_HEADER}); break;
    case 10: t.command = CMD_ERASE; break;
    case 11:
        t.command = FirstSwitch(args, 2, {CMD_EXPORT_ASCII, CMD_EXPORT_PROWRITE, CMD_EXPORT_RTF, CMD_EXPORT_WORDWORTH,
                                          CMD_EXPORT_QVE1X, CMD_EXPORT_TEXT602, CMD_EXPORT_AMIGAGUIDE, CMD_EXPORT_HTML});
        if (needs(t.command != 0)) NameUnlessAsked(t, args);
        break;
    case 12: t.command = CMD_FINDNEXT; break;
    case 13: {
        bool any = false;
        for (size_t i = 1; i < 7; i++) any |= Given(args, i);
        if (Given(args, 0) || !any) {
            t.command = CMD_FINDREPLACE;
            break;
        }
        for (size_t i = 1; i < 3; i++)
            if (Given(args, i) && args[i].text.size() > FIND_TEXT_CHARS) {
                Refuse(t, GS(100));
                return;
            }
        // The search settings have no record to go into yet.
        Refuse(t, "FINDREPLACE: the search settings cannot be set yet");
        break;
    }
    case 14:
        if (Given(args, 0) || Given(args, 1) || Given(args, 2)) {
            t.command = CMD_FONT;
            if (Given(args, 1)) Text(t, args[1].text);
            if (Given(args, 2) && args[2].number >= FONT_SIZE_MIN && args[2].number <= FONT_SIZE_MAX)
                t.code = uint16_t(args[2].number);
            break;
        }
        t.command = FirstSwitch(args, 3, {CMD_FONT_PLAIN, CMD_FONT_BOLD, CMD_FONT_ITALIC, CMD_FONT_UNDERLINE,
                                          CMD_FONT_NORMALPOS, CMD_FONT_SUBSCRIPT, CMD_FONT_SUPERSCRIPT,
                                          CMD_FONT_ASKSTYLE, CMD_FONT_ALLCAPITALS, CMD_FONT_OVERLINE});
        if (!t.command) t.command = CMD_FONT;
        break;
    case 15:
        t.command = CMD_GOTO;
        // A page past the last is the last page for a script, as it is for the dispatcher.
        if (!Given(args, 0) && Given(args, 1) && args[1].number >= 1)
            t.code = uint16_t(std::min<int64_t>(args[1].number, std::min<uint32_t>(doc->pageCount, 0xFFFF)));
        break;
    case 16:
        t.command = FirstSwitch(args, 2, {CMD_IMPORT_ASCII, CMD_IMPORT_PROWRITE, CMD_IMPORT_RTF, CMD_IMPORT_WORDWORTH,
                                          CMD_IMPORT_QVE1X, CMD_IMPORT_TEXT602, CMD_IMPORT_AMIGAGUIDE, CMD_IMPORT_HTML});
        if (needs(t.command != 0)) NameUnlessAsked(t, args);
        break;
    case 17: {
        // The first item given, in template order.
        size_t i = 0;
        while (i < args.size() && !args[i].given) i++;
        static const uint32_t kInserts[] = {CMD_INSERT_DATE, CMD_INSERT_TEXT, CMD_INSERT_PAGEBREAK,
                                            CMD_INSERT_PAGECOUNT, CMD_INSERT_PAGENUMBER, CMD_INSERT_PARAGRAPH,
                                            CMD_INSERT_SPACE, CMD_INSERT_TAB, CMD_INSERT_TIME, CMD_INSERT_NUMBER,
                                            CMD_INSERT_HIERNUMBER, CMD_INSERT_DATESTRING, CMD_INSERT_TIMESTRING,
                                            CMD_INSERT_ASCII, CMD_INSERT_HARDSPACE, CMD_INSERT_TEXT, CMD_INSERT_TEXT};
        if (i >= args.size()) {
            Refuse(t);
            break;
        }
        // An empty text inserts nothing and is no error.
        if (i == 16 && args[i].text.empty()) break;
        t.command = kInserts[i];
        if (i == 1) Text(t, "=");
        if (i == 7) t.code = CH_TAB;
        if (i == 15) Text(t, "*");
        if (i == 16) TypeText(t, args[i].text);
        break;
    }
    case 18: t.command = CMD_INSERTMODE; break;
    case 19: t.command = CMD_LAYOUT; break;
    case 20:
        if (!ARexxGuiLocked) {
            BlockAllWindows(1);
            ARexxGuiLocked = 1;
        }
        break;
    case 21: t.command = CMD_NEW; break;
    case 22:
        t.command = CMD_OPEN;
        NameUnlessAsked(t, args);
        break;
    case 23: t.command = CMD_PAGE; break;
    case 24:
        t.command = Given(args, 0) ? CMD_PARAGRAPH_ASK
                                   : FirstSwitch(args, 1, {CMD_PARAGRAPH_LEFT, CMD_PARAGRAPH_RIGHT, CMD_PARAGRAPH_CENTER,
                                                           CMD_PARAGRAPH_JUSTIFY, CMD_PARAGRAPH_SINGLELINE,
                                                           CMD_PARAGRAPH_ONEANDHALFLINE, CMD_PARAGRAPH_DOUBLELINE,
                                                           CMD_PARAGRAPH_SPACEAFTER, CMD_PARAGRAPH_SPACEBEFORE,
                                                           CMD_PARAGRAPH_NOSPACE, CMD_PARAGRAPH_SPACEOUT,
                                                           CMD_PARAGRAPH_HEIGHTFIXED, CMD_PARAGRAPH_HEIGHTAUTO});
        if (!t.command) t.command = CMD_PARAGRAPH_ASK;
        break;
    case 25:
        t.command = FirstSwitch(args, 0, {CMD_PASTE_FORMAT, CMD_PASTE_RULER});
        if (!t.command) t.command = CMD_PASTE;
        break;
    case 26: t.command = CMD_PRINT; break;
    case 27: Query(t, doc, args); break;
    case 28:
        Answer(t);
        if (Given(args, 0)) ARexxQuitForce = 1;
        break;
    case 29: t.command = CMD_REPLACENEXT; break;
    case 30: Request(t, doc, args); break;
    case 31: RequestFile(t, doc, args); break;
    case 32: RequestString(t, doc, args); break;
    case 33: t.command = CMD_SAVE; break;
    case 34:
        t.command = CMD_SAVEAS;
        NameUnlessAsked(t, args);
        break;
    case 35:
        if (Given(args, 0)) t.command = CMD_SELECT_ALL;
        else if (Given(args, 1)) { ARexxMarking = 1; Answer(t); }
        else if (Given(args, 2)) { ARexxMarking = 0; Answer(t); }
        else Refuse(t);
        break;
    case 36:
        one({CMD_SHOW_CODES, CMD_SHOW_FOOTER, CMD_SHOW_GUIDES, CMD_SHOW_HEADER, CMD_SHOW_HORIZRULER,
             CMD_SHOW_PICTURES, CMD_SHOW_VERTRULER});
        break;
    case 37: t.command = CMD_STATISTICS; break;
    case 38:
        if (ARexxGuiLocked) {
            BlockAllWindows(0);
            ARexxGuiLocked = 0;
        }
        break;
    case 39:
        if (needs(Given(args, 0)) && !args[0].text.empty()) TypeText(t, args[0].text);
        break;
    case 40: t.command = CMD_OBJECT_RELOADPICTURES; break;
    case 41:
    case 42:
        // The host shows the program's screen as one window among the desktop's; it has no
        // depth of its own to change yet.
        Refuse(t, "the screen cannot change its depth yet");
        break;
    case 43: t.command = CMD_BORDERS; break;
    case 44: t.command = CMD_CHANGEHYPH; break;
    case 45: t.command = CMD_CHANGEWTSPELL; break;
    case 46: one({CMD_CREATELIST_CONTENTS, CMD_CREATELIST_PICTURES, CMD_CREATELIST_GENERAL}); break;
    case 47:
        if (needs(!frames)) t.command = CMD_DEACTIVATEOBJ;
        break;
    case 48:
        Answer(t);
        BeepEditor();
        break;
    case 49: t.command = CMD_HELP; break;
    case 51: one({CMD_KEYBOARD_CZECH, CMD_KEYBOARD_CZECHCAPS, CMD_KEYBOARD_AMATER, CMD_KEYBOARD_SYSTEM}); break;
    case 52: one({CMD_LANGUAGE_CZECH, CMD_LANGUAGE_ENGLISH}); break;
    case 53:
        t.command = FirstSwitch(args, 0, {CMD_OBJECT_IMPORTPIC, CMD_OBJECT_CREATEOBJECT});
        if (!t.command) {
            t.command = FirstSwitch(args, 2, {CMD_OBJECT_INFORMATION, CMD_OBJECT_FORWARD, CMD_OBJECT_BACKWARD,
                                              CMD_OBJECT_TOFRONT, CMD_OBJECT_TOBACK, CMD_OBJECT_DUPLICATE,
                                              CMD_OBJECT_RELOADPICTURES});
            if (!t.command || !frames) Refuse(t);
        }
        break;
    case 54: one({CMD_PREFS_DISPLAY, CMD_PREFS_ITEMS, CMD_PREFS_NUMBERS, CMD_PREFS_INDEX, CMD_PREFS_TABS}); break;
    case 55:
        if (needs(!frames && !doc->editingHF)) t.command = CMD_REFORMATDOC;
        break;
    case 56:
        if (needs(!frames)) t.command = CMD_SPELL;
        break;
    case 57:
        if (needs(!frames)) t.command = CMD_STYLESETUP;
        break;
    case 58:
        if (needs(!frames && block)) t.command = CMD_TABLEFORMAT;
        break;
    case 59:
        if (needs(!frames)) t.command = CMD_TABS;
        break;
    case 60: t.command = CMD_UNDO; break;
    case 61:
        t.command = FirstSwitch(args, 1, {CMD_ZOOM_NORMAL, CMD_ZOOM_FITWIDTH, CMD_ZOOM_FITPAGE});
        if (!t.command) t.command = CMD_ZOOM_ASK;
        break;
    default: Refuse(t, "no such command"); break;
    }
}

// The commands a script may send while no document is open.
bool TakenWithoutDocument(uint32_t id) { return id == 1 || id == 16 || id == 21 || id == 22 || id == 28 || id == 30; }

}  // namespace

int HandleARexxMessage(RexxContext *context, CommandRecord *rec, int32_t *rc, int32_t *number, char *result,
                       int16_t *noDispatch)
{
    // 1. No answer yet, no forced close.
    result[0] = 0;
    ARexxCloseForce = ARexxQuitForce = 0;
    *rc = 0;
    *number = -1;
    *noDispatch = 0;
    const uint32_t id = ARexxMsgId(context);
    const std::vector<RexxArg> &args = ARexxMsgArgs(context);
    // 2. The target document.
    Document *doc = TargetDocument();
    // 3. The record.
    *rec = {};
    rec->Origin = ORIGIN_AREXX;
    rec->Target = doc ? TARGET_DOC : TARGET_MAIN;
    rec->Doc = doc;
    if (MainWindow) {
        rec->MouseX = MainWindow->MouseX;
        rec->MouseY = MainWindow->MouseY;
    }
    CurrentTime(&rec->Seconds, &rec->Micros);
    rec->Command = NO_RECORD;
    // 4. Without a document only a few commands are taken.
    Translation t;
    if (!doc && !TakenWithoutDocument(id)) {
        t.rc = 10;
        t.result = "no document is open";
    } else {
        // 5. The command.
        Translate(t, id, args, doc);
    }
    // 6. The record finished, and the answer.
    rec->Command = t.command;
    rec->Class = 0;
    rec->Code = t.code;
    rec->Qualifier = t.qualifier;
    rec->Text = t.text;
    *rc = t.rc;
    *noDispatch = t.rc != 0 || t.answered;
    if (t.number != -1) *number = t.number;
    const size_t n = std::min(t.result.size(), size_t(AREXX_RESULT_BYTES - 1));
    std::memcpy(result, t.result.data(), n);
    result[n] = 0;
    return id == 28 && t.rc == 0;
}

void ARexxAfterWait(RexxContext *context)
{
    // Locked windows come free once the last script has ended.
    if (ARexxGuiLocked && ARexxMacrosRunning(context) == 0 && ARexxPeersConnected(context) == 0) {
        BlockAllWindows(0);
        ARexxGuiLocked = 0;
    }
}
