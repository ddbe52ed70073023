// AmigaGuide to RTF: the nodes' text, the style commands, and link labels as text.
#include "converter/fmtconv.h"

#include <cctype>
#include <cstring>

namespace fmtconv {

namespace {

struct GuideState {
    bool lineStart = true;
    bool paragraphWritten = false;
};

struct Command { const char *name; const char *rtf; };
const Command kCommands[] = {
    {"B", "\\b "}, {"I", "\\i "}, {"U", "\\ul "},
    {"UB", "\\b0 "}, {"UI", "\\i0 "}, {"UU", "\\ulnone "},
    {"PLAIN", "\\plain "},
};

// An ordinary character: line breaks become blanks, braces stay text.
int Ordinary(FILE *output, int c, GuideState &s)
{
    s.lineStart = c == '\n' || c == '\r';
    s.paragraphWritten = false;
    return WriteTextByte(output, c < 32 ? ' ' : c);
}

// A command line ("@node", "@endnode"...): dropped up to its line end; only the end of a
// node is written, as a page break.
int CommandLine(FILE *input, FILE *output)
{
    int n = 0;
    int c;
    while ((c = getc(input)) != EOF && c != '\n' && c != '\r') {
        if (n < kPieceLength) databuffer[n++] = static_cast<char>(toupper(c));
    }
    databuffer[n] = '\0';
    if (c == EOF) {
        if (int r = InputResult(input)) return r;
    }
    return strncmp(databuffer, "ENDNODE", 7) == 0 ? WriteText(output, "\\page ") : 0;
}

// "@{" was read: the command up to '}'. A link's label is written as text; its case
// stays, the command names are compared case-blind.
int InlineCommand(FILE *input, FILE *output, GuideState &s)
{
    int n = 0;
    for (int c; (c = getc(input)) != '}';) {
        if (c == EOF) return kReadFailed;
        if (n < kPieceLength) databuffer[n++] = static_cast<char>(c);
    }
    databuffer[n] = '\0';

    if (databuffer[0] == '"') {
        // The label ends at the next quote, or with the command; it is text of the line.
        s.lineStart = false;
        s.paragraphWritten = false;
        for (const char *p = databuffer + 1; *p && *p != '"'; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (int r = WriteTextByte(output, c < 32 ? ' ' : c)) return r;
        }
        return 0;
    }
    for (char *p = databuffer; *p; ++p) *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
    for (const Command &k : kCommands) {
        if (strcmp(databuffer, k.name) == 0) return WriteText(output, k.rtf);
    }
    return 0;
}

// '\' was read: "\@" is '@', "\\" one backslash; before anything else the backslash is text.
int Backslash(FILE *input, FILE *output, GuideState &s)
{
    const int c = getc(input);
    if (c != '@') {
        if (int r = WriteText(output, "\\\\")) return r;
    }
    if (c == '@') return WriteByte(output, '@');
    if (c == '\\' || c == EOF) return 0;
    return Ordinary(output, c, s);
}

}  // namespace

int Zpracuj_AG(FILE *input, FILE *output)
{
    GuideState s;
    for (int c; (c = getc(input)) != EOF;) {
        int r = 0;
        if (c == '@') {
            const int next = getc(input);
            if (next == '{') {
                // 2. An inline command, at a line start too.
                r = InlineCommand(input, output, s);
            } else if (s.lineStart) {
                // 1. A command line.
                if (next != EOF) ungetc(next, input);
                r = CommandLine(input, output);
            } else if (next == '\\') {
                r = Backslash(input, output, s);
            } else if (next != EOF) {
                r = Ordinary(output, next, s);
            }
        } else if (c == '\\') {
            // 3. An escape.
            r = Backslash(input, output, s);
        } else if ((c == '\n' || c == '\r') && s.lineStart && !s.paragraphWritten) {
            // 4. An empty line.
            s.paragraphWritten = true;
            r = WriteText(output, "\\par ");
        } else {
            // 5. Text.
            r = Ordinary(output, c, s);
        }
        if (r) return r;
    }
    // 6. The end of the text.
    if (int r = InputResult(input)) return r;
    return WriteText(output, "\\par ");
}

}  // namespace fmtconv
