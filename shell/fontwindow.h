// fontwindow.h: the program's own font window: the document's fonts and the sizes 4 to
// 32 in two lists, with a way on to the system's font requester.
#pragma once
#include <cstdint>

struct Document;
struct List;
struct Node;
struct TFont;
struct TextAttr;

constexpr int FONT_VIEW_MOST = 65;      // names in the font list
constexpr int SIZE_VIEW_COUNT = 29;     // "4" to "32"

// Fills the list with the document's distinct font names (compared ignoring case, at most
// FONT_VIEW_MOST), each entry's font record in fonts; *count gets the number of entries.
// Returns the index of the name current, 0 when it is not there.
int MakeFontViewList(Document *doc, const char *current, List *list, Node *nodes, int *count, TFont **fonts);
// Fills the list with the sizes "4" to "32".
void MakeSizeViewList(List *list, Node *nodes);
// Runs the font window over the document for the attribute: 1 confirmed (the attribute
// holds the chosen name, flags and size), 0 cancelled or not shown, or the system
// requester's answer when the person asks for it.
int DocFontRequest(Document *doc, TextAttr *font, const char *title, const char *positive);
