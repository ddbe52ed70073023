/*
 * Feeds hand-built IFF images, language codes, locale names and catalog files to the platform code
 * and compares what comes back with fixed expectations. IFF images go through Walk, which stores
 * the image in a temporary file, parses it and condenses the stops and the final code into one
 * string. Catalog tests write a file, open it by language and check both the returned catalog and
 * the text on stderr, because a missing catalog must stay silent while an unusable one must give
 * exactly one line. Each stderr capture has to be fetched before the next one starts.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "platform/codepage.h"
#include "platform/iffparse.h"
#include "platform/locale.h"
#include "platform/utility.h"
#include "tests/platform/catalog_files.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Passed to OpenCatalog below as the language of the built-in texts. It is converted once here
// because names are compared in the code page, not in UTF-8.
const std::string kCzech = Utf8ToCodePage("čeština");

// Counts newline characters, so a message without a final newline would count as 0 lines and fail
// the checks for 1.
int Lines(const std::string &text) { return int(std::count(text.begin(), text.end(), '\n')); }

// Undoes MAKE_ID by taking the top byte first: 0x57414E54 gives 'W', 'A', 'N', 'T'. The cast to
// unsigned keeps the shift free of sign extension.
std::string IdText(int32_t id)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) s += char(uint32_t(id) >> shift);
    return s;
}

// What ParseIFF finds in an image, with StopChunk on the given chunks of FORM TEST:
// "ID:bytes" for each stop, then the final result.
std::string Walk(const std::string &image, std::vector<const char *> stops)
{
    // mkstemp overwrites the six X characters in place, so the path must be a writable array and
    // not a pointer to a literal.
    char path[] = "/tmp/qve-iff-XXXXXX";
    int fd = mkstemp(path);
    EXPECT_EQ(write(fd, image.data(), image.size()), ssize_t(image.size()));
    // The write left the file offset at the end; without rewinding, the parser would see an empty
    // stream.
    lseek(fd, 0, SEEK_SET);
    IFFHandle *iff = AllocIFF();
    iff->iff_Stream = fd;
    InitIFFasDOS(iff);
    EXPECT_EQ(OpenIFF(iff, IFFF_READ), 0);
    // Stops are registered before the first ParseIFF call, since a chunk already passed over can't
    // be stopped at later.
    for (const char *id : stops) StopChunk(iff, MAKE_ID('T', 'E', 'S', 'T'), MAKE_ID(id[0], id[1], id[2], id[3]));
    std::string found;
    int32_t err;
    // A result of 0 means a stop at a wanted chunk. The first other value ends the loop and is
    // appended last, so a clean end shows as -1 in the expected strings.
    while ((err = ParseIFF(iff, IFFPARSE_SCAN)) == 0) {
        ContextNode *cn = CurrentChunk(iff);
        char data[64] = {};
        int32_t n = ReadChunkBytes(iff, data, 3);   // leave the rest to be skipped
        // The chunk's own read position must agree with the count returned: after 3 bytes of
        // "hello" both are 3, although cn_Size stays 5.
        EXPECT_EQ(cn->cn_Scan, n);
        // A failed read gives a negative count, which is turned into an empty text here instead of
        // a huge string length.
        found += IdText(cn->cn_ID) + ":" + std::to_string(cn->cn_Size) + ":" +
                 std::string(data, n > 0 ? n : 0) + " ";
    }
    // The handle is closed and freed while its descriptor is still open; the descriptor was opened
    // here, so it is closed here too.
    CloseIFF(iff);
    FreeIFF(iff);
    close(fd);
    unlink(path);
    return found + std::to_string(err);
}

}  // namespace

// inner wrapped in depth groups: FORM TEST inside FORM TEST...
static std::string Nested(int depth, const std::string &inner, const char *type = "TEST")
{
    // Wraps from the inside out: depth 2 gives a FORM holding a FORM holding inner, and depth 0
    // returns inner unchanged.
    std::string image = inner;
    for (int i = 0; i < depth; i++) image = Form(type, image);
    return image;
}

TEST(IffReader, StopsAtTheChunksAskedForAndPassesOverTheRest) {
    std::string big(40000, 'x');   // longer than the reader reads ahead at once
    std::string odd = Chunk("SKIP", "abc");                     // odd size, pad byte follows
    // The wanted chunk sits two groups down, so it is found only if the parser descends into the
    // LIST and then into the FORM.
    std::string nested = Chunk("LIST", std::string("TEST") + Form("TEST", Chunk("WANT", "nested")));
    struct Case { const char *name; std::string image; std::vector<const char *> stops; std::string expected; };
    // Offsets in the damaged images follow from the layout: 12 bytes of FORM header and type, 8 of
    // chunk header, then "hello" and its pad byte end at 26. Cutting at 30 leaves 4 bytes of the
    // next 8-byte header. Offset 16 is the size field of WANT, which is raised to 64, more than
    // the form holds.
    const Case cases[] = {
        {"chunks around an odd one", Form("TEST", Chunk("WANT", "hello") + odd + Chunk("WANT", "xy")), {"WANT"},
         "WANT:5:hel WANT:2:xy -1"},
        {"nothing asked for", Form("TEST", Chunk("WANT", "hello")), {}, "-1"},
        {"a FORM inside a LIST", nested, {"WANT"}, "WANT:6:nes -1"},
        {"another form type", Form("OTHR", Chunk("WANT", "hello")), {"WANT"}, "-1"},
        {"empty stream", "", {"WANT"}, std::to_string(IFFERR_NOTIFF)},
        {"not IFF", Chunk("WANT", "hello"), {"WANT"}, std::to_string(IFFERR_NOTIFF)},
        {"truncated in a header", Form("TEST", Chunk("WANT", "hello") + Chunk("LAST", "0123456789")).substr(0, 30),
         {"WANT"}, "WANT:5:hel " + std::to_string(IFFERR_MANGLED)},
        {"chunk larger than its form", Form("TEST", Chunk("WANT", "hello")).replace(16, 4, std::string("\0\0\0\x40", 4)),
         {"WANT"}, std::to_string(IFFERR_MANGLED)},
        {"groups nested as deep as allowed", Nested(kMaxIFFDepth, Chunk("WANT", "deep")), {"WANT"}, "WANT:4:dee -1"},
        {"one group deeper", Nested(kMaxIFFDepth + 1, Chunk("WANT", "deep")), {"WANT"},
         std::to_string(IFFERR_TOODEEP)},
        {"a chunk longer than the read-ahead, passed over and read",
         Form("TEST", Chunk("SKIP", big) + Chunk("WANT", big) + Chunk("WANT", "end")), {"WANT"},
         "WANT:40000:xxx WANT:3:end -1"},
        {"a long chunk cut short", Form("TEST", Chunk("SKIP", big) + Chunk("WANT", "end")).substr(0, 30000), {"WANT"},
         std::to_string(IFFERR_MANGLED)},
        {"trailing bytes after the form are not read", Form("TEST", Chunk("WANT", "a")) + "garbage", {"WANT"},
         "WANT:1:a -1"},
    };
    for (const Case &c : cases) {
        std::string got = Walk(c.image, c.stops);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(Utility, ComparesIgnoringCaseInTheCodePage) {
    // A limit n of size_t(-1) marks a row for Stricmp; any other value goes to Strnicmp. Only the
    // sign of the result is fixed, not its size.
    struct Case { const char *a, *b; size_t n; int sign; };
    const std::string upperCzech = Utf8ToCodePage("ČEŠTINA"), other = Utf8ToCodePage("češtinb");
    // The two Czech words differ in their seventh letter alone, so the full comparison gives -1
    // and the one limited to 6 gives 0.
    const Case cases[] = {
        {kCzech.c_str(), upperCzech.c_str(), size_t(-1), 0},
        {"topaz.FONT", "Topaz.font", size_t(-1), 0},
        {kCzech.c_str(), other.c_str(), size_t(-1), -1},
        {kCzech.c_str(), other.c_str(), 6, 0},
        {"abc", "abcd", size_t(-1), -1},
        {"b", "A", size_t(-1), 1},
        {"\xE1", "a", size_t(-1), 1},   // bytes compare unsigned
        {nullptr, "a", size_t(-1), -1},
    };
    for (const Case &c : cases) {
        int r = c.n == size_t(-1) ? Stricmp(c.a, c.b) : Strnicmp(c.a, c.b, c.n);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << (c.a ? c.a : "null") << " / " << c.b;
        // Swapping the arguments must flip the sign, which also puts the null pointer in second
        // place once.
        int back = c.n == size_t(-1) ? Stricmp(c.b, c.a) : Strnicmp(c.b, c.a, c.n);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << "reversed " << c.b;
    }
}

TEST(Locale, LanguageCodesBecomeCatalogLanguages) {
    struct Case { const char *lang; std::string language; };
    // Territory, encoding and modifier don't affect the result. A language without a catalog name
    // of its own keeps its code, as "ja" does, while the C and POSIX locales, null and a path give
    // an empty name.
    const Case cases[] = {
        {"cs_CZ.UTF-8", kCzech}, {"de_DE", "deutsch"}, {"en_GB.ISO-8859-1@euro", "english"}, {"fr", "francais"},
        {"sk_SK", "slovensky"},  {"ja_JP.UTF-8", "ja"}, {"C", ""}, {"C.UTF-8", ""}, {"POSIX", ""}, {"", ""},
        {nullptr, ""}, {"../x", ""},
    };
    for (const Case &c : cases) EXPECT_EQ(CatalogLanguage(c.lang), c.language) << (c.lang ? c.lang : "null");
}

TEST(Locale, CatalogNamesAreOnlySafeCharacters) {
    struct Case { std::string name; bool ok; };
    // Dots are allowed inside a name but "." and ".." are not names. The Czech name fails because
    // of its accented letters.
    const Case cases[] = {
        {"deutsch", true}, {"en_GB.x-1", true}, {"QVEditor.catalog", true}, {"", false},      {".", false},
        {"..", false},     {"a/b", false},     {"../deutsch", false},      {"de utsch", false}, {kCzech, false},
    };
    for (const Case &c : cases) EXPECT_EQ(ValidCatalogName(c.name.c_str()), c.ok) << c.name;
}

TEST(Locale, TheEnvironmentsLocaleGivesItsLanguageAndNumbers) {
    // The two variables disagree on purpose: the language must follow LANG even though LC_ALL is
    // set, while the decimal point is that of the C locale, as German would give a comma.
    ScopedEnv lang("LANG", "de_DE.UTF-8"), all("LC_ALL", "C.UTF-8");
    Locale *l = OpenLocale(nullptr);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->LanguageName, "deutsch");
    EXPECT_EQ(l->PrefLanguages, std::vector<std::string>{"deutsch"});
    EXPECT_EQ(l->DecimalPoint, ".");
    EXPECT_EQ(l->MeasuringSystem, MS_ISO);
    EXPECT_EQ(l->SoftHyphen, "-");
    CloseLocale(l);

    // A locale that is not installed, or a name that is no locale, is not opened.
    EXPECT_EQ(OpenLocale("xx_YY.UTF-8"), nullptr);
    EXPECT_EQ(OpenLocale("../../etc/passwd"), nullptr);
    // The C locale does open, but it names no language, so its list of preferred languages is
    // empty.
    Locale *c = OpenLocale("C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->LanguageName, "");
    EXPECT_TRUE(c->PrefLanguages.empty());
    CloseLocale(c);
}

// Adds nothing to TempDrawer; it gives the tests that work with catalog files a suite name of
// their own.
class Catalogs : public TempDrawer {};

TEST_F(Catalogs, ACatalogFileIsReadWithItsStringsAndVersion) {
    // Lengths 0 to 5 exercise every padding; one string counts its terminator in its length.
    std::vector<CatalogString> strings = {{1, ""}, {2, "a"}, {3, "ab"}, {4, "abc"}, {5, "abcd"},
                                          {6, "abcde"}, {7, std::string("term\0", 5)}, {2000, "Seite %u von %u"}};
    // The number 2.3 in the version string must come back split, as Version 2 and Revision 3.
    WriteCatalog("deutsch", CatalogImage(strings, "$VER: QVEditor.catalog 2.3 (1.2.2003)"));
    CaptureStderr();
    // With a null locale the language is given outright. The last argument is the version wanted,
    // which has to match the major number in the file.
    MessageCatalog *cat = OpenCatalog(nullptr, "QVEditor.catalog", kCzech.c_str(), "deutsch", 2);
    EXPECT_EQ(GetCapturedStderr(), "");
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->Version, 2);
    EXPECT_EQ(cat->Revision, 3);
    EXPECT_EQ(cat->Language, "deutsch");
    EXPECT_EQ(cat->Path, "Catalogs/deutsch/QVEditor.catalog");
    for (const CatalogString &s : strings)
        EXPECT_STREQ(FindCatalogStr(cat, s.number), s.number == 7 ? "term" : s.bytes.c_str()) << s.number;
    // Number 8 lies in the gap between 7 and 2000: an unknown number gives null, not a
    // neighbouring string.
    EXPECT_EQ(FindCatalogStr(cat, 8), nullptr);
    CloseCatalog(cat);
}

TEST_F(Catalogs, TheLocalesLanguagesAreTriedInOrderUpToTheBuiltInOne) {
    WriteCatalog("deutsch", CatalogImage({{1, "Gut"}}));
    Locale l;
    l.PrefLanguages = {"english", "deutsch"};   // no english catalog: deutsch follows
    MessageCatalog *cat = OpenCatalog(&l, "QVEditor.catalog", kCzech.c_str(), nullptr, 2);
    ASSERT_NE(cat, nullptr);
    EXPECT_STREQ(FindCatalogStr(cat, 1), "Gut");
    CloseCatalog(cat);

    // The built-in language before it ends the search, in whatever case.
    l.PrefLanguages = {Utf8ToCodePage("ČEŠTINA"), "deutsch"};
    // A deutsch catalog is on disk and second in the list, so null here shows that the search
    // stopped at the built-in language and did not just run out of files.
    EXPECT_EQ(OpenCatalog(&l, "QVEditor.catalog", kCzech.c_str(), nullptr, 2), nullptr);
    // A language given outright has no catalog here either, and the deutsch one is not taken in
    // its place.
    EXPECT_EQ(OpenCatalog(&l, "QVEditor.catalog", kCzech.c_str(), "english", 2), nullptr);
}

TEST_F(Catalogs, AMissingCatalogIsNoFaultAndSaysNothing) {
    CaptureStderr();
    EXPECT_EQ(OpenCatalog(nullptr, "QVEditor.catalog", kCzech.c_str(), "deutsch", 2), nullptr);
    EXPECT_EQ(GetCapturedStderr(), "");
}

TEST_F(Catalogs, AnUnusableCatalogIsIgnoredWithOneLineNamingTheFile) {
    std::string good = CatalogImage({{1, "Gut"}});
    // The string record holds number 1, a length of 0x50 (80) and then just 3 bytes of text, 11
    // bytes in all, so the length reaches beyond the STRS chunk.
    std::string runsPast = Form("CTLG", Chunk("FVER", "$VER: QVEditor.catalog 2.0 (1.1.2000)") +
                                            Chunk("STRS", std::string("\0\0\0\1\0\0\0\x50Gut", 11)));
    struct Case { const char *name; std::string image; const char *reason; };
    // Each reason is a fragment the message must contain. In the last row both sizes are close to
    // 2 GB while the file has 20 bytes, so a reader must not rely on them before it has the data.
    const Case cases[] = {
        {"short", good.substr(0, good.size() - 6), "short"},
        {"empty", "", "not an IFF file"},
        {"not IFF", "Hello, this is text and no catalog.", "not an IFF file"},
        {"another form", Form("TEXT", Chunk("STRS", Strings({{1, "Gut"}}))), "no FORM CTLG"},
        {"another version", CatalogImage({{1, "Gut"}}, "$VER: QVEditor.catalog 3.0 (1.1.2000)"), "version 3, not 2"},
        {"no version", Form("CTLG", Chunk("STRS", Strings({{1, "Gut"}}))), "no version"},
        {"unreadable version", CatalogImage({{1, "Gut"}}, "QVEditor.catalog two"), "version string"},
        {"a string past its chunk", runsPast, "string 1 runs past"},
        {"groups nested too deeply", Nested(kMaxIFFDepth + 8, good, "CTLG"), "nested more than 32 deep"},
        {"sizes far beyond the file", std::string("FORM\x7F\xFF\xFF\xF0" "CTLGSTRS\x7F\xFF\xFF\x00", 20), "short"},
    };
    for (const Case &c : cases) {
        // Every row overwrites the same file, so no catalog from an earlier row can be picked up.
        WriteCatalog("deutsch", c.image);
        CaptureStderr();
        MessageCatalog *cat = OpenCatalog(nullptr, "QVEditor.catalog", kCzech.c_str(), "deutsch", 2);
        std::string err = GetCapturedStderr();
        EXPECT_EQ(cat, nullptr) << c.name;
        // Null when the row passes. If a bad catalog was opened after all, the check above doesn't
        // end the loop, and closing it here avoids a leak.
        CloseCatalog(cat);
        EXPECT_EQ(Lines(err), 1) << c.name << ": " << err;
        EXPECT_NE(err.find("Catalogs/deutsch/QVEditor.catalog"), std::string::npos) << c.name << ": " << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.name << ": " << err;
    }
}

TEST_F(Catalogs, ALanguageNameThatCouldLeaveTheCatalogDrawerIsRefused) {
    // A sound catalog where each refused name would lead.
    WriteFile("evil/QVEditor.catalog", CatalogImage({{1, "Evil"}}));
    // Gives the language "x" a usable catalog, so that refusals involving x can't be put down to a
    // missing drawer.
    WriteFile("Catalogs/x/QVEditor.catalog", CatalogImage({{1, "Evil"}}));
    for (const char *language : {"../evil", "x/..", "..", "/tmp"}) {
        CaptureStderr();
        EXPECT_EQ(OpenCatalog(nullptr, "QVEditor.catalog", kCzech.c_str(), language, 2), nullptr) << language;
        std::string err = GetCapturedStderr();
        // The line on stderr tells a refusal from a catalog that isn't there, which would also
        // return null but print nothing.
        EXPECT_EQ(Lines(err), 1) << language << ": " << err;
    }
    CaptureStderr();
    // Here the language is acceptable and the catalog's file name is the part that tries to climb
    // out.
    EXPECT_EQ(OpenCatalog(nullptr, "../QVEditor.catalog", kCzech.c_str(), "x", 2), nullptr);
    EXPECT_EQ(Lines(GetCapturedStderr()), 1);
}

TEST(CatalogStrings, AFormatIsTakenOnlyWithTheBuiltInTextsConversions) {
    struct Case { const char *a, *b; bool same; };
    // Width, precision and flags may differ, since they don't change which arguments are consumed.
    // Length and type must agree: "%lu" reads another type than "%u", and "%*d" takes one argument
    // more than "%d".
    const Case cases[] = {
        {"Strana %u z %u", "Page %u of %u", true},  {"%.2f, %.2f", "%5.1f; %-f", true},
        {"Bylo %d", "%d done, 100%%", true},         {"100%", "100 %", true},
        {"no conversions", "none at all", true},     {"%u z %u", "%u", false},
        {"%d", "%s", false},                         {"%lu", "%u", false},
        {"%s", "%n", false},                         {"%d", "%*d", false},
        {"text", "%s", false},                       {"100%%", "100%", false},
        {"%u", "%1$u", false},
    };
    for (const Case &c : cases) EXPECT_EQ(SameConversions(c.a, c.b), c.same) << c.a << " / " << c.b;

    // Filled in by hand, so the lookups are tested without a file and nothing has to be closed.
    MessageCatalog cat;
    cat.Path = "Catalogs/deutsch/QVEditor.catalog";
    cat.Strings = {{2000, "Seite %u von %u"}, {2001, "Seite %s"}, {1, "Gut"}};
    EXPECT_STREQ(GetCatalogStr(&cat, 2000, "Strana %u z %u"), "Seite %u von %u");
    EXPECT_STREQ(GetCatalogStr(&cat, 1, "Dobrá"), "Gut");
    EXPECT_STREQ(GetCatalogStr(&cat, 3, "Ano|Ne"), "Ano|Ne");
    EXPECT_STREQ(GetCatalogStr(nullptr, 1, "Dobrá"), "Dobrá");
    CaptureStderr();
    // The catalog's "%s" would read a pointer where the caller passes a number, so the built-in
    // text is returned and the string's number is reported.
    EXPECT_STREQ(GetCatalogStr(&cat, 2001, "Strana %u z %u"), "Strana %u z %u");
    std::string err = GetCapturedStderr();
    EXPECT_EQ(Lines(err), 1) << err;
    EXPECT_NE(err.find("2001"), std::string::npos) << err;
}
