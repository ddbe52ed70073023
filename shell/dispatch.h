// dispatch.h: the command interpreter. It runs a list of command records, or one
// record given to it, each inside a fixed frame (memory guard, help requests,
// deferred redraw, idle frame placement, the pending character style) and a tail
// (undo, macro line, cursor in view, menus, toolbar and title).
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/commands.h"

struct Document;

// Documents beyond this many pages take no more text.
constexpr uint32_t MAX_PAGES = 2000;

// Set once the user chose to go on in the low-memory warning; it is not shown again.
extern int MemoryWarningAccepted;
// 1 idle, 2 left arrow held, 3 right, 4 up, 5 down.
extern int32_t AutoScrollState;

// Runs the queue `commands` (single null) or the one record given; rc is the ARexx
// return code of the message being answered. 1 when a quit command succeeded.
int DispatchMessages(int32_t *rc, CommandRecord *single);
// Places the pages that typing left waiting in the document: up to pages more, all when 0; the
// scrollers follow a changed page count.
void PlaceWaitingPagesOf(Document *doc, uint32_t pages);
// 1 for the codes after which the redraw of typed text may wait.
int testdontdraw(uint32_t code);

// Undo kinds the dispatcher reports to the undo record.
enum : int {
    UNDO_DROP = 0, UNDO_KEEP = 1, UNDO_DELETED = 10, UNDO_INSERTED = 11, UNDO_BLOCK = 12, UNDO_PASTE = 13,
    UNDO_PARAFORMAT = 30, UNDO_CHARFORMAT = 31,
};

// The working state of one record, reset at the start of every record; the
// handlers of every code range read and set it.
struct DispatchState {
    CommandRecord *rec;
    int32_t *rc;                // the ARexx return code of the message answered, or null
    int index;                  // of rec in the list being run
    int count;                  // records in the list
    Document *doc;              // the document in hand, or null
    uint32_t code;              // may be replaced during the frame
    uint32_t arrivedCode;       // the code the record arrived with (its macro line)
    int undoKind;
    int32_t undoData;           // what SaveUndoInfo returned, or a length
    int macroFlag;
    int32_t macroValue;
    const char *macroText;
    bool showCursor;
    int32_t menuMask, gadgetMask;
    bool redrawSymbols;
    bool dropStyle;
    uint32_t pagesAtEntry;
    uint16_t modifiedAtEntry;
    bool styleApplied;
    // Set by a handler: run the record again (rewritten), skip the records
    // consumed up to `resumeAt`, stop the list, skip the tail, or quit.
    bool rerun;
    int resumeAt;
    bool stopList, skipTail, quit;
};

// A command that cannot be carried out: a script gets return code 5 and no requester, the user
// the information of the message.
void RefuseCommand(DispatchState &st, int message);

// Editing at the cursor, codes 1001 to 1051.
void DispatchEditing(DispatchState &st);
// Whether the redraw of the lines that typing or a deletion of length bytes
// changes may wait: an area waits already, more typing follows in the pass, or
// the user types faster than the display.
bool RedrawMayWait(const DispatchState &st, size_t length);
// A marked block under typing, a deletion, a break or a paste: unmarked, and with
// quick block deletion its text deleted first. True when the text was deleted.
bool ReplaceMarkedBlock(DispatchState &st);
// The marked block unmarked and, with deleteText, its text deleted as one undo step (from its
// start to the position before its end). True when the text was deleted.
bool DeleteMarkedBlock(DispatchState &st, bool deleteText);
// Cut, copy and erase of the marked block, and undo. False for any other code.
bool DispatchBlockCommand(DispatchState &st);
// The commands that insert at the cursor: the paste over a marked block, and the
// fields and spaces that become a typed key. False for any other code.
bool DispatchInsertCommand(DispatchState &st);
// Closing the document in hand; the pass ends with it. False for any other code.
bool DispatchCloseCommand(DispatchState &st);
// A new document and quitting. False for any other code.
bool DispatchFileCommand(DispatchState &st);
// The zoom commands 4045 to 4047. False for any other code.
bool DispatchZoomCommand(DispatchState &st);
// The document shown at the zoom, held to 25..400 % (0 changes nothing): the zoomed
// resolutions, the screen fonts and the view follow it.
void SetDocZoom(Document *doc, uint32_t zoom);
// The menu, toolbar, key and ARexx commands (4000 to 5000) and the window,
// gadget, mouse and timer events (12000 and up).
void DispatchMenuCommand(DispatchState &st);
void DispatchWindowEvent(DispatchState &st);
// The scroll position a scroller's knob stands for: pot / 65535 of extent - visible + 1,
// where extent is what can be shown and visible what the view shows, both in MUNIT.
int64_t ScrollerPosition(uint64_t extent, uint64_t visible, uint16_t pot);
