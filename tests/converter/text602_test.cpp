// Text602 to RTF: dot commands, style switches, blanks and returns.
#include <gtest/gtest.h>

#include "tests/converter/converter_fixture.h"

namespace {

// The closing \par comes from the end of the input, not from a return: empty input already gives
// one, and "A\r\n" at the end gives two. A dot command's line adds none of its own, so "@PA\r\n"
// becomes "\page \par ". Literals such as "\x14" "2" are split because a hex escape would
// otherwise swallow the digit after it.
TEST(Text602, ConvertsLinesToRtf)
{
    // The case with a zero byte states its length, 5, since a plain literal would end at that
    // byte.
    ExpectConversions(Zpracuj_T602, {
        {"page break", "@PA\r\n", "\\page \\par "},
        {"other dot commands vanish", "@XY whatever\r\nA\r\n", "A\\par \\par "},
        {"header with page number", "@HE Strana #\r\n", "{\\header Strana \\chpgn }\\par "},
        {"footer keeps its braces as text", "@FO {x}\\y\x01\r\n", "{\\footer \\{x\\}\\\\y}\\par "},
        {"header of no text", "@HE\r\n", "{\\header }\\par "},
        {"bold toggles", "\x02" "tucne\x02 ne\r\n", "\\b tucne\\b0  ne\\par \\par "},
        {"styles persist across lines", "\x04" "a\r\nb\x04\r\n", "\\i a\\par b\\i0 \\par \\par "},
        {"underline, superscript, subscript", "\x13u\x13\x14" "2\x14\x16" "3\x16",
     "\\ul u\\ul0 \\super 2\\nosupersub \\sub 3\\nosupersub \\par "},
        {"blanks collapse and vanish at the line start", "   a    b \r\n", "a b \\par \\par "},
        {"soft return joins lines with a blank", "one\x8d\ntwo\r\n", "one two\\par \\par "},
        {"soft return after a blank adds none", "one \x8d\ntwo", "one two\\par "},
        {"soft return alone is an empty line", "a\r\n\x8d\nb", "a\\par \\par b\\par "},
        {"soft hyphen before soft return joins the word", "za\xad\x8d\nhrada", "zahrada\\par "},
        {"hard space", "a\xfe b", "a\\~ b\\par "},
        {"RTF specials are escaped", "{a}\\", "\\{a\\}\\\\\\par "},
        {"high and control bytes", std::string("\xe8\x01\x7f\0z", 5), "\xe8\x7fz\\par "},
        {"a line that only looks like a command", "@PAGE\r\n", "@PAGE\\par \\par "},
        {"empty input", "", "\\par "},
    }, "", "");
}

// A line longer than one read goes on in a second piece, which is text wherever it starts.
TEST(Text602, TheRestOfALongLineIsText)
{
    // The filler is one whole piece long, so what a case appends opens the second piece.
    const std::string head(kPieceLength, 'a');
    ExpectConversions(Zpracuj_T602, {
        {"a piece beginning like a dot command", head + "@XY b\r\n", head + "@XY b\\par \\par "},
        {"a piece beginning like a page break", head + "@PA\r\n", head + "@PA\\par \\par "},
        {"a blank at the piece's start stays", head + " b\r\n", head + " b\\par \\par "},
        {"the next line starts anew", head + "\r\n@PA\r\n", head + "\\par \\page \\par "},
    }, "", "");
}

TEST(Text602, AFailedWriteStopsAtOnce)
{
    // Static, because databuffer still points here after the test returns.
    static char buffer[kBufferSize];
    databuffer = buffer;
    FILE *in = tmpfile();
    fputs("text\r\n", in);
    // A stream open for both needs a reposition between writing and reading.
    rewind(in);
    FILE *full = fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    // Without buffering, the full-disk error of /dev/full shows at the write itself instead of at
    // a later flush or fclose.
    setvbuf(full, nullptr, _IONBF, 0);
    EXPECT_EQ(Zpracuj_T602(in, full), kWriteFailed);
    fclose(full);
    fclose(in);
}

}  // namespace
