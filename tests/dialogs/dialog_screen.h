// dialog_screen.h: the headless 640 x 256 screen the dialogs open on in tests, set as Scr
// with its visual information.
#pragma once
#include <gtest/gtest.h>

#include "dialogs/toolkit.h"
#include "platform/timer.h"
#include "tests/platform/headless_screen.h"

// Opens it in the screen font given (null: topaz 8); false when it could not be opened.
inline bool OpenDialogScreen(const TextAttr *font)
{
    Scr = OpenHeadlessScreen(font, "DIALOGTEST");
    VisualInfo = Scr ? GetVisualInfo(Scr) : nullptr;
    return VisualInfo != nullptr;
}

inline void CloseDialogScreen()
{
    FreeVisualInfo(VisualInfo);
    VisualInfo = nullptr;
    if (Scr) {
        EXPECT_TRUE(CloseScreen(Scr));
    }
    Scr = nullptr;
    SetTestTicks(false);
}
