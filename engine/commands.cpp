// The command queue and the grouping of codes.
#include "engine/commands.h"

CommandRecord commands[COMMAND_QUEUE];
int16_t num_commands;

CommandGroup CommandGroupOf(uint32_t code)
{
    if (code >= 1001 && code <= 1051) return CMDGROUP_EDIT;
    if (code >= 4000 && code <= 5000) return CMDGROUP_COMMAND;
    if (code >= 12000) return CMDGROUP_EVENT;
    return CMDGROUP_NONE;
}
