// Text602 to RTF: dot commands, style switches, and the text's hard and soft returns.
#include "converter/fmtconv.h"

#include <cctype>
#include <cstring>

namespace fmtconv {

namespace {

// One read of the input: a line up to and with its LF, at most kPieceLength bytes.
// Returns its length; 0 at the input's end.
int ReadPiece(FILE *input, unsigned char *piece)
{
    int n = 0;
    while (n < kPieceLength) {
        const int c = getc(input);
        if (c == EOF) break;
        piece[n++] = static_cast<unsigned char>(c);
        if (c == '\n') break;
    }
    return n;
}

// '@', two letters, then a blank, CR or LF.
bool IsDotCommand(const unsigned char *piece, int length)
{
    return length >= 4 && piece[0] == '@' && isalpha(piece[1]) && isalpha(piece[2]) &&
           (piece[3] == ' ' || piece[3] == '\r' || piece[3] == '\n');
}

int DotCommand(FILE *output, const unsigned char *piece, int length)
{
    // The text runs from the fifth byte; the piece holds a terminator after its bytes.
    const char *text = reinterpret_cast<const char *>(piece) + (length < 4 ? length : 4);
    if (memcmp(piece, "@HE", 3) == 0) return Zapis_hlavicku_paticku(output, text, 1);
    if (memcmp(piece, "@FO", 3) == 0) return Zapis_hlavicku_paticku(output, text, 0);
    if (memcmp(piece, "@PA", 3) == 0) return WriteText(output, "\\page ");
    return 0;
}

// The style switches: a control byte toggles its style on and off.
struct StyleSwitch { unsigned char byte; const char *on; const char *off; };
const StyleSwitch kSwitches[] = {
    {0x02, "\\b ", "\\b0 "},
    {0x04, "\\i ", "\\i0 "},
    {0x13, "\\ul ", "\\ul0 "},
    {0x14, "\\super ", "\\nosupersub "},
    {0x16, "\\sub ", "\\nosupersub "},
};
constexpr int kNumSwitches = sizeof kSwitches / sizeof kSwitches[0];

struct TextState {
    bool styleOn[kNumSwitches] = {};
    bool noBlank = false;      // suppresses the next blank
    unsigned char before = 0;  // the byte before the current one, across pieces
};

int TextByte(FILE *output, const unsigned char *piece, int length, int i, bool lineStart, TextState &s)
{
    const unsigned char c = piece[i];
    for (int k = 0; k < kNumSwitches; ++k) {
        if (c == kSwitches[k].byte) {
            s.styleOn[k] = !s.styleOn[k];
            return WriteText(output, s.styleOn[k] ? kSwitches[k].on : kSwitches[k].off);
        }
    }
    switch (c) {
    case ' ':
        if (s.noBlank) return 0;
        s.noBlank = true;
        return WriteByte(output, ' ');
    case 0x0D:
        s.noBlank = true;
        return WriteText(output, "\\par ");
    case 0x8D: {
        // A line of a soft return alone is an empty line; elsewhere it joins the lines
        // with one blank, none after a soft hyphen.
        const bool alone = lineStart && i == 0 && (length == 1 || (length == 2 && piece[1] == '\n'));
        if (alone) {
            s.noBlank = true;
            return WriteText(output, "\\par ");
        }
        if (s.noBlank || s.before == 0xAD) return 0;
        s.noBlank = true;
        return WriteByte(output, ' ');
    }
    case 0xFE:
        s.noBlank = false;
        return WriteText(output, "\\~");
    case 0xAD:
        return 0;
    default:
        if (c < 32) return 0;
        s.noBlank = false;
        return WriteTextByte(output, c);
    }
}

}  // namespace

int Zpracuj_T602(FILE *input, FILE *output)
{
    unsigned char *piece = reinterpret_cast<unsigned char *>(databuffer);
    TextState s;
    // A line longer than one read goes on in the next piece, which starts no line:
    // it is neither a dot command nor a place where blanks vanish.
    bool lineStart = true;
    for (;;) {
        // 1. A line, or the next piece of a long one.
        const int length = ReadPiece(input, piece);
        if (length == 0) break;
        piece[length] = '\0';
        if (lineStart && IsDotCommand(piece, length)) {
            if (int r = DotCommand(output, piece, length)) return r;
        } else {
            // 2. Text, byte by byte.
            if (lineStart) s.noBlank = true;
            for (int i = 0; i < length; ++i) {
                if (int r = TextByte(output, piece, length, i, lineStart, s)) return r;
                s.before = piece[i];
            }
        }
        lineStart = piece[length - 1] == '\n';
    }
    // 3. The end of the text.
    if (int r = InputResult(input)) return r;
    return WriteText(output, "\\par ");
}

int Zapis_hlavicku_paticku(FILE *output, const char *text, int header)
{
    if (int r = WriteText(output, header ? "{\\header " : "{\\footer ")) return r;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
        if (*p < 32) continue;
        // The header's own braces and backslashes stay text, as in the body.
        const int r = *p == '#' ? WriteText(output, "\\chpgn ") : WriteTextByte(output, *p);
        if (r) return r;
    }
    return WriteText(output, "}");
}

}  // namespace fmtconv
