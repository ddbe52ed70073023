/*
 * Drives the editor's script port from both ends within one process: a test writes command lines
 * into a real socket connection, plays the event loop's part by hand, and reads the answer back on
 * the same connection. A table checks how each line is translated without running anything, while
 * the later tests dispatch the records and look at the document, the recorded calls and the reply.
 * The last tests hand the work to EventPass itself. Port context, lock and force flags, document
 * list and pass flag are globals, so what a test changes has to be back in place before the next
 * one starts.
 */
#include "shell/arexx.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "dialogs/pagedialogs.h"
#include "platform/dos.h"
#include "platform/asl.h"
#include "platform/codepage.h"
#include "platform/rexx.h"
#include "shell/dispatch.h"
#include "shell/eventloop.h"
#include "shell/requesters.h"
#include "tests/platform/runtime_folder.h"
#include "tests/platform/script_port.h"
#include "tests/shell/dispatch_pass.h"
#include "tests/shell/docwindow_fixture.h"

namespace {

namespace fs = std::filesystem;

// What one command line came to: the record the host made, and the answer the script read.
struct Outcome {
    bool taken = false;              // the port handed the message to the host
    CommandRecord rec{};
    std::string text;                // the record's string argument
    int16_t noDispatch = 0;
    // Filled whether or not the host took the message, because a line the port refuses itself is
    // answered too.
    RexxWireReply reply{};
};

// A document in its window, the program's port in a runtime folder of the test's own, and a
// script's connection to it. Each line is sent, taken, turned into a record, dispatched as
// the event loop would, and answered; the script's side then reads the answer.
struct ARexxHost : DocWindowTest {
    // A member rather than a local of SetUp: XDG_RUNTIME_DIR is already changed when SetUp creates
    // the port, and the folder is removed only after TearDown has freed it.
    TestRuntimeFolder folder;
    // Initialised from folder, so it must stay declared after it.
    const fs::path runtime = folder.path;
    // -1 means no connection. A test that closes the connection early sets this back to -1, or
    // TearDown would close the same descriptor number a second time.
    int script = -1;

    void SetUp() override
    {
        DocWindowTest::SetUp();
        // The port has to exist before RexxConnect can find it by name, so the context comes first
        // and the connection second.
        ARexxContext = ARexxCreateContext(ARexxCommands, ARexxPortName);
        ASSERT_NE(ARexxContext, nullptr);
        script = RexxConnect(ARexxPortName);
        ASSERT_GE(script, 0);
        // Both are globals that change how commands are answered, so each test starts with no
        // marking under way and the windows unlocked.
        ARexxMarking = ARexxGuiLocked = 0;
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the script's end, then the port, then the
        // document window.
        if (script >= 0) close(script);
        ARexxFreeContext(ARexxContext);
        // The global would otherwise still point at the freed context when the base class closes
        // down.
        ARexxContext = nullptr;
        // The force flags are cleared as well, because the test of a forced quit leaves
        // ARexxQuitForce at 1.
        ARexxMarking = ARexxGuiLocked = ARexxCloseForce = ARexxQuitForce = 0;
        DocWindowTest::TearDown();
    }

    bool ReadReply(RexxWireReply &reply) { return RexxReadReply(script, reply); }

    // Sends command lines (UTF-8) and waits, as the loop does, until the port has them.
    void Post(std::initializer_list<std::string> lines) { PostToPort(ARexxContext, script, lines); }

    // One command line through the host; dispatch: run the record as the loop does.
    Outcome Send(const std::string &line, bool dispatch = true)
    {
        Outcome o;
        Post({line});
        // Zero here means that the port refused the line by itself, for instance FLY AWAY.
        // HandleARexxMessage is then skipped and the answer is already on its way.
        o.taken = ARexxGetMsg(ARexxContext) != 0;
        if (o.taken) {
            ARexxAnswer answer{};
            answer.number = -1;
            HandleARexxMessage(ARexxContext, &o.rec, &answer.rc, &answer.number, answer.result, &answer.noDispatch);
            o.noDispatch = answer.noDispatch;
            // Copied before the dispatch and the reply, so that the checks do not depend on how
            // long the record's pointer stays valid.
            if (o.rec.Text) o.text = o.rec.Text;
            // The dispatcher writes into the same answer.rc the host filled, so the script hears
            // of a command that was understood but then failed. With dispatch false the reply
            // carries the host's own verdict.
            if (dispatch && !answer.noDispatch) DispatchMessages(&answer.rc, &o.rec);
            // Answered only after the dispatch, as the code is not final before that.
            ARexxReply(ARexxContext, answer.rc, answer.result, answer.number);
        }
        // Outside the branch above, since a refused line has a reply to read as well. Leaving one
        // unread would make the next Send take it for its own.
        EXPECT_TRUE(ReadReply(o.reply)) << line;
        return o;
    }
};

// The condition of the editor a row needs. A row has exactly one, and PLAIN is an open document
// with none of the others set.
enum State { PLAIN, NO_DOCUMENT, BLOCK, FRAMES, MARKING, HEADER };

// One line of script and what must come of it. When command is 0, code and qualifier are not
// looked at and text is compared with the answer; when rc is 20, text is not looked at either.
struct Row {
    std::string line;
    State state;
    uint32_t command;                // 0: no record reaches the dispatcher
    uint16_t code, qualifier;
    int32_t rc;                      // as the host answers, before any dispatch
    const char *text;                // the record's string argument, or the result when answered
};

// The drawer part is 701 characters, well past the 635 that
// RequestsAnswerWithTheButtonOrRefuseOnCancel shows to be accepted.
const std::string kLongDirectory = "/" + std::string(700, 'd') + "/a.qve";
// Forty characters are too many for a search text, and the refusal uses the same message as a path
// that is too long.
const std::string kLongFind = "FINDREPLACE FIND " + std::string(40, 'f');
// Exactly the longest text one command may insert; the rows add one more t to reach the refusal.
// This must stay defined above kRows, which keeps the pointer from c_str() and is initialised in
// the order of definition.
const std::string kLongestText(163, 't');

// Several rows pin a choice between arguments. The first keyword's command wins over a later one
// in CASE UPPER LOWER (4120). ASK drops the value given with it, so OPEN ASK NAME carries no name
// and GOTO PAGE 1 ASK has code 0. Numbers are checked against their range: in the one-page
// document GOTO PAGE 9 becomes code 1, while FONT SIZE 400 becomes code 0 instead of the nearest
// size. The same line can stand in several states, as COPY does with and without a block.
const Row kRows[] = {
    {"ABOUT", PLAIN, 4701, 0, 0, 0, ""},
    {"about", NO_DOCUMENT, 4701, 0, 0, 0, ""},
    {"BOOKMARK SET", PLAIN, 4221, 0, 0, 0, ""},
    {"BOOKMARK SET GOTO", PLAIN, 4222, 0, 0, 0, ""},
    {"BOOKMARK", PLAIN, 0, 0, 0, 5, ""},
    {"CASE UPPER", PLAIN, 0, 0, 0, 5, ""},
    {"CASE UPPER LOWER", BLOCK, 4120, 0, 0, 0, ""},
    {"CASE CAPITAL", BLOCK, 4123, 0, 0, 0, ""},
    {"CASE", BLOCK, 0, 0, 0, 5, ""},
    {"CLOSE", PLAIN, 4010, 0, 0, 0, ""},
    {"COPY", PLAIN, 0, 0, 0, 5, ""},
    {"COPY", BLOCK, 4101, 0, 0, 0, ""},
    {"COPY RULER", PLAIN, 4140, 0, 0, 0, ""},
    {"COPY RULER FORMAT", PLAIN, 4341, 0, 0, 0, ""},
    {"CURSOR RIGHT", PLAIN, 1003, 0, 0, 0, ""},
    {"CURSOR UP LEFT", PLAIN, 1002, 0, 0, 0, ""},
    {"CURSOR PREVPARA", MARKING, 1010, 0, 9, 0, ""},
    {"CURSOR EOF", PLAIN, 1015, 0, 0, 0, ""},
    {"CURSOR", PLAIN, 0, 0, 0, 5, ""},
    {"CURSOR RIGHT", NO_DOCUMENT, 0, 0, 0, 10, "no document is open"},
    {"CUT", PLAIN, 0, 0, 0, 5, ""},
    {"CUT", BLOCK, 4100, 0, 0, 0, ""},
    {"DELETE BACK", PLAIN, 1036, 0, 0, 0, ""},
    {"DELETE EOW CHAR", PLAIN, 1035, 0, 0, 0, ""},
    {"DELETE FILE", PLAIN, 4030, 0, 0, 0, ""},
    {"DELETE", PLAIN, 0, 0, 0, 5, ""},
    {"EDIT HEADER", PLAIN, 4400, 0, 0, 0, ""},
    {"EDIT", PLAIN, 0, 0, 0, 5, ""},
    {"ERASE", PLAIN, 4103, 0, 0, 0, ""},
    {"EXPORT RTF NAME /tmp/x.rtf", PLAIN, 4016, 0, 0, 0, "/tmp/x.rtf"},
    {"EXPORT HTML ASK NAME x", PLAIN, 4083, 0, 0, 0, ""},
    {"EXPORT NAME x", PLAIN, 0, 0, 0, 5, ""},
    {"FINDNEXT", PLAIN, 4204, 0, 0, 0, ""},
    {"FINDREPLACE", PLAIN, 4201, 0, 0, 0, ""},
    {"FINDREPLACE ASK FIND x", PLAIN, 4201, 0, 0, 0, ""},
    {kLongFind, PLAIN, 0, 0, 0, 5, "Cesta k souboru je příliš dlouhá!"},
    {"FONT SIZE 12", PLAIN, 4301, 12, 0, 0, ""},
    {"FONT SIZE 400", PLAIN, 4301, 0, 0, 0, ""},
    {"FONT NAME Times.font SIZE=24", PLAIN, 4301, 24, 0, 0, "Times.font"},
    {"FONT ITALIC OVERLINE", PLAIN, 4382, 0, 0, 0, ""},
    {"FONT SUPERSCRIPT", PLAIN, 4371, 0, 0, 0, ""},
    {"FONT", PLAIN, 4301, 0, 0, 0, ""},
    {"GOTO PAGE 9", PLAIN, 4220, 1, 0, 0, ""},
    {"GOTO PAGE 1 ASK", PLAIN, 4220, 0, 0, 0, ""},
    {"GOTO PAGE 0", PLAIN, 4220, 0, 0, 0, ""},
    {"IMPORT RTF NAME a.rtf", NO_DOCUMENT, 4006, 0, 0, 0, "a.rtf"},
    {"IMPORT NAME a.rtf", PLAIN, 0, 0, 0, 5, ""},
    {"INSERT EQUAL", PLAIN, 1026, 0, 0, 0, "="},
    {"INSERT STAR", PLAIN, 1026, 0, 0, 0, "*"},
    {"INSERT TAB", PLAIN, 1021, 9, 0, 0, ""},
    {"INSERT TEXT Dobrý den", PLAIN, 1026, 0, 0, 0, "Dobrý den"},
    {"INSERT Dobrý den", PLAIN, 1026, 0, 0, 0, "Dobrý den"},
    {"INSERT TEXT", PLAIN, 12003, 0, 0, 0, ""},
    {"INSERT PAGEBREAK", PLAIN, 1051, 0, 0, 0, ""},
    {"INSERT HIERNUMBER", PLAIN, 4151, 0, 0, 0, ""},
    {"INSERT", PLAIN, 0, 0, 0, 5, ""},
    {"INSERTMODE TOGGLE", PLAIN, 4510, 0, 0, 0, ""},
    {"LAYOUT ASK", PLAIN, 4430, 0, 0, 0, ""},
    {"NEW", NO_DOCUMENT, 4001, 0, 0, 0, ""},
    {"OPEN NAME /tmp/a.qve", PLAIN, 4004, 0, 0, 0, "/tmp/a.qve"},
    {"OPEN ASK NAME /tmp/a.qve", PLAIN, 4004, 0, 0, 0, ""},
    {"OPEN", NO_DOCUMENT, 4004, 0, 0, 0, ""},
    {"OPEN NAME " + kLongDirectory, PLAIN, 0, 0, 0, 5, "Cesta k souboru je příliš dlouhá!"},
    {"PAGE", PLAIN, 4431, 0, 0, 0, ""},
    {"PARAGRAPH", PLAIN, 4421, 0, 0, 0, ""},
    {"PARAGRAPH CENTER", PLAIN, 4352, 0, 0, 0, ""},
    {"PARAGRAPH LEFT ASK", PLAIN, 4421, 0, 0, 0, ""},
    {"PARAGRAPH HEIGHTAUTO", PLAIN, 4325, 0, 0, 0, ""},
    {"PASTE", PLAIN, 4102, 0, 0, 0, ""},
    {"PASTE RULER", PLAIN, 4141, 0, 0, 0, ""},
    {"PRINT", PLAIN, 4041, 0, 0, 0, ""},
    {"REPLACENEXT", PLAIN, 4205, 0, 0, 0, ""},
    {"SAVE", PLAIN, 4013, 0, 0, 0, ""},
    {"SAVEAS NAME b.qve", PLAIN, 4014, 0, 0, 0, "b.qve"},
    {"SELECT ALL", PLAIN, 4110, 0, 0, 0, ""},
    {"SELECT", PLAIN, 0, 0, 0, 5, ""},
    {"SHOW VERTRULER", PLAIN, 4504, 0, 0, 0, ""},
    {"SHOW", PLAIN, 0, 0, 0, 5, ""},
    {"STATISTICS", PLAIN, 4460, 0, 0, 0, ""},
    {"TEXT Příliš žluťoučký kůň", PLAIN, 1026, 0, 0, 0, "Příliš žluťoučký kůň"},
    {"TEXT \"\"", PLAIN, 12003, 0, 0, 0, ""},
    {"TEXT", PLAIN, 0, 0, 0, 5, ""},
    {"TEXT " + kLongestText, PLAIN, 1026, 0, 0, 0, kLongestText.c_str()},
    {"TEXT " + kLongestText + "t", PLAIN, 0, 0, 0, 5, "at most 163 characters can be inserted at a time"},
    {"INSERT TEXT " + kLongestText + "t", PLAIN, 0, 0, 0, 5, "at most 163 characters can be inserted at a time"},
    {"RELOADPICTURES", PLAIN, 4930, 0, 0, 0, ""},
    {"QVETOFRONT", PLAIN, 0, 0, 0, 5, "the screen cannot change its depth yet"},
    {"BORDERS ASK", PLAIN, 4436, 0, 0, 0, ""},
    {"CHANGEHYPH", PLAIN, 4440, 0, 0, 0, ""},
    {"CHANGEWTSPELL", PLAIN, 4442, 0, 0, 0, ""},
    {"CREATELIST GENERAL", PLAIN, 4437, 0, 0, 0, ""},
    {"CREATELIST", PLAIN, 0, 0, 0, 5, ""},
    {"DEACTIVATEOBJ", PLAIN, 4513, 0, 0, 0, ""},
    {"DEACTIVATEOBJ", FRAMES, 0, 0, 0, 5, ""},
    {"HELP", PLAIN, 4700, 0, 0, 0, ""},
    {"KEYBOARD SYSTEM", PLAIN, 4563, 0, 0, 0, ""},
    {"LANGUAGE ENGLISH", PLAIN, 4445, 0, 0, 0, ""},
    {"LANGUAGE", PLAIN, 0, 0, 0, 5, ""},
    {"OBJECT IMPORTPIC", PLAIN, 4900, 0, 0, 0, ""},
    {"OBJECT TOFRONT", PLAIN, 0, 0, 0, 5, ""},
    {"OBJECT TOFRONT", FRAMES, 4912, 0, 0, 0, ""},
    {"OBJECT", FRAMES, 0, 0, 0, 5, ""},
    {"PREFS NUMBERS", PLAIN, 4542, 0, 0, 0, ""},
    {"PREFS", PLAIN, 0, 0, 0, 5, ""},
    {"REFORMATDOC", PLAIN, 4160, 0, 0, 0, ""},
    {"REFORMATDOC", HEADER, 0, 0, 0, 5, ""},
    {"REFORMATDOC", FRAMES, 0, 0, 0, 5, ""},
    {"SPELL", FRAMES, 0, 0, 0, 5, ""},
    {"STYLESETUP ASK", PLAIN, 4433, 0, 0, 0, ""},
    {"TABLEFORMAT", PLAIN, 0, 0, 0, 5, ""},
    {"TABLEFORMAT", BLOCK, 4438, 0, 0, 0, ""},
    {"TABS", FRAMES, 0, 0, 0, 5, ""},
    {"TABS ASK", PLAIN, 4432, 0, 0, 0, ""},
    {"SPELL", PLAIN, 4441, 0, 0, 0, ""},
    {"KEYBOARD", PLAIN, 0, 0, 0, 5, ""},
    {"QVETOBACK", PLAIN, 0, 0, 0, 5, "the screen cannot change its depth yet"},
    {"DISPLAYBEEP", PLAIN, 0, 0, 0, 0, ""},
    {"REPLACENEXT", NO_DOCUMENT, 0, 0, 0, 10, "no document is open"},
    {"UNDO", PLAIN, 4104, 0, 0, 0, ""},
    {"ZOOM", PLAIN, 4043, 0, 0, 0, ""},
    {"ZOOM FITPAGE", PLAIN, 4047, 0, 0, 0, ""},
    {"QUERY", PLAIN, 0, 0, 0, 5, ""},
    {"QUERY PAGES", PLAIN, 0, 0, 0, 0, "1"},
    {"QUERY MARKING", MARKING, 0, 0, 0, 0, "1"},
    {"QUERY FRAME", FRAMES, 0, 0, 0, 0, "1"},
    {"QUERY HEADER", HEADER, 0, 0, 0, 0, "1"},
    {"QUERY HEADER DOCUMENT", HEADER, 0, 0, 0, 0, "0"},
    {"QUERY PICTNAME", PLAIN, 0, 0, 0, 5, ""},
    {"QUERY CHANGES", PLAIN, 0, 0, 0, 0, "0"},
    {"QUERY TEXT", PLAIN, 0, 0, 0, 0, "1"},
    {"QUERY TEXT", FRAMES, 0, 0, 0, 0, "0"},
    {"QUERY MARKED", BLOCK, 0, 0, 0, 0, "1"},
    {"QUERY ICONIFIED", PLAIN, 0, 0, 0, 0, "0"},
    {"QUERY LEOPAGE LBOPAGE", PLAIN, 0, 0, 0, 0, "1"},
    {"QUERY BOP", PLAIN, 0, 0, 0, 0, "1"},
    {"QUERY STYLE", PLAIN, 0, 0, 0, 0, "0"},
    {"QUERY POSITION", PLAIN, 0, 0, 0, 0, "0"},
    {"QUERY CHAR", PLAIN, 0, 0, 0, 0, "\n"},
    {"QUERY PAGES", NO_DOCUMENT, 0, 0, 0, 10, "no document is open"},
    // What the port itself refuses: an unknown command and arguments off the template.
    {"FLY AWAY", PLAIN, 0, 0, 0, 20, ""},
    {"CURSOR SIDEWAYS", PLAIN, 0, 0, 0, 20, ""},
    {"GOTO PAGE five", PLAIN, 0, 0, 0, 20, ""},
    // Text the editor's code page cannot hold is refused whole rather than typed with holes.
    {"TEXT smajlík 😀", PLAIN, 0, 0, 0, 20, ""},
};

TEST_F(ARexxHost, TurnsEachCommandIntoItsRecordOrAnswer)
{
    for (const Row &r : kRows) {
        // Kept aside because NO_DOCUMENT only hides the document from the globals; the document
        // itself lives on for the next row.
        Document *saved = Docs[0];
        if (r.state == NO_DOCUMENT) {
            Docs[0] = nullptr;
            NumDocs = 0;
            ActiveDoc = -1;
        }
        // Each flag is assigned from a comparison, which also clears what the row before had set,
        // so rows can be added or moved freely.
        doc->blockMarked = r.state == BLOCK;
        doc->objectsSelected = r.state == FRAMES;
        doc->editingHF = doc->editingHeader = r.state == HEADER;
        ARexxMarking = r.state == MARKING;
        // Not dispatched: the rows include CLOSE, SAVE and DELETE FILE, and running them would
        // change the document the following rows rely on.
        const Outcome o = Send(r.line, false);
        // Put back before any check, because a failing ASSERT_TRUE below leaves the function at
        // once and TearDown needs the document list whole.
        Docs[0] = saved;
        NumDocs = 1;
        ActiveDoc = 0;
        SCOPED_TRACE(r.line);
        EXPECT_EQ(o.reply.rc, r.rc);
        // Code 20 comes from the port and not from the host, so no record exists to compare. The
        // reply must still carry some explanation, whose wording is left open.
        if (r.rc == 20) {
            EXPECT_FALSE(o.taken);
            EXPECT_FALSE(o.reply.result.empty());
            continue;
        }
        ASSERT_TRUE(o.taken);
        // A record and a direct answer exclude each other: the host asks for no dispatch exactly
        // when the row names no command.
        EXPECT_EQ(bool(o.noDispatch), r.command == 0);
        if (r.command) {
            EXPECT_EQ(o.rec.Command, r.command);
            EXPECT_EQ(o.rec.Origin, ORIGIN_AREXX);
            EXPECT_EQ(o.rec.Class, 0u);
            EXPECT_EQ(o.rec.Code, r.code);
            EXPECT_EQ(o.rec.Qualifier, r.qualifier);
            // The record holds text in the editor's code page while the table is UTF-8, so it is
            // converted back before comparing.
            EXPECT_EQ(CodePageToUtf8(o.text.c_str()), r.text);
            // Without a document the record has to go to the main target, since there is no
            // document to receive it.
            EXPECT_EQ(o.rec.Target, r.state == NO_DOCUMENT ? TARGET_MAIN : TARGET_DOC);
        } else {
            // A reply brings either a number or a string, and the table writes both as text: QUERY
            // PAGES answers the number 1 and matches "1". A row with empty text therefore also
            // checks that no number came.
            const std::string answer = o.reply.hasNumber ? std::to_string(o.reply.number) : o.reply.result;
            EXPECT_EQ(answer, r.text);
        }
    }
    // The last row's state would otherwise still be set on the document while the fixture closes
    // it.
    doc->blockMarked = doc->objectsSelected = doc->editingHF = doc->editingHeader = 0;
}

// Typing, moving, marking and asking about the text, as a script does it.
TEST_F(ARexxHost, ScriptsTypeMoveMarkAndQueryTheText)
{
    EXPECT_EQ(Send("TEXT Příliš žluťoučký kůň").reply.rc, 0);
    EXPECT_EQ(Send("QUERY NEW").reply.number, 0);
    EXPECT_EQ(Send("QUERY CHANGES").reply.number, 1);
    EXPECT_EQ(Send("QUERY EOP").reply.number, 1);
    EXPECT_EQ(Send("QUERY EOF").reply.number, 1);
    EXPECT_EQ(Send("QUERY BOF").reply.number, 0);
    // The cursor stands at the end of the text, so the start of the word is the k of the last one,
    // kůň.
    EXPECT_EQ(Send("CURSOR BOW").reply.rc, 0);
    EXPECT_EQ(Send("QUERY CHAR").reply.result, "k");
    EXPECT_EQ(Send("QUERY WORD").reply.result, "kůň");
    // Marked from the word's start to the paragraph's end; the block goes with a plain move.
    EXPECT_EQ(Send("SELECT BEGIN").reply.rc, 0);
    // Three moves for three characters. The word is five bytes in UTF-8, but the cursor steps over
    // characters of the code page.
    for (int i = 0; i < 3; i++) Send("CURSOR RIGHT");
    EXPECT_EQ(Send("QUERY MARKED").reply.number, 1);
    EXPECT_EQ(Send("QUERY BLOCK").reply.result, "kůň");
    // Ends the marking only. The block stays until the next plain move, which is why MARKED is
    // asked again after CURSOR LEFT.
    EXPECT_EQ(Send("SELECT END").reply.rc, 0);
    EXPECT_EQ(Send("QUERY MARKING").reply.number, 0);
    Send("CURSOR LEFT");
    EXPECT_EQ(Send("QUERY MARKED").reply.number, 0);
    // With no block there is nothing to answer, and the query is refused instead of giving an
    // empty string.
    EXPECT_EQ(Send("QUERY BLOCK").reply.rc, 5);
    EXPECT_EQ(Send("CURSOR BOF").reply.rc, 0);
    EXPECT_EQ(Send("QUERY BOF").reply.number, 1);
    EXPECT_EQ(Send("QUERY WORD").reply.result, "Příliš");
    EXPECT_EQ(Send("QUERY PAGE").reply.number, 1);
    // Compared with the run under the cursor rather than with fixed values, so the test does not
    // depend on the default font.
    EXPECT_EQ(Send("QUERY FONTSIZE").reply.number, doc->locs[LOC_CURSOR].run->font->desc.ysize);
    EXPECT_EQ(Send("QUERY FONTNAME").reply.result, CodePageToUtf8(doc->locs[LOC_CURSOR].run->font->name));
    // A new, empty paragraph holds no word.
    Send("CURSOR EOF");
    Send("INSERT PARAGRAPH");
    EXPECT_EQ(Send("QUERY WORD").reply.rc, 5);
    EXPECT_EQ(Send("QUERY LBOP").reply.number, 1);
}

// Words and blocks are answered with at most 128 characters; entered texts come whole.
TEST_F(ARexxHost, CutsWordsAndBlocksAt128CharactersAndNotEnteredTexts)
{
    // Longer than the 128 characters an answer holds, yet below the 163 that one TEXT command
    // accepts, so a single command types it.
    const std::string word(150, 'w');
    Send("TEXT " + word);
    EXPECT_EQ(Send("QUERY WORD").reply.result, word.substr(0, 128));
    Send("SELECT BEGIN");
    // Marks backwards from the end of the word. The answer must still be the first 128 characters
    // of the text, not the 128 nearest to where marking began.
    Send("CURSOR BOF");
    EXPECT_EQ(Send("QUERY BLOCK").reply.result, word.substr(0, 128));
    const std::string entered(600, 'e');
    // Queued before the command is sent, because the requester is answered inside Send and nothing
    // could be typed into it later.
    QueueFileStringAnswer(entered.c_str());
    const Outcome o = Send("REQUESTSTRING TITLE Název STRING výchozí text");
    EXPECT_EQ(o.reply.rc, 0);
    EXPECT_EQ(o.reply.result, entered);
    // Title and default text reach the requester in the code page, so the expected call is
    // converted from UTF-8.
    EXPECT_EQ(CountCalls("GetFileString " + Utf8ToCodePage("Název výchozí text")), 1);
    // A null answer stands for a cancel, which the script sees as code 5.
    QueueFileStringAnswer(nullptr);
    EXPECT_EQ(Send("REQUESTSTRING").reply.rc, 5);
}

TEST_F(ARexxHost, RequestsAnswerWithTheButtonOrRefuseOnCancel)
{
    // The number queued here comes back to the script unchanged as the reply's number.
    QueueQuestionAnswer(2);
    const Outcome o = Send("REQUEST TITLE Otázka BODY \"Uložit dokument?\" ANSWER Ano|Ne|Zrušit");
    EXPECT_EQ(o.reply.rc, 0);
    EXPECT_TRUE(o.reply.hasNumber);
    EXPECT_EQ(o.reply.number, 2);
    EXPECT_EQ(CountCalls("Question " + Utf8ToCodePage("Otázka Uložit dokument? Ano|Ne|Zrušit")), 1);
    // The defaults: the document's name and the one button of message 1.
    QueueQuestionAnswer(0);
    Send("REQUEST");
    // The two spaces are right: the empty body stands between the title and the button text.
    EXPECT_EQ(CountCalls(std::string("Question ") + doc->fileName + "  " + GS(1)), 1);
    // The file requester chooses nothing yet: a cancel.
    EXPECT_EQ(Send("REQUESTFILE TITLE Soubor").reply.rc, 5);
    // A choice comes whole up to the longest drawer and name a document holds; one the
    // document cannot hold is refused. The document keeps its own drawer and name.
    std::strcpy(doc->directory, "/home/jan");
    std::strcpy(doc->fileName, "dopis.qve");
    // The drawer is 635 characters with its slash and the name 111, so the accepted answer is 747
    // characters long with the slash between them. One more d in the drawer, 636, is refused
    // below.
    const std::string drawer = "/" + std::string(634, 'd'), name(111, 'n');
    QueueAslFileAnswer(drawer.c_str(), name.c_str());
    const Outcome chosen = Send("REQUESTFILE TITLE Soubor");
    EXPECT_EQ(chosen.reply.rc, 0);
    EXPECT_EQ(chosen.reply.result, drawer + "/" + name);
    QueueAslFileAnswer((drawer + "d").c_str(), "a.qve");
    EXPECT_EQ(Send("REQUESTFILE").reply.rc, 5);
    // The refused choice is reported to the user once, besides the code 5 the script gets; the
    // accepted one before it reported nothing.
    EXPECT_EQ(CountCalls("Information2"), 1);
    // Both requests ran with this document active, so a choice written into it by mistake would
    // show here.
    EXPECT_STREQ(doc->directory, "/home/jan");
    EXPECT_STREQ(doc->fileName, "dopis.qve");
}

// Commands whose work is not built yet are refused, never answered with success; so is what
// the memory guard stops, without a question to the user.
TEST_F(ARexxHost, RefusesWhatWasNotDone)
{
    const Outcome about = Send("ABOUT");
    EXPECT_EQ(about.reply.rc, 5);
    // The command did reach the menu dispatcher, so the 5 above comes from the dispatch and not
    // from the host's translation.
    EXPECT_EQ(CountCalls("DispatchMenuCommand 4701"), 1);
    // Makes the memory guard stop the next command. Plenty of memory is given back below, or the
    // commands after it would be refused for the wrong reason.
    SetTestFreeMemory(1000, 1000);
    EXPECT_EQ(Send("TEXT ahoj").reply.rc, 5);
    EXPECT_EQ(CountCalls("AlertQuestion"), 0);
    SetTestFreeMemory(64 << 20, 64 << 20);
    // Still 0: the refused text left no mark on the document.
    EXPECT_EQ(Send("QUERY CHANGES").reply.number, 0);
    // Past the page limit typing is refused: the script hears it, the user sees nothing.
    doc->pageCount = 2001;
    EXPECT_EQ(Send("TEXT ahoj").reply.rc, 5);
    EXPECT_EQ(Send("INSERT PARAGRAPH").reply.rc, 5);
    // Has to be asked before the broken clip is pasted, which adds the one message counted there.
    EXPECT_EQ(CountCalls("Information2"), 0);
    // Only the counter was raised, no pages were made, so setting it back to 1 makes it true
    // again.
    doc->pageCount = 1;
    EXPECT_EQ(Send("QUERY CHANGES").reply.number, 0);
    // A broken clip: the paste failed, and the reader said why.
    {
        // Lives only within these braces, so the commands further down do not meet the broken
        // clip.
        TestClipboard clip(BrokenClip());
        EXPECT_EQ(Send("PASTE").reply.rc, 5);
        EXPECT_EQ(CountCalls("Information2"), 1) << "the clip's own message";
    }
    // A ninth document cannot be made.
    Send("TEXT a");
    // Starts at 1 because the fixture's own document is the first; the loop adds MAX_DOCS - 1 more
    // and fills the list exactly.
    for (int i = 1; i < MAX_DOCS; i++) {
        EXPECT_EQ(Send("NEW").reply.rc, 0);
        Send("TEXT a");
    }
    EXPECT_EQ(NumDocs, MAX_DOCS);
    EXPECT_EQ(Send("NEW").reply.rc, 5);
}

TEST_F(ARexxHost, LocksTheWindowsUntilUnlockedOrTheLastScriptEnds)
{
    // Locking is a state and not a count: the second LOCKGUI blocks nothing again, and a single
    // UNLOCKGUI releases both.
    Send("LOCKGUI");
    Send("LOCKGUI");
    EXPECT_EQ(CountCalls("BlockAllWindows 1"), 1);
    EXPECT_EQ(ARexxGuiLocked, 1);
    Send("UNLOCKGUI");
    EXPECT_EQ(CountCalls("BlockAllWindows 0"), 1);
    EXPECT_EQ(ARexxGuiLocked, 0);
    Send("LOCKGUI");
    // This is the step that drops a lock whose scripts are gone. It runs here with the script
    // still connected to show that the lock then holds.
    ARexxAfterWait(ARexxContext);
    EXPECT_EQ(ARexxGuiLocked, 1) << "the script is still connected";
    close(script);
    script = -1;
    // The port notices the closed connection only when its signal is handled, so the loop waits
    // and handles until no peer is left, for at most 20 rounds.
    for (int i = 0; i < 20 && ARexxPeersConnected(ARexxContext); i++)
        ARexxHandleSignals(ARexxContext, Wait(ARexxSignalMask(ARexxContext)));
    ARexxAfterWait(ARexxContext);
    EXPECT_EQ(ARexxGuiLocked, 0);
}

TEST_F(ARexxHost, ForcedCloseAndQuitAskNothing)
{
    Send("TEXT změna");
    // The question below is asked because of unsaved changes, so the test makes no sense unless
    // the text was really entered.
    ASSERT_TRUE(doc->modified);
    // Without FORCE the user is asked; cancelling keeps the document and refuses the close.
    QueueQuestionAnswer(0);
    EXPECT_EQ(Send("CLOSE").reply.rc, 5);
    EXPECT_EQ(NumDocs, 1);
    EXPECT_EQ(CountCalls("Question"), 1);
    // Starts the record afresh; the question counted above would otherwise still be there in the
    // check for none.
    StartRecordingCalls();
    EXPECT_EQ(Send("CLOSE FORCE").reply.rc, 0);
    EXPECT_EQ(NumDocs, 0);
    EXPECT_EQ(CountCalls("Question"), 0);
    // The flag holds for one close only. Left at 1, it would let a later plain CLOSE discard
    // changes without asking.
    EXPECT_EQ(ARexxCloseForce, 0);
    // QUIT is answered by the host and ends the loop.
    Post({"QUIT FORCE"});
    // Taken apart by hand instead of through Send, because Send drops the return value of
    // HandleARexxMessage, and that value is what announces the quit.
    ASSERT_TRUE(ARexxGetMsg(ARexxContext));
    CommandRecord rec;
    int32_t rc, number;
    char result[AREXX_RESULT_BYTES];
    int16_t noDispatch;
    EXPECT_EQ(HandleARexxMessage(ARexxContext, &rec, &rc, &number, result, &noDispatch), 1);
    EXPECT_EQ(ARexxQuitForce, 1);
    EXPECT_TRUE(noDispatch);
    // Even a quit is answered, so the script is not left waiting for its reply.
    ARexxReply(ARexxContext, rc, result, number);
}

// The loop takes one script message a pass, dispatches its record and answers it after it ran;
// QUIT ends the loop.
TEST_F(ARexxHost, TheLoopAnswersOneScriptMessageAPass)
{
    // All three lines are in the port before the first pass, so a pass that took more than one
    // message would show in the counts and replies below.
    Post({"TEXT ahoj", "QUERY CHANGES", "QUIT"});
    // A global of the event loop; it is put back to 1 at the end so that the next test finds it as
    // before.
    FirstPass = 0;
    // Carried through all the passes, as the loop keeps one state for its whole run.
    LoopState st;
    EXPECT_EQ(EventPass(st, false), 0);
    EXPECT_EQ(st.records, 1);
    RexxWireReply reply{};
    // Read after each pass and before the next: the reply must already be there when the pass that
    // took the message returns.
    ASSERT_TRUE(ReadReply(reply));
    EXPECT_EQ(reply.rc, 0);
    EXPECT_EQ(doc->modified, 1);
    EXPECT_EQ(EventPass(st, false), 0);
    ASSERT_TRUE(ReadReply(reply));
    EXPECT_TRUE(reply.hasNumber);
    // The 1 proves the order: the text was dispatched in its own pass before the query was looked
    // at.
    EXPECT_EQ(reply.number, 1);
    // A return of 1 ends the loop, and the QUIT that caused it has its reply all the same.
    EXPECT_EQ(EventPass(st, false), 1);
    ASSERT_TRUE(ReadReply(reply));
    EXPECT_EQ(reply.rc, 0);
    FirstPass = 1;
}

// A quit waits for the macros the program started.
TEST_F(ARexxHost, AQuitWaitsForTheProgramsMacros)
{
    // Inside the test's runtime folder, so it is removed together with it.
    const fs::path drawer = runtime / "drawer";
    fs::create_directory(drawer);
    const fs::path done = runtime / "done";
    {
        // The stream lives in a block of its own so that the file is complete and closed before it
        // is run; Linux refuses to execute a file still open for writing.
        std::ofstream rx(drawer / "rx");
        rx << "#!/bin/sh\nwhile [ ! -e '" << done.string() << "' ]; do sleep 0.01; done\n";
    }
    chmod((drawer / "rx").c_str(), 0755);
    // The program looks for rx in its drawer, so this makes it start the shell script above.
    SetProgramDrawer(drawer.c_str());
    ASSERT_EQ(ARexxRunMacro(ARexxContext, "macro.rexx"), 1);
    FirstPass = 0;
    LoopState st;
    Post({"QUIT"});
    // The quit is remembered in the loop's state or globals rather than lost: the pass returns 0,
    // yet the script that sent QUIT is answered at once with code 0.
    EXPECT_EQ(EventPass(st, false), 0) << "the macro still runs";
    RexxWireReply reply{};
    ASSERT_TRUE(ReadReply(reply));
    EXPECT_EQ(reply.rc, 0);
    // Creates the empty file and closes it at once, which lets the shell script finish.
    std::ofstream{done};
    int passes = 0;
    while (!EventPass(st, false) && passes++ < 500) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Bounded, so a macro that is never noticed as finished fails the test instead of hanging it:
    // after 500 pauses of 10 ms, about five seconds, the loop stops with passes at 501.
    EXPECT_LT(passes, 500);
    EXPECT_EQ(ARexxMacrosRunning(ARexxContext), 0);
    // The drawer is about to be removed with the runtime folder, so the program must not keep its
    // name.
    SetProgramDrawer(nullptr);
    FirstPass = 1;
}

}  // namespace
