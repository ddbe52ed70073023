// Blocks copied to the clipboard and pasted back, into the same document and another, and
// clips of other programs pasted as plain text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "files/clipboard.h"
#include "files/filehooks.h"
#include "layout/document.h"
#include "platform/clipboard.h"
#include "platform/codepage.h"
#include "platform/host/host.h"
#include "tests/layout/format_fixture.h"
#include "tests/platform/runtime_folder.h"

namespace fs = std::filesystem;

namespace {

// Filled by the information hook that SetUp installs and emptied there before each test, so a test
// sees only its own messages.
std::vector<std::string> shown;

// Each paragraph's text without soft breaks, with its runs' starts and style bits, and
// its named style.
std::string Described(const Document *doc)
{
    // Two counts run side by side: i passes over every byte, as run starts do, while stored leaves
    // out soft breaks. A run is thus printed with the position it has in the visible text,
    // wherever the lines were broken.
    std::ostringstream o;
    for (const Paragraph *p = doc->firstPara; p; p = p->next) {
        if (p->named) o << "<" << p->named->name << ">";
        const TextStyle *run = p->firstRun;
        MemoryBlock *b = p->firstBlock;
        uint32_t off = p->firstOffset, stored = 0;
        for (uint32_t i = 0; i < p->length; i++) {
            // Runs must be in order of start. One whose start is already behind i is passed
            // without being printed.
            for (; run && run->start <= i; run = run->next)
                if (run->start == i) o << "[" << stored << ":" << run->softStyle << "]";
            const uint8_t c = b->data[off];
            if (i + 1 == p->length) o << (c == CH_PAGEEND ? "\\f" : "\\n");
            else if (c != CH_LINEEND && c != CH_HYPHENBREAK) o << char(c), stored++;
            IncrementPosMB(b, off);
        }
        o << "|";
    }
    return o.str();
}

// Each test starts with three paragraphs: "alpha beta" at 0 to 9 with its end at 10, "gamma delta"
// at 11 to 21 with its end at 22, and an empty one whose end is at 23. The positions in the tests
// count from these.
struct Clip : Formatting {
    TestRuntimeFolder runtime;
    // Copied when the fixture is constructed, before SetUp replaces a hook, so TearDown can put
    // back the hooks that were there.
    FileHooks savedHooks = fileHooks;
    // Owned by the fixture: whoever replaces it closes the old document first, and TearDown closes
    // the last one.
    Document *other = nullptr;

    void SetUp() override
    {
        Formatting::SetUp();
        shown.clear();
        fileHooks.information = [](Document *, const char *body) { shown.push_back(body); };
        // The text: "alpha beta\n", "gamma delta\n", the document's own end.
        Type("alpha beta");
        ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, 0, 0, 1), 1);
        Type("gamma delta");
        ASSERT_EQ(SplitParagraph(doc, &doc->locs[LOC_CURSOR], nullptr, 0, 0, 1), 1);
    }
    void TearDown() override
    {
        if (other) CloseDocObjects(other);
        fileHooks = savedHooks;
        Formatting::TearDown();
    }
    Paragraph *Para(int n) const
    {
        Paragraph *p = doc->firstPara;
        while (n-- > 0 && p) p = p->next;
        return p;
    }
    // Bold from index from to index to of paragraph n.
    void Bold(int n, uint32_t from, uint32_t to)
    {
        // First a run boundary is made at both ends, then the runs between them turn bold. With a
        // single run, 2 to 7 gives runs at 0, 2 and 7, of which only the one at 2 changes. An end
        // that already starts a run adds none, as an empty run would result.
        Paragraph *p = Para(n);
        for (uint32_t at : {from, to}) {
            TextStyle *in = RunAt(p, at);
            if (in->start == at) continue;
            auto *run = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, in));
            LinkAfter(p->firstRun, p->lastRun, in, run);
            run->start = at;
            UseFont(run->font);
        }
        for (TextStyle *r = p->firstRun; r; r = r->next)
            if (r->start >= from && r->start < to) r->softStyle = FS_BOLD;
    }
    // The byte at to is not copied: 0 to 3 gives "alp". A failed ASSERT leaves only this helper,
    // so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Copy(long from, long to)
    {
        MarkBlock(from, to);
        ASSERT_EQ(BlockToClip(doc, 0), 1);
    }
    std::string Unit(int32_t unit)
    {
        // Reads in pieces until nothing more comes; a read error ends the loop like the end of the
        // data. Appending by length keeps the zero bytes of a binary clip.
        ClipboardHandle *clip = OpenClipboard(unit);
        std::string out;
        char buffer[256];
        for (int32_t n; (n = ReadClipboard(clip, buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
        CloseClipboard(clip);
        return out;
    }
    std::string Plain()
    {
        const std::string clip = Unit(PRIMARY_CLIP);
        std::string text;
        ClipPlainText(std::vector<uint8_t>(clip.begin(), clip.end()), text);
        return text;
    }
    // Pastes the shared unit into a new empty document; what it holds then.
    std::string PasteIntoOther(int32_t expectParagraphs = -1)
    {
        if (other) CloseDocObjects(other);
        other = InitDocObjects();
        // Starts at -1, which no paste can report as a count, so a count never set fails the
        // comparison. Checks here are EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        int32_t paragraphs = -1;
        EXPECT_EQ(ClipToText(other, &paragraphs, 0), 1) << (shown.empty() ? "" : shown[0]);
        if (expectParagraphs >= 0) {
            EXPECT_EQ(paragraphs, expectParagraphs);
        }
        return Described(other);
    }
};

}  // namespace

TEST_F(Clip, ABlockPastesBackWithItsParagraphsAndRuns) {
    Bold(0, 2, 7);   // "al[pha b]eta"
    struct Case {
        const char *what;
        long from, to;
        std::string pasted, plain;
        int32_t paragraphs;
    };
    // Run starts are expected relative to the block. In the first case the bold part 2 to 7 lies 1
    // to 6 behind the start at 1. The second takes "ta" and the end byte at 10, so an empty
    // paragraph follows and the count is 2. The last starts exactly at the bold run, so no plain
    // run may come before it.
    const Case cases[] = {
        {"inside one paragraph", 1, 9, "[0:0]l[1:2]pha b[6:0]et\\n|", "lpha bet", 1},
        {"to the start of the next paragraph", 8, 11, "[0:0]ta\\n|[0:0]\\n|", "ta\n", 2},
        {"over two paragraphs into a third", 3, 17, "[0:2]ha b[4:0]eta\\n|[0:0]gamma \\n|", "ha beta\ngamma ", 2},
        {"starting at a run's start", 2, 5, "[0:2]pha\\n|", "pha", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Copy(c.from, c.to));
        EXPECT_EQ(Plain(), c.plain);
        EXPECT_EQ(PasteIntoOther(c.paragraphs), c.pasted);
    }
}

TEST_F(Clip, WithoutABlockNothingIsWritten) {
    ASSERT_NO_FATAL_FAILURE(Copy(0, 3));
    // The unit is filled beforehand, so that emptying it would show as well as overwriting it.
    const std::string before = Unit(PRIMARY_CLIP);
    doc->blockMarked = 0;
    EXPECT_EQ(BlockToClip(doc, 0), 1);
    EXPECT_EQ(Unit(PRIMARY_CLIP), before);
}

TEST_F(Clip, PastingKeepsTheFormatOfTheTextAfterThePoint) {
    // Plain text pasted into the middle of a bold run: what follows stays bold.
    Bold(1, 0, 11);
    ASSERT_NO_FATAL_FAILURE(Copy(0, 3));   // "alp", plain
    doc->blockMarked = 0;
    doc->locs[LOC_CURSOR] = At(11 + 3);    // "gam|ma delta"
    int32_t paragraphs = 0;
    ASSERT_EQ(ClipToText(doc, &paragraphs, 0), 1);
    // The bold run is cut in two round the three pasted characters: bold from 0, plain from 3,
    // bold again from 3 + 3 = 6.
    EXPECT_EQ(Described(doc), "[0:0]alpha beta\\n|[0:2]gam[3:0]alp[6:2]ma delta\\n|[0:0]\\n|");
}

TEST_F(Clip, NamedStylesSurviveOnlyAPasteIntoTheirOwnDocument) {
    auto *n = static_cast<NamedParaStyle *>(InitStructure(KIND_NAMEDPARASTYLE, nullptr));
    std::snprintf(n->name, sizeof n->name, "Nadpis");
    n->style = *doc->firstStyle;
    // The copied style still carries the links of the document's own style list; cleared, it
    // stands alone inside the named style.
    n->style.next = n->style.prev = nullptr;
    AddNewNamedParaStyle(doc, n);
    Para(1)->named = n;
    // Takes " beta" with its end from the unnamed first paragraph and "gamma del" from the one
    // named Nadpis.
    ASSERT_NO_FATAL_FAILURE(Copy(5, 20));
    EXPECT_EQ(PasteIntoOther(), "[0:0] beta\\n|[0:0]gamma del\\n|") << "another document has no such style";
    doc->blockMarked = 0;
    // The position of the document's last end byte, in the empty third paragraph. That paragraph
    // has no named style, so the Nadpis expected there comes from the clip.
    doc->locs[LOC_CURSOR] = At(long(ChainText(doc).size()) - 1);
    int32_t paragraphs = 0;
    ASSERT_EQ(ClipToText(doc, &paragraphs, 0), 1);
    EXPECT_EQ(Described(doc), "[0:0]alpha beta\\n|<Nadpis>[0:0]gamma delta\\n|[0:0] beta\\n|<Nadpis>[0:0]gamma del\\n|");
}

TEST_F(Clip, OtherProgramsTextPastesAsParagraphs) {
    // A clip of plain text alone, and text the desktop's clipboard holds, in Czech.
    ClipboardHandle *clip = OpenClipboard(PRIMARY_CLIP);
    const std::vector<uint8_t> plain = PlainTextClip("one\ntwo");
    ASSERT_EQ(WriteClipboard(clip, plain.data(), plain.size()), 0);
    CloseClipboard(clip);
    EXPECT_EQ(PasteIntoOther(2), "[0:0]one\\n|[0:0]two\\n|");

    const std::string czech = "Příliš žluťoučký kůň";
    // The unit still holds "one" and "two" from above, so the Czech text can only come from the
    // desktop's clipboard.
    ASSERT_TRUE(HostSetClipboard(czech));
    if (other) CloseDocObjects(other);
    other = InitDocObjects();
    int32_t paragraphs = 0;
    ASSERT_EQ(ClipToText(other, &paragraphs, 0), 1);
    // The document holds code page bytes, so they are converted back before comparing; the added
    // newline is the document's own end.
    EXPECT_EQ(CodePageToUtf8(ChainText(other).c_str()), czech + "\n");
}

TEST_F(Clip, ABrokenClipIsRefusedWithItsMessage) {
    auto put = [](const std::string &bytes) {
        ClipboardHandle *clip = OpenClipboard(PRIMARY_CLIP);
        WriteClipboard(clip, bytes.data(), bytes.size());
        CloseClipboard(clip);
    };
    // Writes a four-character id, the size with its highest byte first, and the data, padded to an
    // even length. The size leaves out the padding: "early" is stored with size 5 but takes 4 + 4
    // + 5 + 1 = 14 bytes.
    auto chunk = [](const char *id, const std::string &data) {
        std::string out(id, 4);
        for (int shift = 24; shift >= 0; shift -= 8) out += char(data.size() >> shift);
        out += data;
        if (data.size() & 1) out += '\0';
        return out;
    };
    std::string font(40, '\0');
    font[5] = 8;
    // The text chunk follows the font with no run before it, which is what the paste must refuse.
    // The explicit length 4 keeps the zero bytes, which would otherwise end the string at once.
    const std::string form = chunk("FORM", "QVED" + chunk("INFO", std::string("\0\2\0\1", 4)) +
                                               chunk("FONT", font) + chunk("TEXT", "early"));
    put(chunk("CAT ", "CLIP" + form));
    other = InitDocObjects();
    const std::string before = Described(other);
    int32_t paragraphs = 0;
    EXPECT_EQ(ClipToText(other, &paragraphs, 0), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], GS(2106)) << "a text before the first run";
    // Refusal must also leave the receiving document as it was, with nothing of "early" inserted.
    EXPECT_EQ(Described(other), before);
}
