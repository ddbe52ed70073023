// modalwait.h: how a dialog waits for its next message while the document windows the
// system does not keep are painted again.
#pragma once

struct Window;

// Takes every waiting message of each simple-refresh document window and repaints the
// window when one of them asked for it; the others are dropped. Windows the system
// keeps are left alone, their messages wait for the main loop.
void RefreshSimpleWindows();
// RefreshSimpleWindows, then waits for a message at the window's port.
void MYWaitPort(Window *window);
