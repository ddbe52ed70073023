// Text runs drawn into a plain pen bitmap: letter gaps fitted to the formatted
// extent, decoration thickness, the run's pen and baseline, caption lines.
#include <cstdlib>
#include <cstring>

#include "../engine/engine_fixture.h"
#include "display/textruns.h"
#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

struct TextRuns : EngineTest {
    BitMap *bm = nullptr;
    RastPort rp{};

    void SetUp() override
    {
        if (const char *d = std::getenv("QVE_DRAWER")) SetProgramDrawer(d);
        EngineTest::SetUp();
        bm = AllocBitMap(320, 64, 3, BMF_CLEAR, nullptr);
        ASSERT_NE(bm, nullptr);
        InitRastPort(&rp);
        rp.bitMap = bm;
        SetDrMd(&rp, JAM1);
        SetAPen(&rp, 1);
        SetFont(&rp, TopazFont());
        act_textfont = TopazFont();
    }
    void TearDown() override
    {
        FreeBitMap(bm);
        EngineTest::TearDown();
    }
    // The columns in which some pixel is set, left to right.
    std::vector<int> InkColumns()
    {
        std::vector<int> cols;
        for (int x = 0; x < 320; x++)
            for (int y = 0; y < 64; y++)
                if (ReadPixel(&rp, x, y) != 0) {
                    cols.push_back(x);
                    break;
                }
        return cols;
    }
    // The rows in which some pixel is set.
    std::vector<int> InkRows()
    {
        std::vector<int> rows;
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 320; x++)
                if (ReadPixel(&rp, x, y) != 0) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    }
};

TEST_F(TextRuns, LetterGapsSpreadTheDifferenceToTheFormattedExtent)
{
    struct Case { int32_t extra; int gaps[3]; };
    const Case cases[] = {{7, {3, 2, 2}}, {-7, {-3, -2, -2}}, {0, {0, 0, 0}}, {2, {1, 1, 0}}};
    const uint8_t bars[] = "||||";
    const int32_t advance = TextLength(&rp, bars, 1);
    for (const Case &c : cases) {
        SetRast(&rp, 0);
        const int32_t w = TextLength(&rp, bars, 4);
        int32_t penX = 0;
        Move(&rp, 40, 20);
        MyTextLong(doc, &rp, 1, doc->firstFont, bars, 4, 40, 40 + w + c.extra, 0, 0, &penX, 20);
        EXPECT_EQ(penX, 40 + w + c.extra);
        // The first column of every bar: each bar's glyph is one column wide.
        std::vector<int> cols = InkColumns();
        ASSERT_EQ(cols.size(), 4u) << c.extra;
        for (int i = 0; i < 3; i++) EXPECT_EQ(cols[i + 1] - cols[i], advance + c.gaps[i]) << c.extra << " gap " << i;
    }
}

TEST_F(TextRuns, DecorationsThickenAndBoldStrikesAgainFrom32Pixels)
{
    struct Case { int32_t height; int rows; int columns; };
    const Case cases[] = {{31, 1, 1}, {32, 2, 2}};
    const uint8_t bar[] = "|";
    for (const Case &c : cases) {
        SetRast(&rp, 0);
        MyText(doc, &rp, nullptr, 0, c.height, c.height, -1, 0, 0, 0, 0, 0, 0, 0);
        MyTextLikeUnderline(&rp, 100, 120, 30);
        EXPECT_EQ(InkRows().size(), size_t(c.rows)) << c.height;
        SetRast(&rp, 0);
        Move(&rp, 50, 20);
        MyText(doc, &rp, bar, 1, 0, 0, 0, 0, 0, 0, 0, 50, 50, 20);   // no extent: no underline
        EXPECT_EQ(InkColumns().size(), size_t(c.columns)) << c.height;
    }
    MyText(doc, &rp, nullptr, 0, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0);
}

TEST_F(TextRuns, TheRunsPenAndBaseline)
{
    TextStyle run = *doc->firstPara->firstRun;
    run.colour = 1;
    doc->display.paperPen = 3;   // blue paper: text in pen 1 shows in pen 2
    int32_t y = 0;
    SetRPAttribs(doc, &rp, &run, 40, 1, 10, &y);
    EXPECT_EQ(rp.fgPen, 2);
    EXPECT_EQ(y, 40);
    EXPECT_EQ(rp.cpX, 10);
    doc->print.printing = 1;     // printing in print colours: the print text pen
    doc->print.textPen = 5;
    SetRPAttribs(doc, &rp, &run, 40, 1, 10, &y);
    EXPECT_EQ(rp.fgPen, 5);
    SetRPAttribs(doc, &rp, &run, 40, 0, 10, &y);
    EXPECT_EQ(rp.fgPen, 1);
    doc->print.printing = 0;
    // Raised text keeping its font: a third of its height higher.
    doc->indexSettings.shiftOnly = 1;
    run.position = POS_SUPERSCRIPT;
    SetRPAttribs(doc, &rp, &run, 40, 1, 10, &y);
    EXPECT_EQ(y, 40 - act_textfont_height / 3);
}

TEST_F(TextRuns, CaptionLinesEndAtWordsThePilcrowOrACharacter)
{
    TFont *f = doc->firstFont;
    for (int c = 1; c < 256; c++) f->formatWidths[c] = 80;
    struct Case { const char *text; int chars; int length; const char *next; };
    const Case cases[] = {
        {"one two three", 7, 7, "three"},
        {"one two three", 13, 13, ""},
        {"one\xb6two three", 9, 3, "two three"},        // the pilcrow ends a line that fits
        {"averylongword rest", 5, 5, "longword rest"},  // a word wider than the line breaks
        {"abc", 0, 0, "abc"},                           // not one character: no progress
        {"one   two", 5, 3, "two"},                     // spaces after a line neither count nor stay
    };
    for (const Case &c : cases) {
        int32_t width = 0, length = 0;
        const uint8_t *text = reinterpret_cast<const uint8_t *>(c.text);
        const uint8_t *next = NajdiKonecRadku(text, c.chars * 80, f, &width, &length, 0);
        EXPECT_EQ(length, c.length) << c.text;
        EXPECT_EQ(width, c.length * 80) << c.text;
        EXPECT_STREQ(reinterpret_cast<const char *>(next), c.next) << c.text;
    }
}

}  // namespace

namespace {

struct Captions : TextRuns {
    Frame frame{};
    FrameTextInfo cap{};
    void SetUp() override
    {
        TextRuns::SetUp();
        doc->win.rport = &rp;
        frame.width = 78300;    // the box below: 290 x 55 pixels
        frame.height = 16500;
        frame.caption = &cap;
        cap.style = *doc->firstPara->firstRun;
        cap.height = 6000;
        std::strcpy(cap.text, "Caption text");
    }
    bool Drawn()
    {
        SetRast(&rp, 0);
        DrawFrameText(doc, &frame, 10, 5, 300, 60);
        return !InkColumns().empty();
    }
};

TEST_F(Captions, WhenCaptionsAreDrawn)
{
    EXPECT_TRUE(Drawn());
    cap.placement = 2;
    EXPECT_TRUE(Drawn());
    cap.height = frame.height - 2700;   // a band within 2700 of the frame's height
    EXPECT_FALSE(Drawn());
    cap.placement = 1;                  // unless centred
    EXPECT_TRUE(Drawn());
    frame.width = 10;                   // narrower than the first character
    EXPECT_FALSE(Drawn());
    frame.width = 78300;
    std::memset(cap.text, 'x', sizeof cap.text);   // no terminator in the record
    EXPECT_TRUE(Drawn());
    TFont flat = *doc->firstFont;
    flat.screenHeight = 0;
    cap.style.font = &flat;             // a font without height
    EXPECT_FALSE(Drawn());
}

TEST_F(Captions, JustifiedLinesSpreadButNotTheLastNorOneEndedByThePilcrow)
{
    cap.align = 3;
    cap.placement = 1;
    std::strcpy(cap.text, "aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv ww xx yy zz");
    SetRast(&rp, 0);
    DrawFrameText(doc, &frame, 10, 5, 300, 60);
    ASSERT_FALSE(InkColumns().empty());
    EXPECT_GE(InkColumns().back(), 295);   // the first line reaches the frame's right edge
    std::strcpy(cap.text, "aa bb\xb6");
    SetRast(&rp, 0);
    DrawFrameText(doc, &frame, 10, 5, 300, 60);
    ASSERT_FALSE(InkColumns().empty());
    EXPECT_LT(InkColumns().back(), 200);   // ended by the pilcrow: not spread
}

}  // namespace
