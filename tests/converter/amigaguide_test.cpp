// AmigaGuide to RTF: command lines, inline commands, links and escapes.
#include <gtest/gtest.h>

#include "tests/converter/converter_fixture.h"

namespace {

// Each row is parsed in a run of its own and compared exactly, blanks included: the blank after a
// control word such as \b ends that word and is not text of the guide.
TEST(AmigaGuide, ConvertsNodesToRtf)
{
    // Three line breaks in a row, as after the b, give a blank, one \par and a blank, so two empty
    // lines still make a single paragraph.
    ExpectConversions(Zpracuj_AG, {
        {"an escaped at sign", "\\@", "@"},
        {"an escaped backslash", "\\\\", "\\\\"},
        {"a backslash before a letter stays", "\\x", "\\\\x"},
        {"bold on and off", "@{b}bold@{ub}", "\\b bold\\b0 "},
        {"the other styles, case-blind", "@{I}a@{ui}@{u}b@{UU}@{plain}", "\\i a\\i0 \\ul b\\ulnone \\plain "},
        {"unknown inline commands vanish", "a@{fg shine}b", "ab"},
        {"command lines vanish, a node's end is a page", "@database x\n@node main \"M\"\nText\n@endnode\n",
     "Text \\page "},
        {"a line break is a blank, an empty line a paragraph", "a\nb\n\n\nc", "a b \\par  c"},
        {"a link writes its label as text", "@{\"a\\b {c\" link x}", "a\\\\b \\{c"},
        {"a link keeps its label's case", "see @{\"Main Page\" link main}", "see Main Page"},
        {"a link label without its closing quote", "@{\"no end} after", "no end after"},
        {"a link at a line start", "@{\"L\" link x}\nM", "L M"},
        {"braces are escaped", "{x}", "\\{x\\}"},
        {"an at sign before another character vanishes", "a@@b@x", "a@bx"},
        {"an at sign before an escape", "a@\\@", "a@"},
        {"control bytes become blanks", "a\tb", "a b"},
    }, "", "\\par ");
}

// An inline command is read only up to the buffer's size, however long it runs.
TEST(AmigaGuide, LongCommandsAreBounded)
{
    const std::string label(2000, 'L');
    const ParseRun link = Parse(Zpracuj_AG, "@{\"" + label + "\" link x}z");
    EXPECT_EQ(link.result, 0);
    // The label is cut to kPieceLength - 1 characters, yet the command is read on to its brace:
    // the z follows at once and no surplus L leaks into the text.
    EXPECT_EQ(link.rtf, std::string(kPieceLength - 1, 'L') + "z\\par ");

    const ParseRun line = Parse(Zpracuj_AG, "@" + label + "\nafter");
    EXPECT_EQ(line.rtf, "after\\par ");
}

TEST(AmigaGuide, AnInputEndingInsideACommandIsAReadError)
{
    // The inputs stop after a command name, inside a quoted label and right behind the opening
    // brace. Only the result is compared, so the RTF written before the failure is left open.
    for (const char *input : {"@{b", "text @{\"label", "@{"}) {
        EXPECT_EQ(Parse(Zpracuj_AG, input).result, kReadFailed) << input;
    }
}

}  // namespace
