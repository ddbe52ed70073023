// commands.h: the command record, the unit of work that every input becomes, the
// queue one pass of the event loop fills, and the command codes.
#pragma once
#include <cstdint>

struct Document;

enum : uint8_t { ORIGIN_UI = 1, ORIGIN_AREXX = 2 };
// Targets 3, 4 and 5 are kept for auxiliary tool windows.
enum : uint8_t { TARGET_MAIN = 1, TARGET_DOC = 2 };

struct CommandRecord {               // kind 2
    uint32_t Command;                // command code; 0 ends a list
    uint8_t Origin;                  // ORIGIN_*
    uint8_t Target;                  // TARGET_*
    Document *Doc;                   // the document of a TARGET_DOC record, else null
    uint32_t Class;                  // the window message's IDCMP class bits; 0 for ARexx
    uint16_t Code;                   // key, raw key, menu number, button; numeric argument
    uint16_t Qualifier;
    void *IAddress;                  // the message's address field (gadget, window)
    // The string argument of ARexx and rewritten records (file name, font name,
    // text), or null; it belongs to whoever made the record and lives until the
    // dispatcher returns.
    const char *Text;
    int16_t MouseX, MouseY;
    uint32_t Seconds, Micros;
};

constexpr int COMMAND_QUEUE = 104;   // slots of the queue
constexpr int PASS_COMMANDS = 100;   // records one pass may fill; the end record follows them

// The queue of the current pass, ended by a record whose Command is 0, and the
// number of its records (1 while the dispatcher runs a single given record).
extern CommandRecord commands[COMMAND_QUEUE];
extern int16_t num_commands;

// How the dispatcher treats a code.
enum CommandGroup {
    CMDGROUP_NONE,      // no command: nothing happens
    CMDGROUP_EDIT,      // editing at the cursor: needs a document, not while frames are selected
    CMDGROUP_COMMAND,   // menu, toolbar, context-menu, key and ARexx commands: the command decides
    CMDGROUP_EVENT,     // window, gadget, mouse and timer events: needs a document
};
CommandGroup CommandGroupOf(uint32_t code);

enum : uint32_t {
    CMD_BLOCK_DROP = 1001,                  // drop the marked block
    CMD_CURSOR_LEFT = 1002,                 // cursor one character left
    CMD_CURSOR_RIGHT = 1003,                // cursor one character right
    CMD_CURSOR_UP = 1004,                   // cursor one line up, to the remembered column
    CMD_CURSOR_DOWN = 1005,                 // cursor one line down, to the remembered column
    CMD_CURSOR_BOW = 1006,                  // cursor to start of word
    CMD_CURSOR_EOW = 1007,                  // cursor to end of word
    CMD_CURSOR_PAGEUP = 1008,               // cursor to the first line of the page, or of the previous one
    CMD_CURSOR_PAGEDOWN = 1009,             // cursor to first line of the next page
    CMD_CURSOR_PREVPARA = 1010,             // cursor to start of paragraph, or of the previous one when already there
    CMD_CURSOR_NEXTPARA = 1011,             // cursor to start of next paragraph
    CMD_CURSOR_BOL = 1012,                  // cursor to start of line
    CMD_CURSOR_EOL = 1013,                  // cursor to end of line
    CMD_CURSOR_BOF = 1014,                  // cursor to start of document
    CMD_CURSOR_EOF = 1015,                  // cursor to end of document
    CMD_CURSOR_BOS = 1016,                  // cursor to start of sentence
    CMD_CURSOR_EOS = 1017,                  // cursor to end of sentence
    CMD_TYPE_INSERT = 1020,                 // insert the character in Code
    CMD_INSERT_TAB = 1021,                  // insert a tab
    CMD_TYPE_OVERWRITE = 1023,              // overwrite the character under the cursor with the character in Code
    CMD_TAB_OVERWRITE = 1024,               // overwrite with a tab
    CMD_INSERT_TEXT = 1026,                 // insert the string in IAddress
    CMD_DELETE_CHAR = 1035,                 // delete character under cursor
    CMD_DELETE_BACK = 1036,                 // delete character before cursor
    CMD_DELETE_EOW = 1037,                  // delete to end of word
    CMD_DELETE_BOW = 1038,                  // delete to start of word
    CMD_DELETE_EOS = 1039,                  // delete to end of sentence
    CMD_DELETE_BOS = 1040,                  // delete to start of sentence
    CMD_DELETE_LINE = 1045,                 // delete line
    CMD_INSERT_PARAGRAPH = 1050,            // new paragraph
    CMD_INSERT_PAGEBREAK = 1051,            // page break
    CMD_NEW = 4001,                         // new document from the default template
    CMD_OPEN = 4004,                        // open a document: name from the file requester, IAddress
    CMD_IMPORT_ASCII = 4005,                // import ASCII
    CMD_IMPORT_RTF = 4006,                  // import RTF
    CMD_IMPORT_WORDWORTH = 4007,            // import WordWorth
    CMD_IMPORT_PROWRITE = 4008,             // import ProWrite
    CMD_IMPORT_QVE1X = 4009,                // import the old native format 1.x
    CMD_CLOSE = 4010,                       // close the document
    CMD_SAVE = 4013,                        // save
    CMD_SAVEAS = 4014,                      // save as
    CMD_EXPORT_ASCII = 4015,                // export plain text
    CMD_EXPORT_RTF = 4016,                  // export RTF
    CMD_EXPORT_WORDWORTH = 4017,            // export WordWorth
    CMD_EXPORT_PROWRITE = 4018,             // export ProWrite
    CMD_EXPORT_QVE1X = 4019,                // export the old native format 1.x
    CMD_DELETE_FILE = 4030,                 // delete a file
    CMD_PRINT = 4041,                       // print dialog, then print
    CMD_ZOOM_ASK = 4043,                    // zoom dialog
    CMD_MERGE = 4044,                       // mail merge
    CMD_ZOOM_NORMAL = 4045,                 // zoom 100%
    CMD_ZOOM_FITWIDTH = 4046,               // zoom fit width
    CMD_ZOOM_FITPAGE = 4047,                // zoom fit page
    CMD_ICONIFY = 4052,                     // iconify
    CMD_QUIT = 4060,                        // quit
    CMD_IMPORT_TEXT602 = 4080,              // import Text602 through the converter
    CMD_EXPORT_TEXT602 = 4081,              // export Text602 through the converter
    CMD_IMPORT_HTML = 4082,                 // import HTML through the converter
    CMD_EXPORT_HTML = 4083,                 // export HTML through the converter
    CMD_IMPORT_AMIGAGUIDE = 4084,           // import AmigaGuide through the converter
    CMD_EXPORT_AMIGAGUIDE = 4085,           // export AmigaGuide through the converter
    CMD_RECENT_1 = 4095,                    // open recent document 1
    CMD_RECENT_2 = 4096,                    // open recent document 2
    CMD_RECENT_3 = 4097,                    // open recent document 3
    CMD_RECENT_4 = 4098,                    // open recent document 4
    CMD_CUT = 4100,                         // cut block
    CMD_COPY = 4101,                        // copy block
    CMD_PASTE = 4102,                       // paste
    CMD_ERASE = 4103,                       // erase the block, or the selected objects
    CMD_UNDO = 4104,                        // undo the last edit
    CMD_SELECT_ALL = 4110,                  // select all
    CMD_CASE_LOWER = 4120,                  // block to lower case
    CMD_CASE_UPPER = 4121,                  // block to upper case
    CMD_CASE_CHANGE = 4122,                 // toggle case of block
    CMD_CASE_CAPITAL = 4123,                // capitalise each word of the block
    CMD_INSERT_PAGENUMBER = 4130,           // insert page-number field
    CMD_INSERT_PAGECOUNT = 4131,            // insert page-count field
    CMD_INSERT_DATE = 4133,                 // insert updated date field
    CMD_INSERT_TIME = 4134,                 // insert updated time field
    CMD_INSERT_SPACE = 4135,                // insert space
    CMD_INSERT_ASCII = 4136,                // insert the characters chosen in the special-character window
    CMD_INSERT_DATESTRING = 4137,           // insert the current date as text
    CMD_INSERT_TIMESTRING = 4138,           // insert the current time as text
    CMD_INSERT_HARDSPACE = 4139,            // insert hard space
    CMD_COPY_RULER = 4140,                  // copy the paragraph format of the cursor paragraph
    CMD_PASTE_RULER = 4141,                 // apply the indents and tab stops of the ruler buffer to the paragraph(s)
    CMD_INSERT_NUMBER = 4150,               // insert a paragraph-number field
    CMD_INSERT_HIERNUMBER = 4151,           // insert a hierarchical paragraph-number field
    CMD_REFORMATDOC = 4160,                 // reformat the whole document
    CMD_FINDREPLACE = 4201,                 // find/replace dialog
    CMD_FINDNEXT = 4204,                    // find next
    CMD_REPLACENEXT = 4205,                 // replace next
    CMD_GOTO = 4220,                        // go to page: page number in Code
    CMD_BOOKMARK_SET = 4221,                // set bookmark
    CMD_BOOKMARK_GOTO = 4222,               // go to bookmark
    CMD_SHOW_CURSOR = 4223,                 // show cursor
    CMD_FIND_PICTURE = 4230,                // find picture
    CMD_FONT = 4301,                        // set the font named in IAddress with the size in Code
    CMD_FONT_ASKSTYLE = 4302,               // text style dialog
    CMD_PARAGRAPH_SPACEBEFORE = 4322,       // toggle space before paragraph
    CMD_PARAGRAPH_SPACEAFTER = 4323,        // toggle space after paragraph
    CMD_PARAGRAPH_NOSPACE = 4324,           // no space before and after the paragraph
    CMD_PARAGRAPH_HEIGHTAUTO = 4325,        // automatic line height
    CMD_PARAGRAPH_HEIGHTFIXED = 4326,       // fixed line height
    CMD_PARAGRAPH_SPACEOUT = 4327,          // line spacing/leading
    CMD_COPY_FORMAT = 4341,                 // copy the paragraph format of the cursor paragraph
    CMD_PASTE_FORMAT = 4342,                // apply the format buffer to the paragraph(s)
    CMD_PARAGRAPH_LEFT = 4350,              // align left
    CMD_PARAGRAPH_RIGHT = 4351,             // align right
    CMD_PARAGRAPH_CENTER = 4352,            // centre
    CMD_PARAGRAPH_JUSTIFY = 4353,           // justify
    CMD_PARAGRAPH_SINGLELINE = 4360,        // single line spacing
    CMD_PARAGRAPH_ONEANDHALFLINE = 4361,    // 1.5 line spacing
    CMD_PARAGRAPH_DOUBLELINE = 4362,        // double line spacing
    CMD_FONT_NORMALPOS = 4370,              // normal position
    CMD_FONT_SUPERSCRIPT = 4371,            // superscript
    CMD_FONT_SUBSCRIPT = 4372,              // subscript
    CMD_FONT_PLAIN = 4380,                  // plain
    CMD_FONT_BOLD = 4381,                   // bold
    CMD_FONT_ITALIC = 4382,                 // italic
    CMD_FONT_UNDERLINE = 4383,              // underline
    CMD_FONT_ALLCAPITALS = 4384,            // all capitals
    CMD_FONT_OVERLINE = 4385,               // overline
    CMD_EDIT_HEADER = 4400,                 // edit header
    CMD_EDIT_FOOTER = 4402,                 // edit footer
    CMD_EDIT_DOCUMENT = 4404,               // leave header/footer editing, back to the document body
    CMD_SHOW_HEADER = 4410,                 // show header
    CMD_SHOW_FOOTER = 4411,                 // show footer
    CMD_HEADER_ACTIVE = 4412,               // header active
    CMD_FOOTER_ACTIVE = 4413,               // footer active
    CMD_PARAGRAPH_ASK = 4421,               // paragraph dialog
    CMD_LAYOUT = 4430,                      // margins dialog
    CMD_PAGE = 4431,                        // page dialog
    CMD_TABS = 4432,                        // tabulators dialog
    CMD_STYLESETUP = 4433,                  // named styles dialog
    CMD_CREATELIST_CONTENTS = 4434,         // create table of contents
    CMD_CREATELIST_PICTURES = 4435,         // create list of pictures
    CMD_BORDERS = 4436,                     // borders dialog
    CMD_CREATELIST_GENERAL = 4437,          // create a list of the paragraphs of one named style
    CMD_TABLEFORMAT = 4438,                 // table formatting dialog
    CMD_CHANGEHYPH = 4440,                  // hyphenation on/off
    CMD_SPELL = 4441,                       // check spelling of the text
    CMD_CHANGEWTSPELL = 4442,               // toggle spell-check while typing
    CMD_LANGUAGE_CZECH = 4443,              // spelling language Czech
    CMD_LANGUAGE_ENGLISH = 4445,            // spelling language English
    CMD_STATISTICS = 4460,                  // text statistics window
    CMD_APPLY_STYLE = 4490,                 // apply the follow-on style of the cursor paragraph's named style
    CMD_STYLE_KEY = 4491,                   // apply the named paragraph style bound to the pressed function key
    CMD_SHOW_CODES = 4500,                  // show non-printing characters
    CMD_SHOW_GUIDES = 4501,                 // show page margins
    CMD_SHOW_PICTURES = 4502,               // show pictures
    CMD_SHOW_HORIZRULER = 4503,             // horizontal ruler
    CMD_SHOW_VERTRULER = 4504,              // vertical ruler
    CMD_INSERTMODE = 4510,                  // insert/overwrite mode
    CMD_DEACTIVATEOBJ = 4513,               // active objects
    CMD_PREFS_DISPLAY = 4520,               // document display settings dialog
    CMD_PREFS_ITEMS = 4521,                 // document item formats dialog
    CMD_PREFS_TABS = 4522,                  // document default tab dialog
    CMD_PREFS_GENERAL = 4523,               // general editor settings dialog
    CMD_PREFS_LOCALE = 4524,                // locale settings dialog
    CMD_PREFS_IO = 4525,                    // file handling settings dialog
    CMD_PREFS_SCREENMODE = 4526,            // screen mode requester
    CMD_PREFS_PALETTE = 4527,               // screen colours dialog
    CMD_PREFS_SPELLER = 4528,               // speller settings dialog
    CMD_PREFS_AUTOCORRECT = 4529,           // auto-correction list dialog
    CMD_PREFS_LOAD = 4530,                  // load settings from a chosen configuration file
    CMD_PREFS_SAVE = 4531,                  // save settings
    CMD_PREFS_DEFAULT = 4532,               // built-in default settings
    CMD_PREFS_INDEX = 4540,                 // document index
    CMD_PREFS_TOOLBAR = 4541,               // toolbar settings dialog
    CMD_PREFS_NUMBERS = 4542,               // document numbering format dialog
    CMD_KEYBOARD_CZECH = 4560,              // keyboard Czech
    CMD_KEYBOARD_CZECHCAPS = 4561,          // keyboard typewriter
    CMD_KEYBOARD_AMATER = 4562,             // keyboard amateur
    CMD_KEYBOARD_SYSTEM = 4563,             // keyboard system
    CMD_MACRO_RECORD = 4600,                // start recording a macro
    CMD_MACRO_STOP = 4601,                  // stop recording a macro
    CMD_MACRO_RUN = 4602,                   // run a macro chosen in a file requester
    CMD_MACRO_1 = 4610,                     // run macro slot 1 .. 40 (with Alt: choose its file)
    CMD_MACRO_2 = 4611,
    CMD_MACRO_3 = 4612,
    CMD_MACRO_4 = 4613,
    CMD_MACRO_5 = 4614,
    CMD_MACRO_6 = 4615,
    CMD_MACRO_7 = 4616,
    CMD_MACRO_8 = 4617,
    CMD_MACRO_9 = 4618,
    CMD_MACRO_10 = 4619,
    CMD_MACRO_11 = 4620,
    CMD_MACRO_12 = 4621,
    CMD_MACRO_13 = 4622,
    CMD_MACRO_14 = 4623,
    CMD_MACRO_15 = 4624,
    CMD_MACRO_16 = 4625,
    CMD_MACRO_17 = 4626,
    CMD_MACRO_18 = 4627,
    CMD_MACRO_19 = 4628,
    CMD_MACRO_20 = 4629,
    CMD_MACRO_21 = 4630,
    CMD_MACRO_22 = 4631,
    CMD_MACRO_23 = 4632,
    CMD_MACRO_24 = 4633,
    CMD_MACRO_25 = 4634,
    CMD_MACRO_26 = 4635,
    CMD_MACRO_27 = 4636,
    CMD_MACRO_28 = 4637,
    CMD_MACRO_29 = 4638,
    CMD_MACRO_30 = 4639,
    CMD_MACRO_31 = 4640,
    CMD_MACRO_32 = 4641,
    CMD_MACRO_33 = 4642,
    CMD_MACRO_34 = 4643,
    CMD_MACRO_35 = 4644,
    CMD_MACRO_36 = 4645,
    CMD_MACRO_37 = 4646,
    CMD_MACRO_38 = 4647,
    CMD_MACRO_39 = 4648,
    CMD_MACRO_40 = 4649,
    CMD_HELP = 4700,                        // help: main help node
    CMD_ABOUT = 4701,                       // about box
    CMD_FUNCTION_KEYS = 4702,               // list of function keys
    CMD_KEY_SHORTCUTS = 4703,               // help: keyboard shortcuts node
    CMD_CONTEXT_MENU = 4704,                // context menu at the pointer
    CMD_TAB_MODE = 4805,                    // ruler mode: tab stops
    CMD_LINE_MODE = 4806,                   // ruler mode: column lines
    CMD_OBJECT_IMPORTPIC = 4900,            // import picture into a new frame
    CMD_OBJECT_CREATEOBJECT = 4901,         // create object frame
    CMD_OBJECT_INFORMATION = 4902,          // object information
    CMD_OBJECT_FORWARD = 4910,              // object forward
    CMD_OBJECT_BACKWARD = 4911,             // object backward
    CMD_OBJECT_TOFRONT = 4912,              // object to front
    CMD_OBJECT_TOBACK = 4913,               // object to back
    CMD_OBJECT_DUPLICATE = 4920,            // duplicate object
    CMD_OBJECT_RELOADPICTURES = 4930,       // reload pictures
    CMD_TICK = 12001,                       // timer tick
    CMD_NOP = 12003,                        // no operation
    CMD_ARROW_LEFT = 12010,                 // left arrow gadget pressed: autoscroll state 2
    CMD_ARROW_RIGHT = 12011,                // right arrow gadget pressed: autoscroll state 3
    CMD_ARROW_DOWN = 12012,                 // down arrow gadget pressed: autoscroll state 5
    CMD_ARROW_UP = 12013,                   // up arrow gadget pressed: autoscroll state 4
    CMD_ARROW_RELEASE = 12015,              // arrow gadget released: autoscroll state 1
    CMD_MOUSE_DOWN = 12020,                 // mouse button pressed in the window: click, drag and multi-click
    CMD_MOUSE_UP = 12021,                   // any other mouse-button message
    CMD_WINDOW_CHANGED = 12030,             // window moved or resized
    CMD_WINDOW_REFRESH = 12031,             // window needs refreshing
    CMD_WINDOW_ACTIVE = 12040,              // window activated: its document becomes the active one
    CMD_WINDOW_INACTIVE = 12041,            // window deactivated
    CMD_SCROLL_HORIZ = 12120,               // horizontal scroller moved
    CMD_SCROLL_VERT = 12121,                // vertical scroller moved
    CMD_BEEP = 12200,                       // key without function: beep
    CMD_IGNORE = 12201,                     // a raw key without function: nothing
    CMD_HELPKEY_ALT = 12300,                // Alt+Help
    CMD_HELPKEY_CTRL = 12301,               // Ctrl+Help
    CMD_HELPKEY = 12302,                    // Help key
    CMD_HELPKEY_SHIFT = 12303,              // Shift+Help
};
