// Stand-ins until the main menu and the toolbar's gadgets exist.
// Nothing is built: the main window goes without a strip (Menus stays null), and a pick or a
// gadget gives no command.
#include <string>

#include "engine/commands.h"
#include "platform/standin.h"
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
