// viewhooks.h: what the document model and its layout ask of the layers above them: the
// view that shows a document, the window system's requesters and pointer, the menus, the
// macro recorder, the dialog texts and the clipboard. The program fills the table at
// start-up (InstallViewHooks) and tests with recorders; an entry left alone does nothing,
// so the engine does its own work and shows nothing.
#pragma once
#include <cstdint>

struct Document;
struct Frame;
struct Locale;
struct TFont;
struct Location;
struct Window;
struct MemoryBlock;

struct ViewHooks {
    // The view rebuilt after reformatting that did not draw as it went: scrolled to the
    // cursor's line, rulers, background and every visible line drawn again.
    void (*redrawAfterFormat)(Document *doc, int makeVisible) = nullptr;
    // Drawing as the formatter goes. A pass that draws begins: the view notes what it
    // shows now. Each line the pass places anew (broken again or moved), at its final
    // page and y: drawn at once when it shows and draw is set; with draw 0 it waits for
    // the undrawn area's redraw. The pass ended: the view draws what the edit left below
    // the lines drawn, unless the document's drawing waits for its undrawn area.
    void (*beginDrawing)(Document *doc) = [](Document *) {};
    void (*drawPlacedLine)(Document *doc, Location *line, int draw) = [](Document *, Location *, int) {};
    void (*endDrawing)(Document *doc) = [](Document *) {};
    // Reformatting from the line before loc, through the block with throughBlock.
    int (*reformatFromLineBefore)(Document *doc, const Location *loc, int throughBlock) =
        [](Document *, const Location *, int) { return 1; };

    // The fonts: a font record's face opened (or the document's record of the same font
    // returned), closed, and the index fonts no run uses marked.
    TFont *(*openDocFont)(Document *doc, TFont *font, int priv) = [](Document *, TFont *, int) -> TFont * {
        return nullptr;
    };
    void (*closeDocFont)(TFont *font) = [](TFont *) {};
    void (*markUnusedIndexFonts)(Document *doc) = [](Document *) {};

    // The view.
    void (*eraseCursor)(Document *doc) = [](Document *) {};
    void (*drawSymbols)(Document *doc) = [](Document *) {};
    void (*makeCursorVisible)(Document *doc, int32_t menuGroups, int32_t toolbarGroups, int redrawMarkers) =
        [](Document *, int32_t, int32_t, int) {};
    void (*redrawVisibleClip)(Document *doc, Location *from, Location *to, int left, int right, int draw,
                              int clearBelow) = [](Document *, Location *, Location *, int, int, int, int) {};
    int (*drawLine)(Document *doc, Location *loc, int32_t width, int32_t *tabs, int32_t spaces, int16_t leftLimit,
                    int16_t rightLimit, int blockMarked, int draw, int cursorHere, int clearBelow, int clearSides,
                    int force) = [](Document *, Location *, int32_t, int32_t *, int32_t, int16_t, int16_t, int, int,
                                    int, int, int, int) { return 0; };
    void (*disposeFrameContent)(Document *doc, Frame *frame) = [](Document *, Frame *) {};

    // Requesters, the pointer and the menus.
    void (*alertMessage)(const char *line1, const char *line2) = [](const char *, const char *) {};
    void (*information2)(Document *doc, const char *body) = [](Document *, const char *) {};
    void (*beepEditor)() = [] {};
    void (*changePointer)(Window *window, void *key, const char *title, int busy, int block) =
        [](Window *, void *, const char *, int, int) {};
    void (*redrawMenus)(Document *doc, int32_t mask) = [](Document *, int32_t) {};
    void (*redrawGadgets)(Document *doc, int32_t mask) = [](Document *, int32_t) {};
    void (*refitToolbar)(Document *doc) = [](Document *) {};

    // The macro recorder, the dialog texts and the clipboard.
    void (*stopMacroRecord)(Document *doc) = [](Document *) {};
    int (*setupLocale)(int useSystemLanguage, Locale *locale, const char *catalogName, const char *builtInLanguage,
                       const char *language, uint32_t version) =
        [](int, Locale *, const char *, const char *, const char *, uint32_t) { return 1; };
    void (*writeEmptyClip)(uint16_t unit) = [](uint16_t) {};
    // The undo step: the marked block written to the document's unit (1 when written), the
    // unit's clip inserted at the cursor (1, 0 after an error).
    int (*blockToClip)(Document *doc, int privateUnit) = [](Document *, int) { return 0; };
    int (*clipToText)(Document *doc, int32_t *paragraphs, int privateUnit) =
        [](Document *, int32_t *, int) { return 0; };
    // Undoing edits the text: deletion between locations, both included; a raw position made a
    // full location (0 when no paragraph holds it), looked for from near's paragraph, which
    // lies at or before it, or with near null from the text's start; the marked block dropped.
    int (*deleteDataLoc)(Document *doc, Location *start, Location *end, int reformat, int redraw, int option) =
        [](Document *, Location *, Location *, int, int, int) { return 0; };
    int (*blockToLocation)(Document *doc, Location *loc, MemoryBlock *block, uint32_t offset, const Location *near) =
        [](Document *, Location *, MemoryBlock *, uint32_t, const Location *) { return 0; };
    void (*unmarkBlock)(Document *doc, int toStart) = [](Document *, int) {};
    // The cursor made whole again from its block and offset after an edit, its line start
    // recomputed; 0 when no paragraph holds the position.
    int (*rebuildCursor)(Document *doc) = [](Document *) { return 0; };
};
extern ViewHooks viewHooks;
