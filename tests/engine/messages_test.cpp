/*
 * Checks the program's message texts: the built-in table as GS returns it, and what
 * SetupEditorLocale makes of it when a translated catalog is present. The first tests compare the
 * table with expected texts, its number order and the code page tables. The fixture's tests then
 * write a catalog or choose a language in Prefs, call SetupEditorLocale, and read the outcome
 * through GS, Language, Country, Prefs, the font globals and stderr. FreeLocale brings the
 * built-in texts back, so loops that try several catalogs call it after each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "dialogs/guitexts.h"
#include "engine/codepage_messages.h"
#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/viewhooks.h"
#include "platform/codepage.h"
#include "platform/locale.h"
#include "platform/standin.h"
#include "shell/startup.h"
#include "tests/platform/catalog_files.h"

// These texts are UTF-8, while GS returns code page bytes, so the two can be compared only after a
// conversion. The array is declared without a size, which is why its count comes separately.
extern const MessageData builtin_texts[];
extern const int builtin_text_count;

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

std::string Utf8(const char *bytes) { return CodePageToUtf8(bytes); }
// Counts line ends, so a warning printed as one line counts as one.
int Lines(const std::string &text) { return int(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST(Messages, GSGivesTheBuiltInTexts) {
    struct Case { uint32_t number; const char *text; };
    const Case cases[] = {
        {1, "Dobrá"},
        {3, "Ano|Ne|Zrušit"},
        {13, "Bezejmenný"},
        {15, "~(#?.(info|bak))"},
        {51, "Velice malo volne pameti, editor nemuze korektne pracovat!"},
        {104, "Nelze nastavit požadovanou klávesnici\n(program pro nastavení klávesnice\nnebyl nalezen)."},
        {122, "Není dostatek paměti pro\nvytvoření hlavičky (patičky)"},
        {123, "Neni dostatek pameti pro provedeni pozadovaneho prikazu a formatovani."},
        {124, "Ulozte co nejdrive vas dokument a ukoncete praci s editorem."},
        {1125, "Styl §"},
        {1606, "Makro 1"},
        {1645, "Makro 40"},
        {2000, "Strana %u z %u"},
        {2128, "Kameničtí|KOI8|KOI8 PgS|Latin2|PBX|E2|Win EE|Mac CE"},
        {2315, "V jakém režimu dělení slov si přejete pracovat?"},
        {2524, "F1|F2|F3|F4|F5|F6|F7|F8|F9|F10|Žádná"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Utf8(GS(c.number)), c.text) << c.number;
    }
    // Numbers the table does not hold, below, between and above its entries.
    for (uint32_t missing : {0u, 4u, 1058u, 3041u, 0xFFFFFFFFu}) EXPECT_STREQ(GS(missing), "") << missing;
}

TEST(Messages, TheTableHolds515NumbersInAscendingOrder) {
    InitMessages();
    ASSERT_EQ(MainAppString.size(), size_t(MAIN_APP_STRINGS));
    EXPECT_EQ(MainAppString.front().number, 1u);
    EXPECT_EQ(MainAppString.back().number, 3040u);
    // Strictly ascending numbers also rule out duplicates, which the set built further down could
    // not show.
    for (size_t i = 1; i < MainAppString.size(); i++)
        EXPECT_LT(MainAppString[i - 1].number, MainAppString[i].number) << "entry " << i;

    // Every number lies in one of the ranges the program uses.
    const uint32_t ranges[][2] = {{1, 3},       {10, 18},     {50, 68},     {80, 85},     {100, 105},
                                  {120, 126},   {150, 154},   {200, 212},   {220, 223},   {250, 251},
                                  {1000, 1004}, {1050, 1541}, {1600, 1655}, {2000, 2008}, {2100, 2159},
                                  {2200, 2214}, {2300, 2327}, {2400, 2419}, {2500, 2529}, {3000, 3040}};
    for (const AppMessage &m : MainAppString) {
        bool inside = false;
        // Both ends of a range belong to it, so {250, 251} admits exactly two numbers.
        for (const auto &r : ranges) inside |= m.number >= r[0] && m.number <= r[1];
        EXPECT_TRUE(inside) << m.number;
    }

    // The byte tables are the code pages' as they stand, one for every table number.
    std::set<uint32_t> numbers;
    for (const AppMessage &m : MainAppString) numbers.insert(m.number);
    for (uint32_t n = 3000; n <= 3040; n++) EXPECT_EQ(numbers.count(n), 1u) << n;
    EXPECT_EQ(numbers.count(2159), 1u);
    // The string comparisons stop at the first zero byte, so a table that begins with zero reads
    // as an empty text here.
    EXPECT_STREQ(GS(3000), "\x02");
    EXPECT_STREQ(GS(3040), "");
    EXPECT_STREQ(GS(3010), "");
    for (int i = 0; i < codepage_message_count; i++)
        EXPECT_STREQ(GS(codepage_messages[i].number), codepage_messages[i].bytes) << codepage_messages[i].number;
}

TEST(Messages, EveryBuiltInTextHasItsCharactersInTheCodePage) {
    for (int i = 0; i < builtin_text_count; i++) {
        // Starts at -1 so that the 0 expected below must have been stored by the conversion and
        // cannot be left over from the initial value.
        int unmapped = -1;
        std::string bytes = Utf8ToCodePage(builtin_texts[i].bytes, &unmapped);
        EXPECT_EQ(unmapped, 0) << builtin_texts[i].number;
        EXPECT_EQ(bytes, GS(builtin_texts[i].number)) << builtin_texts[i].number;
    }
}

// SetupEditorLocale over a program drawer of the test's, with the preferences, fonts
// and recorded calls put back afterwards.
class EditorLocale : public TempDrawer {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so its drawer exists for as long as
        // the locale may be using it.
        TempDrawer::SetUp();
        saved_ = Prefs;
        savedTopaz_ = topaz;
        savedQvt_ = qvttopaz;
        // The font names are arrays, which assignment cannot copy; saving the TextAttr records
        // alone would not keep the characters.
        std::memcpy(topazName_, topazname, sizeof topazName_);
        std::memcpy(qvtName_, qvttopazname, sizeof qvtName_);
        // Starting from the defaults keeps a test independent of what earlier ones left in Prefs;
        // tests that need another language call Choose again.
        Prefs = PrefsDefaults;
        Choose(0, "deutsch");
        StartRecordingCalls();
        // The GUI texts' localisation is seen through its call, then done as the program does it.
        realSetupLocale_ = viewHooks.setupLocale;
        // The replacement captures nothing and reaches the real function through a static member.
        // It records the arguments as one line, for example "SetupLocale 0 locale
        // QVEditor_GUI.catalog čeština deutsch 2", and then passes them on unchanged. Null strings
        // are recorded as empty, because appending a null pointer to a std::string is undefined.
        viewHooks.setupLocale = [](int follow, Locale *locale, const char *name, const char *builtIn,
                                   const char *language, uint32_t version) {
            RecordCall("SetupLocale " + std::to_string(follow) + (locale ? " locale " : " nolocale ") +
                       (name ? name : "") + " " + CodePageToUtf8(builtIn ? builtIn : "") + " " +
                       CodePageToUtf8(language ? language : "") + " " + std::to_string(version));
            return realSetupLocale_(follow, locale, name, builtIn, language, version);
        };
    }
    void TearDown() override
    {
        viewHooks.setupLocale = realSetupLocale_;
        StopRecordingCalls();
        // Drops the catalog of a test that did not free it, so its texts do not reach the next
        // test. LocaleAvail is simply set to 1, not restored from a saved value.
        FreeLocale();
        LocaleAvail = 1;
        Prefs = saved_;
        topaz = savedTopaz_;
        qvttopaz = savedQvt_;
        std::memcpy(topazname, topazName_, sizeof topazName_);
        std::memcpy(qvttopazname, qvtName_, sizeof qvtName_);
        TempDrawer::TearDown();
    }
    // Language is given in code page bytes and must be shorter than LanguageName. The field is
    // cleared first, so a shorter name leaves no tail of the previous one and ends in a zero.
    void Choose(int follow, const std::string &language)
    {
        Prefs.locale.FollowLocale = uint16_t(follow);
        std::memset(Prefs.locale.LanguageName, 0, sizeof Prefs.locale.LanguageName);
        std::memcpy(Prefs.locale.LanguageName, language.data(), language.size());
    }
    std::string GuiCall()
    {
        // rfind with position 0 is a test for the prefix. The first matching call is returned, or
        // an empty string if the hook was not reached, which then fails the comparison in the
        // test.
        for (const std::string &call : RecordedCalls())
            if (call.rfind("SetupLocale", 0) == 0) return call;
        return "";
    }

    // Static so that the captureless lambda in SetUp can use it without an object.
    static inline decltype(ViewHooks::setupLocale) realSetupLocale_ = nullptr;
    PrefsRecord saved_;
    TextAttr savedTopaz_, savedQvt_;
    char topazName_[FONT_NAME_BYTES], qvtName_[FONT_NAME_BYTES];
};

TEST_F(EditorLocale, TheChosenLanguagesCatalogReplacesTheTextsUntilFreed) {
    // The entries cover the different outcomes: 1, 2000 and 13 replace their texts, 223 is refused
    // because it has %s where the built-in text has %d, and 9999 matches no entry of the table.
    // The single line on stderr belongs to 223, so the unknown number passes without a warning.
    WriteCatalog("deutsch", CatalogImage({{1, "Gut"},
                                          {2000, "Seite %u von %u"},
                                          {223, "Seite %s"},          // conversions differ: refused
                                          {13, "Unbenannt"},
                                          {9999, "kein Text des Programms"}}));
    CaptureStderr();
    EXPECT_EQ(SetupEditorLocale(), 1);
    std::string err = GetCapturedStderr();
    ASSERT_NE(Language, nullptr);
    EXPECT_NE(Country, nullptr);
    EXPECT_STREQ(GS(1), "Gut");
    EXPECT_STREQ(GS(2000), "Seite %u von %u");
    EXPECT_STREQ(GS(13), "Unbenannt");
    EXPECT_EQ(Utf8(GS(223)), "Bylo provedeno %d nahrazení");
    EXPECT_EQ(Utf8(GS(3)), "Ano|Ne|Zrušit");   // not in the catalog
    EXPECT_EQ(Lines(err), 1) << err;
    EXPECT_NE(err.find("223"), std::string::npos) << err;
    // The last number is 2 here, where a catalog is open, and 32752 in the tests below that check
    // this call with Language null.
    EXPECT_EQ(GuiCall(), "SetupLocale 0 locale QVEditor_GUI.catalog čeština deutsch 2");

    FreeLocale();
    EXPECT_EQ(Language, nullptr);
    EXPECT_EQ(Country, nullptr);
    EXPECT_EQ(Utf8(GS(1)), "Dobrá");
    EXPECT_EQ(Utf8(GS(13)), "Bezejmenný");
}

TEST_F(EditorLocale, FollowingTheSystemTakesTheLanguageOfLANG) {
    WriteCatalog("deutsch", CatalogImage({{1, "Gut"}}));
    // The language part decides: "de_AT.UTF-8" here and plain "de_DE" in the next test both lead
    // to the deutsch catalog.
    ScopedEnv lang("LANG", "de_AT.UTF-8");
    Choose(1, "english");   // not consulted while following the system
    SetupEditorLocale();
    EXPECT_STREQ(GS(1), "Gut");
    // The chosen name is still handed on to the GUI texts although it did not select the catalog;
    // the leading 1 is the follow switch.
    EXPECT_EQ(GuiCall(), "SetupLocale 1 locale QVEditor_GUI.catalog čeština english 2");
}

TEST_F(EditorLocale, AChosenLanguageWithoutACatalogFallsBackToTheSystems) {
    WriteCatalog("deutsch", CatalogImage({{1, "Gut"}}));
    ScopedEnv lang("LANG", "de_DE");
    // No catalog is written for english, so the German one found through LANG has to supply the
    // text.
    Choose(0, "english");
    SetupEditorLocale();
    EXPECT_STREQ(GS(1), "Gut");
}

TEST_F(EditorLocale, TheBuiltInLanguageOpensNoCatalog) {
    WriteCatalog("deutsch", CatalogImage({{1, "Gut"}}));
    ScopedEnv lang("LANG", "de_DE");
    // The name matches the built-in language despite its capitals. The German catalog that LANG
    // would lead to exists, so null Language shows that this choice does not fall back to the
    // system's language. Country is opened all the same.
    Choose(0, Utf8ToCodePage("ČEŠTINA"));
    SetupEditorLocale();
    EXPECT_EQ(Language, nullptr);
    EXPECT_NE(Country, nullptr);
    EXPECT_EQ(Utf8(GS(1)), "Dobrá");
    EXPECT_EQ(GuiCall(), "SetupLocale 0 locale QVEditor_GUI.catalog čeština ČEŠTINA 32752");
}

TEST_F(EditorLocale, WithoutTheLocaleNothingIsOpened) {
    WriteCatalog("deutsch", CatalogImage({{1, "Gut"}}));
    // Must be cleared before SetupEditorLocale. The catalog for the chosen language is in place,
    // so it is this flag alone that keeps it closed. The GUI texts are still set up, but with a
    // null locale.
    LocaleAvail = 0;
    SetupEditorLocale();
    EXPECT_EQ(Country, nullptr);
    EXPECT_EQ(Language, nullptr);
    EXPECT_EQ(Utf8(GS(1)), "Dobrá");
    EXPECT_EQ(GuiCall(), "SetupLocale 0 nolocale QVEditor_GUI.catalog čeština deutsch 32752");
}

TEST_F(EditorLocale, ACatalogOfAnotherVersionLeavesTheBuiltInTexts) {
    // The version string given here makes the whole catalog unacceptable: Language stays null, and
    // one line on stderr names the file by its path.
    WriteCatalog("deutsch", CatalogImage({{1, "Gut"}}, "$VER: QVEditor.catalog 1.4 (1.1.1999)"));
    CaptureStderr();
    SetupEditorLocale();
    std::string err = GetCapturedStderr();
    EXPECT_EQ(Language, nullptr);
    EXPECT_EQ(Utf8(GS(1)), "Dobrá");
    EXPECT_EQ(Lines(err), 1) << err;
    EXPECT_NE(err.find("Catalogs/deutsch/QVEditor.catalog"), std::string::npos) << err;
}

TEST_F(EditorLocale, EmptyNamesAndSizesComeFromTheMessages) {
    std::memset(Prefs.DefaultFont.name, 0, sizeof Prefs.DefaultFont.name);
    // The size 99 is not empty, yet it is expected to become 10: an empty font name causes the
    // size to be replaced together with the name. The screen font below follows the same pattern.
    Prefs.DefaultFont.desc.ysize = 99;
    std::memset(Prefs.general.ScreenFontName, 0, sizeof Prefs.general.ScreenFontName);
    Prefs.general.ScreenFontSize = 99;
    std::memset(Prefs.LastDrawer, 0, sizeof Prefs.LastDrawer);
    std::strcpy(Prefs.LastPattern, "#?.txt");   // not empty: stays
    SetupEditorLocale();
    EXPECT_STREQ(Prefs.DefaultFont.name, "Topaz-K8.font");
    EXPECT_EQ(Prefs.DefaultFont.desc.ysize, 10);
    EXPECT_STREQ(Prefs.general.ScreenFontName, "QVEditor.font");
    EXPECT_EQ(Prefs.general.ScreenFontSize, 10);
    // The screen font's name and size are also carried into the qvttopaz globals, so these have to
    // agree with the preference.
    EXPECT_STREQ(qvttopazname, "QVEditor.font");
    EXPECT_EQ(qvttopaz.ysize, 10);
    EXPECT_STREQ(Prefs.LastDrawer, "Dokumenty");
    EXPECT_STREQ(Prefs.LastPattern, "#?.txt");
    EXPECT_STREQ(topazname, "topaz.font");
    // Masking with both bits checks two things at once: the disk font bit is set and the ROM font
    // bit is clear.
    EXPECT_EQ(topaz.flags & (FPF_ROMFONT | FPF_DISKFONT), FPF_DISKFONT);
}

TEST_F(EditorLocale, CatalogFormatsAreTakenOnlyWithTheBuiltInTextsConversions) {
    // 2000 "Strana %u z %u", 223 "Bylo provedeno %d nahrazení", 1 "Dobrá" (no conversion).
    struct Case {
        uint32_t number;
        const char *text;
        bool taken;
    };
    // What counts is the sequence of conversions, not the wording. "%d ersetzt (100%%)" fits a
    // text with one %d, since %% takes no argument. A text with a different or extra conversion
    // would make the program's formatting call read an argument of the wrong type or one that was
    // not passed.
    const Case cases[] = {
        {2000, "Seite %u von %u", true},
        {223, "%d ersetzt (100%%)", true},
        {1, "Gut", true},
        {2000, "Seite %s von %u", false},     // another argument
        {223, "%d ersetzt in %s", false},     // one more
        {1, "Gut %s", false},                 // a format where the program passes none
    };
    for (const Case &c : cases) {
        WriteCatalog("deutsch", CatalogImage({{c.number, c.text}}));
        CaptureStderr();
        SetupEditorLocale();
        const std::string err = GetCapturedStderr();
        EXPECT_STREQ(GS(c.number), c.taken ? c.text : BuiltInText(c.number)) << c.text;
        // A warning must appear exactly when the text is refused.
        EXPECT_EQ(err.empty(), c.taken) << err;
        // Without this, the next pass would start with the previous catalog's text still in the
        // table.
        FreeLocale();
    }
}

TEST_F(EditorLocale, CatalogDefaultsThatDoNotFitAreRefusedNotCut) {
    std::string longName(31, 'x');
    // Message 16 has 31 + 5 = 36 characters, over the limit of 30, so the built-in "Topaz-K8.font"
    // is used and not a shortened name. Message 17 holds no number, and the size ends up as 10.
    // Messages 11 and 12 are usable and give "Screen.font" with size 13. The 641 characters of
    // message 14 are too long for the drawer, which becomes "Dokumenty".
    WriteCatalog("deutsch", CatalogImage({{10, "Helvetica.font"},       // a fallback font of the catalog
                                          {16, longName + ".font"},     // longer than 30
                                          {17, "zehn"},                 // no size
                                          {11, "Screen.font"},
                                          {12, "13"},
                                          {14, std::string(641, 'd')}}));
    std::memset(Prefs.DefaultFont.name, 0, sizeof Prefs.DefaultFont.name);
    std::memset(Prefs.general.ScreenFontName, 0, sizeof Prefs.general.ScreenFontName);
    std::memset(Prefs.LastDrawer, 0, sizeof Prefs.LastDrawer);
    CaptureStderr();
    SetupEditorLocale();
    std::string err = GetCapturedStderr();
    EXPECT_STREQ(topazname, "Helvetica.font");
    EXPECT_STREQ(Prefs.DefaultFont.name, "Topaz-K8.font");
    EXPECT_EQ(Prefs.DefaultFont.desc.ysize, 10);
    EXPECT_STREQ(Prefs.general.ScreenFontName, "Screen.font");
    EXPECT_EQ(Prefs.general.ScreenFontSize, 13);
    EXPECT_STREQ(qvttopazname, "Screen.font");
    EXPECT_EQ(qvttopaz.ysize, 13);
    EXPECT_STREQ(Prefs.LastDrawer, "Dokumenty");
    EXPECT_EQ(Lines(err), 2) << err;   // messages 16 and 14
}

TEST_F(EditorLocale, CatalogCodePageTablesAreTakenOnlyWhenUsable) {
    const std::string exportTable(96, '\x41');
    struct Case { const char *name; std::vector<CatalogString> strings; uint32_t number; std::string expected; };
    // Message 2159 holds one code page byte for each button named in 2128. The built-in 2128 has
    // eight buttons, so two bytes alone are refused, as are two buttons alone; "A|B" together with
    // "\x03\x01" agrees and is taken. The expected GS(2159) values are copied into strings here,
    // before a catalog is loaded, so they hold the built-in bytes.
    const Case cases[] = {
        {"a table", {{3001, exportTable}}, 3001, exportTable},
        {"a default code page", {{3000, "\x04"}}, 3000, "\x04"},
        {"a default code page out of range", {{3000, "\x7F"}}, 3000, "\x02"},
        {"a button without a code page", {{2159, "\x01\x02"}}, 2159, GS(2159)},
        {"a code page out of range", {{2159, "\x01\x02\x08\x03\x07\x06\x04\x0A"}}, 2159, GS(2159)},
        {"buttons and code pages together", {{2128, "A|B"}, {2159, "\x03\x01"}}, 2159, "\x03\x01"},
        {"buttons without their code pages", {{2128, "A|B"}}, 2128, GS(2128)},
    };
    for (const Case &c : cases) {
        WriteCatalog("deutsch", CatalogImage(c.strings));
        CaptureStderr();
        SetupEditorLocale();
        // The warnings are not compared, but the capture has to be ended, since GoogleTest allows
        // one stderr capture at a time.
        GetCapturedStderr();
        EXPECT_EQ(std::string(GS(c.number)), c.expected) << c.name;
        FreeLocale();
    }
}
