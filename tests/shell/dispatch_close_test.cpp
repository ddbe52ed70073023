// Closing a document through the command interpreter: the pass ends with it, and a
// document the user keeps takes ticks again.
#include "shell/dispatch.h"
#include "shell/requesters.h"
#include "tests/shell/dispatch_pass.h"
#include "tests/shell/docwindow_fixture.h"

namespace {

struct DispatchClose : DocWindowTest {
    CommandRecord Rec(uint32_t code, uint16_t key = 0) const { return DocRecord(doc, code, key); }
    void Run(const CommandRecord &a, const CommandRecord &b) { RunPass({a, b}, true); }
};

TEST_F(DispatchClose, ClosingEndsThePassBeforeRecordsOfTheClosedDocument)
{
    // Macro recording and undo are both on, so typing that wrongly ran would show up as
    // AddMacroCommand or SaveUndoInfo calls.
    doc->macroState = 1;
    Prefs.general.UndoActive = 1;
    Run(Rec(CMD_CLOSE), Rec(CMD_TYPE_INSERT, 'x'));
    EXPECT_EQ(NumDocs, 0);
    // With no document left to inspect, the recorded calls have to show whether the second record
    // ran.
    for (const std::string &c : RecordedCalls()) {
        EXPECT_NE(c.rfind("AddMacroCommand", 0), 0u) << c;
        EXPECT_NE(c.rfind("SaveUndoInfo", 0), 0u) << c << ": the typing behind the close ran";
    }
}

TEST_F(DispatchClose, ADocumentKeptOpenTakesTicksAgain)
{
    // The modified flag makes the close ask first, and the queued 0 answers that question.
    doc->modified = 1;
    QueueQuestionAnswer(0);   // Cancel
    Run(Rec(CMD_CLOSE), Rec(CMD_TYPE_INSERT, 'x'));
    ASSERT_EQ(NumDocs, 1);
    EXPECT_EQ(Docs[0], doc);
    EXPECT_TRUE(doc->win.window->IDCMPFlags & IDCMP_INTUITICKS);
    // The x shares the pass with the close, so it is lost even though the document stays;
    // inserted, it would make the length 2.
    EXPECT_EQ(doc->firstPara->length, 1u) << "the rest of the pass is dropped";
}

}  // namespace
