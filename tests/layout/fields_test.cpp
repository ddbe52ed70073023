// Field texts: numerals, page numbers, dates and times, paragraph numbering.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/styles.h"
#include "layout/fields.h"
#include "layout/fonts.h"
#include "layout/format.h"
#include "layout/linebreak.h"
#include "layout/linemeasure.h"
#include "layout/navigation.h"
#include "layout/paragraphs.h"
#include "layout/units.h"
#include "platform/codepage.h"
#include "platform/intuition.h"
#include "platform/locale.h"
#include "tests/engine/engine_fixture.h"

namespace {

// Friday 15 March 2024, 14:05:09 UTC, in seconds since 1978.
constexpr int64_t kFriday = 1710511509 - 252460800;

// Fixes what the field texts depend on: no locale, UTC and a set clock. Without that the expected
// strings would change with the machine and the day.
struct Fields : EngineTest {
    Locale *savedCountry = nullptr;
    std::string savedTZ;
    bool hadTZ = false;

    void SetUp() override
    {
        EngineTest::SetUp();
        savedCountry = Country;
        Country = nullptr;
        // The flag tells an unset TZ from an empty one, so that TearDown can put back either
        // state.
        if (const char *tz = std::getenv("TZ")) savedTZ = tz, hadTZ = true;
        setenv("TZ", "UTC0", 1);
        SetTestClock(kFriday);
        // The fields read the moment noted in the document, not the clock itself, so it has to be
        // noted after the test clock is set.
        NewFieldClock(doc);
    }
    void TearDown() override
    {
        SetTestClock(-1);
        if (hadTZ) setenv("TZ", savedTZ.c_str(), 1);
        else unsetenv("TZ");
        // Changing the environment alone may leave the C library on the old zone; tzset makes it
        // read TZ again.
        tzset();
        Country = savedCountry;
        EngineTest::TearDown();
    }
};

}  // namespace

TEST(Numerals, RomanAndLetters) {
    struct Case {
        uint32_t n;
        const char *roman, *letters;
    };
    // The letters count in base 26 without a zero digit: 27 is 26 + 1, "aa", and 1994 is 2 * 676 +
    // 24 * 26 + 18, "bxr". Three letters reach 676 * 26 + 676 + 26 = 18278. Zero gives an empty
    // text in both systems.
    const Case cases[] = {
        {0, "", ""},
        {1, "i", "a"},
        {4, "iv", "d"},
        {9, "ix", "i"},
        {14, "xiv", "n"},
        {26, "xxvi", "z"},
        {27, "xxvii", "aa"},
        {40, "xl", "an"},
        {52, "lii", "az"},
        {53, "liii", "ba"},
        {90, "xc", "cl"},
        {400, "cd", "oj"},
        {702, "dccii", "zz"},
        {703, "dcciii", "aaa"},
        {900, "cm", "ahp"},
        {1000, "m", "all"},
        {1994, "mcmxciv", "bxr"},
        {3888, "mmmdccclxxxviii", "esn"},   // the longest roman numeral
        {3999, "mmmcmxcix", "ewu"},
        {4000, "4000", "ewv"},              // past the roman numerals: decimal
        {18278, "18278", "zzz"},
        {18279, "18279", "18279"},          // past zzz: decimal
        {4294967295u, "4294967295", "4294967295"},
    };
    for (const Case &c : cases) {
        char buf[FIELD_TEXT_BYTES];
        EXPECT_STREQ(cisla_rimska(c.n, buf), c.roman) << c.n;
        EXPECT_STREQ(cisla_pismena(c.n, buf), c.letters) << c.n;
    }
}

TEST_F(Fields, PageNumbersInEveryStyle) {
    struct Case {
        uint32_t style;
        int32_t firstPage;
        uint32_t current, pages;
        int count;
        const char *text;
    };
    // The styles run 0 decimal, 1 and 2 small and capital roman, 3 and 4 small and capital
    // letters; others give an empty text. The number shown is the first page number plus the
    // current page less 1, so 4000 and page 2 give 4001.
    const Case cases[] = {
        {0, 1, 3, 9, 0, "3"},
        {0, 5, 1, 9, 0, "5"},                  // first page number 5: page 1 shows 5
        {2, 1, 4, 9, 0, "IV"},
        {1, 1, 4, 9, 0, "iv"},
        {3, 1, 28, 9, 0, "ab"},
        {4, 1, 28, 9, 0, "AB"},
        {2, 1, 4, 12, 1, "XII"},               // the count in the same style
        {0, 7, 4, 12, 1, "12"},                // the count ignores the first page number
        {2, 4000, 2, 9, 0, "4001"},            // past the roman numerals: decimal
        {0xFFFFFFFFu, 1, 4, 9, 0, ""},         // negative: no text
        {5, 1, 4, 9, 0, ""},
    };
    for (const Case &c : cases) {
        doc->items.pageStyle = c.style;
        doc->items.firstPage = c.firstPage;
        doc->currentPage = c.current;
        doc->pageCount = c.pages;
        // The old text would show through if a call left its buffer alone, which matters most for
        // the styles that must yield an empty string.
        std::strcpy(doc->fieldTexts[FIELD_PAGE], "old");
        std::strcpy(doc->fieldTexts[FIELD_PAGECOUNT], "old");
        char *text = ConvertPageNumber(doc, c.count);
        EXPECT_STREQ(text, c.text) << "style " << c.style << " page " << c.current << " count " << c.count;
        // The result is the document's own buffer, one for the page and another for the count, so
        // converting one does not overwrite the other.
        EXPECT_EQ(text, doc->fieldTexts[c.count ? FIELD_PAGECOUNT : FIELD_PAGE]);
    }
}

TEST_F(Fields, AHeaderOrFooterBeingDrawnCountsTheBodysPages) {
    // The header's own page and count are in the document; the body's in the set.
    doc->items.pageStyle = 0;
    doc->currentPage = 1;
    doc->pageCount = 1;
    doc->header.currentPage = 7;
    doc->header.pageCount = 30;
    doc->footer.currentPage = 8;
    doc->footer.pageCount = 31;
    // drawing says which set is on the page: 0 none, so the document's own numbers count, 1 the
    // header, 2 the footer. Each source has different numbers, so a wrong one shows at once.
    const struct {
        uint16_t drawing;
        const char *page, *count;
    } cases[] = {{0, "1", "1"}, {1, "7", "30"}, {2, "8", "31"}};
    for (const auto &c : cases) {
        doc->fmt.drawingHF = c.drawing;
        EXPECT_STREQ(ConvertPageNumber(doc, 0), c.page) << "drawing " << c.drawing;
        EXPECT_STREQ(ConvertPageNumber(doc, 1), c.count) << "drawing " << c.drawing;
    }
    doc->fmt.drawingHF = 0;
}

TEST_F(Fields, DatesAndTimesWithAndWithoutTheLocale) {
    Locale fake;   // the C locale's names
    fake.LongDateFormat = "%A %-d. %B %Y";
    fake.ShortDateFormat = "%d.%m.%Y";
    fake.LongTimeFormat = "%H:%M:%S";
    fake.ShortTimeFormat = "%H:%M";
    const std::string czechMonth = Utf8ToCodePage("%-d. března");
    struct Case {
        bool locale;
        int time;
        uint32_t choice;
        std::string user;
        std::string text;
    };
    // Choice 0 is the long format, 1 the short and 2 the user's. Without a locale, 0 and 1 give
    // the same fixed form, and an empty user format falls back to it, while with a locale it stays
    // empty. "%c" makes 24 characters, so two and a space are 49, and the added full stop makes
    // the 50 that are refused.
    const Case cases[] = {
        {true, 0, 0, "", "Friday 15. March 2024"},
        {true, 0, 1, "", "15.03.2024"},
        {true, 0, 2, "%Y-%m-%d", "2024-03-15"},
        {true, 0, 2, "", ""},                                       // the user's format, empty
        {true, 0, 7, "", "15.03.2024"},                             // an unknown choice: short
        {true, 1, 0, "", "14:05:09"},
        {true, 1, 1, "", "14:05"},
        {true, 1, 2, "%I.%M %p", "02.05 PM"},
        {true, 0, 2, czechMonth, Utf8ToCodePage("15. března")},    // code-page text passes through
        {false, 0, 0, "%Y", "15-03-24"},                            // day-month-year of the system
        {false, 0, 1, "", "15-03-24"},
        {false, 1, 0, "", "14:05:09"},
        {false, 0, 2, "%d/%m %a", "15/03 Fri"},
        {false, 1, 2, "%H h", "14 h"},
        {false, 0, 2, "", "15-03-24"},
        {true, 0, 2, "%c %c", "Fri Mar 15 14:05:09 2024 Fri Mar 15 14:05:09 2024"},   // 49: fits
        {true, 0, 2, "%c %c.", ""},                                 // 50: refused, not cut
        {false, 1, 2, "%c %c %c", ""},
    };
    for (const Case &c : cases) {
        Country = c.locale ? &fake : nullptr;
        // Date and time keep separate choices and user formats. The references pick the pair, so
        // one loop body serves both and a mix-up between them would show.
        uint32_t &choice = c.time ? doc->items.timeFormat : doc->items.dateFormat;
        char *user = c.time ? doc->items.userTime : doc->items.userDate;
        choice = c.choice;
        ASSERT_LT(c.user.size(), sizeof doc->items.userDate);
        std::strcpy(user, c.user.c_str());
        std::strcpy(doc->fieldTexts[c.time ? FIELD_TIME : FIELD_DATE], "old");
        char *text = ConvertTimeDate(doc, c.time);
        EXPECT_EQ(std::string(text), c.text) << (c.locale ? "locale" : "none") << " time " << c.time << " choice "
                                             << c.choice << " '" << c.user << "'";
        EXPECT_EQ(text, doc->fieldTexts[c.time ? FIELD_TIME : FIELD_DATE]);
        EXPECT_LT(std::strlen(text), size_t(FIELD_TEXT_BYTES));
    }
}

TEST_F(Fields, TheFieldsReadTheOneClock) {
    doc->items.timeFormat = 1;
    EXPECT_STREQ(ConvertTimeDate(doc, 1), "14:05:09");
    // 3661 seconds are 1 hour, 1 minute and 1 second, so each part of 14:05:09 moves by one.
    SetTestClock(kFriday + 3600 + 60 + 1);
    NewFieldClock(doc);
    EXPECT_STREQ(ConvertTimeDate(doc, 1), "15:06:10");
    EXPECT_STREQ(ConvertTimeDate(doc, 0), "15-03-24");
    SetTestClock(kFriday + 10 * 3600);   // past midnight
    NewFieldClock(doc);
    EXPECT_STREQ(ConvertTimeDate(doc, 0), "16-03-24");
    // No new moment is noted here. The document holds 00:05:09 UTC of the 16th, and turning it
    // into text in a zone five hours behind gives 19:05:09 of the 15th, so the zone is applied at
    // each conversion.
    setenv("TZ", "EST5", 1);             // the local time of the zone in force
    EXPECT_STREQ(ConvertTimeDate(doc, 0), "15-03-24");
}

TEST_F(Fields, ALinesDateAndTimeDrawAsTheyWereMeasuredUntilTheNextPass) {
    // A day name and seconds: texts whose width the clock changes.
    doc->items.dateFormat = doc->items.timeFormat = 2;
    std::strcpy(doc->items.userDate, "%A");
    std::strcpy(doc->items.userTime, "%S");
    AppendText(doc, "\x16 \x17");
    ASSERT_EQ(FormatWholeText(doc), 1);
    TFont *font = doc->firstFont;
    // The width is taken right after formatting and serves as the reference: it must stay the same
    // below, although the clock has moved on to a longer day name.
    const int32_t dateWidth = SpecCharLength(doc, font, CH_FIELD_DATE, 1, doc->firstPara, 0);
    EXPECT_EQ(dateWidth, TFontFormatLength(font, "Friday", -1, 0));

    // A day later, before any formatting: the drawer still measures Friday.
    SetTestClock(kFriday + 24 * 3600 + 1);
    EXPECT_STREQ(ConvertTimeDate(doc, 0), "Friday");
    EXPECT_STREQ(ConvertTimeDate(doc, 1), "09");
    EXPECT_EQ(SpecCharLength(doc, font, CH_FIELD_DATE, 1, doc->firstPara, 0), dateWidth);

    // The next pass reads the clock again, once for all its lines.
    Location start = LocationAt(doc, 0);
    // FormatLines is started from a location that names its line, so the line is set here by hand.
    start.line = doc->firstLine;
    FormatFlags f{};
    f.breakLines = 1;
    ASSERT_EQ(FormatLines(doc, &start, f), 1);
    // The clock moves again after the pass. The seconds must read 10, from the pass at +1, and not
    // 11, which would mean that the text was made from the current clock.
    SetTestClock(kFriday + 24 * 3600 + 2);
    EXPECT_STREQ(ConvertTimeDate(doc, 0), "Saturday");
    EXPECT_STREQ(ConvertTimeDate(doc, 1), "10");
}

TEST(LocaleDates, FormatsMadeFromThePosixOnes) {
    const struct {
        const char *dateTime, *date, *longDate;
    } dates[] = {
        {"%a %b %e %H:%M:%S %Y", "%m/%d/%y", "%a %b %e %Y"},     // C
        {"%a %-d. %B %Y, %H:%M:%S", "%-d.%-m.%Y", "%a %-d. %B %Y"},
        {"%a %d %b %Y %r %Z", "%m/%d/%Y", "%a %d %b %Y"},
        {"%a %d %b %Y %T %Z", "%d.%m.%Y", "%a %d %b %Y"},
        {"%H:%M:%S %d.%m.%Y", "%d.%m.%Y", "%d.%m.%Y"},           // time first
        {"%Y-%m-%dT%T %Z", "%Y-%m-%d", "%Y-%m-%d"},
        {"%d.%m.%Y %H.%M Uhr", "%d.%m.%Y", "%d.%m.%Y"},          // a unit after the time
        {"%A, %e de %B de %Y, %T", "%d/%m/%y", "%A, %e de %B de %Y"},
        {"%T", "%d.%m.%Y", "%d.%m.%Y"},                          // no date left
        {"", "%d.%m.%Y", "%d.%m.%Y"},
        {"100%% %Y %H", "%x", "100%% %Y"},                       // "%%" is text, not a conversion
    };
    // The time conversions go, with the zone, the joining "T" or a unit word behind them and the
    // separators left over. If no date conversion remains, as with "%T" alone, the plain date
    // format is returned instead.
    for (const auto &c : dates) EXPECT_EQ(DateOfDateTimeFormat(c.dateTime, c.date), c.longDate) << c.dateTime;

    const struct {
        const char *time, *ampm, *shortTime;
    } times[] = {
        {"%H:%M:%S", "", "%H:%M"},
        {"%T", "", "%H:%M"},
        {"%r", "%I:%M:%S %p", "%I:%M %p"},
        {"%l:%M:%S %P %Z", "", "%l:%M %P %Z"},
        {"%Hh%Mm%Ss", "", "%Hh%Mm"},
        {"%H.%M", "", "%H.%M"},
    };
    // The seconds leave with the separator in front of them or the unit letter behind, and the
    // rest stays, such as the zone. "%T" is written out as "%H:%M", and "%r" is replaced by the
    // am/pm format before its seconds are cut.
    for (const auto &c : times) EXPECT_EQ(TimeWithoutSeconds(c.time, c.ampm), c.shortTime) << c.time;

    Locale *c = OpenLocale("C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->LongDateFormat, "%a %b %e %Y");
    EXPECT_EQ(c->ShortDateFormat, "%m/%d/%y");
    EXPECT_EQ(c->LongTimeFormat, "%H:%M:%S");
    EXPECT_EQ(c->ShortTimeFormat, "%H:%M");
    EXPECT_NE(c->TimeNames, locale_t(0));
    CloseLocale(c);
}

TEST(LocaleDates, TheHookTakesEveryCharacter) {
    std::string got;
    // The lambda captures nothing, so it can serve as a plain function; the string it fills
    // reaches it through h_Data.
    DateHook hook{[](DateHook *h, char ch) { static_cast<std::string *>(h->h_Data)->push_back(ch); }, &got};
    setenv("TZ", "UTC0", 1);
    FormatDate(nullptr, "%j", uint32_t(kFriday), &hook);
    // 15 March of a leap year is day 31 + 29 + 15 = 75, padded to three digits.
    EXPECT_EQ(got, "075");
    got.clear();
    FormatDate(nullptr, "", uint32_t(kFriday), &hook);   // an empty result, no failure
    EXPECT_EQ(got, "");
    got.clear();
    // A result far longer than any field still comes whole; the hook decides.
    FormatDate(nullptr, "%c%c%c%c%c%c%c%c%c%c%c%c%c", uint32_t(kFriday), &hook);
    // Thirteen times the 24 characters of "%c" make 312, so a length limit belongs in the hook and
    // not in FormatDate.
    EXPECT_EQ(got.size(), 13u * 24);
    unsetenv("TZ");
    tzset();
}

// ---------------------------------------------------------------- numbering

namespace {

// The numbering of a named style in a scenario: its own format, or none (the
// document's default format serves). restart: '0' any other style, '-' none,
// 'A'.. 'F' that style, '?' a style number not resolved.
struct StyleNumbering {
    bool own;
    // kind uses the page number styles 0 to 4, and 5 writes the prefix and suffix alone. start is
    // the number of the first paragraph in a run. A prefix or suffix of 0 writes no character.
    uint32_t kind, start;
    char prefix, suffix, restart;
};
constexpr StyleNumbering kNoOwn = {false, 0, 1, 0, 0, '0'};

struct Scenario {
    const char *what;
    // One letter a paragraph: '.' no named style, 'i' no named style and another
    // indent, 'A'..'F' a paragraph of that named style.
    const char *paras;
    // Each letter used in paras needs an entry here, since Build takes the style by the letter's
    // distance from 'A'.
    std::vector<StyleNumbering> styles;   // of A, B, ...
    const char *own;                      // field 20 of each paragraph, joined by '|'
    const char *hierarchy;                // field 21 of each paragraph
};

// Tests below take rows 4 and 5 by index, so new rows belong at the end. In "ABBAB.B" the last B
// passes the plain paragraph, finds one B and stops at the second A: its own text is "b)", and
// with its parent "2.b)". With restart 0, another named style ends the count but does not become a
// parent, while a plain paragraph does both.
const Scenario kScenarios[] = {
    {"default format: a run of equal paragraphs", "...", {}, "1.|2.|3.", "1.|2.|3."},
    {"another indent restarts the run", "..i..", {}, "1.|2.|1.|1.|2.", "1.|2.|1.|1.|2."},
    {"restart none counts across other styles", "A.A.A", {{true, 0, 1, 0, '.', '-'}}, "1.|1.|2.|1.|3.",
     "1.|1.|2.|1.|3."},
    {"restart 0: any other style restarts, a plain paragraph is the parent", "AABA.A",
     {{true, 0, 1, 0, '.', '0'}, kNoOwn}, "1.|2.|1.|1.|1.|1.", "1.|2.|1.|1.|1.|1.1."},
    {"a parent style restarts its children", "ABBAB.B",
     {{true, 0, 1, 0, '.', '-'}, {true, 3, 1, 0, ')', 'A'}}, "1.|a)|b)|2.|a)|1.|b)",
     "1.|1.a)|1.b)|2.|2.a)|1.|2.b)"},
    {"three levels", "ABCCBC",
     {{true, 2, 1, 0, '.', '-'}, {true, 0, 1, 0, '.', 'A'}, {true, 1, 1, '(', ')', 'B'}},
     "I.|1.|(i)|(ii)|2.|(i)", "I.|I.1.|I.1.(i)|I.1.(ii)|I.2.|I.2.(i)"},
    {"start value, prefix and suffix", "AAA", {{true, 0, 5, '[', ']', '-'}}, "[5]|[6]|[7]", "[5]|[6]|[7]"},
    {"upper-case letters carry over", "AA", {{true, 4, 26, 0, '.', '-'}}, "Z.|AA.", "Z.|AA."},
    {"kind 5 writes only prefix and suffix", "AA", {{true, 5, 1, '-', 0, '-'}}, "-|-", "-|-"},
    {"an unknown kind writes no number", "A", {{true, 9, 1, 0, 0, '-'}}, "", ""},
    {"without its own numbering a style takes the document's", "AAA", {kNoOwn}, "1.|2.|3.", "1.|2.|3."},
    {"a style that restarts on itself", "AAA", {{true, 0, 1, 0, '.', 'A'}}, "1.|1.|1.", "1.|1.|1."},
    {"a restart number not resolved counts as 0", "A.A", {{true, 0, 1, 0, '.', '?'}}, "1.|1.|1.", "1.|1.|1.1."},
    {"a parent without a number of its own", "AB", {{true, 5, 1, 0, 0, '-'}, {true, 0, 1, 0, '.', 'A'}}, "|1.",
     "|1."},
};

struct Numbering : Fields {
    std::vector<Paragraph *> paras;
    std::vector<NamedParaStyle *> named;

    // Builds one paragraph of the text a letter of the scenario, and its named styles.
    void Build(const Scenario &sc, const std::string &text = "x")
    {
        // 1. The paragraphs, split from the back.
        size_t n = std::strlen(sc.paras);
        std::string all;
        for (size_t i = 0; i < n; i++) all += text;
        AppendText(doc, all);
        // Each split adds a line end, which shifts what lies behind it. Going from the back keeps
        // the earlier positions valid: three "x" are split at 2 and then at 1. paras must not be
        // empty, or the unsigned index would wrap.
        for (size_t i = n - 1; i >= 1; i--) {
            Location at = LocationAt(doc, long(i * text.size()));
            ASSERT_EQ(SplitParagraph(doc, &at, nullptr, 0, 0, 0), 1);
        }
        paras.clear();
        for (Paragraph *p = doc->firstPara; p; p = p->next) paras.push_back(p);
        ASSERT_EQ(paras.size(), n);

        // 2. The named styles, linked to the document, which frees them.
        named.clear();
        for (size_t i = 0; i < sc.styles.size(); i++) {
            auto *s = static_cast<NamedParaStyle *>(InitStructure(KIND_NAMEDPARASTYLE, nullptr));
            ASSERT_NE(s, nullptr);
            s->name[0] = char('A' + i);
            // Every named style starts as a copy of the document's first paragraph style, so the
            // styles of a scenario differ only in their numbering.
            s->style = *doc->firstStyle;
            AddNewNamedParaStyle(doc, s);
            named.push_back(s);
        }
        // A second loop, because a restart can point to any style of the scenario and all the
        // records have to exist first.
        for (size_t i = 0; i < sc.styles.size(); i++) {
            const StyleNumbering &f = sc.styles[i];
            NumberFormat &nf = named[i]->contents.format;
            named[i]->contents.ownNumbering = f.own;
            nf = {f.kind, f.start, uint8_t(f.prefix), uint8_t(f.suffix), 0, nullptr};
            if (f.restart == '-') nf.restart = -1;
            // The number 3 is set without a style pointer, which is the state of a reference that
            // was not resolved.
            if (f.restart == '?') nf.restart = 3;
            if (f.restart >= 'A') {
                // Restart numbers count styles from 1, so 'A' is 1 and 'C' is 3; 0 means any other
                // style and -1 none.
                nf.restart = f.restart - 'A' + 1;
                nf.restartStyle = named[size_t(f.restart - 'A')];
            }
        }

        // 3. Each paragraph's named style or indent.
        ParaStyle indented = *doc->firstStyle;
        indented.leftIndent += 2700;
        for (size_t i = 0; i < n; i++) {
            char c = sc.paras[i];
            if (c == 'i') ModifyParagraph(doc, paras[i], &indented, PS_LEFTINDENT);
            // Only the link to the named style is set. The paragraph's own format stays as it was,
            // so it is the link that separates these paragraphs in the count.
            if (c >= 'A' && c <= 'F') paras[i]->named = named[size_t(c - 'A')];
        }
    }

    std::string Own()
    {
        std::string s;
        for (Paragraph *p : paras) {
            char text[FIELD_TEXT_BYTES];
            ParagraphNumbering(doc, p, text);
            // The number is made in two ways, by ParagraphNumbering and by ComplexParaNumbering
            // limited to one level. Both have to agree for every paragraph of every scenario.
            EXPECT_STREQ(ComplexParaNumbering(doc, p, 1), text) << "own level only";
            s += (p == paras[0] ? "" : "|") + std::string(text);
        }
        return s;
    }
    std::string Hierarchy()
    {
        std::string s;
        // Each result is copied into the string before the next call, so the loop does not rely on
        // an earlier result surviving.
        for (Paragraph *p : paras) s += (p == paras[0] ? "" : "|") + std::string(ComplexParaNumbering(doc, p, 0));
        return s;
    }
    // Lets the next scenario start from a fresh document.
    void Reset()
    {
        // Closing frees the paragraphs and named styles, so paras and named hold dead pointers
        // until the next Build fills them again.
        CloseDocObjects(doc);
        doc = InitDocObjects();
        ASSERT_NE(doc, nullptr);
    }
};

}  // namespace

TEST_F(Numbering, Scenarios) {
    for (const Scenario &sc : kScenarios) {
        Build(sc);
        // A failed ASSERT inside Build returns from Build only. Without this check the loop would
        // go on with paragraphs or styles that were never made.
        if (HasFatalFailure()) return;
        EXPECT_EQ(Own(), sc.own) << sc.what << " (" << sc.paras << ")";
        EXPECT_EQ(Hierarchy(), sc.hierarchy) << sc.what << " (" << sc.paras << ")";
        Reset();
    }
}

// Both texts of a paragraph come from one walk of its levels, and a line measures each
// of its number fields as its own.
TEST_F(Numbering, ALineMeasuresEachNumberFieldAsItsParagraphsText) {
    const Scenario &sc = kScenarios[5];   // three levels: "(i)" of "I.1.(i)"
    // The full number stands on both sides of the paragraph's own, so a text kept from one field
    // and used for the next would change the width. The third paragraph shows "I.1.(i) (i)
    // I.1.(i)".
    const std::string fields = {char(CH_FIELD_HIERNUMBER), ' ', char(CH_FIELD_NUMBER), ' ',
                                char(CH_FIELD_HIERNUMBER)};
    Build(sc, fields);
    if (HasFatalFailure()) return;
    ASSERT_EQ(FormatWholeText(doc), 1);
    auto split = [](const std::string &joined) {
        // Starting with one empty piece keeps empty numbers in place: "|1." splits into "" and
        // "1.", so the index still matches the paragraph.
        std::vector<std::string> v(1);
        for (char c : joined)
            if (c == '|') v.emplace_back();
            else v.back().push_back(c);
        return v;
    };
    const std::vector<std::string> own = split(sc.own), all = split(sc.hierarchy);
    for (size_t i = 0; i < paras.size(); i++) {
        Paragraph *p = paras[i];
        ParaNumbers numbers;
        GetParaNumbers(doc, p, &numbers);
        EXPECT_EQ(numbers.own, own[i]) << "paragraph " << i;
        EXPECT_EQ(numbers.all, all[i]) << "paragraph " << i;
        TFont *font = GetStyleFont(doc, p->firstRun);
        const std::string shown = all[i] + " " + own[i] + " " + all[i];
        const int32_t width = TFontFormatLength(font, shown.c_str(), -1, 0);
        Location line = LocationAt(doc, GlobalPos(doc, p->firstBlock, p->firstOffset));
        line.line = p->firstLine;
        line.para = p;
        EXPECT_EQ(LineLength(doc, &line, linetabs, 0, 0, 0, 0), width) << "measured, paragraph " << i;
        line.page = doc->firstPage;
        // FormatOneLine writes into this spare node, so the check leaves the document's own lines
        // alone. It has to find the same width as LineLength, or breaking and later measuring
        // would disagree.
        LineNode node{};
        uint16_t stop, pageBreak, justifiable;
        int32_t change;
        EXPECT_EQ(FormatOneLine(doc, &line, nullptr, linetabs, &node, &stop, &change, &pageBreak, 0, 1, &justifiable, 0),
                  width) << "broken, paragraph " << i;
        // The stamp kept with the paragraph has to equal one made now, which shows that its lines
        // were formatted with the numbering in force.
        EXPECT_EQ(p->numberStamp, NumberingStamp(doc, p)) << "paragraph " << i;
    }
}

TEST_F(Numbering, TheDocumentsDefaultAlwaysRestartsAfterOtherStyles) {
    // A restart read from elsewhere into the default format counts for nothing.
    Build({"", "A.A", {kNoOwn}, "", ""});
    // If this -1 were obeyed, the second A would count past the plain paragraph and read "ii)".
    // All three read "i)" instead, and the numbering also sets the field back to 0.
    doc->numberFormat.restart = -1;
    doc->numberFormat.kind = 1;
    doc->numberFormat.suffix = ')';
    EXPECT_EQ(Own(), "i)|i)|i)");
    EXPECT_EQ(doc->numberFormat.restart, 0);
    // The plain paragraph that ended the count is the parent of the last one, so its number comes
    // first: "i)" and "i)".
    EXPECT_EQ(Hierarchy(), "i)|i)|i)i)");
}

TEST_F(Numbering, TheParentReturnedIsTheOneThatEndedTheCount) {
    Build(kScenarios[4]);   // "ABBAB.B"
    char text[FIELD_TEXT_BYTES];
    // Indexes into paras, with -1 for no parent. The last B passes the plain paragraph and the B
    // at 4 and stops at the A at 3, which is returned.
    const int parents[] = {-1, 0, 0, -1, 3, -1, 3};
    for (size_t i = 0; i < paras.size(); i++)
        EXPECT_EQ(ParagraphNumbering(doc, paras[i], text), parents[i] < 0 ? nullptr : paras[size_t(parents[i])])
            << "paragraph " << i;
}

TEST_F(Numbering, AHierarchyStopsAtAHundredCharacters) {
    // Six levels of 17 characters each ("<mmmdccclxxxviii>"): the outermost one
    // would make 102, so the text holds the inner five.
    std::vector<StyleNumbering> levels;
    // The first style never restarts and each later one restarts at the style before it, which
    // nests the six paragraphs six levels deep.
    for (char restart : {'-', 'A', 'B', 'C', 'D', 'E'}) levels.push_back({true, 1, 3888, '<', '>', restart});
    Build({"", "ABCDEF", levels, "", ""});
    std::string level = "<mmmdccclxxxviii>", five;
    for (int i = 0; i < 5; i++) five += level;
    EXPECT_EQ(std::string(ComplexParaNumbering(doc, paras[4], 0)), five);
    // 3888 takes 15 letters, 17 characters with its brackets. Five levels make 85 and a sixth
    // would make 102, so whole levels are left out at the outer end and no number is cut in the
    // middle.
    EXPECT_EQ(std::string(ComplexParaNumbering(doc, paras[5], 0)), five);
    EXPECT_LE(std::strlen(NumberingText), size_t(NUMBERING_TEXT_BYTES - 1));
}

TEST(SameParagraphs, NamedStyleAndFormatsDecide) {
    ParaStyle base{};
    base.leftIndent = 850;
    base.alignment = ALIGN_LEFT;
    for (int16_t &b : base.border) b = -1;
    NamedParaStyle heading{}, body{};
    struct Case {
        const char *what;
        void (*change)(ParaStyle &);
        NamedParaStyle *named;
        int same;
    };
    // The default run does not count, since it formats text and not the paragraph. Border widths
    // are ignored while borders are off in both, but switching them on in one makes a difference.
    const Case cases[] = {
        {"equal", [](ParaStyle &) {}, nullptr, 1},
        {"another named style", [](ParaStyle &) {}, &heading, 0},
        {"another font in the default run", [](ParaStyle &s) { s.defaultRun.softStyle = FS_BOLD; }, nullptr, 1},
        {"another first-line indent", [](ParaStyle &s) { s.firstIndent = 300; }, nullptr, 0},
        {"another tab stop", [](ParaStyle &s) { s.tabs[3].tabPos = 9000; }, nullptr, 0},
        {"another space after", [](ParaStyle &s) { s.spaceAfter = 2; }, nullptr, 0},
        {"another leading", [](ParaStyle &s) { s.leading = 150; }, nullptr, 0},
        {"border widths while borders are off", [](ParaStyle &s) { s.border[0] = 4; }, nullptr, 1},
        {"borders on in one only", [](ParaStyle &s) { s.borderFlags = BORDER_ON; }, nullptr, 0},
    };
    for (const Case &c : cases) {
        ParaStyle other = base;
        c.change(other);
        Paragraph a{}, b{};
        a.style = &base;
        b.style = &other;
        b.named = c.named;
        EXPECT_EQ(StejnePara(&a, &b), c.same) << c.what;
        // The comparison is made both ways round, because a check that looks at the border flag of
        // its first argument only would pass in one direction.
        EXPECT_EQ(StejnePara(&b, &a), c.same) << c.what;
    }
    // With borders on in both, every border field counts.
    ParaStyle on = base, onOther = base;
    on.borderFlags = onOther.borderFlags = BORDER_ON;
    onOther.borderDistance = 300;
    Paragraph a{}, b{};
    a.style = &on;
    b.style = &on;
    // Both paragraphs share one named style that is not null, so the border distance alone decides
    // the second result.
    a.named = b.named = &body;
    EXPECT_EQ(StejnePara(&a, &b), 1);
    b.style = &onOther;
    EXPECT_EQ(StejnePara(&a, &b), 0);
}

TEST_F(Fields, ALineMeasuresTheNumberItsParagraphHasAfterAnEditRenumbersIt) {
    // Twelve equal paragraphs numbered 1. to 12.; an edit at the first renumbers
    // every later one, and "9." becomes "10." or the other way.
    struct Edit {
        const char *name;
        int paragraphs;   // after the edit
    };
    const Edit edits[] = {{"split", 13}, {"join", 11}};
    for (const Edit &e : edits) {
        // Each edit needs twelve untouched paragraphs, so the fixture is taken down and set up
        // again within the one test.
        TearDown();
        SetUp();
        for (int i = 0; i < 12; i++) {
            AppendText(doc, std::string(1, char(CH_FIELD_HIERNUMBER)) + " text");
            // The last character of the chain is the final line end. Splitting in front of it
            // leaves an empty paragraph at the end, which takes the next text; the twelfth round
            // does not split, so twelve paragraphs remain.
            Location end = LocationAt(doc, long(ChainText(doc).size()) - 1);
            if (i < 11) {
                ASSERT_EQ(SplitParagraph(doc, &end, nullptr, 0, 0, 0), 1);
            }
        }
        ASSERT_EQ(FormatWholeText(doc), 1);
        // A split in front of the first field, or the first paragraph's " text"
        // and end deleted.
        Location at = LocationAt(doc, e.paragraphs == 13 ? 0 : 1);
        ASSERT_EQ(BlockToLocation(doc, &doc->locs[LOC_CURSOR], at.block, at.offset, nullptr, nullptr), 1);
        if (e.paragraphs == 13) {
            ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, 0, 1, 1), 1);
        } else {
            Location s = doc->locs[LOC_CURSOR], to = s;
            // Position 1 lies behind the first field. Six steps cover the five characters of "
            // text" and the line end, so the first two paragraphs become one that begins with two
            // fields.
            GetNextPos(doc, &to, 1, 6);
            ASSERT_EQ(DeleteDataLoc(doc, &s, &to, 1, 1, 0), 1);
        }
        // Each line measures as its paragraph's number now stands.
        TFont *font = doc->firstFont;
        int n = 0;
        for (Paragraph *p = doc->firstPara; p; p = p->next, n++) {
            // The first paragraph is empty after the split and holds two fields after the join, so
            // the expected text does not fit it. It is still counted in n.
            if (n == 0) continue;   // the edited one
            Location line = LocationAt(doc, GlobalPos(doc, p->firstBlock, p->firstOffset));
            line.line = p->firstLine;
            // After the split the old ninth paragraph is the tenth and must measure as "10. text";
            // after the join the old tenth must measure as "9. text". No full formatting runs in
            // between, so the edit itself has to lead to the new width.
            const std::string expected = std::to_string(n + 1) + ". text";
            EXPECT_EQ(LineLength(doc, &line, linetabs, 0, 0, 0, 0), TFontFormatLength(font, expected.c_str(), -1, 0))
                << e.name << ": " << expected;
        }
        EXPECT_EQ(n, e.paragraphs) << e.name;
    }
}
