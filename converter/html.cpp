// HTML to RTF: the body's text, the tags of the tag table, alignment, and entities.
#include "converter/fmtconv.h"

#include <strings.h>

#include <cctype>
#include <cstring>

namespace fmtconv {

namespace {

// A tag text ending in a blank matches every tag that begins with it, any other only
// the whole tag; the first match decides. "%s" in a format stands for the alignment.
struct Keyword { const char *tag; const char *rtf; };
// The order of the rows matters: the ALIGN rows of a heading or paragraph stand before its row
// ending in a blank. Were "P " first, "P ALIGN=CENTER" would match it and take the current
// alignment instead of \qc. Tags arrive here upper-cased, so a new row must be in capitals, and
// the null row must stay last because it ends the search.
const Keyword simplekeywords[] = {
    {"A", "\\ul "},
    {"A ", "\\ul "},
    {"/A", "\\ulnone "},
    {"ADDRESS", "\\ul "},
    {"/ADDRESS", "\\ulnone "},
    {"B", "\\b "},
    {"/B", "\\b0 "},
    {"BR", "\\par %s"},
    {"BR ", "\\par %s"},
    {"CITE", "\\i "},
    {"/CITE", "\\i0 "},
    {"COMMENT", "\\v "},
    {"/COMMENT", "\\v0 "},
    {"DD", "\\par %s\\tab "},
    {"DT", "\\par %s"},
    {"DIR", "\\par %s"},
    {"DIR ", "\\par %s"},
    {"/DIR", "\\par %s"},
    {"EM", "\\i "},
    {"/EM", "\\i0 "},
    {"H1", "\\par \\s1 %s"},
    {"H1 ALIGN=LEFT", "\\par \\s1 \\ql "},
    {"H1 ALIGN=\"LEFT\"", "\\par \\s1 \\ql "},
    {"H1 ALIGN=RIGHT", "\\par \\s1 \\qr "},
    {"H1 ALIGN=\"RIGHT\"", "\\par \\s1 \\qr "},
    {"H1 ALIGN=CENTER", "\\par \\s1 \\qc "},
    {"H1 ALIGN=\"CENTER\"", "\\par \\s1 \\qc "},
    {"H1 ALIGN=JUSTIFY", "\\par \\s1 \\qj "},
    {"H1 ALIGN=\"JUSTIFY\"", "\\par \\s1 \\qj "},
    {"H1 ", "\\par \\s1 %s"},
    {"H2", "\\par \\s2 %s"},
    {"H2 ALIGN=LEFT", "\\par \\s2 \\ql "},
    {"H2 ALIGN=\"LEFT\"", "\\par \\s2 \\ql "},
    {"H2 ALIGN=RIGHT", "\\par \\s2 \\qr "},
    {"H2 ALIGN=\"RIGHT\"", "\\par \\s2 \\qr "},
    {"H2 ALIGN=CENTER", "\\par \\s2 \\qc "},
    {"H2 ALIGN=\"CENTER\"", "\\par \\s2 \\qc "},
    {"H2 ALIGN=JUSTIFY", "\\par \\s2 \\qj "},
    {"H2 ALIGN=\"JUSTIFY\"", "\\par \\s2 \\qj "},
    {"H2 ", "\\par \\s2 %s"},
    {"H3", "\\par \\s3 %s"},
    {"H3 ALIGN=LEFT", "\\par \\s3 \\ql "},
    {"H3 ALIGN=\"LEFT\"", "\\par \\s3 \\ql "},
    {"H3 ALIGN=RIGHT", "\\par \\s3 \\qr "},
    {"H3 ALIGN=\"RIGHT\"", "\\par \\s3 \\qr "},
    {"H3 ALIGN=CENTER", "\\par \\s3 \\qc "},
    {"H3 ALIGN=\"CENTER\"", "\\par \\s3 \\qc "},
    {"H3 ALIGN=JUSTIFY", "\\par \\s3 \\qj "},
    {"H3 ALIGN=\"JUSTIFY\"", "\\par \\s3 \\qj "},
    {"H3 ", "\\par \\s3 %s"},
    {"H4", "\\par \\s4 %s"},
    {"H4 ALIGN=LEFT", "\\par \\s4 \\ql "},
    {"H4 ALIGN=\"LEFT\"", "\\par \\s4 \\ql "},
    {"H4 ALIGN=RIGHT", "\\par \\s4 \\qr "},
    {"H4 ALIGN=\"RIGHT\"", "\\par \\s4 \\qr "},
    {"H4 ALIGN=CENTER", "\\par \\s4 \\qc "},
    {"H4 ALIGN=\"CENTER\"", "\\par \\s4 \\qc "},
    {"H4 ALIGN=JUSTIFY", "\\par \\s4 \\qj "},
    {"H4 ALIGN=\"JUSTIFY\"", "\\par \\s4 \\qj "},
    {"H4 ", "\\par \\s4 %s"},
    {"H5", "\\par \\s5 %s"},
    {"H5 ALIGN=LEFT", "\\par \\s5 \\ql "},
    {"H5 ALIGN=\"LEFT\"", "\\par \\s5 \\ql "},
    {"H5 ALIGN=RIGHT", "\\par \\s5 \\qr "},
    {"H5 ALIGN=\"RIGHT\"", "\\par \\s5 \\qr "},
    {"H5 ALIGN=CENTER", "\\par \\s5 \\qc "},
    {"H5 ALIGN=\"CENTER\"", "\\par \\s5 \\qc "},
    {"H5 ALIGN=JUSTIFY", "\\par \\s5 \\qj "},
    {"H5 ALIGN=\"JUSTIFY\"", "\\par \\s5 \\qj "},
    {"H5 ", "\\par \\s5 %s"},
    {"H6", "\\par \\s6 %s"},
    {"H6 ALIGN=LEFT", "\\par \\s6 \\ql "},
    {"H6 ALIGN=\"LEFT\"", "\\par \\s6 \\ql "},
    {"H6 ALIGN=RIGHT", "\\par \\s6 \\qr "},
    {"H6 ALIGN=\"RIGHT\"", "\\par \\s6 \\qr "},
    {"H6 ALIGN=CENTER", "\\par \\s6 \\qc "},
    {"H6 ALIGN=\"CENTER\"", "\\par \\s6 \\qc "},
    {"H6 ALIGN=JUSTIFY", "\\par \\s6 \\qj "},
    {"H6 ALIGN=\"JUSTIFY\"", "\\par \\s6 \\qj "},
    {"H6 ", "\\par \\s6 %s"},
    {"/H1", "\\par \\pard %s"},
    {"/H2", "\\par \\pard %s"},
    {"/H3", "\\par \\pard %s"},
    {"/H4", "\\par \\pard %s"},
    {"/H5", "\\par \\pard %s"},
    {"/H6", "\\par \\pard %s"},
    {"HR", "\\page %s"},
    {"HR ", "\\page %s"},
    {"I", "\\i "},
    {"/I", "\\i0 "},
    {"LI", "\\par %s\\tab * "},
    {"MENU", "\\par %s"},
    {"MENU ", "\\par %s"},
    {"/MENU", "\\par %s"},
    {"OL", "\\par %s"},
    {"OL ", "\\par %s"},
    {"/OL", "\\par %s"},
    {"P", "\\par %s"},
    {"P ALIGN=LEFT", "\\par \\ql "},
    {"P ALIGN=\"LEFT\"", "\\par \\ql "},
    {"P ALIGN=RIGHT", "\\par \\qr "},
    {"P ALIGN=\"RIGHT\"", "\\par \\qr "},
    {"P ALIGN=CENTER", "\\par \\qc "},
    {"P ALIGN=\"CENTER\"", "\\par \\qc "},
    {"P ALIGN=JUSTIFY", "\\par \\qj "},
    {"P ALIGN=\"JUSTIFY\"", "\\par \\qj "},
    {"P ", "\\par %s"},
    {"STRONG", "\\b "},
    {"/STRONG", "\\b0 "},
    {"SUB", "\\sub "},
    {"/SUB", "\\nosupersub "},
    {"SUP", "\\super "},
    {"/SUP", "\\nosupersub "},
    {"TD", "\\tab "},
    {"TD ", "\\tab "},
    {"TH", "\\tab "},
    {"TH ", "\\tab "},
    {"TR", "\\par %s"},
    {"TR ", "\\par %s"},
    {"U", "\\ul "},
    {"/U", "\\ulnone "},
    {"UL", "\\par %s"},
    {"UL ", "\\par %s"},
    {"/UL", "\\par %s"},
    {nullptr, nullptr},
};

// The named letters, for the codes 255 down to 192; "" names 247 and 215.
const char *const charwords[] = {
    "yuml", "thorn", "yacute", "uuml", "ucirc", "uacute", "ugrave", "oslash", "",
    "ouml", "otilde", "ocirc", "oacute", "ograve", "ntilde", "eth", "iuml", "icirc", "iacute", "igrave",
    "euml", "ecirc", "eacute", "egrave", "ccedil", "aelig", "aring", "auml", "atilde", "acirc", "aacute",
    "agrave", "szlig", "THORN", "Yacute", "Uuml", "Ucirc", "Uacute", "Ugrave", "Oslash", "",
    "Ouml", "Otilde", "Ocirc", "Oacute", "Ograve", "Ntilde", "ETH", "Iuml", "Icirc", "Iacute", "Igrave",
    "Euml", "Ecirc", "Eacute", "Egrave", "Ccedil", "AElig", "Aring", "Auml", "Atilde", "Acirc", "Aacute",
    "Agrave", nullptr,
};

// Tags that only change the alignment later formats take.
struct Alignment { const char *tag; const char *rtf; };
// These are compared as whole tags, so a DIV with another attribute beside ALIGN matches no row
// and leaves the alignment as it was. Nothing is remembered for nesting: "/CENTER" and "/DIV" both
// go back to left, whatever was in force outside them.
const Alignment kAlignments[] = {
    {"CENTER", "\\qc "},
    {"/CENTER", "\\ql "},
    {"DIV ALIGN=LEFT", "\\ql "},
    {"DIV ALIGN=\"LEFT\"", "\\ql "},
    {"DIV ALIGN=RIGHT", "\\qr "},
    {"DIV ALIGN=\"RIGHT\"", "\\qr "},
    {"DIV ALIGN=CENTER", "\\qc "},
    {"DIV ALIGN=\"CENTER\"", "\\qc "},
    {"DIV ALIGN=JUSTIFY", "\\qj "},
    {"DIV ALIGN=\"JUSTIFY\"", "\\qj "},
    {"/DIV", "\\ql "},
};

// What one tag leaves behind for the text and tags after it. Tag changes it; Ampersand and the
// main loop only look at body.
struct HtmlState {
    // Set by the BODY tag and not cleared by "/BODY", so text after the closing tag is still
    // written.
    bool body = false;
    // Points at a string literal, so it needs no freeing. A format with its own alignment does not
    // change it: after "P ALIGN=RIGHT" a plain "P" takes this value again.
    const char *alignment = "\\ql ";
};

// Returns a pointer into the table, or null for a tag that is not in it. "A HREF=X" is found
// through "A ", while "ADDRESS" is not, as its second letter is no blank.
const Keyword *FindKeyword(const char *tag)
{
    for (const Keyword *k = simplekeywords; k->tag; ++k) {
        const size_t n = strlen(k->tag);
        // Looks at the last character of the row, so a row's tag must not be empty.
        const bool prefix = k->tag[n - 1] == ' ';
        if (prefix ? strncmp(tag, k->tag, n) == 0 : strcmp(tag, k->tag) == 0) return k;
    }
    return nullptr;
}

// A format with its "%s" replaced by the alignment.
int WriteFormat(FILE *output, const char *format, const char *alignment)
{
    // Only the first "%s" is replaced; a second one in a format would be written out as it stands.
    const char *mark = strstr(format, "%s");
    if (!mark) return WriteText(output, format);
    for (const char *p = format; p < mark; ++p) {
        if (int r = WriteByte(output, *p)) return r;
    }
    if (int r = WriteText(output, alignment)) return r;
    // Goes on behind the two characters of "%s". With \qc in force, the LI format "\par %s\tab * "
    // comes out as "\par \qc \tab * ".
    return WriteText(output, mark + 2);
}

// '<' was read: the tag up to '>', upper-cased, controls as blanks. A tag longer than
// the buffer is looked up by its beginning and the rest is read as text.
int Tag(FILE *input, FILE *output, HtmlState &s)
{
    int n = 0;
    for (;;) {
        const int c = getc(input);
        // The end of the input inside a tag fails the whole conversion, even when no read error
        // occurred.
        if (c == EOF) return kReadFailed;
        if (c == '>') break;
        if (n == kPieceLength) {
            // The character that no longer fits goes back to the input, so that the main loop
            // reads it as text and nothing is lost.
            ungetc(c, input);
            break;
        }
        // Attribute values are upper-cased too, so align=center matches its row. A line break
        // inside a tag becomes a blank, which lets "A" and HREF stand on separate lines.
        databuffer[n++] = c < 32 ? ' ' : static_cast<char>(toupper(c));
    }
    databuffer[n] = '\0';

    if (const Keyword *k = FindKeyword(databuffer)) {
        // A known tag before the body is recognised but writes nothing.
        return s.body ? WriteFormat(output, k->rtf, s.alignment) : 0;
    }
    for (const Alignment &a : kAlignments) {
        if (strcmp(databuffer, a.tag) == 0) {
            // Nothing is written yet; the next format with "%s" carries the change. "CENTER"
            // followed by "P" gives "\par \qc ".
            s.alignment = a.rtf;
            return 0;
        }
    }
    // Only the beginning is compared, so BODY with attributes counts as well. An alignment set
    // before the body is dropped here.
    if (strncmp(databuffer, "BODY", 4) == 0) {
        s.body = true;
        s.alignment = "\\ql ";
    }
    return 0;
}

// Writes a code as an RTF hex escape: 233 becomes \'e9. Callers pass 32 to 255, which keeps it at
// two digits. It goes through WriteText because WriteTextByte would put a second backslash before
// the first.
int WriteCode(FILE *output, int code)
{
    char hex[8];
    snprintf(hex, sizeof hex, "\\'%02x", code);
    return WriteText(output, hex);
}

// What a complete entity name stands for: a code, a character, or nothing.
int Entity(FILE *output, const char *name)
{
    if (name[0] == '#' && isdigit(static_cast<unsigned char>(name[1]))) {
        // The name is bounded by the buffer; stop counting once the code is out of range.
        int n = 0;
        // Stopping above 255 keeps n from overflowing on a long row of digits: "#2333" reaches
        // 233, then 2333, and ends there. The largest possible value is 2559.
        for (const char *p = name + 1; isdigit(static_cast<unsigned char>(*p)) && n <= 255; ++p) {
            n = n * 10 + (*p - '0');
        }
        // Control codes and codes above 255 are dropped without an error.
        return n >= 32 && n <= 255 ? WriteCode(output, n) : 0;
    }
    struct Named { const char *name; const char *text; };
    static const Named kNamed[] = {{"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}};
    for (const Named &e : kNamed) {
        // These four names are taken in either case, and their characters need no backslash in
        // RTF.
        if (strcasecmp(name, e.name) == 0) return WriteText(output, e.text);
    }
    for (int i = 0; charwords[i]; ++i) {
        // Case counts here, since it tells "eacute" from "Eacute". The code comes from the
        // position: "eacute" is at index 22, giving 255 - 22 = 233, so adding or removing a name
        // would shift the codes of those behind it.
        if (strcmp(name, charwords[i]) == 0) return WriteCode(output, 255 - i);
    }
    return 0;
}

// '&' was read. An entity is a name of letters, digits and '#' ended by ';'; an
// ampersand followed by anything else is text, and so is what followed it.
int Ampersand(FILE *input, FILE *output, const HtmlState &s)
{
    int n = 0;
    int c;
    for (;;) {
        c = getc(input);
        // As in a tag, the input ending here is a failure, so a file whose last characters are
        // "&amp" without the semicolon is refused.
        if (c == EOF) return kReadFailed;
        if (c == ';' || n == kPieceLength || !(isalnum(c) || c == '#')) break;
        databuffer[n++] = static_cast<char>(c);
    }
    databuffer[n] = '\0';
    // Before the body the entity is still read to its end, but dropped.
    if (c == ';') return s.body ? Entity(output, databuffer) : 0;

    // The character that ended the name may be '<' or another '&', so the main loop must see it
    // again. In "AT&T <B>" the blank goes back and "&T" is written.
    ungetc(c, input);
    if (!s.body) return 0;
    if (int r = WriteByte(output, '&')) return r;
    // The buffer holds only letters, digits and '#', so it needs no escaping.
    return WriteText(output, databuffer);
}

}  // namespace

// Expects databuffer to be allocated already, as Fmtconv does, and writes inside the RTF group
// that Convert opens and closes. Text before the BODY tag is dropped, so an input without that tag
// yields only the styles and one closing paragraph.
int Zpracuj_HTML(FILE *input, FILE *output)
{
    // 1. The heading styles.
    if (int r = WriteText(output, "{\\stylesheet {\\s1 \\fs20 H1;}{\\s2 \\fs22 H2;}{\\s3 \\fs26 H3;}"
                                  "{\\s4 \\fs30 H4;}{\\s5 \\fs36 H5;}{\\s6 \\fs48 H6;}}")) {
        return r;
    }
    HtmlState s;
    // c must be an int, so that byte 255 is not taken for the end of the input.
    for (int c; (c = getc(input)) != EOF;) {
        int r = 0;
        if (c == '<') {
            // 2. A tag.
            r = Tag(input, output, s);
        } else if (c == '&') {
            // 3. An entity.
            r = Ampersand(input, output, s);
        } else if (s.body) {
            // 4. Text of the body.
            r = WriteTextByte(output, c < 32 ? ' ' : c);
        }
        if (r) return r;
    }
    // 5. The end of the text.
    if (int r = InputResult(input)) return r;
    return WriteText(output, "\\par ");
}

}  // namespace fmtconv
