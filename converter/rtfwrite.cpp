// Writing the RTF output, and telling a read error from the input's end.
#include "converter/fmtconv.h"

namespace fmtconv {

int WriteText(FILE *output, const char *text)
{
    return fputs(text, output) < 0 ? kWriteFailed : 0;
}

int WriteByte(FILE *output, int c)
{
    return fputc(c, output) == EOF ? kWriteFailed : 0;
}

int WriteTextByte(FILE *output, int c)
{
    if (c == '\\' || c == '{' || c == '}') {
        if (int r = WriteByte(output, '\\')) return r;
    }
    return WriteByte(output, c);
}

int InputResult(FILE *input)
{
    return ferror(input) ? kReadFailed : 0;
}

}  // namespace fmtconv
