// styles.h: character style runs, shared paragraph styles and named styles.
#pragma once
#include <cstdint>

#include "engine/records.h"

// Runs are equal when font, soft style, position and colour are.
int EqualTextStyles(const TextStyle *a, const TextStyle *b);
// Paragraph styles are equal when their formats, tabs, reserved bytes and
// default runs are, and their borders are either both off or equal.
int EqualParaStyles(const ParaStyle *a, const ParaStyle *b);

// The run takes another's font, soft style, position and colour, its font use moved.
void TakeAttributes(Document *doc, TextStyle *run, const TextStyle *from);
// A style's default run takes a run's attributes (no use is counted: the style is not kept yet).
void SetDefaultRun(ParaStyle *style, const TextStyle *run);

// Gives the paragraph the style, shared with an equal one when there is one;
// the copy is taken over or freed. The paragraph's old style loses a use.
void ShareParaStyle(Document *doc, Paragraph *para, ParaStyle *copy);

// Tidies the paragraph's run list from the given run on.
void CheckTextStyleList(Document *doc, Paragraph *para, TextStyle *from, int fix, Location *chain);

// Masks of ModifyParagraph.
enum : uint32_t {
    PS_FIRSTINDENT = 1, PS_LEFTINDENT = 2, PS_RIGHTINDENT = 4, PS_TABS = 8, PS_ALIGNMENT = 0x10,
    PS_SPACING = 0x20, PS_SPACEBEFORE = 0x40, PS_SPACEAFTER = 0x80, PS_HYPHENATE = 0x100,
    PS_FIXEDHEIGHT = 0x200, PS_LINEHEIGHT = 0x400, PS_LEADING = 0x800, PS_CHARACTERS = 0x1000,
    PS_BORDERS = 0x2000, PS_FONT = 0x4000, PS_TABSONLY = 0x8000, PS_LINESONLY = 0x10000,
    PS_ALL = 0xFFFFFFFFu,
};
void ModifyParagraph(Document *doc, Paragraph *para, const ParaStyle *src, uint32_t mask);

// Attribute kinds of MakeNewTextStyle.
enum { TS_TOGGLE_BITS = 1, TS_TOGGLE_POSITION = 2, TS_COLOUR = 3, TS_SET_BITS = 4 };
void MakeNewTextStyle(Document *doc, TextStyle *from, int kind, uint32_t value, const char *fontName, int redraw);

// Sorts the tab stops and the column lines by position, unused entries last.
void SortTabsLines(ParaStyle *style);
