// selection.h: the marked block and the mouse in the text.
#pragma once
#include <cstdint>

struct Document;
struct Location;
struct ParaStyle;

// Drops the marked block; the cursor goes to the block's start (toStart) or end.
void UnmarkBlock(Document *doc, int toStart);
// Moves the block's moving end to the location, marking a block when none is
// marked; returns the block-marked flag.
int ChangeBlockSelection(Document *doc, Location *loc);
// Marks exactly the range between two locations; the cursor ends at the second.
void SelectTextBlock(Document *doc, const Location *from, const Location *to);
// Marks the word (with sentence: the sentence), the paragraph or the whole text at
// the cursor; start and end (either may be null) receive the range marked.
void SelectActualWord(Document *doc, int sentence, Location *start, Location *end);
void SelectActualPara(Document *doc, Location *start, Location *end);
void SelectActualDoc(Document *doc, Location *start, Location *end);
// Enables the block's menu items (cut, copy, delete, change case) and disables set
// bookmark while a block is marked, and the reverse.
void BlockMenuItems(Document *doc, int marked);

// A left-button press in a document window, record index of commands: places the
// cursor at the pointer, drags a block out from there until the button comes up, and
// with 2 to 5 clicks at one spot marks the word, sentence, paragraph or whole text.
// On the horizontal ruler it drags an indent marker, tab stop or column line of the
// paragraph at the cursor (of every paragraph of a marked block), or makes a new one.
// Returns the index at which the dispatcher goes on: that of a queued release, else
// the number of queued records. handled becomes 1, with nothing done, for a press
// neither on the ruler nor on the page view, or on the ruler while frames are selected.
int CheckMouse(int index, int formatterOption, uint16_t qualifier, int *handled);
// The click series: its length, the time of its last click and the place of its first.
extern int16_t NumMouseClicks;
extern uint32_t LastClickSeconds, LastClickMicros;
extern int16_t FirstClickX, FirstClickY;

// The index of the used tab stop (column line) at exactly the position, the last
// of several, or 10 when none; count, when given, receives the number used.
int FindTabInStyle(const ParaStyle *style, uint32_t position, int *count);
int FindLineInStyle(const ParaStyle *style, uint32_t position, int *count);
