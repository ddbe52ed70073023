// The converter's run: arguments, files, the RTF frame and one parser.
#include "converter/fmtconv.h"

#include <strings.h>

#include <cstdlib>

namespace fmtconv {

char *databuffer;

namespace {

struct Parser { const char *type; int (*parse)(FILE *input, FILE *output); };
const Parser kParsers[] = {
    {"AmigaGuide", Zpracuj_AG},
    {"HTML", Zpracuj_HTML},
    {"Text602", Zpracuj_T602},
};

// Writes the RTF frame around the parser's text: 0 or the first failure.
int Convert(int (*parse)(FILE *, FILE *), FILE *input, FILE *output)
{
    if (int r = WriteText(output, "{\\rtf1\\pc ")) return r;
    if (int r = parse(input, output)) return r;
    return WriteText(output, "}");
}

}  // namespace

int Fmtconv(int count, const char *const args[])
{
    // 1. Three arguments and a known type word, else nothing is touched.
    if (count != 3 || args[0][0] == '\0') return kWrongArguments;
    int (*parse)(FILE *, FILE *) = nullptr;
    for (const Parser &p : kParsers) {
        if (strcasecmp(args[0], p.type) == 0) parse = p.parse;
    }
    if (!parse) return kUnknownType;

    // 2. The buffer, then the files, read and written byte for byte.
    databuffer = static_cast<char *>(malloc(kBufferSize));
    if (!databuffer) return kOutOfMemory;
    int result = kCannotOpen;
    FILE *input = fopen(args[1], "rb");
    FILE *output = input ? fopen(args[2], "wb") : nullptr;

    // 3. The frame and the text.
    if (output) result = Convert(parse, input, output);

    // 4. Close and free; a failed run leaves no output behind. Buffered text is
    // written only when the file closes, so a failing close is a failed write.
    if (output && fclose(output) != 0 && result == 0) result = kWriteFailed;
    if (input) fclose(input);
    free(databuffer);
    databuffer = nullptr;
    if (result != 0 && output) remove(args[2]);
    return result;
}

}  // namespace fmtconv
