// The program started as a person starts it, on the headless host, driven by keys and the
// mouse through the window system into the event loop and the dispatcher; judged by the
// text, by the pixels a full redraw gives and by snapshots kept as fixtures.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display/view.h"
#include "engine/records.h"
#include "layout/units.h"
#include "platform/codepage.h"
#include "platform/graphics.h"
#include "platform/host/host.h"
#include "platform/intuition.h"
#include "platform/keymap.h"
#include "platform/rexx.h"
#include "platform/standin.h"
#include "platform/timer.h"
#include "shell/dispatch.h"
#include "shell/arexx.h"
#include "shell/doctable.h"
#include "shell/eventloop.h"
#include "shell/screen.h"
#include "shell/startup.h"
#include "tests/display/header_footer.h"
#include "tests/engine/engine_fixture.h"
#include "tests/platform/runtime_folder.h"
#include "tests/platform/script_port.h"
#include "tests/shell/dispatch_pass.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/snapshot.h"

namespace {

// Keyboard usages of the host keys the scenarios press.
enum : uint32_t {
    KEY_A = 4, KEY_B = 5, KEY_Y = 28, KEY_RETURN = 40, KEY_BACKSPACE = 42, KEY_DELETE = 76, KEY_RIGHT = 79, KEY_LEFT = 80,
    KEY_DOWN = 81, KEY_UP = 82, KEY_LCTRL = 224, KEY_LSHIFT = 225, KEY_LALT = 226, KEY_RAMIGA = 231,
};

struct EndToEnd : ProgramTest {
    LoopState st;
    Document *doc = nullptr;

    void SetUp() override
    {
        ProgramTest::SetUp();
        SetTestTicks(true);
    }
    void TearDown() override
    {
        for (int i = 0; i < NumDocs; i++) Docs[i]->modified = 0;
        if (StartupDone) {
            EXPECT_EQ(Ukonceni(START_DONE, 1), 1);
        }
        SetTestTicks(false);
        ProgramTest::TearDown();
    }
    // Starts with the settings given; the loop's first pass opens the new document.
    void Started(const PrefsRecord &settings)
    {
        WriteSettings(settings);
        ASSERT_EQ(Start(), START_DONE);
        Pass();
        ASSERT_EQ(NumDocs, 1);
        doc = Docs[ActiveDoc];
    }
    // One pass of the loop over what the window system has, then the screen shown.
    void Pass()
    {
        PumpIntuition();
        EventPass(st, false);
        ShowScreen(::Screen);
    }
    // UTF-8 text typed a few characters a pass, as a person types; then a pause, unless the
    // next key follows at once.
    void Type(const std::string &utf8, bool pause = true)
    {
        for (size_t at = 0; at < utf8.size();) {
            size_t end = at, chars = 0;
            while (end < utf8.size() && chars < 8) {
                end++;
                while (end < utf8.size() && (uint8_t(utf8[end]) & 0xC0) == 0x80) end++;
                chars++;
            }
            ASSERT_TRUE(HostQueueText(::Screen->host, utf8.substr(at, end - at).c_str()));
            Pass();
            at = end;
        }
        if (pause) Pause();
    }
    // The clock goes on while the person pauses: typing whose drawing waited is drawn.
    void Pause()
    {
        for (int tick = 0; tick < 20 && doc->awaitingRedraw; tick++) {
            TestTicks(1);
            Pass();
        }
        ASSERT_EQ(doc->awaitingRedraw, nullptr) << "idle ticks draw what waited";
    }
    // A key pressed and released with the qualifier keys held.
    void Press(uint32_t usage, std::vector<uint32_t> held = {}, bool pause = true)
    {
        for (uint32_t q : held) ASSERT_TRUE(HostQueueKey(::Screen->host, q, true));
        ASSERT_TRUE(HostQueueKey(::Screen->host, usage, true));
        ASSERT_TRUE(HostQueueKey(::Screen->host, usage, false));
        for (uint32_t q : held) ASSERT_TRUE(HostQueueKey(::Screen->host, q, false));
        Pass();
        if (pause) Pause();
    }
    HostBox WindowBox() const
    {
        const Window *w = doc->win.window;
        return {w->LeftEdge, w->TopEdge, w->Width, w->Height};
    }
    // Where each page begins, as paragraph.line counted from 1.
    std::string PageStarts() const
    {
        std::string out;
        for (const Page *pg = doc->firstPage; pg; pg = pg->next) {
            int para = 1, line = 1;
            for (const Paragraph *p = doc->firstPara; p && p != pg->firstPara; p = p->next) para++;
            for (const LineNode *l = pg->firstPara ? pg->firstPara->firstLine : nullptr; l && l != pg->firstLine;
                 l = l->next)
                line++;
            out += (out.empty() ? "" : " ") + std::to_string(para) + "." + std::to_string(line);
        }
        return out;
    }
    // The marked block's bytes.
    std::string BlockText() const
    {
        const Location &a = doc->locs[LOC_BLOCKSTART], &b = doc->locs[LOC_BLOCKEND];
        const long from = GlobalPos(doc, a.block, a.offset), to = GlobalPos(doc, b.block, b.offset);
        if (from < 0 || to < from) return "no block";
        return ChainText(doc).substr(size_t(from), size_t(to - from));
    }
    // The pen most pixels of the screen's box show.
    int CommonestPen(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const
    {
        int counts[256] = {};
        const Window *w = doc->win.window;
        for (int32_t y = y0; y <= y1; y++)
            for (int32_t x = x0; x <= x1; x++) {
                const int pen = HostFramePen(::Screen->host, x, w->TopEdge + y);
                if (pen >= 0) counts[pen]++;
            }
        return int(std::max_element(counts, counts + 256) - counts);
    }
    // The pens of the document's window, frame included.
    std::vector<uint8_t> WindowPens() const
    {
        std::vector<uint8_t> px;
        Window *w = doc->win.window;
        for (int y = 0; y < w->Height; y++)
            for (int x = 0; x < w->Width; x++) px.push_back(uint8_t(ReadPixel(w->RPort, x, y)));
        return px;
    }
    // Empty when the window shows what drawing the whole view again draws, else where not.
    std::string ShownAsDrawnAfresh()
    {
        const std::vector<uint8_t> shown = WindowPens();
        RedrawNewSizeWindow(doc, 1, 0, 1);
        const std::vector<uint8_t> fresh = WindowPens();
        ShowScreen(::Screen);
        const int width = doc->win.window->Width;
        long differing = 0;
        size_t first = 0;
        for (size_t i = 0; i < shown.size(); i++)
            if (shown[i] != fresh[i] && differing++ == 0) first = i;
        if (differing == 0) return "";
        return std::to_string(differing) + " pixels differ, the first at (" + std::to_string(first % size_t(width)) +
               "," + std::to_string(first / size_t(width)) + ")";
    }
    // Empty when the lines and pages formatted as the keys came are those of formatting the
    // whole document afresh.
    std::string FormattedAsAfresh()
    {
        const std::string text = ChainText(doc), pages = PageStarts();
        ReformatDoc(doc, 0, 1, 0);
        ShowScreen(::Screen);
        if (ChainText(doc) != text) {
            // The line ends made visible: | a soft one, - at a hyphen, # a page break.
            auto show = [](std::string t) {
                for (char &c : t) {
                    if (c == CH_LINEEND) c = '|';
                    else if (c == CH_HYPHENBREAK) c = '-';
                    else if (c == CH_PAGEEND) c = '#';
                }
                return CodePageToUtf8(t.c_str());
            };
            return "line breaks " + show(ChainText(doc)) + ", not " + show(text);
        }
        if (PageStarts() != pages) return "pages begin at " + PageStarts() + ", not " + pages;
        return "";
    }
};

// The built-in settings, with text typed through the host's own keyboard layout (the
// program's layouts take their text from the raw keys instead) and a cursor that does not
// blink.
PrefsRecord HostLayout()
{
    PrefsRecord p = PrefsDefaults;
    p.KeyboardLayout = 3;
    p.general.BlinkTicks = 0;   // the cursor stays shown however many ticks pass
    return p;
}

// Short pages: seven lines of text.
PrefsRecord ShortPages()
{
    PrefsRecord p = HostLayout();
    p.pageSize.format = PAPER_USER;
    p.pageSize.height = MUNIT_INCH * 2 + MUNIT_INCH / 10;
    p.pageLayout.top = p.pageLayout.bottom = MUNIT_INCH / 2;
    return p;
}

const char *const kParagraphs[] = {
    "Příliš žluťoučký kůň úpěl ďábelské ódy, až se z toho text zalomil na více řádků, jak se na dlouhý "
    "odstavec sluší a patří.",
    "Druhý odstavec říká něco jiného a také je dost dlouhý na dva řádky nebo na tři.",
    "Třetí odstavec je delší, aby se stránka naplnila: ještě několik slov, která zaberou další řádky, a pak "
    "ještě pár dalších, než dojde místo.",
    "Čtvrtý odstavec se vejde jen napůl: jeho první řádky jsou ještě na první stránce, ale zbytek už musí "
    "přejít na stránku druhou, kde pokračuje dál a dál, dokud neskončí.",
    "Pátý odstavec stojí až na druhé stránce.",
};

// Typing at the start of the first page makes its paragraph a line longer: the last line of
// the page goes over to the next one, the window follows the cursor between the pages, and
// what was formatted and drawn as the keys came is what formatting and drawing afresh give.
TEST_F(EndToEnd, TypingPushesALineAcrossThePageBreak)
{
    Started(ShortPages());
    std::string typed;
    for (const char *p : kParagraphs) {
        if (!typed.empty()) {
            Press(KEY_RETURN);
            typed += "\n";
        }
        Type(p);
        typed += p;
    }
    ASSERT_EQ(doc->pageCount, 2u);
    ASSERT_EQ(PageStarts(), "1.1 5.1") << "the fifth paragraph begins the second page";
    EXPECT_EQ(doc->currentPage, 2u) << "the window shows where the typing is";
    EXPECT_EQ(ShownAsDrawnAfresh(), "");

    // Back to the start of the document, on the first page, and a sentence typed there.
    Press(KEY_UP, {KEY_LALT});
    EXPECT_EQ(doc->currentPage, 1u);
    EXPECT_EQ(ShownAsDrawnAfresh(), "") << "the first page shown whole";
    const std::string added = "Na začátek přibude věta tak dlouhá, že odstavec naroste o řádek a posune další "
                              "řádky přes konec stránky. ";
    Type(added);
    EXPECT_EQ(TypedText(doc), Utf8ToCodePage(added + typed));
    EXPECT_EQ(PageStarts(), "1.1 4.2") << "the fourth paragraph's last line went over";
    EXPECT_EQ(ShownAsDrawnAfresh(), "");
    EXPECT_EQ(FormattedAsAfresh(), "");

    // The next page, as the window shows it.
    Press(KEY_DOWN, {KEY_LSHIFT});
    EXPECT_EQ(doc->currentPage, 2u);
    EXPECT_EQ(ShownAsDrawnAfresh(), "");
    EXPECT_EQ(CompareSnapshot(::Screen->host, WindowBox(), "typed_across_page_break"), "");

    // The sentence deleted again from the start: the line comes back to the first page.
    Press(KEY_UP, {KEY_LALT});
    Press(KEY_DELETE, {KEY_LALT});
    EXPECT_EQ(TypedText(doc), Utf8ToCodePage(typed));
    EXPECT_EQ(PageStarts(), "1.1 5.1");
    EXPECT_EQ(ShownAsDrawnAfresh(), "");
    EXPECT_EQ(FormattedAsAfresh(), "");
}

// One paragraph longer than the window: typing keeps the cursor in view by scrolling, and
// the cursor keys take the view back up through it line by line and down again; at every
// step the window shows what drawing the view afresh shows, with the cursor inside it.
TEST_F(EndToEnd, AParagraphLongerThanTheWindowScrollsThrough)
{
    Started(HostLayout());
    std::string paragraph;
    for (int i = 1; i <= 70; i++) paragraph += "Věta číslo " + std::to_string(i) + " v dlouhém odstavci. ";
    Type(paragraph);
    ASSERT_EQ(TypedText(doc), Utf8ToCodePage(paragraph));
    auto &v = doc->view;
    const uint32_t lines = doc->firstPara->lineCount;
    ASSERT_GT(uint64_t(lines) * doc->firstPara->firstLine->height, uint64_t(v.viewHeight)) << "longer than the window";
    EXPECT_GT(v.scrollY, 0u) << "the view followed the typing";
    EXPECT_EQ(ShownAsDrawnAfresh(), "");

    // Up to the first line and down to the last, a line a key.
    auto cursorInView = [&] {
        return v.cursorShown && v.cursorBarTop >= v.view[1] && v.cursorBarBottom < v.view[1] + v.view[3];
    };
    std::vector<MUNIT> upward;
    for (uint32_t i = 1; i < lines; i++) {
        Press(KEY_UP);
        upward.push_back(v.scrollY);
        ASSERT_TRUE(cursorInView()) << "line " << lines - i;
        ASSERT_EQ(ShownAsDrawnAfresh(), "") << "line " << lines - i;
        if (i == lines / 2) {
            EXPECT_EQ(CompareSnapshot(::Screen->host, WindowBox(), "long_paragraph_scrolled"), "");
        }
    }
    EXPECT_LT(v.scrollY, doc->firstPage->firstLineY) << "the first line shows with room above it";
    EXPECT_TRUE(std::is_sorted(upward.rbegin(), upward.rend())) << "the view only went up";
    for (uint32_t i = 1; i < lines; i++) {
        Press(KEY_DOWN);
        ASSERT_TRUE(cursorInView()) << "line " << i + 1;
        ASSERT_EQ(ShownAsDrawnAfresh(), "") << "line " << i + 1;
    }
    EXPECT_GE(v.scrollY, upward.front()) << "the last line shows as it did after the typing";
}

// At 400 % the keys and the mouse work as at 100 %: a click finds the letter under the
// pointer in the magnified text, and the typing there is drawn as a full redraw draws it.
TEST_F(EndToEnd, TypingAndClickingAtFourHundredPercent)
{
    Started(HostLayout());
    Type("Kůň úpěl");
    SetDocZoom(doc, 400);   // as the zoom requester leaves it
    Pass();
    ASSERT_EQ(doc->zoom, 400);
    EXPECT_EQ(doc->zoomHRes, doc->display.hres8 / 2);
    EXPECT_EQ(doc->zoomVRes, doc->display.vres * 4);
    EXPECT_EQ(ShownAsDrawnAfresh(), "") << "the view drawn anew at the zoom";
    Type(" ódy");
    EXPECT_EQ(ShownAsDrawnAfresh(), "");

    // Where the fifth letter stands (after "Kůň "), then a click there from the line's end.
    auto &v = doc->view;
    Press(KEY_LEFT, {KEY_LALT, KEY_LSHIFT});
    for (int i = 0; i < 4; i++) Press(KEY_RIGHT);
    ASSERT_TRUE(v.cursorShown);
    Window *w = doc->win.window;
    const int32_t x = w->LeftEdge + v.cursorX + 2, y = w->TopEdge + (v.cursorTop + v.cursorBottom) / 2;
    Press(KEY_RIGHT, {KEY_LALT, KEY_LSHIFT});
    ASSERT_TRUE(HostQueueButton(::Screen->host, 1, true, x, y));
    ASSERT_TRUE(HostQueueButton(::Screen->host, 1, false, x, y));
    Pass();
    Type("a ");
    EXPECT_EQ(TypedText(doc), Utf8ToCodePage("Kůň a úpěl ódy"));
    EXPECT_EQ(ShownAsDrawnAfresh(), "");
    EXPECT_EQ(CompareSnapshot(::Screen->host, WindowBox(), "zoom400"), "");
}

// A Return at a line's start and the Backspace that joins the lines again, at the top, the
// middle and the bottom of the window, at 100 % and 400 %, with the header and footer shown
// and a block marked a few lines off (which the edit unmarks), without and with space
// between the paragraphs: the lines below that only moved are moved as pixels, and the
// window shows what drawing the view afresh shows.
TEST_F(EndToEnd, LinesMovedByAReturnOrAJoinShowAsDrawnAfresh)
{
    PrefsRecord settings = HostLayout();
    settings.general.QuickBlockDelete = 0;   // the edit unmarks the block and keeps its text
    settings.screenMode.DisplayWidth = 800;     // lines enough to move at 400 % too
    settings.screenMode.DisplayHeight = 600;
    Started(settings);
    for (int round = 0; round < 4; round++)
        for (const char *p : kParagraphs) {
            Type(p);
            Press(KEY_RETURN);
        }
    doc->viewOptions.showHeader = doc->viewOptions.showFooter = 1;
    ASSERT_NO_FATAL_FAILURE(AddHeaderAndFooter(doc, "Záhlaví dokumentu", "Zápatí dokumentu"));
    const std::string text = TypedText(doc);
    auto &v = doc->view;
    struct Case {
        uint16_t zoom;
        int where;        // eighths of the view's height from its top
        int blockLines;   // where the block starts, in lines from the place
        bool movesMany;   // whether most of the lines in view lie below the place
    };
    for (const uint16_t space : {0, 1})
    for (const Case c : {Case{100, 0, 4, true}, Case{100, 4, -3, true}, Case{100, 7, -5, false},
                         Case{400, 0, 3, true}, Case{400, 4, -3, true}, Case{400, 7, -4, false}}) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", " << c.where << "/8 down the view, space "
                                        << space);
        if (doc->firstPara->style->spaceBefore != space) {
            // One line height before every paragraph (they share the first one's style).
            doc->firstPara->style->spaceBefore = space;
            ReformatDoc(doc, 0, 1, 0);
        }
        SetDocZoom(doc, c.zoom);
        Press(KEY_UP, {KEY_LALT});
        Pass();
        const int32_t placeY = v.view[1] + v.view[3] * c.where / 8;
        for (int guard = 0; guard < 200 && v.cursorBottom < placeY; guard++) Press(KEY_DOWN, {}, false);
        Press(KEY_LEFT, {KEY_LALT, KEY_LSHIFT});
        const Location place = doc->locs[LOC_CURSOR], lineStart = doc->locs[LOC_LINESTART];
        // The block over two lines some lines off, then the cursor back at the place.
        for (int i = 0; i < std::abs(c.blockLines); i++) Press(c.blockLines > 0 ? KEY_DOWN : KEY_UP, {}, false);
        for (int i = 0; i < 2; i++) Press(KEY_DOWN, {KEY_LCTRL});
        ASSERT_TRUE(doc->blockMarked);
        EraseCursor(doc);
        doc->locs[LOC_CURSOR] = place;
        doc->locs[LOC_LINESTART] = lineStart;
        ASSERT_EQ(ShownAsDrawnAfresh(), "") << "the block shown before the edit";
        for (uint32_t key : {uint32_t(KEY_RETURN), uint32_t(KEY_BACKSPACE)}) {
            SCOPED_TRACE(key == KEY_RETURN ? "Return" : "Backspace");
            StartRecordingCalls();
            Press(key);
            int moved = 0;
            for (const std::string &call : RecordedCalls())
                if (call.rfind("MoveShownLines ", 0) == 0) moved += std::stoi(call.substr(15));
            StopRecordingCalls();
            EXPECT_FALSE(doc->blockMarked);
            // At 400 % with space between the paragraphs, few lines below the place show.
            if (c.movesMany && (c.zoom == 100 || space == 0)) {
                EXPECT_GE(moved, 4) << "the lines below moved as pixels";
            }
            EXPECT_EQ(ShownAsDrawnAfresh(), "");
        }
        EXPECT_EQ(TypedText(doc), text) << "the Backspace joined what the Return split";
    }
}

// A block dragged with the mouse through the window system, grown by a key and typed over:
// the highlight shows over what the drag passed and is drawn as a full redraw draws it.
TEST_F(EndToEnd, ABlockDraggedWithTheMouseIsHighlightedAndTypedOver)
{
    Started(HostLayout());
    Type("Příliš žluťoučký kůň úpěl ďábelské ódy.");
    // The screen points before the letters 7 ("ž") and 20 (the space after "kůň").
    auto &v = doc->view;
    Window *w = doc->win.window;
    auto pointAtCursor = [&] { return std::pair<int32_t, int32_t>(w->LeftEdge + v.cursorX + 1, w->TopEdge + (v.cursorTop + v.cursorBottom) / 2); };
    Press(KEY_LEFT, {KEY_LALT, KEY_LSHIFT});
    for (int i = 0; i < 7; i++) Press(KEY_RIGHT);
    const auto from = pointAtCursor();
    for (int i = 0; i < 13; i++) Press(KEY_RIGHT);
    const auto to = pointAtCursor();
    const int16_t top = v.cursorTop, bottom = v.cursorBottom;
    Press(KEY_RIGHT, {KEY_LALT, KEY_LSHIFT});

    // The press reaches the document in one pass; the pointer's way and the release come
    // while the drag runs, as they come from a person's hand.
    ASSERT_TRUE(HostQueueButton(::Screen->host, 1, true, from.first, from.second));
    PumpIntuition();
    for (int32_t x = from.first + 10; x < to.first; x += 10) {
        HostEvent move{};
        move.kind = HOST_MOUSEMOVE;
        move.screen = ::Screen->host;
        move.code = IECODE_NOBUTTON;
        move.qualifier = IEQUALIFIER_LEFTBUTTON;
        move.x = x;
        move.y = from.second;
        HostQueueEvent(move);
    }
    ASSERT_TRUE(HostQueueButton(::Screen->host, 1, false, to.first, to.second));
    EventPass(st, false);
    ShowScreen(::Screen);
    ASSERT_TRUE(doc->blockMarked);
    EXPECT_EQ(BlockText(), Utf8ToCodePage("žluťoučký kůň"));
    EXPECT_EQ(ShownAsDrawnAfresh(), "");
    // Inside the block the line's commonest pen is another than beside it.
    EXPECT_NE(CommonestPen(from.first + 2, to.first - 2, top + 1, bottom - 1),
              CommonestPen(to.first + 40, to.first + 120, top + 1, bottom - 1));
    EXPECT_EQ(CompareSnapshot(::Screen->host, WindowBox(), "block_dragged"), "");

    // The key that extends a block takes in the space; typing replaces the whole block.
    Press(KEY_RIGHT, {KEY_LCTRL});
    EXPECT_EQ(BlockText(), Utf8ToCodePage("žluťoučký kůň "));
    EXPECT_EQ(ShownAsDrawnAfresh(), "");
    Type("X");
    EXPECT_FALSE(doc->blockMarked);
    EXPECT_EQ(TypedText(doc), Utf8ToCodePage("Příliš Xúpěl ďábelské ódy."));
    EXPECT_EQ(ShownAsDrawnAfresh(), "");
}

// The program's port in a runtime folder of the test's own, and a script connected to it.
struct ScriptedEndToEnd : EndToEnd {
    TestRuntimeFolder runtime;
    int script = -1;

    void TearDown() override
    {
        if (script >= 0) close(script);
        EndToEnd::TearDown();
    }
    // One command line (UTF-8) as a script sends it; the loop's passes run until it is
    // answered. An answer that never comes is a failure, rc -1.
    RexxWireReply Script(const std::string &line)
    {
        RexxWireReply reply{-1, -1, false, ""};
        if (script < 0) script = RexxConnect(ARexxPortName);
        if (script < 0) {
            ADD_FAILURE() << "the port does not answer";
            return reply;
        }
        PostToPort(ARexxContext, script, {line});
        pollfd answer{script, POLLIN, 0};
        for (int i = 0; i < 20 && poll(&answer, 1, 0) == 0; i++) Pass();
        if (poll(&answer, 1, 0) != 1 || !RexxReadReply(script, reply)) ADD_FAILURE() << line << ": no answer";
        return reply;
    }
    // A text typed by a script: a paragraph break for each '\n', the rest in pieces short
    // enough for one record, their blanks kept by the quotes.
    void ScriptTypes(const std::string &utf8)
    {
        size_t at = 0;
        while (at < utf8.size()) {
            if (utf8[at] == '\n') {
                EXPECT_EQ(Script("INSERT PARAGRAPH").rc, 0);
                at++;
                continue;
            }
            size_t end = std::min(utf8.find('\n', at), utf8.size());
            if (end - at > 80) {
                const size_t blank = utf8.rfind(' ', at + 80);
                end = blank != std::string::npos && blank > at ? blank + 1 : at + 80;
            }
            EXPECT_EQ(Script("TEXT \"" + utf8.substr(at, end - at) + "\"").rc, 0) << utf8.substr(at, end - at);
            at = end;
        }
    }
    // The same text from the keyboard, the next key following at once.
    void KeysType(const std::string &utf8)
    {
        size_t at = 0;
        while (at < utf8.size()) {
            const size_t end = std::min(utf8.find('\n', at), utf8.size());
            if (end > at) Type(utf8.substr(at, end - at), false);
            if (end < utf8.size()) Press(KEY_RETURN, {}, false);
            at = end + 1;
        }
    }
    // The script's answers to the queries about the cursor and its text, one line each.
    std::string CursorAnswers()
    {
        std::string out;
        for (const char *q : {"WORD", "CHAR", "PAGE", "PAGES", "BOF", "EOF", "BOP", "EOP", "LBOPAGE", "LEOPAGE",
                              "LBOP", "LEOP", "MARKED", "JUSTIFY", "POSITION", "STYLE", "FONTNAME", "FONTSIZE",
                              "CHANGES", "NEW"}) {
            const RexxWireReply r = Script(std::string("QUERY ") + q);
            out += std::string(q) + "=" + (r.rc ? "rc" + std::to_string(r.rc) :
                                           r.hasNumber ? std::to_string(r.number) : r.result) + "\n";
        }
        return out;
    }
    // Where the document's cursor stands: paragraph and index, counted from 1 and 0.
    static std::string CursorPlace(const Document *d)
    {
        const Location &c = d->locs[LOC_CURSOR];
        int para = 1;
        for (const Paragraph *p = d->firstPara; p && p != c.para; p = p->next) para++;
        return std::to_string(para) + ":" + std::to_string(c.index);
    }
    void Activate(Document *d)
    {
        ActivateWindow(d->win.window);
        Pass();
        ASSERT_TRUE(d->active);
    }
};

// A cursor command as a script sends it and as the keys of the first cursor-key scheme give it.
struct Motion {
    const char *typed;               // typed at the cursor first, the move following at once
    const char *cursor;              // the CURSOR switch
    uint32_t key;
    std::vector<uint32_t> held;
    const char *word;                // QUERY WORD afterwards, "" for none; null: not checked here
    uint32_t page;                   // QUERY PAGE afterwards
    bool marking = false;            // the script moves between SELECT BEGIN and END, the keys with Ctrl
};

// The walk begins at the end of the fifth paragraph, the first of the second page.
const Motion kMotions[] = {
    {"", "BOF", KEY_UP, {KEY_LALT}, "Příliš", 1},
    // Typing, then at once to the end of the text, after its last full stop.
    {"Úvod\nNa začátku ", "EOF", KEY_DOWN, {KEY_LALT}, "", 2},
    {" Dovětek", "PREVPARA", KEY_UP, {KEY_LALT, KEY_LSHIFT}, "Pátý", 2},
    {"", "PREVPARA", KEY_UP, {KEY_LALT, KEY_LSHIFT}, "Čtvrtý", 1},
    {"Ještě ", "NEXTPARA", KEY_DOWN, {KEY_LALT, KEY_LSHIFT}, "Pátý", 2},
    {"", "PAGEUP", KEY_UP, {KEY_LSHIFT}, nullptr, 2},
    {"", "PAGEDOWN", KEY_DOWN, {KEY_LSHIFT}, "Dovětek", 2},
    {"", "EOL", KEY_RIGHT, {KEY_LALT, KEY_LSHIFT}, "Dovětek", 2},
    {"", "BOW", KEY_LEFT, {KEY_LSHIFT}, "Dovětek", 2},
    {"", "BOS", KEY_LEFT, {KEY_LALT}, "Pátý", 2},
    {"", "EOS", KEY_RIGHT, {KEY_LALT}, "Dovětek", 2},
    {"", "BOL", KEY_LEFT, {KEY_LALT, KEY_LSHIFT}, "Pátý", 2},
    {"", "UP", KEY_UP, {}, nullptr, 2},
    {"x", "DOWN", KEY_DOWN, {}, nullptr, 2},
    {"", "EOW", KEY_RIGHT, {KEY_LSHIFT}, "odstavec", 2},
    {"y", "LEFT", KEY_LEFT, {}, "yodstavec", 2},
    {"", "RIGHT", KEY_RIGHT, {}, "yodstavec", 2},
    {"\nŠestý odstavec", "PREVPARA", KEY_UP, {KEY_LALT, KEY_LSHIFT}, "Šestý", 2},
    {"z", "EOF", KEY_DOWN, {KEY_LALT}, "Dovětek", 2},
    {"\nSedmý odstavec", "EOF", KEY_DOWN, {KEY_LALT}, "odstavec", 2},
    // A block marked from the start: the plain move after it only drops the block and leaves
    // the cursor at its end; the next one goes.
    {"", "BOF", KEY_UP, {KEY_LALT}, "Úvod", 1},
    {"", "RIGHT", KEY_RIGHT, {KEY_LCTRL}, "Úvod", 1, true},
    {"", "RIGHT", KEY_RIGHT, {KEY_LCTRL}, "Úvod", 1, true},
    {"", "EOF", KEY_DOWN, {KEY_LALT}, "Úvod", 1},
    {"", "EOF", KEY_DOWN, {KEY_LALT}, "odstavec", 2},
};

// A script's cursor commands and queries right after its typing: every answer is the one the
// same typing and moves from the keyboard leave, in a second document of the same text.
TEST_F(ScriptedEndToEnd, AScriptsMovesAfterTypingAnswerAsTheKeysDo)
{
    Started(ShortPages());
    ASSERT_NE(ARexxContext, nullptr);
    Document *keyed = doc;
    std::string text;
    for (const char *p : kParagraphs) text += (text.empty() ? "" : "\n") + std::string(p);
    KeysType(text);
    Pause();
    ASSERT_EQ(Script("NEW").rc, 0);
    ASSERT_EQ(NumDocs, 2);
    Document *scripted = Docs[1];
    ASSERT_TRUE(scripted->active);
    ScriptTypes(text);
    ASSERT_EQ(TypedText(scripted), TypedText(keyed));
    doc = scripted;
    ASSERT_EQ(PageStarts(), "1.1 5.1") << "the fifth paragraph begins the second page";
    for (const Motion &m : kMotions) {
        SCOPED_TRACE(std::string(m.typed) + " then " + m.cursor);
        ScriptTypes(m.typed);
        if (m.marking) Script("SELECT BEGIN");
        EXPECT_EQ(Script(std::string("CURSOR ") + m.cursor).rc, 0);
        if (m.marking) Script("SELECT END");
        const std::string byScript = CursorAnswers();
        Activate(keyed);
        doc = keyed;
        KeysType(m.typed);
        Press(m.key, m.held, false);
        EXPECT_EQ(CursorAnswers(), byScript);
        EXPECT_EQ(CursorPlace(scripted), CursorPlace(keyed));
        EXPECT_EQ(TypedText(scripted), TypedText(keyed));
        if (m.word) {
            EXPECT_NE(byScript.find(std::string("WORD=") + (*m.word ? m.word : "rc5") + "\n"), std::string::npos)
                << byScript;
        }
        EXPECT_NE(byScript.find("PAGE=" + std::to_string(m.page) + "\n"), std::string::npos) << byScript;
        EXPECT_NE(byScript.find(std::string("MARKED=") + (m.marking ? "1" : "0")), std::string::npos) << byScript;
        Activate(scripted);
        doc = scripted;
    }
}

// The editing menu offers Undo once there is an edit to undo, so that its command key (on
// the Czech layout Z is where Y is on an English keyboard) undoes it; once undone the item
// is taken away again.
TEST_F(EndToEnd, TheUndoItemIsOfferedWhileThereIsAnEditToUndo)
{
    PrefsRecord czech = PrefsDefaults;
    czech.general.BlinkTicks = 0;
    Started(czech);
    auto undoOffered = [&] {
        const MenuItem *item = ItemAddress(doc->win.menuStrip, FULLMENUNUM(1, 0, NOSUB));
        return item && (item->Flags & ITEMENABLED);
    };
    EXPECT_FALSE(undoOffered()) << "a new document has nothing to undo";
    Press(KEY_A);
    Press(KEY_B);
    ASSERT_EQ(TypedText(doc), "ab");
    EXPECT_TRUE(undoOffered()) << "after typing";
    Press(KEY_Y, {KEY_RAMIGA});
    EXPECT_EQ(TypedText(doc), "") << "the command key undid the typing";
    EXPECT_FALSE(undoOffered()) << "after the undo";
}

}  // namespace
