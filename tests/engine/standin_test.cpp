#include <gtest/gtest.h>

#include "display/frames.h"
#include "platform/standin.h"

TEST(StandIns, CallsAreKeptOnlyWhileATestRecords) {
    // Not recording: the stand-ins called on every drawn line keep nothing.
    StopRecordingCalls();
    for (int i = 0; i < 3; i++) SetNeedRedraw(nullptr, nullptr, nullptr, nullptr);
    RecordCall("EraseCursor");
    EXPECT_FALSE(RecordingCalls());
    EXPECT_TRUE(RecordedCalls().empty());

    // Recording: every call in order, from a clean list.
    StartRecordingCalls();
    SetNeedRedraw(nullptr, nullptr, nullptr, nullptr);
    RecordCall(std::string("Local") + "Reselect 1");
    EXPECT_EQ(RecordedCalls(), (std::vector<std::string>{"SetNeedRedraw", "LocalReselect 1"}));
    StartRecordingCalls();
    EXPECT_TRUE(RecordedCalls().empty());

    // Stopping ends it and lets the list go.
    RecordCall("EraseCursor");
    StopRecordingCalls();
    RecordCall("EraseCursor");
    EXPECT_TRUE(RecordedCalls().empty());
}
