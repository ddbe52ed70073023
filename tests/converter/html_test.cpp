// HTML to RTF: the body's text, tags, alignment and entities.
#include <gtest/gtest.h>

#include "tests/converter/converter_fixture.h"

namespace {

// A row lists only what its body produces, as the style sheet and the closing \par are added to
// each expectation. Alignment is state that outlives a tag: inside a centred or right-aligned
// stretch a plain paragraph repeats \qc or \qr, and the closing tag brings back \ql.
TEST(Html, ConvertsTheBodyToRtf)
{
    // A numeric entity is written as a hex escape, so 65 becomes \'41, while 31 and 256 fall
    // outside the accepted range and leave nothing. Case is ignored for the four markup names but
    // counts for letters: &GT; works, &EACUTE; vanishes.
    ExpectConversions(Zpracuj_HTML, {
        {"text before the body is dropped", "skipped<b>x</b><BODY>kept", "kept"},
        {"a body tag with attributes", "<body\nclass=\"x\">a", "a"},
        {"numeric entity", "<body>&#65;", "\\'41"},
        {"the empty name is code 247", "<body>&;", "\\'f7"},
        {"heading with its alignment", "<body><h2 align=center>", "\\par \\s2 \\qc "},
        {"heading with quoted alignment", "<body><H4 ALIGN=\"justify\">", "\\par \\s4 \\qj "},
        {"a centred paragraph", "<body><CENTER><P>", "\\par \\qc "},
        {"the alignment ends with its tag", "<body><center><br></center><br>", "\\par \\qc \\par \\ql "},
        {"division alignment", "<body><div align=right><p>x</div><p>", "\\par \\qr x\\par \\ql "},
        {"heading of the current alignment", "<body><h1>T</h1>", "\\par \\s1 \\ql T\\par \\pard \\ql "},
        {"a tag with attributes matches its prefix", "<body><a href=\"x.html\">link</a>", "\\ul link\\ulnone "},
        {"paragraph alignment", "<body><p align=\"right\">x", "\\par \\qr x"},
        {"a paragraph with other attributes", "<body><p class=x>y", "\\par \\ql y"},
        {"list items and table cells", "<body><ul><li>a<td>b", "\\par \\ql \\par \\ql \\tab * a\\tab b"},
        {"unknown tags vanish", "<body><span class=x>a</span><!-- c -->", "a"},
        {"the body tag resets the alignment", "<center><body><p>", "\\par \\ql "},
        {"the four named characters, any case", "<body>&lt;&GT;&Amp;&quot;", "<>&\""},
        {"named letters by exact case", "<body>&eacute;&Eacute;&EACUTE;&yuml;&Agrave;", "\\'e9\\'c9\\'ff\\'c0"},
        {"codes out of range and unknown names vanish", "<body>&#31;&#256;&#99999999999;&#x41;&nbsp;.", "."},
        {"an ampersand that starts no entity is text", "<body>AT&T a & b", "AT&T a & b"},
        {"an ampersand before a tag", "<body>x&<b>y", "x&\\b y"},
        {"an ampersand before markup characters", "<body>a&{b}", "a&\\{b\\}"},
        {"RTF specials are escaped", "<body>{a}\\", "\\{a\\}\\\\"},
        {"control bytes become blanks", "<body>a\nb\tc", "a b c"},
        {"bytes above 127 pass unchanged", "<body>\xe8\xe9", "\xe8\xe9"},
    }, kHtmlStyleSheet, "\\par ");
}

// A tag or an entity longer than the buffer is cut there and the rest is read as text,
// so nothing of the text is lost.
TEST(Html, LongTagsAndEntitiesAreBounded)
{
    const std::string many(600, 'X');
    // Of the 600 letters the tag takes the first 500 and, being unknown, writes nothing; the other
    // 100 and the bracket come out as text. The overlong entity loses nothing, because its
    // ampersand and the name read so far are written back too.
    ExpectConversions(Zpracuj_HTML, {
        {"a long tag", "<body><" + many + ">", std::string(100, 'X') + ">"},
        {"a long entity", "<body>&" + many + ";", "&" + many + ";"},
    }, kHtmlStyleSheet, "\\par ");
}

TEST(Html, AnInputEndingInsideATagOrEntityIsAReadError)
{
    // The last input has no body tag: tags are read to their end even where text is still dropped,
    // so a cut one fails there as well.
    for (const char *input : {"<body><b", "<body>&amp", "<p"}) {
        EXPECT_EQ(Parse(Zpracuj_HTML, input).result, kReadFailed) << input;
    }
}

}  // namespace
