// prefs.h: the preferences record. Prefs holds the settings in force, OldPrefs
// the settings before the current change, PrefsDefaults the built-in image.
// The stored image is 11170 bytes, big-endian, the blocks in the order below.
#pragma once
#include <cstdint>

#include "engine/records.h"

struct GeneralPrefs {               // 90 bytes
    uint16_t BlinkTicks;
    uint16_t HelpInMemory;
    char HelpFileName[32];
    uint16_t CzechCaseRule;         // upper-case accented letters carry bit 0x20
    uint16_t SpellerAtStart;
    uint16_t CloseWorkbench;
    uint16_t QuickBlockDelete;
    char ScreenFontName[32];
    uint16_t ScreenFontSize;
    uint16_t CursorKeyScheme;
    uint16_t OwnFontWindow;
    uint16_t UseDataTypes;
    uint16_t ContextMenuStyle;
    uint16_t SaveGfxMemory;
    uint16_t UndoActive;
};

struct LocalePrefs {                // 72 bytes
    uint16_t FollowLocale;
    char LanguageName[32];
    uint16_t CountrySwitch;         // stored, read by no operation
    char CountryName[32];           // stored, read by no operation
    uint32_t ClipCodePage;
};

struct FilePrefs {                  // 668 bytes
    uint16_t SaveIcons;
    uint16_t BackupOn;
    uint16_t TempInT;
    uint8_t reserved[642];
    uint16_t AutoSaveOn;
    uint16_t AutoSaveMinutes;
    uint16_t SavePictures;
    uint16_t Rtf8Bit;
    uint32_t RtfSizeFactor;         // x 10000
    uint32_t ImportCodePage;        // 8: ask at each import
    uint32_t ExportCodePage;
};

struct ScreenMode {                 // 18 bytes
    uint32_t DisplayID;
    uint32_t DisplayWidth;
    uint32_t DisplayHeight;
    uint16_t DisplayDepth;
    uint16_t OverscanType;
    uint16_t AutoScroll;
};

struct SpellerPrefs {               // 58 bytes
    uint16_t checkWhileTyping;
    uint16_t releaseAfterUse;
    uint16_t suggestAuto;
    uint16_t suggestSpeed;
    uint16_t repeatedIsError;
    uint16_t digitsIsError;
    uint16_t oneLetterIsError;
    uint16_t hyphenation;           // taken by new documents
    uint16_t hyphenByDictionary;
    uint32_t engineMemory;
    uint16_t hyphenMinChars;
    uint16_t markPen;
    uint8_t reserved[32];
};

struct PrintSettings {              // 106 bytes
    char driverName[30];
    uint16_t reserved30;
    uint16_t initPrinter;
    uint16_t mode;                  // 0 characters, 1 graphics
    uint16_t draft;
    uint16_t manualFeed;
    uint16_t pages;                 // 1 all, 2 even, 3 odd
    uint16_t rangeOn;
    uint32_t firstPage, lastPage;
    uint16_t copies;
    uint16_t frontToBack;
    uint16_t oddFirst;
    uint16_t collate;
    uint16_t formFeed;
    uint16_t printPictures;
    uint16_t shading;
    uint16_t threshold;
    uint8_t dithering;
    uint8_t density;
    uint16_t smoothing;
    uint16_t mirror;
    MUNIT borderLeft, borderRight, borderTop, borderBottom;
    uint32_t codePage;
    uint32_t symbolSet;
    uint16_t directPrint;
    uint16_t linesPerInch;
    uint32_t reserved102;
};

struct RequesterBox {               // 8 bytes
    int16_t left, top, width, height;
};

struct ToolBarPrefs {               // 318 bytes
    uint16_t count;                 // entries in use
    uint16_t gadgetCount;           // written by the toolbar builder
    int16_t entries[84];            // gadget slot 1..69, -1 wide gap, -2 narrow gap
    int16_t slotMap[71];            // list index of each gadget slot, -1 absent
    uint8_t zero[4];
};

constexpr int MACRO_SLOTS = 40, MACRO_PATH_BYTES = 82;
constexpr int AUTOCORRECT_SLOTS = 41, AUTOCORRECT_BYTES = 54;
constexpr int PALETTE_ENTRIES = 258;

struct PrefsRecord {
    ViewOptions viewOptions;
    uint32_t KeyboardLayout;        // 0 Czech, 1 typewriter, 2 amateur, 3 the system's
    TFont DefaultFont;              // only size, style, flags and name are stored
    ParaStyle DefaultParaStyle;
    PageLayout pageLayout;
    PageSize pageSize;
    DisplaySettings display;
    ItemFormats items;
    TabSettings tabs;
    GeneralPrefs general;
    LocalePrefs locale;
    FilePrefs file;
    ScreenMode screenMode;
    ColorEntry ScreenPalette[PALETTE_ENTRIES];
    SpellerPrefs speller;
    char MacroPaths[MACRO_SLOTS][MACRO_PATH_BYTES];
    PrintSettings print;
    RequesterBox RequesterBoxes[3];  // file, font, screen mode
    char LastDrawer[642];
    char LastPattern[66];
    char AutoCorrectList[AUTOCORRECT_SLOTS][AUTOCORRECT_BYTES];
    uint16_t AutoCorrectOn;
    IndexSettings indexSettings;
    ToolBarPrefs toolbar;
    NumberFormat numberFormat;
    int16_t FillTextPen;
};

constexpr uint32_t PREFS_BYTES = 11170;
enum : uint32_t {
    GENERALPREFS_BYTES = 90, LOCALEPREFS_BYTES = 72, FILEPREFS_BYTES = 668, SCREENMODE_BYTES = 18,
    SPELLERPREFS_BYTES = 58, PRINTSETTINGS_BYTES = 106, REQUESTERBOX_BYTES = 8, TOOLBARPREFS_BYTES = 318,
};

// Font sizes the font requester offers, and the longest texts the name fields keep.
constexpr uint16_t kMinFontSize = 4, kMaxFontSize = 320;
constexpr uint32_t kLastDrawerChars = 640, kLastPatternChars = 64, kFontNameChars = 30;

extern PrefsRecord Prefs, OldPrefs;

// A paragraph style held to what the paragraph, line-height and leading dialogs allow on
// the page and layout given; for styles read from files as well as the preferences.
void LimitParaStyle(ParaStyle &s, const PageSize &page, const PageLayout &layout, uint16_t vres);
extern const PrefsRecord &PrefsDefaults;

// The stored image, and reading it back with the limits the dialogs apply.
void PutPrefs(ByteWriter &w, const PrefsRecord &p);
bool GetPrefs(ByteReader &r, PrefsRecord &p);   // false: short image, p unchanged

// Codecs of the blocks that only the preferences hold. Each Get returns false
// when the image is short, the block then unchanged; limits are GetPrefs' part.
void PutGeneralPrefs(ByteWriter &w, const GeneralPrefs &g);
bool GetGeneralPrefs(ByteReader &r, GeneralPrefs &g);
void PutLocalePrefs(ByteWriter &w, const LocalePrefs &l);
bool GetLocalePrefs(ByteReader &r, LocalePrefs &l);
void PutFilePrefs(ByteWriter &w, const FilePrefs &f);
bool GetFilePrefs(ByteReader &r, FilePrefs &f);
void PutScreenMode(ByteWriter &w, const ScreenMode &m);
bool GetScreenMode(ByteReader &r, ScreenMode &m);
void PutSpellerPrefs(ByteWriter &w, const SpellerPrefs &s);
bool GetSpellerPrefs(ByteReader &r, SpellerPrefs &s);
void PutPrintSettings(ByteWriter &w, const PrintSettings &p);
bool GetPrintSettings(ByteReader &r, PrintSettings &p);
void PutRequesterBox(ByteWriter &w, const RequesterBox &b);
bool GetRequesterBox(ByteReader &r, RequesterBox &b);
void PutToolBarPrefs(ByteWriter &w, const ToolBarPrefs &t);
bool GetToolBarPrefs(ByteReader &r, ToolBarPrefs &t);
