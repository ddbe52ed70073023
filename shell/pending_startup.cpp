// Stand-in until the toolbar's gadgets exist: a gadget gives no command.
#include "engine/commands.h"
#include "shell/menus.h"

uint32_t GadgetMessageCommand(void *, uint32_t) { return 0; }
