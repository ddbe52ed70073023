// records.h: the typed records of the document model. Every record that lives
// in a list begins with its next and previous links; the owner holds the first
// and the last element.
#pragma once
#include <cstdint>

#include "engine/settings.h"
#include "platform/graphics.h"   // TextAttr, TextFont

struct TextFont;        // an opened system font (graphics)
struct Window;
struct RastPort;
struct Layer;
struct Layer_Info;
struct Region;
struct Gadget;
struct Menu;
struct BitMap;

struct MemoryBlock;
struct Paragraph;
struct LineNode;
struct Page;
struct TextStyle;
struct ParaStyle;
struct NamedParaStyle;
struct TFont;
struct Frame;
struct Document;

// Record kinds of the typed allocator.
enum StructureKind : uint32_t {
    KIND_COMMAND = 2, KIND_MEMORYBLOCK = 3, KIND_TFONT = 6, KIND_TEXTSTYLE = 7, KIND_PARASTYLE = 8,
    KIND_LOCATION = 9, KIND_LINENODE = 10, KIND_PARAGRAPH = 11, KIND_PAGE = 12, KIND_HEADERFOOTER = 13,
    KIND_PICTURE = 14, KIND_PREFS = 28, KIND_DOCUMENT = 29, KIND_FRAME = 34, KIND_VECTOROBJECT = 35,
    KIND_NAMEDPARASTYLE = 36, KIND_FRAMETEXTINFO = 38,
    STRUCTURE_KINDS = 40,
};

// Text bytes with a meaning of their own.
enum : uint8_t {
    CH_TAB = 9, CH_LINEEND = 10, CH_PAGEEND = 12, CH_HYPHENBREAK = 13, CH_SPACE = 32, CH_HARDSPACE = 160,
    CH_FIELD_NUMBER = 20, CH_FIELD_HIERNUMBER = 21, CH_FIELD_DATE = 22, CH_FIELD_TIME = 23,
    CH_FIELD_PAGE = 24, CH_FIELD_PAGECOUNT = 25,
};

struct MemoryBlock {                 // kind 3
    MemoryBlock *next, *prev;
    uint8_t *data;                   // from the pool, by byte count
    uint32_t size;                   // bytes of the data area
    uint32_t free;                   // unused bytes at its end
    uint32_t shift;                  // during an edit: bytes carried in or removed
    uint32_t freeAfterDelete;        // during a deletion: free count before rebalancing
    uint16_t changed;                // the current edit touched this block
    // Position bookkeeping of the edit that last touched the block: the edit's
    // number and the block's old start in that edit's coordinates.
    uint32_t editSerial;
    uint32_t editStart;
};

inline uint32_t UsedBytes(const MemoryBlock *b) { return b->size - b->free; }

// Soft-style bits of a run.
enum : uint16_t { FS_UNDERLINE = 1, FS_BOLD = 2, FS_ITALIC = 4, FS_OVERLINE = 0x4000, FS_ALLCAPS = 0x8000 };
enum : uint16_t { POS_NORMAL = 0, POS_SUPERSCRIPT = 1, POS_SUBSCRIPT = 2 };
constexpr uint32_t RUN_REMOVED = 0xFFFFFFFFu;   // start index of a run marked for removal

struct TextStyle {                   // kind 7; stored image 22 bytes
    TextStyle *next, *prev;
    uint32_t start;                  // first byte index covered in the paragraph
    TFont *font;                     // counts one use
    uint16_t softStyle;
    uint16_t position;               // POS_*
    uint16_t colour;                 // pen of the document palette
};

struct TabStop {                     // 12 bytes, ten in every paragraph style
    MUNIT tabPos;                    // from the left margin
    uint16_t tabKind;                // 0 unused, 1 left, 2 right, 3 centre, 4 decimal
    MUNIT linePos;                   // column line, from the left margin
    int16_t lineWidth;               // -1 unused, else half points
};

enum : uint32_t { ALIGN_CENTRE = 1, ALIGN_JUSTIFY = 2, ALIGN_LEFT = 3, ALIGN_RIGHT = 4 };
enum : uint16_t { BORDER_ON = 1, BORDER_THICKER = 2, BORDER_NOJOIN = 4, BORDER_MIRROR = 8, BORDER_DISTLINES = 0x10 };

struct ParaStyle {                   // kind 8; stored image 232 bytes
    ParaStyle *next, *prev;
    MUNIT firstIndent, leftIndent, rightIndent;
    TabStop tabs[10];
    uint8_t reserved[24];
    uint32_t alignment;              // ALIGN_*
    uint32_t spacing;                // 0 single, 1 one and a half, 2 double
    uint16_t spaceBefore, spaceAfter;   // 0 none, 1..4 line heights, else MUNIT
    uint16_t hyphenate;
    uint16_t fixedHeight;
    MUNIT lineHeight;
    MUNIT leading;
    TextStyle defaultRun;            // links and start unused
    int16_t border[4];               // top, bottom, left, right: -1 none, else half points
    int16_t borderDistance;
    uint16_t borderFlags;            // BORDER_*
    uint32_t borderSpare;
    uint32_t useCount;
    uint16_t spare;
};

struct ContentsNumbering {           // 24 bytes inside a named style
    uint16_t level;                  // contents level, 0 none
    uint16_t listRole;               // 0 none, 1 title, 2..5 entries of levels 1..4
    NamedParaStyle *following;       // in files its 1-based number, 0 none
    uint32_t followingNumber;        // the number as read, until resolved
    NumberFormat format;             // own numbering format
    uint16_t ownNumbering;
};

struct NamedParaStyle {              // kind 36; stored image 310 bytes
    NamedParaStyle *next, *prev;
    char name[32];
    ParaStyle style;                 // counts one use of its default run's font
    uint16_t takesFormat, takesChars, takesTabs, takesBorders;
    ContentsNumbering contents;
    uint16_t fontOnly;
    uint32_t key;                    // (key 1..10) x 65536 + qualifier bits 1 shift, 2 ctrl, 4 alt
};

struct TFont {                       // kind 6; stored image 1114 bytes
    TFont *next, *prev;              // prev always null in the index-font chain
    TextAttr desc;                   // desc.name points at name
    char name[32];
    TextFont *screenFont;
    uint32_t useCount;               // index fonts: used mark 0 or 1
    uint16_t unused56;
    TextFont *scaledFont;
    TextFont *savedFont;             // the screen font while a printer font replaces it
    int16_t screenWidths[256];       // pixels at 100 %
    int16_t formatWidths[256];       // format units
    uint16_t formatCharWidth, formatHeight, formatBaseline;
    uint16_t screenHeight, screenBaseline, screenWidth;
    uint16_t scaledHeight, scaledBaseline, scaledWidth;
    uint16_t savedHeight, savedBaseline, savedWidth;
};

struct Location {                    // 40 bytes stored; always embedded
    Location *link;                  // chain of further locations
    MemoryBlock *block;
    Paragraph *para;
    Page *page;
    TextStyle *run;
    LineNode *line;
    uint32_t offset;                 // of the byte in the block
    int32_t lineY;                   // top of the line in its page, below its space above
    int32_t paraY;                   // from the paragraph's top to the line's top
    uint32_t index;                  // of the byte in its paragraph
};

enum { LOC_CURSOR, LOC_LINESTART, LOC_BOOKMARK, LOC_BLOCKSTART, LOC_BLOCKEND, LOC_FIRSTVISIBLE, LOC_LASTVISIBLE,
       DOC_LOCATIONS };

struct Paragraph {                   // kind 11
    Paragraph *next, *prev;
    MemoryBlock *firstBlock, *lastBlock;
    uint32_t firstOffset, lastOffset;
    uint32_t length;                 // including the end byte and soft breaks
    uint32_t lineCount;
    ParaStyle *style;                // counts one use
    TextStyle *firstRun, *lastRun;
    uint32_t top;                    // continuous y of its top
    LineNode *firstLine, *lastLine;
    uint16_t changed;
    NamedParaStyle *named;
    uint32_t numberStamp;            // the numbering its number fields were measured with, 0 none
};

struct LineNode {                    // kind 10
    LineNode *next, *prev;
    MUNIT leftOffset;                // from the working layout's left margin
    MUNIT height;
    MUNIT usableWidth;
    MUNIT baseline;                  // from the line's top
    int32_t measuredWidth;           // format units, -1 unknown
    uint16_t stretchSpaces;
};

struct Page {                        // kind 12
    Page *next, *prev;
    Paragraph *firstPara, *lastPara;
    LineNode *firstLine, *lastLine;
    MUNIT firstLineY, lastLineY;     // from the page's top edge
    uint32_t number;
    uint16_t forcedBreak;
    Frame *firstFrame, *lastFrame;
};

// A frame on a page; its geometry and content belong to the page objects.
struct Frame {                       // kind 34
    Frame *next, *prev;
    MUNIT x, y, width, height;       // from the page's top-left corner
    MUNIT distance;                  // between the frame and the text beside it
    uint16_t flow;                   // 0 none, 1 text on the left, 2 on the right, 3 no text beside, 4 automatic
    Paragraph *anchor;               // the paragraph it is anchored to, or null
    uint16_t contentKind;            // 0 empty, 1 picture, 2 vector shape
    void *content;
    struct FrameTextInfo *caption;   // null when none
};

struct FrameTextInfo {               // kind 38: a frame's caption
    MUNIT height;                    // of the caption band (not used when centred)
    char text[516];                  // byte 182 ends a line
    TextStyle style;                 // font (counted), style bits, position; colour: 0 black, 1 line, 2 fill
    uint16_t align;                  // 0 left, 1 centre, 2 right, 3 justified
    uint16_t placement;              // 0 band at the top, 1 centred over the frame, 2 band at the bottom
};

struct HeaderFooterSet {             // kind 13, twice in every document
    uint16_t exists;
    uint16_t switchedOn;
    MemoryBlock *firstBlock, *lastBlock;
    Paragraph *firstPara, *lastPara;
    Page *firstPage, *lastPage;
    LineNode *firstLine, *lastLine;
    PageLayout layout;
    Location locs[5];                // counterparts of document locations 0, 1, 2, 5, 6
    uint32_t pageCount;
    uint32_t spare;
    uint32_t currentPage;
    uint16_t spareFlag;
    TextStyle *pending;
};

struct UndoInfo {
    uint16_t kind;                   // 0 nothing to undo
    uint16_t unit;                   // private clipboard unit 200..207
    Location rangeStart, rangeEnd;
    uint16_t blockFlag;
    ParaStyle savedStyle;
    NamedParaStyle *savedNamed;
    Location position;
    uint16_t writeFailed;            // the unit kept an older clip: the edit records no step
};

// Blocks touched by the last edit: their change marks are the only ones set,
// so the next edit clears just these instead of walking the whole chain.
constexpr int EDIT_MARKS = 16;

struct Document {                    // kind 29
    char directory[640];
    char fileName[112];
    uint32_t created;
    uint32_t saved;
    MemoryBlock *firstBlock, *lastBlock;
    Paragraph *firstPara, *lastPara;
    Page *firstPage, *lastPage;
    LineNode *firstLine, *lastLine;
    HeaderFooterSet header;
    HeaderFooterSet footer;
    ParaStyle *firstStyle, *lastStyle;
    TFont *firstFont, *lastFont;
    PageSize pageSize;
    PageLayout layout;
    PageLayout workLayout;
    Location locs[DOC_LOCATIONS];
    uint16_t rulerMode;
    uint32_t pageCount;
    uint32_t spare;
    uint32_t currentPage;
    uint16_t active;
    uint16_t editingHF;
    uint16_t editingHeader;
    uint16_t blockMarked;
    uint16_t objectsSelected;
    uint16_t untouched;
    uint16_t modified;
    uint16_t spareFlags[3];          // the third is exchanged with the text sets
    TextStyle *pending;

    struct {                         // the document window
        int16_t left, top, width, height;
        uint16_t number;             // 1..8
        struct Screen *screen;
        Window *window;
        RastPort *rport;
        Layer *layer;
        struct MsgPort *port;
        Region *region;
        Gadget *gadgets;
        void *toolbar;
        void *gadgetBlock;           // the window's gadget records (AllocVec)
        void *scrollerBlock;         // the two scrollers' state records (AllocVec)
        Menu *menuStrip;
    } win;

    struct {                         // the view of the page
        MUNIT scrollX, scrollY;
        MUNIT viewWidth, viewHeight;   // the largest view held to the page
        MUNIT maxViewWidth, maxViewHeight;   // the view box in MUNIT
        int16_t inner[4], view[4], page[4];   // boxes in pixels: x, y, width, height
        uint16_t cursorShown;        // the cursor counts as shown
        uint16_t cursorValid;        // the position below is the cursor's
        uint16_t cursorOn;           // the cursor is switched on
        int16_t cursorX, cursorTop, cursorBottom;
        uint16_t cursorDrawn;        // the shown cursor's bar is on the window, over these rows
        int16_t cursorBarTop, cursorBarBottom;
        uint32_t ticks;              // the cursor's blink ticks
        uint32_t idleTicks;          // ticks since a line was last drawn
        uint16_t keyIdleTicks;       // ticks since the last typing or deletion, 0..8
        uint16_t frameIdleTicks;     // idle ticks towards placing the anchored frames again
        uint16_t autosaveTicks;      // ticks of this window towards the next autosave check
        int16_t lowerArea[4];        // strip below the last line drawn: x, y, width, height
    } view;

    ViewOptions viewOptions;
    DisplaySettings display;
    ItemFormats items;
    TabSettings tabs;
    ColorEntry palette[258];
    uint32_t measure;                // 1 centimetres, 2 inches
    uint16_t rulerMajor, rulerMinor; // MUNIT
    uint16_t zoom;                   // percent
    uint16_t zoomHRes, zoomVRes;
    char fieldTexts[4][50];          // date, time, page number, page count
    char softHyphen[4];
    uint16_t hyphenation;

    struct {                         // drawing and formatting
        uint16_t drawingHF;          // 1 the header, 2 the footer is being drawn: its set holds the body's pages
        uint16_t batch;              // keep cursor, scroll position and screen untouched
        uint16_t splitReformat;
        uint16_t restart;
        uint16_t startedEarly;       // the first line to format was taken one line early
        uint16_t keepLineStart;
        uint16_t lineDrawFlag;       // the clear-band switch: 0 while lines are drawn over a cleared view
        uint16_t fromFormatter;      // the formatter draws: the cursor only on the line it names
        uint16_t clockHeld;          // fieldClock holds a reading
        uint32_t fieldClock;         // the clock reading date and time fields show, seconds
        uint32_t paragraphEdits;     // paragraphs added, removed or restyled: numbers may have moved
        uint32_t numbersChecked;     // paragraphEdits when renumbered paragraphs were last broken again
        uint16_t numbersMeasured;    // a number field was ever measured: renumbering can change a width
        int16_t clearBox[4];
        // Typing leaves the pages after this one to be placed later (0: every pass places all it moves).
        uint32_t deferAfterPage;
        // The first paragraph a deferring pass left where it was, and the page of the line placed before it;
        // from there on tops and pages are those of an earlier layout. Null when every page is placed.
        Paragraph *waitingPara;
        Page *waitingPage;
        uint32_t waitingTop;         // where the waiting paragraph goes; it keeps its old top meanwhile
    } fmt;

    struct {                         // the marked block
        uint16_t cursorHidden;
        int16_t movingEnd;
        Location anchor;
    } block;

    struct {                         // a print job
        uint16_t job;                // set for the whole print job
        uint16_t printing;           // set while a page is drawn into the printer's band
        uint16_t screenColours;      // print in the screen's colours
        uint8_t backgroundPen, textPen;
        BitMap *bandBitMap;
        Layer_Info *bandLayerInfo;
        Layer *bandLayer;
    } print;

    Paragraph *awaitingRedraw;
    uint16_t handlesShown;
    Page *pagesWaiting;
    NamedParaStyle *firstNamed, *lastNamed;
    char title[106];
    uint16_t framesInactive;
    IndexSettings indexSettings;
    TFont *indexFonts;
    NumberFormat numberFormat;
    UndoInfo undo;
    void *macroFile;
    uint16_t macroState;

    MemoryBlock *editMarks[EDIT_MARKS];
    int16_t editMarkCount;           // -1: more than fit, clear the whole chain
};
