// fmtconv.h: the converter's own procedures. Fmtconv turns a Text602, HTML or AmigaGuide
// file into RTF for the editor's RTF reader; it shares no code with the editor.
// Every procedure returns 0 or the editor's message number of what went wrong.
#pragma once
#include <cstdio>

// The program's own names, kept apart from the editor's where tests link both.
namespace fmtconv {

// The converter's results, numbered as the editor's messages.
enum {
    kOutOfMemory = 120,
    kWriteFailed = 2108,
    kCannotOpen = 2109,
    kReadFailed = 2110,   // also: the input ended inside a tag, an entity or a command
    kWrongArguments = 2156,
    kUnknownType = 2157,
};

// The working buffer: one input line, tag, entity or command, cut at kPieceLength bytes.
constexpr int kBufferSize = 532;
constexpr int kPieceLength = 500;
extern char *databuffer;

// The whole run: checks the type word and the two paths, converts, and removes the
// output again when the conversion failed. args are the three arguments, count their number.
int Fmtconv(int count, const char *const args[]);

int Zpracuj_T602(FILE *input, FILE *output);
int Zpracuj_HTML(FILE *input, FILE *output);
int Zpracuj_AG(FILE *input, FILE *output);
// One Text602 header (header set) or footer group holding text.
int Zapis_hlavicku_paticku(FILE *output, const char *text, int header);

// The exit code that carries a result: a process keeps only 8 bits of it.
int ExitCodeOfResult(int result);

// Output: 0, or kWriteFailed.
int WriteText(FILE *output, const char *text);
int WriteByte(FILE *output, int c);
// c as RTF text: '\', '{' and '}' get a backslash before them.
int WriteTextByte(FILE *output, int c);
// The input's end: kReadFailed when reading failed, else 0.
int InputResult(FILE *input);

}  // namespace fmtconv
