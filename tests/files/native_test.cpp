// Native documents saved and read back, and hand-built files for what the reader clamps,
// skips and refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/codec.h"
#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/stylecodec.h"
#include "engine/viewhooks.h"
#include "files/fileaccess.h"
#include "files/filehooks.h"
#include "files/filetype.h"
#include "files/nativeformat.h"
#include "layout/document.h"
#include "layout/fonts.h"
#include "platform/iffparse.h"
#include "tests/layout/format_fixture.h"

namespace fs = std::filesystem;

namespace {

// The hook lambdas capture nothing, so what they record and return is kept at file scope. SetUp
// resets all three values before each test.
std::vector<std::string> shown;   // messages and questions the hooks were given
int answer = 0;                   // the button every question gets
int closed = 0;                   // documents the reader asked to close

// Gives the place of item in the list counted from 1, so the third node gives 3. A null item or
// one that is not in the list gives 0.
template <class T> uint32_t Number(const T *first, const T *item)
{
    uint32_t n = 1;
    for (const T *t = first; t; t = t->next, n++)
        if (t == item) return n;
    return 0;
}

// The comma after each byte keeps sequences apart that would otherwise read the same: 1 and 0x23
// give "1,23,", while 0x12 and 3 give "12,3,".
std::string Hex(const ByteWriter &w)
{
    std::ostringstream o;
    for (uint8_t b : w.bytes) o << std::hex << int(b) << ',';
    return o.str();
}

// The paragraphs of a text as a file keeps them: style and named style by number, the
// text without soft breaks and each run from its index in that text.
std::string Paragraphs(const Document *doc, const Paragraph *first)
{
    std::ostringstream o;
    for (const Paragraph *p = first; p; p = p->next) {
        o << "P" << Number(doc->firstStyle, p->style) << "/" << Number(doc->firstNamed, p->named) << " ";
        const TextStyle *run = p->firstRun;
        MemoryBlock *b = p->firstBlock;
        // i counts all bytes of the paragraph, soft breaks included, while stored counts just the
        // bytes written out. The two part at the first soft break.
        uint32_t off = p->firstOffset, stored = 0;
        for (uint32_t i = 0; i < p->length; i++) {
            // A run's start is an index that includes soft breaks, so stored is printed in its
            // place. In a paragraph of a, a soft break, b and c, a run starting at 3 prints as 2.
            for (; run && run->start <= i; run = run->next)
                o << "[" << stored << " f" << PoradoveCisloFontu(doc, run->font) << " " << run->softStyle << " "
                  << run->position << " " << run->colour << "]";
            const uint8_t c = b->data[off];
            // The paragraph's last byte is written whatever its value; soft breaks are dropped
            // only before it. The comma operator puts the count under the same condition as the
            // output.
            if (i + 1 == p->length || (c != CH_LINEEND && c != CH_HYPHENBREAK)) o << char(c), stored++;
            // The text of a paragraph can go on in the next memory block, so both b and off are
            // stepped together.
            IncrementPosMB(b, off);
        }
        // The bar closes the paragraph after its own end byte, so a lost or additional byte at the
        // end shows in the comparison.
        o << "|\n";
    }
    return o.str();
}

// Every field of the model a file keeps, written out so two documents compare as text.
std::string Model(const Document *doc)
{
    std::ostringstream o;
    ByteWriter w;
    PutPageSize(w, doc->pageSize);
    PutPageLayout(w, doc->layout);
    PutItemFormats(w, doc->items);
    PutTabSettings(w, doc->tabs);
    PutDisplaySettings(w, doc->display);
    PutViewOptions(w, doc->viewOptions);
    for (int i = 0; i < 8; i++) PutColorEntry(w, doc->palette[i]);
    PutIndexSettings(w, doc->indexSettings);
    PutNumberFormat(w, doc->numberFormat);
    o << "settings " << Hex(w) << " ruler " << doc->rulerMode << " zoom " << doc->zoom
      << " hyphen " << doc->softHyphen << "\n";
    // Use counts are part of the text, so a reader that fails to count a user of a font makes the
    // models differ.
    for (const TFont *f = doc->firstFont; f; f = f->next)
        o << "font " << f->name << " " << f->desc.ysize << " " << int(f->desc.style) << " " << int(f->desc.flags)
          << " uses " << f->useCount << "\n";
    for (const ParaStyle *s = doc->firstStyle; s; s = s->next) {
        ByteWriter sw;
        // The default run's font goes in by number, because font pointers differ between two
        // documents that are otherwise equal.
        PutParaStyle(sw, *s, PoradoveCisloFontu(doc, s->defaultRun.font));
        o << "style " << Hex(sw) << "\n";
    }
    for (const NamedParaStyle *n = doc->firstNamed; n; n = n->next) {
        // A copy is changed, so the document stays as it is. The following style is put in as a
        // list number and the restart style is printed as one, since their pointers cannot be
        // compared across documents.
        NamedParaStyle image = *n;
        image.contents.followingNumber = Number(doc->firstNamed, n->contents.following);
        o << "named restart->" << Number(doc->firstNamed, n->contents.format.restartStyle);
        ByteWriter nw;
        PutNamedParaStyle(nw, image, PoradoveCisloFontu(doc, n->style.defaultRun.font));
        o << " " << Hex(nw) << "\n";
    }
    o << "body\n" << Paragraphs(doc, doc->firstPara);
    for (const HeaderFooterSet *set : {&doc->header, &doc->footer}) {
        o << (set == &doc->header ? "header " : "footer ") << set->exists << " " << set->switchedOn << "\n";
        // The text is written whenever it exists, even if it is switched off, so a switched-off
        // footer still has to come back from the file.
        if (set->exists) o << Paragraphs(doc, set->firstPara);
    }
    return o.str();
}

// Gives name and height of the fonts in list order with a space after each, as in "b.font:4
// d.font:320 ".
std::string FontNames(Document *d)
{
    std::string s;
    for (TFont *f = d->firstFont; f; f = f->next) s += std::string(f->name) + ":" + std::to_string(f->desc.ysize) + " ";
    return s;
}

// A FORM QVED of the chunks given, as bytes.
struct Chunk {
    // Exactly four characters are taken from id, so shorter names carry a trailing space, as in
    // "TAB ".
    const char *id;
    std::vector<uint8_t> data;
};
std::string Form(const std::vector<Chunk> &chunks)
{
    ByteWriter w;
    for (const Chunk &c : chunks) {
        w.Raw(c.id, 4);
        w.U32(uint32_t(c.data.size()));
        w.Raw(c.data.data(), c.data.size());
        // Data of odd length is followed by a zero byte that the chunk's own size leaves out. A
        // chunk of 39 bytes says 39 and takes 8 + 39 + 1 = 48 bytes in the file.
        if (c.data.size() & 1) w.U8(0);
    }
    ByteWriter f;
    f.Raw("FORM", 4);
    // The group's size covers the four bytes of QVED and all chunks with their padding, but not
    // FORM and the size field itself.
    f.U32(uint32_t(w.Size() + 4));
    f.Raw("QVED", 4);
    f.Raw(w.bytes.data(), w.Size());
    return std::string(f.bytes.begin(), f.bytes.end());
}

// These three make the data of a chunk that holds just one number or plain text.
std::vector<uint8_t> B16(uint32_t v) { ByteWriter w; w.U16(v); return w.bytes; }
std::vector<uint8_t> B32(uint32_t v) { ByteWriter w; w.U32(v); return w.bytes; }
std::vector<uint8_t> Text(const std::string &s) { return {s.begin(), s.end()}; }

// The fields take 4 + 2 + 1 + 1 + 32 = 40 bytes. Another size cuts or pads the finished chunk,
// which makes one that the reader passes over.
std::vector<uint8_t> FontChunk(const char *name, uint32_t height, size_t size = 40)
{
    ByteWriter w;
    w.U32(0);
    w.U16(height);
    w.U8(0);
    w.U8(0);
    w.Text(name, 32);
    w.bytes.resize(size, 0);
    return w.bytes;
}

// A version-2 paragraph style with the given run font number and left indent.
std::vector<uint8_t> StyleChunk(uint32_t font, MUNIT left = 0)
{
    // The default style is the base, so a case differs from it only in the indent and the font
    // number. Font numbers count from 0 in list order.
    ParaStyle s = PrefsDefaults.DefaultParaStyle;
    s.leftIndent = left;
    ByteWriter w;
    PutParaStyle(w, s, font);
    return w.bytes;
}

// The two words after the style bits stay 0 and read back as position and colour, so FS_BOLD at
// index 1 prints as "[1 f0 2 0 0]".
std::vector<uint8_t> RunChunk(uint32_t font, uint16_t bits)
{
    ByteWriter w;
    w.U32(font);
    w.U16(bits);
    w.U16(0);
    w.U16(0);
    return w.bytes;
}

std::vector<uint8_t> NamedChunk(const char *name, uint32_t font, uint32_t following)
{
    // The fields not set here are zero from the initializer. The following style is given by
    // number, with 0 for none.
    NamedParaStyle n{};
    std::snprintf(n.name, sizeof n.name, "%s", name);
    n.style = PrefsDefaults.DefaultParaStyle;
    n.contents.followingNumber = following;
    ByteWriter w;
    PutNamedParaStyle(w, n, font);
    return w.bytes;
}

// The chunks every readable file needs, in front of those a case adds.
std::vector<Chunk> Minimal(std::vector<Chunk> before, std::vector<Chunk> after = {{"TEXT", Text("a\n")}})
{
    // The chunks in before come ahead of the font and style, those in after follow the PARA chunk.
    // Passing an empty after therefore gives a paragraph style but no text at all.
    std::vector<Chunk> all = std::move(before);
    all.push_back({"FONT", FontChunk("topaz.font", 8)});
    all.push_back({"PSTL", StyleChunk(0)});
    all.push_back({"PARA", B32(1)});
    for (Chunk &c : after) all.push_back(std::move(c));
    return all;
}

// Adds a scratch folder, recording hooks and a second document to the formatting fixture: doc is
// the one made and saved, loaded the one read back.
struct Native : Formatting {
    fs::path folder;
    // Copied when the fixture is constructed, which is before SetUp installs its own hooks.
    // TearDown puts these copies back, so no other test sees the recording hooks.
    FileHooks savedFiles = fileHooks;
    ViewHooks savedView = viewHooks;
    // The latest document read, owned by the fixture. Load closes the one before it and TearDown
    // the last one, so a test must not close it and leave the pointer set.
    Document *loaded = nullptr;

    void SetUp() override
    {
        Formatting::SetUp();
        char name[] = "/tmp/qve-native-XXXXXX";
        // mkdtemp writes the folder's final name over the six X, so name has to be a writable
        // array.
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        Name(doc, "text.qve");
        shown.clear();
        answer = 0;
        closed = 0;
        fileHooks.information = [](Document *, const char *body) { shown.push_back(body); };
        fileHooks.question = [](Document *, const char *, const char *body, const char *) {
            shown.push_back(body);
            return answer;
        };
        // The hook only counts the request and leaves the document open, so loaded can still be
        // closed once by the fixture.
        fileHooks.closeDocument = [](Document *) { closed++; };
        viewHooks.openDocFont = OpenDocFont;
    }
    void TearDown() override
    {
        if (loaded) CloseDocObjects(loaded);
        fileHooks = savedFiles;
        viewHooks = savedView;
        fs::remove_all(folder);
        Formatting::TearDown();
    }
    void Name(Document *d, const std::string &file)
    {
        std::snprintf(d->directory, sizeof d->directory, "%s", folder.c_str());
        std::snprintf(d->fileName, sizeof d->fileName, "%s", file.c_str());
    }
    void Put(const std::string &file, const std::string &bytes)
    {
        // The stream is a temporary that is closed at the end of this statement, so the bytes are
        // in the file before anything reads it.
        std::ofstream(folder / file, std::ios::binary) << bytes;
    }
    // Reads a file into a new document; the result of the reader.
    int Load(const std::string &file, int closeOnFailure = 0)
    {
        if (loaded) CloseDocObjects(loaded);
        loaded = InitDocObjects();
        EXPECT_NE(loaded, nullptr);
        Name(loaded, file);
        // Gives 1 for a document read and 0 for a refusal. With closeOnFailure set, a refusal also
        // calls the closeDocument hook.
        return LoadDiskDoc(loaded, closeOnFailure);
    }
    int LoadBytes(const std::string &bytes)
    {
        Put("made.qve", bytes);
        return Load("made.qve");
    }
    std::string Body() const { return Paragraphs(loaded, loaded->firstPara); }

    // A second font, styles, named styles, runs and both header texts over a formatted body.
    void MakeRichDocument(unsigned seed)
    {
        // All random choices below follow from the seed, so a failing seed can be run again with
        // the same document.
        rng.seed(seed);
        Build(int(Rand(3, 25)));
        TextAttr a{const_cast<char *>("Times.font"), 24, 0, 0};
        TFont *times = AddNewTFont(doc, doc->lastFont, &a);
        ASSERT_NE(times, nullptr);
        // Styles: copies of the first with other indents and fonts, given to some paragraphs.
        for (int i = 0; i < 3; i++) {
            // InitStructure starts the new style from the document's first one, and only the
            // fields below are changed. The middle one of the three uses the second font.
            auto *s = static_cast<ParaStyle *>(InitStructure(KIND_PARASTYLE, doc->firstStyle));
            s->leftIndent = MUNIT(Rand(0, 20000));
            s->alignment = uint32_t(Rand(1, 4));
            s->defaultRun.font = i == 1 ? times : doc->firstFont;
            AddNewParaStyleNoCheck(doc, s);
        }
        // Named styles following one another, one restarting its own count at another.
        for (int i = 0; i < 3; i++) {
            auto *n = static_cast<NamedParaStyle *>(InitStructure(KIND_NAMEDPARASTYLE, nullptr));
            std::snprintf(n->name, sizeof n->name, "Styl %d", i);
            n->style = *doc->firstStyle;
            // The assignment also copied the links and use count of a style that is in the
            // document's list. This copy lives inside a named style and not in that list, so they
            // are cleared.
            n->style.next = n->style.prev = nullptr;
            n->style.useCount = 0;
            n->style.defaultRun.font = i == 2 ? times : doc->firstFont;
            n->key = uint32_t(i + 1) << 16;
            AddNewNamedParaStyle(doc, n);
        }
        // These links are pointers in memory and numbers in the file, so the reader has to turn
        // them back into the right list members.
        doc->firstNamed->contents.following = doc->lastNamed;
        doc->firstNamed->contents.ownNumbering = 1;
        doc->firstNamed->contents.format.restart = 2;
        doc->firstNamed->contents.format.restartStyle = doc->firstNamed->next;
        for (Paragraph *p = doc->firstPara; p; p = p->next) {
            // The list holds the first style and the three added above, so up to three steps from
            // its head still land on a style.
            const long k = Rand(0, 3);
            ParaStyle *s = doc->firstStyle;
            for (long i = 0; i < k; i++) s = s->next;
            // The new style is counted before the old one is dropped. When both are the same
            // style, its count thus cannot reach 0 in between.
            UseParaStyle(s);
            DropParaStyle(doc, p->style);
            p->style = s;
            p->named = Rand(0, 2) ? nullptr : doc->lastNamed;
            // Runs over the paragraph's bytes, past its soft breaks too.
            for (long r = Rand(0, 3); r > 0 && p->length > 2; r--) {
                // Index 0 is left out because the paragraph's first run starts there, which is
                // also why two bytes or fewer are too short for another run.
                const uint32_t at = uint32_t(Rand(1, long(p->length) - 1));
                // Two runs may not start at the same index, so a place already taken is skipped.
                if (RunAt(p, at)->start == at) continue;
                TextStyle *in = RunAt(p, at);
                auto *run = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, in));
                // The new run goes right behind the one that covers its start, which keeps the
                // list in rising order of start.
                LinkAfter(p->firstRun, p->lastRun, in, run);
                run->start = at;
                run->softStyle = uint16_t(Rand(0, 7));
                run->colour = uint16_t(Rand(0, 3));
                run->font = Rand(0, 1) ? times : doc->firstFont;
                // The run is one more user of its font. Model prints the counts, so leaving this
                // out would make the saved and loaded documents differ.
                UseFont(run->font);
            }
        }
        doc->pageSize.format = PAPER_USER;
        // The width is raised from what it was, so a reader that fell back to the default width
        // would be caught.
        doc->pageSize.width += 1000;
        doc->layout.left = 2000;
        doc->items.pageStyle = 2;
        std::strcpy(doc->items.userDate, "%d.%m.%Y");
        doc->viewOptions.showCodes = 1;
        doc->palette[3].red = 9;
        doc->numberFormat.kind = 1;
        // Header and footer texts.
        for (int header : {1, 0}) {
            // The two calls enclose the typing: between them Type writes into the header or footer
            // text from a cursor at index 0, and after the second the body is current again.
            ASSERT_EQ(ExchangeDocHeader(doc, 0, header, 0), 1);
            doc->locs[LOC_CURSOR] = LocationAt(doc, 0);
            Type(header ? "Z\xC1hlav\xC9 \xE5\xDA\xC3" : "Strana \x18");
            ASSERT_EQ(ExchangeDocHeader(doc, 1, header, 0), 1);
        }
        // The two flags are given different values, so a reader that mixed up header and footer
        // would show in Model.
        doc->footer.switchedOn = 0;
        doc->header.switchedOn = 1;
    }
};

}  // namespace

TEST_F(Native, ASavedDocumentReadsBackEqualInEveryField) {
    // The document as made, then one made by random edits of text, styles, runs and fonts.
    for (unsigned seed : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        if (seed) {
            // Seed 0 uses the fixture's document as it stands; the others start from a fresh one.
            // That has no file name yet, so it is named again, and the fixture closes it at the
            // end.
            CloseDocObjects(doc);
            doc = InitDocObjects();
            Name(doc, "text.qve");
            ASSERT_NO_FATAL_FAILURE(MakeRichDocument(seed));
        }
        ASSERT_EQ(SaveDiskDoc(doc, 0, 0), 1);
        ASSERT_EQ(Load("text.qve"), 1);
        EXPECT_EQ(shown, std::vector<std::string>{});
        EXPECT_EQ(Model(loaded), Model(doc));
        EXPECT_NE(loaded->saved, 0u) << "a document with a native file of its own";
        // What was read formats as a document does.
        ASSERT_EQ(FormatWholeText(loaded), 1);
        EXPECT_TRUE(LinesAndPagesHold(loaded));
        EXPECT_EQ(Model(loaded), Model(doc));
    }
}

TEST_F(Native, TheOldLayoutKeepsWhatVersionOneHasRoomFor) {
    ASSERT_NO_FATAL_FAILURE(MakeRichDocument(7));
    // The last argument 1 selects the version 1 layout. Whole models cannot be compared here, so
    // the checks below name what survives and what is lost.
    ASSERT_EQ(SaveDiskDoc(doc, 0, 1), 1);
    ASSERT_EQ(Load("text.qve"), 1);
    EXPECT_EQ(Body(), Paragraphs(doc, doc->firstPara));
    ASSERT_NE(loaded->firstNamed, nullptr);
    EXPECT_STREQ(loaded->firstNamed->name, "Styl 0");
    EXPECT_EQ(loaded->firstStyle->next->leftIndent, doc->firstStyle->next->leftIndent);
    EXPECT_EQ(loaded->firstNamed->contents.following, nullptr) << "version 1 has no following style";
    EXPECT_EQ(loaded->firstNamed->key, 0u);
    // Reading the old layout sets these two to 1, just as it does for a file that has no version
    // at all.
    EXPECT_EQ(loaded->indexSettings.shiftOnly, 1);
    EXPECT_EQ(loaded->rulerMode, 1);
}

TEST_F(Native, SavingUnderANewNameAsksBeforeReplacingAFile) {
    Put("text.qve", "old");
    answer = 0;   // Ne
    // The second argument 1 asks before an existing file is replaced. The answer 0 makes the save
    // return 0, and the file must still hold its old bytes.
    EXPECT_EQ(SaveDiskDoc(doc, 1, 0), 0);
    std::ifstream in(folder / "text.qve");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    EXPECT_EQ(SaveDiskDoc(doc, 0, 0), 1) << "the document's own name is not asked about";
    EXPECT_EQ(Load("text.qve"), 1);
}

// Each case: the chunks of a file, and what the document read from it shows.
TEST_F(Native, ReadValuesAreHeldToTheirLimitsAndStrayChunksSkipped) {
    viewHooks.openDocFont = [](Document *, TFont *, int) -> TFont * { return nullptr; };   // none opened
    auto page = [](uint32_t w) {
        PageSize p{PAPER_USER, w, 300000, 0};
        ByteWriter b;
        PutPageSize(b, p);
        return b.bytes;
    };
    auto layout = [](MUNIT left, MUNIT top) {
        PageLayout l = PrefsDefaults.pageLayout;
        // The header distance of 2000 is below the top margin of 3000 used in the case, and the
        // expected result is still 0.
        l.left = left, l.top = top, l.headerDist = 2000;
        ByteWriter b;
        PutPageLayout(b, l);
        return b.bytes;
    };
    auto index = [](uint16_t percent) {
        ByteWriter b;
        b.U16(percent), b.U16(0);
        return b.bytes;
    };
    auto display = [](uint16_t hres8, uint16_t vres) {
        DisplaySettings d = PrefsDefaults.display;
        d.hres8 = hres8, d.vres = vres;
        ByteWriter b;
        PutDisplaySettings(b, d);
        return b.bytes;
    };
    auto tabs = [](MUNIT distance) {
        TabSettings t = PrefsDefaults.tabs;
        t.distance = distance;
        ByteWriter b;
        PutTabSettings(b, t);
        return b.bytes;
    };
    // Each case turns chunks into a file, and show picks from the loaded document the text that
    // must equal expected.
    struct Case {
        const char *what;
        std::vector<Chunk> chunks;
        std::function<std::string(Document *)> show;
        std::string expected;
    };
    auto width = [](Document *d) { return std::to_string(d->pageSize.width); };
    std::vector<Chunk> many = {{"INFO", {0, 2, 0, 1}}};
    // Fonts 0 to 511 are kept as F0 to F511, and F512 is one too many. The style asking for 511
    // gets F511, the one asking for 512 falls back to F0. Fonts without a user are gone after
    // reading, which leaves 2.
    for (int i = 0; i < 513; i++) many.push_back({"FONT", FontChunk(("F" + std::to_string(i) + ".font").c_str(), 8)});
    many.push_back({"PSTL", StyleChunk(511)});
    many.push_back({"PSTL", StyleChunk(512)});
    many.push_back({"PARA", B32(2)});
    many.push_back({"TEXT", Text("a\n")});
    // Values out of range are held to a limit, as width 10000 to 21600, or replaced by a fixed
    // one, as percent 10 and 120 both by 70. Skipped font chunks take no number, so b.font and
    // d.font become 0 and 1. Of two TSTL chunks at one place the first counts: FS_BOLD is 2 and
    // FS_ITALIC 4, and the run shows 2. Style numbers 0 and 3, with two styles present, both give
    // the first style.
    const std::vector<Case> cases = {
        {"a narrow page", Minimal({{"PAGE", page(10000)}}), width, "21600"},
        {"a page too wide", Minimal({{"PAGE", page(600000)}}), width, "518400"},
        {"a left margin past the page", Minimal({{"PAGE", page(100000)}, {"LAY ", layout(95000, 3000)}}),
         [](Document *d) {
             // On a page 100000 wide the left margin of 95000 comes back as 89200, which is 10800
             // less than the width.
             return std::to_string(d->layout.left) + " " + std::to_string(d->layout.headerDist);
         },
         "89200 0"},
        {"index percent 10", Minimal({{"INDX", index(10)}}),
         [](Document *d) { return std::to_string(d->indexSettings.percent); }, "70"},
        {"index percent 120", Minimal({{"INDX", index(120)}}),
         [](Document *d) { return std::to_string(d->indexSettings.percent); }, "70"},
        {"a display resolution of 0", Minimal({{"DISP", display(0, 0)}}),
         [](Document *d) { return std::to_string(d->display.hres8) + "x" + std::to_string(d->display.vres); },
         "640x72"},
        {"a tab distance of 0", Minimal({{"TAB ", tabs(0)}}),
         [](Document *d) { return std::to_string(d->tabs.distance); }, "2700"},
        {"a code page without a table", Minimal({{"CPG ", B32(9)}}),
         [](Document *) { return std::to_string(shown.size()); }, "0"},
        {"fonts of 39 and 41 bytes, heights 2 and 400",
         {{"INFO", {0, 2, 0, 1}}, {"FONT", FontChunk("a.font", 8, 39)}, {"FONT", FontChunk("b.font", 2)},
          {"FONT", FontChunk("c.font", 8, 41)}, {"FONT", FontChunk("d.font", 400)}, {"PSTL", StyleChunk(1)},
          {"PSTL", StyleChunk(0)}, {"PARA", B32(1)}, {"TEXT", Text("x")}, {"TSTL", RunChunk(1, 0)},
          {"TEXT", Text("y\n")}},
         FontNames, "b.font:4 d.font:320 "},
        {"the 513th font", many, [](Document *d) {
             int n = 0;
             for (TFont *f = d->firstFont; f; f = f->next) n++;
             return std::to_string(n) + " " + d->firstStyle->defaultRun.font->name + " " +
                    d->firstStyle->next->defaultRun.font->name;
         },
         "2 F511.font F0.font"},
        {"font numbers -1 and past the last",
         Minimal({{"INFO", {0, 2, 0, 1}}}, {{"TEXT", Text("a")}, {"TSTL", RunChunk(0xFFFFFFFF, FS_BOLD)},
                                            {"TEXT", Text("b")}, {"TSTL", RunChunk(1, FS_ITALIC)},
                                            {"TEXT", Text("c\n")}}),
         [](Document *d) { return Paragraphs(d, d->firstPara); },
         "P1/0 [0 f0 0 0 1]a[1 f0 2 0 0]b[2 f0 4 0 0]c\n|\n"},
        {"two runs in a row",
         Minimal({{"INFO", {0, 2, 0, 1}}}, {{"TEXT", Text("a")}, {"TSTL", RunChunk(0, FS_BOLD)},
                                            {"TSTL", RunChunk(0, FS_ITALIC)}, {"TEXT", Text("b\n")}}),
         [](Document *d) { return Paragraphs(d, d->firstPara); }, "P1/0 [0 f0 0 0 1]a[1 f0 2 0 0]b\n|\n"},
        {"styles 0 and past the last, a named style past the last",
         {{"INFO", {0, 2, 0, 1}}, {"FONT", FontChunk("topaz.font", 8)}, {"PSTL", StyleChunk(0, 100)},
          {"PSTL", StyleChunk(0, 200)}, {"NPST", NamedChunk("N", 0, 0)}, {"PARA", B32(2)}, {"PARN", B32(1)},
          {"TEXT", Text("a\n")}, {"PARA", B32(0)}, {"TEXT", Text("b\n")}, {"PARA", B32(3)}, {"PARN", B32(2)},
          {"TEXT", Text("c\n")}},
         [](Document *d) { return Paragraphs(d, d->firstPara); },
         "P2/1 [0 f0 0 0 1]a\n|\nP1/1 [0 f0 0 0 1]b\n|\nP1/0 [0 f0 0 0 1]c\n|\n"},
        {"chunks before what they need, and in a header",
         {{"INFO", {0, 2, 0, 1}}, {"PARA", B32(1)}, {"TEXT", Text("lost\n")}, {"FONT", FontChunk("topaz.font", 8)},
          {"PSTL", StyleChunk(0)}, {"TSTL", RunChunk(0, 1)}, {"PARA", B32(1)}, {"TEXT", Text("a\n")},
          {"HEAD", B16(0)}, {"FONT", FontChunk("x.font", 8)}, {"PARA", B32(1)}, {"TEXT", Text("h\n")}},
         [](Document *d) {
             // The text "lost" is missing because its paragraph came before any style. x.font
             // stood behind HEAD and is missing from the list, and the leading 0 is the header's
             // switch as given in the HEAD chunk.
             return FontNames(d) + Paragraphs(d, d->firstPara) + std::to_string(d->header.switchedOn) +
                    Paragraphs(d, d->header.firstPara);
         },
         "topaz.font:8 P1/0 [0 f0 0 0 1]a\n|\n0P1/0 [0 f0 0 0 1]h\n|\n"},
        {"stray control bytes and paragraph ends inside a chunk",
         Minimal({{"INFO", {0, 2, 0, 1}}}, {{"TEXT", Text("a\x01\tb\nc\x0d\x16")}, {"TEXT", Text("d\n")}}),
         [](Document *d) { return Paragraphs(d, d->firstPara); }, "P1/0 [0 f0 0 0 1]a \tb c \x16" "d\n|\n"},
        {"a paragraph the file leaves open",
         Minimal({{"INFO", {0, 2, 0, 1}}}, {{"TEXT", Text("a")}}),
         [](Document *d) { return Paragraphs(d, d->firstPara); }, "P1/0 [0 f0 0 0 1]a\n|\n"},
        {"a frame with its data is passed over",
         Minimal({{"INFO", {0, 2, 0, 1}}, {"FRM ", std::vector<uint8_t>(58, 0)}, {"FDAT", std::vector<uint8_t>(30, 0)},
                  {"FTIN", std::vector<uint8_t>(546, 0)}}),
         [](Document *d) { return Paragraphs(d, d->firstPara); }, "P1/0 [0 f0 0 0 1]a\n|\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        // Clamping and skipping are no failures, so each of these files must be read with the
        // result 1.
        ASSERT_EQ(LoadBytes(Form(c.chunks)), 1) << (shown.empty() ? "" : shown[0]);
        EXPECT_EQ(c.show(loaded), c.expected);
    }
}

TEST_F(Native, AFileWithoutVersionIsReadInTheOldLayout) {
    uint8_t old[OLD_PARASTYLE_BYTES];
    ParaStyle s = PrefsDefaults.DefaultParaStyle;
    s.leftIndent = 1234;
    // Packs the style into the bytes of the old layout, which then serve both as the PSTL chunk
    // and as the style inside the named one.
    CopyNewOldParaStyle(&s, old, 0);
    std::vector<uint8_t> pstl(old, old + sizeof old), npst(182, 0);
    // In the old named style the name stands at byte 8, the paragraph style at 40 and the flag for
    // taking its format at 173. The rest of the 182 bytes stays zero.
    std::memcpy(&npst[8], "Nadpis", 6);
    std::memcpy(&npst[40], old, sizeof old);
    npst[173] = 1;   // takes its format
    ByteWriter tabs;
    TabSettings t = PrefsDefaults.tabs;
    t.rulerMode = 2;
    PutTabSettings(tabs, t);
    ASSERT_EQ(LoadBytes(Form({{"TAB ", tabs.bytes}, {"FONT", FontChunk("topaz.font", 8)}, {"PSTL", pstl},
                              {"NPST", npst}, {"PARA", B32(1)}, {"PARN", B32(1)}, {"TEXT", Text("a\n")}})),
              1);
    EXPECT_EQ(loaded->firstStyle->leftIndent, 1234u);
    EXPECT_EQ(loaded->firstStyle->tabs[9].lineWidth, -1);
    ASSERT_NE(loaded->firstNamed, nullptr);
    EXPECT_STREQ(loaded->firstNamed->name, "Nadpis");
    EXPECT_EQ(loaded->firstNamed->takesFormat, 1);
    EXPECT_EQ(loaded->firstNamed->style.leftIndent, 1234u);
    EXPECT_EQ(loaded->firstPara->named, loaded->firstNamed);
    EXPECT_EQ(loaded->indexSettings.shiftOnly, 1);
    // The TAB chunk carried ruler mode 2, yet in the old layout both places read back as 1.
    EXPECT_EQ(loaded->tabs.rulerMode, 1);
    EXPECT_EQ(loaded->rulerMode, 1);
}

TEST_F(Native, ALongTextChunkFillsBlocksOfTheLoadedShare) {
    std::string text(10000, 'x');
    // The first chunk has no end byte, so its paragraph stays open and the second chunk adds the
    // end to it: 10000 + 1 = 10001 bytes.
    ASSERT_EQ(LoadBytes(Form(Minimal({}, {{"TEXT", Text(text)}, {"TEXT", Text("\n")}}))), 1);
    int blocks = 0;
    // The loader fills a block only up to BLOCK_LOAD_USED, and at that share 10001 bytes need
    // three blocks.
    for (MemoryBlock *b = loaded->firstBlock; b; b = b->next, blocks++) EXPECT_LE(UsedBytes(b), BLOCK_LOAD_USED);
    EXPECT_EQ(blocks, 3);
    ASSERT_EQ(loaded->firstPara, loaded->lastPara) << "the paragraph stayed open until its end byte";
    EXPECT_EQ(loaded->firstPara->length, 10001u);
    EXPECT_EQ(ChainText(loaded), text + "\n");
}

TEST_F(Native, AnotherCodePageIsConvertedOnlyWhenTheUserAgrees) {
    // The catalog's own code page number is kept in the first byte of this text, raised by one.
    const int catalog = uint8_t(GS(3000)[0]) - 1;
    const std::string windows = "\xE8" "\n";   // č in Windows EE
    for (int agree : {0, 1}) {
        SCOPED_TRACE(agree);
        shown.clear();
        answer = agree;
        ASSERT_EQ(LoadBytes(Form(Minimal({{"CPG ", B32(3)}}, {{"TEXT", Text(windows)}}))), 1);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], GS(105));
        const uint8_t c = uint8_t(ChainText(loaded)[0]);
        // The file is read either way. Agreement turns byte 0xE8 into 0xC3, and refusal leaves it
        // as it was.
        EXPECT_EQ(c, agree ? 0xC3 : 0xE8) << "converted to č of the editor's code page only when agreed";
    }
    shown.clear();
    ASSERT_EQ(LoadBytes(Form(Minimal({{"CPG ", B32(uint32_t(catalog))}}))), 1);
    EXPECT_TRUE(shown.empty()) << "the catalog's own code page asks nothing";
}

TEST_F(Native, BrokenFilesGiveTheirMessageAndLeaveTheOpenDocumentAlone) {
    ASSERT_NO_FATAL_FAILURE(MakeRichDocument(5));
    // doc stays open beside the broken files, and its model at the end must equal this one.
    const std::string before = Model(doc);
    // The message is a catalog number in digits, turned into a number for GS when it is compared.
    struct Case { const char *what; std::string bytes; const char *message; };
    const std::vector<Case> cases = {
        {"a frame before the last one's data",
         Form(Minimal({{"FRM ", std::vector<uint8_t>(58, 0)}, {"FRM ", std::vector<uint8_t>(58, 0)}})), "2102"},
        {"a frame waiting at the end", Form(Minimal({}, {{"TEXT", Text("a\n")}, {"FRM ", std::vector<uint8_t>(36, 0)}})),
         "2102"},
        {"no paragraph style", Form({{"FONT", FontChunk("topaz.font", 8)}, {"TEXT", Text("a\n")}}), "2103"},
        {"no text", Form(Minimal({}, {})), "2103"},
        {"a second header", Form(Minimal({}, {{"TEXT", Text("a\n")}, {"HEAD", {}}, {"PARA", B32(1)},
                                               {"TEXT", Text("h\n")}, {"HEAD", {}}})),
         "2103"},
        {"not a group", "just some text, not a file of ours", "2103"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        closed = 0;
        Put("bad.qve", c.bytes);
        EXPECT_EQ(Load("bad.qve", 1), 0);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], GS(uint32_t(std::atoi(c.message))));
        EXPECT_EQ(closed, 1);
    }
    // Every truncation of a saved file, and random bytes: a message, no crash, and a document
    // that is still sound.
    ASSERT_EQ(SaveDiskDoc(doc, 0, 0), 1);
    std::ifstream in(folder / "text.qve", std::ios::binary);
    const std::string whole(std::istreambuf_iterator<char>(in), {});
    std::vector<std::string> broken;
    // The step is size / 97 + 1, which gives at most 97 prefixes, the empty file first. For 5000
    // bytes it is 52. The bound leaves out the prefix that lacks just the last byte.
    for (size_t n = 0; n + 1 < whole.size(); n += whole.size() / 97 + 1) broken.push_back(whole.substr(0, n));
    for (int i = 0; i < 20; i++) {
        std::string r = whole;
        // The first 12 bytes hold FORM, the size and QVED. They are spared, so the damage falls on
        // the chunks and the file still passes as a group of the right type.
        for (int k = 0; k < 8; k++) r[size_t(Rand(12, long(r.size()) - 1))] = char(Rand(0, 255));
        broken.push_back(r);
        broken.push_back(std::string(size_t(Rand(0, 300)), char(Rand(0, 255))));
    }
    for (const std::string &b : broken) {
        shown.clear();
        const int read = LoadBytes(b);
        // Some damaged files can still be read, so the count follows the result: no message after
        // a success, exactly one after a refusal.
        EXPECT_EQ(shown.size(), read ? 0u : 1u) << b.size();
        // This runs after refusals as well, because a document whose reading broke off must still
        // be fit to format.
        ASSERT_EQ(FormatWholeText(loaded), 1) << b.size();
        ASSERT_TRUE(LinesAndPagesHold(loaded)) << b.size();
    }
    EXPECT_EQ(Model(doc), before);
}

TEST_F(Native, TheShippedTemplateIsADocumentOfTheDefaultSettings) {
    const char *drawer = std::getenv("QVE_DRAWER");
    ASSERT_NE(drawer, nullptr);
    if (loaded) CloseDocObjects(loaded);
    // Load would point the document at the scratch folder, so the steps are done here by hand with
    // the folder from the environment.
    loaded = InitDocObjects();
    std::snprintf(loaded->directory, sizeof loaded->directory, "%s", drawer);
    std::snprintf(loaded->fileName, sizeof loaded->fileName, "%s", GS(18));
    ASSERT_EQ(LoadDiskDoc(loaded, 0), 1) << (shown.empty() ? "" : shown[0]);
    // doc is left as the fixture made it, so it stands for the default settings. Changing a
    // default that Model prints makes this fail until the template matches again.
    EXPECT_EQ(Model(loaded), Model(doc));
}
