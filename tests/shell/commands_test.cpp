/*
 * Checks which group CommandGroupOf gives a command code, with a table of codes inside the ranges,
 * at their edges and in the gaps between them.
 */
#include "engine/commands.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandGroups, FollowTheCodeRanges)
{
    struct Case { uint32_t code; CommandGroup group; };
    // 5000 is still a command while 5001 belongs to no group; from 12000 the event range has no
    // upper gap, so even 0xFFFFFFFF is an event.
    const Case cases[] = {
        {0, CMDGROUP_NONE},          {1000, CMDGROUP_NONE},        {CMD_BLOCK_DROP, CMDGROUP_EDIT},
        {CMD_CURSOR_LEFT, CMDGROUP_EDIT}, {1027, CMDGROUP_EDIT},   {CMD_INSERT_PAGEBREAK, CMDGROUP_EDIT},
        {1052, CMDGROUP_NONE},       {3999, CMDGROUP_NONE},        {4000, CMDGROUP_COMMAND},
        {CMD_NEW, CMDGROUP_COMMAND}, {CMD_MACRO_40, CMDGROUP_COMMAND}, {5000, CMDGROUP_COMMAND},
        {5001, CMDGROUP_NONE},       {11999, CMDGROUP_NONE},       {12000, CMDGROUP_EVENT},
        {CMD_NOP, CMDGROUP_EVENT},   {CMD_HELPKEY_SHIFT, CMDGROUP_EVENT}, {0xFFFFFFFF, CMDGROUP_EVENT},
    };
    for (const Case &c : cases) EXPECT_EQ(CommandGroupOf(c.code), c.group) << c.code;
}

}  // namespace
