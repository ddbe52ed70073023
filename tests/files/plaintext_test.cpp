/*
 * Reads plain text files into documents and checks the paragraphs that come out, the spread over
 * memory blocks, the code pages and the failures. Each test writes a file into the fixture's
 * folder, loads it with LoadDiskASCII and reads the paragraphs back through their block positions.
 * The fixture's hooks answer the line-end question and collect the messages shown.
 */
#include <string>
#include <vector>

#include "engine/messages.h"
#include "files/codepages.h"
#include "files/plaintext.h"
#include "layout/format.h"
#include "tests/files/reader_fixture.h"

namespace {

enum { PARAGRAPHS = 1, LINES = 0 };   // the buttons of the line-end question

struct PlainReader : ReaderTest {
    int Load(const std::string &bytes, int answer, int close = 0)
    {
        // Set before the load, because the fixture's question hook returns this value when the
        // reader asks.
        readerAnswer = answer;
        PutFile(doc, bytes);
        return LoadDiskASCII(doc, close);
    }
};

TEST_F(PlainReader, LineFeedsEndParagraphsOrLines)
{
    struct Case { std::string bytes; int answer; std::vector<std::string> paragraphs; };
    // With LINES a line feed becomes a space and an empty line ends the paragraph. In
    // "a\n\n\nb\n\n" the first feed is a space, the second ends the paragraph and the third is the
    // leading space of the next. With PARAGRAPHS the carriage return before a line feed becomes a
    // space, as does byte 0x01, while a tab stays.
    const Case cases[] = {
        {"a\nb", PARAGRAPHS, {"a\n", "b\n"}},
        {"a\nb", LINES, {"a b \n"}},
        {"a\n\nb\n", LINES, {"a \n", "b \n"}},
        {"a\n\n\nb\n\n", LINES, {"a \n", " b \n"}},
        {"a\r\nb\r\n", PARAGRAPHS, {"a \n", "b \n"}},
        // A carriage return with its line feed is one line end.
        {"a\r\nb\r\n\r\nc\r\n", LINES, {"a b \n", "c \n"}},
        {"x\ty\x01z\n", PARAGRAPHS, {"x\ty z\n"}},
        {"", PARAGRAPHS, {"\n"}},
    };
    for (const Case &c : cases) {
        CloseDocObjects(doc);
        doc = InitDocObjects();
        ASSERT_EQ(Load(c.bytes, c.answer), 1) << c.bytes;
        EXPECT_EQ(Paragraphs(doc), c.paragraphs) << c.bytes;
        EXPECT_TRUE(readerMessages.empty()) << c.bytes;
        // The last page must end at the same paragraph and line as the document.
        EXPECT_EQ(doc->lastPage->lastPara, doc->lastPara);
        EXPECT_EQ(doc->lastPage->lastLine, doc->lastLine);
        EXPECT_EQ(FormatWholeText(doc), 1);
    }
}

TEST_F(PlainReader, LongParagraphSpreadsOverBlocks)
{
    // With the paragraph's end this is 20001 bytes, so the reader has to change blocks in
    // mid-paragraph.
    ASSERT_EQ(Load(std::string(20000, 'x'), PARAGRAPHS), 1);
    ASSERT_EQ(Paragraphs(doc), std::vector<std::string>{std::string(20000, 'x') + "\n"});
    int blocks = 0;
    for (MemoryBlock *b = doc->firstBlock; b; b = b->next, blocks++) EXPECT_LE(UsedBytes(b), BLOCK_LOAD_USED);
    EXPECT_EQ(blocks, 6);
}

// Czech words in every code page the tables give, against what recode writes for them.
TEST_F(PlainReader, ReadsEveryCodePage)
{
    const std::string internal = "\xc3\xc1\xf2\xca";   // "čáŘů"
    // E2 and PBX have no outside converter: their bytes are what the export table writes.
    std::string e2 = internal, pbx = internal;
    // Converts the four bytes in place. 5 and 6 are the page numbers of the cases below, so these
    // two pages are checked only against the export table.
    PrevodMeziKody(reinterpret_cast<uint8_t *>(e2.data()), 4, 5, 0, 0);
    PrevodMeziKody(reinterpret_cast<uint8_t *>(pbx.data()), 4, 6, 0, 0);
    struct Case { int page; std::string bytes; };
    // Kamenický, KOI8-CS, code page 852, Windows 1250 and Mac CE as recode writes them.
    const Case cases[] = {
        {0, "\x87\xa0\x9e\x96"}, {1, internal},   {2, "\x9f\xa0\xfc\x85"}, {3, "\xe8\xe1\xd8\xf9"},
        {4, "\x8b\x87\xdb\xf3"}, {5, e2},         {6, pbx},                {7, internal},
    };
    for (const Case &c : cases) {
        Prefs.file.ImportCodePage = uint32_t(c.page);
        CloseDocObjects(doc);
        doc = InitDocObjects();
        ASSERT_EQ(Load(c.bytes + "\n", PARAGRAPHS), 1) << c.page;
        EXPECT_EQ(Paragraphs(doc), std::vector<std::string>{internal + "\n"}) << c.page;
    }
}

TEST_F(PlainReader, FailuresKeepOrCloseTheDocumentAsTheyShould)
{
    std::snprintf(doc->directory, sizeof doc->directory, "%s", folder.c_str());
    std::snprintf(doc->fileName, sizeof doc->fileName, "absent.txt");
    EXPECT_EQ(LoadDiskASCII(doc, 1), 0);
    EXPECT_EQ(readerMessages, std::vector<std::string>{GS(2109)});
    EXPECT_EQ(Paragraphs(doc), std::vector<std::string>{"\n"}) << "an unopened file keeps the document";

    // Every allocation of a read failed in turn: the message, and whole paragraphs kept.
    const std::string text = std::string(9000, 'a') + "\nb\nc\n" + std::string(5000, 'd');
    PutFile(doc, text);
    // A successful read gives the number of allocations, so that the loop can fail each in turn,
    // from 1 to total.
    const uint64_t start = AllocationsMade();
    ASSERT_EQ(LoadDiskASCII(doc, 0), 1);
    const long total = long(AllocationsMade() - start);
    CloseDocObjects(doc);
    doc = nullptr;
    for (long n = 1; n <= total; n++) {
        Document *d = InitDocObjects();
        ASSERT_NE(d, nullptr);
        PutFile(d, text);
        readerMessages.clear();
        // Set after the document and its file are made, so that n counts from the read itself.
        SetAllocFailure(n);
        EXPECT_EQ(LoadDiskASCII(d, 0), 0) << n;
        SetAllocFailure(0);
        EXPECT_EQ(readerMessages, std::vector<std::string>{GS(120)}) << n;
        std::string joined;
        for (const std::string &p : Paragraphs(d)) {
            joined += p;
            EXPECT_EQ(p.back(), '\n') << n;
        }
        // The paragraph list and the block chain must hold the same text even after a read that
        // broke off.
        EXPECT_EQ(joined, ChainText(d)) << n;
        EXPECT_TRUE(joined == "\n" || text.compare(0, joined.size(), joined) == 0) << n;
        CloseDocObjects(d);
    }
}

}  // namespace
