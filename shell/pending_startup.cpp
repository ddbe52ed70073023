// Stand-ins until the main menu, the toolbar's gadgets and the script port's commands exist.
// Nothing is built: the main window goes without a strip (Menus stays null), and a pick or a
// gadget gives no command.
#include <string>

#include "engine/commands.h"
#include "platform/standin.h"
#include "shell/arexx.h"
#include "shell/menus.h"

Menu *Menus;

int InitMainMenu(void *)
{
    RecordCall("InitMainMenu");
    return 1;
}

void FreeMainMenu() { Menus = nullptr; }

uint32_t MenuPickCommand(Menu *, uint16_t, uint16_t *next)
{
    if (next) *next = 0xFFFF;
    return 0;
}

uint32_t GadgetMessageCommand(void *, uint32_t) { return 0; }

int HandleARexxMessage(RexxContext *, CommandRecord *, int32_t *rc, int32_t *, char *, int16_t *noDispatch)
{
    RecordCall("HandleARexxMessage");
    *rc = 10;
    *noDispatch = 1;
    return 0;
}
