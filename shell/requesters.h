// requesters.h: blocking windows during modal work, the busy pointer,
// information requesters, last-resort alerts and the beep.
#pragma once
#include <cstdint>

struct Document;
struct Window;

// With block set and no requester in the window, posts an invisible requester
// registered under key; with block clear, ends the one registered under key.
// A title becomes the window's title; busy shows the busy pointer, else the
// normal one. A null window does nothing.
void ChangePointer(Window *window, void *key, const char *title, int busy, int block);
// Blocks (on non-zero) or unblocks the main window, every document window and the
// open tool windows, with the busy pointer while blocked.
void BlockAllWindows(int on);
// The same, left out of the call trace (the menus' relabelling blocks in passing).
void BlockWindowsQuietly(int on);
// A system requester over the window, titled title (null: message 201 for a single button,
// else 202), showing body and the buttons of buttons separated by "|"; the window is blocked
// while it shows. Returns the button chosen: 1, 2, ... from the left, 0 for the rightmost.
int Question(Window *window, void *key, const char *title, const char *body, const char *buttons);
// Question with the single button of message 1.
void Information1(Window *window, void *key, const char *title, const char *body);
// The function-key overview (messages 2500 and 2501) over the main window.
void ShowFunctionKeys();
// Test switch: the buttons the next questions are answered with, in turn.
void QueueQuestionAnswer(int button);
// The file requester over the record's window: fills the record's directory and name.
// save: save mode; keep: start with an empty name; flags bit 16: start in the record's own
// directory. Returns non-zero when a file was chosen.
int QVTFileRequester(Document *record, const char *title, const char *positive, const char *pattern, int save,
                     int keep, uint32_t flags);
// An information requester over the document's window titled with its file name,
// or over the main window with the notice title when doc is null.
void Information2(Document *doc, const char *body);
// The system's last-resort message, usable without memory for a window; line2
// may be null.
void AlertMessage(const char *line1, const char *line2);
// Flashes the program's screen.
void BeepEditor();
// Opens the help at the node of a command or help-key code; nothing for a code without one.
void GetEditorHelp(uint32_t code);
// The last-resort question of one line: 1 for the left mouse button, 0 for the right.
int AlertQuestion(const char *line);
// The pointer of a kind: 0 the normal one, 1 busy, 2 and 3 the first-line and other-lines
// left margins, 4 the right margin, 5 a tab stop, 6 to 9 the left, right, centre and decimal
// tabs, 10 to 14 the column lines; from system version 39 kinds 2 to 14 drag a dotted guide
// line below them. Other kinds restore the normal pointer.
void SetSpecPointer(Window *window, int kind);
// The document window's title: file name, changed mark, style and font; null for no document.
const char *TextTitleDocWindow(Document *doc);
// The same, left out of the call trace (the toolbar's refresh renews the title in passing).
const char *DocWindowTitle(Document *doc);
struct TextAttr;
struct ScreenMode;
// The font requester over the document's window (heights 4-320), starting at and giving
// back the attribute's name, size and flags; non-zero when confirmed.
int QVTFontRequest(Document *doc, TextAttr *font, const char *title, const char *positive);
// The screen-mode requester for the block; non-zero when confirmed.
int QVTScrModeRequest(Document *doc, ScreenMode *mode, const char *title, const char *positive);
