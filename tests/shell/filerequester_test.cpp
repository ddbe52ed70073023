// The program's file requester: what the person's answer does to the record, the last
// drawer and the remembered box, with the answers queued at the requester.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/asl.h"
#include "shell/requesters.h"
#include "tests/shell/docwindow_fixture.h"

namespace {

// Adds only a counter over the fixture's call recording. The tests read a requester's side effects
// from that record, next to the fields it leaves in doc and Prefs.
struct FileRequest : DocWindowTest {
    // rfind with position 0 matches only at the start of a recorded call, so the prefix sets how
    // much is counted: "BlockAllWindows 1" counts the blocking calls alone, while
    // "BlockAllWindows" counts blocking and unblocking together.
    int Count(const std::string &prefix)
    {
        return int(std::count_if(RecordedCalls().begin(), RecordedCalls().end(),
                                 [&](const std::string &c) { return c.rfind(prefix, 0) == 0; }));
    }
};

TEST_F(FileRequest, TheChoiceGoesIntoTheRecordAndTheLastDrawer)
{
    struct Case {
        const char *what;
        const char *drawer, *file;   // the answer; null drawer: cancelled
        int keep;
        uint32_t flags;
        int result;
        const char *directory, *name, *lastDrawer;
        int refusals;                // message 100 shown
    } cases[] = {
        {"chosen", "/home/jan/texty", "dopis.qve", 0, 0, 1, "/home/jan/texty", "dopis.qve", "/home/jan/texty", 0},
        {"own drawer keeps the last one", "/tmp/jinam", "a.qve", 0, 0x10000, 1, "/tmp/jinam", "a.qve", "PRED", 0},
        {"keep changes nothing", "/tmp/jinam", "a.qve", 1, 0, 1, "PUVODNI", "puvodni.qve", "PRED", 0},
        {"a drawer without a file", "/tmp/jinam", "", 0, 0, 0, "PUVODNI", "puvodni.qve", "PRED", 0},
        {"cancelled", nullptr, nullptr, 0, 0, 0, "PUVODNI", "puvodni.qve", "PRED", 0},
    };
    // All rows share one document and one Prefs, so the three fields go back to known markers
    // first. Without that, the path stored by the "chosen" row would still stand when the "keep"
    // and "cancelled" rows look for PUVODNI and PRED.
    for (const Case &c : cases) {
        std::strcpy(doc->directory, "PUVODNI");
        std::strcpy(doc->fileName, "puvodni.qve");
        std::strcpy(Prefs.LastDrawer, "PRED");
        // Restarted for each row, because the counts below expect exactly one block and one
        // unblock per call.
        StartRecordingCalls();
        // The answer has to be queued before the requester runs, since the call returns only once
        // it has been answered.
        QueueAslFileAnswer(c.drawer, c.file);
        EXPECT_EQ(QVTFileRequester(doc, "Otev\xF8\xC9t", "OK", "#?.qve", 0, c.keep, c.flags), c.result) << c.what;
        EXPECT_STREQ(doc->directory, c.directory) << c.what;
        EXPECT_STREQ(doc->fileName, c.name) << c.what;
        EXPECT_STREQ(Prefs.LastDrawer, c.lastDrawer) << c.what;
        // Holds for the cancelled and file-less rows too: whichever way the requester ends, the
        // windows must be released again.
        EXPECT_EQ(Count("BlockAllWindows 1"), 1) << c.what;
        EXPECT_EQ(Count("BlockAllWindows 0"), 1) << c.what;
    }
}

// A drawer or a name longer than the record holds is refused whole with message 100:
// a cut path would name another file.
TEST_F(FileRequest, APathTheRecordCannotHoldIsRefused)
{
    // With the slash this is 641 characters and must be refused, while the one below is 635 and
    // must be stored whole. Each refused row has just one part too long, so the drawer and the
    // name limits are tested apart.
    const std::string longDrawer = "/" + std::string(640, 'd');
    const std::string fits = "/" + std::string(634, 'd');
    const std::string longName(112, 'n');
    struct Case {
        std::string drawer, file;
        int result;
    } cases[] = {{longDrawer, "a.qve", 0}, {"/tmp", longName, 0}, {fits, "a.qve", 1}};
    for (const Case &c : cases) {
        std::strcpy(doc->fileName, "puvodni.qve");
        StartRecordingCalls();
        QueueAslFileAnswer(c.drawer.c_str(), c.file.c_str());
        EXPECT_EQ(QVTFileRequester(doc, "Ulo\xDEit", "OK", nullptr, 1, 0, 0), c.result) << c.drawer.size();
        EXPECT_EQ(Count("Information2"), c.result ? 0 : 1);
        if (c.result) EXPECT_EQ(std::string(doc->directory), fits);
        else EXPECT_STREQ(doc->fileName, "puvodni.qve");
    }
}

TEST_F(FileRequest, WithoutMemoryThePersonIsAskedWhetherToGoOn)
{
    StartRecordingCalls();
    // Stays on for this one call only. The check in between is an EXPECT, which doesn't leave the
    // test on failure, so the line switching it off is always reached.
    SetAllocFailure(1);
    EXPECT_EQ(QVTFileRequester(doc, "Otev\xF8\xC9t", "OK", "#?.qve", 0, 0, 0), 0) << "the question answers cancel";
    SetAllocFailure(0);
    EXPECT_EQ(Count("AlertMessage " + std::string(GS(125))), 1);
    EXPECT_EQ(Count("AlertQuestion " + std::string(GS(126))), 1);
    // The prefix has no digit, so this rules out blocking and unblocking alike: the failure is met
    // before any window is blocked.
    EXPECT_EQ(Count("BlockAllWindows"), 0);
}

}  // namespace
