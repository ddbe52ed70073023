// The command interpreter: the list run and its frame, and the editing codes on a
// formatted document.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/structures.h"
#include "engine/styles.h"
#include "engine/undo.h"
#include "layout/document.h"
#include "layout/format.h"
#include "layout/navigation.h"
#include "layout/paragraphs.h"
#include "layout/selection.h"
#include "platform/intuition.h"
#include "platform/keymap.h"
#include "shell/dispatch.h"
#include "tests/engine/engine_fixture.h"
#include "tests/shell/dispatch_pass.h"
#include "tests/shell/headless_screen.h"

namespace {

// Checks the command interpreter by building a formatted document, queueing records and comparing
// the text, the cursor and the recorded calls afterwards. Text lays down bytes and paragraph ends,
// Cursor and Block set the locations, and Run passes records to RunPass, which starts the
// recording afresh, so Calls and Called see the last pass. Positions count stored bytes, paragraph
// ends and soft line ends included. Text adds to what the document holds and must come before
// Cursor or Block; another text needs a new document first. The undo tests near the end describe
// their edits as Step lists, which Afresh plays.
struct Dispatch : EngineTest {
    void SetUp() override
    {
        EngineTest::SetUp();
        // These settings are global and outlive a test, so they are put back here; a test may
        // change them without restoring them.
        MemoryWarningAccepted = 0;
        Prefs.general.UndoActive = 1;
        Prefs.general.QuickBlockDelete = 1;
        // These fields belong to the document, so a test that swaps in a new one from
        // InitDocObjects has to set again what it relies on.
        doc->macroState = 1;
        doc->view.cursorOn = 1;   // shown, not scrolled away
    }

    // The text, formatted, with the cursor on byte pos of the whole text.
    void Text(const std::string &text, long pos = 0)
    {
        // The bytes first, then the paragraphs split from the back, so that the
        // positions of the earlier splits stay.
        std::string bytes;
        // Positions are counted without the line feeds: "ab\ncd\nef" gives the bytes "abcdef" and
        // the splits 2 and 4. Splitting at 4 first leaves 2 valid, while splitting at 2 first
        // would push the other place to 5.
        std::vector<long> splits;
        for (char c : text)
            if (c == '\n') splits.push_back(long(bytes.size()));
            else bytes += c;
        AppendText(doc, bytes);
        ASSERT_EQ(FormatWholeText(doc), 1);
        for (auto it = splits.rbegin(); it != splits.rend(); ++it) {
            Location raw = LocationAt(doc, *it), at;
            ASSERT_EQ(BlockToLocation(doc, &at, raw.block, raw.offset, nullptr, nullptr), 1);
            ASSERT_EQ(SplitParagraph(doc, &at, at.page, 0, 1, 0), 1);
        }
        ASSERT_EQ(FormatWholeText(doc), 1);
        // The helper checks its own work, since later positions are meaningless on a wrong text. A
        // failed ASSERT leaves this function only; the test that called it runs on.
        ASSERT_EQ(Typed(), text);
        Cursor(pos);
    }
    void Cursor(long pos)
    {
        Location raw = LocationAt(doc, pos);
        ASSERT_EQ(BlockToLocation(doc, &doc->locs[LOC_CURSOR], raw.block, raw.offset, nullptr, nullptr), 1);
        // The line start begins as a copy of the cursor and is then moved back from there. The two
        // locations belong together, so a test moves the cursor through this helper and not by
        // writing LOC_CURSOR alone.
        doc->locs[LOC_LINESTART] = doc->locs[LOC_CURSOR];
        GetPrevPos(doc, &doc->locs[LOC_LINESTART], 0, 0);
    }
    long CursorPos() const
    {
        return GlobalPos(doc, doc->locs[LOC_CURSOR].block, doc->locs[LOC_CURSOR].offset);
    }
    // The document text without its final paragraph end, paragraph ends as '\n'.
    std::string Body() const
    {
        // Soft line ends stay in this text, so it suits paragraphs of one line; for wrapped ones
        // Typed is the text to compare. Even an empty document has its final paragraph end, which
        // is why pop_back has something to take.
        std::string s = ChainText(doc);
        s.pop_back();
        return s;
    }
    // The text as typed: paragraph ends as '\n', the line ends the formatter wrote left out.
    std::string Typed() const { return TypedText(doc); }
    // Marks the block from byte a up to byte b (exclusive), the cursor at b.
    void Block(long a, long b)
    {
        // The fields are set directly and no record is run, so nothing is added to the calls. a
        // becomes both anchor and start, so it has to lie before b. Cursor is called twice because
        // it is what turns a byte position into a location.
        Cursor(a);
        doc->locs[LOC_BLOCKSTART] = doc->block.anchor = doc->locs[LOC_CURSOR];
        Cursor(b);
        doc->locs[LOC_BLOCKEND] = doc->locs[LOC_CURSOR];
        doc->blockMarked = 1;
    }

    CommandRecord Rec(uint32_t code, uint16_t key = 0, uint16_t qualifier = 0) const
    {
        return DocRecord(doc, code, key, qualifier);
    }
    std::vector<CommandRecord> Keys(const std::string &text) const
    {
        std::vector<CommandRecord> v;
        // The cast keeps a letter above 127 from being sign-extended where char is signed: 0xE1
        // would otherwise arrive as the key 0xFFE1.
        for (char c : text) v.push_back(Rec(CMD_TYPE_INSERT, uint8_t(c)));
        return v;
    }
    int Run(const std::vector<CommandRecord> &records) { return RunPass(records); }
    int Run(const CommandRecord &r) { return Run(std::vector<CommandRecord>{r}); }

    // Counts by prefix, so "SaveUndoInfo 11" takes in steps of that kind whatever numbers follow;
    // Called below wants the whole call, arguments included.
    long Calls(const std::string &prefix) const { return CountCalls(prefix); }
    bool Called(const std::string &call) const
    {
        return std::find(RecordedCalls().begin(), RecordedCalls().end(), call) != RecordedCalls().end();
    }
};

TEST_F(Dispatch, TypingOfOnePassIsOneInsertionOneUndoStepAndOneMacroLine)
{
    Text("xy", 1);
    Run(Keys("abcdefghij"));
    EXPECT_EQ(Body(), "xabcdefghijy");
    EXPECT_EQ(CursorPos(), 11);
    EXPECT_EQ(Calls("SaveUndoInfo"), 1);
    // The 10 is the length of the merged insertion: ten records, one step. Ten separate insertions
    // would give the same text and the same cursor at 11, so only the recorded calls tell the two
    // apart.
    EXPECT_TRUE(Called("SaveUndoInfo 11 10 0 0"));
    EXPECT_EQ(Calls("UpdateUndoInfo"), 1);
    EXPECT_EQ(Calls("AddMacroCommand"), 1);
    EXPECT_TRUE(Called("AddMacroCommand 1020 0 abcdefghij"));
    EXPECT_EQ(doc->modified, 1);
    EXPECT_EQ(doc->untouched, 0);
}

// A blank typed into the first word of a line parts it: the first piece goes back to the
// line before where it fits, as formatting the paragraph afresh has it, inserted or typed over.
TEST_F(Dispatch, ABlankPartingALinesFirstWordSendsItsFirstPieceBack)
{
    auto fresh = [this] {
        CloseDocObjects(doc);
        doc = InitDocObjects();
        ASSERT_NE(doc, nullptr);
        doc->view.cursorOn = 1;
    };
    // The words a first line holds, less one, so that room is left at its end.
    std::string words;
    for (int i = 0; i < 30; i++) words += "slovo ";
    Text(words);
    // The formatter itself shows how many words fit: the text up to the first soft line end is the
    // first line, and cutting one "slovo " from it leaves six bytes of room.
    words = ChainText(doc).substr(0, ChainText(doc).find(char(CH_LINEEND)));
    words.resize(words.size() - std::string("slovo ").size());
    for (uint32_t code : {uint32_t(CMD_TYPE_INSERT), uint32_t(CMD_TYPE_OVERWRITE)}) {
        fresh();
        Text(words + std::string(40, 'x') + " konec");
        const size_t second = ChainText(doc).find("xxx");
        ASSERT_EQ(ChainText(doc)[second - 1], char(CH_LINEEND)) << "the long word begins the second line";
        // The cursor stands behind the first of forty x's. Inserting a blank leaves "x " and 39
        // letters after it, overwriting takes the second x and leaves 38; either way "x " now fits
        // on the line before.
        Cursor(long(second) + 1);
        Run(Rec(code, ' '));
        const std::string typed = ChainText(doc);
        EXPECT_EQ(typed.substr(0, words.size() + 2), words + "x ") << code << ": the piece went back";
        // Formatting the whole text again must change nothing, which shows that the local
        // reformatting after the key reached the same line ends.
        ASSERT_EQ(FormatWholeText(doc), 1);
        EXPECT_EQ(typed, ChainText(doc)) << code;
    }
}

TEST_F(Dispatch, OnlyTypingRecordsRightBehindEachOtherMerge)
{
    Text("xyz", 1);
    std::vector<CommandRecord> pass = Keys("ab");
    pass.push_back(Rec(CMD_CURSOR_RIGHT));
    for (const CommandRecord &r : Keys("c")) pass.push_back(r);
    Run(pass);
    // From position 1, "ab" moves the cursor to 3, the move takes it past y to 4, and c lands
    // before z.
    EXPECT_EQ(Body(), "xabycz");
    EXPECT_TRUE(Called("AddMacroCommand 1020 0 ab"));
    EXPECT_TRUE(Called("AddMacroCommand 1003 0 -"));
    EXPECT_TRUE(Called("AddMacroCommand 1020 0 c"));
    // The move parts the typing into two undo steps, one for "ab" and one for "c". Merging across
    // it would put c in the wrong place.
    EXPECT_EQ(Calls("SaveUndoInfo 11"), 2);
}

TEST_F(Dispatch, TypingOverABlockReplacesItOnlyWithQuickBlockDelete)
{
    Text("one two three");
    Block(4, 7);
    Run(Keys("TWO!"));
    EXPECT_EQ(Body(), "one TWO! three");
    EXPECT_TRUE(Called("SaveUndoInfo 12 0 0 0"));
    // One step of kind 12 covers both the removed block and the text typed for it; the 4 is the
    // length of "TWO!". A separate typing step of kind 11 would need a second undo, hence the
    // check for none.
    EXPECT_TRUE(Called("UpdateUndoInfo 12 4"));
    EXPECT_EQ(Calls("SaveUndoInfo 11"), 0);
    EXPECT_EQ(doc->blockMarked, 0);

    Prefs.general.QuickBlockDelete = 0;
    Block(0, 3);
    Run(Keys("x"));
    EXPECT_EQ(doc->blockMarked, 0);
    EXPECT_EQ(Calls("SaveUndoInfo 12"), 0);
    EXPECT_NE(Body().find("one"), std::string::npos) << "the block's text stays without quick deletion";
}

TEST_F(Dispatch, EdgesOfTheTextRefuseMovesAndDeletions)
{
    struct Case { long pos; uint32_t code; };
    // In "ab\ncd" position 0 is the start of the text, 5 its end and 3 the start of the last line,
    // which cannot be deleted as a line. The same document serves each case because a refusal
    // changes nothing.
    const Case cases[] = {
        {0, CMD_CURSOR_LEFT}, {0, CMD_CURSOR_UP},     {0, CMD_DELETE_BACK},  {0, CMD_DELETE_BOW},
        {0, CMD_CURSOR_BOF},  {5, CMD_CURSOR_RIGHT},  {5, CMD_CURSOR_EOF},   {5, CMD_DELETE_CHAR},
        {5, CMD_DELETE_EOW},  {3, CMD_DELETE_LINE},
    };
    Text("ab\ncd");
    for (const Case &c : cases) {
        Cursor(c.pos);
        Run(Rec(c.code));
        EXPECT_EQ(Body(), "ab\ncd") << c.code;
        EXPECT_EQ(CursorPos(), c.pos) << c.code;
        EXPECT_EQ(Calls("BeepEditor"), 1) << c.code;
        EXPECT_EQ(Calls("UpdateUndoInfo"), 0) << c.code << ": a refusal leaves the undo step alone";
    }
}

TEST_F(Dispatch, BackspaceAtTheStartDeletesAMarkedBlockInstead)
{
    Text("one two");
    Block(0, 4);
    // Block left the cursor at 4. At 0 a Backspace has nothing before it and would beep, so the
    // deletion seen below can come only from the marked block.
    Cursor(0);
    Run(Rec(CMD_DELETE_BACK));
    EXPECT_EQ(Body(), "two");
    EXPECT_EQ(Calls("BeepEditor"), 0);
    EXPECT_TRUE(Called("UpdateUndoInfo 12 0"));
}

TEST_F(Dispatch, DeletingTheLastLineWithABlockChangesNothing)
{
    Text("one two\nthree four");
    Block(0, 4);
    // "one two\n" takes eight bytes, so 10 lies in the last line. The refusal has to be decided
    // before the block is dropped or an undo step is saved, as both checks below expect.
    Cursor(10);
    Run(Rec(CMD_DELETE_LINE));
    EXPECT_EQ(Body(), "one two\nthree four");
    EXPECT_EQ(doc->blockMarked, 1);
    EXPECT_EQ(Calls("BeepEditor"), 1);
    EXPECT_EQ(Calls("SaveUndoInfo"), 0);
}

TEST_F(Dispatch, DeletionCodesTakeTheirRanges)
{
    struct Case { long pos; uint32_t code; const char *after; long cursor; bool undo; };
    // The paragraph end is byte 13 and "four" begins at 14, so Backspace at 14 and Delete at 13
    // remove the same byte. The undo column tells whether a step of kind 10 is saved: a single
    // character inside a paragraph saves none, while a word, a line or a paragraph end does.
    const Case cases[] = {
        {4, CMD_DELETE_CHAR, "one wo three\nfour", 4, false},
        {4, CMD_DELETE_BACK, "onetwo three\nfour", 3, false},
        {14, CMD_DELETE_BACK, "one two threefour", 13, true},   // the paragraph end goes
        {13, CMD_DELETE_CHAR, "one two threefour", 13, true},
        {4, CMD_DELETE_EOW, "one three\nfour", 4, true},
        {6, CMD_DELETE_BOW, "one o three\nfour", 4, true},
        {5, CMD_DELETE_LINE, "four", 0, true},
        {4, 1041, "one two three\nfour", 4, false},
    };
    for (const Case &c : cases) {
        // The cases change the text, so each one gets its own document, with the fields set again
        // that SetUp gave the first.
        CloseDocObjects(doc);
        doc = InitDocObjects();
        ASSERT_NE(doc, nullptr);
        doc->macroState = 1;
        doc->view.cursorOn = 1;
        Text("one two three\nfour", c.pos);
        Run(Rec(c.code));
        EXPECT_EQ(Body(), c.after) << c.code << " at " << c.pos;
        EXPECT_EQ(CursorPos(), c.cursor) << c.code << " at " << c.pos;
        EXPECT_EQ(Calls("SaveUndoInfo 10"), c.undo ? 1 : 0) << c.code << " at " << c.pos;
    }
}

TEST_F(Dispatch, CursorCodesMoveWithoutABlock)
{
    struct Case { long from; uint32_t code; long to; };
    // Lines start at 0 and 14, and the text ends at 18. Some keys depend on where they start: the
    // previous-paragraph key goes from 16 to the start of its own paragraph at 14, but from 14 to
    // the one before, at 0. Up in the first line and Down in the last go to the start and end of
    // the text instead of being refused.
    const Case cases[] = {
        {5, CMD_CURSOR_LEFT, 4},     {5, CMD_CURSOR_RIGHT, 6},    {13, CMD_CURSOR_RIGHT, 14},
        {14, CMD_CURSOR_LEFT, 13},   {6, CMD_CURSOR_BOW, 4},      {5, CMD_CURSOR_EOW, 8},
        {6, CMD_CURSOR_BOL, 0},      {6, CMD_CURSOR_EOL, 13},     {16, CMD_CURSOR_BOF, 0},
        {2, CMD_CURSOR_EOF, 18},     {16, CMD_CURSOR_PREVPARA, 14}, {14, CMD_CURSOR_PREVPARA, 0},
        {2, CMD_CURSOR_NEXTPARA, 14}, {16, CMD_CURSOR_NEXTPARA, 18}, {2, CMD_CURSOR_PAGEDOWN, 18},
        {16, CMD_CURSOR_PAGEUP, 0},  {16, CMD_CURSOR_UP, 0},      {2, CMD_CURSOR_UP, 0},
        {2, CMD_CURSOR_DOWN, 14},    {16, CMD_CURSOR_DOWN, 18},
    };
    Text("one two three\nfour");
    for (const Case &c : cases) {
        Cursor(c.from);
        Run(Rec(c.code));
        EXPECT_EQ(CursorPos(), c.to) << c.code << " from " << c.from;
        // The line start has to follow the cursor across lines; left behind, it would describe a
        // line the cursor is no longer in.
        EXPECT_EQ(GlobalPos(doc, doc->locs[LOC_LINESTART].block, doc->locs[LOC_LINESTART].offset),
                  c.to >= 14 ? 14 : 0)
            << c.code << " from " << c.from;
        EXPECT_EQ(Calls("UpdateUndoInfo"), 0) << c.code << ": a move leaves the undo step alone";
        EXPECT_EQ(Calls("MakeCursorVisible"), 1) << c.code;
    }
    // A cursor scrolled away is brought back before it moves.
    doc->view.cursorOn = 0;
    Cursor(2);
    Run(Rec(CMD_CURSOR_RIGHT));
    // One call brings the hidden cursor back into view, the other shows it after the move.
    EXPECT_EQ(Calls("MakeCursorVisible"), 2);
}

TEST_F(Dispatch, ExtendingKeysStartABlockAndPlainOnesDropIt)
{
    Text("one two");
    Prefs.general.CursorKeyScheme = 1;
    Cursor(2);
    auto pos = [&](int loc) { return GlobalPos(doc, doc->locs[loc].block, doc->locs[loc].offset); };
    Run(Rec(CMD_CURSOR_RIGHT, 0, IEQUALIFIER_LSHIFT));
    Run(Rec(CMD_CURSOR_RIGHT, 0, IEQUALIFIER_LSHIFT));
    EXPECT_EQ(doc->blockMarked, 1);
    EXPECT_EQ(GlobalPos(doc, doc->block.anchor.block, doc->block.anchor.offset), 2);
    EXPECT_EQ(pos(LOC_BLOCKSTART), 2);
    EXPECT_EQ(pos(LOC_BLOCKEND), 4);
    EXPECT_EQ(CursorPos(), 4);
    // Back past the anchor: the start moves now, the anchor stays the end.
    for (int i = 0; i < 3; i++) Run(Rec(CMD_CURSOR_LEFT, 0, IEQUALIFIER_RSHIFT));
    // From 4 the three moves reach 3, 2 and 1. On 2 the cursor meets the anchor and the block is
    // empty; the last move marks it again on the other side, from 1 to 2.
    EXPECT_EQ(doc->blockMarked, 1);
    EXPECT_EQ(pos(LOC_BLOCKSTART), 1);
    EXPECT_EQ(pos(LOC_BLOCKEND), 2);
    EXPECT_EQ(doc->block.movingEnd, 1);
    EXPECT_EQ(CursorPos(), 1);

    Run(Rec(CMD_CURSOR_RIGHT));
    EXPECT_EQ(doc->blockMarked, 0);
    EXPECT_EQ(CursorPos(), 2) << "a forward key leaves the cursor at the block's end";
    // Dropping a block clears its locations as well as the mark, so no pointer into the text is
    // left behind in them.
    EXPECT_EQ(doc->locs[LOC_BLOCKSTART].block, nullptr);
    EXPECT_TRUE(Called("MakeCursorVisible 0xFFFFFFFF 0xFFFFFFFF 0"));

    // Back onto the anchor, the block is gone and the cursor is shown there.
    Cursor(2);
    Run(Rec(CMD_CURSOR_RIGHT, 0, IEQUALIFIER_LSHIFT));
    Run(Rec(CMD_CURSOR_LEFT, 0, IEQUALIFIER_LSHIFT));
    EXPECT_EQ(doc->blockMarked, 0);
    EXPECT_EQ(doc->block.cursorHidden, 0);
    EXPECT_EQ(CursorPos(), 2);

    // Typing replaces the block marked by keys.
    Cursor(4);
    for (int i = 0; i < 3; i++) Run(Rec(CMD_CURSOR_RIGHT, 0, IEQUALIFIER_LSHIFT));
    Run(Rec(CMD_TYPE_INSERT, 'X'));
    // Three extending moves from 4 mark "two", so X replaces those three letters and the cursor
    // ends at 5.
    EXPECT_EQ(Typed(), "one X");
    EXPECT_EQ(doc->blockMarked, 0);
    EXPECT_EQ(CursorPos(), 5);

    // The scheme of the cursor keys names the extending qualifier.
    Prefs.general.CursorKeyScheme = 0;
    Cursor(2);
    Run(Rec(CMD_CURSOR_RIGHT, 0, IEQUALIFIER_LSHIFT));
    EXPECT_EQ(doc->blockMarked, 0);
    // With scheme 0 Shift no longer extends, so the key is a plain move from 2 to 3; Control then
    // starts the block.
    EXPECT_EQ(CursorPos(), 3);
    Run(Rec(CMD_CURSOR_RIGHT, 0, IEQUALIFIER_CONTROL));
    EXPECT_EQ(doc->blockMarked, 1);
}

TEST_F(Dispatch, ReturnAndPageBreakEndTheParagraph)
{
    Text("onetwo", 3);
    Run(Rec(CMD_INSERT_PARAGRAPH));
    EXPECT_EQ(Body(), "one\ntwo");
    EXPECT_EQ(CursorPos(), 4);
    // A paragraph end is saved with length -1, which keeps it apart from typed text, whose length
    // is counted in characters.
    EXPECT_TRUE(Called("SaveUndoInfo 11 -1 0 0"));
    EXPECT_TRUE(Called("AddMacroCommand 1050 0 -"));
    Run(Rec(CMD_INSERT_PAGEBREAK));
    // The cursor stood at the start of "two", so the break ends an empty paragraph there; its end
    // reads as \f where an ordinary one reads as \n.
    EXPECT_EQ(Body(), "one\n\ftwo");
    EXPECT_EQ(doc->pageCount, 2u);
    EXPECT_TRUE(Called("MakeCursorVisible 0x0 0xC0 0")) << "a new page refreshes the page gadgets";
}

TEST_F(Dispatch, OverwriteReplacesAndInsertsAtAParagraphEnd)
{
    Text("abc", 1);
    // X replaces b and Y replaces c. Z then stands at the paragraph end, where there is no
    // character to replace and the end itself must stay.
    std::vector<CommandRecord> pass = {Rec(CMD_TYPE_OVERWRITE, 'X'), Rec(CMD_TYPE_OVERWRITE, 'Y'),
                                       Rec(CMD_TYPE_OVERWRITE, 'Z')};
    Run(pass);
    EXPECT_EQ(Body(), "aXYZ");
    EXPECT_EQ(commands[2].Command, CMD_TYPE_INSERT) << "the record at the paragraph end is rewritten";
    // Overwriting puts a 1 behind the length, where plain insertion has a 0.
    EXPECT_TRUE(Called("SaveUndoInfo 11 1 1 0"));
}

TEST_F(Dispatch, NoMoreTextBeyondTwoThousandPages)
{
    Text("ab", 1);
    // The counter is set by hand on a text of a few letters, so the refusal rests on pageCount and
    // not on real pages. The limit is passed at 2001.
    doc->pageCount = 2001;
    for (uint32_t code : {CMD_TYPE_INSERT, CMD_INSERT_PARAGRAPH, CMD_INSERT_PAGEBREAK}) {
        Run(Rec(code, 'x'));
        EXPECT_EQ(Body(), "ab") << code;
        EXPECT_TRUE(Called("Information2 0 " + std::string(GS(2006)))) << code;
    }
}

TEST_F(Dispatch, PendingStyleGoesToTheTypedTextOnly)
{
    Text("abcd", 2);
    TextStyle *old = doc->firstPara->firstRun;
    auto *pending = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, old));
    // The pending style is made from a run of the paragraph but stands outside its chain, so it
    // must not carry links to the neighbours.
    pending->next = pending->prev = nullptr;
    pending->softStyle = FS_BOLD;
    UseFont(pending->font);
    doc->pending = pending;
    Run(Keys("XY"));
    EXPECT_EQ(Body(), "abXYcd");
    // The typed text has taken the style over, so the document no longer points to it; a second
    // insertion must not use it again.
    EXPECT_EQ(doc->pending, nullptr);
    const Paragraph *p = doc->firstPara;
    // The letters are at 0 to 5 with XY at 2 and 3, so checking 1 and 4 as well shows that the
    // bold run stops on both sides.
    EXPECT_EQ(RunAt(p, 1)->softStyle, 0);
    EXPECT_EQ(RunAt(p, 2)->softStyle, FS_BOLD);
    EXPECT_EQ(RunAt(p, 3)->softStyle, FS_BOLD);
    EXPECT_EQ(RunAt(p, 4)->softStyle, 0);
    EXPECT_TRUE(Called("MakeCursorVisible 0x7 0x30 0"));
}

TEST_F(Dispatch, APendingStyleDoesNotOutliveAMove)
{
    Text("abcd", 2);
    auto *pending = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, doc->firstPara->firstRun));
    pending->next = pending->prev = nullptr;
    UseFont(pending->font);
    doc->pending = pending;
    // A pending style waits for typing at the cursor. The deletion is no such typing, so the style
    // is given up along with the character c.
    Run(Rec(CMD_DELETE_CHAR));
    EXPECT_EQ(doc->pending, nullptr);
    EXPECT_EQ(Body(), "abd");
}

TEST_F(Dispatch, SelectedFramesTurnDeletionIntoErasingAndStopMoves)
{
    Text("abc", 1);
    // While frames are selected, a deletion key acts on them through menu command 4103 and the
    // text is left alone.
    doc->objectsSelected = 1;
    Run(Rec(CMD_DELETE_CHAR));
    EXPECT_TRUE(Called("DispatchMenuCommand 4103"));
    EXPECT_EQ(Body(), "abc");
    Run(Rec(CMD_CURSOR_RIGHT));
    EXPECT_EQ(CursorPos(), 1);
    EXPECT_TRUE(Called("UpdateUndoInfo 0 0")) << "nothing done drops the undo data";
}

TEST_F(Dispatch, HelpRequestsAskForHelpAndChangeNothing)
{
    Text("abc", 1);
    CommandRecord r = Rec(CMD_DELETE_CHAR);
    // The class decides here, not the code: the record asks for help on 1035 instead of deleting,
    // and so it must not enter the macro either.
    r.Class = IDCMP_MENUHELP;
    Run(r);
    EXPECT_TRUE(Called("GetEditorHelp 1035"));
    EXPECT_EQ(Body(), "abc");
    EXPECT_EQ(Calls("AddMacroCommand"), 0);

    // There is no help to show for CMD_NOP, and that passes without a beep.
    r.Command = CMD_NOP;
    Run(r);
    EXPECT_EQ(Calls("GetEditorHelp"), 0);
    EXPECT_EQ(Calls("BeepEditor"), 0);
}

TEST_F(Dispatch, RecordsWithoutTheirDocumentAreSkippedUnlessTheyAreCommands)
{
    Text("abc", 1);
    // A record aimed at a document is skipped when it names none, while one for the main target
    // needs none. The skipped record comes first, which shows that the pass goes on after it.
    CommandRecord move = Rec(CMD_CURSOR_RIGHT);
    move.Doc = nullptr;
    CommandRecord print = Rec(4041);
    print.Target = TARGET_MAIN;
    print.Doc = nullptr;
    Run(std::vector<CommandRecord>{move, print});
    EXPECT_EQ(CursorPos(), 1);
    EXPECT_TRUE(Called("DispatchMenuCommand 4041"));
}

TEST_F(Dispatch, ASingleRecordLeavesTheQueueCountAsItWas)
{
    Text("abc", 1);
    // Seven matches no real content of the queue, so a count that was changed and not restored
    // would show. The record is passed as an argument and the queue is left out of it.
    num_commands = 7;
    CommandRecord r = Rec(CMD_TYPE_INSERT, 'x');
    // Run is not used here, so the recording has to be started by hand.
    StartRecordingCalls();
    EXPECT_EQ(DispatchMessages(nullptr, &r), 0);
    EXPECT_EQ(num_commands, 7);
    EXPECT_EQ(Body(), "axbc");
}

TEST_F(Dispatch, LowMemoryCancelledDropsTheRestOfTheList)
{
    Text("abc", 1);
    // With so little memory free the interpreter asks before it goes on. The answer is a refusal,
    // so both letters are dropped, not just the first, and the warning stays unaccepted.
    SetTestFreeMemory(1000, 1000);
    Run(Keys("xy"));
    EXPECT_TRUE(Called(std::string("AlertQuestion ") + GS(126)));
    EXPECT_EQ(Body(), "abc");
    EXPECT_EQ(MemoryWarningAccepted, 0);
}

TEST_F(Dispatch, TestdontdrawNamesTheCodesWhoseRedrawMayWait)
{
    // The codes are written out as numbers, so a changed constant does not slip through. 1020 is
    // typing and 1035 a deletion, whose drawing may be put off; 1003 in the second list is a
    // cursor move, which needs the lines as they really are.
    for (uint32_t code : {1020u, 1021u, 1022u, 1026u, 1035u, 1036u, 1037u, 1038u, 1039u, 1040u, 1045u, 1050u, 1051u,
                          12201u})
        EXPECT_EQ(testdontdraw(code), 1) << code;
    for (uint32_t code : {1001u, 1003u, 1023u, 1027u, 1041u, 4001u, 12001u, 12003u, 12200u})
        EXPECT_EQ(testdontdraw(code), 0) << code;
}

TEST_F(Dispatch, PasteBeyondThePageLimitKeepsTheBlock)
{
    Text("one two", 0);
    Block(0, 4);
    // The page limit has to be judged before the block is deleted and before the clipboard is
    // read. The broken clip would bring messages of its own, so the single Information2 below
    // confirms that order.
    doc->pageCount = 2001;
    TestClipboard clip(BrokenClip());
    Run(Rec(CMD_PASTE));
    EXPECT_EQ(Body(), "one two");
    EXPECT_EQ(doc->blockMarked, 1);
    EXPECT_EQ(Calls("Information2"), 1);
    EXPECT_EQ(Calls("ChangePointer " + std::string(GS(2124))), 0) << "the clipboard is not read";
    EXPECT_EQ(Calls("SaveUndoInfo"), 0);
}

TEST_F(Dispatch, PasteOverABlockDeletesItUndoablyEvenWhenTheClipFails)
{
    Text("one two", 0);
    Block(0, 4);
    // The block goes before the clip is read and does not come back when the reading fails. The
    // undo step therefore has to be completed with length 0, so that the user can still fetch the
    // block back.
    TestClipboard clip(BrokenClip());
    Run(Rec(CMD_PASTE));
    EXPECT_EQ(Body(), "two");
    EXPECT_TRUE(Called("Information2 0 " + std::string(GS(2106)))) << "the clip's own message";
    EXPECT_TRUE(Called("Information2 0 " + std::string(GS(120)))) << "the failed read is reported";
    EXPECT_TRUE(Called("UpdateUndoInfo 12 0"));
    EXPECT_EQ(doc->modified, 1);
}

// With the clipboard out of reach, cut and copy see a failed copy.
TEST_F(Dispatch, BlockCommandsNeedABlockAndACutWhoseCopyFailedKeepsTheText)
{
    // Declared at the top so that it covers both loops; the unit stays out of reach until the test
    // ends.
    UnreachableClipboard unreachable;
    Text("one two", 0);
    for (uint32_t code : {CMD_CUT, CMD_COPY, CMD_ERASE}) {
        SCOPED_TRACE(code);
        Run(Rec(code));
        EXPECT_TRUE(Called("Information2 0 " + std::string(GS(251))));
        EXPECT_EQ(Body(), "one two");
    }
    // CMD_ERASE is left out here because it needs no clipboard and would really delete the block.
    for (uint32_t code : {CMD_CUT, CMD_COPY}) {
        SCOPED_TRACE(code);
        Block(0, 4);
        Run(Rec(code));
        EXPECT_TRUE(Called("Information2 0 " + std::string(GS(2101)))) << "the unit could not be opened";
        EXPECT_EQ(Calls("BeepEditor"), 1);
        EXPECT_EQ(Body(), "one two") << "nothing is deleted that the clipboard did not take";
        EXPECT_EQ(doc->blockMarked, 1);
        EXPECT_EQ(doc->modified, 0);
    }
}

TEST_F(Dispatch, EraseDeletesTheBlockAsOneUndoStep)
{
    Text("one two", 0);
    Block(0, 4);
    Run(Rec(CMD_ERASE));
    EXPECT_EQ(Body(), "two");
    EXPECT_EQ(doc->blockMarked, 0);
    // Erasing leaves the clipboard as it was; what is removed can come back only through the undo
    // step.
    EXPECT_EQ(Calls("BlockToClip"), 0);
    EXPECT_TRUE(Called("UpdateUndoInfo 12 0"));
    EXPECT_EQ(doc->modified, 1);
}

TEST_F(Dispatch, UndoRunsOnlyWhileUndoIsOn)
{
    Text("ab", 0);
    Prefs.general.UndoActive = 0;
    // With undo off the command must not even mark the document as modified.
    Run(Rec(CMD_UNDO));
    EXPECT_EQ(Calls("DoUndoOperation"), 0);
    EXPECT_EQ(doc->modified, 0);
    Prefs.general.UndoActive = 1;
    Run(Rec(CMD_UNDO));
    EXPECT_EQ(Calls("DoUndoOperation"), 1);
    EXPECT_EQ(doc->modified, 1);
}

TEST_F(Dispatch, ReturnInAnEmptyParagraphRunsAgainAsItsFollowOnStyle)
{
    Text("ab", 2);
    auto *body = static_cast<NamedParaStyle *>(InitStructure(KIND_NAMEDPARASTYLE, nullptr));
    auto *title = static_cast<NamedParaStyle *>(InitStructure(KIND_NAMEDPARASTYLE, nullptr));
    for (NamedParaStyle *n : {body, title}) {
        // Copying the style also copies its chain links, which belong to the paragraph's own
        // style, so they are cleared before the named style is added.
        n->style = *doc->firstPara->style;
        n->style.next = n->style.prev = nullptr;
        AddNewNamedParaStyle(doc, n);
    }
    title->contents.following = body;
    doc->firstPara->named = title;
    // The cursor is at the end of "ab", so Return leaves an empty paragraph. The interpreter then
    // turns the same record into CMD_APPLY_STYLE and runs it a second time, which is why the queue
    // is inspected below.
    Run(Rec(CMD_INSERT_PARAGRAPH));
    EXPECT_EQ(Body(), "ab\n");
    EXPECT_EQ(commands[0].Command, CMD_APPLY_STYLE);
    EXPECT_EQ(commands[0].Class, uint32_t(IDCMP_MENUPICK));
    EXPECT_TRUE(Called("DispatchMenuCommand 4490"));
    // The macro gets the Return alone, not the style command made out of it.
    EXPECT_EQ(Calls("AddMacroCommand"), 1);
    EXPECT_TRUE(Called("AddMacroCommand 1050 0 -"));

    // In the middle of a paragraph the new one is not empty: no follow-on style.
    Cursor(1);
    Run(Rec(CMD_INSERT_PARAGRAPH));
    EXPECT_EQ(Calls("DispatchMenuCommand"), 0);
}

TEST_F(Dispatch, AWindowTakesTicksAgainAfterItsRecordAndIsRetitledWhenModified)
{
    struct Screen *screen = OpenHeadlessScreen(320, 200, "DISPATCHTEST");
    ASSERT_NE(screen, nullptr);
    NewWindow nw{};
    nw.Width = 200;
    nw.Height = 100;
    // The window is opened with one flag only, so the others found after the pass must have been
    // set by the interpreter.
    nw.IDCMPFlags = IDCMP_RAWKEY;
    nw.Title = "Doc";
    nw.Screen = screen;
    Window *window = OpenWindow(&nw);
    ASSERT_NE(window, nullptr);
    doc->win.window = window;

    Text("ab", 1);
    Run(Keys("x"));
    EXPECT_EQ(window->IDCMPFlags & (IDCMP_INTUITICKS | IDCMP_MENUVERIFY | IDCMP_VANILLAKEY | IDCMP_MOUSEBUTTONS),
              uint32_t(IDCMP_INTUITICKS | IDCMP_MENUVERIFY | IDCMP_VANILLAKEY | IDCMP_MOUSEBUTTONS));
    EXPECT_EQ(Calls("TextTitleDocWindow"), 1) << "the changed mark appears";
    // The document is still modified, but the title already shows it, so it is not written again.
    Run(Rec(CMD_CURSOR_LEFT));
    EXPECT_EQ(Calls("TextTitleDocWindow"), 0) << "a move changes nothing to show";

    // The document must not keep a pointer to the window once that is closed, so the two are
    // parted first.
    doc->win.window = nullptr;
    CloseWindow(window);
    EXPECT_TRUE(CloseScreen(screen));
}

TEST_F(Dispatch, WaitingTypingIsDrawnBeforeACommandThatNeedsTheScreen)
{
    struct Case { uint32_t code; uint16_t idle; bool drawn; };
    // A command that uses the lines on the screen has the waiting ones drawn first, while more
    // typing or deleting lets them wait on. A tick draws them only after a pause: not yet at 5
    // idle ticks, but at 6.
    const Case cases[] = {
        {CMD_CURSOR_RIGHT, 0, true}, {CMD_TYPE_INSERT, 0, false}, {CMD_DELETE_CHAR, 0, false},
        {CMD_TICK, 5, false},        {CMD_TICK, 6, true},         {CMD_NOP, 0, true},
    };
    Text("abc", 1);
    for (const Case &c : cases) {
        // The waiting paragraph is set anew for each case, since a case that draws may clear it.
        doc->awaitingRedraw = doc->firstPara;
        doc->view.keyIdleTicks = c.idle;
        Run(Rec(c.code, 'x'));
        EXPECT_EQ(Calls("RedrawUnrefreshedArea"), c.drawn ? 1 : 0) << c.code << " after " << c.idle << " ticks";
    }
    doc->awaitingRedraw = nullptr;
}

TEST_F(Dispatch, AnchoredFramesArePlacedAfterFiftyIdleTicksOrBeforePrinting)
{
    Text("abc", 1);
    // One tick short of the fifty, in a single pass. The count lives in the document, so the one
    // tick of the next pass completes it and sets it back to 0.
    std::vector<CommandRecord> ticks(49, Rec(CMD_TICK));
    Run(ticks);
    EXPECT_EQ(Calls("PlaceRelativeFrames"), 0);
    Run(Rec(CMD_TICK));
    EXPECT_EQ(Calls("PlaceRelativeFrames"), 1);
    EXPECT_EQ(doc->view.frameIdleTicks, 0);

    // Any other record starts the count again.
    Run(ticks);
    Run(Rec(CMD_CURSOR_RIGHT));
    Run(Rec(CMD_TICK));
    // The move ended the count at 49, so the tick after it is the first of a new fifty.
    EXPECT_EQ(Calls("PlaceRelativeFrames"), 0);

    // Printing cannot wait for idle time: the frames must be in place before the pages go out.
    Run(Rec(CMD_PRINT));
    EXPECT_EQ(Calls("PlaceRelativeFrames"), 1);
}

TEST_F(Dispatch, CompletedWordsGoToTheCorrectionOnlyWhenOneEnds)
{
    Prefs.AutoCorrectOn = 1;
    Text("", 0);
    // No blank has come yet, so the word is still open and is not checked.
    Run(Keys("ab"));
    EXPECT_EQ(Calls("CheckSpelling"), 0);
    // The blank ends "abc", a word begun in the pass before, and the d behind it in the same pass
    // does not hide that.
    Run(Keys("c d"));
    EXPECT_TRUE(Called("CheckSpelling start - 0 1")) << "at the text's end the check runs to it";
    EXPECT_EQ(Body(), "abc d");
}

TEST_F(Dispatch, AFieldRunsAgainAsATypedKeyThatTakesNoFollowingKeys)
{
    Text("ab", 1);
    // Three records stand in the queue. The first is turned into a typed key and run again; if it
    // then merged with x and y, the field would lose its own undo step and macro line.
    std::vector<CommandRecord> pass = {Rec(CMD_INSERT_PAGENUMBER)};
    for (const CommandRecord &r : Keys("xy")) pass.push_back(r);
    Run(pass);
    EXPECT_EQ(Body(), std::string("a") + char(CH_FIELD_PAGE) + "xyb");
    EXPECT_EQ(commands[0].Command, CMD_TYPE_INSERT);
    EXPECT_EQ(commands[0].Class, uint32_t(IDCMP_VANILLAKEY));
    EXPECT_TRUE(Called("SaveUndoInfo 11 1 0 0")) << "the field is inserted alone";
    EXPECT_TRUE(Called("SaveUndoInfo 11 2 0 0"));
    // The macro keeps the field's own code, 4130, and not the typed key it was turned into.
    EXPECT_TRUE(Called("AddMacroCommand 4130 0 -"));
    EXPECT_TRUE(Called("AddMacroCommand 1020 0 xy"));
    EXPECT_EQ(Calls("AddMacroCommand"), 2);

    // In overwrite mode the field replaces the byte under the cursor.
    doc->viewOptions.insertMode = 0;
    Cursor(0);
    Run(Rec(CMD_INSERT_HARDSPACE));
    // The hard space took the place of the a; the field and the letters behind it did not move.
    EXPECT_EQ(Body(), std::string(1, char(CH_HARDSPACE)) + char(CH_FIELD_PAGE) + "xyb");
}

TEST_F(Dispatch, DeletionNextToASoftLineEndTakesTheCharacterBeyondIt)
{
    std::string words;
    for (int i = 0; i < 40; i++) words += "word" + std::to_string(i) + " ";
    words.pop_back();
    struct Case { uint32_t code; int fromBreak; int gone; };   // cursor and deleted byte, from the break
    const Case cases[] = {{CMD_DELETE_BACK, 1, -1}, {CMD_DELETE_CHAR, 0, 1}};
    for (const Case &c : cases) {
        CloseDocObjects(doc);
        doc = InitDocObjects();
        ASSERT_NE(doc, nullptr);
        doc->view.cursorOn = 1;
        Text(words);
        const long soft = long(ChainText(doc).find(char(CH_LINEEND)));
        ASSERT_LT(soft, long(words.size()) - 1) << "the paragraph wraps";
        std::string want = words;
        // The break stands in the formatted text but not in words. With it at soft, Backspace from
        // soft + 1 removes the byte at soft - 1, which has the same index in words. Delete from
        // soft removes the byte at soft + 1, whose index in words is soft, one less; the min
        // yields both.
        want.erase(size_t(soft + std::min(c.gone, 0)), 1);   // the break byte is not among the words
        Cursor(soft + c.fromBreak);
        Run(Rec(c.code));
        // The deletion can move the soft line ends, so the comparison is made without them.
        EXPECT_EQ(Typed(), want) << c.code;
    }
}

TEST_F(Dispatch, EdgesAreJudgedWhenTheRecordRunsNotWhenTheKeyCame)
{
    Text("", 0);
    // The five records are queued while the text is still empty. Run in turn they give "ab", then
    // "a", then the cursor at 0, and only then a Backspace with nothing before it. Judged on
    // arrival, the first Backspace would have been refused too.
    std::vector<CommandRecord> pass = Keys("ab");
    pass.push_back(Rec(CMD_DELETE_BACK));
    pass.push_back(Rec(CMD_CURSOR_LEFT));
    pass.push_back(Rec(CMD_DELETE_BACK));
    Run(pass);
    EXPECT_EQ(Body(), "a");
    EXPECT_EQ(CursorPos(), 0);
    EXPECT_EQ(Calls("BeepEditor"), 1) << "only the last Backspace stood at the start";
}

TEST_F(Dispatch, TypedLinesWaitOnlyWhileMoreEditingFollowsOrTypingOutrunsTheDisplay)
{
    struct Case { uint32_t code; size_t length; uint32_t next; bool area; bool waits; };
    // The answer depends on what follows in the pass: a deletion or a Return will change the lines
    // again, so drawing can wait, while a move or a tick needs them now. Length 3 stands for
    // several keys merged into one insertion; the same length from CMD_INSERT_TEXT is no typing
    // and is drawn at once.
    const Case cases[] = {
        {CMD_TYPE_INSERT, 1, 0, false, false},                  // the pass's last key is drawn at once
        {CMD_TYPE_INSERT, 1, CMD_TICK, false, false},
        {CMD_TYPE_INSERT, 1, CMD_CURSOR_RIGHT, false, false},
        {CMD_TYPE_INSERT, 1, CMD_DELETE_BACK, false, true},
        {CMD_TYPE_INSERT, 1, CMD_INSERT_PARAGRAPH, false, true},
        {CMD_TYPE_INSERT, 3, 0, false, true},                   // faster than the display
        {CMD_INSERT_TEXT, 3, 0, false, false},
        {CMD_DELETE_CHAR, 1, 0, true, true},                    // an area waits already
    };
    for (const Case &c : cases) {
        // The state is built by hand and no record is run. resumeAt points at the second record,
        // which is looked at only if count says there is one; a 0 record closes the list.
        CommandRecord list[3] = {Rec(c.code), Rec(c.next), Rec(0)};
        DispatchState st{};
        st.rec = &list[0];
        st.count = c.next ? 2 : 1;
        st.resumeAt = 1;
        st.doc = doc;
        st.code = c.code;
        doc->awaitingRedraw = c.area ? doc->firstPara : nullptr;
        EXPECT_EQ(RedrawMayWait(st, c.length), c.waits) << c.code << " length " << c.length << " before " << c.next;
    }
    doc->awaitingRedraw = nullptr;
}

TEST_F(Dispatch, APendingStyleAtAParagraphStartBecomesItsDefaultRun)
{
    Text("abcd", 0);
    auto *pending = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, doc->firstPara->firstRun));
    pending->next = pending->prev = nullptr;
    pending->softStyle = FS_ITALIC;
    UseFont(pending->font);
    doc->pending = pending;
    Run(Keys("X"));
    const Paragraph *p = doc->firstPara;
    EXPECT_EQ(Body(), "Xabcd");
    // At position 0 no run stands before the typed letter, so the pending style becomes the
    // paragraph's first run, and the old text keeps its own from position 1.
    EXPECT_EQ(RunAt(p, 0)->softStyle, FS_ITALIC);
    EXPECT_EQ(RunAt(p, 1)->softStyle, 0);
    // The default run has to agree with the first run; left as it was, it would still hold the
    // former style.
    EXPECT_EQ(p->style->defaultRun.softStyle, FS_ITALIC);
}

}  // namespace

// Quit ends the list at once: what follows it in the pass is not run.
TEST_F(Dispatch, QuitEndsThePassAndAsksTheLoopToShutDown)
{
    Text("abc", 0);
    CommandRecord quit = Rec(CMD_QUIT);
    quit.Target = TARGET_MAIN;
    quit.Doc = nullptr;
    std::vector<CommandRecord> pass = Keys("x");
    // Quit is put ahead of the typed x, so an x in the text would mean that the pass went on.
    pass.insert(pass.begin(), quit);
    EXPECT_EQ(Run(pass), 1);
    EXPECT_EQ(Body(), "abc");
    // The wish to quit is returned by its own pass only; the next one reports 0 again.
    EXPECT_EQ(Run(Keys("y")), 0);
}

namespace {

// One step of an edit sequence: keys typed, a command, a block marked or the cursor moved.
struct Step {
    // TYPE uses keys, CODE uses code, BLOCK uses a and b as start and end, and CURSOR uses a
    // alone.
    enum { TYPE, CODE, BLOCK, CURSOR } what;
    std::string keys;
    uint32_t code = 0;
    long a = 0, b = 0;
};
Step Type(const std::string &keys) { return {Step::TYPE, keys}; }
Step Code(uint32_t code) { return {Step::CODE, "", code}; }
Step Mark(long a, long b) { return {Step::BLOCK, "", 0, a, b}; }
Step At(long pos) { return {Step::CURSOR, "", 0, pos}; }

struct UndoCase {
    const char *name;
    std::string text;
    long pos;
    std::vector<Step> edits;
    // Both texts are compared with Typed, so soft line ends do not count: edited is expected after
    // the edits, undone after one undo.
    std::string edited, undone;
};

// A fresh document of the text, the cursor at pos, then the edits through the interpreter
// as the user makes them.
void Afresh(Dispatch &d, const std::string &text, long pos, const std::vector<Step> &edits)
{
    // The fixture is taken down and set up within a running test, which replaces doc; a pointer
    // kept from before the call is no longer valid. The framework's own TearDown then matches the
    // last SetUp.
    d.TearDown();
    d.SetUp();
    d.Text(text, pos);
    for (const Step &s : edits) switch (s.what) {
        case Step::TYPE:   // in passes the command queue holds
            // 360 letters go in as six passes of 60. Passes of typing that follow each other
            // directly still make one undo step, as the case with the wrapped text expects.
            for (size_t i = 0; i < s.keys.size(); i += 60) d.Run(d.Keys(s.keys.substr(i, 60)));
            break;
        case Step::CODE: d.Run(d.Rec(s.code)); break;
        case Step::BLOCK: d.Block(s.a, s.b); break;
        case Step::CURSOR:
            // Moving the cursor does not drop the block by itself. Left marked after a copy, it
            // would be replaced by the paste that follows.
            UnmarkBlock(d.doc, 1);
            d.Cursor(s.a);
            break;
        }
}

}  // namespace

TEST_F(Dispatch, UndoTakesBackTheLastEditOnly)
{
    std::string wrapped;
    for (int i = 0; i < 60; i++) wrapped += "slovo ";
    // undone is the text before the last step and not before all edits: after "ab", a move and
    // "cd", one undo takes "cd" and leaves "xaby".
    const std::vector<UndoCase> cases = {
        {"typing", "xy", 1, {Type("abc")}, "xabcy", "xy"},
        {"typing after a move starts anew", "xy", 1, {Type("ab"), Code(CMD_CURSOR_RIGHT), Type("cd")}, "xabycd",
         "xaby"},
        {"the paragraph break alone", "xy", 1, {Type("ab"), Code(CMD_INSERT_PARAGRAPH)}, "xab\ny", "xaby"},
        {"only the typing after the break", "xy", 1, {Type("ab"), Code(CMD_INSERT_PARAGRAPH), Type("cd")},
         "xab\ncdy", "xab\ny"},
        {"typing over soft line ends", "xy", 1, {Type(wrapped)}, "x" + wrapped + "y", "xy"},
        {"backspace joining paragraphs", "ab\ncd", 3, {Code(CMD_DELETE_BACK)}, "abcd", "ab\ncd"},
        {"del joining paragraphs", "ab\ncd", 2, {Code(CMD_DELETE_CHAR)}, "abcd", "ab\ncd"},
        {"a block erased", "one two", 0, {Mark(0, 4), Code(CMD_ERASE)}, "two", "one two"},
        {"a block typed over", "one two", 0, {Mark(0, 4), Type("XY")}, "XYtwo", "one two"},
        {"a paste", "one two", 0, {Mark(0, 4), Code(CMD_COPY), At(7), Code(CMD_PASTE)}, "one twoone ", "one two"},
        {"a paste over a block", "one two", 0, {Mark(0, 4), Code(CMD_COPY), Mark(4, 7), Code(CMD_PASTE)},
         "one one ", "one two"},
    };
    for (const UndoCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps the copies and the undo units of one case from reaching the
        // next.
        TestClipboard clip("");
        Afresh(*this, c.text, c.pos, c.edits);
        ASSERT_EQ(Typed(), c.edited);
        Run(Rec(CMD_UNDO));
        EXPECT_EQ(Typed(), c.undone);
        // Kind 0 means that no step is held. The undo uses its step up, so the second one below
        // neither repeats nor redoes it.
        EXPECT_EQ(doc->undo.kind, 0);
        Run(Rec(CMD_UNDO));
        EXPECT_EQ(Typed(), c.undone) << "a second undo does nothing";
    }
}

// An undo unit that cannot be written leaves no step, rather than one that would insert
// whatever an earlier edit left in the unit.
TEST_F(Dispatch, AFailedWriteOfTheUndoUnitLeavesNothingToUndo)
{
    TestClipboard clip("");
    Text("one two three", 0);
    Block(0, 4);
    Run(Rec(CMD_ERASE));
    // The first erasure has written "one " into the undo unit; that is the older content which
    // must not come back later.
    ASSERT_EQ(doc->undo.kind, UNDO_BLOCK);
    Block(0, 4);   // "two " now; its undo unit will be out of reach
    {
        UnreachableClipboard unreachable;
        Run(Rec(CMD_ERASE));
    }
    // The erasure itself goes through although its undo could not be stored.
    EXPECT_EQ(Typed(), "three");
    EXPECT_GE(Calls("BeepEditor"), 1);
    EXPECT_EQ(doc->undo.kind, 0);
    // The unit can be reached again here and still holds "one ". Only the cleared kind keeps that
    // text from being inserted.
    Run(Rec(CMD_UNDO));
    EXPECT_EQ(Typed(), "three") << "the older clip is not inserted";
}

// The recorded place is found again in the text as it is; one that is gone is not used.
TEST_F(Dispatch, UndoAtAPlaceTheTextNoLongerHoldsDoesNothing)
{
    TestClipboard clip("");
    Text("ab\ncd", 4);
    Run(Keys("xyz"));
    ASSERT_EQ(Typed(), "ab\ncxyzd");
    // The paragraph of the step goes behind the undo's back.
    Location start, end;
    Location raw = LocationAt(doc, 2), rawEnd = LocationAt(doc, 7);
    ASSERT_EQ(BlockToLocation(doc, &start, raw.block, raw.offset, nullptr, nullptr), 1);
    ASSERT_EQ(BlockToLocation(doc, &end, rawEnd.block, rawEnd.offset, nullptr, nullptr), 1);
    // Both ends of the range are taken: from the paragraph end at 2 to the d at 7, which leaves
    // "ab" alone and removes the whole paragraph the step belongs to.
    ASSERT_EQ(DeleteDataLoc(doc, &start, &end, 1, 0, 0), 1);
    ASSERT_EQ(Typed(), "ab");
    Cursor(0);
    Run(Rec(CMD_UNDO));
    EXPECT_EQ(Typed(), "ab");
}

// The step's places follow their paragraphs when paragraphs before them come and go behind
// the undo's back; a place whose paragraph went is gone with it.
TEST_F(Dispatch, UndoFindsItsPlaceAfterParagraphsElsewhereChanged)
{
    struct Case {
        const char *name;
        std::string text;
        long pos;
        std::vector<Step> edits;
        bool split;   // else the paragraph end at `at` is deleted
        long at;
        std::string changed, undone;
    };
    // In the first case xyz is typed at 7, and the split at 1 then moves it to 8. A step that kept
    // plain byte numbers would take "exy" instead of "xyz". In the last case the paragraph of the
    // step is joined to the one before and so is gone, and undo leaves the text alone.
    const std::vector<Case> cases = {
        {"a paragraph added before", "ab\ncd\nef", 7, {Type("xyz")}, true, 1, "a\nb\ncd\nexyzf", "a\nb\ncd\nef"},
        {"a paragraph removed before", "ab\ncd\nef", 7, {Type("xyz")}, false, 2, "abcd\nexyzf", "abcd\nef"},
        {"its own paragraph split after the place", "ab\ncd\nef", 7, {Type("xyz")}, true, 10, "ab\ncd\nexyz\nf",
         "ab\ncd\ne\nf"},
        {"a paste, a paragraph added before", "ab\none two", 3, {Mark(3, 7), Code(CMD_COPY), At(10), Code(CMD_PASTE)},
         true, 1, "a\nb\none twoone ", "a\nb\none two"},
        {"its paragraph joined to the one before", "ab\ncd\nef", 7, {Type("xyz")}, false, 5, "ab\ncdexyzf",
         "ab\ncdexyzf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestClipboard clip("");
        Afresh(*this, c.text, c.pos, c.edits);
        ASSERT_NE(doc->undo.kind, 0);
        Location raw = LocationAt(doc, c.at), at;
        ASSERT_EQ(BlockToLocation(doc, &at, raw.block, raw.offset, nullptr, nullptr), 1);
        // Start and end are the same location in the deletion, so exactly one byte goes, and the
        // cases choose a paragraph end for it.
        if (c.split) ASSERT_EQ(SplitParagraph(doc, &at, at.page, 0, 1, 0), 1);
        else ASSERT_EQ(DeleteDataLoc(doc, &at, &at, 1, 0, 0), 1);
        ASSERT_EQ(Typed(), c.changed);
        // The cursor is put away from the edit, so undo has to go by the place stored in the step.
        Cursor(0);
        Run(Rec(CMD_UNDO));
        EXPECT_EQ(Typed(), c.undone);
    }
}

// While a header's text stands in the lists the body's step has no place there; back in
// the body it undoes as before.
TEST_F(Dispatch, UndoOfTheBodyDoesNothingInTheHeaderText)
{
    TestClipboard clip("");
    Text("ab\ncd", 4);
    Run(Keys("xyz"));
    ASSERT_EQ(ExchangeDocHeader(doc, 0, 1, 0), 1);
    const std::string header = Typed();
    // The refused undo must keep its step, because the same step is used once the body is back.
    DoUndoOperation(doc);
    EXPECT_EQ(Typed(), header);
    ASSERT_EQ(ExchangeDocHeader(doc, 1, 1, 0), 1);
    ASSERT_EQ(Typed(), "ab\ncxyzd");
    Run(Rec(CMD_UNDO));
    EXPECT_EQ(Typed(), "ab\ncd");
}

TEST_F(Dispatch, UndoGivesAParagraphItsFormatAndNamedStyleBack)
{
    TestClipboard clip("");
    Text("ab\ncd", 4);
    Paragraph *para = doc->locs[LOC_CURSOR].para;
    const uint32_t alignment = para->style->alignment;
    NamedParaStyle *named = para->named;
    // The old format has to be saved before the paragraph is changed, and the step is completed
    // with UpdateUndoInfo only after the change.
    SaveUndoInfo(doc, UNDO_PARAFORMAT, 0, 0, 0);
    ParaStyle centred = *para->style;
    // The new alignment is picked to differ from the present one, whatever that is, so that undo
    // has something to take back.
    centred.alignment = alignment == ALIGN_CENTRE ? ALIGN_RIGHT : ALIGN_CENTRE;
    ModifyParagraph(doc, para, &centred, PS_ALIGNMENT);
    para->named = nullptr;
    UpdateUndoInfo(doc, UNDO_PARAFORMAT, 0);
    ASSERT_NE(para->style->alignment, alignment);
    Run(Rec(CMD_UNDO));
    EXPECT_EQ(doc->locs[LOC_CURSOR].para->style->alignment, alignment);
    EXPECT_EQ(doc->locs[LOC_CURSOR].para->named, named);
    EXPECT_EQ(Typed(), "ab\ncd");
}
