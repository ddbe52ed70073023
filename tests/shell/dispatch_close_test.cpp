// Closing a document through the command interpreter: the pass ends with it, and a
// document the user keeps takes ticks again.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/messages.h"
#include "engine/records.h"
#include "engine/standin.h"
#include "engine/structures.h"
#include "platform/exec.h"
#include "platform/intuition.h"
#include "shell/dispatch.h"
#include "shell/doctable.h"
#include "shell/prefs.h"
#include "shell/requesters.h"
#include "shell/screen.h"
#include "tests/shell/headless_screen.h"

namespace {

struct DispatchClose : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenModelPool());
        Prefs = PrefsDefaults;
        std::strcpy(Prefs.DefaultFont.name, GS(16));
        SetTestFreeMemory(64 << 20, 64 << 20);
        ::Screen = OpenHeadlessScreen(640, 400, "DISPATCHCLOSE");
        ASSERT_NE(::Screen, nullptr);
        ASSERT_EQ(CreateDoc(), 1);
        doc = Docs[0];
        StartRecordingCalls();
    }
    void TearDown() override
    {
        while (NumDocs > 0) {
            Docs[0]->modified = 0;
            CloseDoc(Docs[0], 0);
        }
        EXPECT_EQ(StructureLiveTotal(), 0u);
        EXPECT_TRUE(CloseScreen(::Screen));
        ::Screen = nullptr;
        OpenedDocs = 0;
        SetTestFreeMemory(-1, -1);
        CloseModelPool();
        StopRecordingCalls();
    }
    CommandRecord Rec(uint32_t code, uint16_t key = 0) const
    {
        CommandRecord r{};
        r.Command = code;
        r.Target = TARGET_DOC;
        r.Doc = doc;
        r.Code = key;
        return r;
    }
    void Run(const CommandRecord &a, const CommandRecord &b)
    {
        commands[0] = a;
        commands[1] = b;
        commands[2] = CommandRecord{};
        num_commands = 2;
        DispatchMessages(nullptr, nullptr);
    }
    Document *doc = nullptr;
};

TEST_F(DispatchClose, ClosingEndsThePassBeforeRecordsOfTheClosedDocument)
{
    doc->macroState = 1;
    Prefs.general.UndoActive = 1;
    Run(Rec(CMD_CLOSE), Rec(CMD_TYPE_INSERT, 'x'));
    EXPECT_EQ(NumDocs, 0);
    for (const std::string &c : RecordedCalls()) {
        EXPECT_NE(c.rfind("AddMacroCommand", 0), 0u) << c;
        EXPECT_NE(c.rfind("SaveUndoInfo", 0), 0u) << c << ": the typing behind the close ran";
    }
}

TEST_F(DispatchClose, ADocumentKeptOpenTakesTicksAgain)
{
    doc->modified = 1;
    QueueQuestionAnswer(0);   // Cancel
    Run(Rec(CMD_CLOSE), Rec(CMD_TYPE_INSERT, 'x'));
    ASSERT_EQ(NumDocs, 1);
    EXPECT_EQ(Docs[0], doc);
    EXPECT_TRUE(doc->win.window->IDCMPFlags & IDCMP_INTUITICKS);
    EXPECT_EQ(doc->firstPara->length, 1u) << "the rest of the pass is dropped";
}

}  // namespace
